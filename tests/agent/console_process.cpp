#include "console_process.h"

#include <QEventLoop>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QRegularExpression>
#include <QTimer>
#include <QUrlQuery>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

ConsoleProcess::ConsoleProcess() {
    process_.setProgram(QStringLiteral(HARLUNE_CONSOLE_BINARY));
    process_.setArguments({QStringLiteral("--port"), QStringLiteral("0")});
    // Its problems go where the test's own output goes, to read when a test fails.
    process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
}

ConsoleProcess::~ConsoleProcess() {
    stop();
}

bool ConsoleProcess::start() {
    process_.start();
    if (!process_.waitForStarted(kWaitMs)) {
        return false;
    }
    static const QRegularExpression listening(
        QStringLiteral("^listening (http://127\\.0\\.0\\.1:\\d+)$"));
    while (!process_.canReadLine()) {
        if (!process_.waitForReadyRead(kWaitMs)) {
            return false;
        }
    }
    const QString line = QString::fromUtf8(process_.readLine()).trimmed();
    const auto match = listening.match(line);
    EXPECT_TRUE(match.hasMatch()) << "the console's first line: " << line.toStdString();
    origin_ = match.captured(1);
    return match.hasMatch();
}

int ConsoleProcess::stop() {
    if (process_.state() == QProcess::NotRunning) {
        return process_.exitStatus() == QProcess::NormalExit ? process_.exitCode() : -1;
    }
    process_.terminate();
    if (!process_.waitForFinished(kWaitMs)) {
        process_.kill();
        process_.waitForFinished(kWaitMs);
        return -1;
    }
    return process_.exitStatus() == QProcess::NormalExit ? process_.exitCode() : -1;
}

ConsoleVisitor::ConsoleVisitor(const ConsoleProcess& console) : origin_(console.origin()) {
    // The sign-in answers with a redirect; its cookie is what matters, not where it leads.
    network_.setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
}

ConsoleVisitor::Answer ConsoleVisitor::post(const QString& path, const QByteArray& body,
                                            const QByteArray& type) {
    QNetworkRequest request(QUrl(origin_ + QStringLiteral("/console") + path));
    request.setHeader(QNetworkRequest::ContentTypeHeader, type);
    // The console takes forms only from its own pages.
    request.setRawHeader("Origin", origin_.toUtf8());
    QNetworkReply* reply = network_.post(request, body);
    QEventLoop loop;
    QTimer::singleShot(ConsoleProcess::kWaitMs, &loop, &QEventLoop::quit);
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    loop.exec();
    Answer answer;
    if (reply->isFinished()) {
        answer.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        answer.body = reply->readAll();
    } else {
        reply->abort();
    }
    reply->deleteLater();
    return answer;
}

bool ConsoleVisitor::sign_in(const QString& email) {
    QUrlQuery form;
    form.addQueryItem(QStringLiteral("email"), email);
    form.addQueryItem(QStringLiteral("password"), QStringLiteral("demo-password"));
    const Answer answer = post(QStringLiteral("/login"), form.toString(QUrl::FullyEncoded).toUtf8(),
                               "application/x-www-form-urlencoded");
    return answer.status == 303;
}

std::optional<std::string> ConsoleVisitor::control(const QString& action, const QString& field,
                                                   const QString& value) {
    QUrlQuery form;
    form.addQueryItem(QStringLiteral("action"), action);
    if (!field.isEmpty()) {
        form.addQueryItem(field, value);
    }
    const Answer answer =
        post(QStringLiteral("/dev/control"), form.toString(QUrl::FullyEncoded).toUtf8(),
             "application/x-www-form-urlencoded");
    static const QRegularExpression done(QStringLiteral("<div id=\"result\"[^>]*class=\"result\""));
    static const QRegularExpression secret(QStringLiteral("<code id=\"secret\">([^<]*)</code>"));
    const QString page = QString::fromUtf8(answer.body);
    if (answer.status != 200 || !done.match(page).hasMatch()) {
        return std::nullopt;
    }
    return secret.match(page).captured(1).toStdString();
}

std::optional<std::string> ConsoleVisitor::connect_token() {
    const Answer answer =
        post(QStringLiteral("/account/this-computer/token"), "{}", "application/json");
    const auto value =
        nlohmann::json::parse(answer.body.begin(), answer.body.end(), nullptr, false);
    if (answer.status != 200 || !value.is_object() || !value.contains("token") ||
        !value.at("token").is_string()) {
        return std::nullopt;
    }
    return value.at("token").get<std::string>();
}
