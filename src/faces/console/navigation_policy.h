#pragma once

#include <QUrl>

namespace harlune {

// The identity providers' sign-in hosts that the console may send the person to: over https, on
// the default port, without user information in the address.
bool sign_in_host(const QUrl& address);

// Whether a view showing the console at `base` may go to `target` itself: a page of the same
// origin, or an identity provider's sign-in over https. Anything else leaves the view.
bool pane_navigation_allowed(const QUrl& base, const QUrl& target);

// Whether a frame inside a console page may load `target`: web pages only, and the empty
// documents a page makes for itself.
bool frame_navigation_allowed(const QUrl& target);

// Who started a navigation of a view's top frame, as the engine tells it.
struct TopNavigation {
    // The origin of the document that asked for it; empty when the program itself or the
    // engine's own history did, and also for documents whose origin is opaque.
    QUrl initiator;
    // The engine's own kinds: typed (the program's load), back or forward, reload.
    bool started_by_engine;
};

// Whether the top frame of a view now showing `shown` may be moved as asked: by the document
// shown there (its own origin), or by the program and the engine's history. A frame of another
// origin, or of an opaque one, never moves the top.
bool top_navigation_allowed(const QUrl& shown, const TopNavigation& navigation);

} // namespace harlune
