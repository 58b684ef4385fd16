// The command table is the one list of the page's commands: the dispatcher, the permissions
// and the host's features are all read from it.

#include "commands/command_table.h"
#include "commands/permissions.h"

#include <QSet>
#include <QString>

#include <gtest/gtest.h>

namespace {

using harlune::CommandRow;
using harlune::Runs;

TEST(CommandTable, HoldsEachCommandOnceWithWhatItNeedsToRun) {
    QSet<QString> seen;
    for (const CommandRow& row : harlune::command_table()) {
        const QString name = QLatin1String(row.name);
        SCOPED_TRACE(name.toStdString());
        EXPECT_FALSE(seen.contains(name)) << "listed twice";
        seen.insert(name);
        EXPECT_EQ(name, name.toLower());
        EXPECT_FALSE(name.contains(QLatin1Char('-'))) << "names use underscores";
        EXPECT_NE(row.decode, nullptr);
        EXPECT_STREQ(row.window, "main");
        if (row.runs == Runs::OnPool) {
            ASSERT_NE(row.lost, nullptr) << "a command on the pool must answer when it dies";
            EXPECT_TRUE(row.lost().startsWith(QLatin1Char('[')));
        }
    }
}

TEST(CommandTable, TheMainPageIsGrantedExactlyTheTablesCommands) {
    const harlune::Permissions permissions = harlune::Permissions::main_page();
    for (const CommandRow& row : harlune::command_table()) {
        EXPECT_TRUE(permissions.allows(QLatin1String(row.name))) << row.name;
    }
    for (const char* other : {"Check_update", "clipboard", "App_info", ""}) {
        EXPECT_FALSE(permissions.allows(QLatin1String(other))) << other;
    }
}

TEST(CommandTable, ConsoleCommandsAreFoundOnlyWithTheConsole) {
    const struct {
        const char* name;
        bool with_console;
        bool without_console;
    } cases[] = {
        {"console_show", true, false},   {"console_bounds", true, false},
        {"console_hide", true, false},   {"open_dashboard", true, false},
        {"app_info", true, true},        {"agent", true, true},
        {"Console_show", false, false},  {"connect_link", false, false},
        {"console_show ", false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(harlune::find_command(QLatin1String(c.name), true) != nullptr, c.with_console)
            << c.name;
        EXPECT_EQ(harlune::find_command(QLatin1String(c.name), false) != nullptr, c.without_console)
            << c.name;
    }
}

TEST(CommandTable, TheFeaturesNameTheConsolePaneOnceThenTheCheckAndTheLink) {
    const QStringList expected{QStringLiteral("embed"), QStringLiteral("doctor"),
                               QStringLiteral("link")};
    EXPECT_EQ(harlune::command_features(), expected);
}

} // namespace
