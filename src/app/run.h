#pragma once

namespace harlune {

// The host's entry: starts up, runs the event loop, and returns the process's exit status.
int run(int argc, char** argv);

} // namespace harlune
