// The agent's keeper, on Linux: the host starts it in the agent's place, and it starts the agent
// as its own child. As a child subreaper it becomes the parent of everything the agent leaves
// behind, even of a process that left the agent's process group or session, so nothing the agent
// started can slip away. When the agent ends, when the host asks (SIGTERM) or when the thread of
// the host that started it ends, it ends all of that, collects it, and then ends the way the
// agent ended. The host therefore sees the agent's end as the keeper's end.
//
// harlune-agent-keeper HOST_PID PROGRAM [ARGUMENT...]
//
// Standard input and output are handed to the agent, standard error too. Descriptor 3 receives
// one line, "pid N" once the agent runs or "error N" (an errno value) when it could not be
// started, and is then closed.

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <spawn.h>
#include <string>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

constexpr int kReportFd = 3;

void report(const char* what, long value) {
    char line[64];
    const int length = std::snprintf(line, sizeof line, "%s %ld\n", what, value);
    if (length > 0) {
        [[maybe_unused]] const ssize_t written =
            ::write(kReportFd, line, static_cast<std::size_t>(length));
    }
    ::close(kReportFd);
}

// The signals that ask the keeper to end everything, and the one that tells it a child ended:
// all waited for, never handled.
sigset_t awaited_signals() {
    sigset_t set;
    sigemptyset(&set);
    for (int signal_number : {SIGCHLD, SIGTERM, SIGINT, SIGHUP}) {
        sigaddset(&set, signal_number);
    }
    return set;
}

// This process's children, read from /proc: the kernel keeps no list of them that every
// configuration shows.
std::vector<pid_t> children() {
    std::vector<pid_t> found;
    const long self = ::getpid();
    DIR* proc = ::opendir("/proc");
    if (proc == nullptr) {
        return found;
    }
    while (const dirent* entry = ::readdir(proc)) {
        char* end = nullptr;
        const long pid = std::strtol(entry->d_name, &end, 10);
        if (pid <= 0 || *end != '\0') {
            continue;
        }
        const std::string path = std::string("/proc/") + entry->d_name + "/stat";
        const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) {
            continue;
        }
        char stat[512];
        const ssize_t count = ::read(fd, stat, sizeof stat - 1);
        ::close(fd);
        if (count <= 0) {
            continue;
        }
        stat[count] = '\0';
        // "pid (name) state ppid …": the name may hold anything, so read after its last ")".
        const char* close = std::strrchr(stat, ')');
        char state = 0;
        long parent = 0;
        if (close != nullptr && std::sscanf(close + 1, " %c %ld", &state, &parent) == 2 &&
            parent == self) {
            found.push_back(static_cast<pid_t>(pid));
        }
    }
    ::closedir(proc);
    return found;
}

// Whether the agent has ended, leaving it uncollected so that its process id, which names its
// process group, cannot be taken by another process meanwhile. Other children that ended are
// collected.
bool agent_ended(pid_t agent) {
    while (true) {
        siginfo_t info{};
        if (::waitid(P_ALL, 0, &info, WEXITED | WNOHANG | WNOWAIT) != 0 || info.si_pid == 0) {
            return false;
        }
        if (info.si_pid == agent) {
            return true;
        }
        ::waitpid(info.si_pid, nullptr, 0);
    }
}

// Ends the agent's process group and every process below the keeper, collecting them all; the
// agent's wait status.
int end_everything(pid_t agent) {
    ::kill(-agent, SIGKILL);
    ::kill(agent, SIGKILL);
    int agent_status = 0;
    while (true) {
        // A process whose parent is ended comes to the keeper; the next round ends it.
        for (pid_t child : children()) {
            ::kill(child, SIGKILL);
        }
        int status = 0;
        const pid_t ended = ::waitpid(-1, &status, 0);
        if (ended == agent) {
            agent_status = status;
        } else if (ended < 0 && errno == ECHILD) {
            return agent_status;
        }
    }
}

// Ends the keeper as the agent ended: with its exit status, or by the same signal.
[[noreturn]] void end_like(int status) {
    if (WIFSIGNALED(status)) {
        const int signal_number = WTERMSIG(status);
        const rlimit no_core{0, 0};
        ::setrlimit(RLIMIT_CORE, &no_core);
        std::signal(signal_number, SIG_DFL);
        sigset_t only;
        sigemptyset(&only);
        sigaddset(&only, signal_number);
        ::sigprocmask(SIG_UNBLOCK, &only, nullptr);
        ::raise(signal_number);
        ::_exit(128 + signal_number);
    }
    ::_exit(WIFEXITED(status) ? WEXITSTATUS(status) : 1);
}

pid_t start_agent(char* const argv[]) {
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    // The agent gets a process group of its own, and the signal mask and dispositions of a fresh
    // program, not the keeper's.
    sigset_t every;
    sigfillset(&every);
    sigset_t none;
    sigemptyset(&none);
    posix_spawnattr_setsigdefault(&attributes, &every);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setpgroup(&attributes, 0);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGDEF |
                                              POSIX_SPAWN_SETSIGMASK);
    pid_t agent = -1;
    const int failed = ::posix_spawn(&agent, argv[0], nullptr, &attributes, argv, environ);
    posix_spawnattr_destroy(&attributes);
    if (failed != 0) {
        errno = failed;
        return -1;
    }
    return agent;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: harlune-agent-keeper HOST_PID PROGRAM [ARGUMENT...]\n");
        return 2;
    }
    const sigset_t awaited = awaited_signals();
    ::sigprocmask(SIG_BLOCK, &awaited, nullptr);
    // A host gone before the report is read must not end the keeper before it ends the agent.
    std::signal(SIGPIPE, SIG_IGN);
    ::prctl(PR_SET_CHILD_SUBREAPER, 1);
    // The host's end is the agent's end, even when the host could not stop it itself.
    ::prctl(PR_SET_PDEATHSIG, SIGTERM);
    if (::getppid() != static_cast<pid_t>(std::atol(argv[1]))) {
        report("error", ESRCH);
        return 1;
    }
    // The agent gets standard input, output and error only.
    ::fcntl(kReportFd, F_SETFD, FD_CLOEXEC);
    ::close_range(kReportFd + 1, ~0U, 0);

    const pid_t agent = start_agent(argv + 2);
    if (agent < 0) {
        report("error", errno);
        return 127;
    }
    report("pid", agent);
    // Only the agent holds its input and output from now on, so their ends are the agent's.
    const int null = ::open("/dev/null", O_RDWR | O_CLOEXEC);
    if (null >= 0) {
        ::dup2(null, STDIN_FILENO);
        ::dup2(null, STDOUT_FILENO);
        ::close(null);
    }

    while (!agent_ended(agent)) {
        int signal_number = 0;
        if (::sigwait(&awaited, &signal_number) == 0 && signal_number != SIGCHLD) {
            break;
        }
    }
    end_like(end_everything(agent));
}
