#pragma once

#include "console/bounds.h"
#include "core/app_state.h"
#include "core/outcome.h"

#include <QString>

#include <optional>

namespace harlune {

class ConsolePane;
class DashboardWindow;

// The page's commands for the console: the pane laid over the page and the dashboard window.
// They touch web views, so they run on the UI thread.
class ConsoleCommands {
public:
    ConsoleCommands(AppState& state, QString server_url, ConsolePane& pane,
                    DashboardWindow& dashboard);

    Outcome console_show(const std::optional<QString>& path, const Bounds& bounds);
    Outcome console_bounds(const Bounds& bounds);
    Outcome console_hide();
    Outcome open_dashboard(const std::optional<QString>& path);

private:
    AppState& state_;
    const QString server_url_;
    ConsolePane& pane_;
    DashboardWindow& dashboard_;
};

} // namespace harlune
