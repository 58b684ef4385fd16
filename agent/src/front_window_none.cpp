#include "front_window.h"

namespace harlune::agent {

// No reader on this platform: the agent says that nothing is captured.
std::unique_ptr<FrontWindowReader> front_window_reader() {
    return nullptr;
}

} // namespace harlune::agent
