#pragma once

#include <QString>

#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>

namespace harlune {

// One request to the agent: compact JSON with the keys id, cmd and args in that order, ended by
// a single line feed.
std::string request_line(std::uint64_t id, const QString& cmd, const nlohmann::json& args);

} // namespace harlune
