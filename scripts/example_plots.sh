#!/usr/bin/env bash
# Draws the README's response plots of the worked examples that `odlflt help PROCESS` shows:
# example k of a process into docs/examples/PROCESS-k.svg, at 44100 Hz.
#
#   scripts/example_plots.sh ODLFLT
set -euo pipefail

tool=$1
root=$(cd "$(dirname "$0")/.." && pwd)
mkdir -p "$root/docs/examples"
for process in $("$tool" list --names); do
    k=0
    while read -r settings; do
        k=$((k + 1))
        # The settings are written to be split at blanks (no preset names with blanks).
        # shellcheck disable=SC2086
        "$tool" response "$process" $settings --rate 44100 -o "$root/docs/examples/$process-$k.svg"
        echo "docs/examples/$process-$k.svg: $process $settings"
    done < <("$tool" help "$process" | sed -n "s/^    odlflt run $process in.wav -o out.wav //p")
done
