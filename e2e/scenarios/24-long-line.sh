#!/usr/bin/env bash
# A free-space line too long for the strip's 241 pixels, on a 640 x 480 screen: the strip
# widens to it and keeps its right edge, and shrinks back when the line is short again; a
# mount point too long even for the screen is shortened in its middle on the strip only.
source "$(dirname "$0")/../lib.sh"
source "$(dirname "$0")/../lib_desktop.sh"
e2e_begin "$@"
desktop_start 640x480x24
require "the accessibility bus starts" atspi_start

mount_point=$(mount_tmpfs 1m)
vantrel_start "$mount_point" QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
require "the strip appears" wait_until 10 strip_present
read -r expected_x expected_y <<<"$(strip_expected_place)"
right=$((expected_x + 241))
require "the megabytes line fits: the strip is 241 x 17 at its place" \
    wait_until 5 strip_at "$expected_x" "$expected_y" 241 17 2

# strip_widened: wider than 241, its right edge where it was, within 2 pixels.
strip_widened() {
    local x y w h
    read -r x y w h <<<"$(strip_geometry)" || return 1
    [[ $w -gt 241 ]] && within 2 $((x + w)) "$right"
}
strip="^Free-space readout\$"
open_strip_menu && choose_menu_item "Bytes"
check "the longer bytes line widens the strip, which keeps its right edge" wait_until 3 strip_widened
check "... and the strip's label reads it whole" \
    wait_until 3 a11y_label_reads "$strip" "Free on RAM Disk $mount_point = 1,048,576  B"
read -r x y w h <<<"$(strip_geometry)"
screenshot_region long-line-bytes $((x - 10)) $((y - 5)) $((w + 20)) $((h + 10))
open_strip_menu && choose_menu_item "MegaBytes"
check "the short line again: the strip is 241 x 17 at its place again" \
    wait_until 3 strip_at "$expected_x" "$expected_y" 241 17 2
kill -TERM "$VT_PID"
vantrel_wait_exit 10

long_name="media/alice/USB STICK with a name much too long for any strip/and a folder in it too"
long_point=$(mount_tmpfs_named 1m "$long_name")
vantrel_start "$long_point" QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
require "the strip appears" wait_until 10 strip_present
check "with a mount point too long for the screen the strip spans the screen" wait_until 5 strip_at 0 "$expected_y" 640 17 0
check "the setup window's title has the whole line" wait_until 3 has_window_titled "Free on RAM Disk $long_point = 1. MB"
# shortened_on_strip: the label reads the line with the mount point's middle left out.
shortened_on_strip() {
    local name
    a11y_snapshot || return 1
    name=$(a11y_field "$strip" label $A11Y_NAME) || return 1
    [[ "$name" == "Free on RAM Disk /tmp/vt"*$'\u2026'*" in it too = 1. MB" ]]
}
check "the strip shortens the mount point in its middle, never the figure or the unit" \
    wait_until 3 shortened_on_strip
screenshot_region long-line-shortened 0 0 640 40
