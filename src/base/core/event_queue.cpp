#include "core/event_queue.h"

namespace harlune {

bool EventQueue::wait_for_room(std::unique_lock<std::mutex>& lock, bool grows) {
    if (grows) {
        room_.wait(lock, [this] {
            return closed_ || pending_.count() == 0 ||
                   (pending_.count() < kMaxEvents && pending_.bytes() < kMaxBytes);
        });
    }
    return !closed_;
}

void EventQueue::wake_if_new(bool was_empty) {
    if (was_empty && waker_) {
        waker_();
    }
}

bool EventQueue::push_agent_event(PageAgentEvent event) {
    std::unique_lock lock(mutex_);
    if (!wait_for_room(lock, !pending_.merges(event))) {
        return false;
    }
    const bool was_empty = pending_.empty();
    pending_.add_agent_event(std::move(event));
    wake_if_new(was_empty);
    return true;
}

bool EventQueue::push_notice(FaceEvent notice) {
    std::unique_lock lock(mutex_);
    if (!wait_for_room(lock, true)) {
        return false;
    }
    const bool was_empty = pending_.empty();
    pending_.add_notice(std::move(notice));
    wake_if_new(was_empty);
    return true;
}

void EventQueue::ask_tray_refresh() {
    std::lock_guard lock(mutex_);
    if (closed_) {
        return;
    }
    const bool was_empty = pending_.empty();
    pending_.ask_tray_refresh();
    wake_if_new(was_empty);
}

void EventQueue::set_waker(std::function<void()> waker) {
    std::lock_guard lock(mutex_);
    waker_ = std::move(waker);
}

PendingEvents::Batch EventQueue::take() {
    PendingEvents::Batch batch;
    {
        std::lock_guard lock(mutex_);
        batch = pending_.take();
    }
    room_.notify_all();
    return batch;
}

void EventQueue::close() {
    {
        std::lock_guard lock(mutex_);
        closed_ = true;
        waker_ = nullptr;
        pending_.take();
    }
    room_.notify_all();
}

} // namespace harlune
