#!/usr/bin/env bash
# Sets up, builds the bench preset (optimised, with the engine's floor program), runs every
# benchmark and prints one table of ratios: the agent link against a bare pipe, our program against
# the floor, and the page's drawing. The programs run on a virtual X display of their own and,
# where it can, in a network of their own, as the reference console takes the built-in service
# address (127.0.0.1:47615). Arguments go to bench/program.mjs (--rounds N, --window SECONDS,
# --settle SECONDS). Not part of the tests: timings never are.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
if command -v ccache >/dev/null; then
    cmake --preset bench -DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache \
        >/dev/null
fi
scripts/build.sh bench

results=$(mktemp -d)
trap 'rm -rf "$results"' EXIT

echo "The agent link against a bare pipe" >&2
build/bench/bin/harlune_link_bench >"$results/link"

echo "The page's drawing in Chromium" >&2
HARLUNE_QWEBCHANNEL_JS=build/bench/bin/harlune_bench_qwebchannel_js node bench/drawing.mjs \
    >"$results/drawing"

echo "Our program against the engine's floor" >&2
run_program=(xvfb-run -a -s "-screen 0 1920x1080x24 -nolisten tcp"
    node --experimental-websocket --disable-warning=ExperimentalWarning bench/program.mjs "$@")
if ((EUID == 0)) && command -v unshare >/dev/null && unshare -n true 2>/dev/null; then
    unshare -n bash -c 'ip link set lo up && exec "$@"' _ "${run_program[@]}" >"$results/program"
else
    "${run_program[@]}" >"$results/program"
fi

cat "$results/program" "$results/link" "$results/drawing" | node bench/table.mjs
