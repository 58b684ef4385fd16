#pragma once

#include "check/update_config.h"
#include "check/update_loop.h"

#include <QByteArray>

#include <optional>

namespace harlune {

// The name of the file that a system package puts beside the program: the system's package
// manager updates it, so it does not update itself.
inline constexpr char kSystemPackageMark[] = "system-package";

// This build's updater for the program running from `program_path`; none when the build has no
// public key or the program was installed by the system's package manager.
std::optional<UpdateConfig> update_config_for(const QString& program_path);

// 60 seconds, then 6 hours; a test build may take shorter waits from HARLUNE_UPDATE_WAITS_MS
// ("first,between" in milliseconds).
LoopWaits update_loop_waits();

// This build's version and what its updater trusts, as one line of JSON: "version", "manifest",
// "public_key" (empty: it does not update itself) and "test_authority" (empty but in test
// builds).
QByteArray update_facts();

} // namespace harlune
