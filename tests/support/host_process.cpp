#include "support/host_process.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QUrl>
#include <QWebSocket>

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
    if (!socket.waitForConnected(patience_ms())) {
        return {};
    }
    socket.write("GET " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n");
    // The whole answer, however slowly it comes: half an answer would read as no page at all.
    QByteArray response;
    while (socket.waitForReadyRead(patience_ms()) || socket.bytesAvailable() > 0) {
        response += socket.readAll();
        const qsizetype body = response.indexOf("\r\n\r\n");
        static const QRegularExpression length(QStringLiteral("\r\ncontent-length: *(\\d+)"),
                                               QRegularExpression::CaseInsensitiveOption);
        const QRegularExpressionMatch given =
            length.match(QString::fromLatin1(response.left(body < 0 ? 0 : body)));
        if (body >= 0 && given.hasMatch() &&
            response.size() - body - 4 >= given.captured(1).toLongLong()) {
            return response.mid(body + 4);
        }
    }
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
    : log_(QStringLiteral("Harlune (%1)").arg(name),
           sandbox.path(name + QStringLiteral(".stderr"))) {
    process_.setProgram(QStringLiteral(HARLUNE_HOST_BINARY));
    process_.setProcessEnvironment(sandbox.environment());
    process_.setWorkingDirectory(sandbox.path(QStringLiteral("home")));
    process_.setStandardOutputFile(QProcess::nullDevice());
    log_.capture(process_);
}

HostProcess::~HostProcess() {
    if (running()) {
        terminate();
        if (!process_.waitForFinished(patience_ms())) {
            process_.kill();
            process_.waitForFinished(patience_ms());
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
    EXPECT_TRUE(process_.waitForStarted(patience_ms()))
        << process_.program().toStdString()
        << " did not start: " << process_.errorString().toStdString();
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

QByteArray HostProcess::standard_error() const {
    return log_.text();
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

namespace {

// The DevTools address of the main page's own target.
QString main_page_socket(quint16 devtools_port) {
    const QJsonArray targets =
        QJsonDocument::fromJson(http_get(devtools_port, "/json/list")).array();
    for (const QJsonValue& target : targets) {
        const QJsonObject page = target.toObject();
        if (page.value(QStringLiteral("url")).toString() ==
            QStringLiteral("harlune://app/index.html")) {
            // Built from the port: the engine names its socket after the Host header it was
            // asked with, which carries no port here.
            return QStringLiteral("ws://127.0.0.1:%1/devtools/page/%2")
                .arg(devtools_port)
                .arg(page.value(QStringLiteral("id")).toString());
        }
    }
    return {};
}

} // namespace

std::optional<QJsonValue> evaluate_in_main_page(quint16 devtools_port, const QString& expression) {
    const QString address = main_page_socket(devtools_port);
    if (address.isEmpty()) {
        return std::nullopt;
    }
    // The socket needs an event loop, and the window tests have no application of their own.
    if (QCoreApplication::instance() == nullptr) {
        static int argc = 1;
        static char name[] = "harlune_app_tests";
        static char* argv[] = {name, nullptr};
        static QCoreApplication application(argc, argv);
    }
    const QJsonObject request{
        {QStringLiteral("id"), 1},
        {QStringLiteral("method"), QStringLiteral("Runtime.evaluate")},
        {QStringLiteral("params"), QJsonObject{{QStringLiteral("expression"), expression},
                                               {QStringLiteral("returnByValue"), true}}}};
    std::optional<QJsonValue> value;
    QWebSocket socket;
    QEventLoop loop;
    QObject::connect(&socket, &QWebSocket::connected, &loop, [&] {
        socket.sendTextMessage(QString::fromUtf8(QJsonDocument(request).toJson()));
    });
    QObject::connect(&socket, &QWebSocket::textMessageReceived, &loop, [&](const QString& message) {
        const QJsonObject answer = QJsonDocument::fromJson(message.toUtf8()).object();
        if (answer.value(QStringLiteral("id")).toInt() != 1) {
            return;
        }
        const QJsonObject result = answer.value(QStringLiteral("result"))
                                       .toObject()
                                       .value(QStringLiteral("result"))
                                       .toObject();
        if (result.contains(QStringLiteral("value"))) {
            value = result.value(QStringLiteral("value"));
        }
        loop.quit();
    });
    QObject::connect(&socket, &QWebSocket::disconnected, &loop, &QEventLoop::quit);
    QTimer::singleShot(patience_ms(), &loop, &QEventLoop::quit);
    socket.open(QUrl(address));
    loop.exec();
    return value;
}

testing::AssertionResult wait_for_main_page(quint16 devtools_port) {
    return wait_until("the main page to load with its title", [devtools_port] {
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
        return false;
    });
}
