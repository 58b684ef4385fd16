#include "check/manifest.h"

#include "json/strict_json.h"

#include <QDate>
#include <QRegularExpression>
#include <QTime>

namespace harlune {

namespace {

using json = nlohmann::json;
using Read = std::variant<Release, QString>;

// A value quoted in a failure text is cut, so that a hostile manifest cannot make the log line
// as long as itself.
constexpr qsizetype kShownChars = 200;

QString shown(const QString& text) {
    return text.size() <= kShownChars ? text : text.left(kShownChars) + QStringLiteral("…");
}

QString shown(const json& value) {
    if (value.is_string()) {
        return shown(QString::fromStdString(value.get<std::string>()));
    }
    return shown(
        QString::fromStdString(value.dump(-1, ' ', false, json::error_handler_t::replace)));
}

QString text_of(const json& value) {
    return QString::fromStdString(value.get<std::string>());
}

// A date and time as RFC 3339 writes it, with its offset.
bool valid_date_time(const QString& text) {
    static const QRegularExpression form(QStringLiteral(
        R"(^(\d{4})-(\d{2})-(\d{2})[Tt ](\d{2}):(\d{2}):(\d{2})(\.\d{1,9})?([Zz]|[+-](\d{2}):(\d{2}))$)"));
    const auto match = form.match(text);
    if (!match.hasMatch()) {
        return false;
    }
    const auto n = [&match](int group) {
        return match.captured(group).toInt();
    };
    const bool offset_ok = match.captured(9).isEmpty() || (n(9) <= 23 && n(10) <= 59);
    // A leap second is a valid RFC 3339 second.
    return QDate::isValid(n(1), n(2), n(3)) && n(4) <= 23 && n(5) <= 59 && n(6) <= 60 && offset_ok;
}

// The member of that name, or null when there is none.
const json* member(const json& object, const std::string& name) {
    return object.contains(name) ? &object.at(name) : nullptr;
}

// A text field's value, or why it cannot be read.
struct Field {
    QString value;
    std::optional<QString> failure;
    bool present = false;
};

// An optional text: absent and null are the same.
Field optional_text(const json& object, const char* field) {
    const json* found = member(object, field);
    if (found == nullptr || found->is_null()) {
        return {};
    }
    if (!found->is_string()) {
        return {{}, manifest_text::invalid(field, shown(*found)), true};
    }
    return {text_of(*found), std::nullopt, true};
}

Field required_text(const json& object, const char* field) {
    const json* found = member(object, field);
    if (found == nullptr || found->is_null()) {
        return {{}, manifest_text::not_set(field)};
    }
    return optional_text(object, field);
}

std::optional<QString> read_location(const json& object, Release& release) {
    const Field url = required_text(object, "url");
    if (url.failure) {
        return url.failure;
    }
    const Field signature = required_text(object, "signature");
    if (signature.failure) {
        return signature.failure;
    }
    const QString& address = url.value;
    release.url = QUrl(address, QUrl::StrictMode);
    if (release.url.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) != 0) {
        return manifest_text::not_https(shown(address));
    }
    if (!release.url.isValid() || release.url.host().isEmpty()) {
        return manifest_text::invalid("url", shown(address));
    }
    release.signature = signature.value;
    return std::nullopt;
}

std::optional<QString> read_platform(const json& object, const QString& platform,
                                     Release& release) {
    const json* platforms = member(object, "platforms");
    if (platforms == nullptr || platforms->is_null()) {
        return read_location(object, release);
    }
    if (!platforms->is_object()) {
        return manifest_text::invalid("platforms", shown(*platforms));
    }
    const json* entry = member(*platforms, platform.toStdString());
    if (entry == nullptr) {
        return manifest_text::platform_not_found(platform);
    }
    if (!entry->is_object()) {
        return manifest_text::invalid("platforms", shown(*entry));
    }
    return read_location(*entry, release);
}

} // namespace

namespace manifest_text {

QString not_set(const char* field) {
    return QStringLiteral("the `%1` field was not set on the updater response")
        .arg(QLatin1String(field));
}

QString invalid(const char* field, const QString& value) {
    return QStringLiteral("invalid value for `%1`: %2").arg(QLatin1String(field), value);
}

QString platform_not_found(const QString& platform) {
    return QStringLiteral("the platform `%1` was not found in the response `platforms` object")
        .arg(platform);
}

QString not_https(const QString& url) {
    return QStringLiteral("the update download URL %1 does not use the `https` protocol").arg(url);
}

} // namespace manifest_text

Read read_manifest(const QByteArray& body, const QString& platform) {
    std::string error;
    const auto parsed = parse_strict_json(
        std::string_view(body.constData(), static_cast<std::size_t>(body.size())), &error);
    if (!parsed) {
        return QStringLiteral("the updater response is not valid JSON: %1")
            .arg(shown(QString::fromStdString(error)));
    }
    if (!parsed->is_object()) {
        return QStringLiteral("the updater response is not a JSON object");
    }
    const json& object = *parsed;
    Release release;
    const Field version = required_text(object, "version");
    const Field notes = optional_text(object, "notes");
    const Field pub_date = optional_text(object, "pub_date");
    for (const Field* field : {&version, &notes, &pub_date}) {
        if (field->failure) {
            return *field->failure;
        }
    }
    const auto parsed_version = parse_version(version.value);
    if (!parsed_version) {
        return manifest_text::invalid("version", shown(version.value));
    }
    if (pub_date.present && !valid_date_time(pub_date.value)) {
        return manifest_text::invalid("pub_date", shown(pub_date.value));
    }
    release.version_text = version.value;
    release.version = *parsed_version;
    release.notes = notes.value;
    release.pub_date = pub_date.value;
    if (auto failure = read_platform(object, platform, release)) {
        return *failure;
    }
    return release;
}

} // namespace harlune
