#!/usr/bin/env bash
# Registers Wine's own Tahoma and Marlett in a Wine prefix: scripts/wine_fonts.sh [PREFIX]
# (default $WINEPREFIX, else ~/.wine). A fresh prefix of the Debian packages knows neither, so
# every dialog is drawn in a fallback font and the caption buttons, drawn with Marlett's
# symbols, show as letters. The fonts come with Wine (package fonts-wine); they are linked into
# the prefix's Fonts folder and named in its font list, which Wine reads when it starts.
set -euo pipefail

PREFIX=${1:-${WINEPREFIX:-$HOME/.wine}}
FONTS_DIR="$PREFIX/drive_c/windows/Fonts"
REG_FILE="$PREFIX/system.reg"
if [ ! -f "$REG_FILE" ]; then
    echo "wine_fonts: $PREFIX is not a Wine prefix (no system.reg): run wineboot first" >&2
    exit 1
fi

# Where the packages put Wine's fonts: asked of dpkg, else the usual place.
wine_font() {
    local name=$1 found=""
    if command -v dpkg >/dev/null; then
        found=$(dpkg -L fonts-wine 2>/dev/null | grep -m1 "/$name\$" || true)
    fi
    [ -n "$found" ] || found=/usr/share/wine/fonts/$name
    if [ ! -f "$found" ]; then
        echo "wine_fonts: Wine's $name is not installed (Debian package fonts-wine)" >&2
        return 1
    fi
    echo "$found"
}

# Font list entries as regedit's text form: the name Windows gives each font, and its file.
entries=""
for font in "Tahoma:tahoma.ttf" "Tahoma Bold:tahomabd.ttf" "Marlett:marlett.ttf"; do
    name=${font%%:*}
    file=${font#*:}
    source=$(wine_font "$file")
    mkdir -p "$FONTS_DIR"
    ln -sf "$source" "$FONTS_DIR/$file"
    entries+="\"$name (TrueType)\"=\"$file\""$'\n'
done

# The prefix's registry is a text file; while no wineserver runs on the prefix, an added section
# is read at the next start, and the later of two equal sections wins.
WINEPREFIX=$PREFIX wineserver -w 2>/dev/null || true
printf '\n[Software\\\\Microsoft\\\\Windows NT\\\\CurrentVersion\\\\Fonts] 0\n%s' "$entries" >>"$REG_FILE"
