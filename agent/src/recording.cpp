#include "recording.h"

#include "clock.h"

#include <array>
#include <utility>

namespace harlune::agent {

namespace {

using json = nlohmann::json;

constexpr std::array<std::pair<CaptureState, std::string_view>, 6> kWords{{
    {CaptureState::Recording, "recording"},
    {CaptureState::Teach, "teach"},
    {CaptureState::Paused, "paused"},
    {CaptureState::Snoozed, "snoozed"},
    {CaptureState::Off, "off"},
    {CaptureState::NotSetUp, "not_set_up"},
}};

bool active(CaptureState state) {
    return state == CaptureState::Recording || state == CaptureState::Teach;
}

bool held(CaptureState state) {
    return state == CaptureState::Paused || state == CaptureState::Snoozed;
}

Capture running(CaptureState mode) {
    return Capture{mode, std::nullopt, mode, {}};
}

} // namespace

std::string_view state_word(CaptureState state) {
    for (const auto& [value, word] : kWords) {
        if (value == state) {
            return word;
        }
    }
    return "not_set_up";
}

std::optional<CaptureState> state_from_word(std::string_view word) {
    for (const auto& [value, known] : kWords) {
        if (known == word) {
            return value;
        }
    }
    return std::nullopt;
}

Recording Recording::recording() {
    return Recording(running(CaptureState::Recording));
}

std::optional<Recording> Recording::from_file(const json& record) {
    if (!record.is_object()) {
        return std::nullopt;
    }
    const auto word = [&](const char* key) -> std::optional<std::string> {
        const auto found = record.find(key);
        if (found == record.end() || !found->is_string()) {
            return std::nullopt;
        }
        return found->get<std::string>();
    };
    const auto state_text = word("state");
    const auto state = state_text ? state_from_word(*state_text) : std::nullopt;
    if (!state) {
        return std::nullopt;
    }
    CaptureState resume_to = CaptureState::Recording;
    if (const auto resume_text = word("resume_to")) {
        const auto mode = state_from_word(*resume_text);
        if (!mode || !active(*mode)) {
            return std::nullopt;
        }
        resume_to = *mode;
    }
    if (active(*state)) {
        return Recording(running(*state));
    }
    if (*state == CaptureState::NotSetUp) {
        return Recording(Capture{});
    }
    if (*state == CaptureState::Off) {
        return Recording(Capture{CaptureState::Off, std::nullopt, CaptureState::Recording,
                                 word("reason").value_or(std::string())});
    }
    std::optional<std::int64_t> until;
    const auto until_field = record.find("until");
    if (until_field != record.end() && !until_field->is_null()) {
        until =
            until_field->is_string() ? parse_iso(until_field->get<std::string>()) : std::nullopt;
        if (!until) {
            return std::nullopt;
        }
    }
    // A snooze always ends; one without an end is not a snooze.
    if (*state == CaptureState::Snoozed && !until) {
        return std::nullopt;
    }
    return Recording(Capture{*state, until, resume_to, {}});
}

bool Recording::records() const {
    return active(capture_.state);
}

bool Recording::become(Capture next) {
    if (next == capture_) {
        return false;
    }
    capture_ = std::move(next);
    return true;
}

bool Recording::pause() {
    if (active(capture_.state)) {
        return become(Capture{CaptureState::Paused, std::nullopt, capture_.state, {}});
    }
    if (held(capture_.state)) {
        return become(Capture{CaptureState::Paused, std::nullopt, capture_.resume_to, {}});
    }
    return false;
}

bool Recording::snooze(std::int64_t now, std::int64_t seconds) {
    const std::int64_t until = now + seconds;
    if (active(capture_.state)) {
        return become(Capture{CaptureState::Snoozed, until, capture_.state, {}});
    }
    if (held(capture_.state)) {
        return become(Capture{CaptureState::Snoozed, until, capture_.resume_to, {}});
    }
    return false;
}

bool Recording::resume() {
    if (held(capture_.state)) {
        return become(running(capture_.resume_to));
    }
    return false;
}

bool Recording::turn_on() {
    if (held(capture_.state)) {
        return become(running(capture_.resume_to));
    }
    if (active(capture_.state)) {
        return false;
    }
    return become(running(CaptureState::Recording));
}

bool Recording::turn_off(std::string reason) {
    return become(
        Capture{CaptureState::Off, std::nullopt, CaptureState::Recording, std::move(reason)});
}

bool Recording::expire(std::int64_t now) {
    const auto end = deadline();
    if (!end || now < *end) {
        return false;
    }
    return become(running(capture_.resume_to));
}

std::optional<std::int64_t> Recording::deadline() const {
    return held(capture_.state) ? capture_.until : std::nullopt;
}

json Recording::to_file() const {
    json record = {
        {"state", state_word(capture_.state)},
        {"until", capture_.until ? json(iso_utc(*capture_.until)) : json(nullptr)},
        {"resume_to", state_word(capture_.resume_to)},
    };
    if (!capture_.reason.empty()) {
        record["reason"] = capture_.reason;
    }
    return record;
}

json Recording::to_status() const {
    json status = {
        {"state", state_word(capture_.state)},
        {"until", capture_.until ? json(iso_utc(*capture_.until)) : json(nullptr)},
    };
    if (capture_.state == CaptureState::Off && !capture_.reason.empty()) {
        status["reason"] = capture_.reason;
    }
    return status;
}

} // namespace harlune::agent
