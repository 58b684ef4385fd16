#include "platform/child_process.h"
#include "platform/process_tree.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <fcntl.h>
#include <limits>
#include <mutex>
#include <poll.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#ifdef __linux__
#include <sys/syscall.h>
#endif

namespace harlune::platform {

namespace {

std::error_code last_error() {
    return {errno, std::system_category()};
}

void close_fd(int& fd) {
    if (fd >= 0) {
        ::close(fd);
        fd = -1;
    }
}

// Both ends are closed in any program started later, so only the agent holds its pipes.
int make_pipe(int fds[2]) {
#ifdef __linux__
    return ::pipe2(fds, O_CLOEXEC);
#else
    if (::pipe(fds) != 0) {
        return -1;
    }
    ::fcntl(fds[0], F_SETFD, FD_CLOEXEC);
    ::fcntl(fds[1], F_SETFD, FD_CLOEXEC);
    return 0;
#endif
}

// A descriptor that becomes readable when the process ends, or -1 where the system has none
// (Linux before 5.3, other systems): waits then fall back to short naps.
int open_process_fd(pid_t pid) {
#if defined(__linux__) && defined(SYS_pidfd_open)
    return static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
#else
    (void)pid;
    return -1;
#endif
}

// Waits until the descriptor is readable or the limit has passed.
void wait_readable(int fd, std::chrono::milliseconds limit) {
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + limit;
    while (true) {
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0) {
            return;
        }
        pollfd entry{fd, POLLIN, 0};
        const int ready = ::poll(&entry, 1,
                                 static_cast<int>(std::min<std::int64_t>(
                                     left.count(), std::numeric_limits<int>::max())));
        if (ready != 0 && !(ready < 0 && errno == EINTR)) {
            return;
        }
    }
}

// A write to an agent that has gone must fail with an error, not end the host.
void ignore_broken_pipes() {
    static std::once_flag once;
    std::call_once(once, [] { std::signal(SIGPIPE, SIG_IGN); });
}

} // namespace

QString agent_executable_name() {
    return QStringLiteral("harlune-agent");
}

std::optional<QString> agent_launch_helper() {
    return process_tree_helper();
}

struct ChildProcess::Impl {
    ProcessTree tree;
    int input = -1;
    int output = -1;
    int process_fd = -1;
    std::mutex exit_mutex;
    bool exited = false;
    std::optional<int> exit_code;

    // Records the end of the process from a waitpid status.
    void note_exit(int status) {
        exited = true;
        if (WIFEXITED(status)) {
            exit_code = WEXITSTATUS(status);
        }
    }
};

ChildProcess::ChildProcess(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

ChildProcess::~ChildProcess() {
    close_fd(impl_->input);
    close_fd(impl_->output);
    close_fd(impl_->process_fd);
}

std::unique_ptr<ChildProcess> ChildProcess::launch(const QString& program,
                                                   const QStringList& arguments,
                                                   const QProcessEnvironment& environment,
                                                   std::error_code& error) {
    ignore_broken_pipes();
    int input_pipe[2];
    int output_pipe[2];
    if (make_pipe(input_pipe) != 0) {
        error = last_error();
        return nullptr;
    }
    if (make_pipe(output_pipe) != 0) {
        error = last_error();
        ::close(input_pipe[0]);
        ::close(input_pipe[1]);
        return nullptr;
    }

    std::vector<QByteArray> argv = {QFile::encodeName(program)};
    for (const QString& argument : arguments) {
        argv.push_back(argument.toLocal8Bit());
    }
    std::vector<QByteArray> envp;
    for (const QString& entry : environment.toStringList()) {
        envp.push_back(entry.toLocal8Bit());
    }
    const std::optional<ProcessTree> tree =
        start_process_tree(argv, envp, input_pipe[0], output_pipe[1], error);
    ::close(input_pipe[0]);
    ::close(output_pipe[1]);
    if (!tree) {
        ::close(input_pipe[1]);
        ::close(output_pipe[0]);
        return nullptr;
    }

    // Only the host's end: a full pipe never holds up a writer, who waits for room only when
    // it chooses to.
    ::fcntl(input_pipe[1], F_SETFL, ::fcntl(input_pipe[1], F_GETFL) | O_NONBLOCK);
    auto impl = std::make_unique<Impl>();
    impl->tree = *tree;
    impl->process_fd = open_process_fd(tree->watched);
    impl->input = input_pipe[1];
    impl->output = output_pipe[0];
    return std::unique_ptr<ChildProcess>(new ChildProcess(std::move(impl)));
}

std::int64_t ChildProcess::pid() const {
    return impl_->tree.agent;
}

std::ptrdiff_t ChildProcess::read_output(char* buffer, std::size_t size) {
    pollfd watched[2] = {{impl_->output, POLLIN, 0}, {impl_->process_fd, POLLIN, 0}};
    const nfds_t count = impl_->process_fd >= 0 ? 2 : 1;
    while (true) {
        if (::poll(watched, count, -1) < 0) {
            if (errno == EINTR) {
                continue;
            }
            return -1;
        }
        // The program has ended and nothing it wrote is left: its output is over, whoever else
        // may still hold it open.
        if (watched[0].revents == 0) {
            return 0;
        }
        const ssize_t read = ::read(impl_->output, buffer, size);
        if (read >= 0 || errno != EINTR) {
            return read;
        }
    }
}

void ChildProcess::close_output() {
    close_fd(impl_->output);
}

std::size_t ChildProcess::write_input_now(const char* data, std::size_t size,
                                          std::error_code& error) {
    while (true) {
        const ssize_t written = ::write(impl_->input, data, size);
        if (written >= 0) {
            return static_cast<std::size_t>(written);
        }
        if (errno == EAGAIN || errno == EWOULDBLOCK) {
            return 0;
        }
        if (errno != EINTR) {
            error = last_error();
            return 0;
        }
    }
}

void ChildProcess::wait_input_room() {
    pollfd entry{impl_->input, POLLOUT, 0};
    while (::poll(&entry, 1, -1) < 0 && errno == EINTR) {
    }
}

void ChildProcess::close_input() {
    close_fd(impl_->input);
}

bool ChildProcess::has_exited() {
    std::lock_guard lock(impl_->exit_mutex);
    if (impl_->exited) {
        return true;
    }
    int status = 0;
    const pid_t ended = ::waitpid(impl_->tree.watched, &status, WNOHANG);
    if (ended == impl_->tree.watched) {
        impl_->note_exit(status);
    } else if (ended < 0 && errno == ECHILD) {
        impl_->exited = true; // already collected elsewhere: nothing left to wait for
    }
    return impl_->exited;
}

bool ChildProcess::wait_for(std::chrono::milliseconds limit) {
    if (has_exited()) {
        return true;
    }
    if (impl_->process_fd >= 0) {
        wait_readable(impl_->process_fd, limit);
        return has_exited();
    }
    constexpr auto kNap = std::chrono::milliseconds(20);
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!has_exited()) {
        if (std::chrono::steady_clock::now() >= deadline) {
            return false;
        }
        std::this_thread::sleep_for(kNap);
    }
    return true;
}

std::optional<int> ChildProcess::wait() {
    while (!wait_for(std::chrono::hours(1))) {
    }
    std::lock_guard lock(impl_->exit_mutex);
    return impl_->exit_code;
}

void ChildProcess::kill_tree() {
    std::lock_guard lock(impl_->exit_mutex);
    if (!impl_->exited) {
        end_process_tree(impl_->tree);
    }
}

} // namespace harlune::platform
