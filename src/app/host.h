#pragma once

#include "check/update_config.h"
#include "core/app_state.h"
#include "core/event_queue.h"
#include "install/update_transaction.h"
#include "platform/color_scheme.h"
#include "settings/settings.h"
#include "sidecar/agent_link.h"
#include "tray/agent_event_handler.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <stop_token>
#include <thread>

class QThreadPool;
class QWebEngineProfile;

namespace harlune {

class ConsoleCommands;
class ConsolePane;
class DashboardWindow;
class Dispatcher;
class EventPump;
class HostCommands;
class HostEvents;
class MainWindow;
class PageBridge;
class Tray;
class UpdateLoop;
class Updater;

namespace platform {
class OpenAtLogin;
}

// The running host: the main window and the handlers that join the parts together. It lives on
// the UI thread for the whole life of the process.
class Host : public QObject {
    Q_OBJECT
public:
    // `updates` is this copy's updater, none when it does not update itself; `start_as` says
    // whether this start has to prove an update's new version.
    Host(AppState& state, QStringList arguments, std::optional<UpdateConfig> updates,
         StartAs start_as, QObject* parent = nullptr);
    ~Host() override;

    // Creates the main window and runs the set-up step; the error text when it fails.
    std::optional<QString> build();

    // Brings the main window forward: shown, un-minimised, focused.
    void show_main();

    // The tray's quit: keep the geometry, take the windows and the tray off the desktop, stop the
    // update checks and the agent off the UI thread, then end the process with status 0. Nothing
    // waits for the network.
    void quit();

    // The application is exiting, whatever asked for it: the agent must not outlive the host.
    void on_exit();

    HostEvents* events() const { return events_.get(); }

    MainWindow* main_window() const { return window_.get(); }

signals:
    // The quit has begun: a later launch must wait for this process to end.
    void quitStarted();

private:
    void build_console();
    // The console's pages speak the app's language and follow its light or dark.
    void follow_app_look(platform::ColorScheme scheme);
    void connect_page();
    // The saved choices, applied to the shared state.
    Settings load_choices();
    std::optional<QString> setup(Settings& settings);
    std::optional<QString> build_tray();
    void start_agent_supervisor();
    void on_close_requested();
    void preload_sign_in();
    void start_update_loop();
    // An update is installed and the agent stopped: the old version's program, from the previous
    // folder, starts the new one once this process has ended, and watches it prove itself.
    void restart_after_update();
    // This start is the new version's first: once its agent answers, the update is confirmed and
    // the old folder goes; when it does not, the old folder goes back and its program starts.
    void prove_update(std::stop_token stop);
    // Quits, and starts the program now in the installed folder once this process has ended.
    void restart_installed();
    // The update checks end at once and the proof gives up: the program is quitting.
    void stop_update_work();

    AppState& state_;
    const QStringList arguments_;
    const QString settings_file_;
    std::unique_ptr<HostEvents> events_;
    std::shared_ptr<EventQueue> event_queue_;
    std::unique_ptr<EventPump> event_pump_;
    LinkConfig link_config_;
    const std::optional<UpdateConfig> updates_;
    const std::shared_ptr<Updater> updater_;
    const StartAs start_as_;
    std::unique_ptr<platform::OpenAtLogin> open_at_login_;
    std::unique_ptr<platform::ColorSchemeWatch> scheme_watch_;
    std::unique_ptr<QThreadPool> blocking_pool_;
    std::unique_ptr<HostCommands> commands_;
    // The profiles must outlive the views whose pages use them.
    std::unique_ptr<QWebEngineProfile> page_profile_;
    std::unique_ptr<QWebEngineProfile> console_profile_;
    std::unique_ptr<MainWindow> window_;
    std::unique_ptr<ConsolePane> pane_;
    std::unique_ptr<DashboardWindow> dashboard_;
    std::unique_ptr<ConsoleCommands> console_commands_;
    std::unique_ptr<Dispatcher> dispatcher_;
    PageBridge* bridge_ = nullptr; // owned by the window's page
    // Declared last so that it goes first: its menu calls back into the window.
    std::unique_ptr<Tray> tray_;
    // Stops the agent during the quit; done before the host goes.
    std::thread quit_thread_;
    // Ended first: its check must not outlive what it calls.
    std::unique_ptr<UpdateLoop> update_loop_;
    // The new version's proof of itself, when this start has one to give.
    std::jthread proof_;
};

} // namespace harlune
