// The agent link's cost beside the floor it stands on: the same process and the same strict
// reading of its lines, over a bare pipe that this program drives itself.
//
//   round trip   one "hello" to the reference agent and its reply back to the caller: through
//                the link, and written and read on the caller's own thread over the agent's
//                pipes (the reply found with the link's own line reader)
//   event lines  status events from a flooding process: handed on by the link on its
//                supervisor thread, and cut and read with the same splitter and reader
//
// Rounds alternate bare and link so that a busy machine weighs on both alike. The table goes to
// standard output, one row a line (case | bare pipe | link | ratio); what was run, to standard
// error. Usage: harlune_link_bench [round trips per round] [rounds] [event lines per round]

#include "platform/child_process.h"
#include "protocol/agent_line.h"
#include "protocol/line_splitter.h"
#include "protocol/request_line.h"
#include "sidecar/launch.h"
#include "sidecar/sidecar.h"

#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using harlune::platform::ChildProcess;

using Micros = std::chrono::duration<double, std::micro>;

constexpr auto kReplyWait = 5s;

struct Settings {
    long round_trips = 4000; // per round and side
    long rounds = 5;
    long event_lines = 100000; // per round and side
};

[[noreturn]] void fail(const std::string& what) {
    std::fprintf(stderr, "harlune_link_bench: %s\n", what.c_str());
    std::exit(1);
}

// The reference agent as the host starts it, with a home of its own that it leaves unenrolled.
harlune::Launch agent_launch(const QTemporaryDir& home) {
    harlune::Launch launch = harlune::agent_launch(
        QStringLiteral(HARLUNE_HOST_DIR), QStringLiteral("https://app.harlune.example/api"),
        QProcessEnvironment::systemEnvironment());
    launch.environment.insert(QStringLiteral("HARLUNE_AGENT_HOME"), home.path());
    return launch;
}

harlune::Launch flood_launch(long lines) {
    return {QStringLiteral(HARLUNE_PIPE_PEER),
            {QStringLiteral("flood"), QString::number(lines)},
            QProcessEnvironment::systemEnvironment()};
}

std::unique_ptr<ChildProcess> launch_bare(const harlune::Launch& launch) {
    std::error_code error;
    auto process =
        ChildProcess::launch(launch.program, launch.arguments, launch.environment, error);
    if (!process) {
        fail("cannot start " + launch.program.toStdString() + ": " + error.message());
    }
    return process;
}

// Lines of a bare pipe, read as the link reads them.
class BareReader {
public:
    explicit BareReader(ChildProcess& process) : process_(process) {}

    // Reads until `done` says a line was the one awaited.
    void read_until(const std::function<bool(const harlune::AgentLine&)>& done) {
        while (true) {
            while (const auto line = lines_.next_line()) {
                if (done(harlune::read_agent_line(*line))) {
                    return;
                }
            }
            const std::ptrdiff_t count = process_.read_output(chunk_.data(), chunk_.size());
            if (count <= 0) {
                fail("the bare pipe's process ended early");
            }
            lines_.feed(std::string_view(chunk_.data(), static_cast<std::size_t>(count)));
        }
    }

private:
    ChildProcess& process_;
    harlune::LineSplitter lines_{harlune::kMaxAgentLineBytes};
    std::vector<char> chunk_ = std::vector<char>(65536);
};

bool is_event(const harlune::AgentLine& line, const char* name) {
    const auto* event = std::get_if<harlune::AgentEvent>(&line);
    return event != nullptr && event->name == QLatin1String(name);
}

void end_bare(ChildProcess& process) {
    process.close_input();
    if (!process.wait_for(10s)) {
        process.kill_tree();
    }
    process.wait();
}

// The reference agent spoken to straight over its pipes.
class BareAgent {
public:
    explicit BareAgent(const harlune::Launch& launch)
        : process_(launch_bare(launch)), reader_(*process_) {
        reader_.read_until([](const harlune::AgentLine& line) { return is_event(line, "ready"); });
    }
    ~BareAgent() { end_bare(*process_); }

    void round_trip() {
        const std::string line =
            harlune::request_line(next_id_, QStringLiteral("hello"), nlohmann::json::object());
        if (process_->write_input(line.data(), line.size())) {
            fail("cannot write to the bare agent");
        }
        reader_.read_until([this](const harlune::AgentLine& read) {
            const auto* reply = std::get_if<harlune::AgentReply>(&read);
            return reply != nullptr && reply->id == next_id_ && reply->outcome.ok;
        });
        ++next_id_;
    }

private:
    std::unique_ptr<ChildProcess> process_;
    BareReader reader_;
    std::uint64_t next_id_ = 2;
};

// What a link's handler reaches: shared with the supervisor thread, which may hand on a last
// event while the link stops.
struct LinkEvents {
    std::mutex mutex;
    std::condition_variable changed;
    long awaited = 0; // the status event whose coming wakes the waiter
    bool ready = false;
    long statuses = 0;
    Clock::time_point first;
    Clock::time_point last;
};

// A started link, once its agent has said it is ready. Its status events are counted, and the
// time of the first and latest noted; the waiter is woken only by "ready" and the awaited one.
class Link {
public:
    explicit Link(harlune::Launch launch, long awaited_statuses = 0) {
        events_->awaited = awaited_statuses;
        sidecar_ = harlune::Sidecar::start(std::move(launch),
                                           [events = events_](const harlune::AgentEvent& event) {
                                               std::unique_lock lock(events->mutex);
                                               if (event.name == QLatin1String("ready")) {
                                                   events->ready = true;
                                               } else if (event.name == QLatin1String("status")) {
                                                   events->last = Clock::now();
                                                   if (++events->statuses == 1) {
                                                       events->first = events->last;
                                                   }
                                                   if (events->statuses != events->awaited) {
                                                       return;
                                                   }
                                               }
                                               lock.unlock();
                                               events->changed.notify_all();
                                           });
        if (!wait_for([](const LinkEvents& events) { return events.ready; })) {
            fail("the link's agent never said it was ready");
        }
    }
    ~Link() { sidecar_->stop(); }

    void round_trip() {
        const harlune::Outcome outcome =
            sidecar_->request(QStringLiteral("hello"), nlohmann::json::object(), kReplyWait);
        if (!outcome.ok) {
            fail("the link's round trip failed: " + outcome.failure.toStdString());
        }
    }

    template <typename Condition>
    bool wait_for(Condition condition) {
        std::unique_lock lock(events_->mutex);
        return events_->changed.wait_for(lock, 120s, [&] { return condition(*events_); });
    }

    // From the first status event to the latest.
    Micros statuses_span() {
        std::lock_guard lock(events_->mutex);
        return events_->last - events_->first;
    }

private:
    std::shared_ptr<LinkEvents> events_ = std::make_shared<LinkEvents>();
    std::shared_ptr<harlune::Sidecar> sidecar_;
};

template <typename Peer>
void time_round_trips(Peer& peer, long count, std::vector<double>& into) {
    for (long i = 0; i < count; ++i) {
        const auto start = Clock::now();
        peer.round_trip();
        into.push_back(Micros(Clock::now() - start).count());
    }
}

// Microseconds per line from the first status event to the last, so the launch is left out.
double bare_event_lines(long lines) {
    auto process = launch_bare(flood_launch(lines));
    BareReader reader(*process);
    long seen = 0;
    Clock::time_point first;
    reader.read_until([&](const harlune::AgentLine& line) {
        if (!is_event(line, "status")) {
            return false;
        }
        if (++seen == 1) {
            first = Clock::now();
        }
        return seen == lines;
    });
    const double micros = Micros(Clock::now() - first).count();
    end_bare(*process);
    return micros / static_cast<double>(lines - 1);
}

double link_event_lines(long lines) {
    Link link(flood_launch(lines), lines);
    if (!link.wait_for([lines](const LinkEvents& events) { return events.statuses == lines; })) {
        fail("the link handed on fewer event lines than were sent");
    }
    return link.statuses_span().count() / static_cast<double>(lines - 1);
}

double percentile(std::vector<double> values, double p) {
    std::sort(values.begin(), values.end());
    const auto rank = static_cast<std::size_t>(p / 100.0 * static_cast<double>(values.size()));
    return values[std::min(rank, values.size() - 1)];
}

void print_row(const char* name, double bare, double link) {
    std::printf("%-28s | %.1f µs | %.1f µs | %.2f ×\n", name, bare, link, link / bare);
    std::fflush(stdout);
}

long argument(int argc, char** argv, int index, long fallback) {
    if (argc <= index) {
        return fallback;
    }
    const long value = std::strtol(argv[index], nullptr, 10);
    if (value < 2) {
        fail("each count must be a number of at least 2");
    }
    return value;
}

} // namespace

int main(int argc, char** argv) {
    const Settings settings{argument(argc, argv, 1, Settings{}.round_trips),
                            argument(argc, argv, 2, Settings{}.rounds),
                            argument(argc, argv, 3, Settings{}.event_lines)};
    std::fprintf(stderr,
                 "%ld rounds; each: %ld round trips to the reference agent and %ld event lines, "
                 "bare pipe then link\n",
                 settings.rounds, settings.round_trips, settings.event_lines);

    QTemporaryDir bare_home;
    QTemporaryDir link_home;
    std::vector<double> bare_trips;
    std::vector<double> link_trips;
    {
        BareAgent bare(agent_launch(bare_home));
        Link link(agent_launch(link_home));
        // Warm-up: both agents, their pages and caches, and the link's first allocations.
        std::vector<double> discarded;
        time_round_trips(bare, settings.round_trips / 4, discarded);
        time_round_trips(link, settings.round_trips / 4, discarded);
        for (long round = 0; round < settings.rounds; ++round) {
            time_round_trips(bare, settings.round_trips, bare_trips);
            time_round_trips(link, settings.round_trips, link_trips);
        }
    }
    print_row("link round trip, median", percentile(bare_trips, 50), percentile(link_trips, 50));
    print_row("link round trip, p95", percentile(bare_trips, 95), percentile(link_trips, 95));

    std::vector<double> bare_lines;
    std::vector<double> link_lines;
    bare_event_lines(settings.event_lines / 10);
    link_event_lines(settings.event_lines / 10);
    for (long round = 0; round < settings.rounds; ++round) {
        bare_lines.push_back(bare_event_lines(settings.event_lines));
        link_lines.push_back(link_event_lines(settings.event_lines));
    }
    print_row("link event line, median", percentile(bare_lines, 50), percentile(link_lines, 50));
    return 0;
}
