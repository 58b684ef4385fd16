// The agent link against real processes: the misbehaving test agent and the reference agent.

#include "core/app_state.h"
#include "sidecar/agent_home.h"
#include "sidecar/agent_link.h"
#include "sidecar/sidecar.h"
#include "support/process_memory.h"
#include "support/wait.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;
using harlune::AgentEvent;
using harlune::Outcome;
using harlune::Sidecar;
using harlune::test::peak_kib;
using harlune::test::reset_peak;
using harlune::test::resident_kib;
using json = nlohmann::json;

// Every event the link hands on, in order, with a way to wait for one, and to keep the link's
// supervisor inside the handler of one event until the test lets it go on.
class EventLog {
public:
    harlune::AgentEventHandler handler() {
        return [this](const AgentEvent& event) {
            std::unique_lock lock(mutex_);
            events_.push_back(event);
            changed_.notify_all();
            if (event.name == held_) {
                changed_.wait(lock, [this] { return held_.isEmpty(); });
            }
        };
    }

    // Before the event comes: its handler returns only once release() is called.
    void hold_at(const QString& name) {
        std::lock_guard lock(mutex_);
        held_ = name;
    }

    void release() {
        {
            std::lock_guard lock(mutex_);
            held_.clear();
        }
        changed_.notify_all();
    }

    // Waits until `count` events of that name have arrived.
    testing::AssertionResult wait_for(const QString& name, std::size_t count = 1,
                                      std::chrono::milliseconds timeout = kUsualWait) {
        std::unique_lock lock(mutex_);
        if (changed_.wait_for(lock, patience(timeout),
                              [&] { return count_locked(name) >= count; })) {
            return testing::AssertionSuccess();
        }
        return testing::AssertionFailure()
               << "waited in vain for " << count << " " << name.toStdString() << " event(s); "
               << count_locked(name) << " came";
    }

    std::size_t count(const QString& name) {
        std::lock_guard lock(mutex_);
        return count_locked(name);
    }

    std::vector<QString> names() {
        std::lock_guard lock(mutex_);
        std::vector<QString> names;
        for (const AgentEvent& event : events_) {
            names.push_back(event.name);
        }
        return names;
    }

    json data_of(const QString& name) {
        std::lock_guard lock(mutex_);
        for (const AgentEvent& event : events_) {
            if (event.name == name) {
                return event.data;
            }
        }
        return nullptr;
    }

private:
    std::size_t count_locked(const QString& name) const {
        return static_cast<std::size_t>(std::count_if(
            events_.begin(), events_.end(), [&](const AgentEvent& e) { return e.name == name; }));
    }

    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<AgentEvent> events_;
    QString held_;
};

// How long a request that the agent answers may take here: the link's own limit, set long.
std::chrono::seconds reply_wait() {
    return std::chrono::duration_cast<std::chrono::seconds>(patience(60s));
}

bool process_gone(long pid) {
    if (::kill(static_cast<pid_t>(pid), 0) != 0) {
        return true;
    }
    // A process that has ended but is not yet collected by its new parent is gone too.
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string pid_field, name, state;
    stat >> pid_field >> name >> state;
    return state == "Z";
}

testing::AssertionResult wait_until_gone(long pid) {
    return wait_until("process " + std::to_string(pid) + " to be gone",
                      [pid] { return process_gone(pid); });
}

// The link's own threads in this test program, by the name they give themselves (the
// supervisor's, and the writer of the agent's input, cut to the same 15 characters).
std::size_t link_threads() {
    std::size_t count = 0;
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
        std::ifstream comm(task.path() / "comm");
        std::string name;
        std::getline(comm, name);
        if (name.rfind("harlune-sidecar", 0) == 0) {
            ++count;
        }
    }
    return count;
}

// Once the supervisor has ended, nothing can launch the agent again: the later marker that
// proves a launch that must not come never will.
testing::AssertionResult wait_until_the_link_ended() {
    return wait_until("the link's threads to end", [] { return link_threads() == 0; });
}

class SidecarTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(folder.isValid()); }

    harlune::Launch launch(const char* mode) const {
        harlune::Launch launch = harlune::agent_launch(QStringLiteral(HARLUNE_FAKE_HOST_DIR),
                                                       QStringLiteral("https://service.test/api"),
                                                       QProcessEnvironment::systemEnvironment());
        launch.environment.insert(QStringLiteral("HARLUNE_FAKE_AGENT_MODE"), QLatin1String(mode));
        launch.environment.insert(QStringLiteral("HARLUNE_FAKE_AGENT_LAUNCHES"), launches_file());
        return launch;
    }

    std::shared_ptr<Sidecar> start(const char* mode) {
        sidecar = Sidecar::start(launch(mode), events.handler());
        return sidecar;
    }

    QString launches_file() const { return folder.filePath(QStringLiteral("launches")); }

    // `count` requests "hold" at once, each from a thread of its own, with its number as
    // "caller"; their outcomes, in that order.
    std::vector<Outcome> hold_at_once(int count) {
        std::vector<Outcome> outcomes(static_cast<std::size_t>(count));
        std::vector<std::thread> callers;
        for (int i = 0; i < count; ++i) {
            callers.emplace_back([&, i] {
                outcomes[static_cast<std::size_t>(i)] =
                    sidecar->request(QStringLiteral("hold"), {{"caller", i}}, reply_wait());
            });
        }
        for (std::thread& caller : callers) {
            caller.join();
        }
        return outcomes;
    }

    static void expect_each_its_own_reply(const std::vector<Outcome>& outcomes) {
        for (std::size_t i = 0; i < outcomes.size(); ++i) {
            ASSERT_TRUE(outcomes[i].ok) << outcomes[i].failure.toStdString();
            EXPECT_EQ(outcomes[i].value["args"]["caller"], i);
        }
    }

    // The launches once there are `count` of them; fails when they never come.
    std::vector<long> wait_for_launches(std::size_t count) const {
        EXPECT_TRUE(wait_until("every process of the agent to note its launch",
                               [&] { return launches().size() >= count; }));
        return launches();
    }

    std::vector<long> launches() const {
        std::vector<long> pids;
        std::ifstream file(launches_file().toStdString());
        for (long pid = 0; file >> pid;) {
            pids.push_back(pid);
        }
        return pids;
    }

    void TearDown() override {
        events.release();
        if (sidecar) {
            sidecar->stop();
        }
    }

    QTemporaryDir folder;
    EventLog events;
    std::shared_ptr<Sidecar> sidecar;
};

TEST_F(SidecarTest, RepliesFindTheirRequestsFromIdTwoOn) {
    start("echo");
    ASSERT_TRUE(events.wait_for(QStringLiteral("ready")));
    const Outcome first = sidecar->request(QStringLiteral("status"), json::object(), reply_wait());
    ASSERT_TRUE(first.ok) << first.failure.toStdString();
    EXPECT_EQ(first.value["id_seen"], 2);
    EXPECT_EQ(first.value["cmd"], "status");
    EXPECT_EQ(first.value["args"], json::object());

    const Outcome second = sidecar->request(QStringLiteral("pause"), {{"k", "v"}}, reply_wait());
    ASSERT_TRUE(second.ok);
    EXPECT_EQ(second.value["id_seen"], 3);
    EXPECT_EQ(second.value["args"], (json{{"k", "v"}}));
}

TEST_F(SidecarTest, RepliesInAnyOrderReachTheirOwnCallers) {
    start("echo");
    ASSERT_TRUE(events.wait_for(QStringLiteral("ready")));
    expect_each_its_own_reply(hold_at_once(3));
}

TEST_F(SidecarTest, AReplyAfterTheCallerGaveUpIsDropped) {
    start("echo");
    ASSERT_TRUE(events.wait_for(QStringLiteral("ready")));
    // Held by the agent until two more requests come: its caller gives up first, however slow
    // the machine.
    const Outcome late = sidecar->request(QStringLiteral("hold"), {{"caller", "gave up"}}, 1s);
    EXPECT_FALSE(late.ok);
    EXPECT_EQ(late.failure, QStringLiteral("[timeout] the agent took too long to answer"));

    // Two more let the agent answer all three, the given-up one last; the next request's reply
    // comes after that late one, which by then has found nobody.
    expect_each_its_own_reply(hold_at_once(2));
    const Outcome next = sidecar->request(QStringLiteral("status"), json::object(), reply_wait());
    ASSERT_TRUE(next.ok);
    EXPECT_EQ(next.value["cmd"], "status");
    EXPECT_EQ(next.value["id_seen"], 5);
}

TEST_F(SidecarTest, LinesThatAreNotMessagesChangeNothing) {
    start("garbage");
    ASSERT_TRUE(events.wait_for(QStringLiteral("ready")));
    const Outcome outcome =
        sidecar->request(QStringLiteral("status"), json::object(), reply_wait());
    ASSERT_TRUE(outcome.ok) << outcome.failure.toStdString();
    EXPECT_EQ(outcome.value["id_seen"], 2);
    EXPECT_EQ(events.names(), std::vector<QString>{QStringLiteral("ready")});
}

TEST_F(SidecarTest, RepliesWithOtherIdsOrIdTypesDoNotAnswer) {
    start("stray_replies");
    ASSERT_TRUE(events.wait_for(QStringLiteral("ready")));
    for (int round = 0; round < 2; ++round) {
        const Outcome outcome =
            sidecar->request(QStringLiteral("status"), json::object(), reply_wait());
        ASSERT_TRUE(outcome.ok) << outcome.failure.toStdString();
        EXPECT_TRUE(outcome.value.is_object()) << outcome.value.dump();
    }
    // An event that carries an id and ok is still an event.
    EXPECT_EQ(events.count(QStringLiteral("stray")), 2u);
    EXPECT_EQ(events.data_of(QStringLiteral("stray")), "event with id");
}

TEST_F(SidecarTest, TheAgentGetsItsEnvironmentButNeverPlainHttp) {
    qputenv(harlune::kAllowHttpVariable, "1");
    harlune::Launch with_http = launch("echo");
    EXPECT_FALSE(with_http.environment.contains(QLatin1String(harlune::kAllowHttpVariable)));
    qunsetenv(harlune::kAllowHttpVariable);
    sidecar = Sidecar::start(with_http, events.handler());
    ASSERT_TRUE(events.wait_for(QStringLiteral("ready")));
    const Outcome outcome = sidecar->request(QStringLiteral("env"), json::object(), reply_wait());
    ASSERT_TRUE(outcome.ok) << outcome.failure.toStdString();
    EXPECT_EQ(outcome.value["env"]["HARLUNE_DESKTOP"], "1");
    EXPECT_EQ(outcome.value["env"]["HARLUNE_ENROL_URL"], "https://service.test/api");
    EXPECT_EQ(outcome.value["env"]["HARLUNE_DESKTOP_ALLOW_HTTP"], "(unset)");
}

TEST_F(SidecarTest, AnAgentThatKeepsEndingIsGivenUpAfterFiveEnds) {
    start("exit_at_once");
    ASSERT_TRUE(events.wait_for(QStringLiteral("agent_restarting")));
    ASSERT_GT(link_threads(), 0u) << "the link's threads are not found by their name";
    ASSERT_TRUE(events.wait_for(QStringLiteral("agent_down"), 1, 40s));
    EXPECT_EQ(events.count(QStringLiteral("agent_restarting")), 4u);
    EXPECT_EQ(events.data_of(QStringLiteral("agent_down")), "the agent keeps stopping");
    EXPECT_EQ(launches().size(), 5u);
    ASSERT_TRUE(wait_until_the_link_ended());
    EXPECT_EQ(launches().size(), 5u) << "no launch may follow the give-up";

    const Outcome after = sidecar->request(QStringLiteral("status"), json::object(), 5s);
    EXPECT_EQ(after.failure, QStringLiteral("[starting] the agent is starting"));
}

TEST_F(SidecarTest, ARequestDuringTheBackOffFailsAtOnce) {
    // The supervisor waits in the handler of its first "agent_restarting", between two runs:
    // the request comes before the next launch however slow the machine is.
    events.hold_at(QStringLiteral("agent_restarting"));
    start("exit_at_once");
    const testing::AssertionResult restarting = events.wait_for(QStringLiteral("agent_restarting"));
    const Outcome outcome = sidecar->request(QStringLiteral("status"), json::object(), 30s);
    events.release();
    ASSERT_TRUE(restarting);
    EXPECT_EQ(outcome.failure, QStringLiteral("[starting] the agent is starting"));
}

TEST_F(SidecarTest, StopDuringTheBackOffLaunchesNothingMore) {
    // The supervisor waits in the handler of its first "agent_restarting" until the stop is
    // made: the stop comes before the next launch however slow the machine is.
    events.hold_at(QStringLiteral("agent_restarting"));
    start("exit_at_once");
    const testing::AssertionResult restarting = events.wait_for(QStringLiteral("agent_restarting"));
    const std::size_t threads = link_threads();
    sidecar->stop();
    events.release();
    ASSERT_TRUE(restarting);
    ASSERT_GT(threads, 0u) << "the link's threads are not found by their name";
    ASSERT_TRUE(wait_until_the_link_ended());
    EXPECT_EQ(launches().size(), 1u);
    EXPECT_EQ(events.count(QStringLiteral("agent_restarting")), 1u);
}

TEST_F(SidecarTest, RequestsWaitingWhenTheAgentDiesFailWithARestart) {
    start("echo");
    ASSERT_TRUE(events.wait_for(QStringLiteral("ready")));
    Outcome waiting;
    std::thread caller(
        [&] { waiting = sidecar->request(QStringLiteral("hold"), json::object(), reply_wait()); });
    // The held request is with the agent before the agent is made to end.
    EXPECT_TRUE(events.wait_for(QStringLiteral("holding")));
    const Outcome crash =
        sidecar->request(QStringLiteral("crash_later"), json::object(), reply_wait());
    caller.join();
    EXPECT_EQ(waiting.failure, QStringLiteral("[starting] the agent restarted"));
    EXPECT_EQ(crash.failure, QStringLiteral("[starting] the agent restarted"));
    ASSERT_TRUE(events.wait_for(QStringLiteral("agent_restarting")));
    ASSERT_TRUE(events.wait_for(QStringLiteral("ready"), 2));
    const Outcome fresh = sidecar->request(QStringLiteral("status"), json::object(), reply_wait());
    ASSERT_TRUE(fresh.ok) << fresh.failure.toStdString();
}

TEST_F(SidecarTest, ALineThatIsNotUtf8EndsTheAgent) {
    start("not_utf8");
    ASSERT_TRUE(events.wait_for(QStringLiteral("agent_restarting")));
    ASSERT_GE(launches().size(), 1u);
    EXPECT_TRUE(wait_until_gone(launches().front()));
    EXPECT_EQ(events.count(QStringLiteral("after_bad_line")), 0u);
    EXPECT_EQ(events.count(QStringLiteral("status")), 0u);
}

struct StubbornCase {
    const char* mode;
    std::size_t processes; // the agent, and the child it started
};

class StubbornAgent : public SidecarTest, public ::testing::WithParamInterface<StubbornCase> {};

TEST_P(StubbornAgent, StopEndsTheWholeProcessTree) {
    start(GetParam().mode);
    ASSERT_TRUE(events.wait_for(QStringLiteral("ready")));
    ASSERT_TRUE(wait_until("every process of the agent to note its launch",
                           [&] { return launches().size() >= GetParam().processes; }));
    sidecar->stop();
    for (long pid : launches()) {
        EXPECT_TRUE(wait_until_gone(pid)) << "process " << pid << " survived the stop";
    }
    EXPECT_EQ(events.count(QStringLiteral("agent_restarting")), 0u);
}

INSTANTIATE_TEST_SUITE_P(Modes, StubbornAgent,
                         ::testing::Values(StubbornCase{"ignore_shutdown", 1},
                                           StubbornCase{"grandchild", 2},
                                           StubbornCase{"grandchild_ignores_term", 2},
                                           StubbornCase{"grandchild_setsid", 2}),
                         [](const auto& test) { return std::string(test.param.mode); });

// A child that left the agent's session and holds its output open: the agent's end is still
// seen when the agent ends, the child goes with it, and no launch leaves one behind.
TEST_F(SidecarTest, AnAgentsEndIsSeenWhileWhatItLeftHoldsItsOutput) {
    start("grandchild_setsid");
    ASSERT_TRUE(events.wait_for(QStringLiteral("ready")));
    const Outcome crash = sidecar->request(QStringLiteral("crash_later"), json::object(), 60s);
    EXPECT_EQ(crash.failure, QStringLiteral("[starting] the agent restarted"));
    ASSERT_TRUE(events.wait_for(QStringLiteral("agent_restarting")))
        << "the agent's end went unseen";
    ASSERT_TRUE(events.wait_for(QStringLiteral("ready"), 2));
    // Two agents, each with its escaped grandchild.
    const std::vector<long> pids = wait_for_launches(4);
    ASSERT_EQ(pids.size(), 4u);
    EXPECT_TRUE(wait_until_gone(pids[0]));
    EXPECT_TRUE(wait_until_gone(pids[1])) << "the first agent's grandchild outlived it";
    sidecar->stop();
    EXPECT_TRUE(wait_until_gone(pids[2]));
    EXPECT_TRUE(wait_until_gone(pids[3])) << "the second agent's grandchild outlived the stop";
}

// Every warning of the link's own, as the log would show it.
class WarningLog {
public:
    WarningLog() {
        lines_ = &captured_;
        previous_ = qInstallMessageHandler(
            [](QtMsgType type, const QMessageLogContext& context, const QString& message) {
                if (type == QtWarningMsg && context.category != nullptr &&
                    std::string_view(context.category).starts_with("harlune")) {
                    std::lock_guard lock(mutex_);
                    lines_->push_back(message);
                }
            });
    }
    ~WarningLog() { qInstallMessageHandler(previous_); }

    std::vector<QString> lines() {
        std::lock_guard lock(mutex_);
        return captured_;
    }

private:
    static inline std::mutex mutex_;
    static inline std::vector<QString>* lines_ = nullptr;
    std::vector<QString> captured_;
    QtMessageHandler previous_ = nullptr;
};

// 40 MiB without a line feed: dropped with one warning, never held whole, and the next line is
// read as usual.
TEST_F(SidecarTest, ALineLongerThanTheLimitIsDroppedAndReadingGoesOn) {
    WarningLog log;
    reset_peak();
    const long before = resident_kib();
    start("long_line");
    ASSERT_TRUE(events.wait_for(QStringLiteral("after_long_line"), 1, 60s));
    EXPECT_LT(peak_kib() - before, 48 * 1024) << "KiB more at the peak while reading 40 MiB";
    const std::vector<QString> warnings = log.lines();
    EXPECT_EQ(std::count(warnings.begin(), warnings.end(),
                         QStringLiteral("agent: a line longer than 16777216 bytes (16 MiB) was "
                                        "dropped")),
              1)
        << warnings.size() << " warnings";
    const Outcome outcome = sidecar->request(QStringLiteral("status"), json::object(), 10s);
    ASSERT_TRUE(outcome.ok) << outcome.failure.toStdString();
}

TEST_F(SidecarTest, StopOfAWillingAgentEndsItAndRestartsNothing) {
    start("echo");
    ASSERT_TRUE(events.wait_for(QStringLiteral("ready")));
    ASSERT_GT(link_threads(), 0u) << "the link's threads are not found by their name";
    sidecar->stop();
    EXPECT_TRUE(wait_until_gone(launches().front()));
    ASSERT_TRUE(wait_until_the_link_ended());
    EXPECT_EQ(launches().size(), 1u);
    const Outcome after = sidecar->request(QStringLiteral("status"), json::object(), 5s);
    EXPECT_EQ(after.failure, QStringLiteral("[starting] the agent is starting"));
}

TEST_F(SidecarTest, StopLetsWaitingCallersGoAtOnce) {
    start("echo");
    ASSERT_TRUE(events.wait_for(QStringLiteral("ready")));
    Outcome waiting;
    std::thread caller(
        [&] { waiting = sidecar->request(QStringLiteral("hold"), json::object(), 600s); });
    EXPECT_TRUE(events.wait_for(QStringLiteral("holding"))); // the request is on its way
    sidecar->stop();
    caller.join(); // would hang for ten minutes if the caller were kept waiting
    EXPECT_EQ(waiting.failure, QStringLiteral("[timeout] the agent took too long to answer"));
}

// Requests of every size from many threads at once, the largest far beyond what the agent's
// pipe holds: each reaches the agent whole and its caller gets its own reply.
TEST_F(SidecarTest, RequestsOfEverySizeFromManyThreadsArriveWhole) {
    start("echo");
    ASSERT_TRUE(events.wait_for(QStringLiteral("ready")));
    const std::vector<std::size_t> sizes = {0,     1,       4095,          65535, 65536,
                                            65537, 1 << 20, (1 << 22) + 3, 17,    100000};
    std::vector<Outcome> outcomes(sizes.size());
    std::vector<std::thread> callers;
    for (std::size_t i = 0; i < sizes.size(); ++i) {
        callers.emplace_back([&, i] {
            const std::string text(sizes[i], static_cast<char>('a' + i));
            outcomes[i] = sidecar->request(
                QStringLiteral("late"), {{"text", text}, {"delay_ms", (i * 7) % 20}}, reply_wait());
        });
    }
    for (std::thread& caller : callers) {
        caller.join();
    }
    for (std::size_t i = 0; i < sizes.size(); ++i) {
        SCOPED_TRACE("a request of " + std::to_string(sizes[i]) + " bytes of text");
        ASSERT_TRUE(outcomes[i].ok) << outcomes[i].failure.toStdString();
        EXPECT_EQ(outcomes[i].value["args"]["text"],
                  std::string(sizes[i], static_cast<char>('a' + i)));
    }
}

// What a flooding agent's status events showed: their numbers must run on without a gap.
struct FloodSeen {
    std::mutex mutex;
    std::condition_variable changed;
    std::uint64_t next = 0;
    std::uint64_t out_of_order = 0;
    bool ready = false;
    bool after_the_flood = false;

    template <typename Condition>
    bool wait_for(Condition condition) {
        std::unique_lock lock(mutex);
        return changed.wait_for(lock, patience(60s), condition);
    }
};

// Many callers at once, whose replies the agent sends out of order and between the lines of a
// flood of events: every caller gets its own reply, and the events come in order, none lost.
TEST_F(SidecarTest, ManyCallersAtOnceWhileEventsFloodKeepRepliesAndEventsStraight) {
    const QString stop_file = folder.filePath(QStringLiteral("stop"));
    harlune::Launch flood = launch("flood");
    flood.environment.insert(QStringLiteral("HARLUNE_FAKE_AGENT_STOP"), stop_file);
    auto seen = std::make_shared<FloodSeen>();
    sidecar = Sidecar::start(flood, [seen](const AgentEvent& event) {
        std::lock_guard lock(seen->mutex);
        if (event.name == QLatin1String("ready")) {
            seen->ready = true;
        } else if (event.name != QLatin1String("status")) {
            return;
        } else if (event.data["computer"] == "after the flood") {
            seen->after_the_flood = true;
        } else if (event.data["capture"]["queued"] == seen->next) {
            ++seen->next;
        } else {
            ++seen->out_of_order;
        }
        seen->changed.notify_all();
    });
    ASSERT_TRUE(seen->wait_for([&] { return seen->ready; }));

    constexpr int kCallers = 16;
    constexpr int kRequestsEach = 20;
    std::vector<std::vector<Outcome>> outcomes(kCallers);
    std::vector<std::thread> callers;
    for (int caller = 0; caller < kCallers; ++caller) {
        callers.emplace_back([&, caller] {
            for (int i = 0; i < kRequestsEach; ++i) {
                const json args = {{"caller", caller}, {"i", i}, {"delay_ms", (caller + i) % 9}};
                outcomes[static_cast<std::size_t>(caller)].push_back(
                    sidecar->request(QStringLiteral("late"), args, reply_wait()));
            }
        });
    }
    for (std::thread& caller : callers) {
        caller.join();
    }
    QFile(stop_file).open(QIODevice::WriteOnly);
    ASSERT_TRUE(seen->wait_for([&] { return seen->after_the_flood; }))
        << "the flood's last status never came";
    {
        std::lock_guard lock(seen->mutex);
        EXPECT_EQ(seen->out_of_order, 0u) << "status events out of order or lost";
        EXPECT_GT(seen->next, 0u);
    }
    for (int caller = 0; caller < kCallers; ++caller) {
        for (int i = 0; i < kRequestsEach; ++i) {
            const Outcome& outcome =
                outcomes[static_cast<std::size_t>(caller)][static_cast<std::size_t>(i)];
            ASSERT_TRUE(outcome.ok) << outcome.failure.toStdString();
            EXPECT_EQ(outcome.value["args"]["caller"], caller);
            EXPECT_EQ(outcome.value["args"]["i"], i);
        }
    }
}

// An agent that stops reading while its pipe is full: every caller, the one whose line filled
// the pipe and those behind it, is let go at its own limit with the failure, and the stop ends
// the agent and the link's threads with it.
TEST_F(SidecarTest, CallersOfAnAgentThatStopsReadingGoAtTheirLimits) {
    start("deaf");
    ASSERT_TRUE(events.wait_for(QStringLiteral("ready")));
    const std::vector<std::size_t> sizes = {4 << 20, 10, 1 << 20, 0};
    std::vector<Outcome> outcomes(sizes.size());
    std::vector<std::thread> callers;
    for (std::size_t i = 0; i < sizes.size(); ++i) {
        callers.emplace_back([&, i] {
            outcomes[i] = sidecar->request(QStringLiteral("status"),
                                           {{"text", std::string(sizes[i], 'x')}}, 1s);
        });
    }
    for (std::thread& caller : callers) {
        caller.join();
    }
    for (std::size_t i = 0; i < sizes.size(); ++i) {
        SCOPED_TRACE("a request of " + std::to_string(sizes[i]) + " bytes of text");
        EXPECT_EQ(outcomes[i].failure,
                  QStringLiteral("[timeout] the agent took too long to answer"));
    }
    const Outcome another = sidecar->request(QStringLiteral("status"), json::object(), 1s);
    EXPECT_EQ(another.failure, QStringLiteral("[timeout] the agent took too long to answer"));
    sidecar->stop();
    EXPECT_TRUE(wait_until_gone(launches().front()));
    ASSERT_TRUE(wait_until_the_link_ended());
    EXPECT_EQ(events.count(QStringLiteral("agent_restarting")), 0u);
}

// The link as the host holds it: a slot in the shared state, started and stopped as a whole.
class AgentLinkTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder.isValid());
        qputenv("HARLUNE_FAKE_AGENT_MODE", "echo");
        qputenv("HARLUNE_AGENT_HOME", QFile::encodeName(home()));
    }
    void TearDown() override {
        harlune::stop_agent(state);
        qunsetenv("HARLUNE_FAKE_AGENT_MODE");
        qunsetenv("HARLUNE_AGENT_HOME");
    }

    QString home() const { return folder.filePath(QStringLiteral("agent-home")); }

    harlune::LinkConfig config(const QString& host_dir = QStringLiteral(HARLUNE_FAKE_HOST_DIR)) {
        return {host_dir, QStringLiteral("https://service.test/api"), events.handler()};
    }

    QTemporaryDir folder;
    EventLog events;
    harlune::AppState state;
};

TEST_F(AgentLinkTest, WithoutALinkRequestsFailAsStarting) {
    const Outcome outcome =
        harlune::request_agent(state, QStringLiteral("status"), json::object(), 5s);
    EXPECT_EQ(outcome.failure, QStringLiteral("[starting] the agent is starting"));
}

TEST_F(AgentLinkTest, AMissingAgentIsAnInstallFailureNamingItsPath) {
    const auto failure = harlune::start_agent(state, config(folder.path()));
    ASSERT_TRUE(failure);
    EXPECT_EQ(*failure, QStringLiteral("[install] the agent is missing from this installation (") +
                            folder.path() + QStringLiteral("/agent/harlune-agent)"));
    EXPECT_FALSE(state.link.with([](const auto& link) { return link != nullptr; }));
}

TEST_F(AgentLinkTest, StartClearsAgentDownAndRemovesPlainHttpFromTheHost) {
    state.shared->with([](harlune::SharedRecord& record) { record.agent_down = true; });
    qputenv(harlune::kAllowHttpVariable, "1");
    ASSERT_FALSE(harlune::start_agent(state, config()));
    EXPECT_FALSE(qEnvironmentVariableIsSet(harlune::kAllowHttpVariable));
    EXPECT_FALSE(state.shared->with([](const auto& record) { return record.agent_down; }));
    ASSERT_TRUE(events.wait_for(QStringLiteral("ready")));
    const Outcome outcome =
        harlune::request_agent(state, QStringLiteral("status"), json::object(), reply_wait());
    ASSERT_TRUE(outcome.ok) << outcome.failure.toStdString();
    EXPECT_EQ(outcome.value["id_seen"], 2);

    // A restart is a fresh link: ids begin again.
    ASSERT_FALSE(harlune::start_agent(state, config()));
    ASSERT_TRUE(events.wait_for(QStringLiteral("ready"), 2));
    const Outcome again =
        harlune::request_agent(state, QStringLiteral("status"), json::object(), reply_wait());
    ASSERT_TRUE(again.ok) << again.failure.toStdString();
    EXPECT_EQ(again.value["id_seen"], 2);
}

TEST_F(AgentLinkTest, DisconnectRemovesTheHomeAndStartsAFreshAgent) {
    QDir().mkpath(home() + QStringLiteral("/logs"));
    QFile(home() + QStringLiteral("/agent.json")).open(QIODevice::WriteOnly);
    ASSERT_FALSE(harlune::start_agent(state, config()));
    ASSERT_TRUE(events.wait_for(QStringLiteral("ready")));

    EXPECT_FALSE(harlune::disconnect_computer(state, config()));
    EXPECT_FALSE(QFileInfo::exists(home()));
    ASSERT_TRUE(events.wait_for(QStringLiteral("ready"), 2));
    const Outcome outcome =
        harlune::request_agent(state, QStringLiteral("status"), json::object(), reply_wait());
    ASSERT_TRUE(outcome.ok) << outcome.failure.toStdString();
}

} // namespace
