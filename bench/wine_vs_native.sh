#!/usr/bin/env bash
# The cost per frame of each process call through the plug-in library that ships: ODLFLT32.dll
# under Wine, loaded and called by process_call_bench.exe as a host calls it (OndrelPlugIn, the
# process table, the host's preset dialog), beside libodlflt32.so natively, both with our own
# transform (the one the Windows host library has), in one run: the two builds take turns for
# ROUNDS rounds and the median of each counts. A frame's cost is the filtering phase's (the
# host's clock from ProgressInitEx to ProgressEnd); the whole call, the dialog's real window
# under Wine included, is given beside it in ms.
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
export WINEPREFIX=$work/prefix WINEARCH=win32 WINEDLLOVERRIDES="mscoree,mshtml=" WINEDEBUG=-all
unset DISPLAY
# The prefix, made before anything is timed; the host's dialogs on Wine's null display driver.
wineboot -i >/dev/null 2>&1
wine reg add 'HKCU\Software\Wine\Drivers' /v Graphics /d null /f >/dev/null 2>&1
wineserver -w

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

echo "ns per frame (whole calls: ms), median of $rounds rounds of $seconds s of stereo (own transform in both)"
printf '%-36s %10s %10s %8s\n' call native wine ratio
join -t$'\t' "$work/native.median" "$work/windows.median" |
    while IFS=$'\t' read -r name ours theirs; do
        printf '%-36s %10.2f %10.2f %8.2f\n' "$name" "$ours" "$theirs" "$(echo "$theirs / $ours" | bc -l)"
    done
echo "(goal: at most 1.2 x native per frame of the direct convolution)"
