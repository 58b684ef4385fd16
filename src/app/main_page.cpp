#include "app/main_page.h"

#include "app/page_scheme.h"
#include "console/person_input.h"

#include <QWebEngineNewWindowRequest>
#include <QWidget>

namespace harlune {

MainPage::MainPage(QWebEngineProfile* profile, QWidget* view)
    : QWebEnginePage(profile, view), input_(new PersonInput(view, this)), way_out_(input_) {
    // A request nobody opens is dropped, so no window of ours appears.
    connect(this, &QWebEnginePage::newWindowRequested, this,
            [this](QWebEngineNewWindowRequest& request) {
                way_out_.offer(request.requestedUrl(), request.isUserInitiated());
            });
    // The engine does not ask about every move (an empty document is made without asking): a
    // view that ends up elsewhere is given the page again.
    connect(this, &QWebEnginePage::urlChanged, this, [this](const QUrl& url) {
        if (!url.isEmpty() && !page_resource_for(url)) {
            setUrl(page_url(QStringLiteral("index.html")));
        }
    });
}

bool MainPage::acceptNavigationRequest(const QUrl& url, NavigationType type, bool) {
    if (page_resource_for(url)) {
        return true;
    }
    way_out_.offer(url, type == NavigationTypeLinkClicked);
    return false;
}

} // namespace harlune
