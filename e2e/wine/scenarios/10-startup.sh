#!/usr/bin/env bash
# Start-up under Wine from drive M:, a 1 MiB RAM disk: the icon docks with its tooltip, the
# setup window's title becomes M:'s megabytes line within 3 s, a double-click on the icon
# shows the line in a box, and "Quit" ends the program with status 0 and no icon left.
# shellcheck source-path=SCRIPTDIR source=../lib_vantrel.sh
source "$(dirname "$0")/../lib_vantrel.sh"
vantrel_wine_begin "$@"
vantrel_wine_start

check "the tray icon docks in the notification area" wait_until 15 wine_tray_icon_present
require "the setup window appears" wait_until 15 wine_setup_shown
check "the setup window's title becomes \"$MEGABYTES_LINE\" within 3 s" \
    wait_until 3 wine_setup_title_is "$MEGABYTES_LINE"

# The tooltip shows once the pointer rests on the icon.
read -r _ x y w h <<<"$(wine_tray_icon)"
pointer_to $((x + w / 2)) $((y + h / 2))
check "resting on the icon shows its tooltip" wait_until 6 wine_tooltip_shown
screenshot_region tray-tooltip 0 0 260 70

wine_click_tray_icon 1 2
check "a double-click on the icon opens a box titled \"Vantrel\"" wait_until 5 wine_has_window_titled "Vantrel"
check_eq "it is the only box" 1 "$(wine_count_titled "Vantrel")"
wine_answer_box Return "Vantrel"
check "the box closes on Return" wait_until 5 wine_no_window_titled "Vantrel"

require "a right-click on the icon opens the tray menu" wine_open_tray_menu
read -r menu_x menu_y menu_w menu_h <<<"$(window_geometry "$(wine_menu_window)")"
screenshot_region tray-menu 0 0 $((menu_x + menu_w + 20)) $((menu_y + menu_h + 20))
check "\"Quit\" is chosen" wine_menu_choose "$TRAY_MENU" "Quit"
vantrel_wait_exit 10
check_eq "\"Quit\" ends the program with status 0" 0 "$VT_STATUS"
check "no icon is left in the tray" wait_until 5 wine_tray_icon_absent
