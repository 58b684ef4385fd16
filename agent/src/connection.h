#pragma once

#include <nlohmann/json.hpp>

#include <optional>
#include <string>

namespace harlune::agent {

// agent.json in the agent home: this computer's connection to its organisation, written when it
// enrols. Without the file the computer is not connected. Its shape:
//
//   {
//     "server": "https://harlune.example/api",   the API address it enrolled against (required)
//     "token": "…",                              the secret it shows that server (required)
//     "computer_id": "cmp_7",                    the organisation's id of this computer
//     "computer": "Front desk",                  the name people see (else the host name)
//     "dashboard_url": "https://harlune.example/console"   (else derived from "server")
//   }
struct Connection {
    std::string server;
    std::string token;
    std::string computer_id;
    std::string computer;
    std::string dashboard_url;

    // nullopt, with `problem` set, when the record lacks the server or the token, or names a
    // dashboard_url that is neither https nor plain http to this computer.
    static std::optional<Connection> from_json(const nlohmann::json& record, std::string& problem);
    // What the server answers to a successful enrolment: the same fields but "server", which is
    // the address the agent enrolled against.
    static std::optional<Connection>
    from_enrolment(const nlohmann::json& answer, const std::string& server, std::string& problem);
    nlohmann::json to_json() const;
};

} // namespace harlune::agent
