#!/usr/bin/env bash
# Installs everything the project needs to build, run and test on Debian 12. Safe to run again:
# it only asks apt for what is missing.
set -euo pipefail

packages=(
    # build
    cmake ninja-build g++ pkg-config clang-format
    # host
    qt6-base-dev qt6-webengine-dev qt6-webchannel-dev qt6-httpserver-dev
    nlohmann-json3-dev libsodium-dev libgl-dev
    # tests and benchmarks: test frameworks, a display, the X client library the window tests use
    libgtest-dev libbenchmark-dev libx11-dev xvfb xauth xdotool x11-utils imagemagick dbus
)

missing=()
for package in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
        missing+=("$package")
    fi
done

if ((${#missing[@]} > 0)); then
    sudo=()
    if ((EUID != 0)); then
        sudo=(sudo)
    fi
    echo "Installing: ${missing[*]}"
    "${sudo[@]}" apt-get update -q
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -q "${missing[@]}"
fi
