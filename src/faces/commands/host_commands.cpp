#include "commands/host_commands.h"

#include "commands/command_table.h"
#include "commands/log_category.h"
#include "core/host_events.h"
#include "core/identity.h"
#include "core/language_in_force.h"
#include "errors/errors.h"
#include "platform/open_at_login.h"
#include "settings/settings_file.h"
#include "sidecar/agent_home.h"

#include <QMetaObject>
#include <QSysInfo>

#include <chrono>

namespace harlune {

namespace {

using json = nlohmann::json;

std::chrono::seconds agent_wait(const QString& cmd) {
    return cmd == QLatin1String("enrol") ? std::chrono::seconds(90) : std::chrono::seconds(30);
}

QString operating_system() {
#if defined(Q_OS_WIN)
    return QStringLiteral("windows");
#elif defined(Q_OS_MACOS)
    return QStringLiteral("macos");
#else
    return QStringLiteral("linux");
#endif
}

Outcome saved_or_failure(const std::error_code& error, json value) {
    if (error) {
        return Outcome::failed(io_error_text(QStringLiteral("saving the settings"), error));
    }
    return Outcome::success(std::move(value));
}

} // namespace

bool page_may_send(const QString& cmd) {
    static const QStringList allowed = {
        QStringLiteral("hello"),
        QStringLiteral("status"),
        QStringLiteral("enrol"),
        QStringLiteral("connect_text"),
        QStringLiteral("consent"),
        QStringLiteral("decide"),
        QStringLiteral("pause"),
        QStringLiteral("resume"),
        QStringLiteral("watch_start"),
        QStringLiteral("leave"),
        QStringLiteral("watching_today"),
        QStringLiteral("snooze_1h"),
        QStringLiteral("personal_1h"),
        QStringLiteral("personal_24h"),
        QStringLiteral("needs_you"),
        QStringLiteral("permission"),
        QStringLiteral("permission_request"),
        QStringLiteral("captured"),
        QStringLiteral("doctor"),
    };
    return allowed.contains(cmd);
}

HostCommands::HostCommands(AppState& state, HostEvents& events,
                           platform::OpenAtLogin& open_at_login, const LinkConfig& link,
                           QString settings_file, QString server_url,
                           std::shared_ptr<Updater> updates)
    : state_(state), events_(events), open_at_login_(open_at_login), link_(link),
      settings_file_(std::move(settings_file)), server_url_(std::move(server_url)),
      updates_(std::move(updates)) {}

Outcome HostCommands::app_info() {
    const Lang lang = current_lang(state_);
    struct Facts {
        bool lang_chosen;
        bool muted;
        bool agent_down;
    };
    const Facts facts = state_.shared->with([](const SharedRecord& record) {
        return Facts{record.lang.has_value(), record.muted, record.agent_down};
    });
    const auto autostart = open_at_login_.is_on();
    json features = json::array();
    for (const QString& feature : command_features()) {
        features.push_back(feature.toStdString());
    }
    return Outcome::success({
        {"notifications", !facts.muted},
        {"version", std::string(identity::kVersion)},
        {"lang", lang_code(lang).toStdString()},
        {"lang_chosen", facts.lang_chosen},
        {"autostart", std::holds_alternative<bool>(autostart) && std::get<bool>(autostart)},
        {"updates", updates_ != nullptr},
        {"agent_down", facts.agent_down},
        {"server", server_url_.toStdString()},
        {"os", operating_system().toStdString()},
        {"features", features},
    });
}

Outcome HostCommands::set_lang(const QString& tag) {
    const Lang lang = lang_of(tag);
    state_.shared->with([lang](SharedRecord& record) { record.lang = lang; });
    const std::error_code error = update_settings(
        settings_file_, [lang](Settings& settings) { settings.lang = lang_code(lang); });
    emit events_.languageChanged();
    if (!error) {
        emit events_.trayRefreshRequested();
    }
    return saved_or_failure(error, nullptr);
}

Outcome HostCommands::set_notify(bool on) {
    state_.shared->with([on](SharedRecord& record) { record.muted = !on; });
    const std::error_code error =
        update_settings(settings_file_, [on](Settings& settings) { settings.notifications = on; });
    return saved_or_failure(error, on);
}

Outcome HostCommands::set_autostart(bool on) {
    if (const auto failure = on ? open_at_login_.turn_on() : open_at_login_.turn_off()) {
        return Outcome::failed(classified_error_text(*failure));
    }
    const auto state = open_at_login_.is_on();
    if (const auto* failure = std::get_if<QString>(&state)) {
        return Outcome::failed(classified_error_text(*failure));
    }
    return Outcome::success(std::get<bool>(state));
}

Outcome HostCommands::agent(const QString& cmd, const json& args) {
    if (!page_may_send(cmd)) {
        return Outcome::failed(QStringLiteral("unknown command %1").arg(cmd));
    }
    Outcome outcome = request_agent(state_, cmd, args, agent_wait(cmd));
    if (outcome.ok && cmd == QLatin1String("enrol")) {
        if (const auto failure = open_at_login_.turn_on()) {
            qCWarning(lcCommands).noquote()
                << QStringLiteral("open at login not set: %1").arg(*failure);
        }
    }
    return outcome;
}

Outcome HostCommands::restart_agent() {
    return after_start(start_agent(state_, link_));
}

Outcome HostCommands::disconnect() {
    const auto failure = disconnect_computer(state_, link_, [this] {
        // The console pane was opened for the old connection; it closes on the UI thread before
        // this command's answer reaches the page.
        emit events_.disconnected();
        // A disconnected computer no longer starts at login; a failure to say so changes nothing.
        open_at_login_.turn_off();
    });
    return after_start(failure);
}

Outcome HostCommands::check_update(bool install) {
    if (!updates_) {
        return Outcome::success({{"enabled", false}, {"available", nullptr}});
    }
    UpdateRun run = updates_->run(install);
    if (run.end != UpdateRun::End::Installed) {
        return std::move(run.outcome);
    }
    stop_agent(state_);
    emit events_.updateInstalled();
    return Outcome::unanswered();
}

Outcome HostCommands::after_start(const std::optional<QString>& failure) {
    if (failure) {
        // No agent runs now: the tray and the page say so, as when the host starts without one.
        state_.shared->with([](SharedRecord& record) { record.agent_down = true; });
    }
    emit events_.trayRefreshRequested();
    return failure ? Outcome::failed(*failure) : Outcome::success(nullptr);
}

} // namespace harlune
