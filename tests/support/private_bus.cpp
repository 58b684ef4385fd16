#include "support/private_bus.h"

#include "support/host_process.h"
#include "support/wait.h"

#include <QFile>
#include <QProcess>

#include <csignal>

PrivateBus::PrivateBus(const HostSandbox& sandbox) {
    const QString config = sandbox.path(QStringLiteral("bus.conf"));
    QFile file(config);
    if (file.open(QIODevice::WriteOnly)) {
        file.write("<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration "
                   "1.0//EN\" \"http://www.freedesktop.org/standards/dbus/1.0/"
                   "busconfig.dtd\">\n<busconfig><type>session</type>"
                   "<listen>unix:tmpdir=/tmp</listen><auth>EXTERNAL</auth>"
                   "<policy context=\"default\"><allow send_destination=\"*\" eavesdrop=\"true\"/>"
                   "<allow eavesdrop=\"true\"/><allow own=\"*\"/></policy></busconfig>\n");
    }
    file.close();
    QProcess daemon;
    daemon.start(QStringLiteral("dbus-daemon"),
                 {QStringLiteral("--config-file=") + config, QStringLiteral("--fork"),
                  QStringLiteral("--print-address=1"), QStringLiteral("--print-pid=1")});
    daemon.waitForFinished(patience_ms());
    const QList<QByteArray> lines = daemon.readAllStandardOutput().trimmed().split('\n');
    if (lines.size() == 2) {
        address_ = QString::fromUtf8(lines[0].trimmed());
        pid_ = lines[1].trimmed().toLongLong();
    }
}

PrivateBus::~PrivateBus() {
    for (const auto& service : services_) {
        service->kill();
        service->waitForFinished(patience_ms());
    }
    if (pid_ > 0) {
        ::kill(static_cast<pid_t>(pid_), SIGTERM);
    }
}

testing::AssertionResult PrivateBus::start_service(const QString& program, const QString& record) {
    auto& service = services_.emplace_back(std::make_unique<QProcess>());
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), address_);
    service->setProcessEnvironment(env);
    const QString ready = record + QStringLiteral(".ready");
    service->start(program, {record, ready});
    return wait_for_file(ready);
}

testing::AssertionResult wait_for_file(const QString& path) {
    return wait_until(path.toStdString() + " to appear", [&path] { return QFile::exists(path); });
}
