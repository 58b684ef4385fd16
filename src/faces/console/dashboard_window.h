#pragma once

#include "console/rate_budget.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <QWebEnginePage>

#include <optional>

class QWebEngineProfile;
class QWebEngineView;

namespace harlune {

class ConsolePage;

// The top-level window labelled "dashboard" that shows the console on its own: the console's
// profile and navigation rule, without the pane's script and reports. One at most; closing it
// ends it, and the next open makes a new one.
class DashboardWindow : public QObject {
    Q_OBJECT
public:
    static constexpr int kWidth = 1280;
    static constexpr int kHeight = 860;
    static constexpr int kMinimumWidth = 390;
    static constexpr int kMinimumHeight = 600;

    explicit DashboardWindow(QWebEngineProfile* profile, QObject* parent = nullptr);
    ~DashboardWindow() override;

    // Shows `address` in the window, creating it when it is not open; a window made for another
    // console follows `base`.
    void open(const QUrl& base, const QUrl& address);

    // Hides the window when it is open.
    void hide();

private:
    // Gives the window a page for the console at `base`, unless its page is already for it.
    void follow_console(const QUrl& base);
    // The page's renderer ended: the page loads again, a few times a minute; past that the
    // window closes, and the next open makes it anew.
    void on_renderer_ended(QWebEnginePage::RenderProcessTerminationStatus status);

    QWebEngineProfile* profile_;
    QPointer<QWebEngineView> view_;
    QPointer<ConsolePage> page_;
    RateBudget reloads_;
    bool reload_pending_ = false;
};

} // namespace harlune
