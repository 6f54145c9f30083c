#!/usr/bin/env bash
# The setup window's "Close" button: it hides the setup window while the measurement goes
# on, and brings back a strip that was closed, at its computed place; "Control Panel" shows
# the setup window again with its choices.
source "$(dirname "$0")/../lib.sh"
e2e_begin "$@"
desktop_start
require "the accessibility bus starts" atspi_start

mount_point=$(mount_tmpfs 1m)
vantrel_start "$mount_point" QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
megabytes="Free on RAM Disk $mount_point = 1. MB"

require "the strip appears" wait_until 10 strip_present
require "the setup window's title is the megabytes line" wait_until 5 has_window_titled "$megabytes"
read -r expected_x expected_y <<<"$(strip_expected_place)"

read -r x y w h <<<"$(strip_geometry)"
click_at $((x + w / 2)) $((y + 6)) 1 2
require "a double-click on the strip closes it" wait_until 3 strip_absent

check "the setup window's \"Close\" button is clicked" click_button "Close"
check "\"Close\" hides the setup window" wait_until 3 no_window_titled "$megabytes"
check "\"Close\" brings the strip back, ending where it ended at ($((expected_x + 241)), $expected_y)" \
    wait_until 3 strip_ends_at $((expected_x + 241)) "$expected_y" 2
check "the program lives on" vantrel_running

# The measurement goes on while the window is hidden: a new figure reaches the strip's window.
dd if=/dev/zero of="$mount_point/fill" bs=1k count=256 status=none
require "a right-click on the tray icon opens the tray menu" open_tray_menu
check "the tray menu offers \"Control Panel\"" choose_menu_item "Control Panel"
check "\"Control Panel\" shows the setup window with the new figure" \
    wait_until 3 has_window_titled "Free on RAM Disk $mount_point = 0.75 MB"
