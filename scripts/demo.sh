#!/usr/bin/env bash
# The demo: every process the plug-in offers, run over a sample sound made here.
#   scripts/demo.sh BUILD_DIR OUT_DIR
set -euo pipefail

build=$1
out=$2
tool=$build/bin/odlflt
mkdir -p "$out"
out=$(cd "$out" && pwd)
rm -f "$out"/*.wav "$out"/*.svg "$out"/*.png "$out"/processes.txt

sample=$out/sample.wav
"$build/bin/make_sample_sound" "$sample" 3
echo "sample sound: $sample (3 s, stereo, 44.1 kHz, 16-bit: tones and noise)"

echo
"$tool" list | tee "$out/processes.txt"
echo

mapfile -t names < <("$tool" list --names)
if [ ${#names[@]} -eq 0 ]; then
    echo "demo: the plug-in offers no processes; the listing is in $out/processes.txt" >&2
    exit 1
fi

failed=0
for name in "${names[@]}"; do
    result=$out/$name.wav
    # The defaults of a process may do nothing at all (the Graphic EQ's bands all start at 0 dB):
    # its first built-in preset shows what it does.
    echo "running $name with its built-in preset 1 on the sample ..."
    if "$tool" run "$name" "$sample" -o "$result" --preset 1; then
        echo "  -> $result"
        # Beside the result: the response of the same settings, and the Paragraphic page's sketch.
        plot=$out/$name-response.svg
        "$tool" response "$name" --preset 1 --rate 44100 -o "$plot" && echo "  -> $plot" || failed=1
        if [ "$name" = paragraphic ]; then
            sketch=$out/$name-sketch.png
            "$tool" view "$name" --preset 1 -o "$sketch" && echo "  -> $sketch" || failed=1
        fi
    else
        echo "  $name failed" >&2
        failed=1
    fi
done
echo
echo "The sample, the listing and, per process, its result and response plot are in $out/."
exit $failed
