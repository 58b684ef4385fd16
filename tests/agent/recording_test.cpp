// The recording state machine on its own: what each thing a person asks for does in each state.

#include "clock.h"
#include "recording.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace {

using harlune::agent::Capture;
using harlune::agent::CaptureState;
using harlune::agent::iso_utc;
using harlune::agent::Recording;
using json = nlohmann::json;

constexpr std::int64_t kNow = 1'800'000'000;
constexpr std::int64_t kHour = 3600;

// A state as the agent keeps it in recording.json.
Recording kept(const json& record) {
    const auto recording = Recording::from_file(record);
    EXPECT_TRUE(recording.has_value()) << record.dump();
    return recording.value_or(Recording());
}

json snoozed(std::int64_t until, const char* resume_to = "recording") {
    return {{"state", "snoozed"}, {"until", iso_utc(until)}, {"resume_to", resume_to}};
}

json paused(const char* resume_to = "recording") {
    return {{"state", "paused"}, {"until", nullptr}, {"resume_to", resume_to}};
}

const json kRecording = {{"state", "recording"}};
const json kTeach = {{"state", "teach"}};
const json kOff = {{"state", "off"}, {"reason", "no_config"}};
const json kNotSetUp = {{"state", "not_set_up"}};

TEST(Recording, EachRequestInEachState) {
    using Operation = std::function<bool(Recording&)>;
    const Operation pause = [](Recording& r) {
        return r.pause();
    };
    const Operation snooze = [](Recording& r) {
        return r.snooze(kNow, kHour);
    };
    const Operation resume = [](Recording& r) {
        return r.resume();
    };
    const Operation turn_on = [](Recording& r) {
        return r.turn_on();
    };
    const Operation decline = [](Recording& r) {
        return r.turn_off("participation_declined");
    };

    struct Case {
        const char* name;
        json from;
        Operation operation;
        Capture expected;
        bool changes;
    };
    const Capture recording{CaptureState::Recording, std::nullopt, CaptureState::Recording, {}};
    const Capture teach{CaptureState::Teach, std::nullopt, CaptureState::Teach, {}};
    const Capture paused_recording{CaptureState::Paused, std::nullopt, CaptureState::Recording, {}};
    const Capture paused_teach{CaptureState::Paused, std::nullopt, CaptureState::Teach, {}};
    const Capture snoozed_recording{
        CaptureState::Snoozed, kNow + kHour, CaptureState::Recording, {}};
    const Capture snoozed_teach{CaptureState::Snoozed, kNow + kHour, CaptureState::Teach, {}};
    const Capture off{CaptureState::Off, std::nullopt, CaptureState::Recording, "no_config"};
    const Capture declined{CaptureState::Off, std::nullopt, CaptureState::Recording,
                           "participation_declined"};
    const Capture not_set_up{};

    const Case cases[] = {
        {"pause while recording", kRecording, pause, paused_recording, true},
        {"pause in teach mode", kTeach, pause, paused_teach, true},
        {"pause again", paused(), pause, paused_recording, false},
        {"pause a snooze", snoozed(kNow + 60, "teach"), pause, paused_teach, true},
        {"pause while off", kOff, pause, off, false},
        {"pause before set-up", kNotSetUp, pause, not_set_up, false},

        {"snooze while recording", kRecording, snooze, snoozed_recording, true},
        {"snooze in teach mode", kTeach, snooze, snoozed_teach, true},
        {"snooze again renews the hour", snoozed(kNow - 600), snooze, snoozed_recording, true},
        {"snooze a pause", paused("teach"), snooze, snoozed_teach, true},
        {"snooze while off", kOff, snooze, off, false},
        {"snooze before set-up", kNotSetUp, snooze, not_set_up, false},

        {"resume a pause", paused("teach"), resume, teach, true},
        {"resume a snooze", snoozed(kNow + 60), resume, recording, true},
        {"resume while recording", kRecording, resume, recording, false},
        {"resume while off keeps the reason", kOff, resume, off, false},
        {"resume before set-up", kNotSetUp, resume, not_set_up, false},

        {"turn on while off", kOff, turn_on, recording, true},
        {"turn on before set-up", kNotSetUp, turn_on, recording, true},
        {"turn on ends a pause", paused("teach"), turn_on, teach, true},
        {"turn on ends a snooze", snoozed(kNow + 60), turn_on, recording, true},
        {"turn on while recording", kRecording, turn_on, recording, false},

        {"decline while recording", kRecording, decline, declined, true},
        {"decline while snoozed", snoozed(kNow + 60), decline, declined, true},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        Recording recording_state = kept(row.from);
        EXPECT_EQ(row.operation(recording_state), row.changes);
        EXPECT_EQ(recording_state.capture(), row.expected);
    }
}

TEST(Recording, PausesAndSnoozesEndWhenTheirTimeComes) {
    struct Case {
        const char* name;
        json from;
        std::int64_t at;
        std::optional<CaptureState> after;
    };
    const json paused_until = {
        {"state", "paused"}, {"until", iso_utc(kNow + 30)}, {"resume_to", "teach"}};
    const Case cases[] = {
        {"a snooze before its end", snoozed(kNow + 30), kNow + 29, std::nullopt},
        {"a snooze at its end", snoozed(kNow + 30), kNow + 30, CaptureState::Recording},
        {"a snooze long after its end", snoozed(kNow + 30, "teach"), kNow + 9000,
         CaptureState::Teach},
        {"a pause with an end", paused_until, kNow + 30, CaptureState::Teach},
        {"a pause until resumed", paused(), kNow + 1'000'000, std::nullopt},
        {"recording", kRecording, kNow + 1'000'000, std::nullopt},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        Recording recording_state = kept(row.from);
        const Capture before = recording_state.capture();
        EXPECT_EQ(recording_state.expire(row.at), row.after.has_value());
        if (row.after) {
            EXPECT_EQ(recording_state.capture().state, *row.after);
            EXPECT_FALSE(recording_state.capture().until.has_value());
            EXPECT_FALSE(recording_state.deadline().has_value());
        } else {
            EXPECT_EQ(recording_state.capture(), before);
        }
    }
}

TEST(Recording, DeadlineIsTheEndOfAPauseOrSnooze) {
    EXPECT_EQ(kept(snoozed(kNow + 5)).deadline(), kNow + 5);
    EXPECT_FALSE(kept(paused()).deadline().has_value());
    EXPECT_FALSE(kept(kRecording).deadline().has_value());
}

TEST(Recording, KeptStatesReadBackAsTheyWere) {
    Recording teach_snoozed = kept(kTeach);
    teach_snoozed.snooze(kNow, kHour);
    Recording declined = Recording::recording();
    declined.turn_off("participation_declined");
    Recording paused_teach = kept(kTeach);
    paused_teach.pause();
    for (const Recording& original :
         {Recording(), Recording::recording(), teach_snoozed, declined, paused_teach}) {
        SCOPED_TRACE(original.to_file().dump());
        const auto again = Recording::from_file(original.to_file());
        ASSERT_TRUE(again.has_value());
        EXPECT_EQ(again->capture(), original.capture());
    }
}

TEST(Recording, RefusesRecordsThatAreNotAState) {
    const json records[] = {
        json::array(),
        {{"state", "sleeping"}},
        {{"state", 3}},
        {{"until", iso_utc(kNow)}},
        {{"state", "snoozed"}, {"until", nullptr}},
        {{"state", "snoozed"}, {"until", "tomorrow"}},
        {{"state", "paused"}, {"until", 1800000000}},
        {{"state", "paused"}, {"resume_to", "paused"}},
        {{"state", "paused"}, {"resume_to", "off"}},
    };
    for (const json& record : records) {
        SCOPED_TRACE(record.dump());
        EXPECT_FALSE(Recording::from_file(record).has_value());
    }
}

TEST(Recording, StatusRecordsSayWhatThePageShows) {
    Recording snoozing = Recording::recording();
    snoozing.snooze(kNow, kHour);
    Recording off = Recording::recording();
    off.turn_off("kill_switch");
    struct Case {
        Recording recording;
        json status;
    };
    const Case cases[] = {
        {Recording::recording(), {{"state", "recording"}, {"until", nullptr}}},
        {snoozing, {{"state", "snoozed"}, {"until", "2027-01-15T09:00:00Z"}}},
        {off, {{"state", "off"}, {"until", nullptr}, {"reason", "kill_switch"}}},
        {Recording(), {{"state", "not_set_up"}, {"until", nullptr}}},
    };
    for (const Case& row : cases) {
        EXPECT_EQ(row.recording.to_status(), row.status);
    }
}

} // namespace
