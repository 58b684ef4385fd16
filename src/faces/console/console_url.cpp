#include "console/console_url.h"

#include "console/address.h"

namespace harlune {

bool loopback_host(const QUrl& address) {
    const QString host = host_text(address);
    return host == QLatin1String("localhost") || host == QLatin1String("127.0.0.1") ||
           host == QLatin1String("[::1]");
}

bool console_path_ok(const QString& path) {
    if (path.isEmpty()) {
        return true;
    }
    return path.startsWith(QLatin1Char('/')) && !path.startsWith(QLatin1String("//")) &&
           !path.contains(QLatin1String("..")) && !path.contains(QLatin1Char('\\')) &&
           !path.contains(QLatin1Char(':'));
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
