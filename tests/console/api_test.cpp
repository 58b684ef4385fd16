#include "support/case_name.h"
#include "support/console_server.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using json = nlohmann::json;

struct Call {
    std::string method;
    std::string name;
};

const Call kComputerCalls[] = {{"GET", "status"},  {"GET", "consent"},      {"GET", "needs_you"},
                               {"POST", "decide"}, {"POST", "watch_start"}, {"POST", "leave"}};

TEST(Api, CallsForAComputerNeedItsLiveToken) {
    ConsoleServer server;
    const std::string token = connected_computer(server, "member@maple.test");
    ASSERT_FALSE(token.empty());
    const std::string other = connected_computer(server, "viewer@maple.test");
    ASSERT_EQ(api(server, "POST", "leave", json::object(), other).status, 200);

    const std::string refused[] = {"", "hl_cmp_unknown", token + "x", other};
    for (const Call& call : kComputerCalls) {
        for (const std::string& given : refused) {
            const Reply answer = api(server, call.method, call.name, {{"accept", false}}, given);
            EXPECT_EQ(answer.status, 401) << call.name << " with '" << given << "'";
            EXPECT_EQ(answer.json(), (json{{"error", "this computer is not connected"}}));
        }
    }
    EXPECT_EQ(api(server, "GET", "status", json::object(), token).status, 200);
}

TEST(Api, LeaveRevokesOnlyThatComputer) {
    ConsoleServer server;
    const std::string first = connected_computer(server, "member@maple.test");
    const std::string second = connected_computer(server, "member@maple.test");

    const Reply left = api(server, "POST", "leave", json::object(), first);
    EXPECT_EQ(left.status, 200);
    EXPECT_EQ(left.json(), json::object());

    EXPECT_EQ(api(server, "GET", "needs_you", json::object(), first).status, 401);
    EXPECT_EQ(api(server, "GET", "needs_you", json::object(), second).status, 200);
}

TEST(Api, PingNeedsNoToken) {
    ConsoleServer server;
    const Reply answer = api(server, "GET", "ping");
    EXPECT_EQ(answer.status, 200);
    EXPECT_EQ(answer.json(), (json{{"ok", true}}));
    EXPECT_EQ(answer.header("content-type"), "application/json");
}

TEST(Api, AnswersUnknownCallsAndWrongMethodsWithAnError) {
    ConsoleServer server;
    const Reply unknown = api(server, "GET", "nothing");
    EXPECT_EQ(unknown.status, 404);
    EXPECT_EQ(unknown.json().at("error"), "no such API call");
    const Reply wrong = api(server, "GET", "enrol");
    EXPECT_EQ(wrong.status, 405);
    EXPECT_EQ(wrong.json().at("error"), "this API call needs POST");
}

struct BadBody {
    const char* name;
    std::string call;
    std::string body;
    std::string error;
};

class BadRequest : public testing::TestWithParam<BadBody> {};

TEST_P(BadRequest, IsRefusedWithItsReason) {
    const BadBody& given = GetParam();
    ConsoleServer server;
    const std::string token = connected_computer(server, "member@maple.test");
    const Reply answer = exchange(server.port(), "POST", "/api/" + given.call,
                                  {{"Host", "127.0.0.1:" + std::to_string(server.port())},
                                   {"Authorization", "Bearer " + token}},
                                  given.body);
    EXPECT_EQ(answer.status, 400);
    EXPECT_EQ(answer.json().at("error"), given.error);
}

INSTANTIATE_TEST_SUITE_P(
    Bodies, BadRequest,
    testing::Values(
        BadBody{"not_json", "enrol", "secret=1", "the request body is not a JSON object"},
        BadBody{"array", "decide", "[true]", "the request body is not a JSON object"},
        BadBody{"secret_not_text", "enrol", R"({"secret": 123456})", "secret is missing"},
        BadBody{"link_missing", "connect", "{}", "link is missing"},
        BadBody{"accept_not_bool", "decide", R"({"accept": "yes"})",
                "accept must be true or false"},
        BadBody{"version_not_version", "decide", R"({"accept": true, "notice_version": [1]})",
                "notice_version must be text or a number"},
        BadBody{"cohort_not_text", "watch_start", R"({"cohort": 3})", "cohort must be text"},
        BadBody{"disclosure_not_version", "watch_start", R"({"disclosure_version": true})",
                "disclosure_version must be text or a number"}),
    case_name<BadBody>);

TEST(Consent, NamesThePersonTheNoticeAndTheJourney) {
    ConsoleServer server;
    const std::string token = connected_computer(server, "member@maple.test");
    const json consent = api(server, "GET", "consent", json::object(), token).json();
    EXPECT_EQ(consent.at("consent"), "pending");
    EXPECT_EQ(consent.at("notice_version"), 1);
    EXPECT_EQ(consent.at("notice_title"), "Maple Dental participation notice");
    EXPECT_EQ(consent.at("person_id"), "p_maple_member");
    EXPECT_EQ(consent.at("person_name"), "Marc Member");
    EXPECT_EQ(consent.at("org_id"), "org_maple");
    EXPECT_EQ(consent.at("org_name"), "Maple Dental");
    EXPECT_EQ(consent.at("journey").at("locked"), false);

    const std::string birch = connected_computer(server, "member@birch.test");
    const json locked = api(server, "GET", "consent", json::object(), birch).json();
    EXPECT_EQ(locked.at("notice_version"), nullptr);
    EXPECT_EQ(locked.at("journey"), (json{{"door", "transformation"},
                                          {"state", "qualification"},
                                          {"locked", true},
                                          {"audit_day", 3},
                                          {"audit_days", 14},
                                          {"kickoff_asked", false}}));
}

TEST(Decide, AYesNeedsTheNoticeInForceAndANoAfterItWithdraws) {
    ConsoleServer server;
    const std::string token = connected_computer(server, "member@maple.test");
    const Reply stale =
        api(server, "POST", "decide", {{"accept", true}, {"notice_version", 7}}, token);
    EXPECT_EQ(stale.status, 409);
    EXPECT_EQ(stale.json().at("error"), "the notice changed: read it again");

    const json yes =
        api(server, "POST", "decide",
            {{"accept", true}, {"notice_version", "1"}, {"cohort", "  front desk  "}}, token)
            .json();
    EXPECT_EQ(yes.at("consent"), "accepted");
    EXPECT_EQ(yes.at("cohort"), "front desk");

    const json no = api(server, "POST", "decide", {{"accept", false}}, token).json();
    EXPECT_EQ(no.at("consent"), "withdrawn");
    const json status = api(server, "GET", "status", json::object(), token).json();
    EXPECT_EQ(status.at("off_reason"), "participation_withdrawn");
}

TEST(WatchStart, AsksForTheNoticeThenLetsRecordingStart) {
    ConsoleServer server;
    const std::string token = connected_computer(server, "member@maple.test");
    const json asked = api(server, "POST", "watch_start", json::object(), token).json();
    EXPECT_EQ(asked.at("watch").at("state"), "needs_notice");
    EXPECT_EQ(asked.at("watch").at("notice_version"), 1);

    const json started =
        api(server, "POST", "watch_start", {{"notice_version", 1}, {"cohort", nullptr}}, token)
            .json();
    EXPECT_EQ(started, (json{{"watch", nullptr}}));
    const json status = api(server, "GET", "status", json::object(), token).json();
    EXPECT_EQ(status.at("off_reason"), nullptr);
    EXPECT_EQ(status.at("watch"), nullptr);
    EXPECT_EQ(api(server, "GET", "consent", json::object(), token).json().at("consent"),
              "accepted");
}

TEST(WatchStart, TheOwnerAcceptsAHeldAiNotice) {
    ConsoleServer server;
    Browser owner = signed_in_browser(server, "owner@maple.test");
    control(owner, "hold_ai_notice");
    const std::string token = connected_computer(server, "owner@maple.test");

    const json asked = api(server, "POST", "watch_start", json::object(), token).json();
    EXPECT_EQ(asked.at("watch").at("state"), "ai_notice");
    const json ai = asked.at("watch").at("ai");
    EXPECT_EQ(ai.at("held"), true);
    EXPECT_EQ(ai.at("is_owner"), true);
    EXPECT_EQ(ai.at("version"), 2);

    const json started =
        api(server, "POST", "watch_start", {{"disclosure_version", 2}}, token).json();
    EXPECT_EQ(started.at("watch"), nullptr);
    EXPECT_EQ(api(server, "GET", "status", json::object(), token).json().at("ai_paused"), false);
}

} // namespace
