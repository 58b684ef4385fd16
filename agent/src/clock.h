#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace harlune::agent {

// Seconds since 1970 (UTC). Handed in rather than read where it is needed, so that the state
// machine and its tests agree on what "now" is.
using Clock = std::function<std::int64_t()>;

Clock system_clock();

// "2026-12-13T11:00:00Z": whole seconds, always UTC.
std::string iso_utc(std::int64_t seconds);

// An ISO 8601 date and time; nullopt when the text is not one.
std::optional<std::int64_t> parse_iso(std::string_view text);

} // namespace harlune::agent
