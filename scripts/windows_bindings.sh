# How the Windows products bind to each other by name. Sourced by scripts/lib.sh.
#
# An editor's host libraries export their stdcall functions under plain names, so the plug-in must
# import exactly those names: the lists in src/abi/host_imports/ (one .def per host library),
# which the declarations in src/abi/host_*.h must match and which the plug-in's import table
# must equal. The stand-in host exports plain names only, so that a decorated import anywhere in
# the tree would fail under Wine as it fails in the editor.

ODL_HOST_LIBRARIES=(ODLKRN32 ODLUSR32 ODLSIG32)
declare -A ODL_HOST_HEADERS=(
    [ODLKRN32]="src/abi/host_kernel.h"
    [ODLUSR32]="src/abi/host_user.h"
    [ODLSIG32]="src/abi/host_signal.h src/abi/host_signal_fft.h"
)
declare -A ODL_HOST_API_MACRO=([ODLKRN32]=ODLKRN_API [ODLUSR32]=ODLUSR_API [ODLSIG32]=ODLSIG_API)

odl_objdump() {
    if command -v i686-w64-mingw32-objdump >/dev/null; then
        i686-w64-mingw32-objdump "$@"
    else
        objdump "$@"
    fi
}

# The names a PE file exports, one a line.
pe_exports() {
    odl_objdump -p "$1" | awk '
        /\[Ordinal\/Name Pointer\] Table/ { listing = 1; next }
        listing && /^\t\[/ { print $3; next }
        listing { listing = 0 }'
}

# The names a PE file imports from one DLL (case-insensitive), one a line.
pe_imports_from() {
    odl_objdump -p "$1" | awk -v dll="$2" '
        /DLL Name:/ { from = (tolower($3) == tolower(dll)); next }
        from && /^\t[0-9a-f]+\t/ { print $3 }'
}

# The entries of .def files, with their "@size" dropped unless asked to keep it.
def_entries() {
    awk '/^[ \t]+[A-Za-z_]/ { print $1 }' "$@"
}
def_names() {
    def_entries "$@" | sed 's/@[0-9]*$//'
}

# The functions a host header declares with the library's export macro.
declared_host_functions() {
    local macro=$1
    shift
    grep -hoE "^${macro}[^(]*\(" "$@" | sed -E 's/.*[ *]([A-Za-z_][A-Za-z_0-9]*)\($/\1/'
}

# Prints "LABEL: NAME" for each name in the first sorted list and not in the second.
report_missing() {
    local label=$1 have=$2 want=$3
    comm -23 <(sort -u <<<"$have" | sed '/^$/d') <(sort -u <<<"$want" | sed '/^$/d') |
        sed "s|^|$label: |"
}

# Checks one host library; prints one line per offending entry.
host_library_faults() {
    local bin=$1 dll=$2
    local list=src/abi/host_imports/$dll.def
    local own
    own=$(ls host/*/"${dll}_host.def" 2>/dev/null || true)
    local listed imported declared exported
    listed=$(def_names "$list")
    imported=$(pe_imports_from "$bin/ODLFLT32.dll" "$dll.dll")
    # shellcheck disable=SC2086
    declared=$(declared_host_functions "${ODL_HOST_API_MACRO[$dll]}" ${ODL_HOST_HEADERS[$dll]})
    exported=$(pe_exports "$bin/$dll.dll")

    grep '@' <<<"$imported" | sed "s|^|ODLFLT32.dll imports a decorated name from $dll.dll: |"
    report_missing "ODLFLT32.dll imports from $dll.dll a name missing from $list" "$imported" "$listed"
    report_missing "$list lists a name ODLFLT32.dll does not import" "$listed" "$imported"
    report_missing "${ODL_HOST_HEADERS[$dll]} declares a function missing from $list" "$declared" "$listed"
    report_missing "$list lists a function no header declares" "$listed" "$declared"

    grep '@' <<<"$exported" | sed "s|^|$dll.dll exports a decorated name: |"
    local promised
    # shellcheck disable=SC2086
    promised=$(def_names "$list" $own)
    report_missing "$dll.dll exports a name its .def files do not list" "$exported" "$promised"
    report_missing "$dll.dll does not export a name its .def files list" "$promised" "$exported"
}

# Faults of the whole set of Windows products, one line each.
windows_binding_faults() {
    local bin=$1 dll file
    local plugin_exports
    plugin_exports=$(pe_exports "$bin/ODLFLT32.dll")
    if [ "$plugin_exports" != "OndrelPlugIn" ]; then
        echo "ODLFLT32.dll must export exactly OndrelPlugIn; it exports: $(tr '\n' ' ' <<<"$plugin_exports")"
    fi
    # Shipped stripped, its symbols beside it and linked from it.
    if odl_objdump -h "$bin/ODLFLT32.dll" | grep -qE ' \.(debug_|stab)'; then
        echo "ODLFLT32.dll is not stripped"
    fi
    if ! odl_objdump -h "$bin/ODLFLT32.dll" | grep -q ' \.gnu_debuglink' ||
        ! odl_objdump -h "$bin/ODLFLT32.dll.debug" 2>/dev/null | grep -q ' \.debug_info'; then
        echo "ODLFLT32.dll has no debug link to its symbols in ODLFLT32.dll.debug"
    fi
    for dll in "${ODL_HOST_LIBRARIES[@]}"; do
        host_library_faults "$bin" "$dll"
    done
    # Every other product (the editor window, the test programs) binds by plain names too.
    for file in "$bin"/*.exe "$bin"/*.dll; do
        [ -e "$file" ] || continue
        for dll in "${ODL_HOST_LIBRARIES[@]}"; do
            pe_imports_from "$file" "$dll.dll" | grep '@' |
                sed "s|^|$(basename "$file") imports a decorated name from $dll.dll: |"
        done
    done
}

check_windows_bindings() {
    local bin=${1:-build/windows/bin}
    local faults
    faults=$(windows_binding_faults "$bin")
    if [ -z "$faults" ]; then
        note "ODLFLT32.dll exports OndrelPlugIn and imports the host libraries by their plain names"
        return 0
    fi
    while read -r line; do warn "$line"; done <<<"$faults"
    record_suite windows-bindings "$(wc -l <<<"$faults") binding faults" 0 1 0
    return 1
}
