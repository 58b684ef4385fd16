#include "json/strict_json.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace harlune {

void PrintTo(const RepeatedKey& repeat, std::ostream* os) {
    *os << '"' << repeat.object << "\":\"" << repeat.key << '"';
}

} // namespace harlune

namespace {

using harlune::RepeatedKey;
using harlune::RepeatedKeys;

RepeatedKeys repeats_of(const char* text) {
    const auto noted = harlune::parse_json_noting_repeats(text);
    EXPECT_TRUE(noted.has_value()) << text;
    return noted ? noted->repeated : RepeatedKeys{};
}

TEST(RepeatedKeys, AreWrittenOutWithTheirObjectsPlaces) {
    struct Case {
        const char* text;
        std::vector<RepeatedKey> expected;
    };
    const Case cases[] = {
        {R"({"a":1})", {}},
        {R"({"a":1,"a":2,"a":3})", {{"", "a"}, {"", "a"}}},
        {R"({"o":{"k":1,"k":2}})", {{"/o", "k"}}},
        {R"([{"k":1},{"k":1,"k":2}])", {{"/1", "k"}}},
        {R"({"a/b~c":{"k":1,"k":2}})", {{"/a~1b~0c", "k"}}},
        {R"({"x":[0,[{"k":1,"k":2}]],"k":0,"k":1})", {{"/x/1/0", "k"}, {"", "k"}}},
        {R"({"o":{"k":1},"o":{"k":1,"k":2}})", {{"", "o"}, {"/o", "k"}}},
        {R"({"":{"k":1,"k":2}})", {{"/", "k"}}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(repeats_of(c.text).written_out(), c.expected) << c.text;
    }
}

TEST(RepeatedKeys, AreFoundByTheirObjectsPointer) {
    const RepeatedKeys repeats = repeats_of(
        R"({"data":{"capture":{"state":1,"state":2},"n":[{"q":1,"q":2}]},"id":1,"id":2})");
    EXPECT_TRUE(repeats.in("", {"id"}));
    EXPECT_FALSE(repeats.in("", {"state", "data"}));
    EXPECT_TRUE(repeats.in("/data/capture", {"until", "state"}));
    EXPECT_FALSE(repeats.in("/data", {"state"}));
    EXPECT_TRUE(repeats.in("/data/n/0", {"q"}));
    EXPECT_FALSE(repeats.in("/data/n/00", {"q"}));
    EXPECT_FALSE(repeats.in("/capture", {"state"}));

    const auto& entries = repeats.entries();
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_TRUE(repeats.object_within(entries[0], "/data"));
    EXPECT_TRUE(repeats.object_within(entries[0], "/data/capture"));
    EXPECT_TRUE(repeats.object_within(entries[0], ""));
    EXPECT_FALSE(repeats.object_within(entries[0], "/data/capture/state"));
    EXPECT_FALSE(repeats.object_within(entries[0], "/dat"));
    EXPECT_TRUE(repeats.object_within(entries[1], "/data/n"));
    EXPECT_FALSE(repeats.object_within(entries[2], "/data"));
    EXPECT_TRUE(repeats.object_is(entries[2], ""));
}

TEST(RepeatedKeys, InsideAValueArePlacedRelativeToIt) {
    const RepeatedKeys repeats = repeats_of(
        R"({"data":{"a":1,"a":2,"c":{"s":1,"s":2},"l":[{"x":1,"x":1}]},"extra":{"k":1,"k":2},)"
        R"("database":{"k":1,"k":2},"k":1,"k":2})");
    const RepeatedKeys inside = repeats.inside("/data");
    EXPECT_EQ(inside.written_out(),
              (std::vector<RepeatedKey>{{"", "a"}, {"/c", "s"}, {"/l/0", "x"}}));
    EXPECT_TRUE(inside.in("/c", {"s"}));
    EXPECT_TRUE(inside.in("", {"a"}));
    EXPECT_EQ(inside.inside("/c").written_out(), (std::vector<RepeatedKey>{{"", "s"}}));
    EXPECT_TRUE(repeats.inside("/nothing").empty());
    EXPECT_EQ(repeats.inside("").written_out(), repeats.written_out());
}

} // namespace
