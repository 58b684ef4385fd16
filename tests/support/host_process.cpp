#include "support/host_process.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>

#include <csignal>

namespace {

quint16 free_port() {
    QTcpServer server;
    server.listen(QHostAddress::LocalHost, 0);
    return server.serverPort();
}

// One plain HTTP GET to the DevTools endpoint; the body, or empty when it does not answer.
QByteArray http_get(quint16 port, const QByteArray& path) {
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, port);
    if (!socket.waitForConnected(1000)) {
        return {};
    }
    socket.write("GET " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n");
    QByteArray response;
    while (socket.waitForReadyRead(2000)) {
        response += socket.readAll();
    }
    response += socket.readAll();
    const qsizetype body = response.indexOf("\r\n\r\n");
    return body < 0 ? QByteArray() : response.mid(body + 4);
}

} // namespace

HostSandbox::HostSandbox() : devtools_port_(free_port()) {
    for (const char* folder : {"home", "config", "data", "cache", "runtime"}) {
        QDir(root_.path()).mkpath(QLatin1String(folder));
    }
    QFile::setPermissions(path(QStringLiteral("runtime")),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

QString HostSandbox::path(const QString& relative) const {
    return root_.path() + QLatin1Char('/') + relative;
}

QString HostSandbox::settings_file() const {
    return path(QStringLiteral("config/com.harlune.desktop/settings.json"));
}

void HostSandbox::write_settings(const QByteArray& bytes) const {
    QDir().mkpath(path(QStringLiteral("config/com.harlune.desktop")));
    QFile file(settings_file());
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        file.write(bytes);
    }
}

QByteArray HostSandbox::read_settings() const {
    QFile file(settings_file());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QProcessEnvironment HostSandbox::environment() const {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), path(QStringLiteral("home")));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), path(QStringLiteral("config")));
    env.insert(QStringLiteral("XDG_DATA_HOME"), path(QStringLiteral("data")));
    env.insert(QStringLiteral("XDG_CACHE_HOME"), path(QStringLiteral("cache")));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), path(QStringLiteral("runtime")));
    // The web engine refuses to run as root with its sandbox, and there is no GPU here. These
    // belong to the test runs only, never to the program's defaults.
    env.insert(QStringLiteral("QTWEBENGINE_DISABLE_SANDBOX"), QStringLiteral("1"));
    env.insert(QStringLiteral("QTWEBENGINE_CHROMIUM_FLAGS"), QStringLiteral("--disable-gpu"));
    env.insert(QStringLiteral("QTWEBENGINE_REMOTE_DEBUGGING"),
               QStringLiteral("127.0.0.1:%1").arg(devtools_port_));
    env.remove(QStringLiteral("LANGUAGE"));
    env.insert(QStringLiteral("LANG"), QStringLiteral("C.UTF-8"));
    return env;
}

HostProcess::HostProcess(const HostSandbox& sandbox, const QString& name)
    : stderr_file_(sandbox.path(name + QStringLiteral(".stderr"))) {
    process_.setProgram(QStringLiteral(HARLUNE_HOST_BINARY));
    process_.setProcessEnvironment(sandbox.environment());
    process_.setWorkingDirectory(sandbox.path(QStringLiteral("home")));
    process_.setStandardOutputFile(QProcess::nullDevice());
    process_.setStandardErrorFile(stderr_file_);
}

HostProcess::~HostProcess() {
    if (running()) {
        terminate();
        if (!process_.waitForFinished(10000)) {
            process_.kill();
            process_.waitForFinished(5000);
        }
    }
}

void HostProcess::use_program(const QString& program, const QProcessEnvironment& extra) {
    process_.setProgram(program);
    QProcessEnvironment env = process_.processEnvironment();
    env.insert(extra);
    process_.setProcessEnvironment(env);
}

void HostProcess::start(const QStringList& arguments) {
    process_.setArguments(arguments);
    process_.start();
    process_.waitForStarted(10000);
}

void HostProcess::terminate() {
    ::kill(static_cast<pid_t>(process_.processId()), SIGTERM);
}

int HostProcess::wait_for_exit(int timeout_ms) {
    if (!process_.waitForFinished(timeout_ms) || process_.exitStatus() != QProcess::NormalExit) {
        return -1;
    }
    return process_.exitCode();
}

QByteArray HostProcess::standard_error() {
    QFile file(stderr_file_);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

std::vector<qint64> descendant_processes(qint64 pid, const QString& name) {
    struct Entry {
        qint64 pid;
        qint64 parent;
        QByteArray name;
    };
    std::vector<Entry> running;
    const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs);
    for (const QString& entry : entries) {
        bool numeric = false;
        const qint64 candidate = entry.toLongLong(&numeric);
        if (!numeric) {
            continue;
        }
        QFile stat(QStringLiteral("/proc/%1/stat").arg(candidate));
        if (!stat.open(QIODevice::ReadOnly)) {
            continue;
        }
        // "pid (comm) state ppid …"; the name may hold spaces, so split after its parenthesis.
        const QByteArray line = stat.readAll();
        const qsizetype open = line.indexOf('(');
        const qsizetype close = line.lastIndexOf(')');
        if (open < 0 || close < open) {
            continue;
        }
        const QList<QByteArray> rest = line.mid(close + 2).split(' ');
        if (rest.size() > 1 && rest[0] != "Z") {
            running.push_back(
                {candidate, rest[1].toLongLong(), line.mid(open + 1, close - open - 1)});
        }
    }
    std::vector<qint64> below = {pid};
    std::vector<qint64> found;
    for (std::size_t i = 0; i < below.size(); ++i) {
        for (const Entry& entry : running) {
            if (entry.parent == below[i]) {
                below.push_back(entry.pid);
                if (entry.name == name.toUtf8()) {
                    found.push_back(entry.pid);
                }
            }
        }
    }
    return found;
}

bool process_running(qint64 pid) {
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly)) {
        return false;
    }
    const QByteArray line = stat.readAll();
    const qsizetype close = line.lastIndexOf(')');
    return close > 0 && line.mid(close + 2, 1) != "Z";
}

bool wait_for_main_page(quint16 devtools_port, int timeout_ms) {
    const QDeadlineTimer deadline(timeout_ms);
    while (!deadline.hasExpired()) {
        const QJsonArray targets =
            QJsonDocument::fromJson(http_get(devtools_port, "/json/list")).array();
        for (const QJsonValue& target : targets) {
            const QJsonObject page = target.toObject();
            if (page.value(QStringLiteral("url")).toString() ==
                    QStringLiteral("harlune://app/index.html") &&
                page.value(QStringLiteral("title")).toString() == QStringLiteral("Harlune")) {
                return true;
            }
        }
        QThread::msleep(100);
    }
    return false;
}
