#include "console/console_url.h"

#include "console/address.h"

namespace harlune {

bool loopback_host(const QUrl& address) {
    const QString host = host_text(address);
    return host == QLatin1String("localhost") || host == QLatin1String("127.0.0.1") ||
           host == QLatin1String("[::1]");
}

namespace {

// The rules on the path as written: a leading "/" but not two, no "..", "\\" or ":".
bool plain_path_ok(QStringView path) {
    return path.startsWith(QLatin1Char('/')) && !path.startsWith(QLatin1String("//")) &&
           !path.contains(QLatin1String("..")) && !path.contains(QLatin1Char('\\')) &&
           !path.contains(QLatin1Char(':'));
}

// ".", "/" and "\\" written as escapes: an address reader decodes them, so they would pass the
// rules above and still climb out of the console or out of its host.
bool holds_escaped_separator(QStringView path) {
    for (const char* escape : {"%2e", "%2f", "%5c"}) {
        if (path.contains(QLatin1String(escape), Qt::CaseInsensitive)) {
            return true;
        }
    }
    return false;
}

} // namespace

bool console_path_ok(const QString& path) {
    if (path.isEmpty()) {
        return true;
    }
    // The rules hold for the path as written and however many times its escapes are decoded
    // on the way to the console's pages; each decoding that changes it makes it shorter.
    QString text = path;
    while (true) {
        if (!plain_path_ok(text) || holds_escaped_separator(text)) {
            return false;
        }
        QString decoded = QUrl::fromPercentEncoding(text.toUtf8());
        if (decoded == text) {
            return true;
        }
        text = std::move(decoded);
    }
}

std::variant<QUrl, QString> console_url(const QString& base, const QString& path) {
    const auto read = read_absolute_address(base);
    const QUrl* base_address = std::get_if<QUrl>(&read);
    if (base_address == nullptr) {
        return QStringLiteral("the dashboard address is not valid");
    }
    const QString scheme = base_address->scheme();
    if (scheme != QLatin1String("https") &&
        !(scheme == QLatin1String("http") && loopback_host(*base_address))) {
        return QStringLiteral("the dashboard must be served over https");
    }
    if (!console_path_ok(path)) {
        return QStringLiteral("not a dashboard page");
    }
    const auto joined = read_absolute_address(address_text(*base_address) + path);
    if (const QUrl* address = std::get_if<QUrl>(&joined)) {
        return *address;
    }
    return QStringLiteral("not a dashboard page");
}

} // namespace harlune
