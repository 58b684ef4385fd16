#include "platform/process_tree.h"

#include <cerrno>
#include <csignal>
#include <spawn.h>
#include <unistd.h>

namespace harlune::platform {

namespace {

std::vector<char*> pointers(const std::vector<QByteArray>& strings) {
    std::vector<char*> result;
    for (const QByteArray& string : strings) {
        result.push_back(const_cast<char*>(string.constData()));
    }
    result.push_back(nullptr);
    return result;
}

} // namespace

// The agent is started directly, in a process group of its own: what it starts stays in that
// group unless it leaves it.
std::optional<QString> process_tree_helper() {
    return std::nullopt;
}

std::optional<ProcessTree> start_process_tree(const std::vector<QByteArray>& argv,
                                              const std::vector<QByteArray>& envp, int input,
                                              int output, std::error_code& error) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, input, STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, output, STDOUT_FILENO);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t defaults;
    sigemptyset(&defaults);
    for (int signal_number : {SIGPIPE, SIGTERM, SIGINT, SIGHUP}) {
        sigaddset(&defaults, signal_number);
    }
    sigset_t no_mask;
    sigemptyset(&no_mask);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setsigmask(&attributes, &no_mask);
    posix_spawnattr_setpgroup(&attributes, 0);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGDEF |
                                              POSIX_SPAWN_SETSIGMASK);
    std::vector<char*> args = pointers(argv);
    std::vector<char*> environment = pointers(envp);
    pid_t pid = -1;
    const int spawned =
        ::posix_spawn(&pid, args[0], &actions, &attributes, args.data(), environment.data());
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    if (spawned != 0) {
        error = {spawned, std::system_category()};
        return std::nullopt;
    }
    return ProcessTree{pid, pid};
}

void end_process_tree(const ProcessTree& tree) {
    // The group outlives its leader while anything in it runs; while the leader is not yet
    // collected its id cannot have been reused.
    ::kill(-tree.agent, SIGKILL);
    ::kill(tree.agent, SIGKILL);
}

} // namespace harlune::platform
