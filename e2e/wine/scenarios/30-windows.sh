#!/usr/bin/env bash
# The setup and About windows under Wine: the setup window centred with its layout's client
# area, the tray menu's "About" opening "About Vantrel!", Space writing the report into it,
# the photograph and the note revealed with the unit "Bytes" and the slider at 15, and its OK
# button, shown under the pointer, closing it; the setup window's icon opening it again and
# Escape closing it.
# shellcheck source-path=SCRIPTDIR source=../lib_vantrel.sh
source "$(dirname "$0")/../lib_vantrel.sh"
vantrel_wine_begin "$@"
vantrel_wine_start

require "the setup window's title becomes \"$MEGABYTES_LINE\"" wait_until 15 wine_setup_title_is "$MEGABYTES_LINE"
setup=$(wine_setup_window)
check_eq "the setup window's client area is 257 x 163" "257 163" "$(wine_tool_client_size "$setup")"
read -r setup_x setup_y setup_w setup_h <<<"$(window_geometry "$setup")"
read -r screen_w screen_h <<<"$(xwininfo -root | awk '/^ *Width:/ { w = $NF } /^ *Height:/ { h = $NF } END { print w, h }')"
check "the setup window is centred on the screen" \
    eval "within 1 $(((screen_w - setup_w) / 2)) $setup_x && within 1 $(((screen_h - setup_h) / 2)) $setup_y"
screenshot_window setup "$setup"

# The unit list drops down on a click, a letter picks "Bytes"; End moves the slider to 15.
xdotool windowactivate --sync "$setup" >/dev/null 2>&1
wine_click_client "$setup" 192 19
sleep 0.5
key b
sleep 0.2
key Return
check "\"Bytes\" in the unit list switches the line to bytes" \
    wait_until 4 wine_setup_title_is 'Free on Fixed M:\ = 1,048,576  B'
sample=$(wine_region_sum "$setup" 64 96 121 17)
wine_click_client "$setup" 150 64
key End
check "the slider at 15 paints the sample's text white" wait_until 3 wine_region_changed "$setup" 64 96 121 17 "$sample"
# On the white ground of the background "White": the sample's place shows nothing but white.
check_eq "its words are white on the white ground" "1 0" \
    "$(wine_region_colours "$setup" 64 96 121 17) $(wine_region_count "$setup" 64 96 121 17 0 0 0)"

require "a right-click on the icon opens the tray menu" wine_open_tray_menu
check "\"About\" is chosen" wine_menu_choose "$TRAY_MENU" "About"
require "the window \"About Vantrel!\" opens" wait_until 5 wine_has_window_titled "About Vantrel!"
about=$(wine_window_titled "About Vantrel!")
check_eq "its client area is 204 x 289" "204 289" "$(wine_tool_client_size "$about")"
read -r about_x about_y about_w about_h <<<"$(window_geometry "$about")"
check "it is centred on the screen" \
    eval "within 1 $(((screen_w - about_w) / 2)) $about_x && within 1 $(((screen_h - about_h) / 2)) $about_y"

# The report's label lies between the two rules: nothing but the window's face until Space.
check_eq "the report's place is empty when the window opens" 1 "$(wine_region_colours "$about" 8 192 185 57)"
# The report's button lies out of sight with the keyboard focus: a focus rectangle round the
# report's place shows where it is; its top edge runs 4 pixels above the report's label.
check "a focus rectangle round the report's place shows the focus" \
    wait_until 3 test "$(wine_region_colours "$about" 10 188 170 1)" -gt 1
wine_answer_box space "About Vantrel!"
check "Space writes the report into the window" \
    wait_until 3 test "$(wine_region_colours "$about" 8 192 185 57)" -gt 1
report_reads() {
    wine_labels "About Vantrel!" | grep -q '^8 192 185 57 You are running Windows NT\\nversion '
}
check "the report's label reads \"You are running Windows NT\" and the version" report_reads
sleep 0.3
screenshot_window about "$about"

# With "Bytes" and the slider at 15, a click on the logo shows the photograph over it, and a
# click on the photograph the note over the distribution notice.
logo=$(wine_region_sum "$about" 24 8 157 89)
wine_click_client "$about" 90 50
check "a click on the logo reveals the photograph" wait_until 3 wine_region_changed "$about" 24 8 157 89 "$logo"
notice=$(wine_region_sum "$about" 8 96 185 81)
wine_click_client "$about" 90 50
check "a click on the photograph reveals the note" wait_until 3 wine_region_changed "$about" 8 96 185 81 "$notice"
note_reads() {
    wine_text_boxes "About Vantrel!" | grep -q '^8 96 185 81 You Finally Made It !!!\\n'
}
check "the note's box over the notice reads \"You Finally Made It !!!\"" note_reads
sleep 0.3
screenshot_window about-revealed "$about"

# The "OK" label shows the OK button under the pointer; a click on it closes the window.
read -r ok_x ok_y <<<"$(wine_client_point "$about" 168 272)"
pointer_to "$ok_x" "$ok_y"
sleep 0.3
click_at "$ok_x" "$ok_y"
check "the OK button shown under the pointer closes the window" wait_until 5 wine_no_window_titled "About Vantrel!"
check "the program lives on" vantrel_running

# The icon at the setup window's bottom left opens the About window afresh.
xdotool windowactivate --sync "$setup" >/dev/null 2>&1
wine_click_client "$setup" 16 144
check "a click on the setup window's icon opens \"About Vantrel!\"" wait_until 5 wine_has_window_titled "About Vantrel!"
about=$(wine_window_titled "About Vantrel!")
check_eq "afresh: the report's place is empty again" 1 "$(wine_region_colours "$about" 8 192 185 57)"
wine_answer_box Escape "About Vantrel!"
check "Escape closes it" wait_until 5 wine_no_window_titled "About Vantrel!"
