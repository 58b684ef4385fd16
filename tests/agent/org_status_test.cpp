// The organization's side of the status, as the agent reads it from its server.

#include "org_status.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using harlune::agent::OrgStatus;
using json = nlohmann::json;

TEST(OrgStatus, ReadsWhatTheServerSaysOrRefusesTheWhole) {
    struct Case {
        const char* name;
        json answer;
        bool read;
        std::string off_reason = {};
        bool ai_paused = false;
    };
    const Case cases[] = {
        {"the console's answer",
         {{"computer_id", "cmp_1"},
          {"computer", "Front desk"},
          {"off_reason", "participation_pending"},
          {"ai_paused", true},
          {"watch", nullptr},
          {"server_time", 1765000000}},
         true,
         "participation_pending",
         true},
        {"nothing said", json::object(), true},
        {"nulls for absent",
         {{"computer", nullptr}, {"off_reason", nullptr}, {"ai_paused", nullptr}},
         true},
        {"a reason that is not text", {{"off_reason", 3}}, false},
        {"a pause that is not a boolean", {{"ai_paused", "yes"}}, false},
        {"a watch that is not a record", {{"watch", "waiting"}}, false},
        {"a name that is not text", {{"computer", json::array()}}, false},
        {"not an object", json::array({1}), false},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        std::string problem;
        const auto status = OrgStatus::from_answer(row.answer, problem);
        ASSERT_EQ(status.has_value(), row.read) << problem;
        if (status) {
            EXPECT_EQ(status->off_reason, row.off_reason);
            EXPECT_EQ(status->ai_paused, row.ai_paused);
            EXPECT_TRUE(status->watch.is_null());
        } else {
            EXPECT_FALSE(problem.empty());
        }
    }
}

} // namespace
