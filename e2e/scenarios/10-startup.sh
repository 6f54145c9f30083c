#!/usr/bin/env bash
# Start-up on a 1 MiB RAM disk: the icon docks, the setup window's title becomes the
# free-space line, a double-click on the icon shows it in a box, SIGTERM ends cleanly.
source "$(dirname "$0")/../lib.sh"
e2e_begin "$@"
desktop_start

mount_point=$(mount_tmpfs 1m)
vantrel_start "$mount_point"

check "the tray icon docks in the notification area" wait_until 10 tray_icon_present
check "a window of the program appears" wait_until 10 has_vantrel_window
expected="Free on RAM Disk $mount_point = 1. MB"
check "the setup window's title becomes \"$expected\" within 3 s" wait_until 3 has_window_titled "$expected"

click_tray_icon 1 2
check "a double-click on the tray icon opens a window titled \"Vantrel\"" wait_until 5 has_window_titled "Vantrel"
answer_box "Vantrel"
check "the box closes on Return" wait_until 5 no_window_titled "Vantrel"
check "the program runs on after the box closed" vantrel_running

kill -TERM "$VT_PID"
vantrel_wait_exit 10
check_eq "SIGTERM ends the program with status 0" 0 "$VT_STATUS"
check "no icon is left in the tray" wait_until 3 tray_icon_absent
# openbox asks each window for a change of state the way KDE once did; Qt has no use for it,
# and the program keeps that to itself.
check "the program's output holds no warning of openbox's _KDE_WM_CHANGE_STATE" \
    no_line_in "$E2E_WORK/vantrel.log" _KDE_WM_CHANGE_STATE
