#!/usr/bin/env bash
# A drive that goes away under Wine: drive N: is mapped to a folder and chosen in the setup
# window's drive list; once the folder is removed, one "Make sure the disk in the drive." box
# comes up (no "insert a disk" dialog of the system); Retry measures again (a new box while the
# folder is still gone, the line again once it is back), and Cancel ends with status 0.
# shellcheck source-path=SCRIPTDIR source=../lib_vantrel.sh
source "$(dirname "$0")/../lib_vantrel.sh"
vantrel_wine_begin "$@"
folder="$E2E_WORK/drive-n"
mkdir -p "$folder"
require "drive N: is mapped to a folder" wine_drive_letter n "$folder" fixed
vantrel_wine_start

require "the setup window's title becomes \"$MEGABYTES_LINE\"" wait_until 15 wine_setup_title_is "$MEGABYTES_LINE"
setup=$(wine_setup_window)
xdotool windowactivate --sync "$setup" >/dev/null 2>&1
# The drive list drops down on a click; a letter picks the first drive with it, Return closes.
wine_click_client "$setup" 60 18
sleep 0.5
key n
sleep 0.2
key Return
check "choosing N: in the drive list measures it" wait_until 3 wine_setup_title_like 'Free on Fixed N:\\ = * MB'

rm -rf "$folder"
check "the removed folder brings up the box \"Error\"" wait_until 3 wine_has_window_titled "Error"
sleep 1.5
check_eq "one box, while the ticks go on behind it" 1 "$(wine_count_titled "Error")"
check "no dialog of the system's asks for a disk" wine_only_windows "Error" "Form1" "$(wine_setup_title)"
screenshot error-box
first_box=$(wine_window_titled "Error")

wine_answer_box Return "Error"
check "Retry measures again: a new box while the drive is still gone" \
    wait_until 3 wine_box_other_than "$first_box" "Error"
sleep 0.5
check_eq "still one box" 1 "$(wine_count_titled "Error")"

mkdir -p "$folder"
wine_answer_box Return "Error"
check "Retry once the folder is back measures it again" \
    wait_until 3 wine_setup_title_like 'Free on Fixed N:\\ = * MB'
check "and no box comes back" wine_no_window_titled "Error"

rm -rf "$folder"
require "the box comes up again when the folder goes again" wait_until 3 wine_has_window_titled "Error"
wine_answer_box Escape "Error"
vantrel_wait_exit 10
check_eq "Cancel ends the program with status 0" 0 "$VT_STATUS"
check "no icon is left in the tray" wait_until 5 wine_tray_icon_absent
