#pragma once

#include "outcome.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

namespace harlune::agent {

// {"id": N, "cmd": "...", "args": ...}; args is null when the host sent none.
struct Request {
    std::uint64_t id = 0;
    std::string cmd;
    nlohmann::json args;
};

// A line with an id but no usable command: the host waits for that id, so it gets a failure.
struct Rejected {
    std::uint64_t id = 0;
    std::string problem;
};

// A line that names no request at all: nobody waits for it, so it gets no reply. The problem is
// empty for a blank line, which is not worth a note.
struct Unreadable {
    std::string problem;
};

using Incoming = std::variant<Request, Rejected, Unreadable>;

// One line from the host. The id must be a non-negative integer that fits in 64 bits; a line
// that repeats a key is refused, since which of the values was meant cannot be known.
Incoming read_request(std::string_view line);

// Compact JSON text. Text that is not UTF-8 is replaced rather than refused, so that writing a
// line can never fail.
std::string compact(const nlohmann::json& value);

std::string reply_line(std::uint64_t id, const Outcome& outcome);
std::string event_line(std::string_view name, const nlohmann::json& data);

} // namespace harlune::agent
