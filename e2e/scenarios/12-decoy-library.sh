#!/usr/bin/env bash
# Started in a folder that holds a library named like one the program links, the program
# loads the system's library all the same: its library search path never reaches the current
# directory, so it docks its icon and shows its strip as anywhere else.
source "$(dirname "$0")/../lib.sh"
e2e_begin "$@"
desktop_start

start_dir="$E2E_WORK/start"
mkdir -p "$start_dir"
decoy="$start_dir/libQt6Core.so.6"
require "a decoy libQt6Core.so.6 is built into the start folder" decoy_library "$decoy"
vantrel_start "$start_dir"

check "the tray icon docks in the notification area" wait_until 10 tray_icon_present
check "the strip appears" wait_until 5 strip_present

# The running program has not mapped the decoy, and the decoy never spoke.
decoy_unused() {
    vantrel_running && ! maps_file "$VT_PID" "$decoy" && ! grep -q "decoy library loaded" "$E2E_WORK/vantrel.log"
}
check "the program runs on without the decoy" decoy_unused
kill -TERM "$VT_PID"
vantrel_wait_exit 10
check_eq "SIGTERM ends it with status 0" 0 "$VT_STATUS"
