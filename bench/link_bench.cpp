// The agent link's cost beside the floor it stands on: a bare pipe between two processes.
//
//   RoundTrip/BarePipe      one line to an echoing process and back
//   RoundTrip/Link          one request to the reference agent through the link, reply to caller
//   EventLines/BarePipe     lines from a flooding process, split and counted
//   EventLines/Link         the same lines read, classified and handed on by the link

#include "platform/child_process.h"
#include "sidecar/launch.h"
#include "sidecar/sidecar.h"

#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <atomic>
#include <benchmark/benchmark.h>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

namespace {

using namespace std::chrono_literals;
using harlune::platform::ChildProcess;

constexpr long kFloodLines = 100000;

std::unique_ptr<ChildProcess> launch_peer(const QStringList& arguments) {
    std::error_code error;
    auto peer = ChildProcess::launch(QStringLiteral(HARLUNE_PIPE_PEER), arguments,
                                     QProcessEnvironment::systemEnvironment(), error);
    if (!peer) {
        std::fprintf(stderr, "cannot start the pipe peer: %s\n", error.message().c_str());
        std::abort();
    }
    return peer;
}

// Reads until `lines` line feeds have arrived; returns how many bytes that took.
std::size_t read_lines(ChildProcess& peer, long lines) {
    char buffer[65536];
    std::size_t bytes = 0;
    for (long seen = 0; seen < lines;) {
        const std::ptrdiff_t count = peer.read_output(buffer, sizeof buffer);
        if (count <= 0) {
            break;
        }
        bytes += static_cast<std::size_t>(count);
        for (std::ptrdiff_t i = 0; i < count; ++i) {
            seen += buffer[i] == '\n';
        }
    }
    return bytes;
}

void RoundTripBarePipe(benchmark::State& state) {
    auto peer = launch_peer({QStringLiteral("echo")});
    const std::string line = "{\"id\":2,\"cmd\":\"hello\",\"args\":{}}\n";
    for (auto _ : state) {
        peer->write_input(line.data(), line.size());
        benchmark::DoNotOptimize(read_lines(*peer, 1));
    }
    peer->close_input();
    peer->wait();
}
BENCHMARK(RoundTripBarePipe)->Name("RoundTrip/BarePipe")->UseRealTime();

void RoundTripLink(benchmark::State& state) {
    QTemporaryDir home;
    harlune::Launch launch = harlune::agent_launch(
        QStringLiteral(HARLUNE_HOST_DIR), QStringLiteral("https://app.harlune.example/api"),
        QProcessEnvironment::systemEnvironment());
    launch.environment.insert(QStringLiteral("HARLUNE_AGENT_HOME"), home.path());
    std::mutex mutex;
    std::condition_variable ready_seen;
    bool ready = false;
    auto sidecar = harlune::Sidecar::start(launch, [&](const harlune::AgentEvent& event) {
        if (event.name == QLatin1String("ready")) {
            std::lock_guard lock(mutex);
            ready = true;
            ready_seen.notify_all();
        }
    });
    {
        std::unique_lock lock(mutex);
        ready_seen.wait_for(lock, 10s, [&] { return ready; });
    }
    for (auto _ : state) {
        const harlune::Outcome outcome =
            sidecar->request(QStringLiteral("hello"), nlohmann::json::object(), 5s);
        if (!outcome.ok) {
            state.SkipWithError(outcome.failure.toStdString().c_str());
            break;
        }
    }
    sidecar->stop();
}
BENCHMARK(RoundTripLink)->Name("RoundTrip/Link")->UseRealTime();

void EventLinesBarePipe(benchmark::State& state) {
    for (auto _ : state) {
        auto peer = launch_peer({QStringLiteral("flood"), QString::number(kFloodLines)});
        benchmark::DoNotOptimize(read_lines(*peer, kFloodLines));
        peer->close_input();
        peer->wait();
    }
    state.SetItemsProcessed(state.iterations() * kFloodLines);
}
BENCHMARK(EventLinesBarePipe)
    ->Name("EventLines/BarePipe")
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

void EventLinesLink(benchmark::State& state) {
    for (auto _ : state) {
        harlune::Launch launch{QStringLiteral(HARLUNE_PIPE_PEER),
                               {QStringLiteral("flood"), QString::number(kFloodLines)},
                               QProcessEnvironment::systemEnvironment()};
        std::mutex mutex;
        std::condition_variable done;
        long seen = 0;
        auto sidecar = harlune::Sidecar::start(launch, [&](const harlune::AgentEvent&) {
            std::lock_guard lock(mutex);
            if (++seen == kFloodLines) {
                done.notify_all();
            }
        });
        {
            std::unique_lock lock(mutex);
            done.wait_for(lock, 60s, [&] { return seen >= kFloodLines; });
        }
        state.PauseTiming();
        sidecar->stop();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kFloodLines);
}
BENCHMARK(EventLinesLink)->Name("EventLines/Link")->UseRealTime()->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
