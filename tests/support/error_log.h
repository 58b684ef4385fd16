#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

#include <memory>

// What a child process writes on standard error, kept in a file: a chatty child never blocks on
// a full pipe, and the test reads it back, or shows it when it fails.
class ErrorLog {
public:
    // In a temporary folder that goes with the log.
    explicit ErrorLog(QString name);
    // In `file`, kept after the log (a sandbox's folder holds it).
    ErrorLog(QString name, QString file);

    // Before the process starts.
    void capture(QProcess& process) const;
    QByteArray text() const;
    // Shows the log under its name when the running test has failed: the program's own words
    // are often the cause.
    void show_if_failed() const;

private:
    QString name_;
    std::unique_ptr<QTemporaryDir> folder_;
    QString file_;
};
