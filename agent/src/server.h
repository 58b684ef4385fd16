#pragma once

#include "outcome.h"
#include "server_address.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <string>
#include <string_view>

namespace harlune::agent {

// Everything the agent asks of its organisation's server.
enum class ServerCall {
    Enrol,       // {secret, computer}: a one-time token or six-digit code; answers a connection
    ConnectLink, // {link, computer}: a pasted invitation link; answers a connection
    Status,      // {}: the organisation's side of this computer's status
    Consent,     // {}: answers the consent record
    Decide,      // {accept, notice_version, cohort}: answers the consent record
    WatchStart,  // {notice_version, cohort, disclosure_version}: answers {watch}
    NeedsYou,    // {}: answers the counts
    Leave,       // {}: this computer leaves its organisation
    Reach,       // {}: is the server there at all
};

std::string_view call_name(ServerCall call);

// Where an exchange goes, and the token of this computer once it is connected (empty before).
struct ServerSession {
    ServerAddress address;
    std::string token;
};

using Completion = std::function<void(Outcome)>;

// The organisation's server. Every exchange the agent makes goes through here, so that the
// network client is one implementation of this and nothing else changes. `done` is called
// exactly once, on the agent's own thread, possibly before call() returns.
class Server {
public:
    virtual ~Server() = default;
    virtual void call(const ServerSession& session, ServerCall call, const nlohmann::json& body,
                      Completion done) = 0;
};

} // namespace harlune::agent
