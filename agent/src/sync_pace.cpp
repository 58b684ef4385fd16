#include "sync_pace.h"

#include <algorithm>

namespace harlune::agent {

namespace {

constexpr int kSlowestFactor = 12;
constexpr std::chrono::milliseconds kSlowestQuiet{60'000};

} // namespace

std::chrono::milliseconds next_sync_wait(std::chrono::milliseconds waited,
                                         std::chrono::milliseconds every, bool news) {
    if (news) {
        return every;
    }
    const auto slowest = std::max(every, std::min(every * kSlowestFactor, kSlowestQuiet));
    return std::clamp(waited * 2, every, slowest);
}

} // namespace harlune::agent
