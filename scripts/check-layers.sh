#!/usr/bin/env bash
# The layer check: fails, naming file and line, when a C++ file includes a file of a layer that its own
# layer may not use, or Qt anywhere but in the desktop program and the tests.
#   scripts/check-layers.sh [ROOT]    ROOT: the tree to check, by default the one holding this script
# In a git checkout it reads the files git tracks or would add (.h and .cpp); elsewhere every .h and .cpp
# under ROOT but hidden folders, node_modules and the build folders at the top.
set -euo pipefail

# A file belongs to the first row whose path (an extended regular expression on its path from the root)
# matches it, so the session files come before the rest of the machine and the machine before the
# desktop program. A layer may include the files of the layers it names, or of all with "*"; "Qt" lets
# it include <Q...> headers. cli, web and desktop are siblings: none names another. An include of a path
# in no row breaks the rule that every include names its folder from the root, and fails too. The test
# hooks write the machine's private fields: only tests, benchmarks and fuzzers may include them.
LAYERS='
layer    path                                                may include
testhook ^simulator/machine/cl_[a-z_]+_test_hook\.h$              model tools machine session
model    ^model/emulator/                                    model
tools    ^tools/(assembler|fileio|isa_doc)/                  model tools
session  ^simulator/machine/cl_debug_session[^/]*\.(h|cpp)$  model tools machine session
machine  ^simulator/machine/                                 model tools machine
cli      ^cli/                                               model tools machine session cli
web      ^web/                                               model tools machine session web
desktop  ^simulator/                                         model tools machine session desktop Qt
tests    ^tests/                                             *
bench    ^bench/                                             *
fuzz     ^fuzz/                                              *
'

cd "${1:-$(dirname "$0")/..}"
if [ -e .git ]; then
    mapfile -d '' listed < <(git ls-files -z --cached --others --exclude-standard -- '*.h' '*.cpp')
else
    mapfile -d '' listed < <(find . \( -name '.?*' -o -name node_modules -o -path './build*' \) -prune \
        -o -type f \( -name '*.h' -o -name '*.cpp' \) -printf '%P\0')
fi
# A tracked file deleted from the working tree is not there to read.
files=()
for f in "${listed[@]}"; do
    [ -f "$f" ] && files+=("$f")
done
if [ ${#files[@]} -eq 0 ]; then
    echo "check-layers.sh: no .h or .cpp file under $(pwd)" >&2
    exit 1
fi

LAYERS="$LAYERS" exec awk '
    BEGIN {
        nRows = 0
        nRowLines = split(ENVIRON["LAYERS"], rowLines, "\n")
        for (i = 1; i <= nRowLines; i++) {
            n = split(rowLines[i], field)
            if (n < 3 || field[1] == "layer")
                continue
            nRows++
            name[nRows] = field[1]
            pattern[nRows] = field[2]
            for (j = 3; j <= n; j++)
                allowed[field[1], field[j]] = 1
        }
    }
    function LayerOf(path,    r) {
        for (r = 1; r <= nRows; r++)
            if (path ~ pattern[r])
                return name[r]
        return "no layer"
    }
    function Check(shown, target) {
        if (!((layer, target) in allowed) && !((layer, "*") in allowed)) {
            print FILENAME ":" FNR ": " layer " may not include " shown " (" target ")"
            violations++
        }
    }
    FNR == 1 {
        layer = LayerOf(FILENAME)
        if (layer == "no layer") {
            print FILENAME ":1: in no layer: give its folder a row in scripts/check-layers.sh"
            violations++
            nextfile
        }
    }
    /^[ \t]*#[ \t]*include[ \t]*"/ {
        path = $0
        sub(/^[ \t]*#[ \t]*include[ \t]*"/, "", path)
        sub(/".*/, "", path)
        Check("\"" path "\"", LayerOf(path))
    }
    /^[ \t]*#[ \t]*include[ \t]*<Q/ {
        path = $0
        sub(/^[^<]*</, "", path)
        sub(/>.*/, "", path)
        Check("<" path ">", "Qt")
    }
    END {
        if (violations > 0) {
            print "check-layers.sh: the lines above cross the layers; the table at the top of" \
                  " scripts/check-layers.sh says which layer may include which" > "/dev/stderr"
            exit 1
        }
    }
' "${files[@]}"
