# The tree's naming (.clang-tidy at its top: readability-identifier-naming), checked beside its
# formatting. Sourced by scripts/lib.sh.

# Every source of the tree that the native tree compiles, but the headless Win32 layer, which
# keeps Win32's own names; the headers come along through the sources that include them.
named_sources() {
    python3 - "$1/compile_commands.json" "$ROOT" <<'PY'
import json, sys
root = sys.argv[2] + "/"
files = {entry["file"] for entry in json.load(open(sys.argv[1]))}
for name in sorted(files):
    if name.startswith(root) and not name.startswith((root + "win32/", root + "build/")):
        print(name)
PY
}

# Names each identifier that strays from the naming, with its file and line; needs the native
# tree built (its compile commands and generated sources).
check_naming() {
    local tree=build/native strays
    strays=$(named_sources "$tree" | xargs -P "$(nproc)" -n 8 clang-tidy -p "$tree" --quiet 2>/dev/null |
        grep 'readability-identifier-naming' | sed "s|^$ROOT/||" | sort -u || true)
    record_tree_check naming "every name follows the tree's naming" "names stray from .clang-tidy's naming" "$strays"
}
