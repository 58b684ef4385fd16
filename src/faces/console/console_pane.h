#pragma once

#include "console/rate_budget.h"
#include "core/app_state.h"
#include "platform/color_scheme.h"

#include <QObject>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QUrl>
#include <QWebEnginePage>

#include <deque>
#include <functional>
#include <optional>

class QWebEngineLoadingInfo;
class QWebEngineProfile;
class QWebEngineView;
class QWidget;

namespace harlune {

class HostEvents;

// The web view labelled "console" inside the main window, on the console's profile, with the
// console script and the console's navigation rules, reporting its loads and moves to the page.
// All of it runs on the UI thread.
class ConsolePane : public QObject {
    Q_OBJECT
public:
    ConsolePane(QWidget* main_window, QWebEngineProfile* profile, Guarded<SharedRecord>& shared,
                HostEvents& events, QObject* parent = nullptr);
    ~ConsolePane() override;

    bool exists() const { return !view_.isNull(); }

    // Creates the pane for the console at `base` (read from `base_text`), opening `address`, at
    // `rect`, and remembers the base's text in the shared state. The failure text when it
    // cannot.
    std::optional<QString> create(const QString& base_text, const QUrl& base, const QUrl& address,
                                  const QRect& rect);

    // Creates the pane as `create` does, but hidden, ahead of the page's first show: the console's
    // page loads beside the window's own. Nothing it does tells the page anything until a show
    // claims it, and no address leaves it without a person's click on it, which it cannot get
    // while hidden.
    std::optional<QString> preload(const QString& base_text, const QUrl& base, const QUrl& address,
                                   const QRect& rect);

    // What a show that found the pane does with it.
    struct Claim {
        // The address to open (none: the pane stays on its page).
        std::optional<QUrl> open;
        // Whether to show the pane; not a pane made ahead that failed, whose failure the page
        // hears after the show's answer.
        bool show = true;
    };

    // A show found the pane, wanting `address` (none: the page the pane is on). A pane made ahead
    // stays where its page led it, and the page hears of it after the show's answer; one that
    // reached a one-time token while hidden opens its page again, in sight: that token is never
    // told. A show wanting another page opens that one, whatever became of the pane made ahead.
    Claim claim(const std::optional<QUrl>& address);
    void navigate(const QUrl& address);
    void place(const QRect& rect);
    void show();
    void hide();

    // Closes the pane, if any, and forgets the console address it was created for.
    void close_pane();

    // The console's pages follow the app's light or dark: the pages to come and the one shown.
    void follow_scheme(platform::ColorScheme scheme);

    // Keeps the pane above the main page's view, whose render widget appears on its first load.
    void keep_on_top();

    // A move of the pane's top frame to `address` was refused: the error page that the engine
    // shows there tells nothing of where the console is.
    void note_refused(const QUrl& address);

private:
    // A pane made ahead and not claimed yet: the page it was opened on, and its failure.
    struct Held {
        QUrl address;
        std::optional<QString> failure;
    };

    void report_loads(QWebEngineView& view);
    void on_load_ended(const QWebEngineLoadingInfo& info);
    void on_renderer_ended(QWebEnginePage::RenderProcessTerminationStatus status);
    // Tells the page now; nothing while the pane is made ahead and unclaimed.
    void tell(const std::function<void()>& report);
    // The console page where the pane is now, when it is one.
    void report_where();
    // The pane was refused a move and shows no console page: back to the last one it showed, a
    // few times a minute, else it has failed.
    void recover();
    // The pane shows no console page: it hides, and the page hears `failure` (a pane made ahead
    // keeps it for the show that claims it).
    void fail(const QString& failure);

    QPointer<QWidget> main_window_;
    QWebEngineProfile* profile_;
    Guarded<SharedRecord>& shared_;
    HostEvents& events_;
    QPointer<QWebEngineView> view_;
    QUrl base_;
    // The last few addresses refused since the pane's last load started, none longer than an
    // address is kept.
    std::deque<QUrl> refused_;
    // A move of the top frame was cancelled since the last page loaded.
    bool cancelled_ = false;
    bool loading_ = false;
    // The last console page that loaded, where a refused move comes back to.
    QUrl last_good_;
    RateBudget recoveries_;
    std::optional<Held> held_;
    platform::ColorScheme scheme_ = platform::ColorScheme::Light;
};

} // namespace harlune
