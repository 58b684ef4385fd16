#include "commands/dispatcher.h"

#include <QMetaObject>
#include <QThreadPool>

#include <variant>

namespace harlune {

namespace {

const char kNotAllowed[] = "not allowed from this window";

// The caller is the page of the row's window: its own web view, not one laid inside it, showing
// the program's own page, not whatever document got into it.
bool may_call(const CommandRow& row, const Caller& caller) {
    return caller.own_page && caller.window == QLatin1String(row.window) &&
           caller.webview == QLatin1String(row.window);
}

} // namespace

Dispatcher::Dispatcher(HostCommands& commands, Permissions permissions, QThreadPool& blocking_pool,
                       QObject* ui_context, ConsoleCommands* console)
    : targets_{commands, console}, permissions_(std::move(permissions)),
      blocking_pool_(blocking_pool), ui_context_(ui_context) {}

void Dispatcher::dispatch(const QString& name, const nlohmann::json& args, const Caller& caller,
                          Answer answer, RepeatedKeys repeated) {
    const CommandRow* row = find_command(name, targets_.console != nullptr);
    if (row == nullptr) {
        answer(Outcome::failed(QStringLiteral("Command %1 not found").arg(name)));
        return;
    }
    if (!permissions_.allows(name)) {
        answer(Outcome::failed(QStringLiteral("Command %1 not allowed by ACL").arg(name)));
        return;
    }
    // Arguments are decoded first, then the caller is checked, as for every command.
    auto decoded = row->decode(Arguments(name, args, std::move(repeated)));
    if (const auto* error = std::get_if<ArgumentError>(&decoded)) {
        answer(Outcome::failed(error->text));
        return;
    }
    if (!may_call(*row, caller)) {
        answer(Outcome::failed(QLatin1String(kNotAllowed)));
        return;
    }
    auto command = std::get<BoundCommand>(std::move(decoded));
    if (row->runs == Runs::Now) {
        answer(command(targets_));
    } else {
        run_on_pool(std::move(command), row->lost, std::move(answer));
    }
}

void Dispatcher::run_on_pool(BoundCommand command, QString (*lost)(), Answer answer) {
    QPointer<QObject> context = ui_context_;
    blocking_pool_.start([command = std::move(command), targets = targets_, lost,
                          answer = std::move(answer), context] {
        Outcome outcome;
        try {
            outcome = command(targets);
        } catch (...) {
            // The work died before it could answer; the page still gets an answer.
            outcome = Outcome::failed(lost());
        }
        // A command that ends the process has nothing to say.
        if (context && outcome.answered) {
            QMetaObject::invokeMethod(
                context.data(), [answer, outcome] { answer(outcome); }, Qt::QueuedConnection);
        }
    });
}

} // namespace harlune
