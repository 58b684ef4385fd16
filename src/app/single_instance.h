#pragma once

#include <QLocalServer>
#include <QLockFile>
#include <QObject>
#include <QStringList>

#include <memory>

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
// the running instance and ends; the running instance hears of it through secondLaunch.
class SingleInstance : public QObject {
    Q_OBJECT
public:
    enum class Claim {
        Primary,    // this process is the instance
        HandedOver, // another instance runs and has taken this launch's arguments
        Failed,     // neither: the guard could not be set up or the instance did not answer
    };

    explicit SingleInstance(const QString& identifier, QObject* parent = nullptr);
    ~SingleInstance() override;

    // Blocks until this process is the instance or has handed over: a few seconds at most, or
    // as long as a running instance takes to quit, when it is quitting.
    Claim claim(const QStringList& arguments, const QString& working_dir);

    // This instance is quitting: later launches are told to wait for its end and then start.
    void set_quitting();
    // This instance answers no more launches; they wait for its end and then start.
    void stop_listening();

signals:
    void secondLaunch(const QStringList& arguments, const QString& working_dir);

private:
    enum class HandOver { NoInstance, Done, Ending, NoAnswer };
    HandOver hand_over(const QStringList& arguments, const QString& working_dir);
    bool listen();
    void read_launch(class QLocalSocket* socket);

    QString server_name_;
    QLockFile lock_;
    QLocalServer server_;
    bool quitting_ = false;
};

} // namespace harlune
