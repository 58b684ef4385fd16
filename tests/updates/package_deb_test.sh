#!/usr/bin/env bash
# The Debian package made from the built program: what it holds, lintian without errors, its
# desktop entry and metadata valid, and installed into a throw-away root.
set -euo pipefail

build=$1
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

deb=$("$root/scripts/package.sh" --build-dir "$build" --out "$work/out" deb)
contents=$(dpkg-deb --contents "$deb")
for path in ./usr/lib/harlune/harlune ./usr/lib/harlune/harlune-agent-keeper \
    ./usr/lib/harlune/agent/harlune-agent ./usr/lib/harlune/system-package ./usr/bin/harlune \
    ./usr/share/applications/com.harlune.desktop.desktop \
    ./usr/share/metainfo/com.harlune.desktop.metainfo.xml \
    ./usr/share/icons/hicolor/48x48/apps/com.harlune.desktop.png \
    ./usr/share/icons/hicolor/256x256/apps/com.harlune.desktop.png \
    ./usr/share/doc/harlune/copyright; do
    grep -q " $path\( \|$\)" <<<"$contents" || { echo "missing from the package: $path" >&2; exit 1; }
done
depends=$(dpkg-deb --field "$deb" Depends)
grep -q 'libqt6webenginewidgets6' <<<"$depends" || { echo "no Qt dependency: $depends" >&2; exit 1; }

# Lintian's errors fail the package; its warnings are for reading.
lintian_out=$(lintian --tag-display-limit 0 "$deb" 2>/dev/null || true)
if grep '^E:' <<<"$lintian_out"; then
    exit 1
fi

target=$work/root
mkdir -p "$target/var/lib/dpkg/info" "$target/var/lib/dpkg/updates"
touch "$target/var/lib/dpkg/status"
dpkg --root="$target" --force-depends --force-not-root --force-script-chrootless \
    --log=/dev/null --install "$deb" >/dev/null 2>&1
[[ $(readlink -f "$target/usr/bin/harlune") == "$target/usr/lib/harlune/harlune" ]]
"$target/usr/bin/harlune" --version | grep -q '^Harlune '
desktop-file-validate "$target/usr/share/applications/com.harlune.desktop.desktop"
appstreamcli validate --no-net "$target/usr/share/metainfo/com.harlune.desktop.metainfo.xml"
echo "the package installs: $deb"
