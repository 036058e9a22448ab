#!/usr/bin/env bash
# The start-up of odlflt on a short file: each process over 0.1 s of 44.1 kHz stereo beside sox
# with its peer effect on the same file (the FIR processes: sox fir with the very same taps; the
# Paragraphic EQ: the chain of bench/paragraphic_vs_sox.sh). The two commands take turns for
# ROUNDS rounds and the median of each counts, so that the machine's load weighs on both alike.
#
#   bench/startup_vs_sox.sh [ODLFLT] [ROUNDS]
#
# ODLFLT defaults to build/native/bin/odlflt; ROUNDS defaults to 41. sox runs with -D: we do not
# dither either.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
odlflt=${1:-$root/build/native/bin/odlflt}
rounds=${2:-41}
command -v sox >/dev/null || { echo "sox is not installed" >&2; exit 1; }
[ -x "$odlflt" ] || { echo "no odlflt at $odlflt (build the native tree first)" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# FFT plans are measured once into this run's own cache, as a user's first run leaves them.
export XDG_CACHE_HOME=$work/cache

sox -D -n -r 44100 -c 2 -b 16 "$work/in.wav" synth 0.1 pinknoise gain -12 2>/dev/null

paragraphic="0 -250 60 -90 120 -45 150 700 2500 9000 10 5 20 14 1 120 50 1 6000 -70"
sox_chain=(equalizer 150 1o 6 equalizer 700 0.5o -9 equalizer 2500 2o 12 equalizer 9000 1.4o -4.5
           bass 5 120 treble -7 6000)


# Appends the wall time of one run of the command, in ms, to the file $1.
time_once() {
    local file=$1 start end
    shift
    start=$(date +%s%N)
    "$@" >/dev/null 2>&1 || { echo "failed: $*" >&2; exit 1; }
    end=$(date +%s%N)
    echo "scale=3; ($end - $start) / 1000000" | bc >>"$file"
}

median() { sort -g "$1" | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

# NAME, then the odlflt run arguments after IN -o OUT, then "--", then sox's effects.
compare() {
    local name=$1
    shift
    local ours=() theirs=()
    while [ "$1" != "--" ]; do ours+=("$1"); shift; done
    shift
    theirs=("$@")
    rm -f "$work/ours.ms" "$work/theirs.ms"
    # one untimed run of each: the plan cache and the page cache as a second run finds them
    "$odlflt" run "${ours[@]:0:1}" "$work/in.wav" -o "$work/ours.wav" "${ours[@]:1}" --quiet >/dev/null 2>&1
    sox -D "$work/in.wav" "$work/sox.wav" "${theirs[@]}" >/dev/null 2>&1
    for _ in $(seq "$rounds"); do
        time_once "$work/ours.ms" "$odlflt" run "${ours[@]:0:1}" "$work/in.wav" -o "$work/ours.wav" "${ours[@]:1}" --quiet
        time_once "$work/theirs.ms" sox -D "$work/in.wav" "$work/sox.wav" "${theirs[@]}"
    done
    local a b
    a=$(median "$work/ours.ms")
    b=$(median "$work/theirs.ms")
    printf '%-28s %8.2f %8.2f %8.2f\n' "$name" "$a" "$b" "$(echo "$a / $b" | bc -l)"
}

"$odlflt" taps parametric --preset 3 --rate 44100 >"$work/taps39.txt"
"$odlflt" taps graphic --preset 2 --rate 44100 >"$work/taps2000.txt"

echo "ms per run, median of $rounds alternating runs on 0.1 s of stereo"
printf '%-28s %8s %8s %8s\n' run odlflt sox ratio
compare "parametric (39 taps)" parametric --preset 3 -- fir "$work/taps39.txt"
compare "graphic (2000 taps)" graphic --preset 2 -- fir "$work/taps2000.txt"
compare "paragraphic" paragraphic --settings "$paragraphic" -- "${sox_chain[@]}"
echo "(goal: at most 1.3 x sox)"
