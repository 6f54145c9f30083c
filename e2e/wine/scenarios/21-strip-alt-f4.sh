#!/usr/bin/env bash
# Alt+F4 on the strip as on Windows: started with VANTREL_STRIP_ACTIVATES=1, the program
# takes Windows' way under Wine too, where a click activates the strip. Wine hands an active
# pop-up to the window manager, unmapping it on the way, which costs it the keyboard again; a
# second click gives it back. Alt+F4 then closes the strip, not the setup window, while the
# program lives on; the tray menu brings the strip back.
# shellcheck source-path=SCRIPTDIR source=../lib_vantrel.sh
source "$(dirname "$0")/../lib_vantrel.sh"
# Windows has no window manager that keeps Alt+F4 for itself: openbox's binding goes.
eval "stock_$(declare -f openbox_config)"
openbox_config() {
    stock_openbox_config | sed '/<keybind key="A-F4">/,/<\/keybind>/d'
}
vantrel_wine_begin "$@"

strip_managed() {
    [[ "$(wine_strip_state)" == managed ]]
}

export VANTREL_STRIP_ACTIVATES=1
vantrel_wine_start

require "the strip appears" wait_until 15 wine_strip_present
require "the setup window's title becomes \"$MEGABYTES_LINE\"" wait_until 15 wine_setup_title_is "$MEGABYTES_LINE"
setup=$(wine_setup_window)
xdotool windowactivate --sync "$setup" >/dev/null 2>&1
check "the setup window has the keyboard" wait_until 3 window_focused "$setup"

read -r x y w h <<<"$(wine_strip_geometry)"
click_at $((x + w / 2)) $((y + 6)) 1
check "a click activates the strip, which Wine hands to the window manager" \
    wait_until 3 strip_managed
sleep 0.5
click_at $((x + w / 2)) $((y + 6)) 1
check "a click on the label gives the strip the keyboard" wait_until 3 window_focused "$(wine_strip)"
# At a hand's pace: with xdotool's "alt+F4" in one go, Wine's key state had Alt up again
# when F4's release came.
xdotool keydown alt
sleep 0.1
xdotool key F4
sleep 0.1
xdotool keyup alt
check "Alt+F4 then closes the strip" wait_until 3 wine_strip_absent
sleep 0.5
check "the program lives on" vantrel_running
check "the setup window stays" wine_setup_shown

require "a right-click on the icon opens the tray menu" wine_open_tray_menu
check "\"Show Free Space!\" is chosen" wine_menu_choose "$TRAY_MENU" "Show Free Space!"
check "the strip is back" wait_until 3 wine_strip_present
