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
        view->setPage(new ConsolePage(profile_, base, view));
        view_ = view;
    }
    view_->setUrl(address);
    view_->show();
    view_->raise();
    view_->activateWindow();
}

void DashboardWindow::hide() {
    if (view_) {
        view_->hide();
    }
}

} // namespace harlune
