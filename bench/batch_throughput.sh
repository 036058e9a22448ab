#!/usr/bin/env bash
# Times odlflt over many files: the same files one after another (a single run each, as a
# shell loop does it) and as one batch (`run ... --output-dir DIR --jobs N`) at 1, 2, 4 and all
# the processors available, and prints files per second and the speed-up over one after another.
#
#   bench/batch_throughput.sh [ODLFLT] [FILES] [SECONDS] [ROUNDS]
#
# ODLFLT defaults to build/native/bin/odlflt; FILES (default 30) files of SECONDS (default 30) of
# 44.1 kHz stereo pink noise each, through the Graphic EQ at High accuracy (2000 taps). Each round
# runs every setting once, in turn, so that a busy stretch of the machine falls on all of them;
# the median of ROUNDS (default 3) rounds counts.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
odlflt=${1:-$root/build/native/bin/odlflt}
files=${2:-30}
seconds=${3:-30}
rounds=${4:-3}
command -v sox >/dev/null || { echo "sox is not installed" >&2; exit 1; }
[ -x "$odlflt" ] || { echo "no odlflt at $odlflt (build the native tree first)" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/in"
sox -D -n -r 44100 -c 2 -b 16 "$work/in/take0.wav" synth "$seconds" pinknoise gain -12 2>/dev/null
for i in $(seq 1 $((files - 1))); do cp "$work/in/take0.wav" "$work/in/take$i.wav"; done
inputs=("$work"/in/*.wav)
process=(graphic --preset 2 --quiet)
# The first run measures the transform lengths (FFTW wisdom); none of the timed ones does.
"$odlflt" run "${process[@]}" "${inputs[0]}" -o "$work/warm.wav"

cores=$(nproc)
jobs_list=(1 2 4)
[ "$cores" -gt 4 ] && jobs_list+=("$cores")

seconds_now() { date +%s.%N; }
elapsed() { echo "$(seconds_now) - $1" | bc -l; }

one_after_another() {
    rm -rf "$work/out" && mkdir "$work/out"
    local input
    for input in "${inputs[@]}"; do
        "$odlflt" run "${process[@]}" "$input" -o "$work/out/$(basename "$input")"
    done
}

batch() {
    rm -rf "$work/out"
    "$odlflt" run "${process[@]}" "${inputs[@]}" --output-dir "$work/out" --jobs "$1"
}

declare -A times=()
for _ in $(seq "$rounds"); do
    start=$(seconds_now); one_after_another; times[serial]+="$(elapsed "$start") "
    for jobs in "${jobs_list[@]}"; do
        start=$(seconds_now); batch "$jobs"; times[$jobs]+="$(elapsed "$start") "
    done
done

median() { tr ' ' '\n' <<<"$1" | grep . | sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

serial=$(median "${times[serial]}")
echo "$files files of $seconds s of 44.1 kHz stereo, graphic at High accuracy; median of $rounds rounds; $cores processors"
printf '%-22s %9s %11s %9s %12s\n' "how" "seconds" "files / s" "speed-up" "per worker"
printf '%-22s %9.2f %11.2f %9s %12s\n' "one after another" "$serial" "$(echo "$files / $serial" | bc -l)" "1.00" "-"
for jobs in "${jobs_list[@]}"; do
    took=$(median "${times[$jobs]}")
    speedup=$(echo "$serial / $took" | bc -l)
    printf '%-22s %9.2f %11.2f %9.2f %12.2f\n' "batch, --jobs $jobs" "$took" "$(echo "$files / $took" | bc -l)" \
        "$speedup" "$(echo "$speedup / $jobs" | bc -l)"
done
echo "(goal: a speed-up of at least 0.8 x the workers, up to the number of files)"
