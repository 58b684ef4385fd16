#pragma once

#include "json/repeated_keys.h"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace harlune {

// How deep containers may nest in any JSON the host reads: far more than any of its records
// needs, and shallow enough that copying or writing a value, which recurses, stays cheap.
inline constexpr std::size_t kMaxJsonNesting = 512;

struct NotedJson {
    nlohmann::json value; // a repeated key holds its last value
    RepeatedKeys repeated;
};

// Reads one JSON value and nothing after it but white space, and notes every repeated key
// instead of silently keeping one of the values. Integers keep their exact type: non-negative
// ones read as unsigned 64-bit, so ids above 2^53 survive. Containers nested deeper than
// kMaxJsonNesting are refused. Memory grows with the text, and the reading itself never
// recurses.
std::optional<NotedJson> parse_json_noting_repeats(std::string_view text,
                                                   std::string* error = nullptr);

// The same reader, refusing any repeated key anywhere.
std::optional<nlohmann::json> parse_strict_json(std::string_view text,
                                                std::string* error = nullptr);

} // namespace harlune
