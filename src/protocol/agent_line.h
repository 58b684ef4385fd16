#pragma once

#include "json/strict_json.h"

#include <QString>

#include <nlohmann/json.hpp>

#include <cstdint>
#include <string_view>
#include <variant>
#include <vector>

namespace harlune {

// An event pushed by the agent: its name and data (null when it had none), with the keys the
// data repeated, for the readers that must refuse them.
struct AgentEvent {
    QString name;
    nlohmann::json data;
    std::vector<RepeatedKey> repeated_in_data;
};

// The outcome of one request: the agent's value, or a failure text.
struct Outcome {
    bool ok = false;
    nlohmann::json value;
    QString failure;

    static Outcome success(nlohmann::json value) { return {true, std::move(value), {}}; }
    static Outcome failed(QString text) { return {false, nullptr, std::move(text)}; }
};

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

// Reads one line of the agent's output, without its line feed: a carriage return before the
// line feed is dropped and white space around the line trimmed. Events come first, then
// replies; everything else is noise.
AgentLine read_agent_line(std::string_view bytes);

// At most the first 200 characters of a noise line, for the log.
QString noise_excerpt(const QString& text);

} // namespace harlune
