#pragma once

#include "install/portable_folder.h"
#include "install/update_steps.h"

#include <QString>

#include <optional>
#include <stop_token>

namespace harlune {

struct InstallFailure {
    QString text;
    // The package itself is wrong (its program does not run or is another version): offered
    // again in this run, it is not tried again.
    bool package_at_fault = false;
};

// Unpacks a verified package of the release `version` into `staging` (an empty folder beside the
// installed one), checks that its program runs and says it is exactly that version, and trades
// it for the installed folder in one step; the old folder is kept as the previous one until the
// new version has proved itself. The journal is written before the swap, so that a process that
// dies at any point leaves a state that the next start finishes or undoes. The caller holds the
// update lock. Until the swap a stop request ends it with the installed folder untouched; on
// failure the installed folder is as it was and the text says why.
std::optional<InstallFailure> install_portable(const PortableFolder& install,
                                               const QString& package, const QString& staging,
                                               const QString& version, std::stop_token stop,
                                               const StepObserver& at_step = {});

} // namespace harlune
