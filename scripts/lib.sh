# Shared steps of ./run: installing, building, testing and summing up. Sourced, not run.

# Debian packages the tree needs to build and test both trees and the benchmarks, and to make
# the manual page and the Debian package (help2man, man-db, dpkg-dev and file). The LV2 and
# LADSPA plug-ins build against lv2-dev and ladspa-sdk and are tested in the hosts that load
# them (lilv-utils, lv2file, ffmpeg, sox, ladspa-sdk's applyplugin, jalv on a JACK server of
# jackd2's dummy driver, and Audacity through its script pipe) on speech from espeak-ng; sordi
# brings lv2_validate's sord_validate.
ODL_PACKAGES=(
    cmake ninja-build g++ pkg-config binutils
    g++-mingw-w64-i686 binutils-mingw-w64-i686
    wine wine32:i386 fonts-wine xvfb xauth pulseaudio
    libsndfile1-dev libfftw3-dev libpng-dev
    googletest libgtest-dev libbenchmark-dev
    sox xdotool imagemagick strace valgrind sound-theme-freedesktop
    lv2-dev sordi lilv-utils lv2file ladspa-sdk ffmpeg espeak-ng jalv jackd2 audacity ardour
    help2man man-db dpkg-dev file python3 python3-scipy
    clang libclang-rt-14-dev clang-format clang-tidy
)

# shellcheck source=scripts/formatting.sh
source "$(dirname "${BASH_SOURCE[0]}")/formatting.sh"
# shellcheck source=scripts/naming.sh
source "$(dirname "${BASH_SOURCE[0]}")/naming.sh"
# shellcheck source=scripts/include_layers.sh
source "$(dirname "${BASH_SOURCE[0]}")/include_layers.sh"
# shellcheck source=scripts/windows_bindings.sh
source "$(dirname "${BASH_SOURCE[0]}")/windows_bindings.sh"

ODL_LOG_DIR=build/logs
# Seconds one test executable may take before ctest stops it as hung.
ODL_TEST_TIMEOUT=600
declare -A ODL_BUILD_PIDS=()
declare -a ODL_SUITES=()
declare -A ODL_SUITE_LINE=()
ODL_TOTAL_PASSED=0
ODL_TOTAL_FAILED=0
ODL_TOTAL_SKIPPED=0

note() { echo "==> $*"; }
warn() { echo "run: $*" >&2; }

# ---------------------------------------------------------------- installing

package_installed() {
    dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q 'ok installed'
}

# Runs a command as root, its standard input empty: directly, or through sudo, which asks for a
# password on the terminal when ./run has one and never prompts when nobody can answer.
as_root() {
    if [ "$(id -u)" -eq 0 ]; then
        "$@" </dev/null
    elif command -v sudo >/dev/null; then
        if [ -t 0 ]; then sudo "$@" </dev/null; else sudo -n "$@" </dev/null; fi
    else
        warn "need root or sudo to install: $*"
        return 1
    fi
}

install_missing_packages() {
    if ! command -v dpkg-query >/dev/null; then
        warn "not a Debian system: install by hand: ${ODL_PACKAGES[*]}"
        return 0
    fi
    local missing=() p
    for p in "${ODL_PACKAGES[@]}"; do
        package_installed "$p" || missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return 0

    note "installing ${missing[*]}"
    if ! dpkg --print-foreign-architectures | grep -qx i386; then
        as_root dpkg --add-architecture i386
    fi
    local apt=(env DEBIAN_FRONTEND=noninteractive apt-get -y -q -o DPkg::Lock::Timeout=600
               -o Dpkg::Options::=--force-confdef -o Dpkg::Options::=--force-confold)
    as_root "${apt[@]}" update
    as_root "${apt[@]}" install "${missing[@]}"
}

# ---------------------------------------------------------------- building

# Configures every time, so that a changed preset takes effect; CMake keeps what did not change.
configure_preset() {
    local preset=$1
    cmake --preset "$preset" >"$ODL_LOG_DIR/$preset.configure.log" 2>&1 || {
        cat "$ODL_LOG_DIR/$preset.configure.log" >&2
        return 1
    }
}

# Configures and builds one preset in the foreground.
build_preset() {
    local preset=$1
    mkdir -p "$ODL_LOG_DIR"
    note "building $preset"
    configure_preset "$preset" && cmake --build --preset "$preset"
}

# Builds one preset in the background, its output in build/logs/PRESET.log.
start_build() {
    local preset=$1
    mkdir -p "$ODL_LOG_DIR"
    note "building $preset in the background (log: $ODL_LOG_DIR/$preset.log)"
    ( configure_preset "$preset" && cmake --build --preset "$preset" ) >"$ODL_LOG_DIR/$preset.log" 2>&1 &
    ODL_BUILD_PIDS[$preset]=$!
}

wait_build() {
    local preset=$1
    if wait "${ODL_BUILD_PIDS[$preset]}"; then
        note "built $preset"
        return 0
    fi
    warn "build $preset failed; the end of its log:"
    tail -n 60 "$ODL_LOG_DIR/$preset.log" >&2
    record_suite "$preset" "build failed" 0 1 0
    return 1
}

# ---------------------------------------------------------------- summing up

record_suite() {
    local suite=$1 text=$2 passed=$3 failed=$4 skipped=$5
    ODL_SUITES+=("$suite")
    ODL_SUITE_LINE[$suite]="$text"
    ODL_TOTAL_PASSED=$((ODL_TOTAL_PASSED + passed))
    ODL_TOTAL_FAILED=$((ODL_TOTAL_FAILED + failed))
    ODL_TOTAL_SKIPPED=$((ODL_TOTAL_SKIPPED + skipped))
}

# Records a check of the tree as a suite: passed when FAULTS (one a line) is empty, else each
# fault warned and the suite failed as "N FAULT_WORDS".
record_tree_check() {
    local suite=$1 passed_text=$2 fault_words=$3 faults=$4
    if [ -z "$faults" ]; then
        note "$passed_text"
        record_suite "$suite" "$passed_text" 1 0 0
        return 0
    fi
    local fault
    while read -r fault; do warn "$fault"; done <<<"$faults"
    record_suite "$suite" "$(wc -l <<<"$faults") $fault_words" 0 1 0
    return 1
}

# Prints "passed failed skipped" for the GoogleTest XML files given.
count_gtest_xml() {
    awk '
        function close_case() {
            if (!open) return
            if (failed) f++; else if (skipped) s++; else p++
            open = 0
        }
        /<testcase / {
            close_case()
            open = 1; failed = 0
            skipped = ($0 ~ /result="skipped"/ || $0 ~ /status="notrun"/)
        }
        /<failure/ { failed = 1 }
        END { close_case(); printf "%d %d %d\n", p, f, s }
    ' "$@" /dev/null
}

# Names of the ctest tests (executables) that failed, from ctest's JUnit file.
failed_ctest_names() {
    [ -f "$1" ] || return 0
    awk '/<testcase / && /status="fail"/ { match($0, /name="[^"]*"/); print substr($0, RSTART + 6, RLENGTH - 7) }' "$1"
}

# Sums up one ctest run from the GoogleTest XML files and ctest's own verdict: an executable that
# failed without a failing test in its XML (a crash, a sanitizer report at exit) counts once.
sum_up_suite() {
    local suite=$1 dir=$2 ctest_status=$3
    local results=("$dir"/test-results/*.xml)
    [ -e "${results[0]}" ] || results=()
    local passed failed skipped
    read -r passed failed skipped < <(count_gtest_xml "${results[@]}")

    local name extra=0
    while read -r name; do
        [ -n "$name" ] || continue
        local xml="$dir/test-results/$name.xml"
        if [ ! -f "$xml" ] || [ "$(count_gtest_xml "$xml" | cut -d' ' -f2)" -eq 0 ]; then
            warn "$suite: $name failed outside its test cases (crash or sanitizer report)"
            extra=$((extra + 1))
        fi
    done < <(failed_ctest_names "$dir/ctest-junit.xml")
    failed=$((failed + extra))
    if [ "$ctest_status" -ne 0 ] && [ "$failed" -eq 0 ]; then
        failed=1
    fi

    local ran=$((passed + failed))
    local text="$ran tests run in ${#results[@]} executables: $passed passed, $failed failed, $skipped skipped"
    if [ "$ran" -eq 0 ]; then
        text="ran no test"
        failed=$((failed + 1))
    fi
    record_suite "$suite" "$text" "$passed" "$failed" "$skipped"
    [ "$failed" -eq 0 ]
}

print_test_summary() {
    echo
    local suite
    for suite in "${ODL_SUITES[@]}"; do
        echo "suite $suite - ${ODL_SUITE_LINE[$suite]}"
    done
    local line="$ODL_TOTAL_PASSED passed, $ODL_TOTAL_FAILED failed"
    [ "$ODL_TOTAL_SKIPPED" -eq 0 ] || line+=", $ODL_TOTAL_SKIPPED skipped"
    echo "$line"
}

# ---------------------------------------------------------------- testing

run_ctest() {
    local dir=$1
    rm -rf "$dir/test-results" "$dir/ctest-junit.xml"
    ctest --test-dir "$dir" -j "$(nproc)" --timeout "$ODL_TEST_TIMEOUT" --output-on-failure \
        --output-junit ctest-junit.xml </dev/null
}

run_native_tests() {
    local preset=$1 status=0
    note "testing $preset"
    run_ctest "build/$preset" || status=$?
    sum_up_suite "$preset" "build/$preset" "$status"
}

# ---------------------------------------------------------------- fuzzing

ODL_FUZZ_TARGETS=(settings_text_fuzz payload_dialog_fuzz design_filter_fuzz sound_file_fuzz process_run_fuzz)

# The fuzz tree's ctest: each target replays its seeds and regression cases, then fuzzes briefly.
# A test is a target's run, so the suite counts ctest's own verdicts.
run_fuzz_suite() {
    local status=0
    note "testing fuzz (replays and brief runs)"
    run_ctest build/fuzz || status=$?
    local passed failed skipped
    read -r passed failed skipped < <(awk '
        /<testcase / { if ($0 ~ /status="fail"/) f++; else if ($0 ~ /status="(disabled|notrun)"/) s++; else p++ }
        END { printf "%d %d %d\n", p, f, s }' build/fuzz/ctest-junit.xml 2>/dev/null || echo "0 1 0")
    [ "$status" -ne 0 ] && [ "$failed" -eq 0 ] && failed=1
    local text="$((passed + failed)) target runs: $passed passed, $failed failed"
    [ "$skipped" -eq 0 ] || text+=", $skipped waiting for open faults (fuzz/pending)"
    record_suite fuzz "$text" "$passed" "$failed" "$skipped"
    [ "$failed" -eq 0 ]
}

# Every target for `seconds`, side by side, from its seeds and the corpus the earlier runs grew
# in build/fuzz/work; a line of executions and findings each. Findings become regression cases,
# or pending inputs for a target that has some (a fault still open).
fuzz_all_targets() {
    local seconds=$1 status=0 target
    local -A pids=()
    note "fuzzing ${#ODL_FUZZ_TARGETS[@]} targets for ${seconds}s each"
    for target in "${ODL_FUZZ_TARGETS[@]}"; do
        local keep="fuzz/regressions/$target"
        [ -n "$(ls -A "fuzz/pending/$target" 2>/dev/null)" ] && keep="fuzz/pending/$target"
        bash scripts/fuzz_target.sh fuzz "build/fuzz/bin/$target" "fuzz/corpus/$target" "$keep" \
            "build/fuzz/work/long/$target" "$seconds" long &
        pids[$target]=$!
    done
    for target in "${ODL_FUZZ_TARGETS[@]}"; do
        wait "${pids[$target]}" || status=1
    done
    for target in "${ODL_FUZZ_TARGETS[@]}"; do
        [ -d "fuzz/pending/$target" ] &&
            bash scripts/fuzz_target.sh pending "build/fuzz/bin/$target" "fuzz/pending/$target"
    done
    if [ $status -ne 0 ]; then
        warn "findings were kept in fuzz/regressions (./run test replays them) or fuzz/pending: commit them"
    fi
    return $status
}

# A fresh 32-bit Wine prefix for this run: no X server, no installer prompts, removed afterwards.
make_wine_prefix() {
    export WINEARCH=win32 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
    unset DISPLAY
    WINEPREFIX=$(mktemp -d "${TMPDIR:-/tmp}/odlflt-wine.XXXXXX")
    export WINEPREFIX
    trap drop_wine_prefix EXIT
    note "making the Wine prefix $WINEPREFIX"
    wineboot -i &&
        wine reg add 'HKCU\Software\Wine\Drivers' /v Graphics /d null /f &&
        wineserver -w &&
        scripts/wine_fonts.sh "$WINEPREFIX"
}

# One server, and Wine's own services, for every test process of the run. The services start
# here, outside ctest: started by a test they would hold its output pipe open, and ctest would
# wait for them.
start_wine_services() {
    wineserver -p &&
        wine reg query 'HKCU\Software\Wine\Drivers' /v Graphics
}

drop_wine_prefix() {
    if [ -n "${WINEPREFIX:-}" ] && [ -d "$WINEPREFIX" ]; then
        wineserver -k 2>/dev/null || true
        rm -rf "$WINEPREFIX"
    fi
}

run_windows_tests() {
    local status=0
    note "testing windows under Wine"
    if ! { make_wine_prefix && start_wine_services; } </dev/null >"$ODL_LOG_DIR/wine-prefix.log" 2>&1; then
        cat "$ODL_LOG_DIR/wine-prefix.log" >&2
        drop_wine_prefix
        record_suite windows "could not make a Wine prefix" 0 1 0
        return 1
    fi
    run_ctest build/windows || status=$?
    drop_wine_prefix
    sum_up_suite windows build/windows "$status"
}

# Every Windows product loads with nothing but system DLLs and our own libraries: the mingw
# runtime is linked statically.
ODL_OWN_DLLS='^(odlkrn32|odlusr32|odlsig32)\.dll$'
ODL_SYSTEM_DLLS='^(kernel32|user32|gdi32|advapi32|msvcrt|ucrtbase|comctl32|comdlg32|shell32|shlwapi|ole32|oleaut32|winmm|ws2_32|version|bcrypt|ntdll|api-ms-win-[a-z0-9-]+)\.dll$'

check_windows_imports() {
    local bin=${1:-build/windows/bin}
    local objdump=objdump
    command -v i686-w64-mingw32-objdump >/dev/null && objdump=i686-w64-mingw32-objdump
    local bad=0 file dll
    local products=("$bin/ODLFLT32.dll" "$bin/ODLKRN32.dll" "$bin/ODLUSR32.dll" "$bin/ODLSIG32.dll")
    local exe
    for exe in "$bin"/*.exe; do [ -e "$exe" ] && products+=("$exe"); done
    for file in "${products[@]}"; do
        if [ ! -f "$file" ]; then
            warn "missing Windows product $file"
            bad=1
            continue
        fi
        while read -r dll; do
            local lower=${dll,,}
            if [[ ! $lower =~ $ODL_OWN_DLLS && ! $lower =~ $ODL_SYSTEM_DLLS ]]; then
                warn "$(basename "$file") imports $dll"
                bad=1
            fi
        done < <("$objdump" -p "$file" | awk '/DLL Name:/ { print $3 }')
    done
    if [ $bad -eq 0 ]; then
        note "Windows products import only system DLLs and the host libraries"
        return 0
    fi
    record_suite windows-imports "a product imports a library it must not" 0 1 0
    return 1
}
