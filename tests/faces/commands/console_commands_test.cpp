// The console's commands as the dispatcher answers them before anything is shown: decoding
// first, then the window check, for every caller but the main window's page.

#include "commands/console_commands.h"
#include "commands/dispatcher.h"
#include "commands/host_commands.h"
#include "console/console_pane.h"
#include "console/dashboard_window.h"
#include "core/app_state.h"
#include "core/host_events.h"
#include "platform/open_at_login.h"
#include "support/qt_printing.h"

#include <QThreadPool>

#include <gtest/gtest.h>

#include <optional>

namespace {

using harlune::Caller;
using harlune::Outcome;
using json = nlohmann::json;

class ConsoleCommandsTest : public ::testing::Test {
protected:
    Outcome call(const QString& name, const json& args, const Caller& caller) {
        std::optional<Outcome> answer;
        dispatcher.dispatch(name, args, caller, [&](const Outcome& outcome) { answer = outcome; });
        EXPECT_TRUE(answer.has_value()) << "no answer at once to " << name.toStdString();
        return answer.value_or(Outcome::failed(QStringLiteral("no answer")));
    }

    harlune::AppState state;
    harlune::HostEvents events;
    std::unique_ptr<harlune::platform::OpenAtLogin> open_at_login =
        harlune::platform::open_at_login_for(QStringLiteral("/opt/harlune/harlune"),
                                             {QStringLiteral("--minimized")});
    harlune::LinkConfig link{QStringLiteral("/nonexistent"),
                             QStringLiteral("https://service.test/api"),
                             [](const harlune::AgentEvent&) {
                             }};
    harlune::HostCommands commands{state,
                                   events,
                                   *open_at_login,
                                   link,
                                   QStringLiteral("/nonexistent/settings.json"),
                                   QStringLiteral("https://service.test/api")};
    // No window and no profile: a command that got as far as showing anything would fail.
    harlune::ConsolePane pane{nullptr, nullptr, *state.shared, events};
    harlune::DashboardWindow dashboard{nullptr};
    harlune::ConsoleCommands console{state, QStringLiteral("https://service.test/api"), pane,
                                     dashboard};
    QThreadPool pool;
    harlune::Dispatcher dispatcher{commands, harlune::Permissions::main_page(), pool, &events,
                                   &console};
};

TEST_F(ConsoleCommandsTest, OnlyTheMainWindowsPageMayCall) {
    const json bounds = {{"x", 0}, {"y", 0}, {"width", 100}, {"height", 100}};
    const Caller others[] = {
        {QStringLiteral("main"), QStringLiteral("console")},
        {QStringLiteral("dashboard"), QStringLiteral("dashboard")},
        {QStringLiteral("main"), QStringLiteral("Main")},
        // Another document in the main window's own view.
        {QStringLiteral("main"), QStringLiteral("main"), false},
    };
    for (const Caller& caller : others) {
        for (const auto& [name, args] : {
                 std::pair{QStringLiteral("console_show"), json{{"bounds", bounds}}},
                 std::pair{QStringLiteral("console_bounds"), json{{"bounds", bounds}}},
                 std::pair{QStringLiteral("console_hide"), json::object()},
                 std::pair{QStringLiteral("open_dashboard"), json{{"path", "/inbox"}}},
             }) {
            EXPECT_EQ(call(name, args, caller).failure,
                      QStringLiteral("not allowed from this window"))
                << name.toStdString() << " from " << caller.webview.toStdString();
        }
    }
    EXPECT_FALSE(pane.exists());
    EXPECT_FALSE(state.shared->with([](const auto& record) { return record.console_base; }));
}

TEST_F(ConsoleCommandsTest, ArgumentsAreDecodedBeforeTheWindowCheck) {
    const Caller pane_page{QStringLiteral("main"), QStringLiteral("console")};
    EXPECT_EQ(call(QStringLiteral("console_show"), json::object(), pane_page).failure,
              QStringLiteral("invalid args `bounds` for command `console_show`: command "
                             "console_show missing required key bounds"));
    EXPECT_EQ(call(QStringLiteral("open_dashboard"), {{"path", true}}, pane_page).failure,
              QStringLiteral("invalid args `path` for command `open_dashboard`: invalid type: "
                             "boolean `true`, expected a string"));
}

TEST_F(ConsoleCommandsTest, TheMainPagesRefusalsOpenNothing) {
    const Caller main_page{QStringLiteral("main"), QStringLiteral("main"), true};
    struct Case {
        QString name;
        json args;
        QString failure;
    };
    const json bounds = {{"x", 0}, {"y", 0}, {"width", 100}, {"height", 100}};
    const Case cases[] = {
        {QStringLiteral("console_show"),
         {{"path", "/inbox"}, {"bounds", {{"x", 0}, {"y", 0}, {"width", 0.5}, {"height", 9}}}},
         QStringLiteral("not a place for the console")},
        {QStringLiteral("console_show"),
         {{"path", "inbox"}, {"bounds", bounds}},
         QStringLiteral("not a dashboard page")},
        {QStringLiteral("console_bounds"),
         {{"bounds", {-1, 0, 10, 10}}},
         QStringLiteral("not a place for the console")},
        {QStringLiteral("open_dashboard"),
         {{"path", "/a/../b"}},
         QStringLiteral("not a dashboard page")},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(call(c.name, c.args, main_page).failure, c.failure) << c.args.dump();
    }
    // Without a pane, moving and hiding it succeed and do nothing.
    EXPECT_TRUE(call(QStringLiteral("console_bounds"), {{"bounds", bounds}}, main_page).ok);
    EXPECT_TRUE(call(QStringLiteral("console_hide"), json::object(), main_page).ok);
    EXPECT_FALSE(pane.exists());
}

TEST_F(ConsoleCommandsTest, AHostWithoutTheConsoleDoesNotServeThem) {
    harlune::Dispatcher without_console{commands, harlune::Permissions::main_page(), pool, &events};
    for (const char* name : {"console_show", "console_bounds", "console_hide", "open_dashboard"}) {
        std::optional<Outcome> answer;
        without_console.dispatch(QLatin1String(name), json::object(),
                                 {QStringLiteral("main"), QStringLiteral("main"), true},
                                 [&](const Outcome& outcome) { answer = outcome; });
        ASSERT_TRUE(answer.has_value()) << name;
        EXPECT_EQ(answer->failure, QStringLiteral("Command %1 not found").arg(QLatin1String(name)));
    }
}

} // namespace
