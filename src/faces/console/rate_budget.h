#pragma once

#include <chrono>
#include <cstddef>
#include <deque>

namespace harlune {

// How often something may happen: at most `per_window` times within any `window` of time.
class RateBudget {
public:
    using Clock = std::chrono::steady_clock;

    RateBudget(std::size_t per_window, Clock::duration window)
        : per_window_(per_window), window_(window) {}

    // Spends one at `now` when the budget has one left; whether it had.
    bool take(Clock::time_point now);

private:
    std::size_t per_window_;
    Clock::duration window_;
    std::deque<Clock::time_point> spent_;
};

} // namespace harlune
