// The page's commands as the dispatcher answers them, with the real settings file and the real
// open-at-login entry in a private configuration folder.

#include "commands/dispatcher.h"
#include "commands/host_commands.h"
#include "core/app_state.h"
#include "core/host_events.h"
#include "platform/open_at_login.h"
#include "settings/settings_file.h"
#include "support/qt_printing.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QTimer>

#include <gtest/gtest.h>

#include <optional>

namespace {

using harlune::Caller;
using harlune::Outcome;
using json = nlohmann::json;

const Caller kMainPage{QStringLiteral("main"), QStringLiteral("main"), true};

class DispatcherTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        static int argc = 1;
        static char name[] = "harlune_command_tests";
        static char* argv[] = {name, nullptr};
        static QCoreApplication app(argc, argv);
    }

    void SetUp() override {
        ASSERT_TRUE(folder.isValid());
        saved_config = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(folder.filePath(QStringLiteral("config"))));
        open_at_login = harlune::platform::open_at_login_for(QStringLiteral("/opt/harlune/harlune"),
                                                             {QStringLiteral("--minimized")});
        commands.emplace(state, events, *open_at_login, link, settings_file(),
                         QStringLiteral("https://service.test/api"));
        dispatcher.emplace(*commands, permissions, pool, &events);
    }

    void TearDown() override {
        pool.waitForDone();
        qputenv("XDG_CONFIG_HOME", saved_config);
    }

    QString settings_file() const {
        return folder.filePath(QStringLiteral("config/com.harlune.desktop/settings.json"));
    }

    // Dispatches one call and waits for its answer, delivered on this thread.
    Outcome call(const QString& name, const json& args, const Caller& caller = kMainPage) {
        std::optional<Outcome> answer;
        QEventLoop loop;
        dispatcher->dispatch(name, args, caller, [&](const Outcome& outcome) {
            answer = outcome;
            loop.quit();
        });
        if (!answer) {
            QTimer::singleShot(40000, &loop, &QEventLoop::quit);
            loop.exec();
        }
        EXPECT_TRUE(answer.has_value()) << "no answer to " << name.toStdString();
        return answer.value_or(Outcome::failed(QStringLiteral("no answer")));
    }

    QTemporaryDir folder;
    QByteArray saved_config;
    harlune::AppState state;
    harlune::HostEvents events;
    std::unique_ptr<harlune::platform::OpenAtLogin> open_at_login;
    harlune::LinkConfig link{QStringLiteral("/nonexistent"),
                             QStringLiteral("https://service.test/api"),
                             [](const harlune::AgentEvent&) {
                             }};
    harlune::Permissions permissions = harlune::Permissions::main_page();
    QThreadPool pool;
    std::optional<harlune::HostCommands> commands;
    std::optional<harlune::Dispatcher> dispatcher;
};

struct RefusalCase {
    const char* name;
    QString command;
    json args;
    QString failure;
};

TEST_F(DispatcherTest, RefusesBeforeRunning) {
    const RefusalCase cases[] = {
        {"other letter case", QStringLiteral("App_info"), json::object(),
         QStringLiteral("Command App_info not found")},
        {"a name the page knows but this host does not serve", QStringLiteral("clipboard"),
         json::object(), QStringLiteral("Command clipboard not found")},
        {"missing key", QStringLiteral("set_notify"), json::object(),
         QStringLiteral("invalid args `on` for command `set_notify`: command set_notify missing "
                        "required key on")},
        {"wrong type",
         QStringLiteral("set_notify"),
         {{"on", "yes"}},
         QStringLiteral("invalid args `on` for command `set_notify`: invalid type: string "
                        "\"yes\", expected a boolean")},
        {"null for a boolean",
         QStringLiteral("set_autostart"),
         {{"on", nullptr}},
         QStringLiteral("invalid args `on` for command `set_autostart`: invalid type: null, "
                        "expected a boolean")},
        {"number for a text",
         QStringLiteral("set_lang"),
         {{"lang", 5}},
         QStringLiteral("invalid args `lang` for command `set_lang`: invalid type: integer `5`, "
                        "expected a string")},
        {"agent without cmd",
         QStringLiteral("agent"),
         {{"args", json::object()}},
         QStringLiteral("invalid args `cmd` for command `agent`: command agent missing required "
                        "key cmd")},
        {"agent command outside the list",
         QStringLiteral("agent"),
         {{"cmd", "shutdown"}},
         QStringLiteral("unknown command shutdown")},
        {"agent command in other case",
         QStringLiteral("agent"),
         {{"cmd", "Status"}},
         QStringLiteral("unknown command Status")},
        {"agent before the link exists",
         QStringLiteral("agent"),
         {{"cmd", "status"}},
         QStringLiteral("[starting] the agent is starting")},
    };
    for (const RefusalCase& c : cases) {
        const Outcome outcome = call(c.command, c.args);
        EXPECT_FALSE(outcome.ok) << c.name;
        EXPECT_EQ(outcome.failure, c.failure) << c.name;
    }
    EXPECT_FALSE(QFile::exists(settings_file())) << "a refused call must not touch the settings";
}

TEST_F(DispatcherTest, OnlyTheMainWindowsPageMayCall) {
    const Caller others[] = {
        {QStringLiteral("main"), QStringLiteral("console"), true},
        {QStringLiteral("dashboard"), QStringLiteral("dashboard"), true},
        {QStringLiteral("Main"), QStringLiteral("main"), true},
        // Another document in the main window's own view.
        {QStringLiteral("main"), QStringLiteral("main"), false},
    };
    for (const Caller& caller : others) {
        for (const auto& [name, args] :
             {std::pair{QStringLiteral("app_info"), json::object()},
              std::pair{QStringLiteral("set_notify"), json{{"on", false}}},
              std::pair{QStringLiteral("agent"), json{{"cmd", "status"}}},
              std::pair{QStringLiteral("disconnect"), json::object()}}) {
            const Outcome outcome = call(name, args, caller);
            EXPECT_EQ(outcome.failure, QStringLiteral("not allowed from this window"))
                << name.toStdString() << " from " << caller.webview.toStdString();
        }
    }
    EXPECT_FALSE(state.shared->with([](const auto& record) { return record.muted; }));
}

TEST_F(DispatcherTest, ADeniedPermissionWins) {
    permissions =
        harlune::Permissions({QStringLiteral("allow-set-notify"), QStringLiteral("deny-set-notify"),
                              QStringLiteral("allow-app-info")});
    dispatcher.emplace(*commands, permissions, pool, &events);
    EXPECT_EQ(call(QStringLiteral("set_notify"), {{"on", true}}).failure,
              QStringLiteral("Command set_notify not allowed by ACL"));
    EXPECT_EQ(call(QStringLiteral("set_lang"), {{"lang", "fr"}}).failure,
              QStringLiteral("Command set_lang not allowed by ACL"));
    EXPECT_TRUE(call(QStringLiteral("app_info"), json::object()).ok);
}

TEST_F(DispatcherTest, SetLangIsAChoiceSavedAndReported) {
    struct Case {
        const char* tag;
        const char* lang;
    };
    for (const Case& c : {Case{"fr-CA", "fr"}, Case{" fr ", "fr"}, Case{"zz", "en"}, Case{"", "en"},
                          Case{"French", "fr"}}) {
        const Outcome set = call(QStringLiteral("set_lang"), {{"lang", c.tag}});
        ASSERT_TRUE(set.ok) << set.failure.toStdString();
        EXPECT_EQ(set.value, nullptr);
        const Outcome info = call(QStringLiteral("app_info"), json::object());
        EXPECT_EQ(info.value["lang"], c.lang) << c.tag;
        EXPECT_EQ(info.value["lang_chosen"], true) << c.tag;
        EXPECT_EQ(harlune::load_settings(settings_file()).lang, QLatin1String(c.lang)) << c.tag;
    }
}

TEST_F(DispatcherTest, WithoutAnUpdaterChecksAnswerThatUpdatesAreOff) {
    const Outcome answer = call(QStringLiteral("check_update"), {{"install", true}});
    ASSERT_TRUE(answer.ok) << answer.failure.toStdString();
    EXPECT_EQ(answer.value, json({{"enabled", false}, {"available", nullptr}}));
    EXPECT_EQ(call(QStringLiteral("check_update"), json::object()).failure,
              QStringLiteral("invalid args `install` for command `check_update`: command "
                             "check_update missing required key install"));
}

TEST_F(DispatcherTest, AppInfoReportsTheHostsFacts) {
    state.shared->with([](harlune::SharedRecord& record) {
        record.muted = true;
        record.agent_down = true;
    });
    const Outcome info = call(QStringLiteral("app_info"), json::object());
    ASSERT_TRUE(info.ok);
    EXPECT_EQ(info.value["version"], "0.1.74");
    EXPECT_EQ(info.value["notifications"], false);
    EXPECT_EQ(info.value["agent_down"], true);
    EXPECT_EQ(info.value["lang_chosen"], false);
    // This host was given no updater, as a build without an update key or a system package.
    EXPECT_EQ(info.value["updates"], false);
    EXPECT_EQ(info.value["autostart"], false);
    EXPECT_EQ(info.value["server"], "https://service.test/api");
    EXPECT_EQ(info.value["os"], "linux");
    EXPECT_EQ(info.value["features"], json::array({"embed", "doctor", "link"}));
}

TEST_F(DispatcherTest, SetAutostartAnswersWhatTheSystemNowReports) {
    const Outcome on = call(QStringLiteral("set_autostart"), {{"on", true}});
    ASSERT_TRUE(on.ok) << on.failure.toStdString();
    EXPECT_EQ(on.value, true);
    EXPECT_EQ(call(QStringLiteral("app_info"), json::object()).value["autostart"], true);
    const Outcome off = call(QStringLiteral("set_autostart"), {{"on", false}});
    ASSERT_TRUE(off.ok);
    EXPECT_EQ(off.value, false);
    EXPECT_FALSE(harlune::load_settings(settings_file()).autostart_seeded)
        << "only the start-up seeding marks the settings";
}

TEST_F(DispatcherTest, SetAutostartFailureIsClassified) {
    // A file where the autostart folder belongs: the system cannot keep the entry.
    QDir().mkpath(folder.filePath(QStringLiteral("config")));
    QFile blocker(folder.filePath(QStringLiteral("config/autostart")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const Outcome outcome = call(QStringLiteral("set_autostart"), {{"on", true}});
    EXPECT_FALSE(outcome.ok);
    EXPECT_TRUE(outcome.failure.startsWith(QLatin1Char('['))) << outcome.failure.toStdString();
}

TEST_F(DispatcherTest, SettingsThatCannotBeSavedAreReportedButStillApply) {
    // A file where the settings folder belongs: saving fails with a real system error, even
    // for root.
    QDir().mkpath(folder.filePath(QStringLiteral("config")));
    QFile blocker(folder.filePath(QStringLiteral("config/com.harlune.desktop")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();

    const Outcome notify = call(QStringLiteral("set_notify"), {{"on", false}});
    EXPECT_FALSE(notify.ok);
    EXPECT_TRUE(notify.failure.contains(QStringLiteral("] saving the settings: ")))
        << notify.failure.toStdString();
    EXPECT_TRUE(state.shared->with([](const auto& record) { return record.muted; }));

    const Outcome lang = call(QStringLiteral("set_lang"), {{"lang", "fr"}});
    EXPECT_FALSE(lang.ok);
    EXPECT_TRUE(lang.failure.contains(QStringLiteral("] saving the settings: ")));
    EXPECT_EQ(call(QStringLiteral("app_info"), json::object()).value["lang"], "fr");
}

TEST_F(DispatcherTest, SetNotifyAnswersTheValueGivenAndKeepsTheOtherSettings) {
    ASSERT_TRUE(call(QStringLiteral("set_lang"), {{"lang", "fr"}}).ok);
    const Outcome outcome = call(QStringLiteral("set_notify"), {{"on", false}});
    ASSERT_TRUE(outcome.ok);
    EXPECT_EQ(outcome.value, false);
    const harlune::Settings saved = harlune::load_settings(settings_file());
    EXPECT_EQ(saved.notifications, false);
    EXPECT_EQ(saved.lang, QStringLiteral("fr"));
    EXPECT_EQ(call(QStringLiteral("app_info"), json::object()).value["notifications"], false);
}

} // namespace
