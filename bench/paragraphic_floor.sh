#!/usr/bin/env bash
# The Paragraphic run beside its floor: `odlflt run paragraphic` with all four bands and both
# shelves in use (the settings of bench/paragraphic_vs_sox.sh) on minutes of 44.1 kHz stereo,
# beside the same run with one band alone and the shelves off: reading and writing the file, the
# undo copy and one section's recurrence chain, the least a Paragraphic run can cost. The two
# take turns for ROUNDS rounds and the median of each counts.
#
#   bench/paragraphic_floor.sh [ODLFLT] [ROUNDS] [SECONDS]
#
# ODLFLT defaults to build/native/bin/odlflt, ROUNDS to 7, SECONDS to 600.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
odlflt=${1:-$root/build/native/bin/odlflt}
rounds=${2:-7}
seconds=${3:-600}
command -v sox >/dev/null || { echo "sox is not installed" >&2; exit 1; }
[ -x "$odlflt" ] || { echo "no odlflt at $odlflt (build the native tree first)" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Pink noise and a tone, 12 dB below full scale, so that neither run clips.
sox -D -n -r 44100 -c 2 -b 16 "$work/in.wav" synth "$seconds" pinknoise synth "$seconds" sine mix 440 \
    gain -12 2>/dev/null

every="0 -250 60 -90 120 -45 150 700 2500 9000 10 5 20 14 1 120 50 1 6000 -70"
one="0 -250 60 0 0 0 150 700 2500 9000 10 5 20 14 0 120 50 0 6000 -70"

# Appends the wall time of one run, in seconds, to the file $1.
time_once() {
    local file=$1 start end
    shift
    start=$(date +%s%N)
    "$odlflt" run paragraphic "$work/in.wav" -o "$work/out.wav" --quiet "$@" >/dev/null 2>&1 ||
        { echo "failed: odlflt run paragraphic $*" >&2; exit 1; }
    end=$(date +%s%N)
    echo "scale=4; ($end - $start) / 1000000000" | bc >>"$file"
}

median() { sort -g "$1" | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

time_once "$work/warm" --settings "$one"  # the page cache as a second run finds it
for _ in $(seq "$rounds"); do
    time_once "$work/every" --settings "$every"
    time_once "$work/one" --settings "$one"
done
full=$(median "$work/every")
floor=$(median "$work/one")
printf 'every section (4 bands, 2 shelves)  %8.3f s\n' "$full"
printf 'floor (one band, I/O and undo)      %8.3f s\n' "$floor"
printf 'ratio                               %8.3f  (goal: at most 1.3)\n' "$(echo "$full / $floor" | bc -l)"
