#pragma once

#include "core/app_state.h"
#include "sidecar/sidecar.h"

#include <QString>

#include <chrono>
#include <functional>
#include <optional>

namespace harlune {

// What every start of the link needs besides the shared state.
struct LinkConfig {
    QString host_dir;   // the folder that holds the host's executable
    QString server_url; // the built-in address of the service's programming interface
    AgentEventHandler handler;
};

// Stops any running link, then starts a fresh one with an empty history. The failure text when
// the agent is missing from the installation.
std::optional<QString> start_agent(AppState& state, const LinkConfig& config);

// Takes the link out of the state and stops it; nothing when there is none.
void stop_agent(AppState& state);

// Stops the link, runs `while_stopped` with no agent running, then starts a fresh one. When
// `while_stopped` fails, the agent stays stopped and its failure is the answer.
std::optional<QString>
restart_agent_after(AppState& state, const LinkConfig& config,
                    const std::function<std::optional<QString>()>& while_stopped);

// Each of the three takes its turn (AppState::link_changes): a start, a stop or a restart never
// overlaps another, so they leave at most one agent running whatever threads call them.

// One request through the current link, or the "starting" failure when there is none.
Outcome request_agent(AppState& state, const QString& cmd, const nlohmann::json& args,
                      std::chrono::seconds wait);

} // namespace harlune
