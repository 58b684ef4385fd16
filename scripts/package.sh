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
#     --version V       the version the packages carry; the program must say it is that version
#                       (default: the program's own)
#     --sign-key FILE   the minisign secret key that signs the portable package (required for it)
#     --url-base URL    the https address under which the update host serves the packages
#     --notes TEXT      the release notes of the manifest
#     --public-key TEXT the Base64 public-key text a release build checks updates against; the
#                       release build keeps it for the builds that follow
#     --for-tests       packs a build that trusts the test key or the test update authority, for
#                       the tests' own update host: never for people
#
# It refuses to pack, saying why, a program that is not the version it would be named after, a
# portable copy that could never update itself (no public key in the build, or one that is not
# the key of --sign-key), and, without --for-tests, a build that trusts a test key or authority.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build_dir=
out=$root/build/packages
version=
sign_key=
url_base=https://updates.harlune.example/packages
notes=
public_key=
for_tests=0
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
    --for-tests) for_tests=1; shift ;;
    portable | deb | all) what=$1; shift ;;
    *) echo "unknown argument: $1" >&2; exit 2 ;;
    esac
done
[[ -n $what ]] || { echo "say what to make: portable, deb or all" >&2; exit 2; }
if [[ $what != deb && -z $sign_key ]]; then
    echo "the portable package needs --sign-key" >&2
    exit 2
fi

refuse() {
    echo "refused: $*" >&2
    exit 1
}

mkdir -p "$out"
out=$(realpath "$out")
target=linux-x86_64

# A release build: no test authority, warnings as errors, hardened (CMakeLists.txt); the public
# key is set only when given, so that making the .deb never takes it away from the build.
if [[ -z $build_dir ]]; then
    build_dir=$root/build/release
    key_setting=()
    [[ -n $public_key ]] && key_setting=(-DHARLUNE_UPDATE_PUBLIC_KEY="$public_key")
    cmake -S "$root" -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=Release \
        -DHARLUNE_BUILD_TESTS=OFF -DHARLUNE_WARNINGS_AS_ERRORS=ON "${key_setting[@]}"
    cmake --build "$build_dir"
fi
bin=$build_dir/bin
for part in harlune harlune-agent-keeper agent/harlune-agent; do
    [[ -x $bin/$part ]] || { echo "$bin/$part is missing: build the program first" >&2; exit 1; }
done

# What the program itself says it is and trusts.
facts=$("$bin/harlune" --update-facts) || refuse "$bin/harlune does not run"
fact() { jq -r --arg name "$1" '.[$name]' <<<"$facts"; }
program_version=$(fact version)
build_key=$(fact public_key)
build_authority=$(fact test_authority)
[[ -n $version ]] || version=$program_version
[[ $version == "$program_version" ]] ||
    refuse "the program says it is version $program_version, not $version: its updater installs" \
        "a package only when the program inside is the version signed for it"

# Packages for people trust only the release key and the usual authorities.
refuse_test_build() {
    ((for_tests)) && return 0
    [[ -z $build_authority ]] ||
        refuse "this build trusts the test update authority $build_authority; pack a release" \
            "build (leave --build-dir out, or configure with -DCMAKE_BUILD_TYPE=Release and" \
            "no HARLUNE_UPDATE_TEST_AUTHORITY)"
    local test_key
    for test_key in "$root"/tests/updates/keys/*.pub; do
        [[ $build_key != "$(base64 -w0 "$test_key")" ]] ||
            refuse "this build trusts the test key ${test_key#"$root"/}; build it with your" \
                "release key: --public-key \"\$(base64 -w0 release.pub)\""
    done
}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The program, its agent's keeper and its agent, stripped of what only a debugger reads.
copy_program() {
    local into=$1
    mkdir -p "$into/agent"
    install -m 0755 "$bin/harlune" "$bin/harlune-agent-keeper" "$into/"
    install -m 0755 "$bin/agent/harlune-agent" "$into/agent/"
    strip --strip-unneeded --remove-section=.comment --remove-section=.note \
        "$into/harlune" "$into/harlune-agent-keeper" "$into/agent/harlune-agent"
}

make_portable() {
    [[ -n $build_key ]] ||
        refuse "this build has no update public key: a portable copy made from it would never" \
            "update itself; build it with the public key of --sign-key:" \
            "--public-key \"\$(base64 -w0 release.pub)\""
    refuse_test_build
    local name=harlune-$version-$target.tar.gz
    copy_program "$work/portable/harlune"
    tar --create --gzip --owner=0 --group=0 --numeric-owner --file "$out/$name" \
        --directory "$work/portable" harlune
    rm -f "$out/$name.minisig"
    # The trusted comment is signed with the package: it binds the package to this release.
    minisign -S -s "$sign_key" -m "$out/$name" -x "$out/$name.minisig" \
        -t "harlune $version $target" </dev/null >/dev/null
    base64 -d <<<"$build_key" >"$work/build.pub"
    if ! minisign -V -q -p "$work/build.pub" -m "$out/$name" -x "$out/$name.minisig"; then
        rm -f "$out/$name" "$out/$name.minisig"
        refuse "--sign-key is not the key this build trusts: its copies would refuse the package;" \
            "sign with the secret key whose public key the build was given"
    fi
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

# The icons, drawn at each size from the vector source, and the source itself.
make_icons() {
    local share=$1
    local source=$root/packaging/linux/com.harlune.desktop.svg
    for size in 16 24 32 48 64 128 256; do
        local icons=$share/icons/hicolor/${size}x${size}/apps
        install -d "$icons"
        convert -background none -density $((72 * size * 4 / 64)) "$source" \
            -resize "${size}x${size}" -strip "PNG32:$icons/com.harlune.desktop.png"
        chmod 0644 "$icons/com.harlune.desktop.png"
    done
    install -D -m 0644 "$source" "$share/icons/hicolor/scalable/apps/com.harlune.desktop.svg"
}

make_deb() {
    refuse_test_build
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
    make_icons "$deb/usr/share"
    install -d "$deb/usr/share/man/man1"
    gzip -9n <"$root/packaging/linux/harlune.1" >"$deb/usr/share/man/man1/harlune.1.gz"
    chmod 0644 "$deb/usr/share/man/man1/harlune.1.gz"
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
    # In KiB, as dpkg counts it: the installed files, before the package's own control files.
    local size
    size=$(du -k -s --apparent-size "$deb" | cut -f1)
    install -d "$deb/DEBIAN"
    (cd "$deb" && find . -path ./DEBIAN -prune -o -type f -printf '%P\0' | LC_ALL=C sort -z |
        xargs -0 md5sum) >"$deb/DEBIAN/md5sums"
    chmod 0644 "$deb/DEBIAN/md5sums"
    cat >"$deb/DEBIAN/control" <<CONTROL
Package: harlune
Version: $version
Architecture: amd64
Maintainer: Harlune <packages@harlune.example>
Installed-Size: $size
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
