#pragma once

#include "core/app_state.h"

#include <QObject>
#include <QPointer>
#include <QRect>
#include <QSet>
#include <QString>
#include <QUrl>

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
    void navigate(const QUrl& address);
    void place(const QRect& rect);
    void show();
    void hide();

    // Closes the pane, if any, and forgets the console address it was created for.
    void close_pane();

    // Keeps the pane above the main page's view, whose render widget appears on its first load.
    void keep_on_top();

    // A move of the pane's top frame to `address` was refused: the error page that the engine
    // shows there tells nothing of where the console is.
    void note_refused(const QUrl& address);

private:
    void report_loads(QWebEngineView& view, const QUrl& base);

    QPointer<QWidget> main_window_;
    QWebEngineProfile* profile_;
    Guarded<SharedRecord>& shared_;
    HostEvents& events_;
    QPointer<QWebEngineView> view_;
    // Addresses refused since the pane's last load started.
    std::shared_ptr<QSet<QUrl>> refused_ = std::make_shared<QSet<QUrl>>();
};

} // namespace harlune
