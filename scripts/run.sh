#!/usr/bin/env bash
# Sets up, builds and runs Harlune. Arguments are passed to the program (e.g. --minimized).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
scripts/build.sh dev

if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" ]]; then
    echo "No display: run this from a desktop session (or under xvfb-run)." >&2
    exit 1
fi
# Chromium will not start its sandbox as root; a person's desktop session never runs as root.
if ((EUID == 0)); then
    export QTWEBENGINE_DISABLE_SANDBOX=1
fi
exec build/dev/bin/harlune "$@"
