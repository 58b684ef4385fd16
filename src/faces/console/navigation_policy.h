#pragma once

#include <QUrl>

namespace harlune {

// The identity providers' sign-in hosts that the console may send the person to.
bool sign_in_host(const QUrl& address);

// Whether a view showing the console at `base` may go to `target` itself: a page of the same
// origin, or an identity provider's sign-in over https. Anything else leaves the view.
bool pane_navigation_allowed(const QUrl& base, const QUrl& target);

} // namespace harlune
