#pragma once

#include <functional>

class QObject;

namespace harlune::platform {

// Calls on_request on the UI thread when the system asks the program to end (SIGTERM, SIGINT
// or SIGHUP on POSIX systems, as at log-out), so that it ends the way quitting does instead of
// dying mid-write.
void watch_termination_requests(QObject* owner, std::function<void()> on_request);

} // namespace harlune::platform
