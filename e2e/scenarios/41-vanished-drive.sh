#!/usr/bin/env bash
# A drive lazily unmounted while it is watched takes the error path and never shows the
# figure of the filesystem underneath; mounted again at the same place, Retry measures it
# under its old letter.
source "$(dirname "$0")/../lib.sh"
e2e_begin "$@"
desktop_start
require "the accessibility bus starts" atspi_start

mount_point=$(mount_tmpfs 1m)
vantrel_start "$mount_point" QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
require "the tray icon docks" wait_until 10 tray_icon_present
line="Free on RAM Disk $mount_point = 1. MB"
require "the setup window reads the drive's line" wait_until 5 has_window_titled "$line"
entry=$(widget_names "combo box" | grep -F "[$mount_point]")
check "the drive list shows the drive ($entry)" test -n "$entry"

umount -l "$mount_point"
titles="$E2E_WORK/titles"
: >"$titles"
record_title() {
    setup_title >>"$titles"
    has_window_titled "Error"
}
check "an error box opens after the lazy unmount" wait_until 5 record_title
sleep 1
record_title
check_eq "every title seen after the unmount is the drive's last line" "$line" "$(grep . "$titles" | sort -u)"
check_eq "exactly one error box" 1 "$(count_windows_titled "Error")"

mount -t tmpfs -o size=2m,mode=0755 vantrel-e2e "$mount_point"
check "Retry is clicked" click_button "Retry"
check "the error box closes" wait_until 3 no_window_titled "Error"
check "the drive mounted again is measured" \
    wait_until 3 has_window_titled "Free on RAM Disk $mount_point = 2. MB"
check "it keeps its letter" wait_until 3 eval 'widget_names "combo box" | grep -qxF "$entry"'
sleep 1
check_eq "no error box comes back" 0 "$(count_windows_titled "Error")"

kill -TERM "$VT_PID"
vantrel_wait_exit 10
check_eq "SIGTERM ends the program with status 0" 0 "$VT_STATUS"
