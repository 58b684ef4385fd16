#include "json/strict_json.h"
#include "support/process_memory.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

namespace {

using harlune::kMaxJsonNesting;
using harlune::parse_json_noting_repeats;
using harlune::parse_strict_json;
using harlune::test::peak_kib;
using json = nlohmann::json;

// `depth` arrays one inside the other.
std::string nested_arrays(std::size_t depth) {
    return std::string(depth, '[') + std::string(depth, ']');
}

// `depth` objects one inside the other, each under the key `key`, the innermost empty.
std::string nested_objects(std::size_t depth, const std::string& key = "k") {
    std::string text;
    for (std::size_t i = 0; i < depth; ++i) {
        text += i == 0 ? "{" : "\"" + key + "\":{";
    }
    return text + std::string(depth, '}');
}

TEST(StrictJson, BuildsTheSameValueAsTheLibrary) {
    const char* const documents[] = {
        "null",
        "true",
        R"("text with \"quotes\" and \u00e9")",
        "[]",
        "{}",
        R"({"a": [1, {"b": null, "c": [true, false]}], "d": "x", "e": {"f": {"g": -1.5}}})",
        R"([[1, 2], [3, [4, 5]], {"k": [6]}, [], [[[]]]])",
        R"([{"k": 1}, {"k": 2}, {"k": {"k": 3}}])",
        R"({"a": {"a": {"a": 1}}, "b": {"a": 2}})",
    };
    for (const char* document : documents) {
        SCOPED_TRACE(document);
        std::string error;
        const auto value = parse_strict_json(document, &error);
        ASSERT_TRUE(value.has_value()) << error;
        EXPECT_EQ(*value, json::parse(document));
    }
}

TEST(StrictJson, ManyNestedContainersKeepTheirPlaces) {
    // Enough siblings that the containers holding them grow several times while being filled.
    std::string document = "[";
    for (int i = 0; i < 200; ++i) {
        document += (i ? ",[" : "[") + std::to_string(i) + ",{\"v\":[" + std::to_string(i) + "]}]";
    }
    document += "]";
    const auto value = parse_strict_json(document);
    ASSERT_TRUE(value.has_value());
    EXPECT_EQ(*value, json::parse(document));
}

TEST(StrictJson, Rejects) {
    struct Case {
        const char* name;
        std::string_view text;
    };
    using namespace std::string_view_literals;
    const Case cases[] = {
        {"repeated key at the top", R"({"a": 1, "a": 2})"},
        {"repeated key with equal values", R"({"a": 1, "b": 0, "a": 1})"},
        {"repeated key nested", R"({"o": {"k": 1, "k": 2}})"},
        {"repeated key in an array element", R"([{"k": 1}, {"k": 1, "k": 1}])"},
        {"repeated key after a nested object", R"({"k": {"x": 1}, "k": 2})"},
        {"text after the value", "{} x"},
        {"second value", "[1] [2]"},
        {"two numbers", "1 2"},
        {"comma after the value", "{},"},
        {"nul after the value", "{}\0"sv},
        {"empty", ""},
        {"only white space", " \n\t\r"},
        {"truncated", R"({"a": [1, 2)"},
        {"trailing comma", "[1, 2,]"},
        {"single quotes", "{'a': 1}"},
        {"comment", "/* c */ {}"},
        {"bare word", "nope"},
        {"invalid byte", "\"\xff\""},
        {"lone continuation byte", "\"a\x80\""},
        {"overlong encoding", "\"\xc0\xaf\""},
        {"cut multi-byte sequence", "\"\xe2\x82\""},
        {"encoded surrogate", "\"\xed\xa0\x80\""},
        {"invalid UTF-8 in a key", "{\"\xfe\": 1}"},
        {"escaped lone surrogate", R"("\ud800")"},
        {"raw control character", "\"a\nb\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        EXPECT_EQ(parse_strict_json(c.text, &error), std::nullopt);
        EXPECT_FALSE(error.empty());
        // The caller need not ask for the reason.
        EXPECT_EQ(parse_strict_json(c.text), std::nullopt);
    }
}

TEST(StrictJson, NestingIsAcceptedUpToTheLimitAndRefusedPastIt) {
    for (const std::string& text : {nested_arrays(kMaxJsonNesting), nested_objects(kMaxJsonNesting),
                                    "{\"a\":" + nested_arrays(kMaxJsonNesting - 1) + "}"}) {
        std::string error;
        const auto value = parse_strict_json(text, &error);
        ASSERT_TRUE(value.has_value()) << error;
        EXPECT_EQ(value->dump(), json::parse(text).dump());
    }
    for (const std::string& text :
         {nested_arrays(kMaxJsonNesting + 1), nested_objects(kMaxJsonNesting + 1),
          "{\"a\":" + nested_arrays(kMaxJsonNesting) + "}"}) {
        std::string error;
        EXPECT_EQ(parse_strict_json(text, &error), std::nullopt);
        EXPECT_EQ(error, "nesting deeper than 512 levels");
    }
}

// Deep text is refused after the limit's worth of levels, whatever its size: nothing grows with
// the depth times the size, and nothing recurses once per level.
TEST(StrictJson, DeepTextCostsNoMoreThanItsSize) {
    const long before = peak_kib();
    for (const std::string& text :
         {nested_arrays(40000), nested_objects(40000), nested_objects(100000, "a-longer-key"),
          std::string(1000000, '[')}) {
        std::string error;
        EXPECT_EQ(parse_json_noting_repeats(text, &error), std::nullopt);
        EXPECT_EQ(error, "nesting deeper than 512 levels");
    }
    EXPECT_LT(peak_kib() - before, 16 * 1024) << "KiB more at the peak";
}

// Repeats deep under long keys: each repeat's place is shared with the others, never written
// out once per repeat.
TEST(StrictJson, ManyRepeatsDeepUnderLongKeysCostNoMoreThanTheirText) {
    const std::string long_key(4096, 'k');
    std::string text;
    const std::size_t depth = kMaxJsonNesting - 2; // the array and its objects make the limit
    for (std::size_t i = 0; i < depth; ++i) {
        text += "{\"" + long_key + "\":";
    }
    text += "[";
    for (int i = 0; i < 20000; ++i) {
        text += (i ? "," : "") + std::string(R"({"r":1,"r":2})");
    }
    text += "]" + std::string(depth, '}');

    const long before = peak_kib();
    const auto noted = parse_json_noting_repeats(text);
    ASSERT_TRUE(noted.has_value());
    EXPECT_EQ(noted->repeated.entries().size(), 20000u);
    EXPECT_LT(peak_kib() - before, 64 * 1024)
        << "KiB more at the peak, for " << text.size() / 1024 << " KiB of text";
}

TEST(StrictJson, RepeatedKeyIsNamedInTheError) {
    std::string error;
    ASSERT_EQ(parse_strict_json(R"({"outer": {"window": 1, "window": 2}})", &error), std::nullopt);
    EXPECT_NE(error.find("window"), std::string::npos) << error;
}

TEST(StrictJson, AcceptsWhiteSpaceAroundTheValue) {
    for (const char* text : {" {} ", "\n\t\r [1]\r\n", "true \n", "\"s\"\t"}) {
        SCOPED_TRACE(text);
        EXPECT_TRUE(parse_strict_json(text).has_value());
    }
}

TEST(StrictJson, AcceptsValidUtf8) {
    const auto value = parse_strict_json("\"fran\xc3\xa7"
                                         "ais \xe2\x98\x83 \xf0\x9f\x98\x80\"");
    ASSERT_TRUE(value.has_value());
    EXPECT_EQ(value->get<std::string>(), "fran\xc3\xa7"
                                         "ais \xe2\x98\x83 \xf0\x9f\x98\x80");
}

TEST(StrictJson, NumbersKeepTheirExactValueAndType) {
    const auto max_u64 = parse_strict_json("18446744073709551615");
    ASSERT_TRUE(max_u64.has_value());
    EXPECT_TRUE(max_u64->is_number_unsigned());
    EXPECT_EQ(max_u64->get<std::uint64_t>(), std::numeric_limits<std::uint64_t>::max());

    // 2^53 + 1 has no exact double; it must not pass through one.
    const auto past_double = parse_strict_json(R"({"id": 9007199254740993})");
    ASSERT_TRUE(past_double.has_value());
    EXPECT_TRUE(past_double->at("id").is_number_unsigned());
    EXPECT_EQ(past_double->at("id").get<std::uint64_t>(), 9007199254740993u);

    const auto zero = parse_strict_json("0");
    ASSERT_TRUE(zero.has_value());
    EXPECT_TRUE(zero->is_number_unsigned());

    struct Signed {
        const char* text;
        std::int64_t expected;
    };
    const Signed negatives[] = {{"-1", -1},
                                {"-9007199254740993", -9007199254740993},
                                {"-9223372036854775808", std::numeric_limits<std::int64_t>::min()}};
    for (const Signed& c : negatives) {
        SCOPED_TRACE(c.text);
        const auto value = parse_strict_json(c.text);
        ASSERT_TRUE(value.has_value());
        EXPECT_TRUE(value->is_number_integer());
        EXPECT_FALSE(value->is_number_unsigned());
        EXPECT_FALSE(value->is_number_float());
        EXPECT_EQ(value->get<std::int64_t>(), c.expected);
    }

    struct Float {
        const char* text;
        double expected;
    };
    const Float floats[] = {
        {"1.5", 1.5}, {"1e3", 1000}, {"-0.0", -0.0}, {"2.0", 2}, {"1E-2", 0.01}};
    for (const Float& c : floats) {
        SCOPED_TRACE(c.text);
        const auto value = parse_strict_json(c.text);
        ASSERT_TRUE(value.has_value());
        EXPECT_TRUE(value->is_number_float());
        EXPECT_EQ(value->get<double>(), c.expected);
    }
}

} // namespace
