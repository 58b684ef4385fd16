// The real program under a display: start, show, hide, hand-over and quit, seen from outside as
// a person's desktop sees them.

#include "install/portable_folder.h"
#include "install/update_journal.h"
#include "settings/settings_codec.h"
#include "support/host_install.h"
#include "support/host_process.h"
#include "support/wait.h"
#include "support/x_windows.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <csignal>

namespace {

using harlune::decode_settings;
using harlune::Settings;
using harlune::WindowState;

class AppLifecycle : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(x.connected()) << "these tests need an X display (run them under xvfb-run)";
    }

    // Starts the program and waits until its page has loaded, so that whatever the start-up
    // was going to show is on screen by then.
    void start(HostProcess& host, const QStringList& arguments = {}) {
        host.start(arguments);
        ASSERT_TRUE(wait_for_main_page(sandbox.devtools_port()))
            << "the main page never loaded; standard error:\n"
            << host.standard_error().toStdString();
    }

    QRect centred(QSize size) const {
        QRect rect(QPoint(), size);
        rect.moveCenter(x.screen().center());
        return rect;
    }

    Settings stored_settings() const {
        const auto settings = decode_settings(sandbox.read_settings());
        EXPECT_TRUE(settings.has_value()) << "not a well-formed settings file:\n"
                                          << sandbox.read_settings().toStdString();
        return settings.value_or(Settings{});
    }

    static void expect_quiet_log(HostProcess& host) {
        // Only the host's own records reach standard error, each one "LEVEL message".
        static const QRegularExpression line(QStringLiteral("^(ERROR|WARN|INFO) .*$"));
        const QString log = QString::fromUtf8(host.standard_error());
        for (const QString& entry : log.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
            // The one line the engine prints because these tests turn its DevTools port on.
            if (entry.startsWith(QStringLiteral("DevTools listening on "))) {
                continue;
            }
            EXPECT_TRUE(line.match(entry).hasMatch())
                << "foreign log line: " << entry.toStdString();
        }
    }

    HostSandbox sandbox;
    XWindows x;
};

TEST_F(AppLifecycle, FirstStartShowsTheConfiguredWindowCentred) {
    HostProcess host(sandbox);
    start(host);
    const auto window = x.wait_for_visible_window(host.pid());
    ASSERT_TRUE(window);
    EXPECT_EQ(x.geometry(*window), centred(QSize(1200, 800)));
    EXPECT_EQ(x.minimum_size(*window), QSize(760, 560));
    EXPECT_EQ(x.title(*window), QStringLiteral("Harlune"));
    EXPECT_EQ(x.visible_windows(host.pid()).size(), 1u);

    host.terminate();
    EXPECT_EQ(host.wait_for_exit(), 0);
    expect_quiet_log(host);
}

struct MinimizedCase {
    const char* name;
    QStringList arguments;
    bool hidden;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const MinimizedCase& c, std::ostream* os) {
    *os << c.name;
}

// The rule's cases are in launch_args_test.cpp; these two launches show that the real program
// follows it, hidden and not.
class MinimizedArgument : public AppLifecycle,
                          public ::testing::WithParamInterface<MinimizedCase> {};

TEST_P(MinimizedArgument, KeepsTheWindowHiddenOnlyWhenGivenExactly) {
    HostProcess host(sandbox);
    start(host, GetParam().arguments);
    if (GetParam().hidden) {
        EXPECT_TRUE(x.visible_windows(host.pid()).empty());
    } else {
        EXPECT_TRUE(x.wait_for_visible_window(host.pid()));
    }
    host.terminate();
    EXPECT_EQ(host.wait_for_exit(), 0);
}

INSTANTIATE_TEST_SUITE_P(Arguments, MinimizedArgument,
                         ::testing::Values(MinimizedCase{"Alone", {"--minimized"}, true},
                                           MinimizedCase{"WithValue", {"--minimized=true"}, false}),
                         [](const auto& test) { return std::string(test.param.name); });

struct StoredGeometryCase {
    const char* name;
    QByteArray window_json;
    bool applied;
};

void PrintTo(const StoredGeometryCase& c, std::ostream* os) {
    *os << c.name;
}

class StoredGeometry : public AppLifecycle,
                       public ::testing::WithParamInterface<StoredGeometryCase> {};

TEST_P(StoredGeometry, IsRestoredOnlyWhenInRange) {
    sandbox.write_settings(
        R"({"lang": null, "notifications": null, "autostart_seeded": true, "window": )" +
        GetParam().window_json + "}");
    HostProcess host(sandbox);
    start(host);
    const auto window = x.wait_for_visible_window(host.pid());
    ASSERT_TRUE(window);
    const QRect expected =
        GetParam().applied ? QRect(100, 80, 900, 640) : centred(QSize(1200, 800));
    EXPECT_EQ(x.geometry(*window), expected);
    host.terminate();
    EXPECT_EQ(host.wait_for_exit(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Windows, StoredGeometry,
    ::testing::Values(
        StoredGeometryCase{"InRange", R"({"x": 100.0, "y": 80.0, "width": 900.0, "height": 640.0})",
                           true},
        StoredGeometryCase{"Integers", R"({"x": 100, "y": 80, "width": 900, "height": 640})", true},
        StoredGeometryCase{"TooNarrow",
                           R"({"x": 100.0, "y": 80.0, "width": 399.9, "height": 640.0})", false},
        StoredGeometryCase{"TooFarRight",
                           R"({"x": 20000.0, "y": 80.0, "width": 900.0, "height": 640.0})", false},
        StoredGeometryCase{"MissingSize", R"({"x": 100.0, "y": 80.0})", false}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_F(AppLifecycle, StoredMaximizedWindowStartsMaximized) {
    sandbox.write_settings(
        R"({"window": {"x": 100.0, "y": 80.0, "width": 900.0, "height": 640.0, "maximized": true}})");
    HostProcess host(sandbox);
    start(host);
    const auto window = x.wait_for_visible_window(host.pid());
    ASSERT_TRUE(window);
    EXPECT_TRUE(x.maximized(*window));
    host.terminate();
    EXPECT_EQ(host.wait_for_exit(), 0);
}

TEST_F(AppLifecycle, CloseHidesTheWindowAndSavesWhereThePersonLeftIt) {
    sandbox.write_settings(R"({"lang": "fr", "notifications": false, "autostart_seeded": true})");
    HostProcess host(sandbox);
    start(host);
    const auto window = x.wait_for_visible_window(host.pid());
    ASSERT_TRUE(window);

    const QRect moved(150, 120, 1000, 700);
    x.move_resize(*window, moved);
    ASSERT_TRUE(x.wait_for_geometry(*window, moved));
    x.request_close(*window);
    ASSERT_TRUE(x.wait_until_hidden(*window));

    EXPECT_TRUE(host.running()) << "closing the window must not end the program";
    const Settings settings = stored_settings();
    ASSERT_TRUE(settings.window);
    EXPECT_EQ(*settings.window, (WindowState{150, 120, 1000, 700, false}));
    EXPECT_EQ(settings.lang, QStringLiteral("fr"));
    EXPECT_EQ(settings.notifications, false);
    EXPECT_TRUE(settings.autostart_seeded);

    host.terminate();
    EXPECT_EQ(host.wait_for_exit(), 0);
    expect_quiet_log(host);
}

TEST_F(AppLifecycle, UnreadableSettingsStartWithDefaultsAndAreReplacedWhole) {
    sandbox.write_settings(R"({"lang": "fr", "window": {"x": 1)");
    HostProcess host(sandbox);
    start(host);
    const auto window = x.wait_for_visible_window(host.pid());
    ASSERT_TRUE(window);
    EXPECT_EQ(x.geometry(*window), centred(QSize(1200, 800)));

    x.request_close(*window);
    ASSERT_TRUE(x.wait_until_hidden(*window));
    const Settings settings = stored_settings();
    EXPECT_EQ(settings.lang, std::nullopt);
    ASSERT_TRUE(settings.window);
    EXPECT_EQ(settings.window->width, 1200);

    host.terminate();
    EXPECT_EQ(host.wait_for_exit(), 0);
}

// Saves cut short by a crash leave their temporary files beside the settings; the next start
// removes them, and nothing else.
TEST_F(AppLifecycle, StartRemovesWhatInterruptedSavesLeft) {
    sandbox.write_settings(R"({"lang": "fr"})");
    const QDir folder(sandbox.path(QStringLiteral("config/com.harlune.desktop")));
    const QStringList leftovers = {QStringLiteral(".settings.json.k3x9a.tmp"),
                                   QStringLiteral(".settings.json.2b.tmp")};
    for (const QString& name : leftovers + QStringList{QStringLiteral("notes.txt")}) {
        QFile file(folder.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("{\"lang\": \"f");
    }

    HostProcess host(sandbox);
    start(host, {QStringLiteral("--minimized")});
    for (const QString& name : leftovers) {
        EXPECT_FALSE(folder.exists(name)) << name.toStdString() << " is still there";
    }
    EXPECT_TRUE(folder.exists(QStringLiteral("notes.txt")));
    EXPECT_EQ(stored_settings().lang, QStringLiteral("fr"));

    host.terminate();
    EXPECT_EQ(host.wait_for_exit(), 0);
}

TEST_F(AppLifecycle, TerminationSavesTheGeometryAndEndsCleanly) {
    HostProcess host(sandbox);
    start(host);
    const auto window = x.wait_for_visible_window(host.pid());
    ASSERT_TRUE(window);
    const QRect moved(40, 30, 800, 600);
    x.move_resize(*window, moved);
    ASSERT_TRUE(x.wait_for_geometry(*window, moved));
    // The X server has the new place; the program learns it from the same event that carries the
    // new size, which its page then sees. Only after that is the termination a fair question.
    std::optional<QJsonValue> width;
    ASSERT_TRUE(wait_until("the page to be 800 units wide",
                           [&] {
                               width = evaluate_in_main_page(sandbox.devtools_port(),
                                                             QStringLiteral("window.innerWidth"));
                               return width && width->toInt() == moved.width();
                           }))
        << "the page's width read last: "
        << (width ? QJsonDocument(QJsonArray{*width}).toJson(QJsonDocument::Compact).toStdString()
                  : std::string("nothing"));

    host.terminate();
    EXPECT_EQ(host.wait_for_exit(), 0);
    const Settings settings = stored_settings();
    ASSERT_TRUE(settings.window);
    EXPECT_EQ(*settings.window, (WindowState{40, 30, 800, 600, false}));
}

struct SecondLaunchCase {
    const char* name;
    QStringList arguments;
};

void PrintTo(const SecondLaunchCase& c, std::ostream* os) {
    *os << c.name;
}

class SecondLaunch : public AppLifecycle, public ::testing::WithParamInterface<SecondLaunchCase> {};

TEST_P(SecondLaunch, HandsOverAndBringsTheRunningWindowForward) {
    HostProcess first(sandbox, QStringLiteral("first"));
    start(first, {QStringLiteral("--minimized")});
    ASSERT_TRUE(x.visible_windows(first.pid()).empty());

    HostProcess second(sandbox, QStringLiteral("second"));
    second.start(GetParam().arguments);
    EXPECT_EQ(second.wait_for_exit(), 0);
    EXPECT_TRUE(x.visible_windows(second.pid()).empty());
    EXPECT_TRUE(second.standard_error().isEmpty()) << second.standard_error().toStdString();

    const auto window = x.wait_for_visible_window(first.pid());
    ASSERT_TRUE(window) << "the running instance did not show its window";
    EXPECT_TRUE(first.running());

    // Hidden again by its close button, it comes back at the next launch too.
    x.request_close(*window);
    ASSERT_TRUE(x.wait_until_hidden(*window));
    HostProcess third(sandbox, QStringLiteral("third"));
    third.start(GetParam().arguments);
    EXPECT_EQ(third.wait_for_exit(), 0);
    EXPECT_TRUE(x.wait_for_visible_window(first.pid()));

    first.terminate();
    EXPECT_EQ(first.wait_for_exit(), 0);
}

INSTANTIATE_TEST_SUITE_P(Arguments, SecondLaunch,
                         ::testing::Values(SecondLaunchCase{"NoArguments", {}},
                                           SecondLaunchCase{"Minimized", {"--minimized"}}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST_F(AppLifecycle, TheAgentRunsBesideTheHiddenHostAndEndsWithIt) {
    HostProcess host(sandbox);
    start(host, {QStringLiteral("--minimized")});
    std::vector<qint64> agents;
    ASSERT_TRUE(wait_until("the host to start its agent", [&] {
        agents = descendant_processes(host.pid(), QStringLiteral("harlune-agent"));
        return !agents.empty();
    }));
    ASSERT_EQ(agents.size(), 1u);

    host.terminate();
    EXPECT_EQ(host.wait_for_exit(), 0);
    EXPECT_FALSE(process_running(agents.front())) << "the agent outlived the host";
}

// A portable copy with an agent that answers, as an update leaves it: the start settles what
// the update left before it goes on.
class StartAfterAnUpdate : public AppLifecycle {
protected:
    void SetUp() override {
        AppLifecycle::SetUp();
        ASSERT_TRUE(install.ok() && install.add_agent(QStringLiteral(HARLUNE_FAKE_AGENT)));
        host.use_program(install.program());
    }

    bool write(const QString& path, const QByteArray& bytes) {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
    }

    bool exists(const QString& path) const { return QFileInfo::exists(path); }

    HostInstall install{sandbox.path(QStringLiteral("apps/harlune"))};
    harlune::PortableFolder folder{sandbox.path(QStringLiteral("apps/harlune")),
                                   QStringLiteral("harlune")};
    HostProcess host{sandbox};
};

TEST_F(StartAfterAnUpdate, RemovesInterruptedDownloadsAndNothingElse) {
    const QString stranded = sandbox.path(QStringLiteral("apps/.harlune-update-Ab12Cd"));
    ASSERT_TRUE(write(stranded + QStringLiteral("/package.tar.gz"), QByteArray(4096, 'p')));
    ASSERT_TRUE(write(stranded + QStringLiteral("/unpacked/harlune/harlune"), "half"));
    const QString others = sandbox.path(QStringLiteral("apps/.other-update-Ab12Cd/keep"));
    ASSERT_TRUE(write(others, "keep"));

    start(host, {QStringLiteral("--minimized")});
    EXPECT_FALSE(exists(stranded));
    EXPECT_TRUE(exists(others));
    host.terminate();
    EXPECT_EQ(host.wait_for_exit(), 0);
}

TEST_F(StartAfterAnUpdate, ConfirmsOnceItsAgentAnswersAndTheOldFolderGoes) {
    // The old folder beside the new one, the new one marked, the journal saying so.
    const HostInstall old_copy(harlune::previous_folder(folder));
    ASSERT_TRUE(old_copy.ok());
    ASSERT_TRUE(write(harlune::pending_marker(folder.folder), "0.1.74\n"));
    ASSERT_FALSE(harlune::write_journal(folder, {QStringLiteral("0.1.74"), {}}));

    start(host, {QStringLiteral("--minimized")});
    ASSERT_TRUE(wait_until("the update to be confirmed",
                           [&] { return !exists(harlune::journal_path(folder)); }));
    EXPECT_FALSE(exists(harlune::previous_folder(folder)));
    EXPECT_FALSE(exists(harlune::pending_marker(folder.folder)));
    EXPECT_TRUE(host.running());
    EXPECT_TRUE(host.standard_error().contains("INFO updated to version"))
        << host.standard_error().toStdString();
    host.terminate();
    EXPECT_EQ(host.wait_for_exit(), 0);
    expect_quiet_log(host);
}

TEST_F(AppLifecycle, AnInstanceThatDiedDoesNotBlockTheNextStart) {
    HostProcess crashed(sandbox, QStringLiteral("crashed"));
    start(crashed, {QStringLiteral("--minimized")});
    ::kill(static_cast<pid_t>(crashed.pid()), SIGKILL);
    EXPECT_EQ(crashed.wait_for_exit(), -1);

    HostProcess next(sandbox, QStringLiteral("next"));
    start(next);
    EXPECT_TRUE(x.wait_for_visible_window(next.pid()));
    next.terminate();
    EXPECT_EQ(next.wait_for_exit(), 0);
}

} // namespace
