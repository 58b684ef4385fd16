#pragma once

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <system_error>

namespace harlune::platform {

// The file name of the agent program on this platform.
QString agent_executable_name();

// A program of the host's own that starting the agent needs beside the host (the agent's keeper
// on Linux), or none.
std::optional<QString> agent_launch_helper();

// A program started with piped standard input and output and the host's standard error, in a
// process tree of its own so that everything it started ends with it: on Linux under the agent's
// keeper, which also ends what the program leaves behind when it ends; elsewhere in a process
// group or job of its own. Its end is the end of that whole tree. Input is written from one
// thread at a time (closed by one of them) and output read from another; the other operations
// may come from any thread.
class ChildProcess {
public:
    static std::unique_ptr<ChildProcess> launch(const QString& program,
                                                const QStringList& arguments,
                                                const QProcessEnvironment& environment,
                                                std::error_code& error);
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // The program's own process id.
    std::int64_t pid() const;

    // Reads what the program printed: the count of bytes, 0 at the end of its output or once the
    // program has ended and nothing it printed is left, or -1 when reading fails. Blocks until
    // something arrives.
    std::ptrdiff_t read_output(char* buffer, std::size_t size);
    void close_output();

    // Writes all the bytes, waiting while the program's input is full.
    std::error_code write_input(const char* data, std::size_t size);
    // Writes what the program's input takes at once, without waiting: the count of bytes
    // written, 0 while it is full.
    std::size_t write_input_now(const char* data, std::size_t size, std::error_code& error);
    // Waits until the program's input can take more bytes, or writing to it can only fail.
    void wait_input_room();
    void close_input();

    // Whether the program has ended, without waiting.
    bool has_exited();
    // Waits at most `limit` for the end, woken by the system when it comes (no polling where
    // the system can tell: a pidfd on Linux, the process handle on Windows); whether it ended.
    // No lock is held while it waits.
    bool wait_for(std::chrono::milliseconds limit);
    // Waits for the end; the exit code when the program returned one.
    std::optional<int> wait();
    // Ends the program and everything it started, forcibly.
    void kill_tree();

private:
    struct Impl;
    explicit ChildProcess(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

} // namespace harlune::platform
