#!/usr/bin/env bash
# Times `odlflt run paragraphic` on ten minutes of 44.1 kHz stereo with all four bands and both
# shelves in use, beside sox applying the same chain (four equalizer effects, bass and treble)
# to the same file, in the same run, and prints the ratio of the two.
#
#   bench/paragraphic_vs_sox.sh [ODLFLT] [ROUNDS]
#
# ODLFLT defaults to build/native/bin/odlflt; each command runs ROUNDS times (default 5) and the
# fastest round counts, so that a busy moment of the machine weighs as little as possible. sox runs
# with -D: we do not dither either.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
odlflt=${1:-$root/build/native/bin/odlflt}
rounds=${2:-5}
command -v sox >/dev/null || { echo "sox is not installed" >&2; exit 1; }
[ -x "$odlflt" ] || { echo "no odlflt at $odlflt (build the native tree first)" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Pink noise 12 dB below full scale, so that neither chain clips.
sox -D -n -r 44100 -c 2 -b 16 "$work/in.wav" synth 600 pinknoise gain -12 2>/dev/null

# The same chain for both: bands at 150, 700, 2500 and 9000 Hz (+6, -9, +12, -4.5 dB; 1, 0.5, 2 and
# 1.4 octaves), a low shelf at 120 Hz (+5 dB) and a high shelf at 6000 Hz (-7 dB), wet at 0 dB,
# dry off.
settings="0 -250 60 -90 120 -45 150 700 2500 9000 10 5 20 14 1 120 50 1 6000 -70"
sox_chain=(equalizer 150 1o 6 equalizer 700 0.5o -9 equalizer 2500 2o 12 equalizer 9000 1.4o -4.5
           bass 5 120 treble -7 6000)

seconds_now() { date +%s.%N; }

# The fastest of `rounds` runs of the command, in seconds.
fastest() {
    local best="" start end took
    for _ in $(seq "$rounds"); do
        start=$(seconds_now)
        "$@" >/dev/null 2>&1 || { echo "failed: $*" >&2; exit 1; }
        end=$(seconds_now)
        took=$(echo "$end - $start" | bc -l)
        if [ -z "$best" ] || [ "$(echo "$took < $best" | bc -l)" = 1 ]; then best=$took; fi
    done
    echo "$best"
}

ours=$(fastest "$odlflt" run paragraphic "$work/in.wav" -o "$work/ours.wav" --settings "$settings" --quiet)
theirs=$(fastest sox -D "$work/in.wav" "$work/sox.wav" "${sox_chain[@]}")

printf 'odlflt run paragraphic  %8.3f s\n' "$ours"
printf 'sox -D (6 effects)      %8.3f s\n' "$theirs"
printf 'ratio odlflt / sox      %8.3f  (goal: at most 0.15)\n' "$(echo "$ours / $theirs" | bc -l)"
