#include "commands/dispatcher.h"

#include "commands/arguments.h"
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

Dispatcher::Dispatcher(HostCommands& commands, Permissions permissions, QThreadPool& blocking_pool,
                       QObject* ui_context)
    : commands_(commands), permissions_(std::move(permissions)), blocking_pool_(blocking_pool),
      ui_context_(ui_context) {}

void Dispatcher::dispatch(const QString& name, const nlohmann::json& args, const Caller& caller,
                          Answer answer) {
    if (!served_command(name)) {
        answer(Outcome::failed(QStringLiteral("Command %1 not found").arg(name)));
        return;
    }
    if (!permissions_.allows(name)) {
        answer(Outcome::failed(QStringLiteral("Command %1 not allowed by ACL").arg(name)));
        return;
    }
    const Arguments arguments(name, args);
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

    if (name == QLatin1String("app_info")) {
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
        if (const auto* error = failed_decoding(cmd)) {
            refuse(error);
        } else if (checked()) {
            run_blocking([this, cmd = std::get<QString>(cmd),
                          agent_args = arguments.any_or_empty_object(
                              "args")] { return commands_.agent(cmd, agent_args); },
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
