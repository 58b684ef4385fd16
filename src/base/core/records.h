#pragma once

#include "json/strict_json.h"

#include <QString>

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>

namespace harlune {

// The recording state inside a status.
struct Capture {
    QString state; // "recording", "teach", "paused", "snoozed", "off", "not_set_up", or other
    std::optional<QString> until;
    std::uint64_t queued = 0;

    friend bool operator==(const Capture&, const Capture&) = default;
};

// What the agent says about itself and the computer: the fields the host keeps.
struct Status {
    bool enrolled = false;
    bool running = false;
    bool connected = false;
    std::optional<QString> dashboard_url;
    std::optional<Capture> capture;

    friend bool operator==(const Status&, const Status&) = default;
};

// What waits for the person.
struct NeedsYou {
    std::uint64_t inbox = 0;
    std::uint64_t sign_in_codes = 0;
    std::uint64_t approvals = 0;
    std::uint64_t tasks_done = 0;

    friend bool operator==(const NeedsYou&, const NeedsYou&) = default;
};

// Read from an event's data. Keys the host does not keep are skipped whatever they hold; a
// kept key repeated (as noted by the reader, with places relative to the data) or of the wrong
// type rejects the whole record.
std::optional<Status> read_status(const nlohmann::json& data, const RepeatedKeys& repeated = {});
std::optional<NeedsYou> read_needs_you(const nlohmann::json& data,
                                       const RepeatedKeys& repeated = {});

} // namespace harlune
