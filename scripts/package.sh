#!/usr/bin/env bash
# Makes the packages people install, from a built program:
#   portable  the portable folder as harlune-VERSION-linux-x86_64.tar.gz, its .minisig, and the
#             manifest an update host serves at /releases/desktop/linux-x86_64.json
#   deb       harlune_VERSION_amd64.deb, installed under the system's folders; apt updates it
#
#   scripts/package.sh [options] portable|deb|all
#     --build-dir DIR   use the program already built there (default: a release build in
#                       build/release, configured and built first)
#     --out DIR         where the packages go (default: build/packages)
#     --version V       the version the packages carry (default: the project's)
#     --sign-key FILE   the minisign secret key that signs the portable package (required for it)
#     --url-base URL    the https address under which the update host serves the packages
#     --notes TEXT      the release notes of the manifest
#     --public-key TEXT the Base64 public-key text a release build checks updates against
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build_dir=
out=$root/build/packages
version=$(sed -n 's/^project(harlune VERSION \([0-9.]*\).*/\1/p' "$root/CMakeLists.txt")
sign_key=
url_base=https://updates.harlune.example/packages
notes=
public_key=
what=

while (($# > 0)); do
    case $1 in
    --build-dir) build_dir=$(realpath "$2"); shift 2 ;;
    --out) out=$2; shift 2 ;;
    --version) version=$2; shift 2 ;;
    --sign-key) sign_key=$2; shift 2 ;;
    --url-base) url_base=$2; shift 2 ;;
    --notes) notes=$2; shift 2 ;;
    --public-key) public_key=$2; shift 2 ;;
    portable | deb | all) what=$1; shift ;;
    *) echo "unknown argument: $1" >&2; exit 2 ;;
    esac
done
[[ -n $what ]] || { echo "say what to make: portable, deb or all" >&2; exit 2; }
mkdir -p "$out"
out=$(realpath "$out")
target=linux-x86_64

# A release build: no test authority, the public key given, warnings as errors.
if [[ -z $build_dir ]]; then
    build_dir=$root/build/release
    cmake -S "$root" -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=Release \
        -DHARLUNE_BUILD_TESTS=OFF -DHARLUNE_WARNINGS_AS_ERRORS=ON \
        -DHARLUNE_UPDATE_PUBLIC_KEY="$public_key"
    cmake --build "$build_dir"
fi
bin=$build_dir/bin
for part in harlune harlune-agent-keeper agent/harlune-agent; do
    [[ -x $bin/$part ]] || { echo "$bin/$part is missing: build the program first" >&2; exit 1; }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The program, its agent's keeper and its agent, stripped of what only a debugger reads.
copy_program() {
    local into=$1
    mkdir -p "$into/agent"
    install -m 0755 "$bin/harlune" "$bin/harlune-agent-keeper" "$into/"
    install -m 0755 "$bin/agent/harlune-agent" "$into/agent/"
    strip --strip-unneeded "$into/harlune" "$into/harlune-agent-keeper" "$into/agent/harlune-agent"
}

make_portable() {
    [[ -n $sign_key ]] || { echo "the portable package needs --sign-key" >&2; exit 2; }
    local name=harlune-$version-$target.tar.gz
    copy_program "$work/portable/harlune"
    tar --create --gzip --owner=0 --group=0 --numeric-owner --file "$out/$name" \
        --directory "$work/portable" harlune
    rm -f "$out/$name.minisig"
    minisign -S -s "$sign_key" -m "$out/$name" -x "$out/$name.minisig" \
        -t "harlune $version $target" </dev/null >/dev/null
    local signature
    signature=$(base64 -w0 "$out/$name.minisig")
    mkdir -p "$out/releases/desktop"
    jq -n --arg version "$version" --arg notes "$notes" \
        --arg date "$(date -u +%Y-%m-%dT%H:%M:%SZ)" --arg target "$target" \
        --arg url "$url_base/$name" --arg signature "$signature" \
        '{version: $version, notes: $notes, pub_date: $date,
          platforms: {($target): {url: $url, signature: $signature}}}' \
        >"$out/releases/desktop/$target.json"
    echo "$out/$name"
}

make_deb() {
    local deb=$work/deb
    local lib=$deb/usr/lib/harlune
    copy_program "$lib"
    # The system's package manager updates this copy: it does not update itself.
    install -m 0644 /dev/null "$lib/system-package"
    mkdir -p "$deb/usr/bin"
    ln -s ../lib/harlune/harlune "$deb/usr/bin/harlune"
    install -D -m 0644 "$root/packaging/linux/com.harlune.desktop.desktop" \
        "$deb/usr/share/applications/com.harlune.desktop.desktop"
    install -d "$deb/usr/share/metainfo"
    sed -e "s/@VERSION@/$version/" -e "s/@DATE@/$(date -u +%Y-%m-%d)/" \
        "$root/packaging/linux/com.harlune.desktop.metainfo.xml" \
        >"$deb/usr/share/metainfo/com.harlune.desktop.metainfo.xml"
    chmod 0644 "$deb/usr/share/metainfo/com.harlune.desktop.metainfo.xml"
    for size in 16 24 32 48 64 128 256; do
        local icons=$deb/usr/share/icons/hicolor/${size}x${size}/apps
        install -d "$icons"
        convert "$root/src/faces/tray/harlune.png" -resize "${size}x${size}" \
            -strip "PNG32:$icons/com.harlune.desktop.png"
        chmod 0644 "$icons/com.harlune.desktop.png"
    done
    local doc=$deb/usr/share/doc/harlune
    install -d "$doc"
    cat >"$doc/copyright" <<COPYRIGHT
Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/
Upstream-Name: harlune
Source: https://harlune.example/

Files: *
Copyright: 2026 Harlune
License: proprietary
 All rights reserved.
COPYRIGHT
    printf 'harlune (%s) unstable; urgency=medium\n\n  * Release %s.\n\n -- Harlune <packages@harlune.example>  %s\n' \
        "$version" "$version" "$(date -u -R)" | gzip -9n >"$doc/changelog.gz"
    chmod 0644 "$doc/copyright" "$doc/changelog.gz"

    # The libraries the programs link, as Debian's packages name them.
    mkdir -p "$work/shlibs/debian"
    printf 'Source: harlune\n\nPackage: harlune\nArchitecture: any\n' >"$work/shlibs/debian/control"
    local depends
    depends=$(cd "$work/shlibs" && dpkg-shlibdeps -O "$lib/harlune" "$lib/harlune-agent-keeper" \
        "$lib/agent/harlune-agent" 2>/dev/null | sed -n 's/^shlibs:Depends=//p')
    install -d "$deb/DEBIAN"
    cat >"$deb/DEBIAN/control" <<CONTROL
Package: harlune
Version: $version
Architecture: amd64
Maintainer: Harlune <packages@harlune.example>
Depends: $depends
Section: net
Priority: optional
Homepage: https://harlune.example/
Description: desktop companion of the Harlune workplace service
 The Harlune agent and its front door: it starts and supervises the local
 agent, keeps a tray icon and desktop notices, and opens a window that shows
 this computer's screens beside the organization's console.
CONTROL
    local name=harlune_${version}_amd64.deb
    dpkg-deb --root-owner-group -Zxz --build "$deb" "$out/$name" >/dev/null
    echo "$out/$name"
}

case $what in
portable) make_portable ;;
deb) make_deb ;;
all) make_portable && make_deb ;;
esac
