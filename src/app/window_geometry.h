#pragma once

#include "settings/settings.h"

#include <QString>

#include <optional>

class QWidget;

namespace harlune {

// What the main window looks like at the moment its geometry is saved, in logical units.
struct WindowSnapshot {
    bool visible = false;
    bool minimized = false;
    bool maximized = false;
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;
};

// The geometry to store for this moment, or none to leave the file as it is. A hidden or
// minimised window has nothing to say. A maximised one keeps the stored normal geometry, so
// that un-maximising after the next start returns to it. A normal one is stored only in range.
std::optional<WindowState> window_state_to_store(const WindowSnapshot& window,
                                                 const std::optional<WindowState>& stored);

// Reads the window and writes its geometry into the settings file; a failed write is dropped.
void save_window_state(const QWidget& window, const QString& settings_file);

// Puts a stored geometry on the (still hidden) window: size, position, then maximised. A
// geometry out of range is not applied and the window keeps its configured size and place.
void restore_window_state(QWidget& window, const Settings& settings);

} // namespace harlune
