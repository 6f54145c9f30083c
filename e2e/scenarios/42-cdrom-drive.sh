#!/usr/bin/env bash
# A CD-ROM drive (a FUSE stand-in whose source is /dev/sr0) is named, never measured: the line
# is the CD-ROM message, and not one free-space call reaches the drive.
source "$(dirname "$0")/../lib.sh"
e2e_begin "$@"
desktop_start
require "the FUSE stand-in for a CD-ROM drive mounts" hangfs_mount /dev/sr0

vantrel_start "$HANGFS_POINT"
require "the tray icon docks" wait_until 10 tray_icon_present
require "the setup window shows the CD-ROM message" wait_until 5 has_window_titled "There are no space on CD-ROM"
sleep 2
check "the strip shows it too" has_window_titled "Form1"
check_eq "no free-space call reached the drive in 2 s of measuring" 0 "$(hangfs_count statfs)"

kill -TERM "$VT_PID"
vantrel_wait_exit 10
check_eq "SIGTERM ends the program with status 0" 0 "$VT_STATUS"
