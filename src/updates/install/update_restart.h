#pragma once

#include "install/portable_install.h"

#include <QStringList>

#include <chrono>

namespace harlune {

enum class Restarted {
    AsNewVersion, // the new version started and confirmed the update
    RolledBack,   // it did not: the previous folder is back and the old version was started
    Failed,       // not even the old version could be started again
};

// Run by the old version's program from the previous folder, once the process that installed
// the update (`installer_pid`) has ended: starts the installed program with `arguments` and
// waits until it has started once (it removes the pending marker). When it ends first or does
// not confirm within `patience`, it is ended, the previous folder goes back, and the old version
// is started in its place. Blocks.
Restarted restart_into_update(qint64 installer_pid, const PortableFolder& install,
                              const QStringList& arguments, std::chrono::milliseconds patience);

} // namespace harlune
