#pragma once

#include <QObject>

#include <memory>
#include <optional>

namespace harlune::platform {

enum class ColorScheme { Light, Dark };

// The desktop settings portal's org.freedesktop.appearance color-scheme: 1 prefers dark, 2
// prefers light; 0 (no preference) and anything else say nothing.
std::optional<ColorScheme> portal_color_scheme(quint32 value);

// The scheme the toolkit's palette is drawn in: dark when its window colour is.
ColorScheme palette_color_scheme();

// The desktop's colour scheme as it is now: its own setting where the desktop has one, else the
// toolkit's palette. Needs the application object; waits at most a moment for the desktop.
ColorScheme desktop_color_scheme();

// Tells when the desktop's colour scheme setting changes, on the thread that made it.
class ColorSchemeWatch : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // Starts watching; where the platform cannot tell changes, the watch stays silent.
    static std::unique_ptr<ColorSchemeWatch> start();

signals:
    void changed(harlune::platform::ColorScheme scheme);
};

} // namespace harlune::platform
