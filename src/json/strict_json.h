#pragma once

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <string_view>

namespace harlune {

// Reads one JSON value and nothing after it but white space. Unlike the library's own reader it
// refuses an object that repeats a key, instead of silently keeping one of the values.
// Integers keep their exact type: non-negative ones read as unsigned 64-bit, so ids above 2^53
// survive.
std::optional<nlohmann::json> parse_strict_json(std::string_view text,
                                                std::string* error = nullptr);

} // namespace harlune
