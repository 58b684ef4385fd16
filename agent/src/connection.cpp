#include "connection.h"

#include "server_address.h"

#include <variant>

namespace harlune::agent {

namespace {

using json = nlohmann::json;

std::string text_field(const json& record, const char* key) {
    const auto found = record.find(key);
    return found != record.end() && found->is_string() ? found->get<std::string>() : std::string();
}

} // namespace

std::optional<Connection> Connection::from_json(const json& record, std::string& problem) {
    if (!record.is_object()) {
        problem = "agent.json is not a JSON object";
        return std::nullopt;
    }
    auto connection = from_enrolment(record, text_field(record, "server"), problem);
    if (!connection) {
        problem = "agent.json: " + problem;
        return std::nullopt;
    }
    if (connection->server.empty()) {
        problem = "agent.json names no server";
        return std::nullopt;
    }
    return connection;
}

std::optional<Connection> Connection::from_enrolment(const json& answer, const std::string& server,
                                                     std::string& problem) {
    if (!answer.is_object()) {
        problem = "the connection is not a JSON object";
        return std::nullopt;
    }
    Connection connection;
    connection.server = server;
    connection.token = text_field(answer, "token");
    connection.computer_id = text_field(answer, "computer_id");
    connection.computer = text_field(answer, "computer");
    connection.dashboard_url = text_field(answer, "dashboard_url");
    if (connection.token.empty()) {
        problem = "the connection has no token";
        return std::nullopt;
    }
    // The host opens the console there, with the person signed in: the same rule as the server.
    if (!connection.dashboard_url.empty()) {
        const auto checked = ServerAddress::parse(QString::fromStdString(connection.dashboard_url));
        if (const auto* failure = std::get_if<Failure>(&checked)) {
            problem = "dashboard_url: " + failure->message;
            return std::nullopt;
        }
    }
    return connection;
}

json Connection::to_json() const {
    json record = {{"server", server}, {"token", token}};
    if (!computer_id.empty()) {
        record["computer_id"] = computer_id;
    }
    if (!computer.empty()) {
        record["computer"] = computer;
    }
    if (!dashboard_url.empty()) {
        record["dashboard_url"] = dashboard_url;
    }
    return record;
}

} // namespace harlune::agent
