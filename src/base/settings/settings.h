#pragma once

#include <QString>

#include <optional>

namespace harlune {

// The main window's geometry in logical units: the outer frame's top-left corner and the inner
// (client) area's size.
struct WindowState {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;
    bool maximized = false;

    friend bool operator==(const WindowState&, const WindowState&) = default;
};

// Everything the host keeps between runs.
struct Settings {
    std::optional<QString> lang;       // "en" or "fr"; absent: follow the system
    std::optional<bool> notifications; // absent counts as on
    bool autostart_seeded = false;     // open-at-login has been turned on once
    std::optional<WindowState> window;

    friend bool operator==(const Settings&, const Settings&) = default;
};

// Whether a stored geometry can be put on screen: finite, not absurdly small, large or far away.
bool window_state_valid(const WindowState& state);

} // namespace harlune
