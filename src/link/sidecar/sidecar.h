#pragma once

#include "protocol/agent_line.h"
#include "sidecar/launch.h"

#include <QString>

#include <nlohmann/json.hpp>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace harlune {

namespace platform {
class ChildProcess;
}
class AgentInput;

// Called on the supervisor thread for every event, in the order read, including the
// supervisor's own "agent_restarting" and "agent_down".
using AgentEventHandler = std::function<void(const AgentEvent&)>;

// One started link to the agent: the supervisor thread that launches, reads, restarts and
// gives up on the agent, and the requests that wait for its replies. A request is written to the
// agent's input from its caller's own thread and its reply handed over by the supervisor that
// read it. Each of its locks is taken alone and only for the few steps that touch what it
// guards.
class Sidecar : public std::enable_shared_from_this<Sidecar> {
public:
    static std::shared_ptr<Sidecar> start(Launch launch, AgentEventHandler handler);
    ~Sidecar();

    // Sends one command and waits for its reply at most `wait`.
    Outcome request(const QString& cmd, const nlohmann::json& args, std::chrono::seconds wait);

    // Asks the agent to shut down, and ends its process tree when it has not within the
    // limits. The supervisor ends without a restart.
    void stop();

    // The running agent's process id, or none between two runs.
    std::optional<std::int64_t> agent_pid();

private:
    struct Running {
        std::shared_ptr<platform::ChildProcess> process;
        std::shared_ptr<AgentInput> input;
    };
    // A request waiting for its reply.
    struct Pending {
        std::uint64_t id;
        std::promise<Outcome> reply;
    };

    Sidecar(Launch launch, AgentEventHandler handler);

    void supervise();
    void run_agent();
    bool read_output(platform::ChildProcess& process);
    void handle_line(AgentLine&& line);
    void answer(AgentReply&& reply);
    void collect(const std::shared_ptr<platform::ChildProcess>& process);
    void fail_pending(const QString& failure);
    bool stopping();
    void sleep_unless_stopping(std::chrono::seconds delay);
    std::vector<Pending> take_pending();
    void forget(std::uint64_t id);

    const Launch launch_;
    const AgentEventHandler handler_;

    std::mutex pending_mutex_;
    std::vector<Pending> pending_; // few at a time: searched in place

    std::mutex running_mutex_;
    std::optional<Running> running_;

    std::mutex stopping_mutex_;
    std::condition_variable stopping_changed_;
    bool stopping_ = false;

    std::atomic<std::uint64_t> last_id_ = 1;
};

} // namespace harlune
