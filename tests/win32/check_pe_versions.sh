#!/usr/bin/env bash
# check_pe_versions.sh EXE...: each Windows program's PE header names Windows 6.0 (Vista) as
# both the operating system and the subsystem version it needs, which its imports require.
# Prints one line per program and exits non-zero when one says otherwise.
set -uo pipefail

status=0
for exe in "$@"; do
    versions=$(x86_64-w64-mingw32-objdump -p "$exe" 2>/dev/null |
        awk '$1 ~ /^(Major|Minor)(OSystem|Subsystem)Version$/ { v[$1] = $2 }
            END { printf "%s.%s %s.%s", v["MajorOSystemVersion"], v["MinorOSystemVersion"],
                  v["MajorSubsystemVersion"], v["MinorSubsystemVersion"] }')
    if [[ "$versions" == "6.0 6.0" ]]; then
        echo "ok - $exe needs Windows 6.0 (OS and subsystem version)"
    else
        echo "not ok - $exe: OS and subsystem version [$versions], expected [6.0 6.0]"
        status=1
    fi
done
exit "$status"
