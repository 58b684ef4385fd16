#include "core/agent_state.h"
#include "core/app_state.h"
#include "core/guarded.h"
#include "core/records.h"
#include "json/strict_json.h"
#include "protocol/agent_line.h"

#include <QString>

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <ostream>
#include <string_view>

namespace harlune {

static void PrintTo(const NeedsYou& needs, std::ostream* os) {
    *os << "{inbox=" << needs.inbox << " sign_in_codes=" << needs.sign_in_codes
        << " approvals=" << needs.approvals << " tasks_done=" << needs.tasks_done << '}';
}

} // namespace harlune

namespace {

using harlune::AgentEvent;
using harlune::Capture;
using harlune::Guarded;
using harlune::NeedsYou;
using harlune::SharedRecord;
using harlune::Status;

// The event as the line reader hands it on: data with its repeated keys noted.
AgentEvent event(const char* name, std::string_view data) {
    auto noted = harlune::parse_json_noting_repeats(data);
    EXPECT_TRUE(noted.has_value()) << data;
    if (!noted) {
        return {QString::fromUtf8(name), nullptr, {}};
    }
    return {QString::fromUtf8(name), std::move(noted->value), std::move(noted->repeated)};
}

Status recording_status() {
    Status status;
    status.enrolled = true;
    status.running = true;
    status.connected = true;
    status.dashboard_url = QStringLiteral("https://console.example/org/1");
    status.capture = Capture{QStringLiteral("recording"), std::nullopt, 3};
    return status;
}

constexpr NeedsYou kKeptCounts{1, 2, 3, 4};

// The part of the shared record an agent event may change.
struct Kept {
    bool agent_down = false;
    std::optional<Status> status;
    NeedsYou counts;
    bool needs_seen = false;
    bool muted = false;

    friend bool operator==(const Kept&, const Kept&) = default;
};

void PrintTo(const Kept& kept, std::ostream* os) {
    *os << "{agent_down=" << kept.agent_down << " status=";
    if (kept.status) {
        *os << "{enrolled=" << kept.status->enrolled << " capture="
            << (kept.status->capture ? kept.status->capture->state.toStdString() : "none") << '}';
    } else {
        *os << "none";
    }
    *os << " counts=" << kept.counts.inbox << '/' << kept.counts.sign_in_codes << '/'
        << kept.counts.approvals << '/' << kept.counts.tasks_done
        << " needs_seen=" << kept.needs_seen << " muted=" << kept.muted << '}';
}

Kept unchanged(bool agent_down) {
    return {agent_down, recording_status(), kKeptCounts, true, true};
}
Kept status_now(Status status) {
    return {true, std::move(status), kKeptCounts, true, true};
}
Kept counts_now(NeedsYou counts) {
    return {true, recording_status(), counts, true, true};
}

TEST(AgentEvents, ChangeTheSharedRecordByName) {
    Status connected_off;
    connected_off.enrolled = true;
    connected_off.capture = Capture{QStringLiteral("off"), std::nullopt, 0};
    Status not_enrolled;

    struct Case {
        const char* name;
        bool agent_down_before;
        const char* event;
        std::string_view data;
        Kept expected;
    };
    const Case cases[] = {
        {"ready clears agent_down", true, "ready", "null", unchanged(false)},
        {"ready with data", true, "ready", R"({"version":"1"})", unchanged(false)},
        {"agent_down sets it", false, "agent_down", R"("the agent keeps stopping")",
         unchanged(true)},
        {"readable status replaces", true, "status",
         R"({"enrolled":true,"capture":{"state":"off"}})", status_now(connected_off)},
        {"readable status replaces whole", true, "status", "{}", status_now(not_enrolled)},
        {"status without capture state", true, "status",
         R"({"enrolled":false,"capture":{"queued":1}})", unchanged(true)},
        {"status with a repeated kept key", true, "status",
         R"({"enrolled":false,"enrolled":false})", unchanged(true)},
        {"status with a repeated key in capture", true, "status",
         R"({"capture":{"state":"off","state":"off"}})", unchanged(true)},
        {"status with data null", true, "status", "null", unchanged(true)},
        {"readable needs_you replaces counts", true, "needs_you",
         R"({"inbox":9,"roles":["owner"]})", counts_now({9, 0, 0, 0})},
        {"needs_you with a negative count", true, "needs_you", R"({"inbox":9,"tasks_done":-1})",
         unchanged(true)},
        {"needs_you with a repeated count", true, "needs_you", R"({"inbox":9,"inbox":9})",
         unchanged(true)},
        {"agent_restarting", false, "agent_restarting", "null", unchanged(false)},
        {"name in another case", true, "Ready", "null", unchanged(true)},
        {"other name with status data", true, "status_changed", R"({"enrolled":false})",
         unchanged(true)},
        {"other name with counts", false, "needs", R"({"inbox":9})", unchanged(false)},
        {"empty name", true, "", R"({"enrolled":false})", unchanged(true)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Guarded<SharedRecord> shared;
        shared.with([&c](SharedRecord& record) {
            record.agent_down = c.agent_down_before;
            record.status = recording_status();
            record.inbox = kKeptCounts.inbox;
            record.sign_in_codes = kKeptCounts.sign_in_codes;
            record.approvals = kKeptCounts.approvals;
            record.tasks_done = kKeptCounts.tasks_done;
            record.needs_seen = true;
            record.muted = true;
        });

        harlune::apply_agent_event(shared, event(c.event, c.data));

        const Kept after = shared.with([](const SharedRecord& record) {
            return Kept{record.agent_down,
                        record.status,
                        {record.inbox, record.sign_in_codes, record.approvals, record.tasks_done},
                        record.needs_seen,
                        record.muted};
        });
        EXPECT_EQ(after, c.expected);
    }
}

TEST(AgentEvents, RecordNeedsYouKeepsCountsAndReportsTheChange) {
    struct Case {
        const char* name;
        NeedsYou stored;
        bool needs_seen;
        bool muted;
        NeedsYou incoming;
        std::uint64_t expected_baseline;
    };
    const Case cases[] = {
        {"first event is its own baseline", {0, 0, 0, 0}, false, false, {1, 0, 2, 5}, 5},
        {"first event ignores a stored total", {0, 0, 0, 3}, false, false, {0, 0, 0, 5}, 5},
        {"later event rises from the stored total", {4, 1, 0, 5}, true, false, {2, 3, 1, 7}, 5},
        {"later event with a lower total", {0, 0, 0, 9}, true, false, {0, 0, 0, 2}, 9},
        {"muted is reported", {1, 1, 1, 1}, true, true, {1, 1, 1, 1}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SharedRecord record;
        record.inbox = c.stored.inbox;
        record.sign_in_codes = c.stored.sign_in_codes;
        record.approvals = c.stored.approvals;
        record.tasks_done = c.stored.tasks_done;
        record.needs_seen = c.needs_seen;
        record.muted = c.muted;

        const auto change = harlune::record_needs_you(record, c.incoming);

        EXPECT_EQ(change.previous.inbox, c.stored.inbox);
        EXPECT_EQ(change.previous.sign_in_codes, c.stored.sign_in_codes);
        EXPECT_EQ(change.previous.approvals, c.stored.approvals);
        EXPECT_EQ(change.tasks_baseline, c.expected_baseline);
        EXPECT_EQ(change.current, c.incoming);
        EXPECT_EQ(change.muted, c.muted);

        EXPECT_EQ(
            NeedsYou({record.inbox, record.sign_in_codes, record.approvals, record.tasks_done}),
            c.incoming);
        EXPECT_TRUE(record.needs_seen);
        EXPECT_EQ(record.muted, c.muted);
    }
}

TEST(AgentEvents, TheFirstCountsAreTheBaselineOfTheNext) {
    Guarded<SharedRecord> shared;
    harlune::apply_agent_event(shared, event("needs_you", R"({"tasks_done":5})"));
    const auto change = shared.with([](SharedRecord& record) {
        return harlune::record_needs_you(record, {0, 0, 0, 7});
    });
    EXPECT_EQ(change.tasks_baseline, 5u);
    EXPECT_EQ(change.current.tasks_done, 7u);
}

} // namespace
