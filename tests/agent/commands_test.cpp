// The commands against a scripted server: what the agent does with each answer the server may
// give, and what it sends, including answers the reference console never gives.

#include "agent.h"
#include "agent_process.h"
#include "commands.h"
#include "front_window.h"
#include "wait.h"

#include <QCoreApplication>
#include <QFile>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

using namespace harlune::agent;
using json = nlohmann::json;

const std::string kEnrolUrl = "https://harlune.example/api";
const std::string kOrgServer = "https://org.harlune.example/api";
constexpr std::int64_t kNow = 1'800'000'000;

class ScriptedServer final : public Server {
public:
    struct Seen {
        ServerCall call;
        std::string address;
        std::string token;
        json body;
    };

    void call(const ServerSession& session, ServerCall call, const json& body,
              Completion done) override {
        seen.push_back({call, session.address.text(), session.token, body});
        const auto answer = answers.find(call);
        done(answer != answers.end()
                 ? answer->second
                 : Outcome::failure(FailureKind::Network, "no answer scripted"));
    }

    std::map<ServerCall, Outcome> answers;
    std::vector<Seen> seen;
};

class EventList final : public EventSink {
public:
    void event(std::string_view name, const json& data) override {
        events.emplace_back(std::string(name), data);
    }

    std::vector<json> named(const std::string& name) const {
        std::vector<json> found;
        for (const auto& [event, data] : events) {
            if (event == name) {
                found.push_back(data);
            }
        }
        return found;
    }

    std::vector<std::pair<std::string, json>> events;
};

// The window in front as a test sets it, and how often the agent looked.
struct Desk {
    std::optional<FrontWindow> front;
    int reads = 0;
};

class ScriptedFront final : public FrontWindowReader {
public:
    explicit ScriptedFront(std::shared_ptr<Desk> desk) : desk_(std::move(desk)) {}
    std::optional<FrontWindow> read() override {
        ++desk_->reads;
        return desk_->front;
    }

private:
    std::shared_ptr<Desk> desk_;
};

class Commands : public ::testing::Test {
protected:
    // Starts a case of a table afresh: no agent, an empty home, a server that has heard nothing.
    void fresh() {
        agent_.reset();
        home = std::make_unique<AgentHomeDir>();
        server.answers.clear();
        server.seen.clear();
        events.events.clear();
    }

    // An agent on this test's home; `state` is a recording.json to start from. It syncs with the
    // server only when given a period.
    Agent& agent(bool connected, const json& state = nullptr,
                 std::chrono::milliseconds sync_every = std::chrono::milliseconds(0)) {
        if (connected) {
            home->connect_to(kOrgServer);
        }
        if (!state.is_null()) {
            home->write_json(QStringLiteral("recording.json"), state);
        }
        agent_.emplace(AgentSetup{AgentHome(home->path()), QString::fromStdString(kEnrolUrl),
                                  QStringLiteral("host-name"), [] { return kNow; },
                                  AgentSettings{sync_every, std::chrono::seconds(5)}},
                       server, events);
        agent_->start();
        return *agent_;
    }

    Outcome run(const std::string& cmd, const json& args = json::object()) {
        std::vector<Outcome> answers;
        run_command(*agent_, cmd, args, [&](Outcome outcome) { answers.push_back(outcome); });
        EXPECT_EQ(answers.size(), 1u) << cmd << " must answer exactly once";
        return answers.empty() ? Outcome::failure(FailureKind::Unknown, "no answer")
                               : answers.front();
    }

    json file(const char* name) const {
        QFile in(home->file(QString::fromLatin1(name)));
        if (!in.open(QIODevice::ReadOnly)) {
            return nullptr;
        }
        const QByteArray bytes = in.readAll();
        return json::parse(bytes.begin(), bytes.end(), nullptr, false);
    }

    std::unique_ptr<AgentHomeDir> home = std::make_unique<AgentHomeDir>();
    ScriptedServer server;
    EventList events;
    std::optional<Agent> agent_;
};

TEST_F(Commands, ConnectingWritesAgentJsonAndStartsRecording) {
    struct Case {
        const char* cmd;
        json args;
        ServerCall call;
        json body;
    };
    const Case cases[] = {
        {"enrol",
         {{"secret", " 123456 "}},
         ServerCall::Enrol,
         {{"secret", "123456"}, {"computer", "host-name"}}},
        {"connect_text",
         {{"text", "https://harlune.example/join/acme/k3y"}},
         ServerCall::ConnectLink,
         {{"link", "https://harlune.example/join/acme/k3y"}, {"computer", "host-name"}}},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.cmd);
        fresh();
        server.answers[row.call] =
            Outcome::success({{"token", "t-1"}, {"computer_id", "cmp_9"}, {"computer", "Desk 4"}});
        agent(false);

        const Outcome outcome = run(row.cmd, row.args);
        ASSERT_TRUE(outcome.ok()) << outcome.error().text();
        ASSERT_EQ(server.seen.size(), 1u);
        EXPECT_EQ(server.seen[0].call, row.call);
        EXPECT_EQ(server.seen[0].address, kEnrolUrl);
        EXPECT_EQ(server.seen[0].token, "");
        EXPECT_EQ(server.seen[0].body, row.body);

        const json& status = outcome.value();
        EXPECT_EQ(status.at("enrolled"), true);
        EXPECT_EQ(status.at("connected"), true);
        EXPECT_EQ(status.at("computer"), "Desk 4");
        EXPECT_EQ(status.at("capture").at("state"), "recording");
        EXPECT_EQ(status.at("dashboard_url"), "https://harlune.example/console");
        EXPECT_EQ(events.named("status").back(), status);
        EXPECT_EQ(file("agent.json"), (json{{"server", kEnrolUrl},
                                            {"token", "t-1"},
                                            {"computer_id", "cmp_9"},
                                            {"computer", "Desk 4"}}));
    }
}

TEST_F(Commands, AnEnrolmentAnswerWithoutATokenConnectsNothing) {
    server.answers[ServerCall::Enrol] = Outcome::success({{"computer", "Desk 4"}});
    agent(false);
    const Outcome outcome = run("enrol", {{"secret", "123456"}});
    ASSERT_FALSE(outcome.ok());
    EXPECT_EQ(outcome.error().kind, FailureKind::Unknown);
    EXPECT_FALSE(agent_->enrolled());
    EXPECT_FALSE(home->exists(QStringLiteral("agent.json")));
}

TEST_F(Commands, ServerAnswersMoveRecordingAsThePersonExpects) {
    const json paused = {{"state", "paused"}, {"until", nullptr}, {"resume_to", "recording"}};
    struct Case {
        const char* name;
        const char* cmd;
        json args;
        ServerCall call;
        Outcome answer;
        const char* state_after;
    };
    const Case cases[] = {
        {"turn on, nothing waits", "watch_start", json::object(), ServerCall::WatchStart,
         Outcome::success({{"watch", nullptr}}), "recording"},
        {"turn on, a notice to read first",
         "watch_start",
         {{"cohort", nullptr}},
         ServerCall::WatchStart,
         Outcome::success({{"watch", {{"state", "needs_notice"}}}}),
         "paused"},
        {"turn on, server unreachable", "watch_start", json::object(), ServerCall::WatchStart,
         Outcome::failure(FailureKind::Network, "down"), "paused"},
        {"say no",
         "decide",
         {{"accept", false}},
         ServerCall::Decide,
         Outcome::success({{"consent", "declined"}}),
         "off"},
        {"say yes",
         "decide",
         {{"accept", true}, {"notice_version", 3}},
         ServerCall::Decide,
         Outcome::success({{"consent", "accepted"}}),
         "paused"},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        fresh();
        server.answers = {{row.call, row.answer}};
        agent(true, paused);

        const Outcome outcome = run(row.cmd, row.args);
        EXPECT_EQ(outcome.ok(), row.answer.ok());
        EXPECT_EQ(agent_->status().at("capture").at("state"), row.state_after);
        ASSERT_EQ(server.seen.size(), 1u);
        EXPECT_EQ(server.seen[0].address, kOrgServer);
        EXPECT_EQ(server.seen[0].token, "token-of-this-computer");
        // What the agent keeps is what it says.
        EXPECT_EQ(Recording::from_file(file("recording.json"))->capture(),
                  agent_->recording().capture());
    }
}

TEST_F(Commands, TurningOnAnswersTheWatchRecordAndPermission) {
    const json watch = {{"state", "needs_notice"}, {"notice_version", 4}};
    server.answers[ServerCall::WatchStart] = Outcome::success({{"watch", watch}});
    agent(true);
    const Outcome outcome = run("watch_start", {{"notice_version", 4}, {"cohort", "accounting"}});
    ASSERT_TRUE(outcome.ok());
    EXPECT_EQ(outcome.value(),
              (json{{"watch", watch}, {"permission", {{"needed", false}, {"granted", true}}}}));
    EXPECT_EQ(server.seen.at(0).body, (json{{"notice_version", 4}, {"cohort", "accounting"}}));
}

TEST_F(Commands, TheLinkFollowsTheLastExchange) {
    agent(true);
    EXPECT_FALSE(agent_->status().contains("link_error"));

    const Outcome failed = run("consent");
    ASSERT_FALSE(failed.ok());
    EXPECT_EQ(agent_->status().at("connected"), false);
    EXPECT_EQ(agent_->status().at("link_error"), failed.error().text());
    EXPECT_EQ(events.named("status").size(), 2u);
    EXPECT_EQ(events.named("status").back().at("link_error"), failed.error().text());
    // The same failure again changes nothing, so nothing is pushed.
    ASSERT_FALSE(run("needs_you").ok());
    EXPECT_EQ(events.named("status").size(), 2u);

    server.answers[ServerCall::Consent] = Outcome::success({{"consent", "accepted"}});
    ASSERT_TRUE(run("consent").ok());
    EXPECT_EQ(agent_->status().at("connected"), true);
    EXPECT_FALSE(agent_->status().contains("link_error"));
}

TEST_F(Commands, NewCountsArePushedOnce) {
    const json counts = {{"inbox", 3},       {"sign_in_codes", 1}, {"approvals", 0},
                         {"tasks_done", 12}, {"roles", {"owner"}}, {"platform_admin", false},
                         {"hq_org", false}};
    server.answers[ServerCall::NeedsYou] = Outcome::success(counts);
    agent(true);
    EXPECT_TRUE(events.named("needs_you").empty()) << "counts are unknown until the server says";
    ASSERT_TRUE(run("needs_you").ok());
    ASSERT_TRUE(run("needs_you").ok());
    EXPECT_EQ(events.named("needs_you"), std::vector<json>{counts});
}

TEST_F(Commands, LeavingForgetsTheConnection) {
    server.answers[ServerCall::Leave] = Outcome::success(json::object());
    agent(true);
    const Outcome outcome = run("leave");
    ASSERT_TRUE(outcome.ok());
    EXPECT_EQ(outcome.value().at("enrolled"), false);
    EXPECT_EQ(outcome.value().at("capture").at("state"), "not_set_up");
    EXPECT_FALSE(home->exists(QStringLiteral("agent.json")));
    EXPECT_FALSE(home->exists(QStringLiteral("recording.json")));
    EXPECT_EQ(events.named("needs_you").back().at("inbox"), 0);
}

TEST_F(Commands, TheCheckReportsEachPartAndTheWhole) {
    struct Case {
        const char* name;
        bool connected;
        bool online;
        std::optional<Outcome> reach;
        const char* overall;
    };
    const Case cases[] = {
        {"connected, not asked to go online", true, false, std::nullopt, "ok"},
        {"connected, server answers", true, true, Outcome::success(nullptr), "ok"},
        {"connected, server unreachable", true, true,
         Outcome::failure(FailureKind::Network, "down"), "fail"},
        {"not connected", false, false, std::nullopt, "warn"},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        fresh();
        if (row.reach) {
            server.answers.emplace(ServerCall::Reach, *row.reach);
        }
        agent(row.connected);
        const Outcome outcome = run("doctor", {{"online", row.online}});
        ASSERT_TRUE(outcome.ok());
        EXPECT_EQ(outcome.value().at("status"), row.overall);
        for (const json& check : outcome.value().at("checks")) {
            EXPECT_TRUE(check.at("title").is_string() && check.at("detail").is_string())
                << check.dump();
            EXPECT_TRUE(check.at("fix").is_null() || check.at("fix").is_string());
        }
    }
}

TEST_F(Commands, ASyncFollowsWhatTheOrganizationSays) {
    const json recording = {{"state", "recording"}, {"until", nullptr}, {"resume_to", "recording"}};
    const json paused = {{"state", "paused"}, {"until", nullptr}, {"resume_to", "recording"}};
    const json off = {{"state", "off"},
                      {"until", nullptr},
                      {"resume_to", "recording"},
                      {"reason", "participation_pending"}};
    struct Case {
        const char* name;
        json before;
        json off_reason;
        const char* state_after;
        const char* reason_after;
    };
    const Case cases[] = {
        {"kept off until the person answers", recording, "participation_pending", "off",
         "participation_pending"},
        {"an admin stops a paused computer", paused, "recording_disabled", "off",
         "recording_disabled"},
        {"let record again", off, nullptr, "recording", nullptr},
        {"the person's own pause stays", paused, nullptr, "paused", nullptr},
    };
    const json watch = {{"state", "waiting"}, {"waiting_for", {{"code", "dpa"}}}};
    const json counts = {{"inbox", 1},      {"sign_in_codes", 0},  {"approvals", 2},
                         {"tasks_done", 0}, {"roles", {"member"}}, {"platform_admin", false},
                         {"hq_org", false}};
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        fresh();
        server.answers[ServerCall::Status] = Outcome::success({{"computer", "Desk 9"},
                                                               {"off_reason", row.off_reason},
                                                               {"ai_paused", true},
                                                               {"watch", watch},
                                                               {"server_time", 1}});
        server.answers[ServerCall::NeedsYou] = Outcome::success(counts);
        agent(true, row.before, std::chrono::hours(1));

        ASSERT_EQ(server.seen.size(), 2u);
        EXPECT_EQ(server.seen[0].call, ServerCall::Status);
        EXPECT_EQ(server.seen[1].call, ServerCall::NeedsYou);
        for (const auto& seen : server.seen) {
            EXPECT_EQ(seen.address, kOrgServer);
            EXPECT_EQ(seen.token, "token-of-this-computer");
        }
        const json status = agent_->status();
        EXPECT_EQ(status.at("capture").at("state"), row.state_after);
        EXPECT_EQ(status.at("capture").value("reason", json(nullptr)),
                  row.reason_after ? json(row.reason_after) : json(nullptr));
        EXPECT_EQ(status.at("connected"), true);
        EXPECT_EQ(status.at("computer"), "Desk 9");
        EXPECT_EQ(status.at("ai_paused"), true);
        EXPECT_EQ(status.at("watch"), watch);
        EXPECT_EQ(status.at("last_sync"), kNow - kNow % 60);
        EXPECT_EQ(events.named("status").back(), status);
        EXPECT_EQ(events.named("needs_you"), std::vector<json>{counts});
        EXPECT_EQ(Recording::from_file(file("recording.json"))->capture(),
                  agent_->recording().capture());
    }
}

TEST_F(Commands, ARefusedTokenReadsAsARemovedComputer) {
    server.answers[ServerCall::Status] = Outcome::failure(
        FailureKind::NotConnected, "this computer is no longer connected to its organization");
    agent(true, nullptr, std::chrono::hours(1));
    const json status = agent_->status();
    EXPECT_EQ(status.at("enrolled"), true);
    EXPECT_EQ(status.at("connected"), false);
    EXPECT_EQ(status.at("link_error"), "revoked");
    EXPECT_FALSE(status.contains("last_sync"));
    EXPECT_TRUE(events.named("needs_you").empty()) << "the counts stay unknown";
}

TEST_F(Commands, WhatChangesTheServerIsFollowedByASync) {
    const Outcome empty = Outcome::success(json::object());
    struct Case {
        const char* cmd;
        json args;
        ServerCall call;
    };
    const Case cases[] = {
        {"decide", {{"accept", true}, {"notice_version", 1}}, ServerCall::Decide},
        {"decide", {{"accept", false}}, ServerCall::Decide},
        {"watch_start", json::object(), ServerCall::WatchStart},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.cmd + row.args.dump());
        fresh();
        server.answers = {
            {row.call, empty}, {ServerCall::Status, empty}, {ServerCall::NeedsYou, empty}};
        agent(true, nullptr, std::chrono::hours(1));
        server.seen.clear();
        ASSERT_TRUE(run(row.cmd, row.args).ok());
        std::vector<ServerCall> calls;
        for (const auto& seen : server.seen) {
            calls.push_back(seen.call);
        }
        EXPECT_EQ(calls,
                  (std::vector<ServerCall>{row.call, ServerCall::Status, ServerCall::NeedsYou}));
        EXPECT_EQ(server.seen[0].body, row.args);
    }
}

TEST_F(Commands, TheConsoleOfAnEnrolmentMustBeSafeToOpen) {
    struct Case {
        const char* dashboard_url;
        bool connects;
    };
    const Case cases[] = {
        {"https://org.harlune.example/console", true},
        {"http://127.0.0.1:47615/console", true},
        {"http://org.harlune.example/console", false},
        {"http://192.168.1.5/console", false},
        {"javascript:alert(1)", false},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.dashboard_url);
        fresh();
        server.answers[ServerCall::Enrol] =
            Outcome::success({{"token", "t-1"}, {"dashboard_url", row.dashboard_url}});
        agent(false);
        const Outcome outcome = run("enrol", {{"secret", "123456"}});
        EXPECT_EQ(outcome.ok(), row.connects);
        EXPECT_EQ(home->exists(QStringLiteral("agent.json")), row.connects);
        if (row.connects) {
            EXPECT_EQ(outcome.value().at("dashboard_url"), row.dashboard_url);
            EXPECT_EQ(file("agent.json").at("dashboard_url"), row.dashboard_url);
        } else {
            EXPECT_EQ(outcome.error().kind, FailureKind::Unknown) << outcome.error().text();
        }
    }
}

} // namespace

namespace {

json org_status(const json& off_reason) {
    return {{"computer", "Desk 9"},
            {"off_reason", off_reason},
            {"ai_paused", false},
            {"watch", nullptr},
            {"server_time", 1}};
}

// Lets the agent's timers run until `ready` holds.
testing::AssertionResult run_until(std::string_view what, const std::function<bool()>& ready) {
    return wait_until(what, [&] {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        return ready();
    });
}

} // namespace

TEST_F(Commands, TheWindowInFrontIsNotedOnlyOnceThePersonSaidYes) {
    server.answers[ServerCall::Status] = Outcome::success(org_status("participation_pending"));
    server.answers[ServerCall::NeedsYou] = Outcome::success(no_counts());
    home->connect_to(kOrgServer);
    auto desk = std::make_shared<Desk>();
    desk->front = FrontWindow{"Mail", "Private letter"};
    agent_.emplace(AgentSetup{AgentHome(home->path()), QString::fromStdString(kEnrolUrl),
                              QStringLiteral("host-name"), [] { return kNow; },
                              AgentSettings{std::chrono::hours(1), std::chrono::seconds(5)}},
                   server, events);
    agent_->watch_front(std::make_unique<ScriptedFront>(desk));
    agent_->start();
    ASSERT_EQ(agent_->status().at("capture").at("state"), "off");
    EXPECT_EQ(desk->reads, 0) << "nothing is looked at before the person said yes";

    // The person says yes on the console: the next sync lets recording start.
    server.answers[ServerCall::Status] = Outcome::success(org_status(nullptr));
    desk->front = FrontWindow{"Spreadsheet", "Book1 \xe2\x80\x94 invoices"};
    agent_->sync();
    ASSERT_EQ(agent_->status().at("capture").at("state"), "recording");
    ASSERT_TRUE(
        run_until("the first window noted", [&] { return agent_->activity().queued() == 1; }));
    const json first = agent_->activity().latest(10).at("events").at(0);
    EXPECT_EQ(first, json({{"app", "Spreadsheet"},
                           {"kind", "focus"},
                           {"window_title", "Book1 \xe2\x80\x94 invoices"},
                           {"content", json::array()},
                           {"ts", "2027-01-15T08:00:00Z"}}));
    EXPECT_EQ(agent_->status().at("capture").at("message"),
              "Harlune notes the name and title of the window in front while recording is on; "
              "never keystrokes or what the window shows.");

    // The same window, looked at again, is not noted again; another one is.
    const int looked = desk->reads;
    ASSERT_TRUE(run_until("two more looks", [&] { return desk->reads >= looked + 2; }));
    EXPECT_EQ(agent_->activity().queued(), 1u);
    desk->front = FrontWindow{"Terminal", "~"};
    ASSERT_TRUE(
        run_until("the second window noted", [&] { return agent_->activity().queued() == 2; }));
    EXPECT_EQ(agent_->activity().latest(1).at("events").at(0).at("app"), "Terminal");
    QFile queue(home->file(QStringLiteral("queue.jsonl")));
    ASSERT_TRUE(queue.open(QIODevice::ReadOnly));
    EXPECT_EQ(queue.readAll().count('\n'), 2);

    const Outcome check = run("doctor", {{"online", false}});
    ASSERT_TRUE(check.ok());
    bool observer_checked = false;
    for (const json& row : check.value().at("checks")) {
        if (row.at("title") == "Screen observer") {
            EXPECT_EQ(row.at("status"), "ok");
            observer_checked = true;
        }
    }
    EXPECT_TRUE(observer_checked);
}
