#!/usr/bin/env bash
# Sets up, builds with warnings as errors, checks formatting, and runs every test. The window
# tests run on a virtual X display of their own.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
scripts/build.sh ci
scripts/check-format.sh

xvfb-run -a -s "-screen 0 1920x1080x24 -nolisten tcp" \
    ctest --preset ci --output-on-failure --timeout 300 -j2 "$@"
