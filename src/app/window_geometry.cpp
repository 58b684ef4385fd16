#include "app/window_geometry.h"

#include "settings/settings_file.h"

#include <QWidget>

#include <cmath>

namespace harlune {

std::optional<WindowState> window_state_to_store(const WindowSnapshot& window,
                                                 const std::optional<WindowState>& stored) {
    if (!window.visible || window.minimized) {
        return std::nullopt;
    }
    WindowState state{window.x, window.y, window.width, window.height, window.maximized};
    if (window.maximized) {
        if (stored) {
            state = *stored;
            state.maximized = true;
        }
        return state;
    }
    if (!window_state_valid(state)) {
        return std::nullopt;
    }
    return state;
}

void save_window_state(const QWidget& window, const QString& settings_file) {
    // Qt's widget geometry is already in logical units; pos() is the outer frame's corner and
    // size() the inner area's.
    const WindowSnapshot snapshot{
        window.isVisible(),
        window.isMinimized(),
        window.isMaximized(),
        static_cast<double>(window.pos().x()),
        static_cast<double>(window.pos().y()),
        static_cast<double>(window.width()),
        static_cast<double>(window.height()),
    };
    if (!snapshot.visible || snapshot.minimized) {
        return;
    }
    Settings settings = load_settings(settings_file);
    const auto to_store = window_state_to_store(snapshot, settings.window);
    if (!to_store) {
        return;
    }
    settings.window = to_store;
    save_settings(settings_file, settings);
}

void restore_window_state(QWidget& window, const Settings& settings) {
    if (!settings.window || !window_state_valid(*settings.window)) {
        return;
    }
    const WindowState& state = *settings.window;
    window.resize(static_cast<int>(std::lround(state.width)),
                  static_cast<int>(std::lround(state.height)));
    window.move(static_cast<int>(std::lround(state.x)), static_cast<int>(std::lround(state.y)));
    if (state.maximized) {
        window.setWindowState(window.windowState() | Qt::WindowMaximized);
    }
}

} // namespace harlune
