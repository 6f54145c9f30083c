#!/usr/bin/env bash
# Builds the Windows program vantrel.exe and its test runners with mingw-w64 and tests them
# under Wine, for each width whose Wine is installed: 64-bit in build/win64, 32-bit in
# build/win32 (32-bit Wine is the package wine32:i386; without it the 32-bit program is built,
# which checks the 32-bit record layouts, and the script says that its tests are not run).
#   0. the program's PE header: Windows 6.0 as the OS and subsystem version it needs;
#   1. tst_core.exe: the windows' shared behaviour on the fakes, and the real system calls;
#   2. tst_win32_toolkit.exe: the Windows toolkit against the real controls (on a private
#      Xvfb display);
#   3. the end-to-end scenarios of e2e/wine on a virtual desktop (Xvfb, openbox, trayer);
#   4. the zip of the program, build/<width>/vantrel-<version>-<width>.zip.
# Installs nothing: it needs mingw-w64, wine64, googletest, fonts-wine and the tools of the
# end-to-end tests (Debian packages; ./test.sh installs them). Exits non-zero when a build or
# a test fails. Words given on the command line choose end-to-end scenarios by name.
set -uo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
jobs="$(nproc 2>/dev/null || echo 2)"
started=$SECONDS
failed=()

# build <width> <toolchain file> [target]: configures and builds the program and its test
# runners, or only the given target.
build() {
    local dir="$root/build/$1"
    echo "== Windows $1: build ($2)"
    mkdir -p "$dir"
    cmake -S "$root" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVANTREL_CORE_ONLY=OFF \
        -DCMAKE_TOOLCHAIN_FILE="$root/cmake/$2" >"$dir/configure.log" 2>&1 ||
        {
            cat "$dir/configure.log"
            return 1
        }
    cmake --build "$dir" -j "$jobs" ${3:+--target "$3"}
}

# wine_in <width> <wine loader> <WINEARCH> COMMAND...: runs a Windows program in the build
# folder's own prefix, with Wine's Mono and Gecko installers turned off. The prefix is made
# on the first run; one whose making was interrupted (no system registry yet) is made afresh.
wine_in() {
    local dir="$root/build/$1" loader=$2 arch=$3
    shift 3
    (
        export WINEPREFIX="$dir/wineprefix" WINEARCH="$arch" WINEDEBUG=-all
        export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
        if [[ -d "$WINEPREFIX" && ! -s "$WINEPREFIX/system.reg" ]]; then
            rm -rf "$WINEPREFIX"
        fi
        env -u DISPLAY "$loader" wineboot --init >/dev/null 2>&1 || true
        # A volume label for C:, which Wine reads from this file, so the drive list shows one.
        printf 'VANTREL' >"$WINEPREFIX/drive_c/.windows-label"
        status=0
        # Wine notes on stderr that the host's root device (its Z:) has no readable label.
        "$loader" "$@" 2> >(grep -v '^wine: Read access denied for device' >&2) || status=$?
        "$(dirname "$loader")/wineserver" -k >/dev/null 2>&1 || true
        exit "$status"
    )
}

# on_display COMMAND...: runs the command with DISPLAY on a private Xvfb of its own.
on_display() {
    local number pid status=0
    number="$(mktemp /tmp/vt-windows-display.XXXXXX)"
    Xvfb -displayfd 9 -screen 0 1024x768x24 -nolisten tcp -noreset 9>"$number" >/dev/null 2>&1 &
    pid=$!
    for _ in $(seq 100); do
        [[ -s "$number" ]] && break
        sleep 0.1
    done
    if [[ ! -s "$number" ]]; then
        echo "== Xvfb did not start" >&2
        kill "$pid" 2>/dev/null
        rm -f "$number"
        return 1
    fi
    DISPLAY=":$(head -n 1 "$number")" "$@" || status=$?
    kill "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
    rm -f "$number"
    return "$status"
}

# test_width <width> <wine loader> <WINEARCH> [scenario words]: the three test stages and the
# zip of one build.
test_width() {
    local width=$1 loader=$2 arch=$3 dir="$root/build/$1" stage_started
    shift 3
    stage_started=$SECONDS
    echo "== Windows $width: the PE header"
    "$root/tests/win32/check_pe_versions.sh" "$dir/vantrel.exe" || failed+=("$width PE header")
    echo "== Windows $width: tst_core.exe under Wine ($("$loader" --version 2>/dev/null || echo wine))"
    (unset DISPLAY WAYLAND_DISPLAY && wine_in "$width" "$loader" "$arch" "$dir/tests/core/tst_core.exe" --gtest_brief=1) ||
        failed+=("$width tst_core")
    echo "== Windows $width: tst_win32_toolkit.exe under Wine, on Xvfb"
    on_display wine_in "$width" "$loader" "$arch" "$dir/tests/win32/tst_win32_toolkit.exe" --gtest_brief=1 ||
        failed+=("$width tst_win32_toolkit")
    echo "== Windows $width: unit tests took $((SECONDS - stage_started)) s"
    stage_started=$SECONDS
    echo "== Windows $width: end-to-end scenarios under Wine"
    VANTREL_BIN="$dir/vantrel.exe" "$root/e2e/wine/run_all.sh" "$@" || failed+=("$width end-to-end")
    echo "== Windows $width: end-to-end scenarios took $((SECONDS - stage_started)) s"
    cmake --build "$dir" --target zip >/dev/null || failed+=("$width zip")
    echo "== Windows $width: $(cd "$dir" && ls vantrel-*.zip 2>/dev/null)"
}

if [[ ! -x /usr/lib/wine/wine64 ]]; then
    echo "== Windows: 64-bit Wine (/usr/lib/wine/wine64, package wine64) is not installed" >&2
    exit 1
fi
if build win64 mingw-w64-x86_64.cmake; then
    test_width win64 /usr/lib/wine/wine64 win64 "$@"
else
    failed+=("win64 build")
fi

if ! command -v i686-w64-mingw32-g++-posix >/dev/null; then
    echo "== Windows win32: skipped: the i686 compiler (i686-w64-mingw32-g++-posix) is not installed"
elif [[ -x /usr/lib/wine/wine ]]; then
    if build win32 mingw-w64-i686.cmake; then
        test_width win32 /usr/lib/wine/wine win32 "$@"
    else
        failed+=("win32 build")
    fi
else
    if build win32 mingw-w64-i686.cmake vantrel; then
        "$root/tests/win32/check_pe_versions.sh" "$root/build/win32/vantrel.exe" || failed+=("win32 PE header")
        echo "== Windows win32: vantrel.exe built (32-bit record layouts checked); its tests not run:" \
            "32-bit Wine (wine32:i386) is not installed"
    else
        failed+=("win32 build")
    fi
fi

if [[ ${#failed[@]} -gt 0 ]]; then
    echo "== Windows part: $((SECONDS - started)) s, FAILED: ${failed[*]}"
    exit 1
fi
echo "== Windows part: $((SECONDS - started)) s, passed"
