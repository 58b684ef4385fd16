#pragma once

#include "core/app_state.h"
#include "platform/color_scheme.h"

#include <QObject>
#include <QPointer>
#include <QRect>
#include <QSet>
#include <QString>
#include <QUrl>

#include <deque>
#include <functional>
#include <memory>
#include <optional>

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
    // page loads beside the window's own. What the pane reports is held until a show claims it.
    std::optional<QString> preload(const QString& base_text, const QUrl& base, const QUrl& address,
                                   const QRect& rect);

    // A show found the pane, wanting `address` (none: the page the pane is on). True when it is a
    // pane made ahead for that very page: it stays on it and what it held is told now, after the
    // show's answer. A pane made ahead for another page drops what it held (the page never asked
    // for it); one whose page failed to load is closed, to be made anew.
    bool claim(const std::optional<QUrl>& address);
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
    // A pane made ahead: the page it was opened on, whether that load failed, and its reports.
    struct Held {
        QUrl address;
        bool failed = false;
        std::deque<std::function<void()>> reports;
    };

    void report_loads(QWebEngineView& view, const QUrl& base);
    // Tells the page now, or holds it for the show that claims a pane made ahead.
    void tell(std::function<void()> report);

    QPointer<QWidget> main_window_;
    QWebEngineProfile* profile_;
    Guarded<SharedRecord>& shared_;
    HostEvents& events_;
    QPointer<QWebEngineView> view_;
    // Addresses refused since the pane's last load started.
    std::shared_ptr<QSet<QUrl>> refused_ = std::make_shared<QSet<QUrl>>();
    std::optional<Held> held_;
    platform::ColorScheme scheme_ = platform::ColorScheme::Light;
};

} // namespace harlune
