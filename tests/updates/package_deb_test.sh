#!/usr/bin/env bash
# The Debian package made from the built program: what it holds, its size and checksums, sharp
# icons at every size, lintian without an error or a warning, its desktop entry and metadata
# valid, and installed into a throw-away root. Then the refusals of the release script.
set -euo pipefail

build=$1
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() {
    echo "$*" >&2
    exit 1
}

# This build trusts the test key and authority: only a package for the tests may be made of it.
deb=$("$root/scripts/package.sh" --build-dir "$build" --out "$work/out" --for-tests deb)
contents=$(dpkg-deb --contents "$deb")
for path in ./usr/lib/harlune/harlune ./usr/lib/harlune/harlune-agent-keeper \
    ./usr/lib/harlune/agent/harlune-agent ./usr/lib/harlune/system-package ./usr/bin/harlune \
    ./usr/share/applications/com.harlune.desktop.desktop \
    ./usr/share/metainfo/com.harlune.desktop.metainfo.xml \
    ./usr/share/icons/hicolor/48x48/apps/com.harlune.desktop.png \
    ./usr/share/icons/hicolor/256x256/apps/com.harlune.desktop.png \
    ./usr/share/icons/hicolor/scalable/apps/com.harlune.desktop.svg \
    ./usr/share/man/man1/harlune.1.gz \
    ./usr/share/doc/harlune/copyright; do
    grep -q " $path\( \|$\)" <<<"$contents" || fail "missing from the package: $path"
done
depends=$(dpkg-deb --field "$deb" Depends)
grep -q 'libqt6webenginewidgets6' <<<"$depends" || fail "no Qt dependency: $depends"

# Lintian has nothing to say but information.
lintian_out=$(lintian --tag-display-limit 0 "$deb" 2>/dev/null || true)
if grep '^[EW]:' <<<"$lintian_out"; then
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

# Every installed file is the one its checksum names, and the announced size is the files'.
(cd "$target" && md5sum --quiet -c var/lib/dpkg/info/harlune.md5sums) || fail "a checksum is wrong"
[[ $(wc -l <"$target/var/lib/dpkg/info/harlune.md5sums") -eq $(dpkg-deb --contents "$deb" | grep -c '^-') ]] ||
    fail "md5sums does not name every file"
size=$(dpkg-deb --field "$deb" Installed-Size)
files=$(du -k -s --apparent-size --exclude=var "$target" | cut -f1)
((size + 64 >= files && size <= files + 64)) || fail "Installed-Size $size KiB for $files KiB of files"

# Drawn at each size, not enlarged: its edges are at most about two pixels wide.
for size in 16 24 32 48 64 128 256; do
    icon=$target/usr/share/icons/hicolor/${size}x${size}/apps/com.harlune.desktop.png
    [[ $(identify -format '%wx%h' "$icon") == "${size}x${size}" ]] || fail "$icon is not $size px"
    edge=$(convert "$icon" -alpha extract -fx 'u>0&&u<1' -format '%[fx:round(mean*w*h)]' info:)
    ((edge <= size * 8)) || fail "the $size px icon is blurred: $edge partly transparent pixels"
done
echo "the package installs: $deb"

# The release script refuses, and says why, to pack for people a build that trusts the test key
# and authority, a portable copy of a build without a key, and a program of another version.
refused() {
    local why=$1
    shift
    local said
    if said=$("$root/scripts/package.sh" --build-dir "$build" --out "$work/refused" "$@" 2>&1); then
        fail "packed although $why: $*"
    fi
    grep -q "^refused: .*$why" <<<"$said" || fail "refused without saying $why: $said"
}
refused "trusts the test update authority" deb
refused "trusts the test update authority" --sign-key "$root/tests/updates/keys/test-key.sec" portable
refused "says it is version" --version 9.9.9 --for-tests deb
refused "is not the key this build trusts" --for-tests \
    --sign-key "$root/tests/updates/keys/other-test-key.sec" portable
# A build without a key, as far as the script can tell: a program that says so.
mkdir -p "$work/keyless/bin/agent"
cp "$build/bin/harlune-agent-keeper" "$work/keyless/bin/"
cp "$build/bin/agent/harlune-agent" "$work/keyless/bin/agent/"
cat >"$work/keyless/bin/harlune" <<'PROGRAM'
#!/bin/sh
echo '{"manifest":"https://updates.harlune.example/x","public_key":"","test_authority":"","version":"0.1.74"}'
PROGRAM
chmod +x "$work/keyless/bin/harlune"
build=$work/keyless
refused "has no update public key" --sign-key "$root/tests/updates/keys/test-key.sec" portable
[[ -z $(ls -A "$work/refused" 2>/dev/null) ]] || fail "a refused package was left: $(ls "$work/refused")"
echo "the refusals hold"
