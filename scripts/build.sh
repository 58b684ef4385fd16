#!/usr/bin/env bash
# Configures and builds one preset ("dev" by default; "ci" treats warnings as errors; "fuzz"
# builds the fuzz targets with clang). Further arguments name the targets to build; without
# them, everything the preset holds is built.
set -euo pipefail
cd "$(dirname "$0")/.."
preset="${1:-dev}"
shift || true
cmake --preset "$preset" >/dev/null
if (($# > 0)); then
    cmake --build --preset "$preset" --target "$@"
else
    cmake --build --preset "$preset"
fi
