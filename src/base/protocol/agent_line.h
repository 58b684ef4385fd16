#pragma once

#include "core/agent_event.h"
#include "core/outcome.h"

#include <QString>

#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <variant>
#include <vector>

namespace harlune {

// A reply to the request with this id.
struct AgentReply {
    std::uint64_t id = 0;
    Outcome outcome;
};

// Anything else the agent printed: kept for the log.
struct AgentNoise {
    QString text;
};

// A line that is not UTF-8: the end of what can be read from the agent.
struct NotUtf8 {};

using AgentLine = std::variant<AgentEvent, AgentReply, AgentNoise, NotUtf8>;

// The longest line read from the agent, line feed aside: far above any record it sends, and a
// bound on what one line costs the host to hold and read. Longer lines are dropped unread.
inline constexpr std::size_t kMaxAgentLineBytes = 16 * 1024 * 1024;

// Reads one line of the agent's output, without its line feed: a carriage return before the
// line feed is dropped and white space around the line trimmed. Events come first, then
// replies; everything else is noise.
AgentLine read_agent_line(std::string_view bytes);

// At most the first 200 characters of a noise line, for the log.
QString noise_excerpt(const QString& text);

} // namespace harlune
