#include "commands/console_commands.h"

#include "console/address.h"
#include "console/console_pane.h"
#include "console/console_url.h"
#include "console/dashboard_base.h"
#include "console/dashboard_window.h"
#include "errors/errors.h"

namespace harlune {

namespace {

const char kNotAPlace[] = "not a place for the console";

Outcome not_a_place() {
    return Outcome::failed(QLatin1String(kNotAPlace));
}

} // namespace

ConsoleCommands::ConsoleCommands(AppState& state, QString server_url, ConsolePane& pane,
                                 DashboardWindow& dashboard)
    : state_(state), server_url_(std::move(server_url)), pane_(pane), dashboard_(dashboard) {}

Outcome ConsoleCommands::console_show(const std::optional<QString>& path, const Bounds& bounds) {
    if (!bounds_ok(bounds)) {
        return not_a_place();
    }
    const QString base = dashboard_base(*state_.shared, server_url_);
    const auto read = read_absolute_address(base);
    if (const auto* message = std::get_if<QString>(&read)) {
        return Outcome::failed(classified_error_text(*message));
    }
    std::optional<QUrl> wanted;
    if (path) {
        const auto address = console_url(base, *path);
        if (const auto* failure = std::get_if<QString>(&address)) {
            return Outcome::failed(*failure);
        }
        wanted = std::get<QUrl>(address);
    }
    const std::optional<QString> pane_base =
        state_.shared->with([](const SharedRecord& record) { return record.console_base; });
    // The pane's rules and script belong to the console it was made for.
    if (pane_base != base) {
        pane_.close_pane();
    }

    if (pane_.exists()) {
        const ConsolePane::Claim claim = pane_.claim(wanted);
        if (!claim.show) {
            return Outcome::success(nullptr);
        }
        wanted = claim.open;
    }
    if (!pane_.exists()) {
        // A new pane opens the page asked for, else the console's home.
        const auto address =
            wanted ? std::variant<QUrl, QString>(*wanted) : console_url(base, QString());
        if (const auto* failure = std::get_if<QString>(&address)) {
            return Outcome::failed(*failure);
        }
        if (const auto failure = pane_.create(base, std::get<QUrl>(read), std::get<QUrl>(address),
                                              bounds_rect(bounds))) {
            return Outcome::failed(*failure);
        }
        pane_.show();
        return Outcome::success(nullptr);
    }
    if (wanted) {
        pane_.navigate(*wanted);
    }
    pane_.place(bounds_rect(bounds));
    pane_.show();
    return Outcome::success(nullptr);
}

void ConsoleCommands::preload(const QString& path, const QRect& rect) {
    if (pane_.exists()) {
        return;
    }
    const QString base = dashboard_base(*state_.shared, server_url_);
    const auto read = read_absolute_address(base);
    const auto address = console_url(base, path);
    if (std::holds_alternative<QUrl>(read) && std::holds_alternative<QUrl>(address)) {
        pane_.preload(base, std::get<QUrl>(read), std::get<QUrl>(address), rect);
    }
}

Outcome ConsoleCommands::console_bounds(const Bounds& bounds) {
    if (!bounds_ok(bounds)) {
        return not_a_place();
    }
    pane_.place(bounds_rect(bounds));
    return Outcome::success(nullptr);
}

Outcome ConsoleCommands::console_hide() {
    pane_.hide();
    return Outcome::success(nullptr);
}

Outcome ConsoleCommands::open_dashboard(const std::optional<QString>& path) {
    const QString base = dashboard_base(*state_.shared, server_url_);
    const auto address = console_url(base, path.value_or(QString()));
    if (const auto* failure = std::get_if<QString>(&address)) {
        return Outcome::failed(*failure);
    }
    // console_url has read the base already, so it reads here too.
    dashboard_.open(std::get<QUrl>(read_absolute_address(base)), std::get<QUrl>(address));
    return Outcome::success(nullptr);
}

} // namespace harlune
