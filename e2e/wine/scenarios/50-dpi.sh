#!/usr/bin/env bash
# At 120 dots per inch (12 twips per pixel) under Wine: the program is aware of the screen's
# dots per inch, so the strip is its 3615 x 255 twips in real pixels (301 x 21) at the place
# computed from the screen in twips, and the setup window's client area is 321 x 204.
# shellcheck source-path=SCRIPTDIR source=../lib_vantrel.sh
source "$(dirname "$0")/../lib_vantrel.sh"
vantrel_wine_begin "$@"
require "the prefix is set to 120 dots per inch" \
    wine_run reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d 120 /f >/dev/null
vantrel_wine_start

require "the strip appears" wait_until 15 wine_strip_present
read -r screen_w screen_h <<<"$(xwininfo -root | awk '/^ *Width:/ { w = $NF } /^ *Height:/ { h = $NF } END { print w, h }')"
# Left = (width - 3615) / 1.19 and Top = (height - 255) / 100 in twips, in pixels at 12.
read -r expected_x expected_y <<<"$(awk -v w="$screen_w" -v h="$screen_h" \
    'BEGIN { printf "%d %d\n", int((w * 12 - 3615) / 1.19 / 12 + 0.5), int((h * 12 - 255) / 100 / 12 + 0.5) }')"
check "the strip is 301 x 21 at ($expected_x, $expected_y)" \
    wait_until 3 wine_strip_at "$expected_x" "$expected_y" 301 21
require "the setup window's title becomes \"$MEGABYTES_LINE\"" wait_until 5 wine_setup_title_is "$MEGABYTES_LINE"
check_eq "the setup window's client area is 321 x 204" "321 204" "$(wine_tool_client_size "$(wine_setup_window)" 120)"
wine_drag_strip -100 50
check "a drag still moves the strip pixel for pixel" \
    wait_until 3 wine_strip_at $((expected_x - 100)) $((expected_y + 50)) 301 21
sleep 0.5
screenshot dpi-120
