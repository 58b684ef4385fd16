#include "app/host.h"

#include "app/launch_args.h"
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
      settings_file_(settings_path()) {}

Host::~Host() = default;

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
    if (!launched_minimized(arguments_)) {
        show_main();
    }
    return std::nullopt;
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
    QApplication::exit(0);
}

void Host::on_close_requested() {
    save_window_state(*window_, settings_file_);
    window_->hide();
}

} // namespace harlune
