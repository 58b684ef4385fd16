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

    // Opens the console's `path` in the pane, hidden, at `rect`, ahead of the page's first show:
    // that show then finds the page loaded, or loading. Does nothing when the pane exists or the
    // console's address is not one.
    void preload(const QString& path, const QRect& rect);

private:
    AppState& state_;
    const QString server_url_;
    ConsolePane& pane_;
    DashboardWindow& dashboard_;
};

} // namespace harlune
