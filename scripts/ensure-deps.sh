#!/usr/bin/env bash
# Installs the Debian packages the build needs when they are missing.
# Usage: ensure-deps.sh [--no-gui] [--package] [--fuzz] [--format]
#   --no-gui   skips Qt and the desktop-file tools, for the model, machine and runner alone
#   --package  adds what `make package` needs: dpkg-shlibdeps (dpkg-dev) and file
#   --fuzz     adds what `make fuzz` needs: clang and its runtime libraries (libFuzzer, sanitizers)
#   --format   adds clang-format, for the format check of scripts/check-format.sh
set -euo pipefail

gui=1
package=0
fuzz=0
format=0
for arg in "$@"; do
    case "$arg" in
        --no-gui) gui=0 ;;
        --package) package=1 ;;
        --fuzz) fuzz=1 ;;
        --format) format=1 ;;
        *) echo "Usage: $0 [--no-gui] [--package] [--fuzz] [--format]" >&2; exit 2 ;;
    esac
done

packages=(cmake ninja-build g++ libgtest-dev libbenchmark-dev binutils gzip libtomlplusplus-dev nlohmann-json3-dev
    libexpat1-dev)
if [ "$gui" -eq 1 ]; then
    # The installation test validates the desktop entry, the metainfo and the file types.
    packages+=(qt6-base-dev libgl-dev desktop-file-utils appstream shared-mime-info)
fi
if [ "$package" -eq 1 ]; then
    packages+=(dpkg-dev file)
fi
if [ "$fuzz" -eq 1 ]; then
    # libclang-rt-dev holds libFuzzer and the sanitizer runtimes, which clang only recommends.
    packages+=(clang libclang-rt-dev)
fi

if [ "$format" -eq 1 ]; then
    packages+=(clang-format)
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
