// The real agent program, started as the host starts it and spoken to line by line over its
// standard input and output.

#include "agent_process.h"

#include <QDateTime>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <cstdint>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using json = nlohmann::json;

// Servers that cannot be reached, at once and whatever the network: nothing listens on these
// ports of this computer, and no name has to be looked up.
const QString kEnrolUrl = QStringLiteral("https://127.0.0.1:1/api");
// The organisation's server in a seeded agent.json: not the enrol address, so that a failure
// shows which of the two the agent tried.
const std::string kOrgServer = "https://127.0.0.1:2/api";

std::int64_t now() {
    return QDateTime::currentSecsSinceEpoch();
}

std::string iso(std::int64_t seconds) {
    return QDateTime::fromSecsSinceEpoch(seconds, Qt::UTC).toString(Qt::ISODate).toStdString();
}

std::optional<std::int64_t> seconds_of(const json& text) {
    if (!text.is_string()) {
        return std::nullopt;
    }
    const QDateTime when =
        QDateTime::fromString(QString::fromStdString(text.get<std::string>()), Qt::ISODate);
    return when.isValid() ? std::optional<std::int64_t>(when.toSecsSinceEpoch()) : std::nullopt;
}

std::string capture_state(const json& status) {
    return status.at("capture").at("state").get<std::string>();
}

bool starts_with(const std::string& text, const std::string& prefix) {
    return text.rfind(prefix, 0) == 0;
}

class AgentProtocol : public ::testing::Test {
protected:
    // Starts the agent and reads its first line, which must say ready.
    static void start(AgentProcess& agent) {
        ASSERT_TRUE(agent.start()) << "the agent did not start: " << HARLUNE_AGENT_BINARY;
        const auto first = agent.read_until([](const json&) { return true; });
        ASSERT_TRUE(first.has_value()) << "the agent printed nothing";
        ASSERT_EQ(*first, (json{{"event", "ready"}, {"data", nullptr}}));
    }

    // The agent's first status event after its start.
    static json first_status(AgentProcess& agent) {
        const auto status = agent.event_from(0, "status");
        EXPECT_TRUE(status.has_value()) << "no status event after the start";
        return status ? status->at("data") : json();
    }

    static void shut_down(AgentProcess& agent) {
        const auto reply = agent.request(99, "shutdown", nullptr);
        ASSERT_TRUE(reply.has_value());
        ASSERT_EQ(agent.wait_for_exit(), 0);
    }

    AgentHomeDir home;
};

struct CommandCase {
    std::string cmd;
    json args;
    bool ok;
    // ok: keys the result must have. Failed: the text the error starts with, and one it holds.
    std::vector<std::string> keys;
    std::string error_starts = {};
    std::string error_holds = {};
};

void expect_answers(AgentProcess& agent, const std::vector<CommandCase>& cases) {
    std::uint64_t id = 1000;
    for (const CommandCase& row : cases) {
        ++id;
        SCOPED_TRACE(row.cmd + " " + row.args.dump());
        const auto reply = agent.request(id, row.cmd, row.args);
        ASSERT_TRUE(reply.has_value()) << "no reply";
        ASSERT_TRUE(reply->at("ok").is_boolean()) << reply->dump();
        EXPECT_EQ(reply->at("ok").get<bool>(), row.ok) << reply->dump();
        if (row.ok) {
            EXPECT_FALSE(reply->contains("error")) << reply->dump();
            const json result = reply->value("result", json());
            for (const std::string& key : row.keys) {
                EXPECT_TRUE(result.is_object() && result.contains(key))
                    << "no " << key << " in " << reply->dump();
            }
        } else {
            EXPECT_FALSE(reply->contains("result")) << reply->dump();
            const std::string error = reply->value("error", "");
            EXPECT_TRUE(starts_with(error, row.error_starts)) << error;
            EXPECT_NE(error.find(row.error_holds), std::string::npos) << error;
        }
    }
    // Once the reply to a last request is in, every earlier reply has come: each exactly once.
    ASSERT_TRUE(agent.request(1, "hello").has_value());
    for (std::uint64_t each = 1001; each <= id; ++each) {
        EXPECT_EQ(agent.replies_with(each), 1u) << "request " << each;
    }
}

TEST_F(AgentProtocol, SaysReadyBeforeAnythingElse) {
    AgentProcess agent(home, kEnrolUrl);
    ASSERT_TRUE(agent.start());
    // Asked at once, before the agent has said anything: ready still comes first.
    agent.send({{"id", 2}, {"cmd", "status"}, {"args", json::object()}});
    ASSERT_TRUE(agent.reply_to(2).has_value());
    ASSERT_FALSE(agent.seen().empty());
    EXPECT_EQ(agent.seen().front(), (json{{"event", "ready"}, {"data", nullptr}}));
}

TEST_F(AgentProtocol, AnswersEveryCommandOnceWhenNotConnected) {
    const std::string nc = "[not_connected] ";
    const std::string url = kEnrolUrl.toStdString();
    const std::vector<CommandCase> cases = {
        {"hello", json::object(), true, {"name", "version"}},
        {"status",
         json::object(),
         true,
         {"enrolled", "running", "connected", "dashboard_url", "capture", "computer"}},
        {"status", nullptr, true, {"enrolled", "capture"}},
        {"enrol", {{"secret", "123456"}}, false, {}, "[network] ", url},
        {"connect_text",
         {{"text", "https://harlune.example/join/acme/x1"}},
         false,
         {},
         "[network] ",
         url},
        {"consent", json::object(), true, {"consent", "notice_version"}},
        {"decide", {{"accept", true}, {"notice_version", "3"}, {"cohort", nullptr}}, false, {}, nc},
        {"watch_start", json::object(), false, {}, nc},
        {"pause", json::object(), false, {}, nc},
        {"resume", json::object(), false, {}, nc},
        {"snooze_1h", json::object(), false, {}, nc},
        {"personal_1h", json::object(), false, {}, nc},
        {"personal_24h", json::object(), false, {}, nc},
        {"leave", json::object(), false, {}, nc},
        {"watching_today", json::object(), true, {"steps", "apps"}},
        {"needs_you",
         json::object(),
         true,
         {"inbox", "sign_in_codes", "approvals", "tasks_done", "roles", "platform_admin",
          "hq_org"}},
        {"captured", {{"limit", 50}}, true, {"events"}},
        {"doctor", {{"online", true}}, true, {"status", "checks"}},
        {"permission_request", json::object(), true, {"granted"}},
        {"permission", json::object(), true, {"needed", "granted"}},
        {"no_such_command", json::object(), false, {}, "[unknown] ", "no_such_command"},
        {"status", json::array({1}), false, {}, "[unknown] "},
        {"enrol", {{"secret", 123456}}, false, {}, "[unknown] "},
        {"enrol", {{"secret", "   "}}, false, {}, "[refused] "},
        {"captured", {{"limit", -1}}, false, {}, "[unknown] "},
        {"captured", {{"limit", 2.5}}, false, {}, "[unknown] "},
        {"decide", {{"accept", "yes"}}, false, {}, "[unknown] "},
        {"doctor", {{"online", "yes"}}, false, {}, "[unknown] "},
    };
    AgentProcess agent(home, kEnrolUrl);
    start(agent);
    expect_answers(agent, cases);
}

TEST_F(AgentProtocol, AnswersEveryCommandOnceWhenConnected) {
    const std::string offline = "[network] ";
    const std::vector<CommandCase> cases = {
        {"status", json::object(), true, {"enrolled", "capture", "computer"}},
        {"consent", json::object(), false, {}, offline, kOrgServer},
        {"decide", {{"accept", false}}, false, {}, offline, kOrgServer},
        {"watch_start",
         {{"notice_version", "3"}, {"cohort", "accounting"}},
         false,
         {},
         offline,
         kOrgServer},
        {"needs_you", json::object(), false, {}, offline, kOrgServer},
        {"leave", json::object(), false, {}, offline, kOrgServer},
        // Enrolling goes to the enrol address only, whatever agent.json says.
        {"enrol", {{"secret", "123456"}}, false, {}, offline, kEnrolUrl.toStdString()},
        {"pause", json::object(), true, {"enrolled", "capture"}},
        {"resume", json::object(), true, {"enrolled", "capture"}},
        {"snooze_1h", json::object(), true, {"enrolled", "capture"}},
        {"personal_1h", json::object(), true, {"from", "to", "removed"}},
        {"personal_24h", json::object(), true, {"from", "to", "removed"}},
        {"watching_today", json::object(), true, {"steps", "apps"}},
        {"captured", json::object(), true, {"events"}},
        {"doctor", {{"online", false}}, true, {"status", "checks"}},
        {"hello", json::object(), true, {"name", "version"}},
    };
    home.connect_to(kOrgServer);
    AgentProcess agent(home, kEnrolUrl);
    start(agent);
    expect_answers(agent, cases);
}

TEST_F(AgentProtocol, EchoesIdsExactlyUpTo64Bits) {
    const std::uint64_t ids[] = {
        0u, 1u, 9007199254740992u, 9007199254740993u, 18446744073709551614u, 18446744073709551615u};
    AgentProcess agent(home, kEnrolUrl);
    start(agent);
    for (const std::uint64_t id : ids) {
        SCOPED_TRACE(id);
        agent.send_raw("{\"id\":" + QByteArray::number(static_cast<qulonglong>(id)) +
                       ",\"cmd\":\"hello\"}\n");
        const auto reply = agent.reply_to(id);
        ASSERT_TRUE(reply.has_value());
        ASSERT_TRUE(reply->at("id").is_number_unsigned()) << reply->dump();
        EXPECT_EQ(reply->at("id").get<std::uint64_t>(), id);
    }
}

TEST_F(AgentProtocol, AnswersABurstOfRequests) {
    const char* const commands[] = {"status", "hello",      "captured",  "watching_today",
                                    "doctor", "permission", "needs_you", "consent"};
    constexpr std::uint64_t kFirst = 5000;
    constexpr std::uint64_t kCount = 400;
    QByteArray burst;
    for (std::uint64_t i = 0; i < kCount; ++i) {
        const json request = {{"id", kFirst + i},
                              {"cmd", commands[i % std::size(commands)]},
                              {"args", json::object()}};
        burst += QByteArray::fromStdString(request.dump()) + '\n';
    }
    AgentProcess agent(home, kEnrolUrl);
    start(agent);
    agent.send_raw(burst);
    for (std::uint64_t id = kFirst; id < kFirst + kCount; ++id) {
        if (agent.replies_with(id) == 0) {
            ASSERT_TRUE(agent.reply_to(id).has_value()) << "no reply to " << id;
        }
    }
    for (std::uint64_t id = kFirst; id < kFirst + kCount; ++id) {
        EXPECT_EQ(agent.replies_with(id), 1u) << id;
    }
}

TEST_F(AgentProtocol, SurvivesLinesThatAreNotRequests) {
    struct Case {
        const char* name;
        QByteArray bytes;
        // A line that names an id but no usable command is answered with a failure.
        std::optional<std::uint64_t> failure_for;
    };
    // Every line here names id 7 where it names one at all; none of them may be answered.
    const Case cases[] = {
        {"an empty line", "\n", std::nullopt},
        {"white space", " \t \r\n", std::nullopt},
        {"plain text", "hello agent\n", std::nullopt},
        {"half an object", "{\"id\":7,\"cmd\":\n", std::nullopt},
        {"an array", "[7,\"status\"]\n", std::nullopt},
        {"the id as text",
         R"({"id":"7","cmd":"status"})"
         "\n",
         std::nullopt},
        {"a negative id",
         R"({"id":-7,"cmd":"status"})"
         "\n",
         std::nullopt},
        {"a fractional id",
         R"({"id":7.5,"cmd":"status"})"
         "\n",
         std::nullopt},
        {"an id past 64 bits",
         R"({"id":18446744073709551623,"cmd":"status"})"
         "\n",
         std::nullopt},
        {"no id",
         R"({"cmd":"status"})"
         "\n",
         std::nullopt},
        {"a repeated id",
         R"({"id":7,"id":8,"cmd":"status"})"
         "\n",
         std::nullopt},
        {"a repeated key inside args",
         R"({"id":7,"cmd":"captured","args":{"limit":1,"limit":2}})"
         "\n",
         std::nullopt},
        {"text after the object",
         R"({"id":7,"cmd":"status"} and more)"
         "\n",
         std::nullopt},
        {"bytes that are not UTF-8", "\xff\xfe\xfd\x80\n", std::nullopt},
        {"a string that is not UTF-8", "{\"id\":7,\"cmd\":\"stat\xc3\x28us\"}\n", std::nullopt},
        {"NUL bytes",
         QByteArray(1, '\0') + R"({"id":7,"cmd":"status"})" + QByteArray(1, '\0') + '\n',
         std::nullopt},
        {"deep nesting", QByteArray(1 << 20, '[') + '\n', std::nullopt},
        {"deep nesting inside args",
         "{\"id\":7,\"cmd\":\"status\",\"args\":" + QByteArray(300, '[') + QByteArray(300, ']') +
             "}\n",
         std::nullopt},
        {"megabytes of garbage", QByteArray(8 << 20, 'x') + '\n', std::nullopt},
        {"a line longer than any request",
         R"({"id":7,"cmd":"status","args":")" + QByteArray(65 << 20, 'y') + "\"}\n", std::nullopt},
        {"a command that is not text",
         R"({"id":9,"cmd":5})"
         "\n",
         9},
        {"no command",
         R"({"id":10})"
         "\n",
         10},
        {"arguments that are not an object",
         R"({"id":11,"cmd":"status","args":"x"})"
         "\n",
         11},
    };
    AgentProcess agent(home, kEnrolUrl);
    start(agent);
    std::uint64_t fence = 100;
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        agent.send_raw(row.bytes);
        // The agent goes on answering as before.
        const auto reply = agent.request(++fence, "status");
        ASSERT_TRUE(reply.has_value()) << "no answer after " << row.name;
        EXPECT_TRUE(reply->at("ok").get<bool>());
        if (row.failure_for) {
            ASSERT_EQ(agent.replies_with(*row.failure_for), 1u);
        }
    }
    EXPECT_EQ(agent.replies_with(7), 0u);
    EXPECT_EQ(agent.replies_with(8), 0u);
    for (const std::uint64_t id : {9u, 10u, 11u}) {
        for (const json& line : agent.seen()) {
            if (is_reply_to(line, id)) {
                EXPECT_FALSE(line.at("ok").get<bool>()) << line.dump();
                EXPECT_TRUE(starts_with(line.value("error", ""), "[unknown] ")) << line.dump();
            }
        }
    }
}

TEST_F(AgentProtocol, ReadsLongAndCarriageReturnEndedRequests) {
    AgentProcess agent(home, kEnrolUrl);
    start(agent);
    const json long_request = {
        {"id", 12}, {"cmd", "status"}, {"args", {{"padding", std::string(4 << 20, 'p')}}}};
    agent.send(long_request);
    const auto long_reply = agent.reply_to(12);
    ASSERT_TRUE(long_reply.has_value());
    EXPECT_TRUE(long_reply->at("ok").get<bool>());

    agent.send_raw("{\"id\":13,\"cmd\":\"hello\"}\r\n");
    const auto crlf_reply = agent.reply_to(13);
    ASSERT_TRUE(crlf_reply.has_value());
    EXPECT_TRUE(crlf_reply->at("ok").get<bool>());

    // A request that arrives in pieces is read as one line.
    agent.send_raw("{\"id\":14,\"cmd\":");
    agent.send_raw("\"hello\"}\n");
    const auto split_reply = agent.reply_to(14);
    ASSERT_TRUE(split_reply.has_value());
    EXPECT_TRUE(split_reply->at("ok").get<bool>());
}

TEST_F(AgentProtocol, NotConnectedStatusNamesTheConsoleOfTheEnrolServer) {
    struct Case {
        const char* enrol_url;
        json dashboard_url;
        // What enrolling fails with: the server cannot be reached, or its address is refused.
        const char* enrol_error;
    };
    const Case cases[] = {
        {"https://127.0.0.1:1/api", "https://127.0.0.1:1/console", "[network] "},
        {"https://127.0.0.1:1/api/", "https://127.0.0.1:1/console", "[network] "},
        {"https://127.0.0.1:1/v2/api", "https://127.0.0.1:1/v2/console", "[network] "},
        {"https://127.0.0.1:1", "https://127.0.0.1:1/console", "[network] "},
        {"http://127.0.0.1:1/api", "http://127.0.0.1:1/console", "[network] "},
        {"http://[::1]:1/api", "http://[::1]:1/console", "[network] "},
        {"http://localhost:1/api", "http://localhost:1/console", "[network] "},
        {"http://harlune.example/api", nullptr, "[install] "},
        {"http://10.1.2.3/api", nullptr, "[install] "},
        {"ftp://harlune.example/api", nullptr, "[install] "},
        {"https://someone:secret@harlune.example/api", nullptr, "[install] "},
        {"https://harlune.example/api?org=1", nullptr, "[install] "},
        {"not an address", nullptr, "[install] "},
        {"", nullptr, "[install] "},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.enrol_url);
        AgentHomeDir fresh;
        AgentProcess agent(fresh, QString::fromUtf8(row.enrol_url));
        start(agent);
        const auto reply = agent.request(2, "status");
        ASSERT_TRUE(reply.has_value());
        const json& status = reply->at("result");
        EXPECT_EQ(status.at("enrolled"), false);
        EXPECT_EQ(status.at("running"), true);
        EXPECT_EQ(status.at("connected"), false);
        EXPECT_EQ(status.at("dashboard_url"), row.dashboard_url);
        EXPECT_EQ(capture_state(status), "not_set_up");
        EXPECT_EQ(status.at("capture").at("queued"), 0);
        EXPECT_FALSE(status.contains("link_error"));
        EXPECT_EQ(first_status(agent), status);

        const auto enrol = agent.request(3, "enrol", {{"secret", "123456"}});
        ASSERT_TRUE(enrol.has_value());
        EXPECT_TRUE(starts_with(enrol->value("error", ""), row.enrol_error)) << enrol->dump();
        // Nothing is written for a computer that did not connect.
        EXPECT_FALSE(fresh.exists(QStringLiteral("agent.json")));
    }
}

TEST_F(AgentProtocol, OnlyAWholeAgentJsonConnectsTheComputer) {
    struct Case {
        const char* name;
        QByteArray agent_json;
        bool enrolled;
    };
    const Case cases[] = {
        {"server and token", R"({"server":"https://org.harlune.example/api","token":"t"})", true},
        {"no token", R"({"server":"https://org.harlune.example/api"})", false},
        {"an empty token", R"({"server":"https://org.harlune.example/api","token":""})", false},
        {"no server", R"({"token":"t"})", false},
        {"a token that is not text", R"({"server":"https://org.harlune.example/api","token":7})",
         false},
        {"not an object", R"(["https://org.harlune.example/api","t"])", false},
        {"not JSON", "server=https://org.harlune.example/api", false},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        AgentHomeDir fresh;
        fresh.write(QStringLiteral("agent.json"), row.agent_json);
        AgentProcess agent(fresh, kEnrolUrl);
        start(agent);
        const json status = first_status(agent);
        EXPECT_EQ(status.at("enrolled"), row.enrolled);
        EXPECT_EQ(capture_state(status), row.enrolled ? "recording" : "not_set_up");
        const auto pause = agent.request(2, "pause");
        ASSERT_TRUE(pause.has_value());
        EXPECT_EQ(pause->at("ok"), row.enrolled) << pause->dump();
    }
}

TEST_F(AgentProtocol, RecordingCommandsPushStatusWhenTheStateChanges) {
    struct Step {
        const char* cmd;
        const char* state;
        bool changes;
    };
    const Step steps[] = {
        {"pause", "paused", true},     {"pause", "paused", false},
        {"resume", "recording", true}, {"snooze_1h", "snoozed", true},
        {"pause", "paused", true},     {"snooze_1h", "snoozed", true},
        {"resume", "recording", true}, {"resume", "recording", false},
    };
    home.connect_to(kOrgServer);
    AgentProcess agent(home, kEnrolUrl);
    start(agent);
    const json started = first_status(agent);
    EXPECT_EQ(started.at("enrolled"), true);
    EXPECT_EQ(started.at("computer"), "Front desk");
    EXPECT_EQ(started.at("dashboard_url"), "https://127.0.0.1:2/console");
    EXPECT_EQ(capture_state(started), "recording");

    static const QRegularExpression utc_time(
        QStringLiteral("^\\d{4}-\\d{2}-\\d{2}T\\d{2}:\\d{2}:\\d{2}Z$"));
    std::uint64_t id = 10;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.cmd);
        const std::size_t mark = agent.seen().size();
        const std::int64_t before = now();
        const auto reply = agent.request(++id, step.cmd);
        const std::int64_t after = now();
        ASSERT_TRUE(reply.has_value());
        ASSERT_TRUE(reply->at("ok").get<bool>()) << reply->dump();
        const json& capture = reply->at("result").at("capture");
        EXPECT_EQ(capture.at("state"), step.state);
        if (std::string(step.state) == "snoozed") {
            const std::string until = capture.at("until").get<std::string>();
            EXPECT_TRUE(utc_time.match(QString::fromStdString(until)).hasMatch()) << until;
            const auto ends = seconds_of(capture.at("until"));
            ASSERT_TRUE(ends.has_value());
            EXPECT_GE(*ends, before + 3600);
            EXPECT_LE(*ends, after + 3600);
        } else {
            EXPECT_TRUE(capture.at("until").is_null()) << capture.dump();
        }

        if (step.changes) {
            const auto pushed = agent.event_from(mark, "status");
            ASSERT_TRUE(pushed.has_value()) << "no status event";
            EXPECT_EQ(pushed->at("data"), reply->at("result"));
        }
        ASSERT_TRUE(agent.request(++id, "hello").has_value());
        EXPECT_EQ(agent.events_since(mark, "status").size(), step.changes ? 1u : 0u);
    }
}

TEST_F(AgentProtocol, RecordingStateSurvivesARestart) {
    const char* const commands[] = {"pause", "snooze_1h"};
    for (const char* command : commands) {
        SCOPED_TRACE(command);
        AgentHomeDir fresh;
        fresh.connect_to(kOrgServer);
        json kept;
        {
            AgentProcess agent(fresh, kEnrolUrl);
            start(agent);
            const auto reply = agent.request(3, command);
            ASSERT_TRUE(reply.has_value());
            kept = reply->at("result").at("capture");
            shut_down(agent);
        }
        AgentProcess again(fresh, kEnrolUrl);
        start(again);
        EXPECT_EQ(first_status(again).at("capture"), kept);
    }
}

TEST_F(AgentProtocol, ASnoozeEndsByItselfAndSaysSo) {
    struct Case {
        const char* resume_to;
        std::int64_t ends_in;
        // What the first status says: still snoozed, or already back when the end has passed.
        const char* first_state;
    };
    const Case cases[] = {
        {"recording", 4, "snoozed"},
        {"teach", 4, "snoozed"},
        {"teach", -60, "teach"},
    };
    std::vector<std::unique_ptr<AgentHomeDir>> homes;
    std::vector<std::unique_ptr<AgentProcess>> agents;
    // Started side by side, so that the snoozes run out together.
    for (const Case& row : cases) {
        auto& dir = homes.emplace_back(std::make_unique<AgentHomeDir>());
        dir->connect_to(kOrgServer);
        dir->write_json(QStringLiteral("recording.json"), {{"state", "snoozed"},
                                                           {"until", iso(now() + row.ends_in)},
                                                           {"resume_to", row.resume_to}});
        auto& agent = agents.emplace_back(std::make_unique<AgentProcess>(*dir, kEnrolUrl));
        start(*agent);
    }
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].resume_to);
        AgentProcess& agent = *agents[i];
        EXPECT_EQ(capture_state(first_status(agent)), cases[i].first_state);
        const auto back = agent.line_from(0, [&](const json& line) {
            return is_event(line, "status") &&
                   line.at("data").at("capture").at("state") == cases[i].resume_to;
        });
        ASSERT_TRUE(back.has_value()) << "the snooze never ended";
        EXPECT_TRUE(back->at("data").at("capture").at("until").is_null());
    }
}

TEST_F(AgentProtocol, PersonalPeriodsLeaveTheQueueAndStayMarkedAcrossARestart) {
    home.connect_to(kOrgServer);
    const std::int64_t start_time = now();
    const auto event = [](std::int64_t ts, const char* app, const char* target) {
        return QByteArray::fromStdString(
                   json{{"ts", iso(ts)}, {"app", app}, {"kind", "click"}, {"target", target}}
                       .dump()) +
               '\n';
    };
    home.write(QStringLiteral("queue.jsonl"), event(start_time - 30 * 3600, "Excel", "old") +
                                                  event(start_time - 2 * 3600, "Mail", "earlier") +
                                                  event(start_time - 600, "Excel", "recent"));
    {
        AgentProcess agent(home, kEnrolUrl);
        start(agent);
        EXPECT_EQ(first_status(agent).at("capture").at("queued"), 3);

        const auto newest = agent.request(2, "captured", {{"limit", 2}});
        ASSERT_TRUE(newest.has_value());
        const json& events = newest->at("result").at("events");
        ASSERT_EQ(events.size(), 2u);
        EXPECT_EQ(events[0].at("target"), "recent");
        EXPECT_EQ(events[1].at("target"), "earlier");

        const std::size_t mark = agent.seen().size();
        const auto marked = agent.request(3, "personal_1h");
        ASSERT_TRUE(marked.has_value());
        EXPECT_EQ(marked->at("result").at("removed"), 1);
        const auto pushed = agent.event_from(mark, "status");
        ASSERT_TRUE(pushed.has_value());
        EXPECT_EQ(pushed->at("data").at("capture").at("queued"), 2);
        shut_down(agent);
    }
    // Written late into the queue: one inside the marked hour, one after it.
    home.append(QStringLiteral("queue.jsonl"), event(start_time - 1200, "Excel", "late-personal") +
                                                   event(now() + 600, "Mail", "later"));
    AgentProcess again(home, kEnrolUrl);
    start(again);
    EXPECT_EQ(first_status(again).at("capture").at("queued"), 3);
    const auto all = again.request(2, "captured", {{"limit", 10}});
    ASSERT_TRUE(all.has_value());
    std::vector<std::string> targets;
    for (const json& item : all->at("result").at("events")) {
        targets.push_back(item.at("target").get<std::string>());
    }
    EXPECT_EQ(targets, (std::vector<std::string>{"later", "earlier", "old"}));
}

TEST_F(AgentProtocol, CountsTodaysStepsAndApps) {
    home.connect_to(kOrgServer);
    const std::int64_t at = now();
    QByteArray queue;
    for (const auto& [ts, app] : {std::pair{at, "Excel"}, std::pair{at, "Mail"},
                                  std::pair{at, "Excel"}, std::pair{at - 3 * 24 * 3600, "Word"}}) {
        queue += QByteArray::fromStdString(json{{"ts", iso(ts)}, {"app", app}}.dump()) + '\n';
    }
    home.write(QStringLiteral("queue.jsonl"), queue);
    AgentProcess agent(home, kEnrolUrl);
    start(agent);
    const auto today = agent.request(2, "watching_today");
    ASSERT_TRUE(today.has_value());
    EXPECT_EQ(today->at("result"), (json{{"steps", 3}, {"apps", 2}}));
}

TEST_F(AgentProtocol, ShutdownIsAnsweredThenTheAgentEnds) {
    AgentProcess agent(home, kEnrolUrl);
    start(agent);
    const auto reply = agent.request(77, "shutdown", nullptr);
    ASSERT_TRUE(reply.has_value());
    EXPECT_EQ(*reply, (json{{"id", 77}, {"ok", true}, {"result", nullptr}}));
    EXPECT_EQ(agent.wait_for_exit(), 0);
}

TEST_F(AgentProtocol, EndOfInputEndsTheAgent) {
    struct Case {
        const char* name;
        QByteArray last_bytes;
        std::optional<std::uint64_t> answered;
    };
    const Case cases[] = {
        {"nothing more", QByteArray(), std::nullopt},
        {"a last request without its line feed", R"({"id":5,"cmd":"hello"})", 5},
        {"half a line", R"({"id":6,"cmd")", std::nullopt},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        AgentHomeDir fresh;
        AgentProcess agent(fresh, kEnrolUrl);
        start(agent);
        agent.send_raw(row.last_bytes);
        agent.close_input();
        EXPECT_EQ(agent.wait_for_exit(), 0);
        if (row.answered) {
            EXPECT_EQ(agent.replies_with(*row.answered), 1u);
        }
    }
}

} // namespace
