#!/usr/bin/env bash
# The strip's menu and the tray menu, chosen with real clicks at the places the
# accessibility tree gives for their items.
source "$(dirname "$0")/../lib.sh"
e2e_begin "$@"
desktop_start
require "the accessibility bus starts" atspi_start

mount_point=$(mount_tmpfs 1m)
vantrel_start "$mount_point" QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1

require "the tray icon docks in the notification area" wait_until 10 tray_icon_present
check "the setup window's title is the megabytes line" \
    wait_until 5 has_window_titled "Free on RAM Disk $mount_point = 1. MB"
require "the strip appears" wait_until 10 strip_present
read -r expected_x expected_y <<<"$(strip_expected_place)"

# The strip's menu: KiloBytes.
require "a right-click on the strip opens its menu" open_strip_menu
sleep 0.3
read -r x y w h <<<"$(strip_geometry)"
screenshot_region strip-menu $((x - 40)) $((y - 5)) 320 240
check "the menu offers \"KiloBytes\"" choose_menu_item "KiloBytes"
check "the setup window's title reads the kilobytes line within 1 s" \
    wait_until 1 has_window_titled "Free on RAM Disk $mount_point = 1,024  KB"

# The strip's menu: Close.
require "a right-click on the strip opens its menu again" open_strip_menu
check "the menu offers \"Close\"" choose_menu_item "Close"
check "\"Close\" removes the strip" wait_until 3 strip_absent
check "the program lives on" vantrel_running

# The tray menu: Show Free Space!
require "a right-click on the tray icon opens the tray menu" open_tray_menu
sleep 0.3
screenshot_region tray-menu 0 0 240 160
check "the tray menu offers \"Show Free Space!\"" choose_menu_item "Show Free Space!"
check "\"Show Free Space!\" brings the strip back, ending where it ended at ($((expected_x + 241)), $expected_y)" \
    wait_until 3 strip_ends_at $((expected_x + 241)) "$expected_y" 2

# The tray menu: About, and the report written by Enter.
require "the tray menu opens" open_tray_menu
check "the tray menu offers \"About\"" choose_menu_item "About"
if check "\"About\" opens a window titled \"About Vantrel!\"" wait_until 5 has_window_titled "About Vantrel!"; then
    sleep 0.3
    answer_box "About Vantrel!" Return
    sleep 0.5
    screenshot_window about "$(find_window_titled "About Vantrel!")"
fi

# The tray menu: Quit.
require "the tray menu opens" open_tray_menu
check "the tray menu offers \"Quit\"" choose_menu_item "Quit"
vantrel_wait_exit 10
check_eq "\"Quit\" ends the program with status 0" 0 "$VT_STATUS"
check "no icon is left in the tray" wait_until 3 tray_icon_absent
