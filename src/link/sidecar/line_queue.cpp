#include "sidecar/line_queue.h"

namespace harlune {

bool LineQueue::push(QByteArray line) {
    {
        std::lock_guard lock(mutex_);
        if (writer_gone_ || closed_) {
            return false;
        }
        lines_.push_back(std::move(line));
    }
    ready_.notify_one();
    return true;
}

std::optional<QByteArray> LineQueue::pop() {
    std::unique_lock lock(mutex_);
    ready_.wait(lock, [this] { return !lines_.empty() || closed_; });
    if (lines_.empty()) {
        return std::nullopt;
    }
    QByteArray line = std::move(lines_.front());
    lines_.pop_front();
    return line;
}

void LineQueue::close() {
    {
        std::lock_guard lock(mutex_);
        closed_ = true;
    }
    ready_.notify_all();
}

void LineQueue::mark_writer_gone() {
    std::lock_guard lock(mutex_);
    writer_gone_ = true;
    lines_.clear();
}

} // namespace harlune
