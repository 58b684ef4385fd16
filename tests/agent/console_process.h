#pragma once

#include <QByteArray>
#include <QNetworkAccessManager>
#include <QProcess>
#include <QString>

#include <optional>
#include <string>

// The reference console, started for one test as the demo starts it, on a free port of its own
// and with its state in memory. Ended by its process id.
class ConsoleProcess {
public:
    static constexpr int kWaitMs = 15000;

    ConsoleProcess();
    ~ConsoleProcess();
    ConsoleProcess(const ConsoleProcess&) = delete;
    ConsoleProcess& operator=(const ConsoleProcess&) = delete;

    // True once it printed its listening line.
    bool start();
    // Ends it as the demo does (SIGTERM); its exit status, or -1.
    int stop();

    // http://127.0.0.1:PORT, from the listening line.
    const QString& origin() const { return origin_; }
    QString api() const { return origin_ + QStringLiteral("/api"); }
    QString console() const { return origin_ + QStringLiteral("/console"); }

private:
    QProcess process_;
    QString origin_;
};

// A person at the console, as a browser would be: signs in, then uses the console's forms and
// its connect page, the session cookie kept between requests.
class ConsoleVisitor {
public:
    explicit ConsoleVisitor(const ConsoleProcess& console);

    bool sign_in(const QString& email);
    // One action of the demo's control page, with one field of the form (a person, a computer).
    // The secret the action made (a code, a link), empty when it made none; nullopt when the
    // page says it failed.
    std::optional<std::string> control(const QString& action, const QString& field = QString(),
                                       const QString& value = QString());
    // The one-time connect token that the connect page asks for.
    std::optional<std::string> connect_token();

private:
    struct Answer {
        int status = 0;
        QByteArray body;
    };
    Answer post(const QString& path, const QByteArray& body, const QByteArray& type);

    QNetworkAccessManager network_;
    QString origin_;
};
