#!/usr/bin/env bash
# The setup and About windows, minimised with the window manager's button (openbox offers it
# whatever the windows ask), come back raised and active from "Control Panel" and "About" in
# the tray menu and the strip's menu, and from the setup window's picture.
source "$(dirname "$0")/../lib.sh"
e2e_begin "$@"
desktop_start
require "the accessibility bus starts" atspi_start

mount_point=$(mount_tmpfs 1m)
vantrel_start "$mount_point" QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
require "the strip appears" wait_until 10 strip_present
require "the setup window shows the free-space line" wait_until 5 setup_window
setup_id=$(setup_window)

active_window() {
    xprop -root _NET_ACTIVE_WINDOW 2>/dev/null | awk '{ print $NF }'
}

# restored ID: mapped and active.
restored() {
    window_mapped "$1" && [[ $(($(active_window))) -eq $(($1)) ]]
}

minimised() {
    ! window_mapped "$1" && xprop -id "$1" WM_STATE 2>/dev/null | grep -q Iconic
}

minimise() {
    xdotool windowminimize "$1" && wait_until 3 minimised "$1"
}

require "the setup window can be minimised" minimise "$setup_id"
open_tray_menu && choose_menu_item "Control Panel"
check "the tray's \"Control Panel\" restores it, raised and active" wait_until 3 restored "$setup_id"

require "minimised again" minimise "$setup_id"
open_strip_menu && choose_menu_item "Control Panel"
check "the strip's \"Control Panel\" restores it" wait_until 3 restored "$setup_id"

open_tray_menu && choose_menu_item "About"
require "\"About\" opens the About window" wait_until 5 has_window_titled "About Vantrel!"
about_id=$(find_window_titled "About Vantrel!")
require "the About window can be minimised" minimise "$about_id"
open_tray_menu && choose_menu_item "About"
check "the tray's \"About\" restores it" wait_until 3 restored "$about_id"

require "minimised again" minimise "$about_id"
open_strip_menu && choose_menu_item "About"
check "the strip's \"About\" restores it" wait_until 3 restored "$about_id"

require "minimised once more" minimise "$about_id"
read -r x y _ h <<<"$(window_geometry "$setup_id")"
click_at $((x + 15)) $((y + h - 15))
check "the setup window's picture restores it" wait_until 3 restored "$about_id"
check "there is still one About window" test "$(count_windows_titled "About Vantrel!")" -eq 1
