#include "platform/desktop_notifier.h"

namespace harlune::platform {

void show_desktop_notice(const QString& title, const QString& body,
                         const TrayMessage& tray_message) {
    if (tray_message) {
        tray_message(title, body);
    }
}

} // namespace harlune::platform
