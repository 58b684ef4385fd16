#include "console/console_url.h"

#include "console/address.h"

namespace harlune {

bool loopback_host(const QUrl& address) {
    const QString host = host_text(address);
    return host == QLatin1String("localhost") || host == QLatin1String("127.0.0.1") ||
           host == QLatin1String("[::1]");
}

namespace {

// The console's page where a person connects this computer.
constexpr char kConnectPage[] = "/account/this-computer";

// The rules on the path as written: a leading "/" but not two, no "..", "\\" or ":".
bool plain_path_ok(QStringView path) {
    return path.startsWith(QLatin1Char('/')) && !path.startsWith(QLatin1String("//")) &&
           !path.contains(QLatin1String("..")) && !path.contains(QLatin1Char('\\')) &&
           !path.contains(QLatin1Char(':'));
}

// ".", "/" and "\\" written as escapes: an address reader decodes them in the path, so they would
// pass the rules above and still climb out of the console or out of its host.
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
    if (!plain_path_ok(path)) {
        return false;
    }
    // The path before its query holds no escaped separator, and the rules hold for it however
    // many times it is decoded on the way to the console's pages (each decoding that changes it
    // makes it shorter). A query may carry escapes: the console's own links do ("?next=%2F…").
    QString part = path.left(path.indexOf(QLatin1Char('?')));
    while (true) {
        if (holds_escaped_separator(part) || !plain_path_ok(part)) {
            return false;
        }
        QString decoded = QUrl::fromPercentEncoding(part.toUtf8());
        if (decoded == part) {
            return true;
        }
        part = std::move(decoded);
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
    const QString base_text = address_text(*base_address);
    const auto joined = read_absolute_address(base_text + path);
    const QUrl* address = std::get_if<QUrl>(&joined);
    if (address == nullptr) {
        return QStringLiteral("not a dashboard page");
    }
    // The reader decodes some escapes of its own ("%2e" in a query becomes "."): what it made of
    // the path must still keep to the rules.
    const QString written = address_text(*address);
    if (!path.isEmpty() && (!written.startsWith(base_text) ||
                            !plain_path_ok(QStringView(written).mid(base_text.size())))) {
        return QStringLiteral("not a dashboard page");
    }
    return *address;
}

QString connect_page_path(Lang lang) {
    return QLatin1String(kConnectPage) + QStringLiteral("?app_lang=") + lang_code(lang);
}

bool hands_over_token(const QString& path) {
    return path.startsWith(QLatin1String(kConnectPage) + QStringLiteral("/connect/"));
}

} // namespace harlune
