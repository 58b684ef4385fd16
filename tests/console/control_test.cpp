#include "support/case_name.h"
#include "support/console_server.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using json = nlohmann::json;

// One demo control action by the owner of Maple Dental, and what the member's computer then
// reads from the API.
struct ControlCase {
    const char* name;
    std::string action;
    std::vector<std::pair<std::string, std::string>> fields;
    std::string call;
    // A JSON pointer into the answer of `call`, and the value expected there.
    std::string pointer;
    json expected;
};

class ControlAction : public testing::TestWithParam<ControlCase> {};

TEST_P(ControlAction, ShowsInWhatTheComputerReads) {
    const ControlCase& given = GetParam();
    ConsoleServer server;
    const std::string token = connected_computer(server, "member@maple.test");
    ASSERT_EQ(
        api(server, "POST", "decide", {{"accept", true}, {"notice_version", 1}}, token).status,
        200);
    Browser owner = signed_in_browser(server, "owner@maple.test");

    const Reply page = control(owner, given.action, given.fields);
    EXPECT_EQ(page.status, 200);
    EXPECT_NE(page.body.find("id=\"result\""), std::string::npos);

    const bool posts = given.call == "watch_start";
    const json answer =
        api(server, posts ? "POST" : "GET", given.call, json::object(), token).json();
    EXPECT_EQ(answer.at(json::json_pointer(given.pointer)), given.expected) << answer.dump();
}

const std::vector<std::pair<std::string, std::string>> kMember{{"person", "p_maple_member"}};

INSTANTIATE_TEST_SUITE_P(
    Actions, ControlAction,
    testing::Values(
        ControlCase{"inbox", "add_inbox", kMember, "needs_you", "/inbox", 1},
        ControlCase{"sign_in_code", "add_sign_in_code", kMember, "needs_you", "/sign_in_codes", 1},
        ControlCase{"approval", "add_approval", kMember, "needs_you", "/approvals", 1},
        ControlCase{"task", "finish_task", kMember, "needs_you", "/tasks_done", 1},
        ControlCase{"new_notice",
                    "publish_notice",
                    {{"title", "Second notice"}, {"body", "Text"}, {"needs_cohort", "on"}},
                    "consent",
                    "/consent",
                    "pending"},
        ControlCase{"new_notice_version", "publish_notice", {}, "consent", "/notice_version", 2},
        ControlCase{"new_notice_outdates_a_yes",
                    "publish_notice",
                    {},
                    "status",
                    "/off_reason",
                    "notice_outdated"},
        ControlCase{
            "withdrawn_notice", "withdraw_notice", {}, "watch_start", "/watch/state", "no_notice"},
        ControlCase{"agreement_withdrawn",
                    "withdraw_dpa",
                    {},
                    "watch_start",
                    "/watch/waiting_for/code",
                    "dpa"},
        ControlCase{
            "agreement_off_reason", "withdraw_dpa", {}, "status", "/off_reason", "no_config"},
        ControlCase{"recording_stopped", "stop_recording", kMember, "status", "/off_reason",
                    "recording_disabled"},
        ControlCase{"stopped_blocker", "stop_recording", kMember, "watch_start",
                    "/watch/waiting_for/code", "stopped"},
        ControlCase{"ai_notice_held", "hold_ai_notice", {}, "status", "/ai_paused", true},
        ControlCase{"not_synced",
                    "set_watch_answer",
                    {{"watch_answer", "not_synced"}},
                    "watch_start",
                    "/watch/state",
                    "not_synced"},
        ControlCase{"no_notice_unnamed",
                    "set_watch_answer",
                    {{"watch_answer", "no_notice_unnamed"}},
                    "watch_start",
                    "/watch",
                    json{{"state", "no_notice"}}},
        ControlCase{"audit_not_confirmed",
                    "set_watch_answer",
                    {{"watch_answer", "audit_not_confirmed"}},
                    "watch_start",
                    "/watch/waiting_for/code",
                    "audit_not_confirmed"},
        ControlCase{"unknown_blocker_for_a_member",
                    "set_watch_answer",
                    {{"watch_answer", "unknown"}},
                    "watch_start",
                    "/watch/waiting_for",
                    json{{"code", "billing_hold"},
                         {"you_can_fix", false},
                         {"path", "/billing"},
                         {"message", "the organization's plan is on hold"}}},
        ControlCase{"audit_locked", "lock_audit", {}, "consent", "/journey/locked", true},
        ControlCase{"audit_day", "lock_audit", {}, "consent", "/journey/audit_day", 1}),
    case_name<ControlCase>);

TEST(ControlAction, AnUnknownAnswerIsRefused) {
    ConsoleServer server;
    Browser owner = signed_in_browser(server, "owner@maple.test");
    EXPECT_EQ(control(owner, "set_watch_answer", {{"watch_answer", "sideways"}}).status, 400);
}

TEST(ControlAction, AHeldAiNoticeNamesItsProvidersAndCategories) {
    ConsoleServer server;
    const std::string token = connected_computer(server, "owner@maple.test");
    ASSERT_EQ(
        api(server, "POST", "decide", {{"accept", true}, {"notice_version", 1}}, token).status,
        200);
    Browser owner = signed_in_browser(server, "owner@maple.test");
    control(owner, "hold_ai_notice",
            {{"providers", " Alpha AI , , Beta "}, {"categories", "messages"}});
    const json ai =
        api(server, "POST", "watch_start", json::object(), token).json().at("watch").at("ai");
    EXPECT_EQ(ai.at("providers"), (json{"Alpha AI", "Beta"}));
    EXPECT_EQ(ai.at("categories"), (json{"messages"}));
    EXPECT_EQ(ai.at("version"), 2);
    EXPECT_EQ(ai.at("is_owner"), true);
}

TEST(ControlAction, TheNoticeNamesThePersonsOtherComputers) {
    ConsoleServer server;
    connected_computer(server, "member@maple.test");
    const std::string token = connected_computer(server, "member@maple.test");
    const json watch = api(server, "POST", "watch_start", json::object(), token).json().at("watch");
    EXPECT_EQ(watch.at("state"), "needs_notice");
    EXPECT_EQ(watch.at("other_computers").size(), 1U) << watch.dump();
}

TEST(ControlAction, RemovingAComputerRevokesItsToken) {
    ConsoleServer server;
    const std::string token = connected_computer(server, "member@maple.test");
    Browser owner = signed_in_browser(server, "owner@maple.test");
    const Reply page = control(owner, "remove_computer", {{"computer", "cmp_1"}});
    EXPECT_EQ(page.status, 200);
    EXPECT_EQ(api(server, "GET", "status", json::object(), token).status, 401);
}

TEST(ControlAction, ReachesOnlyTheOwnOrganization) {
    ConsoleServer server;
    const std::string token = connected_computer(server, "member@maple.test");
    Browser birch = signed_in_browser(server, "owner@birch.test");
    EXPECT_EQ(control(birch, "add_inbox", {{"person", "p_maple_member"}}).status, 400);
    EXPECT_EQ(control(birch, "remove_computer", {{"computer", "cmp_1"}}).status, 400);
    EXPECT_EQ(api(server, "GET", "needs_you", json::object(), token).json().at("inbox"), 0);
}

TEST(Onboarding, ASubmitLeavesTheFormAndPublishesTheNotice) {
    ConsoleServer server;
    const std::string token = connected_computer(server, "member@birch.test");
    Browser owner = signed_in_browser(server, "owner@birch.test");
    EXPECT_EQ(owner.get("/console/onboarding").status, 200);

    const Reply refused = owner.post_form("/console/onboarding", {{"website", "x"}});
    EXPECT_EQ(refused.status, 400);

    const Reply sent =
        owner.post_form("/console/onboarding", {{"dpa", "on"}, {"website", "https://birch.test"}});
    EXPECT_EQ(sent.status, 303);
    EXPECT_EQ(sent.header("location"), "/console/onboarding?sent=1");

    const json consent = api(server, "GET", "consent", json::object(), token).json();
    EXPECT_EQ(consent.at("notice_version"), 1);
    EXPECT_EQ(consent.at("needs_cohort"), true);
    EXPECT_EQ(consent.at("journey").at("kickoff_asked"), true);
    EXPECT_EQ(consent.at("journey").at("state"), "observation");
}

TEST(Onboarding, OnlyAnOwnerOrAdminSendsIt) {
    ConsoleServer server;
    Browser member = signed_in_browser(server, "member@birch.test");
    EXPECT_EQ(member.post_form("/console/onboarding", {{"dpa", "on"}}).status, 403);
}

TEST(StateFile, KeepsComputersAndAnswersAcrossARestart) {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("console.json"));
    std::string kept;
    std::string removed;
    {
        ConsoleServer server({QStringLiteral("--state"), file});
        kept = connected_computer(server, "member@maple.test");
        removed = connected_computer(server, "viewer@maple.test");
        api(server, "POST", "decide", {{"accept", true}, {"notice_version", 1}}, kept);
        api(server, "POST", "leave", json::object(), removed);
        EXPECT_EQ(server.stop(), 0);
    }
    QFile saved(file);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    const std::string text = saved.readAll().toStdString();
    EXPECT_EQ(text.find(kept), std::string::npos) << "a computer token is kept in the clear";
    EXPECT_EQ(text.find("demo-password"), std::string::npos);

    ConsoleServer again({QStringLiteral("--state"), file});
    EXPECT_EQ(api(again, "GET", "consent", json::object(), kept).json().at("consent"), "accepted");
    EXPECT_EQ(api(again, "GET", "status", json::object(), removed).status, 401);
}

TEST(StateFile, ThatIsNoStateStopsTheStart) {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("console.json"));
    QFile broken(file);
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("{\"format\": 1}");
    broken.close();
    ConsoleServer server({QStringLiteral("--state"), file}, ConsoleServer::Start::MayRefuse);
    EXPECT_EQ(server.port(), 0);
}

} // namespace
