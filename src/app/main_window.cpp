#include "app/main_window.h"

#include "app/main_page.h"
#include "app/page_scheme.h"
#include "core/identity.h"

#include <QCloseEvent>
#include <QColor>
#include <QGuiApplication>
#include <QPalette>
#include <QScreen>
#include <QVBoxLayout>
#include <QWebEngineView>

namespace harlune {

MainWindow::MainWindow(QWebEngineProfile* profile, QWidget* parent)
    : QWidget(parent), view_(new QWebEngineView(this)) {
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
    view_->setPage(new MainPage(profile, view_));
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
