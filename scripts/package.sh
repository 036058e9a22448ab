#!/usr/bin/env bash
# Makes the Debian package of odlflt from a built native tree with CPack, then looks inside it:
# the files it holds, what it depends on, and the packaged tool run from an unpacked copy.
#
#   scripts/package.sh BUILD_DIR OUT_DIR
set -euo pipefail

build=$(cd "$1" && pwd)
mkdir -p "$2"
out=$(cd "$2" && pwd)

rm -f "$out"/odlflt_*.deb
(cd "$build" && cpack -G DEB -B "$out" >"$out/cpack.log") || { cat "$out/cpack.log" >&2; exit 1; }
rm -rf "$out/_CPack_Packages"
deb=$(ls "$out"/odlflt_*.deb)

echo "==> $deb"
dpkg-deb --field "$deb" Package Version Architecture Depends
dpkg-deb --contents "$deb" | awk '{ print "    " $6 }'
dpkg-deb --contents "$deb" | grep -q ' ./usr/share/bash-completion/completions/odlflt$' ||
    { echo "the package lacks the bash completion" >&2; exit 1; }

unpacked=$(mktemp -d)
trap 'rm -rf "$unpacked"' EXIT
dpkg-deb -x "$deb" "$unpacked"
(cd / && "$unpacked/usr/bin/odlflt" --version && "$unpacked/usr/bin/odlflt" list --names >/dev/null) ||
    { echo "the packaged odlflt does not run" >&2; exit 1; }
echo "==> the packaged odlflt runs from an unpacked copy"
