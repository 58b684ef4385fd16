#include "platform/process_tree.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace harlune::platform {

namespace {

constexpr char kKeeperName[] = "harlune-agent-keeper";
constexpr int kReportFd = 3;

std::vector<char*> pointers(const std::vector<QByteArray>& strings) {
    std::vector<char*> result;
    for (const QByteArray& string : strings) {
        result.push_back(const_cast<char*>(string.constData()));
    }
    result.push_back(nullptr);
    return result;
}

// The keeper's one line: the agent's process id, or the errno of its failed start.
std::optional<pid_t> read_report(int fd, std::error_code& error) {
    std::string line;
    char buffer[64];
    while (true) {
        const ssize_t count = ::read(fd, buffer, sizeof buffer);
        if (count > 0) {
            line.append(buffer, static_cast<std::size_t>(count));
        } else if (count == 0 || errno != EINTR) {
            break;
        }
    }
    const auto number = [&line](std::size_t from) {
        return std::atol(line.c_str() + from);
    };
    if (line.starts_with("pid ")) {
        return static_cast<pid_t>(number(4));
    }
    error = std::error_code(line.starts_with("error ") ? static_cast<int>(number(6)) : ECHILD,
                            std::system_category());
    return std::nullopt;
}

} // namespace

std::optional<QString> process_tree_helper() {
    // Beside the running program, as the agent's folder is.
    return QFileInfo(QStringLiteral("/proc/self/exe")).canonicalPath() + QLatin1Char('/') +
           QLatin1String(kKeeperName);
}

std::optional<ProcessTree> start_process_tree(const std::vector<QByteArray>& argv,
                                              const std::vector<QByteArray>& envp, int input,
                                              int output, std::error_code& error) {
    int report[2];
    if (::pipe2(report, O_CLOEXEC) != 0) {
        error = {errno, std::system_category()};
        return std::nullopt;
    }
    std::vector<QByteArray> keeper_argv = {QFile::encodeName(*process_tree_helper()),
                                           QByteArray::number(::getpid())};
    keeper_argv.insert(keeper_argv.end(), argv.begin(), argv.end());

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, input, STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, output, STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, report[1], kReportFd);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    // A process group of its own, out of reach of a terminal's Ctrl-C, which the host answers by
    // quitting; and the signal mask and dispositions of a fresh program.
    sigset_t defaults;
    sigemptyset(&defaults);
    for (int signal_number : {SIGPIPE, SIGTERM, SIGINT, SIGHUP, SIGCHLD}) {
        sigaddset(&defaults, signal_number);
    }
    sigset_t no_mask;
    sigemptyset(&no_mask);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setsigmask(&attributes, &no_mask);
    posix_spawnattr_setpgroup(&attributes, 0);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGDEF |
                                              POSIX_SPAWN_SETSIGMASK);

    std::vector<char*> args = pointers(keeper_argv);
    std::vector<char*> environment = pointers(envp);
    pid_t keeper = -1;
    const int spawned =
        ::posix_spawn(&keeper, args[0], &actions, &attributes, args.data(), environment.data());
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    ::close(report[1]);
    if (spawned != 0) {
        ::close(report[0]);
        error = {spawned, std::system_category()};
        return std::nullopt;
    }
    const std::optional<pid_t> agent = read_report(report[0], error);
    ::close(report[0]);
    if (!agent) {
        while (::waitpid(keeper, nullptr, 0) < 0 && errno == EINTR) {
        }
        return std::nullopt;
    }
    return ProcessTree{keeper, *agent};
}

void end_process_tree(const ProcessTree& tree) {
    // The keeper ends everything below it, then itself.
    ::kill(tree.watched, SIGTERM);
}

} // namespace harlune::platform
