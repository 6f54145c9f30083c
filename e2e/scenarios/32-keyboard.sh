#!/usr/bin/env bash
# The program by keyboard alone, once a window has the focus: Shift+F10 and the Menu key open
# the strip's menu below its left end; Escape closes an open list of the setup window, and
# then the window itself as "Close" does; the About window shows where its focus is, a dotted
# rectangle round the report's place, and Space writes the report there.
source "$(dirname "$0")/../lib.sh"
source "$(dirname "$0")/../lib_desktop.sh"
e2e_begin "$@"
desktop_start
require "the accessibility bus starts" atspi_start

mount_point=$(mount_tmpfs 1m)
vantrel_start "$mount_point" QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
megabytes="Free on RAM Disk $mount_point = 1. MB"
kilobytes="Free on RAM Disk $mount_point = 1,024  KB"

require "the strip appears" wait_until 10 strip_present
require "the setup window's title is the megabytes line" wait_until 5 has_window_titled "$megabytes"

setup_shown() {
    setup_window >/dev/null
}

# "X Y" of the open menu's top-left corner.
menu_place() {
    local id
    id=$(popup_windows | head -n 1) && [[ -n "$id" ]] && window_geometry "$id" | awk '{ print $1, $2 }'
}

# strip_menu_by KEY...: with the strip focused by a click, the keys open its menu below the
# strip's left end.
strip_menu_by() {
    local x y w h
    # A click while a menu still holds the pointer goes to the menu.
    wait_until 3 menu_closed
    read -r x y w h <<<"$(strip_geometry)"
    click_at $((x + w / 2)) $((y + 6))
    if ! check "a click gives the strip the keyboard focus" wait_until 5 window_focused "$(strip_window)"; then
        return 1
    fi
    key "$@"
    check "$* opens the strip's menu" wait_until 3 menu_open || return 1
    check_eq "$* opens it below the strip's left end" "$x $((y + h))" "$(menu_place)"
}

# The menu's items by their first letters: Down to the first item, then on down the list.
if strip_menu_by shift+F10; then
    screenshot_region keyboard-strip-menu 560 0 464 220
    key Down Down Return
    check "Down, Down, Enter chooses \"KiloBytes\"" wait_until 3 has_window_titled "$kilobytes"
fi
if strip_menu_by Menu; then
    check "the menu offers \"Close\"" choose_menu_item "Close"
    check "\"Close\" removes the strip" wait_until 3 strip_absent
fi

# Escape in the setup window: first it closes the list that is open, then the window.
require "the setup window is there" setup_shown
setup_id=$(setup_window)
read -r sx sy _ _ <<<"$(window_geometry "$setup_id")"
click_at $((sx + 170)) $((sy + 18))
if check "a click opens the unit list" wait_until 3 menu_open; then
    key Escape
    check "Escape closes the list" wait_until 3 menu_closed
    sleep 0.3
    check "the setup window stays while its list closes" setup_shown
fi
xdotool windowactivate --sync "$setup_id" >/dev/null 2>&1
key Escape
check "Escape then hides the setup window" wait_until 3 no_window_titled "$kilobytes"
check "Escape brings the strip back, as \"Close\" does" wait_until 3 strip_present
check "the program runs on" vantrel_running

# focus_marked ABOUT-ID: the top edge of the rectangle round the report's place (4, 188 in the
# window, 192 wide) stands out from the window's face.
focus_marked() {
    local ax ay ratio
    read -r ax ay _ _ <<<"$(window_geometry "$1")"
    read -r ratio _ <<<"$(region_contrast $((ax + 10)) $((ay + 188)) 170 1)"
    awk -v ratio="${ratio:-1}" 'BEGIN { exit !(ratio >= 3) }'
}
focus_unmarked() {
    ! focus_marked "$@"
}

require "the tray menu opens" open_tray_menu
check "the tray menu offers \"About\"" choose_menu_item "About"
require "\"About\" opens the About window" wait_until 5 has_window_titled "About Vantrel!"
about_id=$(find_window_titled "About Vantrel!")
pointer_to 0 0
check "the About window has the focus" wait_until 3 window_focused "$about_id"
check "the About window shows its focus round the report's place" wait_until 3 focus_marked "$about_id"
screenshot_window keyboard-about-focus "$about_id"
require "the tray menu opens" open_tray_menu
check "the tray menu offers \"Control Panel\"" choose_menu_item "Control Panel"
check "the setup window comes to the front" wait_until 3 window_focused "$(setup_window)"
check "the About window, no longer focused, shows no focus" wait_until 3 focus_unmarked "$about_id"
xdotool windowactivate --sync "$about_id" >/dev/null 2>&1
check "focused again, it shows its focus again" wait_until 3 focus_marked "$about_id"
key space
check "Space writes the report" wait_until 3 a11y_describes '^About Vantrel!$' label "System report"
