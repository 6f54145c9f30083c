#!/usr/bin/env bash
# Builds the toolkit-free core and its test runner for Windows with mingw-w64 and runs it under
# Wine: 64-bit in build/win64; 32-bit in build/win32, where the i686 compiler is installed
# (compiling it checks the 32-bit record layouts), run only where 32-bit Wine is installed.
# Installs nothing: it needs mingw-w64, wine64 and googletest (Debian packages).
# Exits non-zero when a build or a test fails.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
jobs="$(nproc 2>/dev/null || echo 2)"
started=$SECONDS

# build <width> <toolchain file> [target]: configures and builds the core and tst_core.exe,
# or only the given target.
build() {
    local dir="$root/build/$1"
    echo "== Windows $1: build ($2)"
    mkdir -p "$dir"
    cmake -S "$root" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVANTREL_CORE_ONLY=ON \
        -DCMAKE_TOOLCHAIN_FILE="$root/cmake/$2" >"$dir/configure.log" 2>&1 \
        || { cat "$dir/configure.log"; return 1; }
    cmake --build "$dir" -j "$jobs" ${3:+--target "$3"}
}

# run <width> <wine loader> [WINEARCH]: runs tst_core.exe under Wine in the build folder's
# own prefix, headless, with Wine's Mono and Gecko installers turned off.
run() {
    local dir="$root/build/$1"
    echo "== Windows $1: tests under Wine ($("$2" --version 2>/dev/null || echo wine))"
    (
        unset DISPLAY WAYLAND_DISPLAY
        export WINEPREFIX="$dir/wineprefix" WINEDLLOVERRIDES="mscoree,mshtml=" WINEDEBUG=-all
        if [[ -n "${3:-}" ]]; then
            export WINEARCH="$3"
        fi
        # Makes the prefix on the first run, or brings it up to date; a prefix whose making was
        # interrupted (no system registry yet) is made afresh.
        if [[ -d "$WINEPREFIX" && ! -s "$WINEPREFIX/system.reg" ]]; then
            rm -rf "$WINEPREFIX"
        fi
        "$2" wineboot --init >/dev/null 2>&1 || true
        # A volume label for C:, which Wine reads from this file, so the drive list shows one.
        printf 'VANTREL' >"$WINEPREFIX/drive_c/.windows-label"
        status=0
        # Wine notes on stderr that the host's root device (its Z:) has no readable label.
        "$2" "$dir/tests/core/tst_core.exe" --gtest_brief=1 \
            2> >(grep -v '^wine: Read access denied for device' >&2) || status=$?
        wineserver -k >/dev/null 2>&1 || true
        exit "$status"
    )
}

status=0

if [[ ! -x /usr/lib/wine/wine64 ]]; then
    echo "== Windows: 64-bit Wine (/usr/lib/wine/wine64, package wine64) is not installed" >&2
    exit 1
fi
build win64 mingw-w64-x86_64.cmake
run win64 /usr/lib/wine/wine64 || status=1

if command -v i686-w64-mingw32-g++-posix >/dev/null; then
    if [[ -x /usr/lib/wine/wine ]]; then
        build win32 mingw-w64-i686.cmake
        run win32 /usr/lib/wine/wine win32 || status=1
    else
        build win32 mingw-w64-i686.cmake vantrel_core
        echo "== Windows win32: core built (32-bit record layouts checked); tests not run:" \
             "32-bit Wine (wine32:i386) is not installed"
    fi
else
    echo "== Windows win32: skipped: the i686 compiler (i686-w64-mingw32-g++-posix) is not installed"
fi

echo "== Windows part: $((SECONDS - started)) s, $([[ $status -eq 0 ]] && echo passed || echo FAILED)"
exit "$status"
