#pragma once

#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

namespace harlune {

namespace platform {
class ChildProcess;
}

// The agent's input, written from the callers' own threads: a line goes into the pipe at once
// under a short lock, so a request reaches the agent without a hand-off. What a full pipe cannot
// take waits, in order, in a backlog that the flusher thread writes as the agent reads: no
// caller ever waits for the agent to read, and lines never interleave.
class AgentInput {
public:
    explicit AgentInput(std::shared_ptr<platform::ChildProcess> process);

    // False when nothing reaches the agent any more: its input has failed or is closed.
    bool send(std::string_view line);
    // No more lines will come; the flusher writes what is left, closes the input and ends.
    void close();
    // The flusher's work, until the input is closed or has failed.
    void flush();

private:
    bool write_backlog();

    const std::shared_ptr<platform::ChildProcess> process_;
    std::mutex mutex_;
    std::condition_variable backlog_waiting_;
    std::string backlog_;
    bool closing_ = false; // no more lines will come
    bool ended_ = false;   // the input failed or was closed
};

} // namespace harlune
