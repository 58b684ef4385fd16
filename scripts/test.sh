#!/usr/bin/env bash
# Sets up, builds with warnings as errors, checks formatting, and runs every test. The window
# tests run on a virtual X display of their own. Then the fuzz targets, built apart with clang
# and the sanitizers, each run for a few seconds. Arguments go to both ctest runs (a selection
# that names no fuzz target runs none).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
scripts/build.sh ci
scripts/check-format.sh

# The display never resets: a server whose last client went regenerates itself, and a program
# that connects meanwhile (the next one a test starts) waits for ever for its answer.
run_tests=(xvfb-run -a -s "-screen 0 1920x1080x24 -nolisten tcp -noreset"
    ctest --preset ci --output-on-failure --timeout 300 -j2 "$@")
# The end-to-end tests serve the reference console on the test build's fixed address
# (127.0.0.1:47615). Where it can, the run gets a network of its own with only loopback in it,
# so that a demo or another run on the same machine never takes that port from it.
if ((EUID == 0)) && command -v unshare >/dev/null && unshare -n true 2>/dev/null; then
    unshare -n bash -c 'ip link set lo up && exec "$@"' _ "${run_tests[@]}"
else
    "${run_tests[@]}"
fi

scripts/build.sh fuzz
ctest --preset fuzz --output-on-failure -j2 "$@"
