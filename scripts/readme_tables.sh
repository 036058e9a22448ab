#!/usr/bin/env bash
# Writes `odlflt params PROCESS --markdown` into the README between its markers
# "<!-- odlflt params PROCESS --markdown -->" and "<!-- end of the table -->", for every process.
#
#   scripts/readme_tables.sh ODLFLT
set -euo pipefail

tool=$1
readme=$(cd "$(dirname "$0")/.." && pwd)/README.md
for process in $("$tool" list --names); do
    table=$(mktemp)
    "$tool" params "$process" --markdown >"$table"
    awk -v start="<!-- odlflt params $process --markdown -->" -v table="$table" '
        $0 == start { print; while ((getline line < table) > 0) print line; skipping = 1; next }
        skipping && $0 == "<!-- end of the table -->" { skipping = 0 }
        !skipping { print }' "$readme" >"$readme.new"
    mv "$readme.new" "$readme"
    rm -f "$table"
done
