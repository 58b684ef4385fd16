#include "network_server.h"

#include "server_api.h"

#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QVariant>

#include <memory>
#include <utility>

namespace harlune::agent {

namespace {

Reply reply_of(QNetworkReply& reply, bool timed_out) {
    if (timed_out) {
        return {Reply::End::TimedOut, 0, {}, {}};
    }
    const QVariant status = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (status.isValid()) {
        return {Reply::End::Answered, status.toInt(), reply.readAll(), {}};
    }
    if (reply.error() == QNetworkReply::TimeoutError) {
        return {Reply::End::TimedOut, 0, {}, {}};
    }
    return {Reply::End::Unreachable, 0, {}, reply.errorString().toStdString()};
}

QByteArray json_bytes(const nlohmann::json& body) {
    return QByteArray::fromStdString(
        body.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

} // namespace

NetworkServer::NetworkServer(std::chrono::milliseconds timeout, QObject* parent)
    : QObject(parent), timeout_(timeout) {
    // The API never redirects; following one could lead anywhere, plain http elsewhere included.
    network_.setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
}

NetworkServer::~NetworkServer() {
    // Whoever waits for these is going away with this object: nobody is told.
    for (QNetworkReply* reply : network_.findChildren<QNetworkReply*>()) {
        QObject::disconnect(reply, nullptr, this, nullptr);
        reply->abort();
    }
}

void NetworkServer::call(const ServerSession& session, ServerCall call, const nlohmann::json& body,
                         Completion done) {
    const Route route = route_of(call);
    const Sent sent{call, session.address.text(), route.for_computer && !session.token.empty(),
                    timeout_};
    QNetworkRequest request(session.address.call(route.path));
    request.setRawHeader("Accept", "application/json");
    request.setHeader(QNetworkRequest::UserAgentHeader,
                      QByteArrayLiteral("harlune-agent/" HARLUNE_AGENT_VERSION));
    if (sent.with_token) {
        request.setRawHeader("Authorization", "Bearer " + QByteArray::fromStdString(session.token));
    }
    QNetworkReply* reply = nullptr;
    if (route.post) {
        request.setHeader(QNetworkRequest::ContentTypeHeader,
                          QByteArrayLiteral("application/json"));
        reply = network_.post(request, json_bytes(body));
    } else {
        reply = network_.get(request);
    }

    auto timed_out = std::make_shared<bool>(false);
    auto* deadline = new QTimer(reply);
    deadline->setSingleShot(true);
    connect(deadline, &QTimer::timeout, reply, [reply, timed_out] {
        *timed_out = true;
        reply->abort();
    });
    connect(reply, &QNetworkReply::finished, this,
            [reply, sent, timed_out, done = std::move(done)] {
                reply->deleteLater();
                done(read_reply(sent, reply_of(*reply, *timed_out)));
            });
    deadline->start(timeout_);
}

} // namespace harlune::agent
