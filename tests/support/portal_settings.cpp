// A desktop's settings portal for tests: owns org.freedesktop.portal.Desktop on the session bus
// it is given and answers org.freedesktop.portal.Settings for the appearance's color-scheme.
// Each line on standard input ("dark", "light", "none") changes the setting and sends
// SettingChanged, as a desktop does when the person switches.
// Usage: portal_settings dark|light|none READY_FILE (READY_FILE appears once the name is owned).

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QFile>
#include <QSocketNotifier>
#include <QTextStream>
#include <QVariant>

#include <cstdio>
#include <unistd.h>

namespace {

const QString kPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString kAppearance = QStringLiteral("org.freedesktop.appearance");
const QString kColorScheme = QStringLiteral("color-scheme");

quint32 value_of(const QString& word) {
    if (word == QLatin1String("dark")) {
        return 1;
    }
    return word == QLatin1String("light") ? 2 : 0;
}

} // namespace

class PortalSettings : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Settings")
public:
    explicit PortalSettings(quint32 value) : value_(value) {}

    void set(quint32 value) {
        value_ = value;
        QDBusMessage signal =
            QDBusMessage::createSignal(kPath, QStringLiteral("org.freedesktop.portal.Settings"),
                                       QStringLiteral("SettingChanged"));
        signal << kAppearance << kColorScheme << QVariant::fromValue(QDBusVariant(value_));
        QDBusConnection::sessionBus().send(signal);
    }

public slots:
    // The portal's first version answers a variant holding another.
    QDBusVariant Read(const QString& space, const QString& key, const QDBusMessage& message) {
        if (space != kAppearance || key != kColorScheme) {
            message.setDelayedReply(true);
            QDBusConnection::sessionBus().send(
                message.createErrorReply(QStringLiteral("org.freedesktop.portal.Error.NotFound"),
                                         QStringLiteral("Requested setting not found")));
            return {};
        }
        return QDBusVariant(QVariant::fromValue(QDBusVariant(value_)));
    }

private:
    quint32 value_;
};

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: portal_settings dark|light|none READY_FILE\n");
        return 2;
    }
    PortalSettings settings(value_of(QString::fromLocal8Bit(argv[1])));
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.registerObject(kPath, &settings, QDBusConnection::ExportAllSlots) ||
        !bus.registerService(QStringLiteral("org.freedesktop.portal.Desktop"))) {
        std::fprintf(stderr, "portal_settings: cannot own the portal's name\n");
        return 1;
    }
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QTextStream lines(stdin);
    QObject::connect(&input, &QSocketNotifier::activated, &settings, [&] {
        const QString line = lines.readLine();
        if (line.isNull()) {
            input.setEnabled(false);
            return;
        }
        settings.set(value_of(line.trimmed()));
    });
    QFile ready(QString::fromLocal8Bit(argv[2]));
    ready.open(QIODevice::WriteOnly);
    ready.close();
    return QCoreApplication::exec();
}

#include "portal_settings.moc"
