#!/usr/bin/env bash
# Runs the end-to-end scenarios against the built program and ends with the line
# "E2E: N passed, M failed" (counted in checks); exits non-zero when anything failed.
#
#   e2e/run_all.sh                 every scenario in e2e/scenarios, in name order
#   e2e/run_all.sh strip menus     only the scenarios whose names contain these words
#
# Environment: VANTREL_BIN (default build/release/vantrel), E2E_TIMEOUT_SCALE (stretches
# every wait, e.g. 4 for a sanitizer build), E2E_SHOTS (where screenshots go, default build/e2e-shots;
# scripts/refresh-screenshots.sh writes the README's into docs/),
# E2E_SCENARIO_TIMEOUT (seconds one scenario may take, default 300).
set -uo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
# shellcheck source=lib.sh
source "$here/lib.sh"

# Everything runs from one call on the last line: bash has read the whole file before it
# starts, so an edit during a run cannot derail it.
main() {
    missing=()
    for tool in Xvfb openbox trayer lxqt-panel xfce4-panel xdotool xprop xwininfo xmessage import dbus-daemon \
        dbus-monitor unshare cc pkg-config; do
        command -v "$tool" >/dev/null 2>&1 || missing+=("$tool")
    done
    if [[ ${#missing[@]} -gt 0 ]]; then
        echo "e2e: missing tools: ${missing[*]} (./test.sh installs them)" >&2
        echo "E2E: 0 passed, 1 failed"
        return 1
    fi
    if [[ ! -x "$VANTREL_BIN" ]]; then
        echo "e2e: no program at $VANTREL_BIN (build it first)" >&2
        echo "E2E: 0 passed, 1 failed"
        return 1
    fi
    if ! hangfs_build; then
        echo "e2e: could not build the FUSE stand-in (e2e/fusefs/hangfs.c)" >&2
        echo "E2E: 0 passed, 1 failed"
        return 1
    fi

    scenarios=()
    for scenario in "$here"/scenarios/*.sh; do
        name="$(basename "$scenario" .sh)"
        if [[ $# -eq 0 ]]; then
            scenarios+=("$scenario")
            continue
        fi
        for word in "$@"; do
            [[ "$name" == *"$word"* ]] && { scenarios+=("$scenario"); break; }
        done
    done

    if [[ ${#scenarios[@]} -eq 0 ]]; then
        echo "e2e: no scenario matches: $*" >&2
        echo "E2E: 0 passed, 1 failed"
        return 1
    fi

    results="$(mktemp /tmp/vt-e2e-results.XXXXXX)"
    trap 'rm -f "$results"' EXIT
    export E2E_RESULTS="$results"

    passed=0
    failed=0
    failed_scenarios=()
    for scenario in "${scenarios[@]}"; do
        name="$(basename "$scenario" .sh)"
        lines_before=$(wc -l <"$results")
        timeout --kill-after=15 "${E2E_SCENARIO_TIMEOUT:-300}" "$scenario" </dev/null
        status=$?
        if [[ $(wc -l <"$results") -eq "$lines_before" ]]; then
            # The scenario died before it could count (a timeout, a crash of the harness).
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
        if [[ $scenario_failed -gt 0 ]]; then
            failed_scenarios+=("$name")
        fi
    done

    if [[ ${#failed_scenarios[@]} -gt 0 ]]; then
        echo "Scenarios with failures: ${failed_scenarios[*]}"
    fi
    echo "E2E: $passed passed, $failed failed"
    [[ $failed -eq 0 ]]
}

main "$@"; exit $?
