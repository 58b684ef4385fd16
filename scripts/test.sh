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

xvfb-run -a -s "-screen 0 1920x1080x24 -nolisten tcp" \
    ctest --preset ci --output-on-failure --timeout 300 -j2 "$@"

scripts/build.sh fuzz
ctest --preset fuzz --output-on-failure -j2 "$@"
