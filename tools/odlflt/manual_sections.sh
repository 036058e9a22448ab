#!/usr/bin/env bash
# The manual page's section on the EQs' controls, made from `odlflt help PROCESS` itself for
# help2man's --include: each process's table and worked examples, as the tool prints them.
#
#   manual_sections.sh ODLFLT OUT
set -euo pipefail

tool=$1
{
    echo "[EQ CONTROLS]"
    echo "Each process's controls, set as NAME=VALUE; the same text as odlflt help PROCESS."
    for process in $("$tool" list --names); do
        echo ".SS $process"
        echo ".nf"
        # Backslashes and lines that start with a dot or an apostrophe mean something to roff.
        "$tool" help "$process" | sed -e 's/\\/\\e/g' -e "s/^\([.']\)/\\\\\&\1/"
        echo ".fi"
    done
} >"$2"
