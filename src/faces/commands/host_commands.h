#pragma once

#include "check/updater.h"
#include "core/app_state.h"
#include "core/outcome.h"
#include "sidecar/agent_link.h"

#include <QString>

#include <nlohmann/json.hpp>

#include <memory>
#include <optional>

namespace harlune {

class HostEvents;

namespace platform {
class OpenAtLogin;
}

// The agent commands the page may send; anything else, "shutdown" included, never reaches it.
bool page_may_send(const QString& cmd);

// What the page's commands do, once the dispatcher has decoded and checked them. The quick
// ones run on the UI thread; agent, restart_agent and disconnect block and run on the pool.
class HostCommands {
public:
    // Without `updates`, a build that does not update itself, updates are reported off.
    HostCommands(AppState& state, HostEvents& events, platform::OpenAtLogin& open_at_login,
                 const LinkConfig& link, QString settings_file, QString server_url,
                 std::shared_ptr<Updater> updates = nullptr);

    Outcome app_info();
    Outcome set_lang(const QString& tag);
    Outcome set_notify(bool on);
    Outcome set_autostart(bool on);

    Outcome agent(const QString& cmd, const nlohmann::json& args);
    Outcome restart_agent();
    Outcome disconnect();
    // Once an update is installed: the agent is stopped, the restart asked for, nothing answered;
    // nothing either when the check was stopped because the program is quitting.
    Outcome check_update(bool install);

private:
    // The answer of a command that stopped the agent and started it again, with the tray brought
    // up to date; a failed start leaves the agent down.
    Outcome after_start(const std::optional<QString>& failure);

    AppState& state_;
    HostEvents& events_;
    platform::OpenAtLogin& open_at_login_;
    const LinkConfig& link_;
    const QString settings_file_;
    const QString server_url_;
    const std::shared_ptr<Updater> updates_;
};

} // namespace harlune
