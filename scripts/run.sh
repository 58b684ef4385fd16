#!/usr/bin/env bash
# Sets up, builds and runs Harlune against the reference console, which it starts on the dev
# build's service address (127.0.0.1:47615) and stops when Harlune ends. Arguments are passed to
# the program (e.g. --minimized).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
# Only what runs: the program, its agent and the reference console, not the tests.
scripts/build.sh dev harlune harlune-agent harlune_console

if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" ]]; then
    echo "No display: run this from a desktop session (or under xvfb-run)." >&2
    exit 1
fi
# Chromium will not start its sandbox as root; a person's desktop session never runs as root.
if ((EUID == 0)); then
    export QTWEBENGINE_DISABLE_SANDBOX=1
fi

# The demo's console keeps what happened in it (answers, connected computers) across runs.
state_dir="${XDG_DATA_HOME:-$HOME/.local/share}/harlune-console"
mkdir -p "$state_dir"
console_out="$(mktemp)"
build/dev/bin/harlune-console --port 47615 --state "$state_dir/state.json" >"$console_out" &
console_pid=$!
stop_console() {
    kill -TERM "$console_pid" 2>/dev/null || true
    wait "$console_pid" 2>/dev/null || true
    rm -f "$console_out"
}
trap stop_console EXIT

for _ in $(seq 300); do
    grep -q '^listening ' "$console_out" && break
    if ! kill -0 "$console_pid" 2>/dev/null; then
        echo "The reference console did not start (is port 47615 taken?)." >&2
        exit 1
    fi
    sleep 0.1
done
if ! grep -q '^listening ' "$console_out"; then
    echo "The reference console did not say that it listens." >&2
    exit 1
fi
echo "Console: $(sed -n 's/^listening //p' "$console_out")/console" \
    "(demo accounts: console/README.md)"

status=0
build/dev/bin/harlune "$@" || status=$?
exit "$status"
