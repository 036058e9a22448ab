#!/usr/bin/env bash
# Cost per minute of sound at 1, 10, 60 and 180 minutes: each process of odlflt beside sox and
# ffmpeg doing the same filtering to the same file, on a mixed signal of real sound (speech and
# music from the freedesktop sound theme, and pink noise), 16-bit stereo at 48 kHz, with the peak
# memory of every command. Writes bench/results/cost_per_minute.tsv, from which
# bench/readme_tables.py makes the table in bench/README.md.
#
#   bench/cost_per_minute.sh [ODLFLT] [MINUTES...]
#
# ODLFLT defaults to build/native/bin/odlflt. Lengths up to ten minutes run 5 rounds, longer ones
# 3 (the median counts), the lengths and within them the commands taking turns within a round.
# The long files repeat one minute of the signal; every length's input is made first, 11 MB a
# minute of them in TMPDIR, and an output as long as the longest beside them.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
odlflt=${1:-$root/build/native/bin/odlflt}
shift $(($# > 0 ? 1 : 0))
lengths=("$@")
[ ${#lengths[@]} -gt 0 ] || lengths=(1 10 60 180)
sounds=/usr/share/sounds/freedesktop/stereo
results=$root/bench/results/cost_per_minute.tsv
for tool in sox ffmpeg python3; do
    command -v $tool >/dev/null || { echo "$tool is not installed" >&2; exit 1; }
done
[ -d "$sounds" ] || { echo "the freedesktop sound theme is not installed (sound-theme-freedesktop)" >&2; exit 1; }
[ -x "$odlflt" ] || { echo "no odlflt at $odlflt (build the native tree first)" >&2; exit 1; }

work=$(mktemp -d "${TMPDIR:-/tmp}/odlflt-cost.XXXXXX")
trap 'rm -rf "$work"' EXIT
export XDG_CACHE_HOME=$work/cache

# One minute of the mixed signal: speech (the theme's spoken channel names), music (its melodic
# sounds) and pink noise, each about a third, 3 dB below full scale at its loudest.
as_piece() { sox -D "$1" -r 48000 -c 2 -b 16 "$2" pad 0 0.25 2>/dev/null; }
n=0
for f in "$sounds"/audio-channel-*.oga "$sounds"/audio-channel-*.oga; do
    as_piece "$f" "$work/s$((n++)).wav"
done
sox -D "$work"/s*.wav "$work/speech.wav"
n=0
for name in phone-incoming-call alarm-clock-elapsed complete service-login message-new-instant bell \
    window-attention phone-outgoing-calling; do
    as_piece "$sounds/$name.oga" "$work/m$((n++)).wav"
done
sox -D "$work"/m*.wav "$work/music.wav"
sox -D -n -r 48000 -c 2 -b 16 "$work/noise.wav" synth 20 pinknoise gain -12 2>/dev/null
sox -D "$work/speech.wav" "$work/music.wav" "$work/noise.wav" "$work/piece.wav"
sox -D "$work/piece.wav" "$work/minute.raw" repeat 3 trim 0 60 gain -n -3 2>/dev/null
rm -f "$work"/s*.wav "$work"/m*.wav

# The same filtering for every tool. Graphic at High accuracy (2000 taps) and Parametric preset 4
# (273 taps) through the taps odlflt designs; the Paragraphic EQ with four bands and two shelves
# as sox's and ffmpeg's chains of biquads.
"$odlflt" taps graphic --preset 2 --rate 48000 >"$work/graphic.taps"
"$odlflt" taps parametric --preset 4 --rate 48000 >"$work/parametric.taps"
for k in graphic parametric; do
    python3 -c 'import struct, sys; sys.stdout.buffer.write(b"".join(struct.pack("<d", float(t)) for t in sys.stdin))' \
        <"$work/$k.taps" >"$work/$k.f64"
    sox -D -t f64 -r 48000 -c 1 "$work/$k.f64" -b 32 -e float "$work/$k-ir.wav" 2>/dev/null
done
paragraphic="0 -250 60 -90 120 -45 150 700 2500 9000 10 5 20 14 1 120 50 1 6000 -70"
sox_chain=(equalizer 150 1o 6 equalizer 700 0.5o -9 equalizer 2500 2o 12 equalizer 9000 1.4o -4.5
           bass 5 120 treble -7 6000)
ffmpeg_chain="equalizer=f=150:t=o:w=1:g=6,equalizer=f=700:t=o:w=0.5:g=-9,equalizer=f=2500:t=o:w=2:g=12"
ffmpeg_chain+=",equalizer=f=9000:t=o:w=1.4:g=-4.5,bass=f=120:g=5,treble=f=6000:g=-7"
# ffmpeg's FIR filter with the taps as its impulse response, at their own gain.
cat >"$work/ffmpeg_fir" <<'FIR'
#!/bin/sh
exec ffmpeg -v error -y -i "$1" -i "$3" -filter_complex '[0:a][1:a]afir=gtype=-1[o]' -map '[o]' -c:a pcm_s16le "$2"
FIR
chmod +x "$work/ffmpeg_fir"

# work | tool | command, IN and OUT standing for the files
commands() {
    cat <<ROWS
Graphic, 2000 taps|odlflt|$odlflt run graphic IN -o OUT --preset 2 --quiet
Graphic, 2000 taps|sox fir|sox -D IN OUT fir $work/graphic.taps
Graphic, 2000 taps|ffmpeg afir|$work/ffmpeg_fir IN OUT $work/graphic-ir.wav
Parametric, 273 taps|odlflt|$odlflt run parametric IN -o OUT --preset 4 --quiet
Parametric, 273 taps|sox fir|sox -D IN OUT fir $work/parametric.taps
Parametric, 273 taps|ffmpeg afir|$work/ffmpeg_fir IN OUT $work/parametric-ir.wav
Paragraphic, 4 bands + 2 shelves|odlflt|$odlflt run paragraphic IN -o OUT --settings "$paragraphic" --quiet
Paragraphic, 4 bands + 2 shelves|sox|sox -D IN OUT ${sox_chain[*]}
Paragraphic, 4 bands + 2 shelves|ffmpeg|ffmpeg -v error -y -i IN -af $ffmpeg_chain -c:a pcm_s16le OUT
ROWS
}

# Seconds, peak resident and peak anonymous kilobytes of one run (measure_run.py).
timed() {
    local line=$1 in=$2 out=$3
    line=${line//IN/$in}
    line=${line//OUT/$out}
    rm -f "$out"
    eval "$root/bench/measure_run.py $line" || { echo "failed: $line" >&2; exit 1; }
}

median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

mkdir -p "$(dirname "$results")"
{
    echo "# $(date -u +%Y-%m-%d), $(nproc) processors, load $(cut -d' ' -f1 /proc/loadavg) at the start;" \
        "16-bit stereo 48 kHz, mixed signal; median of the rounds"
    printf 'minutes\twork\ttool\tseconds\tms_per_minute\tpeak_resident_mib\tpeak_anonymous_mib\n'
} >"$results"
rounds_of() { echo $(($1 <= 10 ? 5 : 3)); }
most_rounds=0
for minutes in "${lengths[@]}"; do
    "$root/bench/repeat_wav.py" "$work/minute.raw" "$work/in-$minutes.wav" "$minutes" 48000 2 16
    most_rounds=$((most_rounds > $(rounds_of "$minutes") ? most_rounds : $(rounds_of "$minutes")))
done
# The lengths take turns within a round as the commands do, so that a change of the machine's
# load or memory shows in every length alike, and their ratios are measured in one run. A first
# run of each command fills the FFT plan cache and the page cache.
for minutes in "${lengths[@]}"; do
    commands | while IFS='|' read -r work_name tool line; do
        timed "$line" "$work/in-$minutes.wav" "$work/out.wav" >/dev/null
    done
done
for round in $(seq "$most_rounds"); do
    for minutes in "${lengths[@]}"; do
        [ "$round" -le "$(rounds_of "$minutes")" ] || continue
        commands | while IFS='|' read -r work_name tool line; do
            echo "$minutes|$work_name|$tool|$(timed "$line" "$work/in-$minutes.wav" "$work/out.wav")"
        done
    done
    echo "round $round of $most_rounds done" >&2
done >"$work/runs.txt"
for minutes in "${lengths[@]}"; do
    commands | while IFS='|' read -r work_name tool line; do
        grep -F "$minutes|$work_name|$tool|" "$work/runs.txt" | cut -d'|' -f4 >"$work/mine.txt"
        seconds=$(cut -d' ' -f1 "$work/mine.txt" | median)
        resident=$(cut -d' ' -f2 "$work/mine.txt" | sort -n | tail -1)
        anonymous=$(cut -d' ' -f3 "$work/mine.txt" | sort -n | tail -1)
        printf '%s\t%s\t%s\t%s\t%.1f\t%.1f\t%.1f\n' "$minutes" "$work_name" "$tool" "$seconds" \
            "$(echo "$seconds * 1000 / $minutes" | bc -l)" "$(echo "$resident / 1024" | bc -l)" \
            "$(echo "$anonymous / 1024" | bc -l)" >>"$results"
    done
done
rm -f "$work"/in-*.wav "$work/out.wav"
cat "$results"
