#!/usr/bin/env bash
# Runs a Windows program under Wine with its X11 driver, in a virtual desktop of its own, on a
# fresh X server (xvfb-run -a) and in a fresh Wine prefix that is removed afterwards:
#   x11_session.sh PROGRAM.exe [ARGUMENTS...]
# ODL_DPI=144 gives the screen that many dots per inch (96 without it).
# The program's exit status is the script's. The desktop is one X window at the screen's corner,
# so Windows screen coordinates are X root coordinates.
set -euo pipefail

ODL_DESKTOP_SIZE=${ODL_DESKTOP_SIZE:-1280x960}

if [ -z "${ODL_X11_SESSION_INSIDE:-}" ]; then
    export ODL_X11_SESSION_INSIDE=1
    # xvfb-run -a takes the first free display from its start number on, and two runs started
    # at once (ctest runs tests side by side) can take the same one: each run starts its
    # search somewhere else.
    exec xvfb-run -a -n $((200 + $$ % 4000)) -s "-screen 0 ${ODL_DESKTOP_SIZE}x24 -nolisten tcp" "$0" "$@"
fi

export WINEARCH=win32 WINEDEBUG=${WINEDEBUG:--all} WINEDLLOVERRIDES="mscoree,mshtml="
WINEPREFIX=$(mktemp -d "${TMPDIR:-/tmp}/odlhost-wine.XXXXXX")
# The programs' process ids repeat in other sessions' prefixes: their files in /tmp are named
# after the session.
ODL_X11_SESSION=$(basename "$WINEPREFIX")
export WINEPREFIX ODL_X11_SESSION
finish() {
    wineserver -k 2>/dev/null || true
    if [ -f "$WINEPREFIX/pulse/pid" ]; then
        kill "$(cat "$WINEPREFIX/pulse/pid")" 2>/dev/null || true
    fi
    rm -rf "$WINEPREFIX"
}
trap finish EXIT

{
    wineboot -i
    wine reg add 'HKCU\Software\Wine\Explorer' /v Desktop /d Default /f
    wine reg add 'HKCU\Software\Wine\Explorer\Desktops' /v Default /d "$ODL_DESKTOP_SIZE" /f
    wine reg delete 'HKCU\Software\Wine\Drivers' /v Graphics /f || true
    if [ -n "${ODL_DPI:-}" ]; then
        wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$ODL_DPI" /f
    fi
    wineserver -w
} </dev/null >/dev/null 2>&1
# Wine's own Tahoma and Marlett, which the dialogs and the caption buttons are drawn with.
"$(dirname "${BASH_SOURCE[0]}")/../../scripts/wine_fonts.sh" "$WINEPREFIX"

# A sound output device as a person's machine has one, playing to nowhere at the sound's pace:
# a sound server of this session alone with a null sink. (ALSA's null device would not do: it
# takes sound five times faster than it plays.)
PULSE_SERVER="unix:$WINEPREFIX/pulse/native"
export PULSE_SERVER
HOME="$WINEPREFIX/pulse-home" XDG_RUNTIME_DIR="$WINEPREFIX" pulseaudio -n --daemonize=yes \
    --exit-idle-time=-1 --use-pid-file=yes --load="module-null-sink sink_name=nowhere" \
    --load="module-native-protocol-unix auth-anonymous=1 socket=$WINEPREFIX/pulse/native" \
    </dev/null >/dev/null 2>&1 || true

status=0
wine "$@" </dev/null || status=$?
exit $status
