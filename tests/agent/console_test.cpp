// The real agent against the real reference console: enrolment, the consent journey, leaving,
// and what changes on the console reaching the agent's events. Also the servers that fail: one
// that is down, one that never answers, one that plain http must not reach.

#include "agent_process.h"
#include "support/console_server.h"

#include <QFile>
#include <QHostAddress>
#include <QNetworkInterface>
#include <QTcpServer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace {

using json = nlohmann::json;

bool starts_with(const std::string& text, const std::string& prefix) {
    return text.rfind(prefix, 0) == 0;
}

json read_json(const AgentHomeDir& home, const char* name) {
    QFile in(home.file(QString::fromLatin1(name)));
    if (!in.open(QIODevice::ReadOnly)) {
        return nullptr;
    }
    const QByteArray bytes = in.readAll();
    return json::parse(bytes.begin(), bytes.end(), nullptr, false);
}

// The agent's failure text of a reply, or "" when it succeeded.
std::string error_of(const std::optional<json>& reply) {
    return reply ? reply->value("error", "") : "no reply";
}

// Starts an agent that enrols with `enrol_url` and says ready.
std::unique_ptr<AgentProcess> started_agent(const AgentHomeDir& home, const QString& enrol_url) {
    auto agent = std::make_unique<AgentProcess>(home, enrol_url);
    agent->set_env(QStringLiteral("HARLUNE_AGENT_SYNC_SECONDS"), QStringLiteral("0.2"));
    EXPECT_TRUE(agent->start()) << "the agent did not start: " << HARLUNE_AGENT_BINARY;
    EXPECT_TRUE(agent->event_from(0, "ready").has_value());
    return agent;
}

bool is_status_where(const json& line, const std::function<bool(const json&)>& wanted) {
    return is_event(line, "status") && line.at("data").is_object() && wanted(line.at("data"));
}

class AgentOnTheConsole : public ::testing::Test {
protected:
    // The console's addresses as the agent is given them and reports them.
    QString api() const { return QString::fromStdString(console.api_url()); }
    std::string dashboard() const { return console.console_url(); }

    // A browser signed in as `email`.
    Browser signed_in(const char* email) const { return signed_in_browser(console, email); }

    // A six-digit enrol code that `owner` makes for `person`.
    std::string code_for(const char* owner, const char* person) const {
        Browser browser = signed_in(owner);
        const std::string code = control_done(browser, "make_code", {{"person", person}});
        EXPECT_EQ(code.size(), 6u) << code;
        return code;
    }

    // An agent on `home`, enrolled with a code made for `person` by `owner`.
    std::unique_ptr<AgentProcess> enrolled(const AgentHomeDir& home, const char* owner,
                                           const char* person) const {
        auto agent = started_agent(home, api());
        const auto reply = agent->request(2, "enrol", {{"secret", code_for(owner, person)}});
        EXPECT_TRUE(reply && reply->at("ok").get<bool>()) << error_of(reply);
        return agent;
    }

    ConsoleServer console;
};

TEST_F(AgentOnTheConsole, EnrolsAndKeepsTheConsoleItEnrolledOn) {
    struct Case {
        const char* name;
        const char* cmd;
        const char* key;
        std::function<std::string()> secret;
        const char* person;
    };
    const Case cases[] = {
        {"a code an owner made", "enrol", "secret",
         [this] { return code_for("owner@maple.test", "p_maple_member"); }, "p_maple_member"},
        {"the connect token of the person signed in", "enrol", "secret",
         [this] {
             Browser approver = signed_in("approver@maple.test");
             return connect_token(approver);
         },
         "p_maple_approver"},
        {"an invitation link", "connect_text", "text",
         [this] {
             Browser owner = signed_in("owner@maple.test");
             return control_done(owner, "make_invitation", {{"person", "p_maple_viewer"}});
         },
         "p_maple_viewer"},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        AgentHomeDir home;
        auto agent = started_agent(home, api());
        const std::string secret = row.secret();
        ASSERT_FALSE(secret.empty());

        const auto reply = agent->request(2, row.cmd, {{row.key, secret}});
        ASSERT_TRUE(reply.has_value());
        ASSERT_TRUE(reply->at("ok").get<bool>()) << error_of(reply);
        const json& status = reply->at("result");
        EXPECT_EQ(status.at("enrolled"), true);
        EXPECT_EQ(status.at("connected"), true);
        EXPECT_EQ(status.at("dashboard_url"), dashboard());

        const json kept = read_json(home, "agent.json");
        EXPECT_EQ(kept.at("server"), api().toStdString());
        EXPECT_EQ(kept.at("dashboard_url"), dashboard());
        EXPECT_TRUE(starts_with(kept.at("token").get<std::string>(), "hl_cmp_")) << kept.dump();
        EXPECT_FALSE(kept.value("computer_id", "").empty()) << kept.dump();

        const auto consent = agent->request(3, "consent");
        ASSERT_TRUE(consent && consent->at("ok").get<bool>()) << error_of(consent);
        EXPECT_EQ(consent->at("result").at("person_id"), row.person);
        EXPECT_EQ(consent->at("result").at("org_id"), "org_maple");
    }
}

TEST_F(AgentOnTheConsole, ASecretThatCannotConnectIsRefusedInTheConsolesWords) {
    Browser member = signed_in("member@maple.test");
    const std::string token = connect_token(member);
    AgentHomeDir first_home;
    auto first = started_agent(first_home, api());
    const auto used = first->request(2, "enrol", {{"secret", token}});
    ASSERT_TRUE(used && used->at("ok").get<bool>()) << error_of(used);

    struct Case {
        const char* name;
        const char* cmd;
        json args;
        const char* error;
    };
    const Case cases[] = {
        {"a token used already",
         "enrol",
         {{"secret", token}},
         "[refused] this connect link was already used"},
        {"a code nobody made",
         "enrol",
         {{"secret", "000000"}},
         "[refused] this code is not valid or has expired"},
        {"text that is no invitation",
         "connect_text",
         {{"text", "good morning"}},
         "[refused] this is not a Harlune invitation link or code"},
    };
    std::uint64_t id = 10;
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        AgentHomeDir home;
        auto agent = started_agent(home, api());
        const auto reply = agent->request(++id, row.cmd, row.args);
        EXPECT_EQ(error_of(reply), row.error);
        EXPECT_FALSE(home.exists(QStringLiteral("agent.json")));
        const auto status = agent->request(++id, "status");
        ASSERT_TRUE(status.has_value());
        EXPECT_EQ(status->at("result").at("enrolled"), false);
    }
}

TEST_F(AgentOnTheConsole, TheConsentJourneyRoundTrips) {
    AgentHomeDir home;
    auto agent = enrolled(home, "owner@maple.test", "p_maple_member");
    // The member has not answered: the organization keeps the computer from recording.
    const auto pending = agent->line_from(0, [](const json& line) {
        return is_status_where(line, [](const json& status) {
            return status.at("capture").value("reason", "") == "participation_pending" &&
                   status.contains("last_sync");
        });
    });
    ASSERT_TRUE(pending.has_value()) << "the sync never said why recording is off";
    EXPECT_EQ(pending->at("data").at("capture").at("state"), "off");
    EXPECT_EQ(pending->at("data").at("ai_paused"), false);

    const auto consent = agent->request(3, "consent");
    ASSERT_TRUE(consent && consent->at("ok").get<bool>()) << error_of(consent);
    EXPECT_EQ(consent->at("result").at("consent"), "pending");
    EXPECT_EQ(consent->at("result").at("notice_version"), 1);
    EXPECT_EQ(consent->at("result").at("org_name"), "Maple Dental");

    const auto stale = agent->request(4, "decide", {{"accept", true}, {"notice_version", 7}});
    EXPECT_EQ(error_of(stale), "[refused] the notice changed: read it again");

    const auto yes = agent->request(5, "decide", {{"accept", true}, {"notice_version", 1}});
    ASSERT_TRUE(yes && yes->at("ok").get<bool>()) << error_of(yes);
    EXPECT_EQ(yes->at("result").at("consent"), "accepted");

    const std::size_t mark = agent->seen().size();
    const auto started = agent->request(6, "watch_start");
    ASSERT_TRUE(started && started->at("ok").get<bool>()) << error_of(started);
    EXPECT_TRUE(started->at("result").at("watch").is_null()) << started->dump();
    const auto recording = agent->line_from(mark, [](const json& line) {
        return is_status_where(line, [](const json& status) {
            return status.at("capture").at("state") == "recording";
        });
    });
    EXPECT_TRUE(recording.has_value()) << "recording never started";

    const auto counts = agent->request(7, "needs_you");
    ASSERT_TRUE(counts && counts->at("ok").get<bool>()) << error_of(counts);
    EXPECT_EQ(counts->at("result").at("inbox"), 0);
    EXPECT_EQ(counts->at("result").at("roles"), json::array({"member"}));

    const auto no = agent->request(8, "decide", {{"accept", false}});
    ASSERT_TRUE(no && no->at("ok").get<bool>()) << error_of(no);
    EXPECT_EQ(no->at("result").at("consent"), "withdrawn");
    const auto withdrawn = agent->line_from(mark, [](const json& line) {
        return is_status_where(line, [](const json& status) {
            return status.at("capture").value("reason", "") == "participation_withdrawn";
        });
    });
    EXPECT_TRUE(withdrawn.has_value()) << "recording did not stop for the withdrawal";
}

TEST_F(AgentOnTheConsole, TurningOnSaysWhatStartingWaitsFor) {
    AgentHomeDir home;
    // Birch Legal is in its audit period with nothing published yet.
    auto agent = enrolled(home, "owner@birch.test", "p_birch_member");
    const auto reply = agent->request(3, "watch_start", json::object());
    ASSERT_TRUE(reply && reply->at("ok").get<bool>()) << error_of(reply);
    const json& watch = reply->at("result").at("watch");
    EXPECT_EQ(watch.at("state"), "no_notice") << watch.dump();
    EXPECT_EQ(watch.at("waiting_for").at("code"), "no_notice");
    EXPECT_EQ(watch.at("waiting_for").at("you_can_fix"), false);

    const auto waiting = agent->line_from(0, [](const json& line) {
        return is_status_where(line, [](const json& status) {
            return status.contains("watch") && status.at("watch").value("state", "") == "no_notice";
        });
    });
    ASSERT_TRUE(waiting.has_value()) << "the status never carried the watch record";
    EXPECT_EQ(waiting->at("data").at("capture").at("state"), "off");
    EXPECT_EQ(waiting->at("data").at("capture").at("reason"), "no_config");
}

TEST_F(AgentOnTheConsole, WhatChangesOnTheConsoleReachesTheAgent) {
    // The owner's own computer: the owner has said yes, so only an admin's word stops it.
    AgentHomeDir home;
    auto agent = enrolled(home, "owner@maple.test", "p_maple_owner");
    const auto first = agent->event_from(0, "needs_you");
    ASSERT_TRUE(first.has_value()) << "no counts after connecting";
    EXPECT_EQ(first->at("data").at("inbox"), 0);

    Browser owner = signed_in("owner@maple.test");
    struct Case {
        const char* action;
        const char* count;
    };
    const Case cases[] = {{"add_inbox", "inbox"},
                          {"add_sign_in_code", "sign_in_codes"},
                          {"add_approval", "approvals"}};
    for (const Case& row : cases) {
        SCOPED_TRACE(row.action);
        const std::size_t mark = agent->seen().size();
        control_done(owner, row.action, {{"person", "p_maple_owner"}});
        const auto pushed = agent->line_from(mark, [&row](const json& line) {
            return is_event(line, "needs_you") && line.at("data").value(row.count, 0) == 1;
        });
        EXPECT_TRUE(pushed.has_value()) << "the agent never pushed the new count";
    }

    const std::size_t mark = agent->seen().size();
    control_done(owner, "stop_recording", {{"person", "p_maple_owner"}});
    const auto stopped = agent->line_from(mark, [](const json& line) {
        return is_status_where(line, [](const json& status) {
            return status.at("capture").value("reason", "") == "recording_disabled";
        });
    });
    EXPECT_TRUE(stopped.has_value()) << "the agent never heard that an admin stopped recording";
}

TEST_F(AgentOnTheConsole, AfterLeavingNothingNeedingTheServerRuns) {
    AgentHomeDir home;
    auto agent = enrolled(home, "owner@maple.test", "p_maple_member");
    const auto left = agent->request(3, "leave");
    ASSERT_TRUE(left && left->at("ok").get<bool>()) << error_of(left);
    EXPECT_EQ(left->at("result").at("enrolled"), false);
    EXPECT_EQ(left->at("result").at("dashboard_url"), dashboard());
    EXPECT_FALSE(home.exists(QStringLiteral("agent.json")));

    std::uint64_t id = 10;
    for (const json& request : {json{{"cmd", "decide"}, {"args", {{"accept", false}}}},
                                json{{"cmd", "watch_start"}, {"args", json::object()}},
                                json{{"cmd", "pause"}, {"args", json::object()}},
                                json{{"cmd", "leave"}, {"args", json::object()}}}) {
        SCOPED_TRACE(request.dump());
        const auto reply =
            agent->request(++id, request.at("cmd").get<std::string>(), request.at("args"));
        EXPECT_TRUE(starts_with(error_of(reply), "[not_connected] ")) << error_of(reply);
    }
}

TEST_F(AgentOnTheConsole, AComputerRemovedOnTheConsoleReadsAsRemoved) {
    AgentHomeDir home;
    auto agent = enrolled(home, "owner@maple.test", "p_maple_member");
    const json kept = read_json(home, "agent.json");
    const std::string computer = kept.value("computer_id", "");
    ASSERT_FALSE(computer.empty());
    const std::size_t mark = agent->seen().size();
    Browser owner = signed_in("owner@maple.test");
    control_done(owner, "remove_computer", {{"computer", computer}});

    const auto removed = agent->line_from(mark, [](const json& line) {
        return is_status_where(
            line, [](const json& status) { return status.value("link_error", "") == "revoked"; });
    });
    ASSERT_TRUE(removed.has_value()) << "the agent never noticed its removal";
    EXPECT_EQ(removed->at("data").at("connected"), false);
    EXPECT_EQ(removed->at("data").at("enrolled"), true);
    EXPECT_TRUE(starts_with(error_of(agent->request(3, "consent")),
                            "[not_connected] this computer is no longer connected"));

    // The agent said why in its log, and never with the secret it shows the server.
    const QByteArray log = agent->errors();
    EXPECT_TRUE(log.contains("[not_connected]")) << log.toStdString();
    EXPECT_FALSE(log.contains(QByteArray::fromStdString(kept.value("token", "?"))))
        << log.toStdString();
}

TEST(AgentWithoutItsServer, FailsInTheWordsOfWhatWentWrong) {
    // A port nobody listens on: taken, then given back.
    QTcpServer closed;
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
    const quint16 closed_port = closed.serverPort();
    closed.close();
    // A server that takes the connection and never says a word.
    QTcpServer silent;
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost));

    struct Case {
        const char* name;
        QString api;
        std::string error;
    };
    const QString down = QStringLiteral("http://127.0.0.1:%1/api").arg(closed_port);
    const QString mute = QStringLiteral("http://127.0.0.1:%1/api").arg(silent.serverPort());
    const Case cases[] = {
        {"a server that is down", down,
         "[network] could not reach the Harlune server at " + down.toStdString() + ": "},
        {"a server that never answers", mute,
         "[timeout] the Harlune server at " + mute.toStdString() + " did not answer within 1 s"},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        AgentHomeDir home;
        auto agent = std::make_unique<AgentProcess>(home, row.api);
        agent->set_env(QStringLiteral("HARLUNE_AGENT_TIMEOUT_SECONDS"), QStringLiteral("1"));
        ASSERT_TRUE(agent->start());
        for (const char* cmd : {"enrol", "connect_text"}) {
            SCOPED_TRACE(cmd);
            const auto reply = agent->request(2, cmd, {{"secret", "123456"}, {"text", "123456"}});
            EXPECT_TRUE(starts_with(error_of(reply), row.error)) << error_of(reply);
        }
        const auto check = agent->request(3, "doctor", {{"online", true}});
        ASSERT_TRUE(check && check->at("ok").get<bool>());
        EXPECT_EQ(check->at("result").at("status"), "fail");
    }
}

TEST(AgentWithoutItsServer, NeverSpeaksPlainHttpToAnotherComputer) {
    std::optional<QHostAddress> elsewhere;
    for (const QHostAddress& address : QNetworkInterface::allAddresses()) {
        if (!address.isLoopback() && address.protocol() == QAbstractSocket::IPv4Protocol) {
            elsewhere = address;
        }
    }
    if (!elsewhere) {
        GTEST_SKIP() << "this computer has no address but its loopback";
    }
    QTcpServer listener;
    ASSERT_TRUE(listener.listen(*elsewhere));
    const QString api =
        QStringLiteral("http://%1:%2/api").arg(elsewhere->toString()).arg(listener.serverPort());

    AgentHomeDir home;
    auto agent = started_agent(home, api);
    const auto status = agent->request(2, "status");
    ASSERT_TRUE(status.has_value());
    EXPECT_TRUE(status->at("result").at("dashboard_url").is_null());
    for (const char* cmd : {"enrol", "connect_text"}) {
        SCOPED_TRACE(cmd);
        const auto reply = agent->request(3, cmd, {{"secret", "123456"}, {"text", "123456"}});
        const std::string error = error_of(reply);
        EXPECT_TRUE(starts_with(error, "[install] the server address")) << error;
        EXPECT_NE(error.find("plain http is only for this computer itself"), std::string::npos)
            << error;
    }
    // The agent answered only after it had tried, had it tried at all.
    EXPECT_FALSE(listener.waitForNewConnection(0));
    EXPECT_FALSE(listener.hasPendingConnections());
}

} // namespace
