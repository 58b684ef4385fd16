#pragma once

#include "outcome.h"

#include <QByteArray>
#include <QString>

#include <nlohmann/json.hpp>

#include <optional>
#include <string>

namespace harlune::agent {

// The one folder that holds all of the agent's files. The host removes it whole to disconnect
// the computer, so nothing the agent keeps may live anywhere else.
class AgentHome {
public:
    // HARLUNE_AGENT_HOME when it is set and not empty, else .harlune-agent in the user's home
    // folder (USERPROFILE on Windows, HOME elsewhere); unknown when neither is set.
    static AgentHome from_environment();

    explicit AgentHome(QString folder);

    bool known() const { return !folder_.isEmpty(); }
    const QString& folder() const { return folder_; }
    QString file(const QString& name) const;

    // nullopt when the file does not exist; `problem` is set when it exists but cannot be read.
    std::optional<QByteArray> read(const QString& name, std::string& problem) const;
    // As read(), and the bytes must be one JSON value.
    std::optional<nlohmann::json> read_json(const QString& name, std::string& problem) const;

    // Replaces the file whole, so that a crash never leaves half of it behind. Creates the
    // home when it does not exist yet.
    std::optional<Failure> write(const QString& name, const QByteArray& bytes) const;
    std::optional<Failure> write_json(const QString& name, const nlohmann::json& value) const;
    std::optional<Failure> remove(const QString& name) const;

private:
    QString folder_;
};

} // namespace harlune::agent
