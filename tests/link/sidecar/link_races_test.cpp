// Starts and stops of the agent link that meet: whatever order they come in, at most one agent
// is left running, and a stop always ends what was launched.

#include "core/app_state.h"
#include "sidecar/agent_home.h"
#include "sidecar/agent_link.h"
#include "sidecar/sidecar.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <fstream>
#include <set>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;

// Ended, or ended and not yet collected by its parent.
bool process_gone(long pid) {
    if (::kill(static_cast<pid_t>(pid), 0) != 0) {
        return true;
    }
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string pid_field, name, state;
    stat >> pid_field >> name >> state;
    return state == "Z";
}

class LinkRaces : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder.isValid());
        qputenv("HARLUNE_FAKE_AGENT_MODE", "echo");
        qputenv("HARLUNE_FAKE_AGENT_LAUNCHES", QFile::encodeName(launches_file()));
        qputenv("HARLUNE_AGENT_HOME", QFile::encodeName(home()));
    }
    void TearDown() override {
        harlune::stop_agent(state);
        qunsetenv("HARLUNE_FAKE_AGENT_MODE");
        qunsetenv("HARLUNE_FAKE_AGENT_LAUNCHES");
        qunsetenv("HARLUNE_AGENT_HOME");
    }

    QString home() const { return folder.filePath(QStringLiteral("agent-home")); }
    QString launches_file() const { return folder.filePath(QStringLiteral("launches")); }

    harlune::LinkConfig config() {
        return {QStringLiteral(HARLUNE_FAKE_HOST_DIR), QStringLiteral("https://service.test/api"),
                [](const harlune::AgentEvent&) {
                }};
    }

    harlune::Launch launch() const {
        return harlune::agent_launch(QStringLiteral(HARLUNE_FAKE_HOST_DIR),
                                     QStringLiteral("https://service.test/api"),
                                     QProcessEnvironment::systemEnvironment());
    }

    std::vector<long> launches() const {
        std::vector<long> pids;
        std::ifstream file(launches_file().toStdString());
        for (long pid = 0; file >> pid;) {
            pids.push_back(pid);
        }
        return pids;
    }

    std::set<long> alive() const {
        std::set<long> running;
        for (const long pid : launches()) {
            if (!process_gone(pid)) {
                running.insert(pid);
            }
        }
        return running;
    }

    // The agents running once the stopped ones had their time to end and the current one has
    // noted its launch: only `current` when all went well.
    std::set<long> alive_besides(long current) const {
        const auto deadline = std::chrono::steady_clock::now() + 10s;
        std::set<long> running = alive();
        while (running != std::set<long>{current} && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(50ms);
            running = alive();
        }
        return running;
    }

    std::optional<std::int64_t> current_agent() {
        const auto sidecar =
            state.link.with([](const std::shared_ptr<harlune::Sidecar>& link) { return link; });
        const auto deadline = std::chrono::steady_clock::now() + 20s;
        while (sidecar && std::chrono::steady_clock::now() < deadline) {
            if (const auto pid = sidecar->agent_pid()) {
                return pid;
            }
            std::this_thread::sleep_for(20ms);
        }
        return std::nullopt;
    }

    QTemporaryDir folder;
    harlune::AppState state;
};

TEST_F(LinkRaces, RestartsAtOnceLeaveOneAgent) {
    ASSERT_FALSE(harlune::start_agent(state, config()));
    std::vector<std::thread> restarts;
    for (int i = 0; i < 4; ++i) {
        restarts.emplace_back([this] { EXPECT_FALSE(harlune::start_agent(state, config())); });
    }
    for (std::thread& restart : restarts) {
        restart.join();
    }
    const auto current = current_agent();
    ASSERT_TRUE(current);
    EXPECT_EQ(alive_besides(*current), std::set<long>{static_cast<long>(*current)});
}

TEST_F(LinkRaces, ARestartDuringADisconnectLeavesOneAgentAndNoHome) {
    QDir().mkpath(home());
    QFile(home() + QStringLiteral("/agent.json")).open(QIODevice::WriteOnly);
    ASSERT_FALSE(harlune::start_agent(state, config()));
    std::thread disconnect([this] { EXPECT_FALSE(harlune::disconnect_computer(state, config())); });
    std::thread restart([this] { EXPECT_FALSE(harlune::start_agent(state, config())); });
    disconnect.join();
    restart.join();
    const auto current = current_agent();
    ASSERT_TRUE(current);
    EXPECT_EQ(alive_besides(*current), std::set<long>{static_cast<long>(*current)});
    EXPECT_FALSE(QFileInfo::exists(home() + QStringLiteral("/agent.json")));
}

TEST_F(LinkRaces, AStopThatMeetsTheLaunchStillEndsTheAgent) {
    // The stop comes at a different moment of the launch each time, before, during or after it.
    for (int step = 0; step < 40; ++step) {
        const auto sidecar = harlune::Sidecar::start(launch(), [](const harlune::AgentEvent&) {});
        std::this_thread::sleep_for(std::chrono::microseconds(step * 150));
        sidecar->stop();
    }
    const auto deadline = std::chrono::steady_clock::now() + 15s;
    while (!alive().empty() && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(50ms);
    }
    EXPECT_EQ(alive(), std::set<long>{}) << "of " << launches().size() << " launches";
}

} // namespace
