#pragma once

#include "core/app_state.h"
#include "settings/settings.h"

namespace harlune {

// Copies the person's saved choices into the running state at start: the chosen language (any
// saved text is read as a language tag; absent means follow the system) and whether notices
// are muted (only an explicit "off" mutes them).
void apply_saved_choices(SharedRecord& record, const Settings& settings);

} // namespace harlune
