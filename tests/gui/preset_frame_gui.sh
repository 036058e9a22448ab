#!/usr/bin/env bash
# The preset frame and the progress window under Wine's X11 driver in a virtual X display,
# worked by real key presses: ./preset_frame_gui.sh BIN_DIR WORK_DIR
#
# Wine runs in a prefix of its own (a copy of the test run's prefix when there is one, with the
# X11 driver in place of the null driver), so that the other tests keep their display-less
# Wine. Screenshots land in WORK_DIR.
set -euo pipefail

BIN=$(cd "$1" && pwd)
WORK=$2
HERE=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
rm -rf "$WORK"
mkdir -p "$WORK"

export WINEARCH=win32 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
SOURCE_PREFIX=${WINEPREFIX:-}
WINEPREFIX=$(mktemp -d "${TMPDIR:-/tmp}/odlflt-gui-wine.XXXXXX")
export WINEPREFIX
cleanup() {
    wineserver -k 2>/dev/null || true
    rm -rf "$WINEPREFIX"
}
trap cleanup EXIT

if [ -n "$SOURCE_PREFIX" ] && [ -f "$SOURCE_PREFIX/user.reg" ]; then
    # Not its temporary folder, where the tests running beside this one make and delete their
    # files (sound stores, saves) while it is copied.
    tar -C "$SOURCE_PREFIX" --exclude='./drive_c/users/*/Temp/*' -cf - . | tar -C "$WINEPREFIX" -xf -
    rm -f "$WINEPREFIX/wineserver"
else
    wineboot -i >/dev/null 2>&1
    wineserver -w
    "$HERE/../../scripts/wine_fonts.sh" "$WINEPREFIX"
fi
# The X11 driver, drawing its own window frames (there is no window manager on the display).
sed -i '/^"Graphics"="null"$/d' "$WINEPREFIX/user.reg"
printf '\n[Software\\\\Wine\\\\X11 Driver] 0\n"Decorated"="N"\n' >>"$WINEPREFIX/user.reg"

# No sound device here (the frame's no-device line is checked): no sound server is started or
# reached.
export PULSE_SERVER="unix:$WINEPREFIX/no-sound-server"
export ODL_GUI_BIN=$BIN ODL_GUI_WORK=$WORK
# xvfb-run -a takes the first free display from its start number on; the other GUI tests run at
# the same time, so each run starts its search somewhere else.
xvfb-run -a -n $((200 + $$ % 4000)) -s "-screen 0 1024x768x24 -nolisten tcp" bash "$HERE/gui_session.sh"
