#pragma once

#include "commands/command_table.h"
#include "commands/permissions.h"
#include "core/outcome.h"
#include "json/strict_json.h"

#include <QPointer>
#include <QString>

#include <nlohmann/json.hpp>

#include <functional>

class QObject;
class QThreadPool;

namespace harlune {

class ConsoleCommands;
class HostCommands;

// Who called: the labels of the web view and of the window that holds it, and whether the
// document that called is that window's own page, at the page's own origin.
struct Caller {
    QString window;
    QString webview;
    bool own_page = false;
};

// Receives a command's outcome on the UI thread.
using Answer = std::function<void(const Outcome&)>;

// The one entry of the page's commands: finds the command's row, applies the permissions,
// decodes the arguments, checks the caller, and runs the command, at once for the quick ones and
// on the pool for blocking work for those that wait. Without `console`, a host that cannot show
// the console, the console's commands are not served.
class Dispatcher {
public:
    Dispatcher(HostCommands& commands, Permissions permissions, QThreadPool& blocking_pool,
               QObject* ui_context, ConsoleCommands* console = nullptr);

    // `repeated` are the keys the JSON reader found repeated in the arguments.
    void dispatch(const QString& name, const nlohmann::json& args, const Caller& caller,
                  Answer answer, RepeatedKeys repeated = {});

private:
    void run_on_pool(BoundCommand command, QString (*lost)(), Answer answer);

    CommandTargets targets_;
    Permissions permissions_;
    QThreadPool& blocking_pool_;
    QPointer<QObject> ui_context_;
};

} // namespace harlune
