#include "console/navigation_policy.h"

#include "console/address.h"

namespace harlune {

bool sign_in_host(const QUrl& address) {
    // Google accounts; Microsoft's work-or-school and personal accounts.
    const QString host = host_text(address);
    return host == QLatin1String("accounts.google.com") ||
           host == QLatin1String("login.microsoftonline.com") ||
           host == QLatin1String("login.live.com");
}

bool pane_navigation_allowed(const QUrl& base, const QUrl& target) {
    if (same_origin(base, target)) {
        return true;
    }
    return target.scheme() == QLatin1String("https") && sign_in_host(target);
}

} // namespace harlune
