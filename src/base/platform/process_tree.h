#pragma once

#include <QByteArray>
#include <QString>

#include <optional>
#include <sys/types.h>
#include <system_error>
#include <vector>

namespace harlune::platform {

// The agent and everything it starts, on a POSIX system.
struct ProcessTree {
    pid_t watched = -1; // the child whose end is the end of the whole tree
    pid_t agent = -1;   // the agent itself
};

// A program that must sit beside the host for the tree to be started this way, or none.
std::optional<QString> process_tree_helper();

// Starts the program argv[0] with argv and the environment envp, its standard input and output
// the descriptors given, its standard error the host's.
std::optional<ProcessTree> start_process_tree(const std::vector<QByteArray>& argv,
                                              const std::vector<QByteArray>& envp, int input,
                                              int output, std::error_code& error);

// Ends every process of the tree at once. Only while `watched` is not yet collected, so that its
// id still names it.
void end_process_tree(const ProcessTree& tree);

} // namespace harlune::platform
