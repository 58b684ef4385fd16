#include "app/main_window.h"

#include "app/log_category.h"
#include "app/main_page.h"
#include "app/page_scheme.h"
#include "core/identity.h"

#include <QCloseEvent>
#include <QColor>
#include <QGuiApplication>
#include <QLabel>
#include <QPalette>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>
#include <QWebEngineView>

namespace harlune {

namespace {

constexpr std::size_t kReloadsPerMinute = 3;

} // namespace

MainWindow::MainWindow(QWebEngineProfile* profile, QWidget* parent)
    : QWidget(parent), view_(new QWebEngineView(this)),
      reloads_(kReloadsPerMinute, std::chrono::minutes(1)) {
    setObjectName(QStringLiteral("main"));
    setWindowTitle(QLatin1String(identity::kProductName));
    setMinimumSize(kMinimumWidth, kMinimumHeight);
    resize(kWidth, kHeight);
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect frame(QPoint(), size());
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(view_);

    view_->setObjectName(QStringLiteral("main"));
    auto* page = new MainPage(profile, view_);
    view_->setPage(page);
    connect(page, &QWebEnginePage::renderProcessTerminated, this, &MainWindow::on_renderer_ended);
}

void MainWindow::on_renderer_ended(QWebEnginePage::RenderProcessTerminationStatus status,
                                   int code) {
    // The engine ends a renderer on its own only when the page goes.
    if (status == QWebEnginePage::NormalTerminationStatus) {
        return;
    }
    // The engine tells of one end more than once.
    if (reload_pending_) {
        return;
    }
    if (reloads_.take(RateBudget::Clock::now())) {
        qCWarning(lcHost).noquote()
            << QStringLiteral("the window's page stopped (its renderer ended with %1): it loads "
                              "again")
                   .arg(code);
        // Loaded once the engine is done with the renderer that ended.
        reload_pending_ = true;
        QTimer::singleShot(0, this, [this] {
            reload_pending_ = false;
            load_page();
        });
        return;
    }
    qCCritical(lcHost).noquote()
        << QStringLiteral("the window's page stopped again (its renderer ended with %1): it is "
                          "not loaded again")
               .arg(code);
    view_->hide();
    emit pageLost();
}

void MainWindow::show_failure(const QString& text) {
    if (failure_ == nullptr) {
        failure_ = new QLabel(this);
        failure_->setObjectName(QStringLiteral("page-failure"));
        failure_->setAlignment(Qt::AlignCenter);
        failure_->setTextFormat(Qt::PlainText);
        failure_->setWordWrap(true);
        failure_->setMargin(kMinimumHeight / 10);
        layout()->addWidget(failure_);
    }
    failure_->setText(text);
    failure_->show();
}

void MainWindow::set_paper(const QColor& paper) {
    QPalette colours = palette();
    colours.setColor(QPalette::Window, paper);
    setPalette(colours);
    setAutoFillBackground(true);
    view_->page()->setBackgroundColor(paper);
}

void MainWindow::load_page() {
    view_->setUrl(page_url(QStringLiteral("index.html")));
}

void MainWindow::closeEvent(QCloseEvent* event) {
    event->ignore();
    emit closeRequested();
}

} // namespace harlune
