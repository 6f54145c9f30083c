#!/usr/bin/env bash
# Labels under a dark system scheme under Wine, set in the scenario's prefix: a black face with
# white text on it (ButtonFace, ButtonText) and yellow window text (WindowText). Every label of
# the setup and About windows without a colour of its own draws its words in the face's text
# colour, so none vanishes on the black face; the About window's "OK" label keeps the window
# text colour that its layout names.
# shellcheck source-path=SCRIPTDIR source=../lib_vantrel.sh
source "$(dirname "$0")/../lib_vantrel.sh"
vantrel_wine_begin "$@"
for colour in "ButtonFace 0 0 0" "ButtonText 255 255 255" "WindowText 255 255 0" "Window 0 0 0"; do
    read -r name rgb <<<"$colour"
    require "the prefix's $name is $rgb" \
        wine_run reg add 'HKCU\Control Panel\Colors' /v "$name" /t REG_SZ /d "$rgb" /f >/dev/null
done
vantrel_wine_start

# check_labels_shown WINDOW TITLE SKIPPED...: each label with words, but those named SKIPPED
# (which have colours of their own), shows white pixels, the face's text colour.
check_labels_shown() {
    local window=$1 title=$2 x y w h text skipped
    shift 2
    while read -r x y w h text; do
        [[ -n "$text" ]] || continue
        for skipped in "$@"; do
            [[ "$text" == "$skipped" ]] && continue 2
        done
        check "the label \"${text:0:40}\" shows its words in white on the black face" \
            test "$(wine_region_count "$window" "$x" "$y" "$w" "$h" 255 255 255)" -gt 0
    done < <(wine_labels "$title")
}

require "the setup window's title becomes \"$MEGABYTES_LINE\"" wait_until 15 wine_setup_title_is "$MEGABYTES_LINE"
setup=$(wine_setup_window)
sleep 0.3
check "the scheme's face is black" test "$(wine_region_brightest "$setup" 0 0 4 4)" -lt 16
check_labels_shown "$setup" "$MEGABYTES_LINE" "Sample"
screenshot_window setup-dark "$setup"

require "a right-click on the icon opens the tray menu" wine_open_tray_menu
require "\"About\" is chosen" wine_menu_choose "$TRAY_MENU" "About"
require "the window \"About Vantrel!\" opens" wait_until 5 wine_has_window_titled "About Vantrel!"
about=$(wine_window_titled "About Vantrel!")
sleep 0.3
check_labels_shown "$about" "About Vantrel!" "OK"
read -r ok_x ok_y ok_w ok_h _ < <(wine_labels "About Vantrel!" | awk '$5 == "OK" && NF == 5')
check "the \"OK\" label's words are in the window text colour, yellow" \
    test "$(wine_region_count "$about" "$ok_x" "$ok_y" "$ok_w" "$ok_h" 255 255 0)" -gt 0
screenshot_window about-dark "$about"
