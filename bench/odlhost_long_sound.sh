#!/usr/bin/env bash
# The Windows editor on a WAV of gigabytes under Wine: odlhost.exe opens it, runs the Graphic EQ
# over all of it until the test cancels at 45 %, undoes and saves, redoes and saves, through real
# input in Xvfb (build/windows/bin/odlhost_long_sound_check). Prints each step's time and the
# most memory the editor's process held: its peak resident set (file pages of the store's views
# included, which the system takes back at will) and the most of it that was not file pages.
#
#   bench/odlhost_long_sound.sh [MEGABYTES]
#
# Default 3000 MB of 16-bit stereo at 44.1 kHz (4.7 hours): past the 2 GB a 32-bit process can
# map. Needs the native and Windows trees built, and MEGABYTES x 5 in TMPDIR (the file, the
# editor's store, its undo copy and two saved files).
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
megabytes=${1:-3000}
check=$root/build/windows/bin/odlhost_long_sound_check.exe
make_sample=$root/build/native/bin/make_sample_sound
[ -x "$make_sample" ] || { echo "no $make_sample (build the native tree first)" >&2; exit 1; }
[ -f "$check" ] || { echo "no $check (build the Windows tree first)" >&2; exit 1; }

work=$(mktemp -d "${TMPDIR:-/tmp}/odlhost-long.XXXXXX")
watcher=""
cleanup() {
    [ -n "$watcher" ] && kill "$watcher" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

minutes=$(python3 -c "print($megabytes * 1e6 / (60 * 44100 * 4))")
"$root/bench/long_wav.sh" "$make_sample" "$work/long.wav" "$minutes" 44100 16 60
echo "# $(date -u +%Y-%m-%d), $(nproc) processors, load $(cut -d' ' -f1 /proc/loadavg)"
echo "# long.wav: $(stat -c %s "$work/long.wav") bytes"

# The editor's process is the one of this run (its environment carries the mark) that runs
# odlhost.exe; its peak resident set and the most anonymous memory it held are read as it runs.
mark=odlhost-long-$$
export ODL_LONG_SOUND_MARK=$mark
watch_memory() {
    local hwm=0 anon=0 pid status value
    while true; do
        for pid in $(pgrep -f 'odlhost\.exe' || true); do
            grep -qs "ODL_LONG_SOUND_MARK=$mark" "/proc/$pid/environ" || continue
            status=$(cat "/proc/$pid/status" 2>/dev/null) || continue
            value=$(awk '/^VmHWM:/ {print $2}' <<<"$status")
            [ "${value:-0}" -gt "$hwm" ] && hwm=$value
            value=$(awk '/^RssAnon:/ {print $2}' <<<"$status")
            [ "${value:-0}" -gt "$anon" ] && anon=$value
            echo "$hwm $anon" >"$work/memory"
        done
        sleep 0.2
    done
}
watch_memory &
watcher=$!

status=0
ODL_LONG_SOUND="Z:${work//\//\\}\\long.wav" bash "$root/tests/odlhost/x11_session.sh" "$check" || status=$?
read -r hwm anon <"$work/memory" || true
echo "peak resident set of odlhost.exe: $((${hwm:-0} / 1024)) MiB, of it not file pages at most $((${anon:-0} / 1024)) MiB"
exit $status
