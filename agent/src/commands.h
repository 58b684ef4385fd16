#pragma once

#include "agent.h"
#include "outcome.h"

#include <nlohmann/json.hpp>

#include <string_view>

namespace harlune::agent {

// Runs one of the host's commands. `respond` is called exactly once: at once, or when the
// server has answered. `args` is the request's arguments: an object, or null for none.
// `shutdown` is not among them: ending the process is the bridge's business.
void run_command(Agent& agent, std::string_view name, const nlohmann::json& args,
                 const Respond& respond);

} // namespace harlune::agent
