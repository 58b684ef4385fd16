#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string_view>

// How long a test waits for what a program does before it gives up: long, since a machine
// busy with other work can be many times slower than an idle one, and a wait that is met ends
// at once anyway. HARLUNE_TEST_TIME_SCALE multiplies every wait (2 doubles them).
inline constexpr std::chrono::milliseconds kUsualWait{30000};

// `usual` times the scale.
std::chrono::milliseconds patience(std::chrono::milliseconds usual = kUsualWait);
int patience_ms(std::chrono::milliseconds usual = kUsualWait);

// Asks `ready` again and again until it holds or `timeout` (scaled) has passed. The failure
// says what was waited for and how long.
[[nodiscard]] testing::AssertionResult wait_until(std::string_view what,
                                                  const std::function<bool()>& ready,
                                                  std::chrono::milliseconds timeout = kUsualWait);
