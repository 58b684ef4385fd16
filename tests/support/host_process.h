#pragma once

#include "support/error_log.h"
#include "support/wait.h"

#include <QByteArray>
#include <QJsonValue>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <optional>
#include <vector>

// A private home for one run of the program: its own HOME and XDG folders, so that a test never
// reads or writes the real user's files and runs never see each other.
class HostSandbox {
public:
    HostSandbox();

    QString path(const QString& relative) const;
    QString settings_file() const;
    void write_settings(const QByteArray& bytes) const;
    QByteArray read_settings() const;
    // The port on which the program's web views answer the DevTools protocol.
    quint16 devtools_port() const { return devtools_port_; }
    QProcessEnvironment environment() const;

private:
    QTemporaryDir root_;
    quint16 devtools_port_;
};

// The real program, started in a sandbox. Ended by its process id when the test is over.
class HostProcess {
public:
    // Standard error goes to a file named after the run, so that a chatty program never blocks
    // on a full pipe.
    HostProcess(const HostSandbox& sandbox, const QString& name = QStringLiteral("host"));

    // Runs another copy of the program (one with another agent beside it), with extra
    // environment.
    void use_program(const QString& program, const QProcessEnvironment& extra = {});
    ~HostProcess();
    HostProcess(const HostProcess&) = delete;
    HostProcess& operator=(const HostProcess&) = delete;

    void start(const QStringList& arguments = {});
    qint64 pid() const { return process_.processId(); }
    bool running() const { return process_.state() != QProcess::NotRunning; }
    // Asks the program to end as the system does at log-out.
    void terminate();
    // Waits for the end; the exit status, or -1 if it crashed or did not end in time.
    int wait_for_exit(int timeout_ms = patience_ms());
    QByteArray standard_error() const;

private:
    QProcess process_;
    ErrorLog log_;
};

// The processes below `pid` (its children, theirs, and so on) whose command name is `name`.
std::vector<qint64> descendant_processes(qint64 pid, const QString& name);
bool process_running(qint64 pid);

// Waits until the main page, served from inside the program, has loaded with its title.
[[nodiscard]] testing::AssertionResult wait_for_main_page(quint16 devtools_port);

// The value of a JavaScript expression in the main page, asked over the DevTools protocol; none
// when the page or its answer is not there.
std::optional<QJsonValue> evaluate_in_main_page(quint16 devtools_port, const QString& expression);
