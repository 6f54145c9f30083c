#!/usr/bin/env bash
# The strip under Wine: 241 x 17 at its computed place, above an always-on-top window raised
# over it before and after a real drag on its label, its menu above it with "Close" in bold,
# the menu's "KiloBytes", and closing it with a double-click while the program lives on.
# shellcheck source-path=SCRIPTDIR source=../lib_vantrel.sh
source "$(dirname "$0")/../lib_vantrel.sh"
vantrel_wine_begin "$@"
vantrel_wine_start

require "the strip appears" wait_until 15 wine_strip_present
read -r expected_x expected_y <<<"$(strip_expected_place)"
check "the strip is 241 x 17 at ($expected_x, $expected_y)" \
    wait_until 3 wine_strip_at "$expected_x" "$expected_y" 241 17
check "the setup window's title is \"$MEGABYTES_LINE\"" wait_until 5 wine_setup_title_is "$MEGABYTES_LINE"
echo "# X holds the strip as $(wine_strip_state) after it came up"
sleep 0.5
screenshot screenshot
read -r x y w h <<<"$(wine_strip_geometry)"
screenshot_region strip $((x - 10)) $((y - 5)) $((w + 20)) $((h + 10))

# cover_over_strip WHEN: an always-on-top window mapped over the strip, then activated and
# raised, goes below it again.
cover_over_strip() {
    local strip
    read -r x y w h <<<"$(wine_strip_geometry)"
    if ! cover_window $((x - 20)) $((y - 10)) 300 60; then
        fail "an always-on-top window can be mapped over the strip ($1)"
        return
    fi
    strip=$(wine_strip)
    check "a window mapped over the strip is below it ($1)" wait_until 3 x_stacked_above "$strip" "$COVER_ID"
    xdotool windowactivate "$COVER_ID" >/dev/null 2>&1
    xdotool windowraise "$COVER_ID"
    check "a window activated and raised over the strip is below it again ($1)" \
        wait_until 3 x_stacked_above "$strip" "$COVER_ID"
    stop_pid "$COVER_PID"
}
cover_over_strip "before a click"

wine_drag_strip -100 50
check "dragging the label by (-100, +50) moves the strip by exactly that" \
    wait_until 3 wine_strip_at $((expected_x - 100)) $((expected_y + 50)) 241 17
state=$(wine_strip_state)
echo "# X holds the strip as $state after the click and drag"
check_eq "the strip stays override-redirect through the click and drag" override-redirect "$state"
cover_over_strip "after the click and drag"

require "a right-click on the label opens the strip's menu" wine_open_strip_menu
check "the menu lies above the strip" x_stacked_above "$(wine_menu_window)" "$(wine_strip)"
check_eq "the menu's default item, the bold one, is \"Close\"" "Close" "$(wine_menu_default)"
sleep 0.3
read -r _ menu_y _ menu_h <<<"$(window_geometry "$(wine_menu_window)")"
read -r x y w h <<<"$(wine_strip_geometry)"
screenshot_region strip-menu $((x - 10)) $((y - 10)) $((w + 20)) $((menu_y + menu_h - y + 20))
check "\"KiloBytes\" is chosen" wine_menu_choose "$STRIP_MENU" "KiloBytes"
check "the setup window's title becomes \"$KILOBYTES_LINE\"" wait_until 3 wine_setup_title_is "$KILOBYTES_LINE"

read -r x y w h <<<"$(wine_strip_geometry)"
click_at $((x + w / 2)) $((y + 6)) 1 2
check "a double-click on the label closes the strip" wait_until 3 wine_strip_absent
sleep 0.5
check "the program lives on" vantrel_running
check "the tray icon stays" wine_tray_icon_present

require "a right-click on the icon opens the tray menu" wine_open_tray_menu
check "\"Show Free Space!\" is chosen" wine_menu_choose "$TRAY_MENU" "Show Free Space!"
check "the strip is back at ($expected_x, $expected_y)" \
    wait_until 3 wine_strip_at "$expected_x" "$expected_y" 241 17
