#!/usr/bin/env bash
# An error box that another program destroys (as a misbehaving desktop tool may) counts as
# Retry: the program measures again and asks again while the drive is gone, and follows the
# drive once it is back.
source "$(dirname "$0")/../lib.sh"
e2e_begin "$@"
desktop_start

mount_point=$(mount_tmpfs 1m)
vantrel_start "$mount_point"
require "the setup window reads the drive's line" \
    wait_until 10 has_window_titled "Free on RAM Disk $mount_point = 1. MB"

# Gone for good: no filesystem at all answers at the place.
umount -l "$mount_point"
rmdir "$mount_point"
require "an error box opens once the drive is gone" wait_until 5 has_window_titled "Error"
first_box=$(find_window_titled "Error")

another_box() {
    local id
    id=$(find_window_titled "Error") && [[ "$id" != "$first_box" ]]
}
xdotool windowclose "$first_box"
check "with the drive still gone, a box destroyed by another program is followed by another" \
    wait_until 5 another_box
check "the program runs on" vantrel_running

mkdir "$mount_point"
mount -t tmpfs -o size=2m,mode=0755 vantrel-e2e "$mount_point"
# The mount table is read at most once a second: the box goes once that has passed.
pause_for "$(scaled 1.2)"
box=$(find_window_titled "Error") && xdotool windowclose "$box"
check "the drive that is back is measured" \
    wait_until 5 has_window_titled "Free on RAM Disk $mount_point = 2. MB"
pause_for "$(scaled 1.5)"
check_eq "no error box comes back" 0 "$(count_windows_titled "Error")"

kill -TERM "$VT_PID"
vantrel_wait_exit 10
check_eq "SIGTERM ends the program with status 0" 0 "$VT_STATUS"
