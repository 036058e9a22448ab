# The layers of the tree held in ./run test: no include points up them (include_layers.py says
# which order). Sourced by scripts/lib.sh.

check_include_layers() {
    local faults=""
    faults=$(git ls-files '*.c' '*.cpp' '*.h' | xargs python3 scripts/include_layers.py) || [ -n "$faults" ] ||
        faults="include_layers.py failed without naming an include"
    record_tree_check layers "every include follows the layers" "includes point against the layers" "$faults"
}
