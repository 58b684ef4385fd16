// The real program beside an agent that misbehaves on purpose: lines nested far too deep,
// children that will not end, an agent that will not stop when the program quits.

#include "support/host_install.h"
#include "support/host_process.h"
#include "support/private_bus.h"
#include "support/process_memory.h"
#include "support/wait.h"
#include "support/x_windows.h"

#include <QFile>

#include <gtest/gtest.h>

#include <vector>

namespace {

class HostileAgent : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(x.connected()) << "these tests need an X display (run them under xvfb-run)";
        ASSERT_TRUE(install.ok());
        ASSERT_TRUE(install.add_agent(QStringLiteral(HARLUNE_FAKE_AGENT)));
        env.insert(QStringLiteral("HARLUNE_FAKE_AGENT_LAUNCHES"), file("launches"));
        env.insert(QStringLiteral("HARLUNE_FAKE_AGENT_GO"), file("go"));
        env.insert(QStringLiteral("HARLUNE_FAKE_AGENT_DONE"), file("done"));
        env.insert(QStringLiteral("HARLUNE_FAKE_AGENT_SHUTDOWN"), file("shutdown"));
        env.insert(QStringLiteral("HARLUNE_AGENT_HOME"), file("agent-home"));
    }

    QString file(const char* name) const { return sandbox.path(QLatin1String(name)); }

    // Starts the copy beside the test agent in `mode`.
    void launch(HostProcess& host, const char* mode, const QStringList& arguments = {}) {
        QProcessEnvironment with_mode = env;
        with_mode.insert(QStringLiteral("HARLUNE_FAKE_AGENT_MODE"), QLatin1String(mode));
        host.use_program(install.program(), with_mode);
        host.start(arguments);
    }

    // The same, and waits for its page.
    void start(HostProcess& host, const char* mode, const QStringList& arguments = {}) {
        launch(host, mode, arguments);
        ASSERT_TRUE(wait_for_main_page(sandbox.devtools_port()))
            << "the main page never loaded; standard error:\n"
            << host.standard_error().toStdString();
    }

    // The processes of the test agent that noted their launch, once there are `count`.
    std::vector<qint64> wait_for_launches(std::size_t count) const {
        std::vector<qint64> pids;
        EXPECT_TRUE(wait_until("the test agent's processes to note their launch", [&] {
            pids.clear();
            QFile launches(file("launches"));
            if (launches.open(QIODevice::ReadOnly)) {
                for (const QByteArray& line : launches.readAll().split('\n')) {
                    if (!line.isEmpty()) {
                        pids.push_back(line.toLongLong());
                    }
                }
            }
            return pids.size() >= count;
        }));
        EXPECT_EQ(pids.size(), count) << "processes of the test agent that noted their launch";
        return pids;
    }

    void go() const {
        QFile go(file("go"));
        ASSERT_TRUE(go.open(QIODevice::WriteOnly));
    }

    // Waits until the program's log holds `text`.
    static testing::AssertionResult wait_for_log(HostProcess& host, const QByteArray& text) {
        return wait_until("the program to log " + text.toStdString(),
                          [&] { return host.standard_error().contains(text); });
    }

    HostSandbox sandbox;
    XWindows x;
    HostInstall install{sandbox.path(QStringLiteral("install"))};
    QProcessEnvironment env;
};

// Lines nested at the limit, 40 000 and 100 000 levels deep: the first is an event, the others
// are refused, and none costs the host more than its size.
TEST_F(HostileAgent, DeepLinesCostTheHostNoMoreThanTheirSize) {
    HostProcess host(sandbox);
    start(host, "deep_lines", {QStringLiteral("--minimized")});
    wait_for_launches(1);

    harlune::test::reset_peak(host.pid());
    const long before = harlune::test::resident_kib(host.pid());
    go();
    ASSERT_TRUE(wait_for_log(host, "INFO agent: deep lines sent"))
        << host.standard_error().toStdString();
    const long peak = harlune::test::peak_kib(host.pid());
    // Tens of MiB at most: the page and the engine go on with their own work meanwhile.
    EXPECT_LT(peak - before, 48 * 1024) << "KiB held at the peak above " << before << " KiB";

    const QByteArray log = host.standard_error();
    EXPECT_FALSE(log.contains("INFO agent: {\"event\":\"deep\","))
        << "the line at the limit is an event";
    EXPECT_TRUE(log.contains("INFO agent: {\"event\":\"deeper\",\"data\":[[[["));
    EXPECT_TRUE(log.contains("INFO agent: {\"event\":\"deepest\",\"data\":[[[["));
    EXPECT_TRUE(host.running());

    host.terminate();
    EXPECT_EQ(host.wait_for_exit(), 0);
}

class LeftBehind : public HostileAgent, public ::testing::WithParamInterface<const char*> {};

// A child that ignores SIGTERM, and a grandchild that left the agent's session: after the quit,
// nothing the agent started runs.
TEST_P(LeftBehind, NothingTheAgentStartedOutlivesTheQuit) {
    HostProcess host(sandbox);
    start(host, GetParam(), {QStringLiteral("--minimized")});
    const std::vector<qint64> pids = wait_for_launches(2); // the agent and what it left
    ASSERT_EQ(pids.size(), 2u);
    ASSERT_TRUE(process_running(pids[1]));

    host.terminate();
    EXPECT_EQ(host.wait_for_exit(), 0);
    for (qint64 pid : pids) {
        EXPECT_FALSE(process_running(pid)) << "process " << pid << " outlived the quit";
    }
}

INSTANTIATE_TEST_SUITE_P(Modes, LeftBehind,
                         ::testing::Values("grandchild_ignores_term", "grandchild_setsid"),
                         [](const auto& test) { return std::string(test.param); });

// The agent ignores "shutdown", so the quit waits ten seconds before it ends it. A launch in
// that time waits for the quit and then starts as the one instance, with its window.
TEST_F(HostileAgent, ASecondLaunchDuringASlowQuitWaitsAndStarts) {
    HostProcess first(sandbox, QStringLiteral("first"));
    start(first, "ignore_shutdown");
    const auto window = x.wait_for_visible_window(first.pid());
    ASSERT_TRUE(window);

    first.terminate();
    // The quit is under way once the agent is asked to shut down; it holds the quit up for ten
    // seconds. The windows left the desktop before.
    ASSERT_TRUE(wait_for_file(file("shutdown")));
    EXPECT_TRUE(x.visible_windows(first.pid()).empty());
    HostProcess second(sandbox, QStringLiteral("second"));
    launch(second, "ignore_shutdown");
    EXPECT_EQ(first.wait_for_exit(), 0);

    EXPECT_TRUE(x.wait_for_visible_window(second.pid()));
    EXPECT_EQ(x.visible_windows(second.pid()).size(), 1u);
    EXPECT_TRUE(second.running());
    EXPECT_FALSE(second.standard_error().contains("did not answer"))
        << second.standard_error().toStdString();

    second.terminate();
    EXPECT_EQ(second.wait_for_exit(), 0);
}

} // namespace
