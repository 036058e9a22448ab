#!/usr/bin/env bash
# Runs one benchmark and writes what it printed into bench/README.md, between the markers
# "<!-- results of NAME -->" and "<!-- end of results -->" (NAME: the file name of the command, or
# of the script an interpreter runs), with the date, the command line and the machine it ran on.
# The results there are only ever written by this script, which then remakes the tables that
# bench/readme_tables.py makes from bench/results/.
#
#   bench/record.sh COMMAND [ARGUMENTS...]     e.g. bench/record.sh bench/fir_vs_sox.sh "" 5
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
readme=$root/bench/README.md
name=$(basename "$1")
case $name in python3 | bash | sh) name=$(basename "$2") ;; esac  # a script run by its interpreter
start="<!-- results of $name -->"
grep -qxF "$start" "$readme" || { echo "bench/README.md has no section for $name ($start)" >&2; exit 1; }

load=$(cut -d' ' -f1-3 /proc/loadavg)
output=$(mktemp)
trap 'rm -f "$output" "$readme.new"' EXIT
"$@" >"$output"

block=$(mktemp)
{
    echo "Recorded $(date -u '+%Y-%m-%d %H:%M UTC') by \`bench/record.sh $*\` on $(nproc) processors" \
        "($(grep -m1 'model name' /proc/cpuinfo | sed 's/.*: //'); load $load at the start):"
    echo
    echo '```text'
    cat "$output"
    echo '```'
} >"$block"
awk -v start="$start" -v block="$block" '
    $0 == start { print; while ((getline line < block) > 0) print line; skipping = 1; next }
    skipping && $0 == "<!-- end of results -->" { skipping = 0 }
    !skipping { print }' "$readme" >"$readme.new"
mv "$readme.new" "$readme"
rm -f "$block"
# The tables made from bench/results/ follow whatever a benchmark wrote there.
python3 "$root/bench/readme_tables.py" "$readme"
echo "bench/README.md: results of $name recorded"
