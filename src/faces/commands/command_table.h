#pragma once

#include "commands/arguments.h"
#include "core/outcome.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <span>
#include <variant>

namespace harlune {

class ConsoleCommands;
class HostCommands;

// What a decoded command runs against. Without `console`, a host that cannot show the console,
// the console's commands are not served.
struct CommandTargets {
    HostCommands& host;
    ConsoleCommands* console = nullptr;
};

// A call whose arguments were decoded: it only has to run.
using BoundCommand = std::function<Outcome(const CommandTargets&)>;

enum class Runs {
    Now,    // to completion on the thread that delivered the call (the UI thread)
    OnPool, // on the pool for blocking work; the call answers when it finishes
};

// One command of the page. Adding a command is adding one row to the table.
struct CommandRow {
    const char* name;
    // The label of the window whose own page may call it: the web view of that label inside
    // the window of that label.
    const char* window;
    Runs runs;
    // Served only by a host that shows the console.
    bool needs_console;
    // The word this command adds to the host's features, or null.
    const char* feature;
    // Decodes the arguments in the command's own order; the first refusal wins.
    std::variant<BoundCommand, ArgumentError> (*decode)(const Arguments&);
    // For commands on the pool: the failure when the work dies before it can answer. Worded
    // only then, since wording logs it.
    QString (*lost)();
};

std::span<const CommandRow> command_table();

// The row of exactly this name, served with or without the console; null when there is none.
const CommandRow* find_command(const QString& name, bool with_console);

// Every command's name, in the table's order.
QStringList command_names();

// The host's features: the words the commands give, each once, in the table's order, then those
// served through commands without a word of their own.
QStringList command_features();

} // namespace harlune
