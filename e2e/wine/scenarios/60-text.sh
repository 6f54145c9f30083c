#!/usr/bin/env bash
# The texts as other programs read them under Wine (each label's own window, the box's text,
# the tooltip), with a thousands separator that has no ANSI form (U+202F, the narrow no-break
# space of French settings): the setup window's title, the strip's label and the box of a
# double-click on the tray icon read the same line, the setup window's labels their words,
# and the tray icon's tooltip "Orvik Vantrel".
# shellcheck source-path=SCRIPTDIR source=../lib_vantrel.sh
source "$(dirname "$0")/../lib_vantrel.sh"
vantrel_wine_begin "$@"
separator=$'\u202f'
require "the prefix's thousands separator is U+202F" env LC_ALL=C.UTF-8 \
    "$WINE_LOADER" reg add 'HKCU\Control Panel\International' /v sThousand /t REG_SZ /d "$separator" /f >/dev/null
line="Free on Fixed M:\\ = 1${separator}024  KB"
vantrel_wine_start

require "the strip appears" wait_until 15 wine_strip_present
require "the setup window's title becomes \"$MEGABYTES_LINE\"" wait_until 15 wine_setup_title_is "$MEGABYTES_LINE"
check_eq "the setup window's labels read their words" \
    "Background Colour|Font Colour|Sample|Freeware by Orvik, 2026." \
    "$(wine_label_texts "$MEGABYTES_LINE" | paste -sd '|')"

require "a right-click on the strip's label opens its menu" wine_open_strip_menu
require "\"KiloBytes\" is chosen" wine_menu_choose "$STRIP_MENU" "KiloBytes"
check "the setup window's title becomes \"$line\"" wait_until 3 wine_setup_title_is "$line"
strip_reads() {
    [[ "$(wine_label_texts "Form1")" == "$1" ]]
}
check "the strip's label reads the same line" wait_until 3 strip_reads "$line"
echo "# the strip's label: $(wine_labels "Form1")"

wine_click_tray_icon 1 2
require "a double-click on the icon opens a box titled \"Vantrel\"" wait_until 5 wine_has_window_titled "Vantrel"
check_eq "the box reads the same line" "$line" "$(wine_label_texts "Vantrel" | grep -v '^$')"
wine_answer_box Return "Vantrel"
check "the box closes on Return" wait_until 5 wine_no_window_titled "Vantrel"

tooltip_reads() {
    wine_tooltip_texts | grep -qxF "$1"
}
read -r _ x y w h <<<"$(wine_tray_icon)"
pointer_to $((x + w / 2)) $((y + h / 2))
check "resting on the icon shows the tooltip \"Orvik Vantrel\"" wait_until 6 tooltip_reads "Orvik Vantrel"
