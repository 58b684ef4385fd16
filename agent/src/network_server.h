#pragma once

#include "server.h"

#include <QNetworkAccessManager>
#include <QObject>

#include <chrono>

namespace harlune::agent {

// The organisation's server over the network. Only a checked ServerAddress is ever contacted, so
// plain http goes to this computer alone. Every exchange is bounded by `timeout`, and its
// completion runs on the thread this object lives on: the agent's.
class NetworkServer final : public QObject, public Server {
public:
    explicit NetworkServer(std::chrono::milliseconds timeout, QObject* parent = nullptr);
    ~NetworkServer() override;
    NetworkServer(const NetworkServer&) = delete;
    NetworkServer& operator=(const NetworkServer&) = delete;

    void call(const ServerSession& session, ServerCall call, const nlohmann::json& body,
              Completion done) override;

private:
    QNetworkAccessManager network_;
    std::chrono::milliseconds timeout_;
};

} // namespace harlune::agent
