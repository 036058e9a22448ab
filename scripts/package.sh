#!/usr/bin/env bash
# Makes the Debian package of odlflt from a built native tree with CPack, then looks inside it:
# the files it holds, what it depends on, the packaged tool run from an unpacked copy and the
# packaged plug-ins loaded by their hosts; and installs and removes it in a dpkg database of its
# own, after which nothing of it may be left (no "rc" state waiting for a purge).
#
#   scripts/package.sh BUILD_DIR OUT_DIR
set -euo pipefail

build=$(cd "$1" && pwd)
mkdir -p "$2"
out=$(cd "$2" && pwd)

rm -f "$out"/odlflt_*.deb
(cd "$build" && cpack -G DEB -B "$out" >"$out/cpack.log" 2>&1) || { cat "$out/cpack.log" >&2; exit 1; }
rm -rf "$out/_CPack_Packages"
deb=$(ls "$out"/odlflt_*.deb)

echo "==> $deb"
dpkg-deb --field "$deb" Package Version Architecture Depends Suggests
# Read whole before they are searched: grep -q would end the pipe early, and pipefail with it.
contents=$(dpkg-deb --contents "$deb")
awk '{ print "    " $6 }' <<<"$contents"
grep -q ' ./usr/share/bash-completion/completions/odlflt$' <<<"$contents" ||
    { echo "the package lacks the bash completion" >&2; exit 1; }

unpacked=$(mktemp -d)
trap 'rm -rf "$unpacked"' EXIT
dpkg-deb -x "$deb" "$unpacked"
(cd / && "$unpacked/usr/bin/odlflt" --version && "$unpacked/usr/bin/odlflt" list --names >/dev/null) ||
    { echo "the packaged odlflt does not run" >&2; exit 1; }
echo "==> the packaged odlflt runs from an unpacked copy"
# The plug-ins as hosts find them in the package: the LV2 bundle (lv2ls needs lilv-utils) and the
# LADSPA library (analyseplugin needs ladspa-sdk), each with the packaged host libraries.
if command -v lv2ls >/dev/null; then
    LV2_PATH="$unpacked/usr/lib/lv2" lv2ls | grep -x 'urn:odlflt:lv2:graphic_stereo' >/dev/null ||
        { echo "the packaged LV2 bundle does not load" >&2; exit 1; }
    echo "==> the packaged LV2 bundle loads"
fi
if command -v analyseplugin >/dev/null; then
    analyseplugin "$unpacked/usr/lib/ladspa/odlflt.so" | grep 'paragraphic_stereo' >/dev/null ||
        { echo "the packaged LADSPA library does not load" >&2; exit 1; }
    echo "==> the packaged LADSPA library loads"
fi

# A root and a database of their own: the system's packages are never touched.
root="$unpacked/root" admin="$unpacked/admin"
mkdir -p "$root" "$admin/info" "$admin/updates" "$admin/triggers"
touch "$admin/status" "$admin/available"
# The database holds none of the packages it depends on: dpkg says so, and goes on as told.
private_dpkg() {
    dpkg --admindir="$admin" --instdir="$root" --force-not-root --force-depends --force-script-chrootless \
        --log=/dev/null "$@" >"$unpacked/dpkg.log" 2>&1 || { cat "$unpacked/dpkg.log" >&2; exit 1; }
}
private_dpkg -i "$deb"
private_dpkg -r odlflt
left=$(dpkg-query --admindir="$admin" -W -f='${db:Status-Abbrev}' odlflt 2>/dev/null || true)
if [ -n "$left" ]; then
    echo "after dpkg -r the package is still known to dpkg as '$left' (it should be gone)" >&2
    exit 1
fi
if [ -n "$(find "$root" -type f)" ]; then
    echo "dpkg -r left files behind:" >&2
    find "$root" -type f >&2
    exit 1
fi
echo "==> dpkg -r removes the package completely"
