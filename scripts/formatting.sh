# The tree's one C++ style (.clang-format at its top), applied and checked. Sourced by
# scripts/lib.sh.

# Every C and C++ source of the tree, tests, tools and fuzz targets included.
formatted_sources() {
    git ls-files '*.c' '*.cpp' '*.h'
}

format_sources() {
    note "formatting $(formatted_sources | wc -l) sources"
    formatted_sources | xargs clang-format -i
}

# Names each file that the formatter would change.
check_format() {
    local strays
    strays=$(formatted_sources | xargs clang-format --dry-run 2>&1 |
        sed -nE 's/^([^:]+):[0-9]+:[0-9]+: warning: .*clang-format-violations.*/\1/p' | sort -u)
    if [ -z "$strays" ]; then
        note "every source keeps the tree's style"
        return 0
    fi
    local file
    while read -r file; do warn "$file strays from .clang-format (./run format mends it)"; done <<<"$strays"
    record_suite format "$(wc -l <<<"$strays") sources stray from .clang-format" 0 1 0
    return 1
}
