#include "app/host.h"

#include "app/host_events.h"
#include "app/identity.h"
#include "app/launch_args.h"
#include "app/log_categories.h"
#include "app/main_window.h"
#include "app/saved_choices.h"
#include "app/web_profiles.h"
#include "app/window_geometry.h"
#include "settings/settings_file.h"

#include <QApplication>
#include <QWebEngineProfile>

namespace harlune {

Host::Host(AppState& state, QStringList arguments, QObject* parent)
    : QObject(parent), state_(state), arguments_(std::move(arguments)),
      settings_file_(settings_path()), events_(std::make_unique<HostEvents>()),
      event_sink_(std::make_shared<EventSink>(events_.get())),
      link_config_{QApplication::applicationDirPath(), QLatin1String(identity::kServerUrl),
                   agent_event_handler(state.shared, event_sink_)} {}

Host::~Host() {
    event_sink_->with([](HostEvents*& events) { events = nullptr; });
}

std::optional<QString> Host::build() {
    page_profile_.reset(make_main_page_profile(nullptr));
    window_ = std::make_unique<MainWindow>(page_profile_.get());
    connect(window_.get(), &MainWindow::closeRequested, this, &Host::on_close_requested);
    return setup();
}

std::optional<QString> Host::setup() {
    const Settings settings = load_settings(settings_file_);
    state_.shared->with(
        [&settings](SharedRecord& record) { apply_saved_choices(record, settings); });
    restore_window_state(*window_, settings);
    start_agent_supervisor();
    if (!launched_minimized(arguments_)) {
        show_main();
    }
    return std::nullopt;
}

void Host::start_agent_supervisor() {
    if (const auto failure = start_agent(state_, link_config_)) {
        qCCritical(lcHost).noquote() << *failure;
        state_.shared->with([](SharedRecord& record) { record.agent_down = true; });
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
    if (window_) {
        save_window_state(*window_, settings_file_);
    }
    stop_agent(state_);
    QApplication::exit(0);
}

void Host::on_exit() {
    stop_agent(state_);
}

void Host::on_close_requested() {
    save_window_state(*window_, settings_file_);
    window_->hide();
}

} // namespace harlune
