# The layers of the tree held in ./run test: no include points up them (include_layers.py says
# which order). Sourced by scripts/lib.sh.

check_include_layers() {
    local faults
    if faults=$(git ls-files '*.c' '*.cpp' '*.h' | xargs python3 scripts/include_layers.py); then
        note "every include follows the layers"
        record_suite layers "every include follows the layers" 1 0 0
        return 0
    fi
    local fault
    while read -r fault; do warn "$fault"; done <<<"$faults"
    record_suite layers "$(wc -l <<<"$faults") includes point against the layers" 0 1 0
    return 1
}
