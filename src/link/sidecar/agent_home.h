#pragma once

#include "core/app_state.h"
#include "sidecar/agent_link.h"

#include <QProcessEnvironment>
#include <QString>

#include <chrono>
#include <functional>
#include <optional>

namespace harlune {

// Where the agent keeps its files: HARLUNE_AGENT_HOME when set and not empty, else
// ".harlune-agent" in the user's folder; none when neither is known.
std::optional<QString> agent_home(const QProcessEnvironment& environment);

// Whether the agent home holds this computer's connection to its organisation.
bool connected_here(const std::optional<QString>& home);

// Deletes the agent home, trying again while something in it resists. When it keeps
// resisting, deleting the connection file alone is enough: the computer is disconnected,
// although files remain. The failure text when not even that works.
std::optional<QString>
remove_agent_home(const std::optional<QString>& home,
                  std::chrono::milliseconds pause = std::chrono::milliseconds(500));

// Disconnects this computer: stops the agent, deletes what it keeps here, lets the host forget
// what belonged to the connection (after_removal), and starts a fresh agent that is not
// connected. On a failed removal the agent stays stopped and nothing else changes.
std::optional<QString> disconnect_computer(AppState& state, const LinkConfig& config,
                                           const std::function<void()>& after_removal = {});

} // namespace harlune
