#pragma once

#include <QtGlobal>

namespace harlune {

// Whether a process of this id still runs (one started detached, so never our zombie); an id
// of 0 or less names none.
bool process_alive(qint64 pid);

// Ends that process at once.
void end_process(qint64 pid);

} // namespace harlune
