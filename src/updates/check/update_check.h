#pragma once

#include "check/update_config.h"
#include "core/outcome.h"

namespace harlune {

// A check's outcome for its caller: the answer or the failure text, or, once an update is
// installed, nothing to answer: the program is to restart.
struct UpdateRun {
    Outcome outcome;
    bool installed = false;
};

// One check of the update host; with `install`, a newer version found is downloaded, verified
// and installed. Every failure is worded and logged through the errors' one way.
UpdateRun run_update_check(const UpdateConfig& config, bool install);

} // namespace harlune
