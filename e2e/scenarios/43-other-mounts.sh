#!/usr/bin/env bash
# Other mounts of the watched filesystem never make it fail: started on a disk image that is
# bound at a shorter place too, then mounted once more at another shorter place, the program
# keeps measuring it under its own place, opens no error box and lists it once.
source "$(dirname "$0")/../lib.sh"
e2e_begin "$@"
desktop_start
require "the accessibility bus starts" atspi_start

image="$E2E_WORK/disk.img"
watched=$(new_mount_point vtwatched.)
bound=$(new_mount_point b.)
again=$(new_mount_point a.)
require "an ext2 image is made" eval 'truncate -s 8M "$image" && mkfs.ext2 -q -F "$image"'
require "it is mounted from a loop device" mount -o loop "$image" "$watched"
require "and bound at a shorter place before the start" mount --bind "$watched" "$bound"

vantrel_start "$watched" QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
require "the tray icon docks" wait_until 10 tray_icon_present
require "the setup window measures the watched place" \
    wait_until 5 setup_title_like "Free on Fixed $watched = * MB"
line=$(setup_title)
check_eq "the drive list shows it at its own place" 1 "$(widget_names "combo box" | grep -cF "[$watched]")"

device=$(findmnt -n -o SOURCE --target "$watched")
require "the same device is mounted again at a shorter place ($device)" mount "$device" "$again"
sleep 2
check_eq "the line stays" "$line" "$(setup_title)"
check_eq "no error box opens" 0 "$(count_windows_titled "Error")"
check_eq "the drive list still shows it at its own place" 1 "$(widget_names "combo box" | grep -cF "[$watched]")"

kill -TERM "$VT_PID"
vantrel_wait_exit 10
check_eq "SIGTERM ends the program with status 0" 0 "$VT_STATUS"
