// How the agent reads what came back from its server: every answer made one outcome, with the
// failure kind the page words.

#include "server_api.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

namespace {

using harlune::agent::one_line;
using harlune::agent::read_reply;
using harlune::agent::Reply;
using harlune::agent::Sent;
using harlune::agent::ServerCall;
using json = nlohmann::json;

const std::string kAddress = "http://127.0.0.1:47615/api";

TEST(ServerReplies, EachEndsAsOneOutcome) {
    struct Case {
        const char* name;
        bool with_token;
        Reply reply;
        // The failure's whole text; empty when the exchange succeeds.
        std::string failure;
    };
    const auto answered = [](int status, const char* body) {
        return Reply{Reply::End::Answered, status, QByteArray(body), {}};
    };
    const Case cases[] = {
        {"an answer", true, answered(200, R"({"inbox":2})"), ""},
        {"an empty object", false, answered(200, "{}"), ""},
        {"an answer that is not an object", true, answered(200, "[1,2]"),
         "[unknown] the Harlune server's answer to decide is not a JSON object"},
        {"an answer that is not JSON", true, answered(200, "<html>"),
         "[unknown] the Harlune server's answer to decide is not a JSON object"},
        {"nobody listens", true, Reply{Reply::End::Unreachable, 0, {}, "Connection refused"},
         "[network] could not reach the Harlune server at " + kAddress + ": Connection refused"},
        {"no answer in time", true, Reply{Reply::End::TimedOut, 0, {}, {}},
         "[timeout] the Harlune server at " + kAddress + " did not answer within 1.5 s"},
        {"a token it no longer knows", true,
         answered(401, R"({"error":"this computer is not connected"})"),
         "[not_connected] this computer is no longer connected to its organization (the server "
         "says: this computer is not connected)"},
        {"401 without words", true, answered(401, ""),
         "[not_connected] this computer is no longer connected to its organization (the server "
         "says: HTTP 401)"},
        {"401 to a call made without a token", false,
         answered(401, R"({"error":"this computer is not connected"})"),
         "[refused] this computer is not connected"},
        {"a used link", false, answered(403, R"({"error":"this connect link was already used"})"),
         "[refused] this connect link was already used"},
        {"a conflict without words", true, answered(409, ""),
         "[refused] the Harlune server at " + kAddress + " refused the decide request (HTTP 409)"},
        {"words that are not text", true, answered(400, R"({"error":5})"),
         "[refused] the Harlune server at " + kAddress + " refused the decide request (HTTP 400)"},
        {"words over several lines", true, answered(400, R"({"error":"  bad\n\tnotice \r\n"})"),
         "[refused] bad notice"},
        {"the server's own timeout", true, answered(504, R"({"error":"upstream"})"),
         "[timeout] the Harlune server at " + kAddress + " timed out (HTTP 504): upstream"},
        {"the request's timeout", true, answered(408, ""),
         "[timeout] the Harlune server at " + kAddress + " timed out (HTTP 408)"},
        {"a server not available", true, answered(503, "down for maintenance"),
         "[network] the Harlune server at " + kAddress + " is not available (HTTP 503)"},
        {"a server that failed", true, answered(500, R"({"error":"boom"})"),
         "[unknown] the Harlune server at " + kAddress + " answered HTTP 500: boom"},
        {"a redirect, never followed", true, answered(302, ""),
         "[unknown] the Harlune server at " + kAddress + " answered HTTP 302"},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        const Sent sent{ServerCall::Decide, kAddress, row.with_token,
                        std::chrono::milliseconds(1500)};
        const auto outcome = read_reply(sent, row.reply);
        if (row.failure.empty()) {
            ASSERT_TRUE(outcome.ok()) << outcome.error().text();
            EXPECT_EQ(outcome.value(), json::parse(row.reply.body.toStdString()));
        } else {
            ASSERT_FALSE(outcome.ok()) << outcome.value().dump();
            EXPECT_EQ(outcome.error().text(), row.failure);
        }
    }
}

TEST(ServerReplies, TheServersWordsBecomeOneShortLine) {
    struct Case {
        std::string text;
        std::string line;
    };
    const std::string short_enough(300, 'a');
    // One byte in, so that the 300th byte falls inside a two-byte character.
    std::string long_text = "x";
    for (int i = 0; i < 200; ++i) {
        long_text += "é";
    }
    const Case cases[] = {
        {"plain words", "plain words"},
        {"  around  ", "around"},
        {"one\ntwo\r\nthree\tfour", "one two three four"},
        {std::string("nul\0byte", 8), "nul byte"},
        {"\x1b[31mred\x1b[0m", "[31mred [0m"},
        {"", ""},
        {short_enough, short_enough},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.text);
        EXPECT_EQ(one_line(row.text), row.line);
    }
    // Cut, never inside a character, and marked as cut.
    const std::string cut = one_line(long_text);
    EXPECT_EQ(cut, long_text.substr(0, 299) + "…");
}

} // namespace
