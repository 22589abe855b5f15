#!/usr/bin/env bash
# Runs every harness of a fuzzing build for the given time and prints, per harness, the executions and
# the coverage libFuzzer reached (cov: edges, ft: features). Fails on the first harness that finds a
# fault; the input that caused it is left in the build's fuzz/ folder (crash-..., leak-..., timeout-...).
# Usage: fuzz/run.sh BUILD_DIR SECONDS
set -euo pipefail
build=$(cd "$1" && pwd)
seconds=$2
source_dir=$(cd "$(dirname "$0")/.." && pwd)

# Harness, longest input, extra seed folders (besides fuzz/seeds/<name>).
harnesses=(
    "hex_loader 8192 $source_dir/examples"
    "assembler 8192 $source_dir/examples"
    "machine 65537"
    "round_trip 5"
    "condition 64"
    "stops_history 32777"
    "options 512"
    "state_file 131072"
)
# Options of single harnesses. The machine tries a few dozen inputs a second, too few for libFuzzer's
# length control ever to let an input grow to a program: its seeds are whole programs, and every length
# is tried from the start. So are the state reader's, whose seeds are whole states.
declare -A options=(
    [machine]="-len_control=0"
    [stops_history]="-len_control=0"
    [state_file]="-len_control=0"
)

for entry in "${harnesses[@]}"; do
    read -r name max_len extra <<<"$entry"
    corpus="$build/fuzz/corpus/$name"
    log="$build/fuzz/$name.log"
    mkdir -p "$corpus"
    # The first folder is the working corpus, which grows from run to run; the others are only read.
    if ! (cd "$build/fuzz" && "./fuzz_$name" -max_total_time="$seconds" -max_len="$max_len" \
            ${options[$name]:-} -print_final_stats=1 -rss_limit_mb=2048 -timeout=60 \
            "$corpus" "$source_dir/fuzz/seeds/$name" $extra) >"$log" 2>&1; then
        tail -n 40 "$log" >&2
        echo "fuzz_$name found a fault; see $log" >&2
        exit 1
    fi
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
    last=$(grep -E '^#[0-9]+' "$log" | tail -n 1)
    cov=$(sed -n 's/.* cov: \([0-9]*\).*/\1/p' <<<"$last")
    ft=$(sed -n 's/.* ft: \([0-9]*\).*/\1/p' <<<"$last")
    printf 'fuzz_%-11s %10s executions in %ss, cov %s, ft %s\n' "$name" "$runs" "$seconds" "$cov" "$ft"
done
