#include "core/event_queue.h"

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <thread>

namespace {

using harlune::EventQueue;
using harlune::FaceEvent;
using harlune::NeedsYouNoticeEvent;
using harlune::PageAgentEvent;
using harlune::PendingEvents;

PageAgentEvent agent(const char* name, const char* data = "null") {
    return {QString::fromUtf8(name), QByteArray(data)};
}

TEST(PendingEvents, KeepTheLatestEventOfEachNameInTheOrderOfTheLastWord) {
    PendingEvents pending;
    EXPECT_TRUE(pending.empty());
    pending.add_agent_event(agent("status", "1"));
    pending.add_agent_event(agent("agent_down"));
    pending.add_notice(NeedsYouNoticeEvent{QStringLiteral("/inbox")});
    pending.add_agent_event(agent("status", "2"));
    pending.add_agent_event(agent("ready"));
    pending.add_notice(NeedsYouNoticeEvent{QStringLiteral("/inbox")});
    pending.add_agent_event(agent("status", "333"));
    EXPECT_EQ(pending.count(), 5u);
    EXPECT_EQ(pending.bytes(), 4u + 4u + 3u); // null, null and 333
    EXPECT_TRUE(pending.holds_agent_event(QStringLiteral("ready")));
    EXPECT_FALSE(pending.holds_agent_event(QStringLiteral("needs_you")));

    const PendingEvents::Batch batch = pending.take();
    const std::vector<FaceEvent> expected = {
        agent("agent_down"), NeedsYouNoticeEvent{QStringLiteral("/inbox")}, agent("ready"),
        NeedsYouNoticeEvent{QStringLiteral("/inbox")}, agent("status", "333")};
    EXPECT_EQ(batch.events, expected);
    EXPECT_FALSE(batch.tray_refresh);
    EXPECT_TRUE(pending.empty());
    EXPECT_EQ(pending.bytes(), 0u);

    pending.ask_tray_refresh();
    pending.ask_tray_refresh();
    EXPECT_FALSE(pending.empty());
    EXPECT_TRUE(pending.take().tray_refresh);
    EXPECT_TRUE(pending.empty());
}

TEST(EventQueue, WakesTheUiThreadOnceUntilItTakes) {
    EventQueue queue;
    int wakes = 0;
    queue.set_waker([&wakes] { ++wakes; });
    queue.push_agent_event(agent("status"));
    queue.ask_tray_refresh();
    queue.push_agent_event(agent("ready"));
    EXPECT_EQ(wakes, 1);
    EXPECT_EQ(queue.take().events.size(), 2u);
    queue.ask_tray_refresh();
    EXPECT_EQ(wakes, 2);
}

// A pusher that finds the queue full waits for the UI thread to take, instead of growing it;
// an event that replaces one already waiting never waits.
TEST(EventQueue, AFullQueueHoldsThePusherUntilTheUiThreadTakes) {
    EventQueue queue;
    std::promise<void> full;
    std::thread pusher([&] {
        for (std::size_t i = 0; i < EventQueue::kMaxEvents; ++i) {
            ASSERT_TRUE(queue.push_agent_event(agent(std::to_string(i).c_str())));
        }
        ASSERT_TRUE(queue.push_agent_event(agent("0", "\"replaced\"")));
        full.set_value();
        EXPECT_TRUE(queue.push_agent_event(agent("one more")));
    });
    full.get_future().wait();
    // Taken while the pusher is on its way with one more: that one must wait for the next take.
    const PendingEvents::Batch first = queue.take();
    pusher.join();
    EXPECT_EQ(first.events.size(), EventQueue::kMaxEvents);
    EXPECT_EQ(first.events.back(), FaceEvent(agent("0", "\"replaced\"")));
    EXPECT_EQ(queue.take().events, std::vector<FaceEvent>{agent("one more")});
}

TEST(EventQueue, ClosingLetsAWaitingPusherGoAndDeliversNothingMore) {
    EventQueue queue;
    for (std::size_t i = 0; i < EventQueue::kMaxEvents; ++i) {
        queue.push_notice(NeedsYouNoticeEvent{QStringLiteral("/inbox")});
    }
    std::thread pusher([&] { EXPECT_FALSE(queue.push_notice(NeedsYouNoticeEvent{})); });
    queue.close();
    pusher.join();
    EXPECT_FALSE(queue.push_agent_event(agent("status")));
    EXPECT_TRUE(queue.take().events.empty());
}

} // namespace
