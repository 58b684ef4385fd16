#include "app/single_instance.h"

#include "app/log_category.h"
#include "json/strict_json.h"
#include "platform/instance_names.h"

#include <QDeadlineTimer>
#include <QLocalSocket>
#include <QThread>

namespace harlune {

namespace {

constexpr int kClaimMs = 10000;
constexpr int kConnectMs = 500;
constexpr int kAnswerMs = 10000;
// Arguments and a folder name: anything longer is not a launch.
constexpr qint64 kMaxMessage = 256 * 1024;
constexpr char kAnswer[] = "ok\n";

} // namespace

SingleInstance::SingleInstance(const QString& identifier, QObject* parent)
    : QObject(parent), server_name_(platform::instance_server_name(identifier)),
      lock_(platform::instance_lock_path(identifier)) {
    // Held for as long as this instance runs; a lock left by a process that died is reclaimed
    // because its owner is gone, never because it is old.
    lock_.setStaleLockTime(0);
    server_.setSocketOptions(QLocalServer::UserAccessOption);
    connect(&server_, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* socket = server_.nextPendingConnection()) {
            connect(socket, &QLocalSocket::readyRead, this,
                    [this, socket] { read_launch(socket); });
            connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            read_launch(socket);
        }
    });
}

SingleInstance::~SingleInstance() {
    server_.close();
}

SingleInstance::Claim SingleInstance::claim(const QStringList& arguments,
                                            const QString& working_dir) {
    const QDeadlineTimer deadline(kClaimMs);
    while (true) {
        switch (hand_over(arguments, working_dir)) {
        case HandOver::Done:
            return Claim::HandedOver;
        case HandOver::NoAnswer:
            qCCritical(lcHost) << "the running Harlune did not answer";
            return Claim::Failed;
        case HandOver::NoInstance:
            break;
        }
        if (lock_.tryLock(0)) {
            return listen() ? Claim::Primary : Claim::Failed;
        }
        // Another launch holds the lock but is not listening yet: it is starting.
        if (deadline.hasExpired()) {
            qCCritical(lcHost) << "another Harlune is starting and did not take over";
            return Claim::Failed;
        }
        QThread::msleep(50);
    }
}

SingleInstance::HandOver SingleInstance::hand_over(const QStringList& arguments,
                                                   const QString& working_dir) {
    QLocalSocket socket;
    socket.connectToServer(server_name_);
    if (!socket.waitForConnected(kConnectMs)) {
        return HandOver::NoInstance;
    }
    nlohmann::json launch = {{"args", nlohmann::json::array()}, {"cwd", working_dir.toStdString()}};
    for (const QString& argument : arguments) {
        launch["args"].push_back(argument.toStdString());
    }
    socket.write(QByteArray::fromStdString(
        launch.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + '\n'));
    if (!socket.waitForBytesWritten(kAnswerMs)) {
        return HandOver::NoAnswer;
    }
    const QDeadlineTimer deadline(kAnswerMs);
    while (!socket.canReadLine()) {
        if (deadline.hasExpired() || !socket.waitForReadyRead(int(deadline.remainingTime()))) {
            return HandOver::NoAnswer;
        }
    }
    return socket.readLine() == kAnswer ? HandOver::Done : HandOver::NoAnswer;
}

bool SingleInstance::listen() {
    // A socket file left by an instance that died would refuse the name.
    QLocalServer::removeServer(server_name_);
    if (!server_.listen(server_name_)) {
        qCCritical(lcHost).noquote()
            << "cannot listen for later launches:" << server_.errorString();
        return false;
    }
    return true;
}

void SingleInstance::read_launch(QLocalSocket* socket) {
    if (!socket->canReadLine()) {
        if (socket->bytesAvailable() > kMaxMessage) {
            socket->abort();
        }
        return;
    }
    const QByteArray line = socket->readLine(kMaxMessage);
    socket->write(kAnswer);
    socket->disconnectFromServer();
    const LaunchMessage launch = read_launch_message(line);
    emit secondLaunch(launch.arguments, launch.working_dir);
}

LaunchMessage read_launch_message(const QByteArray& line) {
    LaunchMessage launch;
    const auto message = parse_strict_json(
        std::string_view(line.constData(), static_cast<std::size_t>(line.size())));
    if (!message || !message->is_object()) {
        return launch;
    }
    if (const auto args = message->find("args"); args != message->end() && args->is_array()) {
        for (const nlohmann::json& argument : *args) {
            if (argument.is_string()) {
                launch.arguments << QString::fromStdString(argument.get<std::string>());
            }
        }
    }
    if (const auto cwd = message->find("cwd"); cwd != message->end() && cwd->is_string()) {
        launch.working_dir = QString::fromStdString(cwd->get<std::string>());
    }
    return launch;
}

} // namespace harlune
