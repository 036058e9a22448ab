#!/usr/bin/env bash
# Writes a long stereo PCM WAV of the sample sound, at the speed of the disk: SECONDS of the sample
# sound converted once to RATE and BITS, then repeated (and cut) behind a header for MINUTES.
#
#   bench/long_wav.sh MAKE_SAMPLE OUT MINUTES RATE BITS SECONDS
set -euo pipefail

[ $# -eq 6 ] || { echo "usage: $0 MAKE_SAMPLE OUT MINUTES RATE BITS SECONDS" >&2; exit 2; }
make_sample=$1 out=$2 minutes=$3 rate=$4 bits=$5 seconds=$6
root=$(cd "$(dirname "$0")/.." && pwd)
piece=$(mktemp -d "$(dirname "$out")/piece.XXXXXX")
trap 'rm -rf "$piece"' EXIT

"$make_sample" "$piece/piece.wav" "$seconds"
sox -D "$piece/piece.wav" -r "$rate" -b "$bits" -c 2 -t raw "$piece/piece.raw" 2>/dev/null
"$root/bench/repeat_wav.py" "$piece/piece.raw" "$out" "$minutes" "$rate" 2 "$bits"
