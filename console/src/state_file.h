#pragma once

#include "state.h"

#include <QString>

#include <nlohmann/json.hpp>

#include <optional>
#include <string>

namespace harlune::console {

nlohmann::json state_to_json(const ConsoleState& state);
// Throws nlohmann::json::exception or std::runtime_error when the record is not a state.
ConsoleState state_from_json(const nlohmann::json& record);

// The --state file: read it, or none when it does not exist yet; a file that cannot be read or
// is not a state is a failure with `problem` set.
std::optional<ConsoleState> read_state(const QString& path, std::string& problem);
// Writes the whole file at once (a crash never leaves half a file).
bool write_state(const QString& path, const std::string& text, std::string& problem);

} // namespace harlune::console
