#!/usr/bin/env bash
# Installs the Debian packages the build needs when they are missing.
# Usage: ensure-deps.sh [--no-gui]   (--no-gui skips Qt, for the model, machine and runner alone)
set -euo pipefail

packages=(cmake ninja-build g++ libgtest-dev libbenchmark-dev binutils)
if [ "${1:-}" != "--no-gui" ]; then
    packages+=(qt6-base-dev libgl-dev)
fi

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$p")
    fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -eq 0 ]; then
    echo "Installing missing packages: ${missing[*]}"
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq
    apt-get install -y -qq --no-install-recommends "${missing[@]}"
else
    echo "Missing packages. Run as root:" >&2
    echo "  apt-get install -y ${missing[*]}" >&2
    exit 1
fi
