#pragma once

#include "console/rate_budget.h"

#include <QWebEnginePage>
#include <QWidget>

class QCloseEvent;
class QLabel;
class QColor;
class QWebEngineProfile;
class QWebEngineView;

namespace harlune {

// The window labelled "main": the page's web view filling a plain window. It is created hidden
// and centred; whoever owns it decides when to show it.
class MainWindow : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 1200;
    static constexpr int kHeight = 800;
    static constexpr int kMinimumWidth = 760;
    static constexpr int kMinimumHeight = 560;

    explicit MainWindow(QWebEngineProfile* profile, QWidget* parent = nullptr);

    QWebEngineView* page_view() const { return view_; }

    // The colour the window and its views show where no page has painted yet, so that no white
    // frame flashes in a dark desktop.
    void set_paper(const QColor& paper);

    // Loads the page; whatever the page needs from the start (its channel to the host) must be
    // in place before.
    void load_page();

    // Shows `text` in the window in place of its page, which could not be kept running.
    void show_failure(const QString& text);

signals:
    // The person asked to close the window. The window stays open; the owner hides it.
    void closeRequested();
    // The page's renderer ended more often than the page is loaded again: the window shows no
    // page now, and the owner says so with `show_failure`.
    void pageLost();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    // The page's renderer ended: it is logged and the page loads again, a few times a minute.
    void on_renderer_ended(QWebEnginePage::RenderProcessTerminationStatus status, int code);

    QWebEngineView* view_;
    QLabel* failure_ = nullptr;
    RateBudget reloads_;
    bool reload_pending_ = false;
};

} // namespace harlune
