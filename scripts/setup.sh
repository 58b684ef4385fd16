#!/usr/bin/env bash
# Installs everything the project needs to build, run and test on Debian 12. Safe to run again:
# it only asks apt for what is missing.
set -euo pipefail

packages=(
    # build
    cmake ninja-build g++ pkg-config clang-format
    # the fuzz targets: clang with libFuzzer and the sanitizers' runtimes
    clang libclang-rt-14-dev
    # host
    qt6-base-dev qt6-webengine-dev qt6-webchannel-dev qt6-httpserver-dev qt6-websockets-dev
    nlohmann-json3-dev libsodium-dev libgl-dev
    # tests and benchmarks: test frameworks, a display, the X client library the window tests use
    libgtest-dev libx11-dev xvfb xauth xdotool x11-utils imagemagick dbus libglib2.0-bin
    # a network of its own for the test run (ip, to bring its loopback up)
    iproute2
    # the page in a real browser
    chromium
    # packages: signing, checking the .deb and its desktop entry and metadata, the test update
    # host's certificates
    minisign jq dpkg-dev lintian appstream desktop-file-utils openssl
)

missing=()
for package in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
        missing+=("$package")
    fi
done

apt_install() {
    local sudo=()
    if ((EUID != 0)); then
        sudo=(sudo)
    fi
    echo "Installing: $*"
    "${sudo[@]}" apt-get update -q
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -q "$@"
}

if ((${#missing[@]} > 0)); then
    apt_install "${missing[@]}"
fi

# The window page and the end-to-end tests are built and driven with node. An existing node is
# left alone; Debian's is installed only when there is no npm at all.
if ! command -v npm >/dev/null 2>&1; then
    apt_install nodejs npm
fi

# The page's build tools (Vite 8) need node 20.19 or later; Debian 12's own node is 18.
node_version=$(node --version)
IFS=. read -r node_major node_minor _ <<<"${node_version#v}"
if ((node_major < 20 || (node_major == 20 && node_minor < 19))); then
    echo "node $node_version is too old to build the window page: install node 20.19 or later" >&2
    exit 1
fi

# npm writes node_modules/.package-lock.json on every install: reinstall when it is missing or
# older than the lock file.
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
for folder in "$root/ui" "$root/tests/e2e"; do
    if [[ ! -f "$folder/node_modules/.package-lock.json" ||
        "$folder/node_modules/.package-lock.json" -ot "$folder/package-lock.json" ]]; then
        echo "Installing node packages in ${folder#"$root"/}"
        (cd "$folder" && npm ci --no-audit --no-fund)
    fi
done
