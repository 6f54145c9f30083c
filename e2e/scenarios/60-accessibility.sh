#!/usr/bin/env bash
# What a screen reader finds: the strip's label reads the free-space line and follows a
# change of unit; the setup and About windows are dialogs, the strip a frame, none a filler;
# every control of the strip, the setup window and the About window has a name (or a
# label) that says what it is, the lists without a label on screen labelled by what they
# choose, and the rules are separators; hidden controls are not reported as showing, and
# the setup window's hidden unit state (its option buttons and unit label) is not there at
# all; the About window's report is readable, and Escape closes the window.
source "$(dirname "$0")/../lib.sh"
source "$(dirname "$0")/../lib_desktop.sh"
e2e_begin "$@"
desktop_start
require "the accessibility bus starts" atspi_start

mount_point=$(mount_tmpfs 1m)
vantrel_start "$mount_point" QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_ACCESSIBILITY=1

megabytes="Free on RAM Disk $mount_point = 1. MB"
kilobytes="Free on RAM Disk $mount_point = 1,024  KB"
setup=$(a11y_exactly "$megabytes")
strip='^Free-space readout$'
about='^About Vantrel!$'

require "the strip appears" wait_until 10 strip_present
require "the setup window's title is the free-space line" wait_until 5 has_window_titled "$megabytes"
require "the program is in the accessibility tree with its setup window" wait_until 10 a11y_has_window "$setup"

# The strip.
check "the strip is a window called \"Free-space readout\"" wait_until 5 a11y_has_window "$strip"
check "the strip's label reads \"$megabytes\"" wait_until 3 a11y_label_reads "$strip" "$megabytes"
check "the strip's bars are named" a11y_is "$strip" image "$A11Y_NAME" "White bar"
check_eq "the strip is a frame" frame "$(a11y_window_role "$strip")"
unnamed=$(a11y_unnamed "$strip")
check_eq "every control of the strip has a name" "" "$unnamed"

# The setup window: a list's own name is its current entry, so what says which list it is
# comes from its label or its description.
a11y_snapshot
check_eq "the setup window is a dialog" dialog "$(a11y_window_role "$setup")"
check "the drive list says it is the drive list" a11y_says "$setup" "combo box" "drive"
check "the unit list says it is the unit list" a11y_says "$setup" "combo box" "unit"
check "the drive list is labelled \"Drive\"" a11y_is "$setup" "combo box" "$A11Y_LABEL" "Drive"
check "the unit list is labelled \"Unit\"" a11y_is "$setup" "combo box" "$A11Y_LABEL" "Unit"
check "the unit list's name is its current entry" a11y_is "$setup" "combo box" "$A11Y_NAME" "MegaBytes"
check_eq "the rule is a separator" 1 "$(a11y_count "$setup" separator)"
check_eq "nothing in the setup window is a frame" 0 "$(a11y_count "$setup" frame)"
check "the background list is labelled \"Background Colour\"" \
    a11y_is "$setup" "combo box" "$A11Y_LABEL" "Background Colour"
check "the slider is named \"Font Colour\"" a11y_is "$setup" slider "$A11Y_NAME" "Font Colour"
check "the sample is named \"Sample\"" a11y_is "$setup" label "$A11Y_NAME" "Sample"
check "the \"Close\" button is named" a11y_is "$setup" "push button" "$A11Y_NAME" "Close"
check "the picture is named \"About Vantrel\"" a11y_is "$setup" image "$A11Y_NAME" "About Vantrel"
unnamed=$(a11y_unnamed "$setup")
check_eq "every control of the setup window has a name" "" "$unnamed"
design=$(a11y_design_named "$setup")
check_eq "no control of the setup window is called by its design name" "" "$design"
# The unit's option buttons and label are the window's own state, never on screen.
check_eq "the setup window has no option buttons (Option1-Option3)" 0 "$(a11y_count "$setup" "radio button")"
check_eq "the setup window has no label reading a unit (Label1)" 0 \
    "$(a11y_count "$setup" label '^(MegaBytes|KiloBytes|Bytes)$')"
hidden=$(a11y_not_showing "$setup")
check_eq "every control the setup window reports is showing" "" "$hidden"

# A change of unit in the setup window reaches the strip's label.
if centre=$(a11y_centre_of "$setup" "combo box" "$A11Y_DESCRIPTION" "unit"); then
    # shellcheck disable=SC2086
    click_at $centre
    if check "the unit list opens" wait_until 3 menu_open; then
        key Down
        key Return
    fi
    check "the setup window's title becomes the kilobytes line" wait_until 3 has_window_titled "$kilobytes"
    check "the strip's label then reads \"$kilobytes\"" wait_until 3 a11y_label_reads "$strip" "$kilobytes"
    setup=$(a11y_exactly "$kilobytes")
else
    fail "the unit list has a place on screen"
fi

# The About window, opened by a click on the setup window's picture.
a11y_snapshot
if centre=$(a11y_centre_of "$setup" image "$A11Y_NAME" "^About Vantrel$"); then
    # shellcheck disable=SC2086
    click_at $centre
else
    fail "the setup window's picture has a place on screen"
fi
require "a click on the picture opens \"About Vantrel!\"" wait_until 5 has_window_titled "About Vantrel!"
require "the About window is in the accessibility tree" wait_until 5 a11y_has_window "$about"
sleep 0.3
a11y_snapshot
check_eq "the About window is a dialog" dialog "$(a11y_window_role "$about")"
check_eq "its two rules are separators" 2 "$(a11y_count "$about" separator)"
check_eq "nothing in the About window is a frame" 0 "$(a11y_count "$about" frame)"
check "the logo is named" a11y_says "$about" image "logo"
check "the photograph is named" a11y_says "$about" image "photograph"
check "the distribution notice reads as its label's name" a11y_says "$about" label "MIT licence"
check "the maker's notice reads as its label's name" a11y_says "$about" label "copyright"
check "the \"OK\" label is named" a11y_is "$about" label "$A11Y_NAME" "OK"
check "the OK button is named \"OK\"" a11y_is "$about" "push button" "$A11Y_NAME" "OK"
check "the note is named \"Makers' note\"" a11y_is "$about" text "$A11Y_NAME" "Makers' note"
check "the report's label is named \"System report\"" a11y_is "$about" label "$A11Y_NAME" "System report"
check "the report button is named for what it does" \
    a11y_is "$about" "push button" "$A11Y_NAME" "Show system report"
check "the report button has the focus when the window opens" \
    a11y_has_state "$about" "push button" "Show system report" focused
# The hidden OK button, photograph and note are reported, but not as showing.
hidden=$(a11y_not_showing "$about" | sort | tr '\n' ';')
check_eq "only the hidden OK button, photograph and note are not showing" \
    "image Photograph of the makers;push button OK;text Makers' note;" "$hidden"
ok_button_showing() {
    a11y_snapshot && a11y_has_state "$about" "push button" OK showing
}
if centre=$(a11y_centre_of "$about" label "$A11Y_NAME" "^OK$"); then
    # shellcheck disable=SC2086
    pointer_to $centre
    check "over the \"OK\" label the OK button is reported as showing" \
        wait_until 3 ok_button_showing
else
    fail "the \"OK\" label has a place on screen"
fi
unnamed=$(a11y_unnamed "$about")
check_eq "every control of the About window has a name" "" "$unnamed"
design=$(a11y_design_named "$about")
check_eq "no control of the About window is called by its design name" "" "$design"

answer_box "About Vantrel!" Return
check "after Enter the report is readable as the \"System report\" label's description" \
    wait_until 3 a11y_describes "$about" label "System report"

# Escape closes the About window as its OK button does; the program runs on.
about_id=$(find_window_titled "About Vantrel!")
xdotool windowactivate --sync "$about_id" >/dev/null 2>&1
key Escape
check "Escape closes the About window" wait_until 3 no_window_titled "About Vantrel!"
check "the program runs on after Escape" vantrel_running

kill -TERM "$VT_PID"
vantrel_wait_exit 10
check_eq "SIGTERM ends the program with status 0" 0 "$VT_STATUS"
