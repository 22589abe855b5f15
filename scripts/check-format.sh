#!/usr/bin/env bash
# Fails, naming each file and line, when a tracked C++ file differs from what clang-format makes of it
# with the project's .clang-format. Fix with: git ls-files '*.cpp' '*.h' | xargs clang-format -i
# Then runs the layer check, scripts/check-layers.sh: no include may point against the layers.
set -euo pipefail
cd "$(dirname "$0")/.."
git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format --dry-run --Werror

scripts/check-layers.sh
