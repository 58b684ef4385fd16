#pragma once

#include <chrono>

namespace harlune::agent {

// How long the agent waits before its next sync with the server. While syncs bring nothing new,
// each waits twice as long as the one before, up to twelve times the settings' period and not
// past a minute unless the period itself is longer; a sync that brings news goes back to the
// period. A quiet organisation then costs a sync a minute instead of twelve.
std::chrono::milliseconds next_sync_wait(std::chrono::milliseconds waited,
                                         std::chrono::milliseconds every, bool news);

} // namespace harlune::agent
