#include "console/console_page.h"

#include "console/navigation_policy.h"
#include "console/open_outside.h"

#include <QWebEngineNewWindowRequest>

namespace harlune {

ConsolePage::ConsolePage(QWebEngineProfile* profile, QUrl base, QObject* parent)
    : QWebEnginePage(profile, parent), base_(std::move(base)) {}

void ConsolePage::send_new_windows_outside() {
    // A request nobody opens is dropped, so no window of ours appears.
    connect(this, &QWebEnginePage::newWindowRequested, this,
            [](QWebEngineNewWindowRequest& request) { open_outside(request.requestedUrl()); });
}

bool ConsolePage::acceptNavigationRequest(const QUrl& url, NavigationType, bool isMainFrame) {
    // Frames inside a console page are the page's own business; the rule is about where the
    // view itself goes.
    if (!isMainFrame || pane_navigation_allowed(base_, url)) {
        return true;
    }
    open_outside(url);
    return false;
}

} // namespace harlune
