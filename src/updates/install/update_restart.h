#pragma once

#include "install/portable_folder.h"

#include <QStringList>

#include <chrono>

namespace harlune {

enum class Restarted {
    Settled,    // the new version proved itself, or undid the update itself and started the old
    RolledBack, // it ended or hung before it settled: the old folder is back and its program was
                // started
    Failed,     // not even the old version could be started again
};

// Run by the old version's program from the previous folder, once the process that installed
// the update (`installer_pid`) has ended: starts the installed program with `arguments` and
// watches until the update is settled, whichever process proves the new version (the one started
// here, or one the person started meanwhile). When the new version ends, or has not settled
// within `patience`, without confirming, it is ended, the update undone, and the old version
// started in its place. Blocks.
Restarted restart_into_update(qint64 installer_pid, const PortableFolder& install,
                              const QStringList& arguments, std::chrono::milliseconds patience);

} // namespace harlune
