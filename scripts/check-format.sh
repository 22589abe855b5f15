#!/usr/bin/env bash
# Fails, naming each file and line, when a tracked C++ file differs from what clang-format makes of it
# with the project's .clang-format. Fix with: git ls-files '*.cpp' '*.h' | xargs clang-format -i
# Also fails when a layer below the desktop program includes the desktop or Qt.
set -euo pipefail
cd "$(dirname "$0")/.."
git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format --dry-run --Werror

# The model, the tools, the machine and the runner build without Qt: an include of a desktop header
# (simulator/ outside simulator/machine/) or of Qt from them is a back-arrow between the layers.
if git grep -nE '^\s*#\s*include\s*[<"](Q|simulator/[A-Za-z0-9_]+\.h)' -- model tools simulator/machine cli; then
    echo "check-format.sh: the lines above include the desktop program or Qt from a layer below it" >&2
    exit 1
fi
