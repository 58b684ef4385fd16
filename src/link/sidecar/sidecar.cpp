#include "sidecar/sidecar.h"

#include "errors/errors.h"
#include "platform/child_process.h"
#include "platform/thread_name.h"
#include "protocol/line_splitter.h"
#include "protocol/request_line.h"
#include "sidecar/agent_input.h"
#include "sidecar/log_category.h"

#include <algorithm>
#include <deque>
#include <string>
#include <thread>

namespace harlune {

namespace {

using Clock = std::chrono::steady_clock;

constexpr auto kGiveUpWindow = std::chrono::seconds(120);
constexpr std::size_t kGiveUpEnds = 5;
constexpr auto kShutdownWait = std::chrono::seconds(5);
constexpr auto kEndAfterShutdown = std::chrono::seconds(5);
// An agent that closed its output is given this long to end before it is ended.
constexpr auto kEndAfterOutput = std::chrono::seconds(5);

// 1, 2, 4 … 32 seconds, then 60 for every later restart.
std::chrono::seconds restart_delay(int attempt) {
    return std::chrono::seconds(std::min(1 << std::min(attempt, 6), 60));
}

// The link's threads own what they use through shared handles, so nothing waits for them to
// end: each ends by itself once its work is over.
void start_named_thread(const char* name, std::function<void()> body) {
    std::thread([name, body = std::move(body)] {
        platform::name_this_thread(name);
        body();
    }).detach();
}

} // namespace

Sidecar::Sidecar(Launch launch, AgentEventHandler handler)
    : launch_(std::move(launch)), handler_(std::move(handler)) {}

Sidecar::~Sidecar() = default;

std::shared_ptr<Sidecar> Sidecar::start(Launch launch, AgentEventHandler handler) {
    std::shared_ptr<Sidecar> sidecar(new Sidecar(std::move(launch), std::move(handler)));
    start_named_thread("harlune-sidecar", [sidecar] { sidecar->supervise(); });
    return sidecar;
}

void Sidecar::forget(std::uint64_t id) {
    std::lock_guard lock(pending_mutex_);
    std::erase_if(pending_, [id](const Pending& pending) { return pending.id == id; });
}

std::vector<Sidecar::Pending> Sidecar::take_pending() {
    std::vector<Pending> taken;
    std::lock_guard lock(pending_mutex_);
    taken.swap(pending_);
    return taken;
}

Outcome Sidecar::request(const QString& cmd, const nlohmann::json& args,
                         std::chrono::seconds wait) {
    const auto deadline = Clock::now() + wait;
    const std::uint64_t id = ++last_id_;
    const std::string line = request_line(id, cmd, args);
    std::future<Outcome> reply;
    {
        std::lock_guard lock(pending_mutex_);
        reply = pending_.emplace_back(Pending{id, {}}).reply.get_future();
    }

    std::shared_ptr<AgentInput> input;
    {
        std::lock_guard lock(running_mutex_);
        if (running_) {
            input = running_->input;
        }
    }
    if (!input) {
        forget(id);
        return Outcome::failed(
            error_text(ErrorKind::Starting, QStringLiteral("the agent is starting")));
    }
    if (!input->send(line)) {
        forget(id);
        return Outcome::failed(
            error_text(ErrorKind::Timeout, QStringLiteral("the agent is not answering")));
    }
    if (reply.wait_until(deadline) == std::future_status::ready) {
        try {
            return reply.get();
        } catch (const std::future_error&) {
            // The request was dropped without an outcome: the same as no reply.
        }
    }
    forget(id);
    return Outcome::failed(
        error_text(ErrorKind::Timeout, QStringLiteral("the agent took too long to answer")));
}

bool Sidecar::stopping() {
    std::lock_guard lock(stopping_mutex_);
    return stopping_;
}

void Sidecar::sleep_unless_stopping(std::chrono::seconds delay) {
    std::unique_lock lock(stopping_mutex_);
    stopping_changed_.wait_for(lock, delay, [this] { return stopping_; });
}

std::optional<std::int64_t> Sidecar::agent_pid() {
    std::lock_guard lock(running_mutex_);
    if (!running_) {
        return std::nullopt;
    }
    return running_->process->pid();
}

void Sidecar::supervise() {
    std::deque<Clock::time_point> ends;
    int attempt = 0;
    while (!stopping()) {
        run_agent();
        if (stopping()) {
            return;
        }
        fail_pending(error_text(ErrorKind::Starting, QStringLiteral("the agent restarted")));

        const auto now = Clock::now();
        ends.push_back(now);
        while (!ends.empty() && now - ends.front() >= kGiveUpWindow) {
            ends.pop_front();
        }
        if (ends.size() >= kGiveUpEnds) {
            handler_(AgentEvent{QStringLiteral("agent_down"), "the agent keeps stopping", {}});
            return;
        }
        handler_(AgentEvent{QStringLiteral("agent_restarting"), nullptr, {}});
        sleep_unless_stopping(restart_delay(attempt));
        ++attempt;
    }
}

void Sidecar::run_agent() {
    std::error_code error;
    std::shared_ptr<platform::ChildProcess> process = platform::ChildProcess::launch(
        launch_.program, launch_.arguments, launch_.environment, error);
    if (!process) {
        qCCritical(lcSidecar).noquote()
            << "the agent could not start:" << system_error_display(error);
        return;
    }
    auto input = std::make_shared<AgentInput>(process);
    start_named_thread("harlune-sidecar-stdin", [input] { input->flush(); });
    {
        std::lock_guard lock(running_mutex_);
        running_ = Running{process, input};
    }
    // A stop that came while the agent was being launched may have found nothing to end: what
    // was launched is ended here. (A stop sets its flag before it looks for the agent, and the
    // agent is in place before this looks at the flag, so one of the two always sees the other.)
    if (stopping()) {
        process->kill_tree();
    }

    if (!read_output(*process)) {
        // A line that is not UTF-8 ends the reading; the agent is ended with it, so that it is
        // never left running unread.
        process->kill_tree();
    }
    process->close_output();
    collect(process);
    input->close();
}

bool Sidecar::read_output(platform::ChildProcess& process) {
    LineSplitter lines(kMaxAgentLineBytes);
    // Reads each line as it is cut; false at a line that is not UTF-8.
    const auto read_line = [this](std::string_view bytes) {
        AgentLine line = read_agent_line(bytes);
        if (std::holds_alternative<NotUtf8>(line)) {
            return false;
        }
        handle_line(std::move(line));
        return true;
    };
    char chunk[65536];
    while (true) {
        const std::ptrdiff_t count = process.read_output(chunk, sizeof chunk);
        if (count <= 0) {
            break;
        }
        lines.feed(std::string_view(chunk, static_cast<std::size_t>(count)));
        while (const auto line = lines.next_line()) {
            if (!read_line(*line)) {
                return false;
            }
        }
        for (std::size_t dropped = lines.take_dropped(); dropped > 0; --dropped) {
            qCWarning(lcSidecar).noquote()
                << QStringLiteral("agent: a line longer than %1 bytes (%2 MiB) was dropped")
                       .arg(kMaxAgentLineBytes)
                       .arg(kMaxAgentLineBytes >> 20);
        }
    }
    if (const auto last = lines.last_line()) {
        return read_line(*last);
    }
    return true;
}

void Sidecar::handle_line(AgentLine&& line) {
    if (const auto* event = std::get_if<AgentEvent>(&line)) {
        handler_(*event);
    } else if (auto* reply = std::get_if<AgentReply>(&line)) {
        answer(std::move(*reply));
    } else if (const auto* noise = std::get_if<AgentNoise>(&line)) {
        qCInfo(lcSidecar).noquote() << "agent:" << noise_excerpt(noise->text);
    }
}

// Hands the reply to its caller, when the caller still waits.
void Sidecar::answer(AgentReply&& reply) {
    std::promise<Outcome> caller;
    {
        std::lock_guard lock(pending_mutex_);
        const auto found = std::find_if(pending_.begin(), pending_.end(),
                                        [&](const Pending& p) { return p.id == reply.id; });
        if (found == pending_.end()) {
            return;
        }
        caller = std::move(found->reply);
        pending_.erase(found);
    }
    caller.set_value(std::move(reply.outcome));
}

void Sidecar::collect(const std::shared_ptr<platform::ChildProcess>& process) {
    if (!process->wait_for(kEndAfterOutput)) {
        process->kill_tree();
    }
    const std::optional<int> code = process->wait();
    {
        std::lock_guard lock(running_mutex_);
        if (running_ && running_->process == process) {
            running_.reset();
        }
    }
    if (code) {
        qCWarning(lcSidecar).noquote() << QStringLiteral("the agent exited (%1)").arg(*code);
    } else {
        qCWarning(lcSidecar).noquote() << "the agent exited";
    }
}

void Sidecar::fail_pending(const QString& failure) {
    for (Pending& pending : take_pending()) {
        pending.reply.set_value(Outcome::failed(failure));
    }
}

void Sidecar::stop() {
    {
        std::lock_guard lock(stopping_mutex_);
        stopping_ = true;
    }
    stopping_changed_.notify_all();

    request(QStringLiteral("shutdown"), nullptr, kShutdownWait);
    std::shared_ptr<platform::ChildProcess> process;
    {
        std::lock_guard lock(running_mutex_);
        if (running_) {
            process = running_->process;
        }
    }
    // Waited for without the lock: the supervisor may be collecting the same process.
    if (process && !process->wait_for(kEndAfterShutdown)) {
        process->kill_tree();
        process->wait();
    }
    {
        std::lock_guard lock(running_mutex_);
        running_.reset();
    }
    // No reply can come any more: callers still waiting are let go at once, as when their
    // request is dropped, instead of holding the quit up until their own limits.
    take_pending();
}

} // namespace harlune
