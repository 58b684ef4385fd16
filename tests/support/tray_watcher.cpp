// A tray host for tests: owns org.kde.StatusNotifierWatcher on the session bus it is given, as a
// desktop's panel does, so that programs put their tray icon on the bus as a StatusNotifierItem.
// Each item that registers is appended to a file, one bus name per line.
// Usage: tray_watcher ITEMS_FILE READY_FILE (READY_FILE appears once the name is owned).

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QFile>
#include <QObject>
#include <QStringList>

#include <cstdio>

class TrayWatcher : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kde.StatusNotifierWatcher")
    // Qt's tray reads these from the introspection data before it registers.
    Q_PROPERTY(QStringList RegisteredStatusNotifierItems READ items)
    Q_PROPERTY(bool IsStatusNotifierHostRegistered READ host_registered)
    Q_PROPERTY(int ProtocolVersion READ protocol_version)
public:
    explicit TrayWatcher(QString log) : log_(std::move(log)) {}

    QStringList items() const { return items_; }
    bool host_registered() const { return true; }
    int protocol_version() const { return 0; }

public slots:
    // An item names either its own bus name or an object path on the caller's connection.
    void RegisterStatusNotifierItem(const QString& service, const QDBusMessage& message) {
        const QString item = service.startsWith(QLatin1Char('/')) ? message.service() : service;
        items_ << item;
        QFile file(log_);
        if (file.open(QIODevice::Append)) {
            file.write(item.toUtf8() + '\n');
        }
        emit StatusNotifierItemRegistered(item);
    }
    void RegisterStatusNotifierHost(const QString&) {}

signals:
    void StatusNotifierItemRegistered(const QString& service);
    void StatusNotifierHostRegistered();

private:
    QString log_;
    QStringList items_;
};

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: tray_watcher ITEMS_FILE READY_FILE\n");
        return 2;
    }
    TrayWatcher watcher(QString::fromLocal8Bit(argv[1]));
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.registerObject(QStringLiteral("/StatusNotifierWatcher"), &watcher,
                            QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllSignals |
                                QDBusConnection::ExportAllProperties) ||
        !bus.registerService(QStringLiteral("org.kde.StatusNotifierWatcher"))) {
        std::fprintf(stderr, "tray_watcher: cannot own the watcher's name\n");
        return 1;
    }
    QFile ready(QString::fromLocal8Bit(argv[2]));
    ready.open(QIODevice::WriteOnly);
    ready.close();
    return QCoreApplication::exec();
}

#include "tray_watcher.moc"
