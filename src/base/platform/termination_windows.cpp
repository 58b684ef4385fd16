#include "platform/termination.h"

namespace harlune::platform {

// Windows has no termination signals for a windowed program: log-off and shutdown arrive as
// window messages that Qt already turns into an orderly quit.
void watch_termination_requests(QObject*, std::function<void()>) {}

} // namespace harlune::platform
