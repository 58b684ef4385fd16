#include "app/host.h"

#include "app/launch_args.h"
#include "app/log_category.h"
#include "app/look.h"
#include "app/main_window.h"
#include "app/open_at_login_policy.h"
#include "app/page_scheme.h"
#include "app/saved_choices.h"
#include "app/update_setup.h"
#include "app/web_profiles.h"
#include "app/window_geometry.h"
#include "bridge/page_bridge.h"
#include "check/log_category.h"
#include "check/update_loop.h"
#include "check/updater.h"
#include "commands/console_commands.h"
#include "commands/dispatcher.h"
#include "commands/host_commands.h"
#include "console/console_pane.h"
#include "console/console_request_guard.h"
#include "console/console_url.h"
#include "console/dashboard_window.h"
#include "core/event_pump.h"
#include "core/host_events.h"
#include "core/identity.h"
#include "core/language_in_force.h"
#include "install/portable_folder.h"
#include "lang/native_strings.h"
#include "platform/open_at_login.h"
#include "settings/settings_file.h"
#include "sidecar/agent_home.h"
#include "tray/tray.h"

#include <QApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QThreadPool>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineView>

#include <nlohmann/json.hpp>

#include <condition_variable>
#include <mutex>

namespace harlune {

namespace {

// Agent requests wait up to 90 seconds each; the pool must not make one wait for another.
constexpr int kBlockingThreads = 32;
// At most this often the agent's events reach the page and the tray: a flood costs the window a
// few redraws a second, and a lone event is not delayed.
constexpr std::chrono::milliseconds kEventSpacing{50};
// How long a delivery waits for the page to have read the one before, when the page is gone or
// hung: events then go on to the tray at this pace.
constexpr std::chrono::milliseconds kEventPaceLimit{2000};
// How long a new version's agent has to answer before the update is undone: an agent that keeps
// ending is given up by its supervisor well within it.
constexpr std::chrono::seconds kProofPatience{90};
constexpr std::chrono::seconds kProofAsk{2};
constexpr std::chrono::seconds kProofPause{1};

// A host event's payload of one text field.
QString text_payload(const char* key, const QString& text) {
    const nlohmann::json payload = {{key, text.toStdString()}};
    return QString::fromStdString(
        payload.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

QString path_payload(const QString& path) {
    return text_payload("path", path);
}

enum class Proof { Given, Failed, Stopped };

// The agent answered a status request: the new version works as far as it can tell.
Proof prove_agent(AppState& state, const std::stop_token& stop) {
    const auto deadline = std::chrono::steady_clock::now() + kProofPatience;
    std::mutex pause_mutex;
    std::condition_variable_any pause;
    while (!stop.stop_requested()) {
        if (state.shared->with([](const SharedRecord& record) { return record.agent_down; })) {
            return Proof::Failed;
        }
        if (request_agent(state, QStringLiteral("status"), nlohmann::json::object(), kProofAsk)
                .ok) {
            return Proof::Given;
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            return Proof::Failed;
        }
        std::unique_lock lock(pause_mutex);
        pause.wait_for(lock, stop, kProofPause, [] { return false; });
    }
    return Proof::Stopped;
}

} // namespace

Host::Host(AppState& state, QStringList arguments, std::optional<UpdateConfig> updates,
           StartAs start_as, QObject* parent)
    : QObject(parent), state_(state), arguments_(std::move(arguments)),
      settings_file_(settings_path()), events_(std::make_unique<HostEvents>()),
      event_queue_(std::make_shared<EventQueue>()),
      event_pump_(std::make_unique<EventPump>(event_queue_, *events_, kEventSpacing)),
      link_config_{QApplication::applicationDirPath(), QLatin1String(identity::kServerUrl),
                   agent_event_handler(state.shared, event_queue_)},
      updates_(std::move(updates)),
      updater_(updates_ ? std::make_shared<Updater>(*updates_) : nullptr), start_as_(start_as),
      open_at_login_(platform::open_at_login_for(QApplication::applicationFilePath(),
                                                 {QLatin1String(kMinimizedArg)})),
      blocking_pool_(std::make_unique<QThreadPool>()) {
    blocking_pool_->setMaxThreadCount(kBlockingThreads);
    commands_ = std::make_unique<HostCommands>(state_, *events_, *open_at_login_, link_config_,
                                               settings_file_, QLatin1String(identity::kServerUrl),
                                               updater_);
}

Host::~Host() {
    stop_update_work();
    if (proof_.joinable()) {
        proof_.join();
    }
    update_loop_.reset();
    // A supervisor may still read a last line: from now on its events go nowhere.
    event_pump_.reset();
    if (quit_thread_.joinable()) {
        quit_thread_.join();
    }
    // Blocking commands still running answer into the void, never into a destroyed host.
    blocking_pool_->waitForDone();
    // One of them may have started an agent after the quit stopped the last one.
    stop_agent(state_);
}

std::optional<QString> Host::build() {
    // The agent needs nothing of the window, and the page's first screen waits for its status:
    // it starts before the web engine, which takes the longest to start.
    Settings settings = load_choices();
    start_agent_supervisor();
    // The engine starts with the first profile: it must know the desktop's scheme before, so that
    // the page and the console pane agree from their first frame.
    const platform::ColorScheme scheme = platform::desktop_color_scheme();
    prefer_color_scheme(scheme);
    page_profile_.reset(make_main_page_profile(nullptr));
    window_ = std::make_unique<MainWindow>(page_profile_.get());
    window_->set_paper(paper_color(scheme));
    connect(window_.get(), &MainWindow::closeRequested, this, &Host::on_close_requested);
    connect(window_.get(), &MainWindow::pageLost, this,
            [this] { window_->show_failure(native_text(u"window_failed", current_lang(state_))); });
    build_console();
    follow_app_look(scheme);
    dispatcher_ = std::make_unique<Dispatcher>(*commands_, Permissions::main_page(),
                                               *blocking_pool_, this, console_commands_.get());
    connect_page();
    window_->load_page();
    if (auto failure = setup(settings)) {
        return failure;
    }
    if (start_as_ == StartAs::Proving && updates_) {
        proof_ = std::jthread([this](std::stop_token stop) { prove_update(std::move(stop)); });
    }
    return std::nullopt;
}

void Host::build_console() {
    console_profile_.reset(make_console_profile(nullptr));
    auto* guard = new ConsoleRequestGuard(console_profile_.get());
    console_profile_->setUrlRequestInterceptor(guard);
    pane_ = std::make_unique<ConsolePane>(window_.get(), console_profile_.get(), *state_.shared,
                                          *events_);
    connect(guard, &ConsoleRequestGuard::topMoveRefused, pane_.get(), &ConsolePane::note_refused);
    dashboard_ = std::make_unique<DashboardWindow>(console_profile_.get());
    console_commands_ = std::make_unique<ConsoleCommands>(
        state_, QLatin1String(identity::kServerUrl), *pane_, *dashboard_);
    // Disconnecting is done on a worker; the pane is closed where it lives.
    connect(events_.get(), &HostEvents::disconnected, pane_.get(), &ConsolePane::close_pane,
            Qt::QueuedConnection);
    // The main page's render widget appears on its first load, above what was there before.
    connect(window_->page_view(), &QWebEngineView::loadFinished, pane_.get(),
            &ConsolePane::keep_on_top);
}

void Host::follow_app_look(platform::ColorScheme scheme) {
    pane_->follow_scheme(scheme);
    follow_language(*console_profile_, current_lang(state_));
    // The console's profile asks in the app's language from the next request on.
    connect(events_.get(), &HostEvents::languageChanged, console_profile_.get(),
            [this] { follow_language(*console_profile_, current_lang(state_)); });
}

void Host::connect_page() {
    QWebEngineView* view = window_->page_view();
    bridge_ = new PageBridge(*dispatcher_, *view, page_origin(), view->page());
    install_page_bridge(*view->page(), *bridge_);
    // A flood of the agent's events waits in the agent, not in the host's messages to the page.
    event_pump_->set_pacer(
        [bridge = QPointer<PageBridge>(bridge_)](std::function<void()> taken) {
            if (bridge) {
                bridge->when_page_caught_up(std::move(taken));
            }
        },
        kEventPaceLimit);
    connect(events_.get(), &HostEvents::agentEvent, bridge_,
            [bridge = bridge_](const QString& name, const QByteArray& data) {
                bridge->emit_event(QStringLiteral("agent"), agent_event_payload(name, data));
            });
    connect(events_.get(), &HostEvents::needsYouNotice, bridge_,
            [bridge = bridge_](const QString& path) {
                bridge->emit_event(QStringLiteral("needs-you-notice"), path_payload(path));
            });
    connect(events_.get(), &HostEvents::openConsole, bridge_,
            [bridge = bridge_](const QString& path) {
                bridge->emit_event(QStringLiteral("open-console"), path_payload(path));
            });
    connect(events_.get(), &HostEvents::signOut, bridge_, [bridge = bridge_] {
        bridge->emit_event(QStringLiteral("sign-out"), QStringLiteral("{}"));
    });
    connect(events_.get(), &HostEvents::consoleLoading, bridge_, [bridge = bridge_](bool loading) {
        bridge->emit_event(QStringLiteral("console-loading"),
                           loading ? QStringLiteral("{\"loading\":true}")
                                   : QStringLiteral("{\"loading\":false}"));
    });
    connect(events_.get(), &HostEvents::consoleNav, bridge_,
            [bridge = bridge_](const QString& path) {
                bridge->emit_event(QStringLiteral("console-nav"), path_payload(path));
            });
    // The engine keeps the scheme it started with; the page's own colours follow the desktop.
    scheme_watch_ = platform::ColorSchemeWatch::start();
    connect(scheme_watch_.get(), &platform::ColorSchemeWatch::changed, bridge_,
            [bridge = bridge_, window = window_.get(),
             pane = pane_.get()](platform::ColorScheme scheme) {
                window->set_paper(paper_color(scheme));
                pane->follow_scheme(scheme);
                bridge->emit_event(QStringLiteral("color-scheme"), color_scheme_payload(scheme));
            });
    connect(events_.get(), &HostEvents::consoleFailed, bridge_,
            [bridge = bridge_](const QString& error) {
                bridge->emit_event(QStringLiteral("console-failed"), text_payload("error", error));
            });
}

Settings Host::load_choices() {
    remove_interrupted_saves(settings_file_);
    Settings settings = load_settings(settings_file_);
    state_.shared->with(
        [&settings](SharedRecord& record) { apply_saved_choices(record, settings); });
    return settings;
}

std::optional<QString> Host::setup(Settings& settings) {
    restore_window_state(*window_, settings);
    seed_open_at_login(*open_at_login_, settings, settings_file_);
    if (auto failure = build_tray()) {
        return failure;
    }
    if (!launched_minimized(arguments_)) {
        show_main();
        preload_sign_in();
    }
    start_update_loop();
    return std::nullopt;
}

void Host::preload_sign_in() {
    // A connected computer's first console page depends on the person and the agent's answers;
    // a computer not connected starts on the sign-in, so it loads beside the window's page.
    if (connected_here(agent_home(QProcessEnvironment::systemEnvironment()))) {
        return;
    }
    // The sign-in fills the window: the pane starts at the window's size.
    console_commands_->preload(connect_page_path(current_lang(state_)), window_->rect());
}

void Host::start_update_loop() {
    connect(events_.get(), &HostEvents::updateInstalled, this, &Host::restart_after_update,
            Qt::QueuedConnection);
    update_loop_ = std::make_unique<UpdateLoop>(update_loop_waits(),
                                                [this] { return commands_->check_update(true); });
    update_loop_->start();
}

void Host::prove_update(std::stop_token stop) {
    const PortableFolder& install = updates_->install;
    switch (prove_agent(state_, stop)) {
    case Proof::Given:
        if (confirm_update(install)) {
            qCInfo(lcUpdates).noquote() << "updated to version" << identity::kVersion;
        }
        return;
    case Proof::Failed:
        qCWarning(lcUpdates).noquote()
            << "version" << identity::kVersion
            << "did not prove itself: its agent did not answer; the previous version comes back";
        if (const auto failure = undo_update(install)) {
            qCWarning(lcUpdates).noquote() << *failure;
            return;
        }
        QMetaObject::invokeMethod(this, &Host::restart_installed, Qt::QueuedConnection);
        return;
    case Proof::Stopped:
        postpone_proof(install, QApplication::applicationPid());
        return;
    }
}

void Host::restart_installed() {
    if (quit_thread_.joinable() || !updates_) {
        return;
    }
    // Quitting first: the program started next waits for this process's end instead of handing
    // its launch over to it.
    quit();
    const PortableFolder& install = updates_->install;
    if (!QProcess::startDetached(program_in(install.folder, install), arguments_.mid(1),
                                 install.folder)) {
        qCWarning(lcUpdates) << "the installed program could not be started";
    }
}

void Host::restart_after_update() {
    if (quit_thread_.joinable() || !updates_) {
        return;
    }
    const PortableFolder& install = updates_->install;
    const QStringList finish =
        QStringList{QLatin1String(kFinishUpdateArg),
                    QString::number(QApplication::applicationPid()), install.folder} +
        arguments_.mid(1);
    if (!QProcess::startDetached(program_in(previous_folder(install), install), finish,
                                 previous_folder(install))) {
        // Nobody would watch the new version: it proves itself alone, and its next start undoes
        // the update if this one dies.
        qCWarning(lcUpdates) << "the restart could not be watched: the new version starts alone";
        restart_installed();
        return;
    }
    quit();
}

std::optional<QString> Host::build_tray() {
    const std::optional<QIcon> icon = tray_icon();
    if (!icon) {
        return QStringLiteral("the tray icon could not be decoded");
    }
    tray_ = std::make_unique<Tray>(state_, *events_,
                                   TrayActions{[this] { show_main(); },
                                               [this] {
                                                   quit();
                                               }},
                                   *icon);
    // Refreshes are asked for from any thread and always run later on the UI thread, in order.
    connect(events_.get(), &HostEvents::trayRefreshRequested, tray_.get(), &Tray::refresh,
            Qt::QueuedConnection);
    connect(events_.get(), &HostEvents::trayMessage, tray_.get(), &Tray::show_message,
            Qt::QueuedConnection);
    return std::nullopt;
}

void Host::start_agent_supervisor() {
    if (const auto failure = start_agent(state_, link_config_)) {
        qCCritical(lcHost).noquote() << *failure;
        state_.shared->with([](SharedRecord& record) { record.agent_down = true; });
        // A tray drawn before the agent was known to be missing draws again; one made later
        // reads it.
        if (tray_) {
            tray_->refresh();
        }
    }
}

void Host::show_main() {
    if (!window_) {
        return;
    }
    window_->show();
    window_->setWindowState(window_->windowState() & ~Qt::WindowMinimized);
    window_->raise();
    window_->activateWindow();
}

void Host::quit() {
    if (quit_thread_.joinable()) {
        return;
    }
    if (window_) {
        save_window_state(*window_, settings_file_);
        window_->hide();
    }
    if (dashboard_) {
        dashboard_->hide();
    }
    if (tray_) {
        tray_->hide();
    }
    stop_update_work();
    emit quitStarted();
    // Stopping may wait ten seconds for a stubborn agent; the UI thread goes on meanwhile, so
    // that it still answers whoever asks, a later launch among them.
    quit_thread_ = std::thread([this] {
        stop_agent(state_);
        QMetaObject::invokeMethod(
            this, [] { QApplication::exit(0); }, Qt::QueuedConnection);
    });
}

void Host::on_exit() {
    stop_update_work();
    stop_agent(state_);
}

void Host::stop_update_work() {
    if (updater_) {
        updater_->stop();
    }
    proof_.request_stop();
}

void Host::on_close_requested() {
    save_window_state(*window_, settings_file_);
    window_->hide();
}

} // namespace harlune
