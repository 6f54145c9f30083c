#!/usr/bin/env bash
# Another program holds the program's bus name and answers its call, but shows nothing: a
# start says so on standard error and ends with status 1, rather than ending as if the
# running program had shown its setup window.
source "$(dirname "$0")/../lib.sh"
e2e_begin "$@"
desktop_start

mount_point=$(mount_tmpfs 1m)
/usr/bin/python3 "$E2E_DIR/name_squatter.py" >"$E2E_WORK/squatter.out" 2>>"$E2E_WORK/squatter.log" &
squatter=$!
track_pid "$squatter"
require "another program takes the bus name" wait_until 10 grep -q ready "$E2E_WORK/squatter.out"

vantrel_start "$mount_point"
vantrel_wait_exit 10
check_eq "the start ends with status 1" 1 "$VT_STATUS"
check "and says that the name's holder shows no window" \
    grep -q "process $squatter, which holds the bus name io.github.vantrel.Vantrel, answered but shows no window" \
    "$E2E_WORK/vantrel.log"
check "it shows no window of its own" no_window_titled "Form1"

# The real program holding the name: a second start hands over and ends with status 0.
stop_pid "$squatter"
vantrel_start "$mount_point"
first=$VT_PID
require "the program starts" wait_until 10 strip_present
said_before=$(wc -l <"$E2E_WORK/vantrel.log")
vantrel_start "$mount_point"
vantrel_wait_exit 15
check_eq "a second start ends with status 0" 0 "$VT_STATUS"
check "and says nothing of a window not shown" \
    test -z "$(tail -n +$((said_before + 1)) "$E2E_WORK/vantrel.log" | grep 'shows no window')"
VT_PID=$first
check "the first program runs on" vantrel_running
