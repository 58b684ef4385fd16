#include "console/console_page.h"

#include "console/navigation_policy.h"

#include <QWebEngineNewWindowRequest>

namespace harlune {

ConsolePage::ConsolePage(QWebEngineProfile* profile, QUrl base, QObject* parent)
    : QWebEnginePage(profile, parent), base_(std::move(base)) {}

void ConsolePage::send_new_windows_outside() {
    // A request nobody opens is dropped, so no window of ours appears.
    connect(this, &QWebEnginePage::newWindowRequested, this,
            [this](QWebEngineNewWindowRequest& request) {
                way_out_.offer(request.requestedUrl(), request.isUserInitiated());
            });
}

bool ConsolePage::acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) {
    if (!isMainFrame) {
        return frame_navigation_allowed(url);
    }
    if (pane_navigation_allowed(base_, url)) {
        return true;
    }
    // A link followed is the one kind a person's click makes; the engine does not tell a click
    // from a script here, so the way out's budget bounds the rest.
    way_out_.offer(url, type == NavigationTypeLinkClicked);
    return false;
}

} // namespace harlune
