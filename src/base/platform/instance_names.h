#pragma once

#include <QString>

namespace harlune::platform {

// Where the running instance listens for later launches, per user: a socket in the user's
// private runtime folder on POSIX systems, a per-user pipe name on Windows.
QString instance_server_name(const QString& identifier);

// The lock file that decides which of two launches racing each other becomes the instance.
QString instance_lock_path(const QString& identifier);

} // namespace harlune::platform
