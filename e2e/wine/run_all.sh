#!/usr/bin/env bash
# Runs the Wine end-to-end scenarios against one Windows build of the program and ends with
# the line "E2E (Wine, <width>): N passed, M failed" (counted in checks); exits non-zero when
# anything failed.
#
#   VANTREL_BIN=build/win64/vantrel.exe e2e/wine/run_all.sh          every scenario
#   VANTREL_BIN=build/win32/vantrel.exe e2e/wine/run_all.sh strip     those named with a word
#
# Environment as for e2e/run_all.sh: E2E_TIMEOUT_SCALE, E2E_SHOTS (default
# build/e2e-shots/wine-<width>), E2E_SCENARIO_TIMEOUT (default 300); WINE_TEMPLATE_ROOT (where
# the Wine prefixes are made once, default build/wine).
set -uo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$(cd "$here/../.." && pwd)"
# shellcheck source-path=SCRIPTDIR source=../lib.sh
source "$here/../lib.sh"
# shellcheck source-path=SCRIPTDIR source=../lib_wine.sh
source "$here/../lib_wine.sh"

main() {
    local bin="${VANTREL_BIN:-$root/build/win64/vantrel.exe}"
    local width=""
    local missing=() tool
    for tool in Xvfb openbox trayer xdotool xprop xwininfo xmessage import convert dbus-daemon unshare \
        x86_64-w64-mingw32-gcc-posix; do
        command -v "$tool" >/dev/null 2>&1 || missing+=("$tool")
    done
    if [[ ${#missing[@]} -gt 0 ]]; then
        echo "e2e (Wine): missing tools: ${missing[*]} (./test.sh installs them)" >&2
        echo "E2E (Wine): 0 passed, 1 failed"
        return 1
    fi
    if [[ ! -f "$bin" ]]; then
        echo "e2e (Wine): no program at $bin (build it first)" >&2
        echo "E2E (Wine): 0 passed, 1 failed"
        return 1
    fi
    if ! width=$(wine_exe_arch "$bin"); then
        echo "e2e (Wine): $bin is not a Windows program" >&2
        echo "E2E (Wine): 0 passed, 1 failed"
        return 1
    fi
    export VANTREL_BIN="$bin"

    local scenarios=() scenario name word
    for scenario in "$here"/scenarios/*.sh; do
        name="$(basename "$scenario" .sh)"
        if [[ $# -eq 0 ]]; then
            scenarios+=("$scenario")
            continue
        fi
        for word in "$@"; do
            [[ "$name" == *"$word"* ]] && {
                scenarios+=("$scenario")
                break
            }
        done
    done
    if [[ ${#scenarios[@]} -eq 0 ]]; then
        echo "e2e (Wine): no scenario matches: $*" >&2
        echo "E2E (Wine, $width): 0 passed, 1 failed"
        return 1
    fi

    local results
    results="$(mktemp /tmp/vt-e2e-wine-results.XXXXXX)"
    # shellcheck disable=SC2064  # the file's name is fixed now
    trap "rm -f '$results'" EXIT
    export E2E_RESULTS="$results"

    local passed=0 failed=0 failed_scenarios=() lines_before status scenario_passed scenario_failed
    for scenario in "${scenarios[@]}"; do
        name="$(basename "$scenario" .sh)"
        lines_before=$(wc -l <"$results")
        timeout --kill-after=15 "${E2E_SCENARIO_TIMEOUT:-300}" "$scenario" </dev/null
        status=$?
        if [[ $(wc -l <"$results") -eq "$lines_before" ]]; then
            echo "not ok - $name ended with status $status before reporting"
            echo "0 1" >>"$results"
        fi
        read -r scenario_passed scenario_failed < <(tail -n 1 "$results")
        if [[ $status -ne 0 && $scenario_failed -eq 0 ]]; then
            echo "not ok - $name ended with status $status"
            scenario_failed=1
        fi
        passed=$((passed + scenario_passed))
        failed=$((failed + scenario_failed))
        [[ $scenario_failed -gt 0 ]] && failed_scenarios+=("$name")
    done

    [[ ${#failed_scenarios[@]} -gt 0 ]] && echo "Scenarios with failures: ${failed_scenarios[*]}"
    echo "E2E (Wine, $width): $passed passed, $failed failed"
    [[ $failed -eq 0 ]]
}

main "$@"
exit $?
