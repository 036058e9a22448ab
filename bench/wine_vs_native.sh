#!/usr/bin/env bash
# The cost per frame of each process's filtering call in the Windows build under Wine beside the
# native build, both with our own transform (the one the Windows host library has), in one run:
# the two builds take turns for ROUNDS rounds and the median of each counts.
#
#   bench/wine_vs_native.sh [SECONDS] [ROUNDS]
#
# Needs both trees built (./run build) and Wine. SECONDS (default 20) of stereo per call.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-20}
rounds=${2:-3}
native=$root/build/native/bin/process_call_bench
windows=$root/build/windows/bin/process_call_bench.exe
[ -x "$native" ] || { echo "no $native (build the native tree first)" >&2; exit 1; }
[ -f "$windows" ] || { echo "no $windows (build the Windows tree first)" >&2; exit 1; }
command -v wine >/dev/null || { echo "wine is not installed" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export WINEPREFIX=$work/prefix WINEDLLOVERRIDES="mscoree,mshtml=" WINEDEBUG=-all
wine cmd /c exit >/dev/null 2>&1 || true  # the prefix, made before anything is timed

for r in $(seq "$rounds"); do
    ODLSIG_FFT=own "$native" "$seconds" 1 >"$work/native.$r"
    (cd "$(dirname "$windows")" && wine "$(basename "$windows")" "$seconds" 1) 2>/dev/null | tr -d '\r' >"$work/windows.$r"
done

# name and median per frame of one build's rounds
medians() {
    cat "$work/$1".* | awk '{ value = $NF; $NF = ""; sub(/ +$/, ""); print $0 "\t" value }' |
        sort -t$'\t' -k1,1 -k2,2g |
        awk -F'\t' '{ v[$1] = v[$1] " " $2; n[$1]++ } END { for (k in v) { split(substr(v[k], 2), a, " "); print k "\t" a[int((n[k] + 1) / 2)] } }' |
        sort
}
medians native >"$work/native.median"
medians windows >"$work/windows.median"

echo "ns per frame, median of $rounds rounds of $seconds s of stereo (own transform in both)"
printf '%-28s %10s %10s %8s\n' call native wine ratio
join -t$'\t' "$work/native.median" "$work/windows.median" |
    while IFS=$'\t' read -r name ours theirs; do
        printf '%-28s %10.2f %10.2f %8.2f\n' "$name" "$ours" "$theirs" "$(echo "$theirs / $ours" | bc -l)"
    done
echo "(goal: at most 1.2 x native for each call)"
