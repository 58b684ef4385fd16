#pragma once

#include "core/pending_events.h"

#include <condition_variable>
#include <cstddef>
#include <functional>
#include <mutex>

namespace harlune {

// The hand-off of the agent's events from the thread that reads the agent to the UI thread,
// merged as PendingEvents says. An agent that sends faster than the UI takes its events meets a
// full queue: the reading thread then waits, and the agent with it, instead of the host's memory
// growing or an event being dropped. Waiting holds no lock.
class EventQueue {
public:
    // At most this many waiting events, or this much data, before a new one waits for room.
    static constexpr std::size_t kMaxEvents = 256;
    static constexpr std::size_t kMaxBytes = 32 * 1024 * 1024;

    // False once closed: nothing is delivered any more.
    bool push_agent_event(PageAgentEvent event);
    bool push_notice(FaceEvent notice);
    void ask_tray_refresh();

    // Called, from the pushing thread and under the queue's lock, when something waits where
    // nothing did: it must only post the delivery, never run it.
    void set_waker(std::function<void()> waker);

    // Everything waiting, for the UI thread; room for new events again.
    PendingEvents::Batch take();

    // Nothing more is delivered; waiting pushes return at once.
    void close();

private:
    // Waits for room unless the queue is closed; whether it is open.
    bool wait_for_room(std::unique_lock<std::mutex>& lock, bool grows);
    void wake_if_new(bool was_empty);

    std::mutex mutex_;
    std::condition_variable room_;
    PendingEvents pending_;
    std::function<void()> waker_;
    bool closed_ = false;
};

} // namespace harlune
