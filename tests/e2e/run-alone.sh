#!/usr/bin/env bash
# Runs one end-to-end test file with a loopback network and an X display of its own, so that
# several files run side by side: each serves the reference console on the test build's fixed
# address and raises windows that take the focus, and none sees another's. Needs to be able to
# make a network namespace (root and unshare); CMake runs the files one at a time where it cannot.
set -euo pipefail

if [[ "${HARLUNE_E2E_NETWORK_OF_ITS_OWN:-}" != 1 ]]; then
    exec unshare -n env HARLUNE_E2E_NETWORK_OF_ITS_OWN=1 "$0" "$@"
fi
ip link set lo up

# The server picks a free display itself and says which, so that runs started together never
# race for one. It never resets: a server whose last client went regenerates itself, and a
# program that connects meanwhile (the next one a test starts) waits for ever for its answer.
ready=$(mktemp)
Xvfb -displayfd 3 -noreset -screen 0 1920x1080x24 -nolisten tcp 3>"$ready" 2>/dev/null &
server=$!
trap 'kill "$server" 2>/dev/null; wait "$server" 2>/dev/null; rm -f "$ready"' EXIT
until [[ -s "$ready" ]]; do
    if ! kill -0 "$server" 2>/dev/null; then
        echo "the virtual display did not start" >&2
        exit 1
    fi
    sleep 0.05
done
display=$(tr -d '[:space:]' <"$ready")
export DISPLAY=":$display"
unset XAUTHORITY

"$@"
