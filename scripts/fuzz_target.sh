#!/usr/bin/env bash
# One libFuzzer target, run by ctest and by ./run fuzz:
#   fuzz_target.sh replay TARGET SEEDS REGRESSIONS
#       every seed and every regression input once (an input that ever crashed or hung)
#   fuzz_target.sh pending TARGET PENDING
#       each input kept for a fault still open, once, saying which still fail (status 0)
#   fuzz_target.sh fuzz TARGET SEEDS REGRESSIONS WORK SECONDS [fresh]
#       fuzzes for SECONDS from the seeds and the corpus kept in WORK (emptied first with
#       "fresh"), then prints one line of executions and findings. Each finding is copied into
#       REGRESSIONS, so that it is replayed from then on; the status is 1 when there was one.
set -euo pipefail

# A hang is an input that runs longer than this; the memory limits catch runaway allocations.
ODL_FUZZ_OPTIONS=(-timeout=20 -rss_limit_mb=2560 -malloc_limit_mb=2048 -max_len=8192)

mode=$1 target=$2 seeds=$3 regressions=${4:-}
name=$(basename "$target")
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:allocator_may_return_null=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}

replay() {
    local inputs=("$seeds"/*)
    if [ -d "$regressions" ]; then
        local saved
        for saved in "$regressions"/*; do
            [ -f "$saved" ] && inputs+=("$saved")
        done
    fi
    echo "$name: replaying ${#inputs[@]} inputs"
    "$target" "${ODL_FUZZ_OPTIONS[@]}" "${inputs[@]}"
}

pending() {
    local input failing=0 total=0
    for input in "$seeds"/*; do
        [ -f "$input" ] || continue
        total=$((total + 1))
        if "$target" "${ODL_FUZZ_OPTIONS[@]}" "$input" >/dev/null 2>&1; then
            echo "  $name: passes now, move it to fuzz/regressions/$name: $input"
        else
            failing=$((failing + 1))
            echo "  $name: still fails: $input"
        fi
    done
    echo "$name: $failing of $total pending inputs still fail"
}

fuzz() {
    local work=$1 seconds=$2 fresh=${3:-}
    [ "$fresh" = fresh ] && rm -rf "$work"
    mkdir -p "$work/corpus" "$work/findings"
    local log="$work/last-run.log" status=0 started=$SECONDS
    "$target" "${ODL_FUZZ_OPTIONS[@]}" -max_total_time="$seconds" -print_final_stats=1 \
        -artifact_prefix="$work/findings/" "$work/corpus" "$seeds" >"$log" 2>&1 || status=$?
    local runs
    runs=$(awk '/stat::number_of_executed_units/ { print $2 }' "$log")
    local found=() file
    for file in "$work"/findings/*; do
        [ -f "$file" ] || continue
        mkdir -p "$regressions"
        cp "$file" "$regressions/"
        found+=("$regressions/$(basename "$file")")
        rm "$file"
    done
    echo "$name: ${runs:-0} executions in $((SECONDS - started))s, corpus $(ls "$work/corpus" | wc -l), findings ${#found[@]}"
    if [ ${#found[@]} -gt 0 ] || [ "$status" -ne 0 ]; then
        grep -E 'ERROR|SUMMARY|property does not hold|runtime error' "$log" | head -n 8 >&2 || true
        for file in "${found[@]}"; do echo "  kept as a regression case: $file" >&2; done
        echo "  the run's output: $log" >&2
        return 1
    fi
}

case "$mode" in
    replay) replay ;;
    pending) pending ;;
    fuzz) fuzz "$5" "$6" "${7:-}" ;;
    *) echo "usage: fuzz_target.sh replay|pending|fuzz TARGET SEEDS|PENDING [REGRESSIONS WORK SECONDS [fresh]]" >&2
       exit 2 ;;
esac
