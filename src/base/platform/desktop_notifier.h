#pragma once

#include <QString>

#include <functional>

namespace harlune::platform {

// Where the desktop is reached through the tray icon's own message (Windows, macOS). It is
// called on the thread that shows the notice, so it posts to the UI thread itself.
using TrayMessage = std::function<void(const QString& title, const QString& body)>;

// Shows a desktop notification with a title and a body only: no icon, action or sound of the
// host's own. Callable from any thread and never waits for the desktop; a failure shows nothing.
void show_desktop_notice(const QString& title, const QString& body,
                         const TrayMessage& tray_message);

} // namespace harlune::platform
