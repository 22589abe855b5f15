#!/usr/bin/env bash
# The layer check on a copy of the tree: it passes on the copy as it is, and each include of the table
# below, put at the top of its file alone, makes it print exactly the line given and fail, or pass where
# the table says "passes".
#   tests/layers/test_check_layers.sh [ROOT]    ROOT: the tree to copy, by default this script's
set -euo pipefail

# file the include goes into (made when missing) | the include | what the check prints after "FILE:1: "
CASES='
model/emulator/emu_core.h                     | "simulator/brontiumdoc.h"             | model may not include "simulator/brontiumdoc.h" (desktop)
model/emulator/emu_core.h                     | "simulator/machine/cl_simulator.h"    | model may not include "simulator/machine/cl_simulator.h" (machine)
model/emulator/emu_core.h                     | "tools/assembler/assembler.h"         | model may not include "tools/assembler/assembler.h" (tools)
model/emulator/emu_core.h                     | "emu_misc.h"                          | model may not include "emu_misc.h" (no layer)
tools/assembler/assembler.cpp                 | "simulator/machine/cl_simulator.h"    | tools may not include "simulator/machine/cl_simulator.h" (machine)
simulator/machine/cl_simulator.h              | "simulator/machine/cl_debug_session.h" | machine may not include "simulator/machine/cl_debug_session.h" (session)
simulator/machine/cl_trace.cpp                | <QString>                             | machine may not include <QString> (Qt)
simulator/machine/cl_debug_session.cpp        | "cli/cli_host.h"                      | session may not include "cli/cli_host.h" (cli)
simulator/machine/cl_debug_session_log.cpp    | "simulator/machine/cl_simulator.h"    | passes
web/bindings/web_machine.cpp                  | "cli/cli_host.h"                      | web may not include "cli/cli_host.h" (cli)
web/bindings/web_machine.cpp                  | "simulator/brontiumdoc.h"             | web may not include "simulator/brontiumdoc.h" (desktop)
web/bindings/web_machine.cpp                  | "simulator/machine/cl_debug_session.h" | passes
cli/cli_host.cpp                              | "web/bindings/web_machine.h"          | cli may not include "web/bindings/web_machine.h" (web)
cli/cli_host.cpp                              | "simulator/brontiumdoc.h"             | cli may not include "simulator/brontiumdoc.h" (desktop)
cli/cli_host.cpp                              | <QObject>                             | cli may not include <QObject> (Qt)
cli/cli_host.cpp                              | "simulator/machine/cl_simulator_test_hook.h" | cli may not include "simulator/machine/cl_simulator_test_hook.h" (testhook)
simulator/brontiumdoc.cpp                     | "simulator/machine/cl_debug_session_test_hook.h" | desktop may not include "simulator/machine/cl_debug_session_test_hook.h" (testhook)
simulator/brontiumdoc.cpp                     | "cli/cli_host.h"                      | desktop may not include "cli/cli_host.h" (cli)
simulator/brontiumdoc.cpp                     | <QWidget>                             | passes
tests/machine/test_machine_run.cpp            | "simulator/brontiumdoc.h"             | passes
extra/tool.cpp                                | "model/emulator/emu_core.h"           | in no layer: give its folder a row in scripts/check-layers.sh
'

root=$(cd "${1:-$(dirname "$0")/../..}" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
tree=$work/tree
mkdir "$tree"
tar -C "$root" --exclude=node_modules -cf - scripts model tools simulator cli web tests bench fuzz |
    tar -C "$tree" -xf -

failures=0
# Runs the check on the copy; fails the test unless it prints exactly $1 (nothing: passes).
Expect() {
    local printed rc=0
    printed=$(bash "$tree/scripts/check-layers.sh" "$tree" 2>/dev/null) || rc=$?
    if [ -z "$1" ] && { [ $rc -ne 0 ] || [ -n "$printed" ]; }; then
        echo "FAIL ($2): expected the check to pass, it exited $rc and printed:" >&2
    elif [ -n "$1" ] && { [ $rc -eq 0 ] || [ "$printed" != "$1" ]; }; then
        echo "FAIL ($2): expected the check to fail printing: $1; it exited $rc and printed:" >&2
    else
        return 0
    fi
    echo "$printed" >&2
    failures=$((failures + 1))
}
Trim() {
    local s=$1
    s=${s#"${s%%[![:space:]]*}"}
    echo "${s%"${s##*[![:space:]]}"}"
}

Expect "" "the untouched copy"
while IFS='|' read -r file include printed; do
    file=$(Trim "$file")
    [ -n "$file" ] || continue
    include=$(Trim "$include")
    printed=$(Trim "$printed")
    [ "$printed" = passes ] && printed="" || printed="$file:1: $printed"
    target=$tree/$file
    if [ -f "$target" ]; then
        cp "$target" "$work/saved"
        { echo "#include $include"; cat "$work/saved"; } >"$target"
        Expect "$printed" "#include $include in $file"
        cp "$work/saved" "$target"
    else
        mkdir -p "$(dirname "$target")"
        echo "#include $include" >"$target"
        Expect "$printed" "#include $include in a new $file"
        rm "$target"
    fi
done <<<"$CASES"

if [ $failures -ne 0 ]; then
    echo "$failures case(s) of the layer check failed" >&2
    exit 1
fi
