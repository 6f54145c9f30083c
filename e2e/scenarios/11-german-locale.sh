#!/usr/bin/env bash
# The user's number settings: with LANG=de_DE.UTF-8 a 128 KiB RAM disk reads 0,13 MB.
source "$(dirname "$0")/../lib.sh"
e2e_begin "$@"
desktop_start

mount_point=$(mount_tmpfs 128k)
vantrel_start "$mount_point" -u LC_ALL -u LC_NUMERIC LANG=de_DE.UTF-8

check "the tray icon docks in the notification area" wait_until 10 tray_icon_present
check "a window of the program appears" wait_until 10 has_vantrel_window
expected="Free on RAM Disk $mount_point = 0,13 MB"
check "the setup window's title becomes \"$expected\" within 3 s" wait_until 3 has_window_titled "$expected"

kill -TERM "$VT_PID"
vantrel_wait_exit 10
check_eq "SIGTERM ends the program with status 0" 0 "$VT_STATUS"
