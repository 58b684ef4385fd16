#pragma once

#include <cstdint>
#include <functional>

namespace harlune::console {

// Seconds since 1970. Every expiry reads the time through one of these, so tests can set it.
using Clock = std::function<std::int64_t()>;

Clock system_clock();

} // namespace harlune::console
