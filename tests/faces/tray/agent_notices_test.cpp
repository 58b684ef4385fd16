#include "core/app_state.h"
#include "core/host_events.h"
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
using harlune::EventSink;
using harlune::Guarded;
using harlune::HostEvents;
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

class AgentNotices : public testing::TestWithParam<SequenceCase> {};

// Muted throughout, so that no notification reaches the desktop of whoever runs the tests; the
// page must be told about each notice all the same.
TEST_P(AgentNotices, TellThePageWhatStartedToWait) {
    auto shared = std::make_shared<Guarded<SharedRecord>>();
    shared->with([](SharedRecord& record) {
        record.muted = true;
        record.lang = Lang::En;
    });
    HostEvents events;
    auto sink = std::make_shared<EventSink>(&events);
    QStringList seen;
    QObject::connect(&events, &HostEvents::needsYouNotice,
                     [&seen](const QString& path) { seen << QStringLiteral("notice ") + path; });
    QObject::connect(&events, &HostEvents::agentEvent,
                     [&seen](const QString& name, const QByteArray&) {
                         seen << QStringLiteral("agent ") + name;
                     });
    QObject::connect(&events, &HostEvents::trayRefreshRequested,
                     [&seen] { seen << QStringLiteral("refresh"); });
    QObject::connect(&events, &HostEvents::trayMessage,
                     [&seen](const QString& title, const QString&) {
                         seen << QStringLiteral("message ") + title;
                     });

    const auto handler = harlune::agent_event_handler(shared, sink);
    for (const Line& line : GetParam().lines) {
        auto noted = harlune::parse_json_noting_repeats(line.data);
        ASSERT_TRUE(noted.has_value()) << line.data;
        handler(AgentEvent{QString::fromUtf8(line.name), noted->value, noted->repeated});
    }

    QStringList want;
    for (const char* entry : GetParam().emitted) {
        want << QString::fromUtf8(entry);
    }
    EXPECT_EQ(seen, want);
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
