#!/usr/bin/env bash
# Runs odlflt over a long 24-bit stereo 48 kHz file inside a memory limit, and reports whether it
# finished, how long it took and the most memory it was charged; the output is compared with
# that of a run without the limit.
#
#   bench/long_sound_memory.sh [ODLFLT] [MINUTES] [LIMIT_MIB] [PROCESS...]
#
# Defaults: build/native/bin/odlflt, 180 minutes, 256 MiB, `graphic --preset 2`. The limit is a
# memory cgroup: through systemd-run where systemd runs the machine, else a cgroup of its own
# beneath this shell's (cgroup v2 or v1, as root); where neither can be had the script says so
# and stops (an address-space limit would not measure memory). The file is ten minutes of the
# sample sound repeated, written at the speed of the disk; it needs MINUTES x 17 MB in TMPDIR,
# and the runs as much again.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
odlflt=${1:-$root/build/native/bin/odlflt}
minutes=${2:-180}
limit_mib=${3:-256}
shift $(($# < 3 ? $# : 3))
process=("$@")
[ ${#process[@]} -gt 0 ] || process=(graphic --preset 2)
make_sample=$(dirname "$odlflt")/make_sample_sound
command -v sox >/dev/null || { echo "sox is not installed" >&2; exit 1; }
[ -x "$odlflt" ] || { echo "no odlflt at $odlflt (build the native tree first)" >&2; exit 1; }

work=$(mktemp -d "${TMPDIR:-/tmp}/odlflt-long.XXXXXX")
cgroup=""
cleanup() {
    [ -n "$cgroup" ] && rmdir "$cgroup" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

# Ten minutes of 24-bit stereo at 48 kHz, its data repeated behind a header for the whole length.
"$root/bench/long_wav.sh" "$make_sample" "$work/long.wav" "$minutes" 48000 24 600
echo "# $(date -u +%Y-%m-%d), $(nproc) processors, load $(cut -d' ' -f1 /proc/loadavg)"
echo "input: $minutes minutes, 24-bit stereo 48 kHz, $(($(stat -c %s "$work/long.wav") >> 20)) MiB"

# The command in a cgroup of LIMIT_MIB; prints its peak charge in MiB on file descriptor 3.
limited() {
    if systemd-run --scope --quiet -p MemoryMax="${limit_mib}M" -p MemorySwapMax=0 true 2>/dev/null; then
        local status=0
        systemd-run --scope --quiet -p MemoryMax="${limit_mib}M" -p MemorySwapMax=0 "$@" || status=$?
        echo "(peak not reported through systemd-run)" >&3
        return $status
    fi
    local own base status=0
    own=$(awk -F: '$2 == "memory" || $2 == "" {print $3; exit}' /proc/self/cgroup)
    if [ -f /sys/fs/cgroup/cgroup.controllers ]; then
        base=/sys/fs/cgroup$own
        cgroup=$base/odlflt-long.$$
        mkdir "$cgroup"
        echo "${limit_mib}M" >"$cgroup/memory.max"
        echo 0 >"$cgroup/memory.swap.max" 2>/dev/null || true
        sh -c 'echo $$ >"$1/cgroup.procs"; shift; exec "$@"' sh "$cgroup" "$@" || status=$?
        echo "$(($(cat "$cgroup/memory.peak") >> 20)) MiB" >&3
    else
        base=/sys/fs/cgroup/memory$own
        cgroup=$base/odlflt-long.$$
        mkdir "$cgroup"
        echo $((limit_mib << 20)) >"$cgroup/memory.limit_in_bytes"
        sh -c 'echo $$ >"$1/cgroup.procs"; shift; exec "$@"' sh "$cgroup" "$@" || status=$?
        echo "$(($(cat "$cgroup/memory.max_usage_in_bytes") >> 20)) MiB" >&3
    fi
    return $status
}

export XDG_CACHE_HOME=$work/cache
"$odlflt" run "${process[@]}" "$work/long.wav" -o "$work/free.wav" --quiet
start=$(date +%s.%N)
status=0
exec 4>&1
peak=$(limited "$odlflt" run "${process[@]}" "$work/long.wav" -o "$work/limited.wav" --quiet 3>&1 1>&4) || status=$?
exec 4>&-
end=$(date +%s.%N)
echo "odlflt run ${process[*]} inside ${limit_mib} MiB: exit status $status, $(echo "$end - $start" | bc) s, peak charge $peak"
if [ $status -eq 0 ]; then
    cmp -s "$work/free.wav" "$work/limited.wav" && echo "output: identical to the run without a limit" ||
        { echo "output: DIFFERS from the run without a limit"; exit 1; }
fi
exit $status
