#!/usr/bin/env bash
# The notification area's host quits and starts again (a panel restart), ten times: the
# icon comes back each time. Started with no notification area, the program docks its icon
# as soon as one appears.
source "$(dirname "$0")/../lib.sh"
e2e_begin "$@"
desktop_start

mount_point=$(mount_tmpfs 1m)
vantrel_start "$mount_point"
require "the tray icon docks" wait_until 10 tray_icon_present

for round in 1 2 3 4 5 6 7 8 9 10; do
    tray_host_stop
    tray_host_start
    check "restart $round of the tray host: the icon is back within 2 s" wait_until 2 tray_icon_present
done
check "the program runs on" vantrel_running

kill -TERM "$VT_PID"
vantrel_wait_exit 10
check_eq "SIGTERM ends the program with status 0" 0 "$VT_STATUS"

# No notification area at start.
tray_host_stop
vantrel_start "$mount_point"
check "without a tray the program starts and measures" \
    wait_until 5 has_window_titled "Free on RAM Disk $mount_point = 1. MB"
sleep 1
check "it runs on without a tray" vantrel_running
tray_host_start
check "the icon docks within 2 s of the tray host appearing" wait_until 2 tray_icon_present

kill -TERM "$VT_PID"
vantrel_wait_exit 10
check_eq "SIGTERM ends the program with status 0" 0 "$VT_STATUS"
