#include "sidecar/sidecar.h"

#include "errors/errors.h"
#include "platform/child_process.h"
#include "platform/thread_name.h"
#include "protocol/line_splitter.h"
#include "protocol/request_line.h"
#include "sidecar/line_queue.h"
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

// Takes each line from the queue and writes it whole; on a failed write, or when no more lines
// will come, closes the agent's input and ends.
void write_input(const std::shared_ptr<platform::ChildProcess>& process,
                 const std::shared_ptr<LineQueue>& queue) {
    while (const auto line = queue->pop()) {
        if (process->write_input(line->constData(), static_cast<std::size_t>(line->size()))) {
            queue->mark_writer_gone();
            break;
        }
    }
    process->close_input();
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

std::uint64_t Sidecar::take_id() {
    std::lock_guard lock(id_mutex_);
    next_id_ += 1;
    return next_id_;
}

void Sidecar::forget(std::uint64_t id) {
    std::lock_guard lock(pending_mutex_);
    pending_.erase(id);
}

Outcome Sidecar::request(const QString& cmd, const nlohmann::json& args,
                         std::chrono::seconds wait) {
    const std::uint64_t id = take_id();
    auto slot = std::make_shared<Slot>();
    auto reply = slot->get_future();
    {
        std::lock_guard lock(pending_mutex_);
        pending_.emplace(id, slot);
    }
    slot.reset();

    std::shared_ptr<LineQueue> input;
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
    if (!input->push(request_line(id, cmd, args))) {
        forget(id);
        return Outcome::failed(
            error_text(ErrorKind::Timeout, QStringLiteral("the agent is not answering")));
    }
    if (reply.wait_until(Clock::now() + wait) == std::future_status::ready) {
        try {
            return reply.get();
        } catch (const std::future_error&) {
            // The slot was dropped without an outcome: the same as no reply.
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
    auto input = std::make_shared<LineQueue>();
    start_named_thread("harlune-sidecar-stdin", [process, input] { write_input(process, input); });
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
        const AgentLine line = read_agent_line(bytes);
        if (std::holds_alternative<NotUtf8>(line)) {
            return false;
        }
        handle_line(line);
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

void Sidecar::handle_line(const AgentLine& line) {
    if (const auto* event = std::get_if<AgentEvent>(&line)) {
        handler_(*event);
    } else if (const auto* reply = std::get_if<AgentReply>(&line)) {
        std::shared_ptr<Slot> slot;
        {
            std::lock_guard lock(pending_mutex_);
            const auto found = pending_.find(reply->id);
            if (found != pending_.end()) {
                slot = std::move(found->second);
                pending_.erase(found);
            }
        }
        if (slot) {
            slot->set_value(reply->outcome);
        }
    } else if (const auto* noise = std::get_if<AgentNoise>(&line)) {
        qCInfo(lcSidecar).noquote() << "agent:" << noise_excerpt(noise->text);
    }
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
    std::map<std::uint64_t, std::shared_ptr<Slot>> failed;
    {
        std::lock_guard lock(pending_mutex_);
        failed.swap(pending_);
    }
    for (auto& [id, slot] : failed) {
        slot->set_value(Outcome::failed(failure));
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
    // slot is dropped, instead of holding the quit up until their own limits.
    std::map<std::uint64_t, std::shared_ptr<Slot>> abandoned;
    {
        std::lock_guard lock(pending_mutex_);
        abandoned.swap(pending_);
    }
}

} // namespace harlune
