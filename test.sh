#!/usr/bin/env bash
# Installs what is missing (Debian 12, through sudo when not root), builds in Release and runs
# every test, in this order:
#   1. the unit tests through CTest: the windows' behaviour on fakes (GoogleTest, no Qt), the
#      Linux system layer and the Qt toolkit (Qt Test, offscreen); then the style check: every
#      C++ file as .clang-format says, the sources clean under .clang-tidy's checks;
#   2. the end-to-end scenarios: the real program on a virtual X desktop (Xvfb, openbox,
#      trayer), driven with xdotool and a screen reader's view; screenshots go to
#      build/e2e-shots;
#   3. the unit tests again, built with AddressSanitizer and UndefinedBehaviorSanitizer;
#   4. the fuzz targets for a few seconds each;
#   5. the Windows program vantrel.exe, 64-bit and 32-bit (the 32-bit one tested where 32-bit
#      Wine could be installed): the shared behaviour tests and the Windows toolkit's tests
#      under Wine, the end-to-end scenarios of e2e/wine under Wine on the virtual desktop, and
#      the zip of each (tests/run_windows_tests.sh; screenshots in build/e2e-shots/wine-*).
# A failing stage does not stop the later ones. Exits non-zero when anything failed.
set -uo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")" || exit 1
# shellcheck source=scripts/packages.sh
source scripts/packages.sh

vantrel_install_packages "${VANTREL_BUILD_PACKAGES[@]}" "${VANTREL_TEST_PACKAGES[@]}" \
    "${VANTREL_PACKAGING_PACKAGES[@]}" "${VANTREL_STYLE_PACKAGES[@]}" \
    "${VANTREL_SANITIZER_PACKAGES[@]}" "${VANTREL_WINDOWS_PACKAGES[@]}" || exit 1
# 32-bit Wine is optional: without it the 32-bit Windows tests are skipped.
vantrel_install_i386_packages "${VANTREL_WINDOWS_I386_PACKAGES[@]}"
vantrel_ensure_locale de_DE.UTF-8 || exit 1
# The end-to-end tests read the program's own windows: no platform plugin may be forced.
unset QT_QPA_PLATFORM

failed_steps=()

# step NAME COMMAND...: runs one stage and notes it when it fails; the later stages run anyway.
step() {
    local name=$1
    shift
    echo
    echo "==> $name"
    if ! "$@"; then
        echo "==> $name: FAILED"
        failed_steps+=("$name")
    fi
}

echo "==> Release build"
if ! { cmake --preset release && cmake --build --preset release; }; then
    echo "==> Release build: FAILED"
    exit 1
fi

step "unit tests (Release)" ctest --preset release --output-on-failure
step "style (clang-format, clang-tidy)" scripts/check-style.sh build/release
step "end-to-end scenarios" e2e/run_all.sh

# The unit tests once more, built with AddressSanitizer and UndefinedBehaviorSanitizer; leaks
# count as failures. Only system libraries may be suppressed.
sanitized_tests() {
    cmake --preset asan && cmake --build --preset asan &&
        ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
        LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0" \
        UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
        ctest --preset asan --output-on-failure
}
step "unit tests (AddressSanitizer, UBSan)" sanitized_tests

# The fuzz targets, built with clang's libFuzzer, for a few seconds each from their seeds;
# FUZZ_SECONDS runs them longer.
fuzz_briefly() {
    local seconds=${FUZZ_SECONDS:-10} target corpus status=0
    cmake --preset fuzz >/dev/null && cmake --build --preset fuzz || return 1
    for target in fuzz_mount_table fuzz_number_format; do
        corpus="build/fuzz/corpus/$target"
        mkdir -p "$corpus"
        [[ $target == fuzz_mount_table ]] && cp -n tests/winapi/data/* "$corpus/" 2>/dev/null
        echo "-- $target for ${seconds} s"
        if ! (cd build/fuzz && "tests/fuzz/$target" -max_total_time="$seconds" "corpus/$target" \
                >"$target.log" 2>&1); then
            status=1
            tail -n 40 "build/fuzz/$target.log"
        fi
        grep -E '^Done [0-9]+ runs' "build/fuzz/$target.log" || true
    done
    return $status
}
step "fuzz targets" fuzz_briefly

# The Windows program cross-built with mingw-w64 and tested under Wine.
step "Windows program under Wine" tests/run_windows_tests.sh

echo
if [[ ${#failed_steps[@]} -gt 0 ]]; then
    echo "test.sh: FAILED: ${failed_steps[*]}"
    exit 1
fi
echo "test.sh: all tests passed"
