#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace harlune::agent {

enum class CaptureState { Recording, Teach, Paused, Snoozed, Off, NotSetUp };

// The words of the status records: "recording", "teach", "paused", "snoozed", "off",
// "not_set_up".
std::string_view state_word(CaptureState state);
std::optional<CaptureState> state_from_word(std::string_view word);

struct Capture {
    CaptureState state = CaptureState::NotSetUp;
    // When a pause or a snooze ends by itself; none for a pause until resumed.
    std::optional<std::int64_t> until;
    // The mode (recording or teach) that a pause or a snooze goes back to.
    CaptureState resume_to = CaptureState::Recording;
    // Why recording is off (a reason code the page knows).
    std::string reason;

    bool operator==(const Capture&) const = default;
};

// Whether this computer records, and the person's pauses. Every operation is what a person
// asks for, so asking again is harmless: each returns whether the state changed, and one that
// makes no sense in the present state (pausing what records nothing) changes nothing.
class Recording {
public:
    Recording() = default;

    // Recording on: the state of a computer its organisation has just connected.
    static Recording recording();
    // Read back from what to_file() wrote; nullopt when the record is not one.
    static std::optional<Recording> from_file(const nlohmann::json& record);

    const Capture& capture() const { return capture_; }
    // Recording or teach: something is being recorded.
    bool records() const;

    bool pause();
    bool snooze(std::int64_t now, std::int64_t seconds);
    bool resume();
    // The organisation said yes: recording starts, or a pause of the person's own ends.
    bool turn_on();
    bool turn_off(std::string reason);
    // Ends a pause or a snooze whose time has come.
    bool expire(std::int64_t now);
    // When expire() will next change something.
    std::optional<std::int64_t> deadline() const;

    nlohmann::json to_file() const;
    // `state`, `until` (ISO 8601 or null) and, when off, `reason`.
    nlohmann::json to_status() const;

private:
    explicit Recording(Capture capture) : capture_(std::move(capture)) {}
    bool become(Capture next);

    Capture capture_;
};

} // namespace harlune::agent
