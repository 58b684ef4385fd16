#pragma once

#include "platform/open_at_login.h"
#include "settings/settings.h"

#include <QString>

namespace harlune {

// The start-up seeding and refresh of open-at-login. On the first start (autostart_seeded
// false) the entry is turned on and the seeding is recorded in settings and saved to
// settings_file, even when turning on failed. On later starts an entry the system reports on is
// rewritten for the program as it is now; one that is off, or whose state is unknown, is left
// alone, so a person who turned it off keeps it off. Failures are warnings in the log only.
void seed_open_at_login(platform::OpenAtLogin& facility, Settings& settings,
                        const QString& settings_file);

} // namespace harlune
