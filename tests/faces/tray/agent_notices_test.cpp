#include "core/app_state.h"
#include "core/event_queue.h"
#include "json/strict_json.h"
#include "support/qt_printing.h"
#include "tray/agent_event_handler.h"

#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace {

using harlune::AgentEvent;
using harlune::EventQueue;
using harlune::Guarded;
using harlune::Lang;
using harlune::SharedRecord;

struct Line {
    const char* name;
    const char* data;
};

struct SequenceCase {
    std::string name;
    std::vector<Line> lines;
    // What the host's events carried, in order: "notice PATH", "agent NAME", "refresh".
    std::vector<const char*> emitted;
};

void PrintTo(const SequenceCase& c, std::ostream* os) {
    *os << c.name;
}

// What the UI thread takes from the queue, as "notice PATH", "agent NAME", "message TITLE" and
// "refresh".
QStringList delivered(EventQueue& queue) {
    QStringList seen;
    const harlune::PendingEvents::Batch batch = queue.take();
    for (const harlune::FaceEvent& event : batch.events) {
        if (const auto* agent = std::get_if<harlune::PageAgentEvent>(&event)) {
            seen << QStringLiteral("agent ") + agent->name;
        } else if (const auto* notice = std::get_if<harlune::NeedsYouNoticeEvent>(&event)) {
            seen << QStringLiteral("notice ") + notice->path;
        } else if (const auto* message = std::get_if<harlune::TrayMessageEvent>(&event)) {
            seen << QStringLiteral("message ") + message->title;
        }
    }
    if (batch.tray_refresh) {
        seen << QStringLiteral("refresh");
    }
    return seen;
}

std::shared_ptr<Guarded<SharedRecord>> muted_english() {
    auto shared = std::make_shared<Guarded<SharedRecord>>();
    shared->with([](SharedRecord& record) {
        record.muted = true;
        record.lang = Lang::En;
    });
    return shared;
}

void handle(const harlune::AgentEventHandler& handler, const Line& line) {
    auto noted = harlune::parse_json_noting_repeats(line.data);
    ASSERT_TRUE(noted.has_value()) << line.data;
    handler(AgentEvent{QString::fromUtf8(line.name), noted->value, noted->repeated});
}

class AgentNotices : public testing::TestWithParam<SequenceCase> {};

// Muted throughout, so that no notification reaches the desktop of whoever runs the tests; the
// page must be told about each notice all the same. The UI thread takes each event before the
// next comes, as it does when the agent is not hurried.
TEST_P(AgentNotices, TellThePageWhatStartedToWait) {
    auto queue = std::make_shared<EventQueue>();
    const auto handler = harlune::agent_event_handler(muted_english(), queue);
    QStringList seen;
    for (const Line& line : GetParam().lines) {
        handle(handler, line);
        seen << delivered(*queue);
    }

    QStringList want;
    for (const char* entry : GetParam().emitted) {
        want << QString::fromUtf8(entry);
    }
    EXPECT_EQ(seen, want);
}

// Events that come faster than the UI thread takes them: each notice and each event stays, in
// order; only a status right after a status stands for it, and never an unreadable one for a
// readable one. One tray refresh.
TEST(AgentEventsInAHurry, KeepEveryNoticeAndEveryEventButStatusesInARow) {
    auto shared = muted_english();
    auto queue = std::make_shared<EventQueue>();
    const auto handler = harlune::agent_event_handler(shared, queue);
    for (const Line& line : std::vector<Line>{{"status", R"({"enrolled":false})"},
                                              {"status", R"({"capture":{}})"},
                                              {"needs_you", R"({"inbox":1})"},
                                              {"status", R"({"enrolled":true})"},
                                              {"needs_you", R"({"inbox":0})"},
                                              {"ready", "null"},
                                              {"needs_you", R"({"inbox":2})"}}) {
        handle(handler, line);
    }
    EXPECT_EQ(delivered(*queue), (QStringList{"agent status", "notice /inbox", "agent needs_you",
                                              "agent status", "agent needs_you", "agent ready",
                                              "notice /inbox", "agent needs_you", "refresh"}));
    // The state itself took every event in turn.
    EXPECT_EQ(shared->with([](const SharedRecord& record) { return record.inbox; }), 2u);
    EXPECT_TRUE(delivered(*queue).isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Sequences, AgentNotices,
    testing::Values(
        SequenceCase{"CodesAndInboxAtStartGiveOneNotice",
                     {{"needs_you", R"({"sign_in_codes":1,"inbox":4})"}},
                     {"notice /sign-in-codes", "agent needs_you", "refresh"}},
        SequenceCase{"SameCountsTwice",
                     {{"needs_you", R"({"inbox":1})"}, {"needs_you", R"({"inbox":1})"}},
                     {"notice /inbox", "agent needs_you", "refresh", "agent needs_you", "refresh"}},
        SequenceCase{"FirstTasksAreNotAnnounced",
                     {{"needs_you", R"({"tasks_done":5})"}, {"needs_you", R"({"tasks_done":7})"}},
                     {"agent needs_you", "refresh", "notice /work", "agent needs_you", "refresh"}},
        SequenceCase{"FallThenRise",
                     {{"needs_you", R"({"inbox":2})"},
                      {"needs_you", R"({"inbox":1})"},
                      {"needs_you", R"({"inbox":2})"}},
                     {"notice /inbox", "agent needs_you", "refresh", "agent needs_you", "refresh",
                      "notice /inbox", "agent needs_you", "refresh"}},
        SequenceCase{"UnreadableCountsChangeNothing",
                     {{"needs_you", R"({"inbox":-1})"}, {"needs_you", R"({"inbox":0})"}},
                     {"agent needs_you", "refresh", "agent needs_you", "refresh"}},
        SequenceCase{"OtherEventsRaiseNothing",
                     {{"status", R"({"enrolled":true})"}, {"agent_down", "{}"}},
                     {"agent status", "refresh", "agent agent_down", "refresh"}}),
    [](const testing::TestParamInfo<SequenceCase>& param) { return param.param.name; });

} // namespace
