#pragma once

#include "activity.h"
#include "agent_home.h"
#include "clock.h"
#include "connection.h"
#include "events.h"
#include "outcome.h"
#include "recording.h"
#include "server.h"
#include "server_address.h"

#include <QObject>
#include <QString>
#include <QTimer>

#include <nlohmann/json.hpp>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <variant>

namespace harlune::agent {

struct AgentSetup {
    AgentHome home;
    // HARLUNE_ENROL_URL: the only server this computer may enrol with.
    QString enrol_url;
    // The name of this computer until its organisation gives it one.
    QString computer_name;
    Clock clock;
};

// What the agent knows about itself and this computer, kept in the agent home and told to the
// host as events whenever it changes. Commands read and change it only through here, so every
// change is saved first and then pushed.
class Agent : public QObject {
public:
    Agent(AgentSetup setup, Server& server, EventSink& sink, QObject* parent = nullptr);

    // Reads the agent home, then pushes ready, the status, and the counts when they are known.
    void start();
    // Ends a pause or a snooze whose time has come.
    void catch_up();

    std::int64_t now() const { return setup_.clock(); }
    bool enrolled() const { return connection_.has_value(); }
    const AgentHome& home() const { return setup_.home; }
    const Recording& recording() const { return recording_; }
    const Activity& activity() const { return activity_; }
    const std::optional<nlohmann::json>& counts() const { return counts_; }
    nlohmann::json status() const;
    // The organisation's server once connected; before that the one to enrol with.
    std::variant<ServerAddress, Failure> server_address() const;

    // Applies `change` and keeps the result in the agent home; when it cannot be kept nothing
    // changes. Answers the status.
    Outcome change_recording(const std::function<bool(Recording&)>& change);
    Outcome mark_personal(std::int64_t seconds);
    // One exchange with the organisation's server; `connected` and `link_error` follow it.
    void exchange(ServerCall call, const nlohmann::json& body, Completion done);
    // Connects this computer: the server's answer becomes agent.json. Answers the new status.
    void enrol(ServerCall call, const nlohmann::json& body, Completion done);
    // This computer left its organisation: agent.json goes.
    std::optional<Failure> forget_connection();
    void set_counts(nlohmann::json counts);

private:
    void load();
    void changed();
    void rearm();
    void note_link(const Outcome& outcome);
    std::optional<Failure> adopt(Connection connection);
    void save_recording();
    nlohmann::json dashboard_url() const;

    AgentSetup setup_;
    Server& server_;
    EventPublisher events_;
    std::optional<Connection> connection_;
    Recording recording_;
    Activity activity_;
    std::optional<nlohmann::json> counts_;
    bool connected_ = false;
    std::string link_error_;
    QTimer wake_;
};

// The counts of a computer that belongs to no organisation: nothing waits for anybody.
nlohmann::json no_counts();

} // namespace harlune::agent
