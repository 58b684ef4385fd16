#include "commands/dispatcher.h"

#include "commands/console_commands.h"
#include "commands/host_commands.h"
#include "errors/errors.h"

#include <QMetaObject>
#include <QThreadPool>

#include <variant>

namespace harlune {

namespace {

const char kNotAllowed[] = "not allowed from this window";

bool from_main_window(const Caller& caller) {
    return caller.window == QLatin1String("main") && caller.webview == QLatin1String("main");
}

template <typename T>
const ArgumentError* failed_decoding(const std::variant<T, ArgumentError>& decoded) {
    return std::get_if<ArgumentError>(&decoded);
}

} // namespace

bool served_command(const QString& name) {
    static const QStringList served = {
        QStringLiteral("agent"),         QStringLiteral("app_info"),
        QStringLiteral("disconnect"),    QStringLiteral("restart_agent"),
        QStringLiteral("set_autostart"), QStringLiteral("set_lang"),
        QStringLiteral("set_notify"),
    };
    return served.contains(name);
}

bool console_command(const QString& name) {
    static const QStringList served = {
        QStringLiteral("console_bounds"),
        QStringLiteral("console_hide"),
        QStringLiteral("console_show"),
        QStringLiteral("open_dashboard"),
    };
    return served.contains(name);
}

Dispatcher::Dispatcher(HostCommands& commands, Permissions permissions, QThreadPool& blocking_pool,
                       QObject* ui_context, ConsoleCommands* console)
    : commands_(commands), console_(console), permissions_(std::move(permissions)),
      blocking_pool_(blocking_pool), ui_context_(ui_context) {}

bool Dispatcher::serves(const QString& name) const {
    return served_command(name) || (console_ != nullptr && console_command(name));
}

void Dispatcher::dispatch(const QString& name, const nlohmann::json& args, const Caller& caller,
                          Answer answer, std::vector<RepeatedKey> repeated) {
    if (!serves(name)) {
        answer(Outcome::failed(QStringLiteral("Command %1 not found").arg(name)));
        return;
    }
    if (!permissions_.allows(name)) {
        answer(Outcome::failed(QStringLiteral("Command %1 not allowed by ACL").arg(name)));
        return;
    }
    const Arguments arguments(name, args, std::move(repeated));
    auto refuse = [&](const ArgumentError* error) {
        answer(Outcome::failed(error->text));
    };
    const auto checked = [&]() {
        if (from_main_window(caller)) {
            return true;
        }
        answer(Outcome::failed(QLatin1String(kNotAllowed)));
        return false;
    };

    if (console_command(name)) {
        dispatch_console(name, arguments, caller, answer);
    } else if (name == QLatin1String("app_info")) {
        if (checked()) {
            answer(commands_.app_info());
        }
    } else if (name == QLatin1String("set_lang")) {
        const auto lang = arguments.required_text("lang");
        if (const auto* error = failed_decoding(lang)) {
            refuse(error);
        } else if (checked()) {
            answer(commands_.set_lang(std::get<QString>(lang)));
        }
    } else if (name == QLatin1String("set_notify") || name == QLatin1String("set_autostart")) {
        const auto on = arguments.required_bool("on");
        if (const auto* error = failed_decoding(on)) {
            refuse(error);
        } else if (checked()) {
            answer(name == QLatin1String("set_notify")
                       ? commands_.set_notify(std::get<bool>(on))
                       : commands_.set_autostart(std::get<bool>(on)));
        }
    } else if (name == QLatin1String("agent")) {
        const auto cmd = arguments.required_text("cmd");
        const auto agent_args = arguments.any_or_empty_object("args");
        if (const auto* error = failed_decoding(cmd)) {
            refuse(error);
        } else if (const auto* args_error = failed_decoding(agent_args)) {
            refuse(args_error);
        } else if (checked()) {
            run_blocking([this, cmd = std::get<QString>(cmd),
                          agent_args = std::get<nlohmann::json>(
                              agent_args)] { return commands_.agent(cmd, agent_args); },
                         std::move(answer),
                         [] {
                             return error_text(ErrorKind::Timeout,
                                               QStringLiteral("the agent is not answering"));
                         });
        }
    } else if (name == QLatin1String("restart_agent")) {
        if (checked()) {
            run_blocking([this] { return commands_.restart_agent(); }, std::move(answer),
                         [] {
                             return classified_error_text(
                                 QStringLiteral("the restart was interrupted"));
                         });
        }
    } else if (name == QLatin1String("disconnect")) {
        if (checked()) {
            run_blocking([this] { return commands_.disconnect(); }, std::move(answer),
                         [] {
                             return classified_error_text(
                                 QStringLiteral("the disconnect was interrupted"));
                         });
        }
    }
}

void Dispatcher::dispatch_console(const QString& name, const Arguments& arguments,
                                  const Caller& caller, const Answer& answer) {
    // Arguments are decoded first, then the caller is checked, as for every command.
    const auto decoded = [&](const auto& value) {
        if (const auto* error = failed_decoding(value)) {
            answer(Outcome::failed(error->text));
            return false;
        }
        return true;
    };
    const auto checked = [&] {
        if (from_main_window(caller)) {
            return true;
        }
        answer(Outcome::failed(QLatin1String(kNotAllowed)));
        return false;
    };
    if (name == QLatin1String("console_show")) {
        const auto path = arguments.optional_text("path");
        if (!decoded(path)) {
            return;
        }
        const auto bounds = arguments.required_bounds("bounds");
        if (decoded(bounds) && checked()) {
            answer(console_->console_show(std::get<std::optional<QString>>(path),
                                          std::get<Bounds>(bounds)));
        }
    } else if (name == QLatin1String("console_bounds")) {
        const auto bounds = arguments.required_bounds("bounds");
        if (decoded(bounds) && checked()) {
            answer(console_->console_bounds(std::get<Bounds>(bounds)));
        }
    } else if (name == QLatin1String("console_hide")) {
        if (checked()) {
            answer(console_->console_hide());
        }
    } else if (name == QLatin1String("open_dashboard")) {
        const auto path = arguments.optional_text("path");
        if (decoded(path) && checked()) {
            answer(console_->open_dashboard(std::get<std::optional<QString>>(path)));
        }
    }
}

void Dispatcher::run_blocking(std::function<Outcome()> work, Answer answer,
                              std::function<QString()> lost_failure) {
    QPointer<QObject> context = ui_context_;
    blocking_pool_.start([work = std::move(work), answer = std::move(answer),
                          lost_failure = std::move(lost_failure), context] {
        Outcome outcome;
        try {
            outcome = work();
        } catch (...) {
            // The work died before it could answer; the page still gets an answer.
            outcome = Outcome::failed(lost_failure());
        }
        if (context) {
            QMetaObject::invokeMethod(
                context.data(), [answer, outcome] { answer(outcome); }, Qt::QueuedConnection);
        }
    });
}

} // namespace harlune
