#pragma once

#include <chrono>
#include <cstddef>
#include <deque>

namespace harlune {

// How often a view may hand addresses to the system: at most `per_window` times within any
// `window` of time.
class OpenerBudget {
public:
    using Clock = std::chrono::steady_clock;

    static constexpr std::size_t kPerMinute = 5;

    explicit OpenerBudget(std::size_t per_window = kPerMinute,
                          Clock::duration window = std::chrono::minutes(1))
        : per_window_(per_window), window_(window) {}

    // Spends one opening at `now` when the budget has one left; whether it had.
    bool take(Clock::time_point now);

private:
    std::size_t per_window_;
    Clock::duration window_;
    std::deque<Clock::time_point> spent_;
};

} // namespace harlune
