#include "errors/errors.h"

#include "errors/log_category.h"

#include <array>
#include <string_view>

namespace harlune {

namespace {

struct KeywordRule {
    ErrorKind kind;
    std::initializer_list<std::u16string_view> keywords;
};

// Tested in this order: a text that names both a time-out and a connection is a time-out.
const std::array<KeywordRule, 4>& keyword_rules() {
    static const std::array<KeywordRule, 4> rules{{
        {ErrorKind::Timeout, {u"timed out", u"timeout", u"took too long"}},
        {ErrorKind::Disk, {u"no space", u"disk full", u"not enough space", u"quota exceeded"}},
        {ErrorKind::Permission,
         {u"permission denied", u"access is denied", u"not permitted", u"os error 13",
          u"os error 5"}},
        {ErrorKind::Network,
         {u"error sending request", u"dns", u"connection", u"network", u"unreachable",
          u"could not resolve", u"tls", u"certificate"}},
    }};
    return rules;
}

std::optional<ErrorKind> kind_of_category(const std::error_code& error) {
    if (error == std::errc::permission_denied || error == std::errc::operation_not_permitted) {
        return ErrorKind::Permission;
    }
    if (error == std::errc::timed_out) {
        return ErrorKind::Timeout;
    }
    if (error == std::errc::connection_refused || error == std::errc::connection_reset ||
        error == std::errc::connection_aborted || error == std::errc::not_connected ||
        error == std::errc::address_not_available) {
        return ErrorKind::Network;
    }
    return std::nullopt;
}

// No space left (28), disk full on Windows (112), quota exceeded (122): matched on the number
// alone, whatever system reported it.
bool is_disk_full_code(int code) {
    return code == 28 || code == 112 || code == 122;
}

} // namespace

QString kind_word(ErrorKind kind) {
    switch (kind) {
    case ErrorKind::Network:
        return QStringLiteral("network");
    case ErrorKind::Timeout:
        return QStringLiteral("timeout");
    case ErrorKind::Refused:
        return QStringLiteral("refused");
    case ErrorKind::Permission:
        return QStringLiteral("permission");
    case ErrorKind::Disk:
        return QStringLiteral("disk");
    case ErrorKind::Update:
        return QStringLiteral("update");
    case ErrorKind::Starting:
        return QStringLiteral("starting");
    case ErrorKind::Install:
        return QStringLiteral("install");
    case ErrorKind::Location:
        return QStringLiteral("location");
    case ErrorKind::NotConnected:
        return QStringLiteral("not_connected");
    case ErrorKind::Unknown:
        break;
    }
    return QStringLiteral("unknown");
}

ErrorKind classify(const QString& text) {
    const QString lower = text.toLower();
    for (const KeywordRule& rule : keyword_rules()) {
        for (std::u16string_view keyword : rule.keywords) {
            if (lower.contains(QStringView(keyword))) {
                return rule.kind;
            }
        }
    }
    return ErrorKind::Unknown;
}

QString error_text(ErrorKind kind, const QString& message) {
    QString text = QLatin1Char('[') + kind_word(kind) + QStringLiteral("] ") + message;
    qCWarning(lcErrors).noquote() << text;
    return text;
}

QString system_error_display(const std::error_code& error) {
    return QString::fromLocal8Bit(error.message()) +
           QStringLiteral(" (os error %1)").arg(error.value());
}

QString io_error_text(const QString& context, const std::error_code& error) {
    const QString display = system_error_display(error);
    ErrorKind kind = ErrorKind::Unknown;
    if (const auto by_category = kind_of_category(error)) {
        kind = *by_category;
    } else if (is_disk_full_code(error.value())) {
        kind = ErrorKind::Disk;
    } else {
        kind = classify(display);
    }
    return error_text(kind, context + QStringLiteral(": ") + display);
}

QString classified_error_text(const QString& text) {
    return error_text(classify(text), text);
}

} // namespace harlune
