#include "console/dashboard_window.h"

#include "console/console_page.h"
#include "console/log_category.h"
#include "core/identity.h"

#include <QTimer>
#include <QWebEngineView>

namespace harlune {

namespace {

constexpr std::size_t kReloadsPerMinute = 3;

} // namespace

DashboardWindow::DashboardWindow(QWebEngineProfile* profile, QObject* parent)
    : QObject(parent), profile_(profile), reloads_(kReloadsPerMinute, std::chrono::minutes(1)) {}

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
    connect(page_, &QWebEnginePage::renderProcessTerminated, this,
            &DashboardWindow::on_renderer_ended);
    view_->setPage(page_);
    if (old) {
        old->deleteLater();
    }
}

void DashboardWindow::on_renderer_ended(QWebEnginePage::RenderProcessTerminationStatus status) {
    // The engine ends a renderer on its own only when the page goes.
    if (status == QWebEnginePage::NormalTerminationStatus) {
        return;
    }
    ConsolePage* page = page_.data();
    QWebEngineView* view = view_.data();
    if (page == nullptr || view == nullptr) {
        return;
    }
    // The engine tells of one end more than once.
    if (reload_pending_) {
        return;
    }
    if (reloads_.take(RateBudget::Clock::now())) {
        qCWarning(lcConsole) << "the dashboard's page stopped: its renderer ended; it loads again";
        // Loaded once the engine is done with the renderer that ended.
        reload_pending_ = true;
        QTimer::singleShot(0, page, [this, page] {
            reload_pending_ = false;
            page->triggerAction(QWebEnginePage::Reload);
        });
    } else {
        qCWarning(lcConsole) << "the dashboard's page stopped again: the window closes";
        view->close();
    }
}

void DashboardWindow::hide() {
    if (view_) {
        view_->hide();
    }
}

} // namespace harlune
