#include "platform/desktop_notifier.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QStringList>
#include <QVariantMap>

namespace harlune::platform {

// The freedesktop notification service works under any desktop and without a tray, so the
// tray's own message is not needed here.
void show_desktop_notice(const QString& title, const QString& body, const TrayMessage&) {
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.Notifications"),
        QStringLiteral("/org/freedesktop/Notifications"),
        QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("Notify"));
    call << QStringLiteral("Harlune") << 0U << QString() << title << body << QStringList()
         << QVariantMap() << -1;
    // Sent without waiting: the agent's next event must not queue behind a slow desktop.
    QDBusConnection::sessionBus().send(call);
}

} // namespace harlune::platform
