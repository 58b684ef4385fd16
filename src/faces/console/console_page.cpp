#include "console/console_page.h"

#include "console/navigation_policy.h"
#include "console/person_input.h"

#include <QWebEngineNewWindowRequest>
#include <QWidget>

namespace harlune {

ConsolePage::ConsolePage(QWebEngineProfile* profile, QUrl base, QWidget* view)
    : QWebEnginePage(profile, view), base_(std::move(base)), input_(new PersonInput(view, this)),
      way_out_(input_) {}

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
    // The engine calls a script's move a followed link too: only the person's own click or key
    // press on the view, which the way out spends, tells them apart.
    way_out_.offer(url, type == NavigationTypeLinkClicked);
    emit topMoveCancelled();
    return false;
}

} // namespace harlune
