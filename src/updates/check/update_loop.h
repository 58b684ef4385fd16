#pragma once

#include "core/outcome.h"

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace harlune {

struct LoopWaits {
    std::chrono::milliseconds first{std::chrono::seconds(60)};
    std::chrono::milliseconds between{std::chrono::hours(6)};
};

// The background check: the first after `first`, then one `between` after the end of each,
// until a check answers that updates are not enabled. A failed check is logged and tried again
// at the next turn. Runs on a thread of its own; ending the loop wakes it from its wait.
class UpdateLoop {
public:
    UpdateLoop(LoopWaits waits, std::function<Outcome()> check);
    ~UpdateLoop();
    UpdateLoop(const UpdateLoop&) = delete;
    UpdateLoop& operator=(const UpdateLoop&) = delete;

    void start();

private:
    void run();
    // False when the loop was ended during the wait.
    bool wait(std::chrono::milliseconds how_long);

    const LoopWaits waits_;
    const std::function<Outcome()> check_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool ending_ = false;
    std::thread thread_;
};

} // namespace harlune
