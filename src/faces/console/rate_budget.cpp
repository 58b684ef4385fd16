#include "console/rate_budget.h"

namespace harlune {

bool RateBudget::take(Clock::time_point now) {
    while (!spent_.empty() && now - spent_.front() >= window_) {
        spent_.pop_front();
    }
    if (spent_.size() >= per_window_) {
        return false;
    }
    spent_.push_back(now);
    return true;
}

} // namespace harlune
