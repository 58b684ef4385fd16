// How one line from the host is read: a request, a failure to answer, or nothing to answer.

#include "protocol.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <variant>

namespace {

using harlune::agent::Failure;
using harlune::agent::FailureKind;
using harlune::agent::Outcome;
using harlune::agent::read_request;
using harlune::agent::Rejected;
using harlune::agent::Request;
using harlune::agent::Unreadable;
using json = nlohmann::json;

std::string nested(int depth) {
    return std::string(static_cast<std::size_t>(depth), '[') +
           std::string(static_cast<std::size_t>(depth), ']');
}

TEST(RequestLine, ReadsRequestsRejectsAndSkips) {
    enum class Is { Request, Rejected, Unreadable };
    struct Case {
        std::string line;
        Is is;
        std::uint64_t id = 0;
        std::string cmd = {};
    };
    const Case cases[] = {
        {R"({"id":2,"cmd":"status","args":{}})", Is::Request, 2, "status"},
        {R"({"cmd":"status","id":3})", Is::Request, 3, "status"},
        {R"(  {"id":4,"cmd":"pause","args":{},"extra":true}  )", Is::Request, 4, "pause"},
        {R"({"id":18446744073709551615,"cmd":"hello"})", Is::Request, 18446744073709551615u,
         "hello"},
        {R"({"id":9007199254740993,"cmd":"hello"})", Is::Request, 9007199254740993u, "hello"},
        {R"({"id":5,"cmd":"status","args":)" + nested(100) + "}", Is::Request, 5, "status"},
        {R"({"id":6,"cmd":7})", Is::Rejected, 6},
        {R"({"id":6,"cmd":null})", Is::Rejected, 6},
        {R"({"id":6})", Is::Rejected, 6},
        {"", Is::Unreadable},
        {"  \t", Is::Unreadable},
        {"status", Is::Unreadable},
        {"[]", Is::Unreadable},
        {"{}", Is::Unreadable},
        {R"({"id":-1,"cmd":"status"})", Is::Unreadable},
        {R"({"id":1.0,"cmd":"status"})", Is::Unreadable},
        {R"({"id":"1","cmd":"status"})", Is::Unreadable},
        {R"({"id":null,"cmd":"status"})", Is::Unreadable},
        {R"({"id":18446744073709551616,"cmd":"status"})", Is::Unreadable},
        {R"({"id":1,"cmd":"status"}{"id":2,"cmd":"status"})", Is::Unreadable},
        {R"({"id":1,"id":1,"cmd":"status"})", Is::Unreadable},
        {R"({"id":1,"cmd":"x","args":{"a":{"b":1,"b":2}}})", Is::Unreadable},
        {R"({"id":1,"cmd":"x","args":[{"a":1},{"a":2,"a":3}]})", Is::Unreadable},
        {R"({"id":1,"cmd":"x","args":)" + nested(200) + "}", Is::Unreadable},
        {"{\"id\":1,\"cmd\":\"\xff\"}", Is::Unreadable},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.line.substr(0, 120));
        const auto incoming = read_request(row.line);
        switch (row.is) {
        case Is::Request: {
            ASSERT_TRUE(std::holds_alternative<Request>(incoming));
            EXPECT_EQ(std::get<Request>(incoming).id, row.id);
            EXPECT_EQ(std::get<Request>(incoming).cmd, row.cmd);
            break;
        }
        case Is::Rejected:
            ASSERT_TRUE(std::holds_alternative<Rejected>(incoming));
            EXPECT_EQ(std::get<Rejected>(incoming).id, row.id);
            break;
        case Is::Unreadable:
            EXPECT_TRUE(std::holds_alternative<Unreadable>(incoming));
            break;
        }
    }
}

TEST(RequestLine, ArgumentsArriveAsSentOrNull) {
    const auto with = read_request(R"({"id":1,"cmd":"captured","args":{"limit":50}})");
    ASSERT_TRUE(std::holds_alternative<Request>(with));
    EXPECT_EQ(std::get<Request>(with).args, (json{{"limit", 50}}));
    const auto without = read_request(R"({"id":1,"cmd":"status"})");
    ASSERT_TRUE(std::holds_alternative<Request>(without));
    EXPECT_TRUE(std::get<Request>(without).args.is_null());
}

TEST(RequestLine, RepliesAndEventsAreCompactLines) {
    using harlune::agent::event_line;
    using harlune::agent::reply_line;
    struct Case {
        std::string line;
        std::string expected;
    };
    const Case cases[] = {
        {reply_line(18446744073709551615u, Outcome::success({{"b", 1}, {"a", nullptr}})),
         R"({"id":18446744073709551615,"ok":true,"result":{"a":null,"b":1}})"},
        {reply_line(3, Outcome::success(nullptr)), R"({"id":3,"ok":true,"result":null})"},
        {reply_line(4, Outcome::failure(FailureKind::NotConnected, "not yet")),
         R"({"id":4,"ok":false,"error":"[not_connected] not yet"})"},
        {reply_line(5, Outcome::failure(Failure{FailureKind::Network, "line\nbreak \"q\""})),
         R"({"id":5,"ok":false,"error":"[network] line\nbreak \"q\""})"},
        {event_line("ready", nullptr), R"({"event":"ready","data":null})"},
        // Text that is not UTF-8 is replaced, never a reason for a line not to be written.
        {event_line("status", {{"computer", "desk\xff"}}),
         "{\"event\":\"status\",\"data\":{\"computer\":\"desk\xef\xbf\xbd\"}}"},
    };
    for (const Case& row : cases) {
        EXPECT_EQ(row.line, row.expected);
        EXPECT_EQ(row.line.find('\n'), std::string::npos);
    }
}

} // namespace
