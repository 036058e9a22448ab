#!/usr/bin/env bash
# One libFuzzer target, run by ctest and by ./run fuzz:
#   fuzz_target.sh replay TARGET SEEDS REGRESSIONS
#       every seed and every regression input once (an input that ever crashed or hung)
#   fuzz_target.sh pending TARGET PENDING
#       each input kept for a fault still open, once, saying which still fail (status 0)
#   fuzz_target.sh fuzz TARGET SEEDS KEEP WORK SECONDS [fresh|long]
#       fuzzes for SECONDS from the seeds and the corpus kept in WORK, then prints one line of
#       executions and findings. "fresh" empties WORK first and stops at the first finding (the
#       suite's brief run); "long" goes on after findings. Each finding is copied into KEEP (the
#       target's regressions, or its pending inputs while it has any); the status is 1 when there
#       was one.
set -euo pipefail

# A hang is an input that runs longer than this; the memory limits catch runaway allocations.
ODL_FUZZ_OPTIONS=(-timeout=20 -rss_limit_mb=2560 -malloc_limit_mb=256 -max_len=8192)

mode=$1 target=$2 inputs=$3 keep=${4:-}
name=$(basename "$target")
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:allocator_may_return_null=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}

files_in() {
    local file
    for file in "$1"/*; do
        [ -f "$file" ] && echo "$file"
    done
    return 0
}

# What an input's failure says, without addresses and process ids: the first report line.
signature_of() {
    "$target" "${ODL_FUZZ_OPTIONS[@]}" "$1" 2>&1 |
        grep -m 1 -E 'property does not hold|runtime error|ERROR: (AddressSanitizer|LeakSanitizer|libFuzzer)' |
        sed -E 's/==[0-9]+==//; s/0x[0-9a-f]+//g; s/^ +//' || true
}

replay() {
    local all=()
    mapfile -t all < <(files_in "$inputs"; [ -d "$keep" ] && files_in "$keep")
    echo "$name: replaying ${#all[@]} inputs"
    "$target" "${ODL_FUZZ_OPTIONS[@]}" "${all[@]}"
}

pending() {
    local input failing=0 total=0
    while read -r input; do
        total=$((total + 1))
        if "$target" "${ODL_FUZZ_OPTIONS[@]}" "$input" >/dev/null 2>&1; then
            echo "  $name: passes now, move it to fuzz/regressions/$name: $input"
        else
            failing=$((failing + 1))
            echo "  $name: still fails: $input"
        fi
    done < <(files_in "$inputs")
    echo "$name: $failing of $total pending inputs still fail"
}

fuzz() {
    local work=$1 seconds=$2 how=${3:-}
    [ "$how" = fresh ] && rm -rf "$work"
    mkdir -p "$work/corpus" "$work/findings"
    local options=("${ODL_FUZZ_OPTIONS[@]}" -max_total_time="$seconds" -print_final_stats=1)
    [ "$how" = long ] && options+=(-fork=1 -ignore_crashes=1 -ignore_timeouts=1 -ignore_ooms=1)
    local log="$work/last-run.log" status=0 started=$SECONDS
    "$target" "${options[@]}" -artifact_prefix="$work/findings/" "$work/corpus" "$inputs" >"$log" 2>&1 ||
        status=$?
    # Executions: the final statistics, or in fork mode the last status line's count.
    local runs
    runs=$(awk '/stat::number_of_executed_units/ { n = $2 } /^#[0-9]+: cov:/ { sub(/^#/, "", $1); sub(/:$/, "", $1); n = $1 }
                END { print n + 0 }' "$log")
    # One input per kind of failure of this run: a long run finds the same fault many times.
    local found=() file signature
    local -A seen=()
    while read -r file; do
        signature=$(signature_of "$file")
        if [ -z "${seen[$signature]:-}" ]; then
            seen[$signature]=1
            mkdir -p "$keep"
            cp "$file" "$keep/"
            found+=("$keep/$(basename "$file")")
        fi
        rm "$file"
    done < <(files_in "$work/findings")
    echo "$name: $runs executions in $((SECONDS - started))s, corpus $(ls "$work/corpus" | wc -l), findings ${#found[@]}"
    if [ ${#found[@]} -gt 0 ] || [ "$status" -ne 0 ]; then
        grep -E 'ERROR|property does not hold|runtime error' "$log" | sed -E 's/==[0-9]+==//' |
            sort | uniq -c | sort -rn | head -n 8 >&2 || true
        for file in "${found[@]}"; do echo "  kept: $file ($(signature_of "$file"))" >&2; done
        echo "  the run's output: $log" >&2
        return 1
    fi
}

case "$mode" in
    replay) replay ;;
    pending) pending ;;
    fuzz) fuzz "$5" "$6" "${7:-}" ;;
    *) echo "usage: fuzz_target.sh replay|pending|fuzz TARGET INPUTS [KEEP WORK SECONDS [fresh|long]]" >&2
       exit 2 ;;
esac
