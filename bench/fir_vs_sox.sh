#!/usr/bin/env bash
# Times the two FIR processes of odlflt on ten minutes of 44.1 kHz stereo beside sox's fir effect
# with the very same taps (printed by `odlflt taps`), and each tool's bare copy of the file, all in
# one run; prints the times, the ratios and the peak memory of each command.
#
#   bench/fir_vs_sox.sh [ODLFLT] [ROUNDS]
#
# ODLFLT defaults to build/native/bin/odlflt; each command runs ROUNDS times (default 3) and the
# fastest round counts. sox runs with -D: we do not dither either.
#
# The bare copies tell input and output apart from filtering: sox copies with no effect, odlflt
# runs the process over a selection of one frame (the file read, the design, the file written).
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
odlflt=${1:-$root/build/native/bin/odlflt}
rounds=${2:-3}
command -v sox >/dev/null || { echo "sox is not installed" >&2; exit 1; }
[ -x /usr/bin/time ] || { echo "/usr/bin/time is not installed" >&2; exit 1; }
[ -x "$odlflt" ] || { echo "no odlflt at $odlflt (build the native tree first)" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Pink noise 12 dB below full scale, so that neither tool clips.
sox -D -n -r 44100 -c 2 -b 16 "$work/in.wav" synth 600 pinknoise gain -12 2>/dev/null
sound_bytes=$((600 * 44100 * 2 * 2))

# The Graphic EQ at High accuracy (2000 taps): the bass boost preset. The Parametric EQ with a
# kernel of about 500 taps: a 200 Hz high-pass rejecting 22.5 dB at High accuracy.
# Parametric preset 4 (273 taps) runs in blocks of its own length through a transform of 1024,
# where the work around each transform weighs most.
graphic=(--preset 2)
parametric=(--settings "0, 100 200 301 335, -225 0 2")
short=(--preset 4)
"$odlflt" taps graphic "${graphic[@]}" --rate 44100 >"$work/graphic.taps"
"$odlflt" taps parametric "${parametric[@]}" --rate 44100 >"$work/parametric.taps"
"$odlflt" taps parametric "${short[@]}" --rate 44100 >"$work/short.taps"

seconds_now() { date +%s.%N; }

# Sets `best` to the fastest of `rounds` runs of the command, in seconds, and `peak` to the
# largest resident set of those runs, in kilobytes.
measure() {
    best="" peak=0
    local start end took kb
    for _ in $(seq "$rounds"); do
        start=$(seconds_now)
        /usr/bin/time -v -o "$work/time.txt" "$@" >/dev/null 2>&1 || { echo "failed: $*" >&2; exit 1; }
        end=$(seconds_now)
        took=$(echo "$end - $start" | bc -l)
        kb=$(awk -F: '/Maximum resident set size/ { gsub(/ /, "", $2); print $2 }' "$work/time.txt")
        if [ -z "$best" ] || [ "$(echo "$took < $best" | bc -l)" = 1 ]; then best=$took; fi
        if [ "$kb" -gt "$peak" ]; then peak=$kb; fi
    done
}

report() {
    printf '%-34s %8.3f s %8.1f MB  (%.2f x the sound)\n' "$1" "$best" "$(echo "$peak / 1024" | bc -l)" \
        "$(echo "$peak * 1024 / $sound_bytes" | bc -l)"
}

ratio() {
    printf '%-34s %8.3f\n' "$1" "$(echo "$2 / $3" | bc -l)"
}

echo "ten minutes of 44.1 kHz stereo, 16-bit: $((sound_bytes / 1048576)) MB of samples; fastest of $rounds rounds"
echo "graphic taps: $(wc -l <"$work/graphic.taps"), parametric taps: $(wc -l <"$work/parametric.taps")," \
    "parametric preset 4 taps: $(wc -l <"$work/short.taps")"
echo

measure "$odlflt" run graphic "$work/in.wav" -o "$work/ours.wav" "${graphic[@]}" --quiet
graphic_time=$best; report "odlflt run graphic"
measure sox -D "$work/in.wav" "$work/sox.wav" fir "$work/graphic.taps"
sox_graphic_time=$best; report "sox -D fir (graphic taps)"
measure "$odlflt" run parametric "$work/in.wav" -o "$work/ours.wav" "${parametric[@]}" --quiet
parametric_time=$best; report "odlflt run parametric"
measure sox -D "$work/in.wav" "$work/sox.wav" fir "$work/parametric.taps"
sox_parametric_time=$best; report "sox -D fir (parametric taps)"
measure "$odlflt" run parametric "$work/in.wav" -o "$work/ours.wav" "${short[@]}" --quiet
short_time=$best; report "odlflt run parametric --preset 4"
measure sox -D "$work/in.wav" "$work/sox.wav" fir "$work/short.taps"
sox_short_time=$best; report "sox -D fir (preset 4 taps)"
measure "$odlflt" run graphic "$work/in.wav" -o "$work/ours.wav" "${graphic[@]}" --start 0 --end 0 --quiet
copy_time=$best; report "odlflt bare copy (one frame)"
measure sox -D "$work/in.wav" "$work/sox.wav"
sox_copy_time=$best; report "sox -D bare copy"

echo
ratio "graphic: odlflt / sox" "$graphic_time" "$sox_graphic_time"
ratio "parametric: odlflt / sox" "$parametric_time" "$sox_parametric_time"
ratio "parametric preset 4: odlflt / sox" "$short_time" "$sox_short_time"
ratio "bare copy: odlflt / sox" "$copy_time" "$sox_copy_time"
ratio "graphic filtering alone" "$(echo "$graphic_time - $copy_time" | bc -l)" \
    "$(echo "$sox_graphic_time - $sox_copy_time" | bc -l)"
ratio "parametric filtering alone" "$(echo "$parametric_time - $copy_time" | bc -l)" \
    "$(echo "$sox_parametric_time - $sox_copy_time" | bc -l)"
echo "(goal: half of sox's time on the same filtering; peak memory at most 2.5 x the sound)"
