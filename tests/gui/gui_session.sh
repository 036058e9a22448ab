#!/usr/bin/env bash
# The user's part, inside the X display that preset_frame_gui.sh made.
set -euo pipefail
trap 'echo "gui_session: stopped at line $LINENO: $BASH_COMMAND" >&2' ERR

BIN=$ODL_GUI_BIN
WORK=$ODL_GUI_WORK
STORE="$WORK/presets.txt"
FAILURES=0

fail() {
    echo "FAIL: $*" >&2
    FAILURES=$((FAILURES + 1))
}

# The shown X windows whose name is exactly $1 (Wine names a window before it shows it).
windows_named() {
    xdotool search --onlyvisible --name "^$1\$" 2>/dev/null || true
}

# Waits (at most 60 s: the machine may be busy) until $2 windows are named $1; prints the newest.
wait_windows() {
    local name=$1 count=$2 i ids
    for i in $(seq 600); do
        ids=$(windows_named "$name")
        if [ "$(printf '%s' "$ids" | grep -c .)" -eq "$count" ]; then
            printf '%s\n' "$ids" | tail -n 1
            return 0
        fi
        sleep 0.1
    done
    echo "no $count window(s) named '$name'" >&2
    return 1
}

# A window named $1 once it is there, with the keyboard given to it (there is no window manager
# to do that) and the pointer over it.
wait_ready() {
    local id
    id=$(wait_windows "$1" 1) || return 1
    xdotool mousemove --window "$id" 40 12 windowfocus --sync "$id" || return 1
    echo "$id"
}

# Starts the driver in the background: NAME PROCESS RATE SECONDS.
start_driver() {
    local name=$1
    shift
    RUN=$name
    (cd "$BIN" && exec wine preset_frame_driver.exe "$@" "Z:${STORE//\//\\}") >"$WORK/$name.out" 2>"$WORK/$name.err" &
    DRIVER=$!
}

# Waits (at most 60 s) for the driver to end.
wait_driver() {
    local i
    for i in $(seq 600); do
        if ! kill -0 "$DRIVER" 2>/dev/null; then
            wait "$DRIVER" || true
            sed -i 's/\r$//' "$WORK/$RUN.out"
            return 0
        fi
        sleep 0.1
    done
    fail "the driver did not end"
    kill "$DRIVER" 2>/dev/null || true
    return 1
}

keys() {
    xdotool key --delay 60 "$@"
}

line_of() {
    grep -m1 "^$2" "$WORK/$1.out" || true
}

expect_line() {
    local run=$1 wanted=$2
    grep -qx -- "$wanted" "$WORK/$run.out" || fail "$run: no line '$wanted' in: $(tr '\n' '|' <"$WORK/$run.out")"
}

# The accepted payload equals the Graphic preset $2.
expect_graphic_preset() {
    local run=$1 k=$2 payload preset
    payload=$(line_of "$run" "payload " | cut -d' ' -f2-)
    preset=$(line_of "$run" "graphic-preset $k " | cut -d' ' -f3-)
    [ -n "$payload" ] && [ "$payload" = "$preset" ] || fail "$run: payload '$payload' is not preset $k '$preset'"
}

# ---------------------------------------------------------------- the frame around the page

# At 22050 Hz the 16k band is out of reach: the picture shows its fader disabled. The page is a
# child of the frame: no window of its own carries its caption. Escape cancels.
start_driver escape graphic 22050 1
frame=$(wait_ready "Graphic EQ")
import -window "$frame" "$WORK/graphic_22050.png"
keys Escape
wait_driver
expect_line escape "result -1"
expect_line escape "sound unchanged"

# Built-in row 2 (Down from no row chosen picks row 0), then Enter for OK: the payload is that
# preset's, after PDM_FETCH -1 and PDM_CHECK, and the sound was filtered with it.
start_driver builtin graphic 44100 1
frame=$(wait_ready "Graphic EQ")
keys Down Down Down
import -window "$frame" "$WORK/graphic_preset_2.png"
keys Return
wait_driver
expect_line builtin "result 0"
expect_line builtin "sound changed"
expect_graphic_preset builtin 2
tail -n 3 "$WORK/builtin.out" | grep -q "^page 0x602 0 1$" || fail "builtin: OK did not end with PDM_CHECK"

# The 31 Hz fader's thumb (at 0 dB, 125,121 in the frame) dragged up with the pointer: the band
# is raised; the accuracy and the nine other bands stay as in the caller's payload, the defaults
# (without a store the frame opens on them, not on the settings last accepted).
rm -f "$STORE"
start_driver drag graphic 44100 1
frame=$(wait_ready "Graphic EQ")
xdotool mousemove --window "$frame" 125 121 mousedown 1 mousemove --window "$frame" 125 105 \
    mousemove --window "$frame" 125 95 mouseup 1
keys Return
wait_driver
read -r -a words <<<"$(line_of drag "payload " | cut -d' ' -f2-)"
read -r -a defaults <<<"$(line_of drag "graphic-preset 0 " | cut -d' ' -f3-)"
dragged=yes
[ "${#words[@]}" -eq 11 ] && [ "${#defaults[@]}" -eq 11 ] && [ "${words[1]}" -gt "${defaults[1]}" ] || dragged=no
for k in 0 2 3 4 5 6 7 8 9 10; do
    [ "${words[$k]:-}" = "${defaults[$k]:-}" ] || dragged=no
done
[ "$dragged" = yes ] ||
    fail "drag: not the defaults with the 31 Hz band raised: ${words[*]:-no payload} (defaults ${defaults[*]:-none})"

# Save As with a name prompt: row 1 saved as "Mine", then OK.
rm -f "$STORE"
start_driver save graphic 44100 1
frame=$(wait_ready "Graphic EQ")
keys Down Down alt+s
wait_ready "Save Preset" >/dev/null
xdotool type --delay 60 "Mine"
keys Return
wait_windows "Save Preset" 0 >/dev/null
keys Return
wait_driver
grep -q "^Mine=" "$STORE" 2>/dev/null || fail "save: no preset Mine in the store"
expect_graphic_preset save 1

# Reopened, the user's preset is the last row and loads the saved settings. Saving over it asks
# first: No asks for the name again, which is then cancelled. Delete asks too, and Yes removes
# it; close is Cancel.
start_driver reuse graphic 44100 1
frame=$(wait_ready "Graphic EQ")
keys Down Down Down Down Down Down Down Down   # past the seven built-in rows
import -window "$frame" "$WORK/graphic_user_preset.png"
keys alt+s
wait_ready "Save Preset" >/dev/null
keys Return
wait_windows "Graphic EQ" 2 >/dev/null   # the question, titled like the frame
keys n
wait_windows "Graphic EQ" 1 >/dev/null
wait_ready "Save Preset" >/dev/null
keys Escape
wait_windows "Save Preset" 0 >/dev/null
keys alt+d
wait_windows "Graphic EQ" 2 >/dev/null   # the question
keys y
for i in $(seq 600); do grep -q "^Mine=" "$STORE" || break; sleep 0.1; done
grep -q "^Mine=" "$STORE" && fail "reuse: Delete left the preset in the store"
keys alt+F4
wait_driver
expect_line reuse "result -1"
grep -q "^page 0x601 0 1$" "$WORK/reuse.out" || fail "reuse: the stored preset was not shown"

# Preview runs the process on a copy: without a sound device the frame says so, the only change
# the frame shows once the progress window is gone; the sound itself stays as it was.
busy_windows() {
    { windows_named "Designing Filter"; windows_named "Creating Undo"; windows_named "Graphic EQ"; } | grep -c .
}
start_driver preview graphic 44100 1
frame=$(wait_ready "Graphic EQ")
keys Down Down
import -window "$frame" "$WORK/before_preview.png"
keys alt+p
told=
for i in $(seq 600); do
    if [ "$(busy_windows)" -eq 1 ]; then
        import -window "$frame" "$WORK/graphic_preview.png"
        if [ "$(compare -metric AE "$WORK/before_preview.png" "$WORK/graphic_preview.png" null: 2>&1 || true)" != 0 ]; then
            told=yes
            break
        fi
    fi
    sleep 0.1
done
[ -n "$told" ] || fail "preview: the frame never said anything"
keys Escape
wait_driver
expect_line preview "result -1"
expect_line preview "sound unchanged"
grep -q "^page 0x604 0 1$" "$WORK/preview.out" || fail "preview: PDM_PREVIEW was not answered 1"

# ---------------------------------------------------------------- the progress window

# After OK the phases show in a window titled by each phase, the filtering under the process's
# own title; its Cancel makes the process stop with its cancel code. The filtering is held halfway
# (ODL_PROGRESS_HOLD) until Escape lands, so that a fast run cannot end before the key does.
export ODL_PROGRESS_HOLD="Graphic EQ@50"
start_driver cancel graphic 44100 5
unset ODL_PROGRESS_HOLD
frame=$(wait_ready "Graphic EQ")
keys Down Down Down Return
progress=
for i in $(seq 600); do
    progress=$(windows_named "Graphic EQ" | grep -vx "$frame" | head -n 1 || true)
    [ -n "$progress" ] && break
    sleep 0.1
done
if [ -n "$progress" ]; then
    xdotool mousemove --window "$progress" 40 12 windowfocus --sync "$progress"
    import -window "$progress" "$WORK/progress.png"
    keys Escape
else
    fail "cancel: no progress window for the filtering"
fi
wait_driver
expect_line cancel "result 1"
expect_line cancel "messages 0"

if [ "$FAILURES" -ne 0 ]; then
    echo "$FAILURES check(s) failed; pictures and outputs in $WORK" >&2
    exit 1
fi
echo "preset frame: every check passed; pictures in $WORK"
