#pragma once

#include <functional>

namespace harlune {

// The points between the steps of an update at which a process may die. A test watches them to
// end the process there, one at a time; the program itself watches none.
enum class UpdateStep {
    // installing
    Staged,    // the package is in its staging folder (cut here: a partial download)
    Unpacked,  // the new folder is unpacked beside the installed one
    Checked,   // the new program answered its version; its folder is marked pending
    Journaled, // the journal names the swap about to happen
    Swapped,   // the new folder is in place; the old one is where the new one was unpacked
    Kept,      // the old folder is kept as the previous one
    // the new version's start
    Proving, // it counted its start and now proves itself
    // confirming
    Confirmed, // the journal says confirmed; the previous folder is still there
    Cleared,   // the previous folder and the mark are gone; the journal is still there
    // undoing
    Refused,     // the new version is remembered as refused; nothing is swapped back yet
    SwappedBack, // the old folder is in place again, the new one where the previous one was
    Discarded,   // the new folder is gone; the journal is still there
};

using StepObserver = std::function<void(UpdateStep)>;

} // namespace harlune
