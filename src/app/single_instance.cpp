#include "app/single_instance.h"

#include "app/log_category.h"
#include "json/strict_json.h"
#include "platform/instance_names.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QLocalSocket>
#include <QThread>

namespace harlune {

namespace {

constexpr int kClaimMs = 10000;
// How long a launch waits for a running instance to finish quitting: its agent may take ten
// seconds to stop, and the web engine a few more to close.
constexpr int kQuitWaitMs = 60000;
constexpr int kConnectMs = 500;
constexpr int kAnswerMs = 10000;
// Arguments and a folder name: anything longer is not a launch.
constexpr qint64 kMaxMessage = 256 * 1024;
constexpr char kAnswer[] = "ok\n";
constexpr char kQuittingAnswer[] = "quitting\n";

} // namespace

SingleInstance::SingleInstance(const QString& identifier, QLockFile& lock, QObject* parent)
    : QObject(parent), server_name_(platform::instance_server_name(identifier)), lock_(lock),
      quitting_mark_(platform::instance_lock_path(identifier) + QStringLiteral(".quitting")) {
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
    const QDeadlineTimer quit_deadline(kQuitWaitMs);
    bool ending_seen = false;
    while (true) {
        switch (hand_over(arguments, working_dir)) {
        case HandOver::Done:
            return Claim::HandedOver;
        case HandOver::NoAnswer:
            qCCritical(lcHost) << "the running Harlune did not answer";
            return Claim::Failed;
        case HandOver::Ending:
            // It is quitting: wait for it to go, then start as if it had not been there.
            ending_seen = true;
            break;
        case HandOver::NoInstance:
            if (lock_.tryLock(0)) {
                // A mark left by the instance before this one says nothing any more.
                QFile::remove(quitting_mark_);
                return Claim::Primary;
            }
            // It no longer listens because its event loop has ended: it is quitting.
            ending_seen = ending_seen || holder_quitting();
            break;
        }
        // Another launch holds the lock but is not listening yet (it is starting), or the
        // running one is ending.
        if (ending_seen ? quit_deadline.hasExpired() : deadline.hasExpired()) {
            qCCritical(lcHost) << (ending_seen ? "the running Harlune did not finish quitting"
                                               : "another Harlune is starting and did not take "
                                                 "over");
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
    // An instance that closes the connection without an answer has stopped listening: it is
    // ending. One that keeps it open without answering is stuck.
    const auto no_answer = [&socket] {
        return socket.state() == QLocalSocket::UnconnectedState ? HandOver::Ending
                                                                : HandOver::NoAnswer;
    };
    if (!socket.waitForBytesWritten(kAnswerMs)) {
        return no_answer();
    }
    const QDeadlineTimer deadline(kAnswerMs);
    while (!socket.canReadLine()) {
        if (deadline.hasExpired() || !socket.waitForReadyRead(int(deadline.remainingTime()))) {
            return no_answer();
        }
    }
    const QByteArray answer = socket.readLine();
    if (answer == kQuittingAnswer) {
        return HandOver::Ending;
    }
    return answer == kAnswer ? HandOver::Done : HandOver::NoAnswer;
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
    socket->write(quitting_ ? kQuittingAnswer : kAnswer);
    socket->disconnectFromServer();
    if (quitting_) {
        return;
    }
    const LaunchMessage launch = read_launch_message(line);
    emit secondLaunch(launch.arguments, launch.working_dir);
}

void SingleInstance::set_quitting() {
    quitting_ = true;
    QFile mark(quitting_mark_);
    if (mark.open(QIODevice::WriteOnly)) {
        mark.write(QByteArray::number(QCoreApplication::applicationPid()));
    }
}

bool SingleInstance::holder_quitting() const {
    qint64 holder = 0;
    QFile mark(quitting_mark_);
    if (!lock_.getLockInfo(&holder, nullptr, nullptr) || !mark.open(QIODevice::ReadOnly)) {
        return false;
    }
    bool ok = false;
    const qint64 marked = mark.read(32).toLongLong(&ok);
    return ok && marked == holder;
}

void SingleInstance::stop_listening() {
    server_.close();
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
