#!/usr/bin/env bash
# Mount points with right-to-left names: a Hebrew one and one with a right-to-left override.
# The title bar, the strip and the tray's box show the mount point in a direction isolate, so
# that the figure and the unit keep their place; read without the marks, the line is the same.
source "$(dirname "$0")/../lib.sh"
source "$(dirname "$0")/../lib_desktop.sh"
e2e_begin "$@"
desktop_start
require "the accessibility bus starts" atspi_start

fsi=$'\u2068'
pdi=$'\u2069'
# raw_snapshot_has TEXT: a fresh accessibility snapshot, with every character, holds TEXT.
raw_snapshot_has() {
    a11y_snapshot && grep -qF "$1" "$E2E_WORK/a11y.tsv.raw"
}

hebrew=$(mount_tmpfs_named 1m $'\u05e9\u05dc\u05d5\u05dd')
vantrel_start "$hebrew" QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
line="Free on RAM Disk $hebrew = 1. MB"
require "the strip appears" wait_until 10 strip_present
check "the setup window's title reads the line" wait_until 5 has_window_titled "$line"
setup_id=$(setup_window)
check_eq "its title bar has the mount point in an isolate" "Free on RAM Disk $fsi$hebrew$pdi = 1. MB" \
    "$(window_title_raw "$setup_id")"
check "the strip's label has it in an isolate" raw_snapshot_has "$fsi$hebrew$pdi = 1. MB"
read -r x y w h <<<"$(strip_geometry)"
screenshot_region bidi-hebrew-strip $((x - 10)) $((y - 5)) $((w + 20)) $((h + 10))
click_tray_icon 1 2
if check "a double-click on the tray icon opens its box" wait_until 5 has_window_titled "Vantrel"; then
    check "the box has the mount point in an isolate" wait_until 3 raw_snapshot_has "RAM Disk $fsi$hebrew$pdi = 1. MB"
    answer_box "Vantrel"
fi
kill -TERM "$VT_PID"
vantrel_wait_exit 10

override=$(mount_tmpfs_named 1m $'ab\u202ecd')
vantrel_start "$override"
require "the strip appears" wait_until 10 strip_present
check "with an override in the mount point the title reads the line" \
    wait_until 5 has_window_titled "Free on RAM Disk $override = 1. MB"
check_eq "... and has the mount point in an isolate" "Free on RAM Disk $fsi$override$pdi = 1. MB" \
    "$(window_title_raw "$(setup_window)")"
read -r x y w h <<<"$(strip_geometry)"
screenshot_region bidi-override-strip $((x - 10)) $((y - 5)) $((w + 20)) $((h + 10))
