#!/usr/bin/env bash
# A line wider than the strip under Wine: drive W: is a tmpfs of 4 EiB, whose line in bytes
# needs more than 241 pixels (Wine's font for the strip is narrow enough that the line of a
# terabyte, or even a petabyte, still fits). The strip widens, and its label and bars follow it: the label's
# window is as wide as the strip and reads the whole line, the bar is drawn to the strip's
# right end, and no part of the strip shows the window's own grey background.
# shellcheck source-path=SCRIPTDIR source=../lib_vantrel.sh
source "$(dirname "$0")/../lib_vantrel.sh"
vantrel_wine_begin "$@"
big=$(mount_tmpfs 4e) || {
    fail "a tmpfs of 4 EiB is mounted"
    exit 1
}
require "drive W: is mapped to it" wine_drive_letter w "$big" fixed
wine_start_in "$big" "$VANTREL_BIN"

require "the strip appears" wait_until 15 wine_strip_present
require "the setup window's title becomes W:'s megabytes line" \
    wait_until 15 wine_setup_title_like 'Free on Fixed W:\\ = * MB'
require "a right-click on the strip's label opens its menu" wine_open_strip_menu
require "\"Bytes\" is chosen" wine_menu_choose "$STRIP_MENU" "Bytes"
line='Free on Fixed W:\ = 4,611,686,018,427,387,904  B'
check "the setup window's title becomes \"$line\"" wait_until 4 wine_setup_title_is "$line"

strip_wider() {
    local w
    read -r _ _ w _ <<<"$(wine_strip_geometry)"
    [[ -n "$w" && $w -gt 241 ]]
}
require "the strip widens past 241 pixels" wait_until 3 strip_wider
sleep 0.5
strip=$(wine_strip)
read -r x y w h <<<"$(wine_strip_geometry)"
echo "# the strip: $w x $h at ($x, $y); its label: $(wine_labels "Form1")"
check_eq "the label's window is as wide as the strip and reads the line" "0 0 $w 13 $line" "$(wine_labels "Form1")"
check_eq "no pixel of the strip shows the window's grey background" 0 \
    "$(wine_region_count "$strip" 0 0 "$w" "$h" 192 192 192)"
# The bar's white body lies just before its shaded right end (its last 18 of 241 columns),
# behind the label and below it; its darkest column is the strip's last.
check "the bar's white body reaches the strip's right end, behind the label too" \
    eval "test $(wine_region_brightest "$strip" $((w - 25)) 0 1 13) -ge 250 &&
        test $(wine_region_brightest "$strip" $((w - 25)) 13 1 3) -ge 250"
check "the bar's dark end is at the strip's right edge" \
    test "$(wine_region_brightest "$strip" $((w - 1)) 0 1 16)" -lt 64
screenshot_region wide-strip $((x - 10)) $((y - 5)) $((w + 20)) $((h + 10))
