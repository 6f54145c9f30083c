#!/usr/bin/env bash
# Fails when a program's library search path (RUNPATH or RPATH) has an empty entry or one
# relative to the current directory. The dynamic loader reads both as the directory the
# program was started in: a library file of the right name there would be loaded, and a
# start in the folder of a network drive that stops answering would hang before main().
# Absolute entries and entries based on $ORIGIN (the program's own folder) are fine.
#   check_runpath.sh PROGRAM...
set -uo pipefail

status=0
for program in "$@"; do
    if ! dynamic=$(readelf -d "$program" 2>&1); then
        echo "FAIL: readelf cannot read $program: $dynamic"
        status=1
        continue
    fi
    faults=$(printf '%s\n' "$dynamic" | awk '
        match($0, /\((RUNPATH|RPATH)\)[^[]*\[/) {
            tag = substr($0, RSTART + 1, index($0, ")") - RSTART - 1)
            path = substr($0, RSTART + RLENGTH)
            sub(/\]$/, "", path)
            print "# " tag ": [" path "]"
            count = split(path, entries, ":")
            empty = count == 0
            for (i = 1; i <= count; i++) {
                if (entries[i] == "")
                    ++empty
                else if (entries[i] !~ /^(\/|\$ORIGIN|\$\{ORIGIN\})/)
                    print tag " entry \"" entries[i] "\" is relative to the current directory"
            }
            if (empty)
                print tag " has " empty " empty entries (each means the current directory)"
        }')
    [[ -n "$faults" ]] || faults="# no RUNPATH or RPATH"
    if grep -qv '^#' <<<"$faults"; then
        echo "FAIL: $program:"
        status=1
    else
        echo "ok: $program"
    fi
    printf '%s\n' "$faults" | sed 's/^/  /'
done
exit $status
