#include "check/update_loop.h"

#include "check/log_category.h"

namespace harlune {

namespace {

// Only an answer that says so in as many words ends the loop.
bool updates_enabled(const nlohmann::json& answer) {
    if (!answer.is_object()) {
        return true;
    }
    return !answer.contains("enabled") || answer.at("enabled") != false;
}

} // namespace

UpdateLoop::UpdateLoop(LoopWaits waits, std::function<Outcome()> check)
    : waits_(waits), check_(std::move(check)) {}

UpdateLoop::~UpdateLoop() {
    {
        const std::lock_guard lock(mutex_);
        ending_ = true;
    }
    wake_.notify_all();
    if (thread_.joinable()) {
        thread_.join();
    }
}

void UpdateLoop::start() {
    thread_ = std::thread([this] { run(); });
}

void UpdateLoop::run() {
    if (!wait(waits_.first)) {
        return;
    }
    while (true) {
        const Outcome outcome = check_();
        if (!outcome.answered) {
            // An update was installed: the program is restarting.
            return;
        }
        if (!outcome.ok) {
            qCWarning(lcUpdates).noquote() << outcome.failure;
        } else if (!updates_enabled(outcome.value)) {
            return;
        }
        if (!wait(waits_.between)) {
            return;
        }
    }
}

bool UpdateLoop::wait(std::chrono::milliseconds how_long) {
    std::unique_lock lock(mutex_);
    return !wake_.wait_for(lock, how_long, [this] { return ending_; });
}

} // namespace harlune
