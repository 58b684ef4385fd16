#pragma once

#include <QLocalServer>
#include <QLockFile>
#include <QObject>
#include <QStringList>

namespace harlune {

// What a later launch hands over: its arguments and its working folder.
struct LaunchMessage {
    QStringList arguments;
    QString working_dir;
};

// Reads a later launch's message line; what is not readable is left empty, never refused, so
// that a launch always brings the window forward.
LaunchMessage read_launch_message(const QByteArray& line);

// Keeps one running instance per user. A later launch hands its arguments and working folder to
// the running instance and ends; the running instance hears of it through secondLaunch. The
// instance is whoever holds the lock file; it answers later launches once it listens. From the
// start of its quit to the end of its process, later launches wait for it to end and then start:
// it answers them that it is quitting while its event loop runs, and a mark beside the lock says
// so once it no longer listens.
class SingleInstance : public QObject {
    Q_OBJECT
public:
    enum class Claim {
        Primary,    // this process is the instance (it holds the lock; it does not listen yet)
        HandedOver, // another instance runs and has taken this launch's arguments
        Failed,     // neither: the guard could not be set up or the instance did not answer
    };

    // `lock` is the lock file at platform::instance_lock_path: the caller keeps it until the
    // very end of the process, past the toolkit's own teardown.
    SingleInstance(const QString& identifier, QLockFile& lock, QObject* parent = nullptr);
    ~SingleInstance() override;

    // Blocks until this process is the instance or has handed over: a few seconds at most, or
    // as long as a running instance takes to quit, when it is quitting.
    Claim claim(const QStringList& arguments, const QString& working_dir);
    // The instance starts answering later launches; false when it cannot.
    bool listen();

    // This instance is quitting: later launches are told to wait for its end and then start.
    void set_quitting();
    // This instance answers no more launches; they still wait for its end and then start.
    void stop_listening();

signals:
    void secondLaunch(const QStringList& arguments, const QString& working_dir);

private:
    enum class HandOver { NoInstance, Done, Ending, NoAnswer };
    HandOver hand_over(const QStringList& arguments, const QString& working_dir);
    void read_launch(class QLocalSocket* socket);
    // Whether the process that holds the lock has marked itself as quitting.
    bool holder_quitting() const;

    QString server_name_;
    QLockFile& lock_;
    const QString quitting_mark_;
    QLocalServer server_;
    bool quitting_ = false;
};

} // namespace harlune
