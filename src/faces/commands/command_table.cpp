#include "commands/command_table.h"

#include "commands/console_commands.h"
#include "commands/host_commands.h"
#include "errors/errors.h"

#include <array>
#include <optional>

namespace harlune {

namespace {

using Decoded = std::variant<BoundCommand, ArgumentError>;

const char kMain[] = "main";

template <typename T>
const ArgumentError* refusal(const std::variant<T, ArgumentError>& decoded) {
    return std::get_if<ArgumentError>(&decoded);
}

Decoded no_arguments(BoundCommand command) {
    return command;
}

Decoded decode_app_info(const Arguments&) {
    return no_arguments([](const CommandTargets& to) { return to.host.app_info(); });
}

Decoded decode_set_lang(const Arguments& arguments) {
    auto lang = arguments.required_text("lang");
    if (const auto* error = refusal(lang)) {
        return *error;
    }
    return [lang = std::get<QString>(std::move(lang))](const CommandTargets& to) {
        return to.host.set_lang(lang);
    };
}

template <Outcome (HostCommands::*set)(bool)>
Decoded decode_switch(const Arguments& arguments) {
    const auto on = arguments.required_bool("on");
    if (const auto* error = refusal(on)) {
        return *error;
    }
    return [on = std::get<bool>(on)](const CommandTargets& to) {
        return (to.host.*set)(on);
    };
}

Decoded decode_agent(const Arguments& arguments) {
    auto cmd = arguments.required_text("cmd");
    if (const auto* error = refusal(cmd)) {
        return *error;
    }
    auto args = arguments.any_or_empty_object("args");
    if (const auto* error = refusal(args)) {
        return *error;
    }
    return [cmd = std::get<QString>(std::move(cmd)),
            args = std::get<nlohmann::json>(std::move(args))](const CommandTargets& to) {
        return to.host.agent(cmd, args);
    };
}

Decoded decode_check_update(const Arguments& arguments) {
    const auto install = arguments.required_bool("install");
    if (const auto* error = refusal(install)) {
        return *error;
    }
    return [install = std::get<bool>(install)](const CommandTargets& to) {
        return to.host.check_update(install);
    };
}

Decoded decode_restart_agent(const Arguments&) {
    return no_arguments([](const CommandTargets& to) { return to.host.restart_agent(); });
}

Decoded decode_disconnect(const Arguments&) {
    return no_arguments([](const CommandTargets& to) { return to.host.disconnect(); });
}

Decoded decode_console_show(const Arguments& arguments) {
    auto path = arguments.optional_text("path");
    if (const auto* error = refusal(path)) {
        return *error;
    }
    const auto bounds = arguments.required_bounds("bounds");
    if (const auto* error = refusal(bounds)) {
        return *error;
    }
    return [path = std::get<std::optional<QString>>(std::move(path)),
            bounds = std::get<Bounds>(bounds)](const CommandTargets& to) {
        return to.console->console_show(path, bounds);
    };
}

Decoded decode_console_bounds(const Arguments& arguments) {
    const auto bounds = arguments.required_bounds("bounds");
    if (const auto* error = refusal(bounds)) {
        return *error;
    }
    return [bounds = std::get<Bounds>(bounds)](const CommandTargets& to) {
        return to.console->console_bounds(bounds);
    };
}

Decoded decode_console_hide(const Arguments&) {
    return no_arguments([](const CommandTargets& to) { return to.console->console_hide(); });
}

Decoded decode_open_dashboard(const Arguments& arguments) {
    auto path = arguments.optional_text("path");
    if (const auto* error = refusal(path)) {
        return *error;
    }
    return [path = std::get<std::optional<QString>>(std::move(path))](const CommandTargets& to) {
        return to.console->open_dashboard(path);
    };
}

const auto decode_set_autostart = &decode_switch<&HostCommands::set_autostart>;
const auto decode_set_notify = &decode_switch<&HostCommands::set_notify>;

QString agent_lost() {
    return error_text(ErrorKind::Timeout, QStringLiteral("the agent is not answering"));
}

QString check_lost() {
    return error_text(ErrorKind::Update, QStringLiteral("the update check was interrupted"));
}

QString restart_lost() {
    return classified_error_text(QStringLiteral("the restart was interrupted"));
}

QString disconnect_lost() {
    return classified_error_text(QStringLiteral("the disconnect was interrupted"));
}

// clang-format off
const std::array kTable{
    //         name              window runs          console feature  decode                 lost
    CommandRow{"agent",          kMain, Runs::OnPool, false,  nullptr, decode_agent,          agent_lost},
    CommandRow{"app_info",       kMain, Runs::Now,    false,  nullptr, decode_app_info,       nullptr},
    CommandRow{"check_update",   kMain, Runs::OnPool, false,  nullptr, decode_check_update,   check_lost},
    CommandRow{"console_bounds", kMain, Runs::Now,    true,   "embed", decode_console_bounds, nullptr},
    CommandRow{"console_hide",   kMain, Runs::Now,    true,   "embed", decode_console_hide,   nullptr},
    CommandRow{"console_show",   kMain, Runs::Now,    true,   "embed", decode_console_show,   nullptr},
    CommandRow{"disconnect",     kMain, Runs::OnPool, false,  nullptr, decode_disconnect,     disconnect_lost},
    CommandRow{"open_dashboard", kMain, Runs::Now,    true,   "embed", decode_open_dashboard, nullptr},
    CommandRow{"restart_agent",  kMain, Runs::OnPool, false,  nullptr, decode_restart_agent,  restart_lost},
    CommandRow{"set_autostart",  kMain, Runs::Now,    false,  nullptr, decode_set_autostart,  nullptr},
    CommandRow{"set_lang",       kMain, Runs::Now,    false,  nullptr, decode_set_lang,       nullptr},
    CommandRow{"set_notify",     kMain, Runs::Now,    false,  nullptr, decode_set_notify,     nullptr},
};
// clang-format on

// What the host serves through commands that carry no word of their own: `doctor` is an agent
// command the page may send, and `link` is the pane following the console's connect page to its
// one-time link, which connects this computer without the person typing anything.
constexpr std::array kWithoutCommand{"doctor", "link"};

} // namespace

std::span<const CommandRow> command_table() {
    return kTable;
}

const CommandRow* find_command(const QString& name, bool with_console) {
    for (const CommandRow& row : kTable) {
        if (name == QLatin1String(row.name)) {
            return (with_console || !row.needs_console) ? &row : nullptr;
        }
    }
    return nullptr;
}

QStringList command_names() {
    QStringList names;
    for (const CommandRow& row : kTable) {
        names << QLatin1String(row.name);
    }
    return names;
}

QStringList command_features() {
    QStringList features;
    for (const CommandRow& row : kTable) {
        if (row.feature != nullptr && !features.contains(QLatin1String(row.feature))) {
            features << QLatin1String(row.feature);
        }
    }
    for (const char* feature : kWithoutCommand) {
        features << QLatin1String(feature);
    }
    return features;
}

} // namespace harlune
