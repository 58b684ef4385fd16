#pragma once

#include "install/portable_folder.h"
#include "install/update_steps.h"

#include <QString>

#include <optional>

namespace harlune {

// How the running instance of the program starts, once what an update left is settled.
enum class StartAs {
    Usual,    // no update waits for this start
    Proving,  // the new version's first start: it proves itself, then confirms the update
    OldAgain, // the new version had its start and did not prove itself: the old folder is back
              // in place, and its program is to be started instead
};

// At the start of the running instance (process `pid`) of the program in `install`: finishes or
// undoes whatever a process that died left of an update, whichever step it died at; removes
// interrupted downloads and the folders they were unpacked to; and says how to start.
StartAs settle_at_start(const PortableFolder& install, qint64 pid,
                        const StepObserver& at_step = {});

// The new version has proved itself (its agent answered): the previous folder goes. Whether the
// update is now confirmed; false when it was undone meanwhile or the folder is busy.
bool confirm_update(const PortableFolder& install, const StepObserver& at_step = {});

// The new version did not prove itself: it is remembered as refused, the old folder goes back in
// place and the new one goes. The failure text, with the folders left for the next start.
std::optional<QString> undo_update(const PortableFolder& install, const StepObserver& at_step = {});

// The new version (process `pid`) quits cleanly before its proof ended: its next start proves
// itself again instead of counting as a start that died.
void postpone_proof(const PortableFolder& install, qint64 pid);

} // namespace harlune
