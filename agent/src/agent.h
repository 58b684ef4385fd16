#pragma once

#include "activity.h"
#include "agent_home.h"
#include "clock.h"
#include "connection.h"
#include "events.h"
#include "front_window.h"
#include "org_status.h"
#include "outcome.h"
#include "recording.h"
#include "server.h"
#include "server_address.h"
#include "settings.h"

#include <QObject>
#include <QString>
#include <QTimer>

#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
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
    AgentSettings settings;
};

// What the agent knows about itself and this computer, kept in the agent home and told to the
// host as events whenever it changes. Commands read and change it only through here, so every
// change is saved first and then pushed.
class Agent : public QObject {
public:
    Agent(AgentSetup setup, Server& server, EventSink& sink, QObject* parent = nullptr);

    // Reads the agent home, then pushes ready, the status, and the counts when they are known;
    // a connected agent then follows its server.
    void start();
    // Ends a pause or a snooze whose time has come.
    void catch_up();
    // Notes the window in front with `reader` while recording is on, once the organisation has
    // said that this person records (they said yes to its notice). Before start().
    void watch_front(std::unique_ptr<FrontWindowReader> reader);
    // Whether this agent has a way to see the window in front.
    bool observes() const { return front_reader_ != nullptr; }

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
    // Asks the server what changed on its side: the organisation's status of this computer, then
    // the counts. One sync at a time; one asked for while another runs follows it, since what
    // the running one hears may be older than the reason to ask.
    void sync();

private:
    void load();
    void changed();
    void rearm();
    // Looks at the window in front while recording may, and not otherwise.
    void follow_front();
    void look();
    void note_link(const Outcome& outcome);
    std::optional<Failure> adopt(Connection connection);
    void save_recording();
    nlohmann::json dashboard_url() const;
    std::string computer_name() const;
    // Forgets what the server said of an earlier connection, so that none of its answers still
    // on the way is taken for the present one.
    void forget_server_view();
    // Syncs now and then every period of the settings, while connected.
    void follow_server();
    void take_org_status(const nlohmann::json& answer);
    void sync_done();
    // Sets the wait before the next sync from what the last one brought.
    void pace_syncs();

    AgentSetup setup_;
    Server& server_;
    EventPublisher events_;
    std::optional<Connection> connection_;
    Recording recording_;
    Activity activity_;
    std::optional<nlohmann::json> counts_;
    bool connected_ = false;
    std::string link_error_;
    std::string last_failure_;
    QTimer wake_;
    QTimer sync_timer_;
    bool syncing_ = false;
    bool sync_again_ = false;
    // The wait between syncs now, and whether the sync under way brought anything new.
    std::chrono::milliseconds sync_wait_{0};
    bool sync_news_ = false;
    std::uint64_t generation_ = 0;
    std::optional<OrgStatus> org_;
    std::optional<std::int64_t> last_sync_;
    std::unique_ptr<FrontWindowReader> front_reader_;
    QTimer look_timer_;
    std::optional<FrontWindow> front_;
};

// The counts of a computer that belongs to no organisation: nothing waits for anybody.
nlohmann::json no_counts();

} // namespace harlune::agent
