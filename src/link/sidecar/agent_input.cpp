#include "sidecar/agent_input.h"

#include "platform/child_process.h"

namespace harlune {

AgentInput::AgentInput(std::shared_ptr<platform::ChildProcess> process)
    : process_(std::move(process)) {}

bool AgentInput::send(std::string_view line) {
    {
        std::lock_guard lock(mutex_);
        if (closing_ || ended_) {
            return false;
        }
        // Behind a backlog a line waits its turn; otherwise it goes at once, without waiting.
        std::size_t written = 0;
        if (backlog_.empty()) {
            std::error_code error;
            written = process_->write_input_now(line.data(), line.size(), error);
            if (error) {
                ended_ = true;
                return false;
            }
            if (written == line.size()) {
                return true;
            }
        }
        backlog_.append(line.substr(written));
    }
    backlog_waiting_.notify_one();
    return true;
}

void AgentInput::close() {
    {
        std::lock_guard lock(mutex_);
        closing_ = true;
    }
    backlog_waiting_.notify_one();
}

// Writes what fits of the backlog; false when the input has failed.
bool AgentInput::write_backlog() {
    std::error_code error;
    const std::size_t written = process_->write_input_now(backlog_.data(), backlog_.size(), error);
    if (error) {
        return false;
    }
    backlog_.erase(0, written);
    return true;
}

void AgentInput::flush() {
    std::unique_lock lock(mutex_);
    while (true) {
        backlog_waiting_.wait(lock, [this] { return !backlog_.empty() || closing_; });
        if (backlog_.empty()) {
            break;
        }
        // Waited for without the lock, so that callers keep adding to the backlog meanwhile.
        lock.unlock();
        process_->wait_input_room();
        lock.lock();
        if (!write_backlog()) {
            break;
        }
    }
    // Closed under the lock: no caller is writing, and none will.
    ended_ = true;
    backlog_.clear();
    process_->close_input();
}

} // namespace harlune
