#include "json/strict_json.h"
#include "protocol/request_line.h"

#include <QString>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

namespace {

using harlune::request_line;
using json = nlohmann::json;

TEST(RequestLine, IsOneCompactObjectEndedByALineFeed) {
    struct Case {
        const char* name;
        std::uint64_t id;
        const char* cmd; // UTF-8
        json args;
        std::string expected;
    };
    const Case cases[] = {
        {"status with no arguments", 2, "status", json::object(),
         "{\"id\":2,\"cmd\":\"status\",\"args\":{}}\n"},
        {"shutdown with null", 3, "shutdown", nullptr,
         "{\"id\":3,\"cmd\":\"shutdown\",\"args\":null}\n"},
        {"nested arguments", 4, "decide",
         json::parse(R"({"accept" : true, "cohort" : [1, {"k" : null}], "notice_version" : "v 2",
                         "more" : {"deep" : {"er" : -1.5}}})"),
         "{\"id\":4,\"cmd\":\"decide\",\"args\":{\"accept\":true,\"cohort\":[1,{\"k\":null}],"
         "\"more\":{\"deep\":{\"er\":-1.5}},\"notice_version\":\"v 2\"}}\n"},
        {"texts needing escapes", 5, "say \"hi\"\n\u00e0 bient\u00f4t \u2615",
         json{{"text", "tab\there back\\slash \x01 \"q\"\r\n\U0001F600"}},
         "{\"id\":5,\"cmd\":\"say \\\"hi\\\"\\n\u00e0 bient\u00f4t \u2615\","
         "\"args\":{\"text\":\"tab\\there back\\\\slash \\u0001 \\\"q\\\"\\r\\n\U0001F600\"}}\n"},
        {"largest id", 18446744073709551615u, "status", json::object(),
         "{\"id\":18446744073709551615,\"cmd\":\"status\",\"args\":{}}\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string line = request_line(c.id, QString::fromUtf8(c.cmd), c.args);
        EXPECT_EQ(line, c.expected);
        EXPECT_EQ(std::count(line.begin(), line.end(), '\n'), 1);
        EXPECT_TRUE(line.ends_with('\n'));

        // Read back, it is the same request.
        const auto read =
            harlune::parse_strict_json(std::string_view(line).substr(0, line.size() - 1));
        ASSERT_TRUE(read.has_value());
        EXPECT_EQ(*read, (json{{"id", c.id}, {"cmd", c.cmd}, {"args", c.args}}));
    }
}

} // namespace
