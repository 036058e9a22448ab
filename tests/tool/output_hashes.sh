#!/usr/bin/env bash
# Runs every process of odlflt over the sample sound in a table of settings, channel choices and
# selections, and compares the SHA-256 of each output file with the recorded list beside this
# script: the processes' output is fixed to the bit, however their loops are organised.
#
#   tests/tool/output_hashes.sh ODLFLT MAKE_SAMPLE_SOUND [--record]
#
# --record writes the list instead of comparing (only when a change of output is intended).
set -euo pipefail

odlflt=$1
make_sample=$2
record=${3:-}
here=$(cd "$(dirname "$0")" && pwd)
expected=$here/output_hashes.txt
command -v sox >/dev/null || { echo "sox is not installed" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# FFT plans are measured as a user's runs measure them, into a cache of this run's own.
export XDG_CACHE_HOME=$work/cache

# Four seconds of tones (left) and tones with noise (right); the mono file is the right channel
# alone, copied sample for sample.
"$make_sample" "$work/stereo.wav" 4
sox "$work/stereo.wav" "$work/mono.wav" remix 2

# name | input | odlflt run arguments after PROCESS IN -o OUT
cases() {
    local p
    for p in 1 2 3 4; do echo "parametric-$p|stereo|parametric --preset $p"; done
    for p in 1 2 3 4 5 6; do echo "graphic-$p|stereo|graphic --preset $p"; done
    for p in $(seq 1 26); do echo "paragraphic-$p|stereo|paragraphic --preset $p"; done
    # Direct (39 taps) and FFT (273 and 2000 taps) paths on one channel, on a mono file and on a
    # selection that starts and ends inside blocks.
    local fir
    for fir in "parametric --preset 3" "parametric --preset 4" "graphic --preset 2"; do
        local tag=${fir// --preset /-}
        echo "$tag-left|stereo|$fir --channel left"
        echo "$tag-right|stereo|$fir --channel right"
        echo "$tag-mono|mono|$fir"
        echo "$tag-inside|stereo|$fir --start 1234 --end 150000"
    done
    # Every section in use with a dry trace, on each channel choice and on the mono file.
    local full="0 -250 60 -90 120 -45 150 700 2500 9000 10 5 20 14 1 120 50 1 6000 -70"
    local wet="-30 -120 60 -90 120 -45 150 700 2500 9000 10 5 20 14 1 120 -50 1 6000 70"
    echo "paragraphic-full|stereo|paragraphic --settings $full"
    echo "paragraphic-full-dry|stereo|paragraphic --settings $wet"
    echo "paragraphic-full-left|stereo|paragraphic --settings $full --channel left"
    echo "paragraphic-full-right|stereo|paragraphic --settings $full --channel right"
    echo "paragraphic-full-mono|mono|paragraphic --settings $full"
    echo "paragraphic-full-inside|stereo|paragraphic --settings $wet --start 777 --end 170001"
    echo "paragraphic-4-left|stereo|paragraphic --preset 4 --channel left"
}

actual=$work/actual.txt
echo "input-stereo $(sha256sum <"$work/stereo.wav" | cut -d' ' -f1)" >"$actual"
echo "input-mono $(sha256sum <"$work/mono.wav" | cut -d' ' -f1)" >>"$actual"
while IFS='|' read -r name input arguments; do
    process=${arguments%% *}
    rest=${arguments#"$process"}
    out=$work/$name.wav
    # The settings text is one argument; everything else splits on blanks.
    if [[ $rest == " --settings "* ]]; then
        settings=${rest#" --settings "}
        tail=""
        if [[ $settings == *" --"* ]]; then
            tail=" --${settings#*" --"}"
            settings=${settings%%" --"*}
        fi
        # shellcheck disable=SC2086
        "$odlflt" run "$process" "$work/$input.wav" -o "$out" --quiet --settings "$settings" $tail
    else
        # shellcheck disable=SC2086
        "$odlflt" run "$process" "$work/$input.wav" -o "$out" --quiet $rest
    fi
    echo "$name $(sha256sum <"$out" | cut -d' ' -f1)" >>"$actual"
done < <(cases)

if [ "$record" = --record ]; then
    cp "$actual" "$expected"
    echo "recorded $(wc -l <"$expected") hashes in $expected"
    exit 0
fi
if ! diff -u "$expected" "$actual"; then
    echo "outputs differ from the recorded ones (lines with - are the recorded hashes)" >&2
    exit 1
fi
echo "$(wc -l <"$actual") outputs as recorded"
