#pragma once

#include <QString>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace harlune::agent {

// The agent's times, which a test or an administrator may change through the environment that
// the host passes on.
struct AgentSettings {
    // How often a connected agent asks its server what changed, so that the host hears of it
    // without asking; zero: only when a command talks to the server.
    std::chrono::milliseconds sync_every{std::chrono::seconds(5)};
    // The longest one exchange with the server may take. Below the host's own 30 s wait for a
    // command, so that the page hears the agent's timeout rather than the host's.
    std::chrono::milliseconds exchange_timeout{std::chrono::seconds(20)};

    // HARLUNE_AGENT_SYNC_SECONDS and HARLUNE_AGENT_TIMEOUT_SECONDS, in seconds (fractions
    // allowed). A value that is not one leaves the default, with a line in `notes`.
    static AgentSettings from_environment(std::vector<std::string>& notes);
};

// "2.5" is 2500 ms; nullopt unless the text is a number of seconds from `least` to `most`.
std::optional<std::chrono::milliseconds> seconds_setting(const QString& text, double least,
                                                         double most);

} // namespace harlune::agent
