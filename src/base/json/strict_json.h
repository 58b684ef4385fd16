#pragma once

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace harlune {

// A key that appeared more than once in one object: the object's place as a JSON pointer
// ("" for the top, "/data/capture" further in) and the key.
struct RepeatedKey {
    std::string object;
    std::string key;

    friend bool operator==(const RepeatedKey&, const RepeatedKey&) = default;
};

struct NotedJson {
    nlohmann::json value; // a repeated key holds its last value
    std::vector<RepeatedKey> repeated;
};

// Reads one JSON value and nothing after it but white space, and notes every repeated key
// instead of silently keeping one of the values. Integers keep their exact type: non-negative
// ones read as unsigned 64-bit, so ids above 2^53 survive.
std::optional<NotedJson> parse_json_noting_repeats(std::string_view text,
                                                   std::string* error = nullptr);

// The same reader, refusing any repeated key anywhere.
std::optional<nlohmann::json> parse_strict_json(std::string_view text,
                                                std::string* error = nullptr);

// Whether the object at `object` repeated one of `keys`.
bool repeats_any(const std::vector<RepeatedKey>& repeated, std::string_view object,
                 std::initializer_list<std::string_view> keys);

} // namespace harlune
