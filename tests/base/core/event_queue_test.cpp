#include "core/event_pump.h"
#include "core/event_queue.h"
#include "core/host_events.h"

#include <QCoreApplication>
#include <QDeadlineTimer>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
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

PageAgentEvent status(const char* data, bool readable = true) {
    return {QStringLiteral("status"), QByteArray(data),
            readable ? PageAgentEvent::Standing::Readable : PageAgentEvent::Standing::Unreadable};
}

// Only where the agent stands now is merged, and only with the status right before it: every
// other event, and the order of all, reach the page as they came.
TEST(PendingEvents, MergeOnlyConsecutiveStatusesAndNeverHideAReadableOne) {
    const FaceEvent notice = NeedsYouNoticeEvent{QStringLiteral("/inbox")};
    struct Case {
        const char* name;
        std::vector<FaceEvent> added;
        std::vector<FaceEvent> delivered;
    };
    const Case cases[] = {
        {"the latest of consecutive statuses",
         {status("1"), status("2"), status("3")},
         {status("3")}},
        {"an unreadable status never hides a readable one before it",
         {status("1"), status("[]", false), status("2"), status("{}", false)},
         {status("2")}},
        {"an unreadable status stands for an unreadable one",
         {status("[]", false), status("{}", false)},
         {status("{}", false)}},
        {"a readable status stands for an unreadable one",
         {status("[]", false), status("1")},
         {status("1")}},
        {"statuses apart are each delivered, in order",
         {status("1"), agent("needs_you", "{}"), status("2"), notice, status("3")},
         {status("1"), agent("needs_you", "{}"), status("2"), notice, status("3")}},
        {"every other event, each one, in order",
         {agent("progress", "1"), agent("progress", "2"), agent("link_refused", "\"first\""),
          agent("link"), agent("link_refused", "\"second\""), agent("ready", "{\"a\":1}"),
          agent("ready"), agent("needs_you", "{\"inbox\":1}"), agent("needs_you", "[]"),
          agent("agent_down"), agent("agent_down")},
         {agent("progress", "1"), agent("progress", "2"), agent("link_refused", "\"first\""),
          agent("link"), agent("link_refused", "\"second\""), agent("ready", "{\"a\":1}"),
          agent("ready"), agent("needs_you", "{\"inbox\":1}"), agent("needs_you", "[]"),
          agent("agent_down"), agent("agent_down")}},
        {"an event named status that the host did not stand for is not merged",
         {agent("status", "1"), agent("status", "2")},
         {agent("status", "1"), agent("status", "2")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PendingEvents pending;
        std::size_t bytes = 0;
        for (const FaceEvent& event : c.added) {
            if (const auto* a = std::get_if<PageAgentEvent>(&event)) {
                pending.add_agent_event(*a);
            } else {
                pending.add_notice(event);
            }
        }
        for (const FaceEvent& event : c.delivered) {
            if (const auto* a = std::get_if<PageAgentEvent>(&event)) {
                bytes += static_cast<std::size_t>(a->data.size());
            }
        }
        EXPECT_EQ(pending.count(), c.delivered.size());
        EXPECT_EQ(pending.bytes(), bytes);
        EXPECT_EQ(pending.take().events, c.delivered);
        EXPECT_TRUE(pending.empty());
        EXPECT_EQ(pending.bytes(), 0u);
    }
}

TEST(PendingEvents, AskForOneTrayRefreshPerDelivery) {
    PendingEvents pending;
    EXPECT_TRUE(pending.empty());
    pending.ask_tray_refresh();
    pending.ask_tray_refresh();
    EXPECT_FALSE(pending.empty());
    const PendingEvents::Batch batch = pending.take();
    EXPECT_TRUE(batch.tray_refresh);
    EXPECT_TRUE(batch.events.empty());
    EXPECT_TRUE(pending.empty());
}

TEST(EventQueue, WakesTheUiThreadOnceUntilItTakes) {
    EventQueue queue;
    int wakes = 0;
    queue.set_waker([&wakes] { ++wakes; });
    queue.push_agent_event(status("1"));
    queue.ask_tray_refresh();
    queue.push_agent_event(agent("ready"));
    EXPECT_EQ(wakes, 1);
    EXPECT_EQ(queue.take().events.size(), 2u);
    queue.ask_tray_refresh();
    EXPECT_EQ(wakes, 2);
}

// A pusher that finds the queue full waits for the UI thread to take, instead of growing it or
// dropping an event; a status that takes the place of the one waiting last never waits.
TEST(EventQueue, AFullQueueHoldsThePusherUntilTheUiThreadTakes) {
    EventQueue queue;
    std::promise<void> full;
    std::thread pusher([&] {
        for (std::size_t i = 1; i < EventQueue::kMaxEvents; ++i) {
            ASSERT_TRUE(queue.push_agent_event(agent(std::to_string(i).c_str())));
        }
        ASSERT_TRUE(queue.push_agent_event(status("1")));
        ASSERT_TRUE(queue.push_agent_event(status("2")));
        full.set_value();
        EXPECT_TRUE(queue.push_agent_event(agent("one more")));
    });
    full.get_future().wait();
    // Taken while the pusher is on its way with one more: that one must wait for the next take.
    const PendingEvents::Batch first = queue.take();
    pusher.join();
    EXPECT_EQ(first.events.size(), EventQueue::kMaxEvents);
    EXPECT_EQ(first.events.front(), FaceEvent(agent("1")));
    EXPECT_EQ(first.events.back(), FaceEvent(status("2")));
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

// The page reads its events in a process of its own: a delivery waits until the faces have taken
// the one before it in, so that a flood waits in the agent, not in messages the host holds.
class Pumped : public testing::Test {
protected:
    void SetUp() override {
        if (QCoreApplication::instance() == nullptr) {
            app_ = std::make_unique<QCoreApplication>(argc_, argv_);
        }
        QObject::connect(&events_, &harlune::HostEvents::agentEvent,
                         [this](const QString& name, const QByteArray&) { names_ << name; });
    }

    // Runs what is posted until `done` holds or a minute has passed.
    bool run_until(const std::function<bool()>& done) {
        const QDeadlineTimer deadline(std::chrono::minutes(1));
        while (!done() && !deadline.hasExpired()) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        }
        return done();
    }

    // Runs everything posted so far, and what that posts in turn.
    static void run_posted() {
        for (int i = 0; i < 3; ++i) {
            QCoreApplication::sendPostedEvents();
            QCoreApplication::processEvents();
        }
    }

    int argc_ = 1;
    char name_[8] = "test";
    char* argv_[2] = {name_, nullptr};
    std::unique_ptr<QCoreApplication> app_;
    std::shared_ptr<EventQueue> queue_ = std::make_shared<EventQueue>();
    harlune::HostEvents events_;
    QStringList names_;
};

TEST_F(Pumped, ADeliveryWaitsForTheOneBeforeToBeTakenIn) {
    harlune::EventPump pump(queue_, events_, std::chrono::milliseconds(0));
    std::vector<std::function<void()>> asked;
    pump.set_pacer([&asked](std::function<void()> taken) { asked.push_back(std::move(taken)); },
                   std::chrono::hours(1));

    queue_->push_agent_event(agent("first"));
    ASSERT_TRUE(run_until([&] { return names_.size() == 1; }));
    queue_->push_agent_event(agent("second"));
    queue_->push_agent_event(agent("third"));
    run_posted();
    EXPECT_EQ(names_, QStringList{"first"});
    ASSERT_EQ(asked.size(), 1u);

    asked[0]();
    ASSERT_TRUE(run_until([&] { return names_.size() == 3; }));
    EXPECT_EQ(names_, (QStringList{"first", "second", "third"}));
    ASSERT_EQ(asked.size(), 2u);

    // A late word about an earlier delivery does not stand for the latest.
    queue_->push_agent_event(agent("fourth"));
    asked[0]();
    run_posted();
    EXPECT_EQ(names_.size(), 3);
    asked[1]();
    ASSERT_TRUE(run_until([&] { return names_.size() == 4; }));
}

TEST_F(Pumped, APacerThatNeverAnswersHoldsDeliveriesOnlyForItsLimit) {
    harlune::EventPump pump(queue_, events_, std::chrono::milliseconds(0));
    int asked = 0;
    pump.set_pacer([&asked](const std::function<void()>&) { ++asked; },
                   std::chrono::milliseconds(20));
    for (const char* name : {"first", "second", "third"}) {
        queue_->push_agent_event(agent(name));
        ASSERT_TRUE(run_until([&] { return names_.contains(QString::fromUtf8(name)); }));
    }
    EXPECT_EQ(names_, (QStringList{"first", "second", "third"}));
    EXPECT_EQ(asked, 3);
}

} // namespace
