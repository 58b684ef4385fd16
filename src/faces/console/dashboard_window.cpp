#include "console/dashboard_window.h"

#include "console/console_page.h"
#include "core/identity.h"

#include <QWebEngineView>

namespace harlune {

DashboardWindow::DashboardWindow(QWebEngineProfile* profile, QObject* parent)
    : QObject(parent), profile_(profile) {}

DashboardWindow::~DashboardWindow() {
    // The page must go before the profile it was made on.
    delete view_.data();
}

void DashboardWindow::open(const QUrl& base, const QUrl& address) {
    if (view_.isNull()) {
        auto* view = new QWebEngineView();
        view->setAttribute(Qt::WA_DeleteOnClose);
        view->setObjectName(QStringLiteral("dashboard"));
        view->setWindowTitle(QLatin1String(identity::kProductName));
        view->setMinimumSize(kMinimumWidth, kMinimumHeight);
        view->resize(kWidth, kHeight);
        view_ = view;
    }
    follow_console(base);
    view_->setUrl(address);
    view_->show();
    view_->raise();
    view_->activateWindow();
}

void DashboardWindow::follow_console(const QUrl& base) {
    if (page_ && page_->base() == base) {
        return;
    }
    // The rule belongs to the console the page was made for: a new console, a new page.
    QPointer<ConsolePage> old = page_;
    page_ = new ConsolePage(profile_, base, view_);
    view_->setPage(page_);
    if (old) {
        old->deleteLater();
    }
}

void DashboardWindow::hide() {
    if (view_) {
        view_->hide();
    }
}

} // namespace harlune
