#include "console/console_nav.h"

#include "console/address.h"
#include "core/host_events.h"

namespace harlune {

std::optional<QString> console_nav_path(const QUrl& base, const QUrl& address) {
    if (!same_origin(base, address)) {
        return std::nullopt;
    }
    const QString base_text = address_text(base);
    const QString text = address_text(address);
    if (!text.startsWith(base_text)) {
        return std::nullopt;
    }
    const QString rest = text.mid(base_text.size());
    if (rest.isEmpty() || rest == QLatin1String("/")) {
        return QString();
    }
    if (rest.startsWith(QLatin1Char('/'))) {
        return rest;
    }
    return std::nullopt;
}

void report_console_nav(const QUrl& base, const QUrl& address, HostEvents& events) {
    if (const auto path = console_nav_path(base, address)) {
        emit events.consoleNav(*path);
    }
}

} // namespace harlune
