#pragma once

#include "support/error_log.h"
#include "support/wait.h"

#include <QByteArray>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QTemporaryDir>

#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// A fresh agent home for one test, which is also the agent's HOME, so that no run ever sees the
// real user's files or another run's.
class AgentHomeDir {
public:
    AgentHomeDir();

    QString path() const { return dir_.path(); }
    QString file(const QString& name) const;
    void write(const QString& name, const QByteArray& bytes) const;
    void write_json(const QString& name, const nlohmann::json& value) const;
    void append(const QString& name, const QByteArray& bytes) const;
    bool exists(const QString& name) const;
    // agent.json as the agent writes it after enrolling with `server`.
    void connect_to(const std::string& server) const;

private:
    QTemporaryDir dir_;
};

// The real agent program, started as the host starts it: `harlune-agent bridge`, standard input
// and output piped. Ended by its process id if a test leaves it running.
class AgentProcess {
public:
    // How long each wait for the agent lasts at the most (HARLUNE_TEST_TIME_SCALE scales it).
    static int wait_ms() { return patience_ms(); }

    // `enrol_url` empty leaves HARLUNE_ENROL_URL unset. The agent does not sync with its server
    // on its own unless a test sets HARLUNE_AGENT_SYNC_SECONDS: a sync's pushes would land
    // among the events a test counts.
    explicit AgentProcess(const AgentHomeDir& home, const QString& enrol_url = QString());
    ~AgentProcess();
    AgentProcess(const AgentProcess&) = delete;
    AgentProcess& operator=(const AgentProcess&) = delete;

    // Before start(): one more variable of the agent's environment.
    void set_env(const QString& name, const QString& value);
    // What the agent wrote on standard error so far; shown with the test's failure, if any.
    QByteArray errors() const;
    bool start();
    void send(const nlohmann::json& request);
    void send_raw(const QByteArray& bytes);
    void close_input();
    // Exit status, or -1 when it crashed or did not end within the time.
    int wait_for_exit(int timeout_ms = wait_ms());

    // Every line the agent printed so far, in order, each one a JSON object.
    const std::vector<nlohmann::json>& seen() const { return seen_; }
    // Lines that were not a JSON object: each one is a fault of the protocol.
    const std::vector<QByteArray>& bad_lines() const { return bad_lines_; }

    // Reads lines until one matches; nullopt when none came in time.
    std::optional<nlohmann::json>
    read_until(const std::function<bool(const nlohmann::json&)>& wanted,
               int timeout_ms = wait_ms());
    std::optional<nlohmann::json> reply_to(std::uint64_t id, int timeout_ms = wait_ms());
    // Sends {"id", "cmd", "args"} and waits for its reply.
    std::optional<nlohmann::json> request(std::uint64_t id, const std::string& cmd,
                                          const nlohmann::json& args = nlohmann::json::object());
    // The first line from `since` on that matches, among those seen and then those read.
    std::optional<nlohmann::json>
    line_from(std::size_t since, const std::function<bool(const nlohmann::json&)>& wanted,
              int timeout_ms = wait_ms());
    // The first event called `name` among the lines from `since` on, reading more if needed.
    std::optional<nlohmann::json> event_from(std::size_t since, std::string_view name,
                                             int timeout_ms = wait_ms());
    // The events called `name` among the lines seen from `since` on.
    std::vector<nlohmann::json> events_since(std::size_t since, std::string_view name) const;
    // How many replies carried `id`, among the lines seen.
    std::size_t replies_with(std::uint64_t id) const;

private:
    bool read_line(int timeout_ms);

    QProcess process_;
    ErrorLog log_{QStringLiteral("the agent")};
    QByteArray pending_;
    std::vector<nlohmann::json> seen_;
    std::vector<QByteArray> bad_lines_;
};

bool is_reply_to(const nlohmann::json& line, std::uint64_t id);
bool is_event(const nlohmann::json& line, std::string_view name);
