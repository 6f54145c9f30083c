#!/usr/bin/env bash
# Installs what is missing (Debian 12, through sudo when not root), builds in Release and runs
# every test: the Qt Test suites through CTest, then the end-to-end scenarios on a virtual X
# desktop. Exits non-zero when anything fails.
set -uo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")" || exit 1
# shellcheck source=scripts/packages.sh
source scripts/packages.sh

vantrel_install_packages "${VANTREL_BUILD_PACKAGES[@]}" "${VANTREL_TEST_PACKAGES[@]}" \
    "${VANTREL_PACKAGING_PACKAGES[@]}" "${VANTREL_SANITIZER_PACKAGES[@]}" || exit 1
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
step "end-to-end scenarios" e2e/run_all.sh

# ---- AddressSanitizer + UndefinedBehaviorSanitizer pass: to be added here ----
# ---- short fuzz runs (tests/fuzz): to be added here ----

echo
if [[ ${#failed_steps[@]} -gt 0 ]]; then
    echo "test.sh: FAILED: ${failed_steps[*]}"
    exit 1
fi
echo "test.sh: all tests passed"
