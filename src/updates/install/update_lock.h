#pragma once

#include "install/portable_folder.h"

#include <QLockFile>

#include <chrono>

namespace harlune {

// One update of a folder at a time, across threads and processes: the lock file beside the
// folder. A lock left by a process that died is taken over, never one of a live process.
class UpdateLock {
public:
    explicit UpdateLock(const PortableFolder& install);

    // Whether the lock is now held; waits at most `wait` for another holder to let go.
    bool take(std::chrono::milliseconds wait);

private:
    QLockFile file_;
};

} // namespace harlune
