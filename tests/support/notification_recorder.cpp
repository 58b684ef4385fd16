// A desktop notification server for tests: owns org.freedesktop.Notifications on the session
// bus it is given and appends every notification it receives to a file, one JSON line each.
// Usage: notification_recorder LOG_FILE READY_FILE (READY_FILE appears once the name is owned).

#include <QCoreApplication>
#include <QDBusConnection>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QObject>
#include <QStringList>
#include <QVariantMap>

#include <cstdio>

class NotificationRecorder : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")
public:
    explicit NotificationRecorder(QString log) : log_(std::move(log)) {}

public slots:
    uint Notify(const QString& app_name, uint replaces_id, const QString& app_icon,
                const QString& summary, const QString& body, const QStringList& actions,
                const QVariantMap& hints, int expire_timeout) {
        const QJsonObject entry{{QStringLiteral("app"), app_name},
                                {QStringLiteral("replaces"), static_cast<int>(replaces_id)},
                                {QStringLiteral("icon"), app_icon},
                                {QStringLiteral("summary"), summary},
                                {QStringLiteral("body"), body},
                                {QStringLiteral("actions"), actions.size()},
                                {QStringLiteral("hints"), hints.size()},
                                {QStringLiteral("timeout"), expire_timeout}};
        QFile file(log_);
        if (file.open(QIODevice::Append)) {
            file.write(QJsonDocument(entry).toJson(QJsonDocument::Compact) + '\n');
        }
        return ++last_id_;
    }
    QStringList GetCapabilities() { return {QStringLiteral("body")}; }

private:
    QString log_;
    uint last_id_ = 0;
};

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: notification_recorder LOG_FILE READY_FILE\n");
        return 2;
    }
    NotificationRecorder recorder(QString::fromLocal8Bit(argv[1]));
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.registerObject(QStringLiteral("/org/freedesktop/Notifications"), &recorder,
                            QDBusConnection::ExportAllSlots) ||
        !bus.registerService(QStringLiteral("org.freedesktop.Notifications"))) {
        std::fprintf(stderr, "notification_recorder: cannot own the notification service\n");
        return 1;
    }
    QFile ready(QString::fromLocal8Bit(argv[2]));
    ready.open(QIODevice::WriteOnly);
    ready.close();
    return QCoreApplication::exec();
}

#include "notification_recorder.moc"
