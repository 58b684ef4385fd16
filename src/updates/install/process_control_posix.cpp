#include "install/process_control.h"

#include <cerrno>
#include <csignal>

namespace harlune {

bool process_alive(qint64 pid) {
    if (pid <= 0) {
        return false;
    }
    return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

void end_process(qint64 pid) {
    if (pid <= 0) {
        return;
    }
    ::kill(static_cast<pid_t>(pid), SIGKILL);
}

} // namespace harlune
