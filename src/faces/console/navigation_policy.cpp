#include "console/navigation_policy.h"

#include "console/address.h"

namespace harlune {

namespace {

constexpr int kHttpsPort = 443;

bool web_page(const QUrl& address) {
    return address.scheme() == QLatin1String("http") || address.scheme() == QLatin1String("https");
}

} // namespace

bool sign_in_host(const QUrl& address) {
    if (address.scheme() != QLatin1String("https") || !address.userInfo().isEmpty() ||
        address.port(kHttpsPort) != kHttpsPort) {
        return false;
    }
    // Google accounts; Microsoft's work-or-school and personal accounts.
    const QString host = host_text(address);
    return host == QLatin1String("accounts.google.com") ||
           host == QLatin1String("login.microsoftonline.com") ||
           host == QLatin1String("login.live.com");
}

bool pane_navigation_allowed(const QUrl& base, const QUrl& target) {
    if (!target.isValid() || !target.userInfo().isEmpty()) {
        return false;
    }
    return same_origin(base, target) || sign_in_host(target);
}

bool frame_navigation_allowed(const QUrl& target) {
    if (target.scheme() == QLatin1String("about")) {
        const QString page = target.path();
        return page == QLatin1String("blank") || page == QLatin1String("srcdoc");
    }
    return target.isValid() && web_page(target) && !target.host().isEmpty();
}

bool top_navigation_allowed(const QUrl& shown, const TopNavigation& navigation) {
    if (navigation.initiator.isEmpty()) {
        return navigation.started_by_engine;
    }
    return web_page(navigation.initiator) && same_origin(shown, navigation.initiator);
}

} // namespace harlune
