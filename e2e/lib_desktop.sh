# shellcheck shell=bash
# Helpers for the accessibility, HiDPI and package scenarios, on top of lib.sh: a screen
# reader's view of the program's windows, the screen's X resources, window frames, and
# the Debian package. Source it after lib.sh.

# ---------------------------------------------------------------------------------------
# A screen reader's view (atspi_tree.py): one line per accessible, tab-separated fields
# WINDOW DEPTH ROLE NAME LABEL DESCRIPTION TEXT STATES PLACE. Depth 1 holds the controls of
# a window; deeper ones are their parts (a list's entries, a text box's scroll bars).

A11Y_WINDOW=1
A11Y_DEPTH=2
A11Y_ROLE=3
A11Y_NAME=4
A11Y_LABEL=5
A11Y_DESCRIPTION=6
A11Y_STATES=8
A11Y_PLACE=9

# a11y_snapshot: reads the program's accessibility tree into $E2E_WORK/a11y.tsv, the text as a
# reader sees it; fails when the program is not in it.
a11y_snapshot() {
    /usr/bin/python3 "$E2E_DIR/atspi_tree.py" >"$E2E_WORK/a11y.tsv.raw" 2>>"$E2E_WORK/atspi-tree.log" &&
        without_isolates <"$E2E_WORK/a11y.tsv.raw" >"$E2E_WORK/a11y.tsv"
}

# a11y_controls WINDOW-REGEX [ROLE]: the snapshot's controls (depth 1) of the windows whose
# accessible name matches the extended regular expression, optionally of one role.
a11y_controls() {
    awk -F'\t' -v window="$1" -v role="${2:-}" -v depth=$A11Y_DEPTH -v w=$A11Y_WINDOW -v r=$A11Y_ROLE '
        $w ~ window && $depth == 1 && (role == "" || $r == role)' "$E2E_WORK/a11y.tsv"
}

# a11y_has_window WINDOW-REGEX: a fresh snapshot holds such a window.
a11y_has_window() {
    a11y_snapshot && awk -F'\t' -v window="$1" -v depth=$A11Y_DEPTH -v w=$A11Y_WINDOW '
        $w ~ window && $depth == 0 { found = 1 } END { exit !found }' "$E2E_WORK/a11y.tsv"
}

# a11y_window_role WINDOW-REGEX: the role of the first such window in the snapshot.
a11y_window_role() {
    awk -F'\t' -v window="$1" -v depth=$A11Y_DEPTH -v w=$A11Y_WINDOW -v r=$A11Y_ROLE '
        $w ~ window && $depth == 0 { print $r; found = 1; exit } END { exit !found }' "$E2E_WORK/a11y.tsv"
}

# a11y_field WINDOW-REGEX ROLE FIELD [MATCH-FIELD MATCH-REGEX]: the field of the first
# control of that role (whose MATCH-FIELD matches, when given), from the snapshot.
a11y_field() {
    a11y_controls "$1" "$2" | awk -F'\t' -v field="$3" -v by="${4:-0}" -v pattern="${5:-}" '
        (by == 0 || tolower($by) ~ tolower(pattern)) && !found { print $field; found = 1 }
        END { exit !found }'
}

# a11y_says WINDOW-REGEX ROLE REGEX: a control of that role whose name, label or description
# matches the regular expression (case-insensitive): what a screen reader speaks for it.
a11y_says() {
    a11y_controls "$1" "$2" | awk -F'\t' -v pattern="$3" -v n=$A11Y_NAME -v l=$A11Y_LABEL -v d=$A11Y_DESCRIPTION '
        tolower($n) ~ tolower(pattern) || tolower($l) ~ tolower(pattern) || tolower($d) ~ tolower(pattern) {
            found = 1
        }
        END { exit !found }'
}

# a11y_is WINDOW-REGEX ROLE FIELD TEXT: a control of that role whose field is exactly TEXT.
a11y_is() {
    a11y_controls "$1" "$2" | awk -F'\t' -v field="$3" -v text="$4" '
        $field == text { found = 1 } END { exit !found }'
}

# a11y_has_state WINDOW-REGEX ROLE NAME STATE: the control called NAME has the state
# ("showing", "focusable", "focused") in the snapshot.
a11y_has_state() {
    a11y_controls "$1" "$2" | awk -F'\t' -v name="$3" -v state="$4" -v n=$A11Y_NAME -v s=$A11Y_STATES '
        $n == name && ("," $s ",") ~ ("," state ",") { found = 1 } END { exit !found }'
}

# a11y_count WINDOW-REGEX ROLE [NAME-REGEX]: how many controls of that role (whose name
# matches) the snapshot holds, showing or not.
a11y_count() {
    a11y_controls "$1" "$2" | awk -F'\t' -v pattern="${3:-}" -v n=$A11Y_NAME '
        pattern == "" || $n ~ pattern { count++ } END { print count + 0 }'
}

# a11y_not_showing WINDOW-REGEX: the controls the snapshot reports as not showing, as
# "role name", a line each.
a11y_not_showing() {
    a11y_controls "$1" | awk -F'\t' -v n=$A11Y_NAME -v r=$A11Y_ROLE -v s=$A11Y_STATES '
        ("," $s ",") !~ /,showing,/ { print $r " " $n }'
}

# a11y_unnamed WINDOW-REGEX: the controls with neither a name nor a label, as "role at X Y W H".
a11y_unnamed() {
    a11y_controls "$1" | awk -F'\t' -v n=$A11Y_NAME -v l=$A11Y_LABEL -v r=$A11Y_ROLE -v p=$A11Y_PLACE '
        $n == "" && $l == "" { print $r " at " $p }'
}

# a11y_design_named WINDOW-REGEX: the controls whose name is a design name such as
# "Command1", which tells a listener nothing.
a11y_design_named() {
    a11y_controls "$1" | awk -F'\t' -v n=$A11Y_NAME -v r=$A11Y_ROLE '
        $n ~ /^(Combo|Command|Drive|Image|Label|Line|Option|Slider|Text|Timer|Form)[0-9]+$/ { print $r " " $n }'
}

# a11y_centre_of WINDOW-REGEX ROLE MATCH-FIELD MATCH-REGEX: "X Y" of that control's middle.
a11y_centre_of() {
    local place
    place=$(a11y_field "$1" "$2" $A11Y_PLACE "$3" "$4") || return 1
    # shellcheck disable=SC2086
    set -- $place
    [[ "${3:-0}" -gt 0 && "${4:-0}" -gt 0 ]] || return 1
    centre_of "$1" "$2" "$3" "$4"
}

# a11y_label_reads WINDOW-REGEX TEXT: a fresh snapshot has a label of the window named TEXT.
a11y_label_reads() {
    a11y_snapshot && a11y_is "$1" label $A11Y_NAME "$2"
}

# a11y_describes WINDOW-REGEX ROLE NAME: a fresh snapshot has that control with a description.
a11y_describes() {
    a11y_snapshot || return 1
    local description
    description=$(a11y_field "$1" "$2" $A11Y_DESCRIPTION $A11Y_NAME "^$3\$") && [[ -n "$description" ]]
}

# The window's accessible name as a regular expression matching only it.
a11y_exactly() {
    # shellcheck disable=SC2016
    printf '^%s$' "$(printf '%s' "$1" | sed 's/[][\.*^$(){}+?|/]/\\&/g')"
}

# ---------------------------------------------------------------------------------------
# The screen

# set_xft_dpi [DPI]: the X resources the toolkit reads its logical DPI from; no argument
# removes them (96 dpi). Written straight into the root window's RESOURCE_MANAGER, as
# "xrdb -merge" would.
set_xft_dpi() {
    if [[ -z "${1:-}" ]]; then
        xprop -root -remove RESOURCE_MANAGER
    else
        xprop -root -f RESOURCE_MANAGER 8s -set RESOURCE_MANAGER "Xft.dpi:	$1"
    fi
}

root_size() {
    xwininfo -root | awk '/^ *Width:/ { w = $NF } /^ *Height:/ { h = $NF } END { print w, h }'
}

# "LEFT RIGHT TOP BOTTOM" of the frame the window manager put round a window.
frame_extents() {
    xprop -id "$1" _NET_FRAME_EXTENTS 2>/dev/null | awk -F' = ' 'NF == 2 { gsub(/,/, "", $2); print $2; found = 1 }
        END { exit !found }'
}

# strip_expected_at FACTOR: "X Y W H" in device pixels of the strip at that scale factor:
# the toolkit works on the screen in device-independent pixels (the device size divided by
# the factor), the strip's load places it there at 15 twips per pixel, and the result is
# multiplied by the factor again.
strip_expected_at() {
    read -r width height <<<"$(root_size)"
    awk -v w="$width" -v h="$height" -v f="$1" 'function round(v) { return int(v + 0.5) }
        BEGIN {
            lw = round(w / f); lh = round(h / f)
            x = round((lw * 15 - 3615) / 1.19 / 15); y = round((lh * 15 - 255) / 100 / 15)
            printf "%d %d %d %d\n", round(x * f), round(y * f), round(241 * f), round(17 * f)
        }'
}

# geometry_near "X Y W H" "X Y W H" TOLERANCE: every figure within the tolerance.
geometry_near() {
    # shellcheck disable=SC2086
    set -- $1 $2 "$3"
    [[ $# -eq 9 ]] || return 1
    within "$9" "$1" "$5" && within "$9" "$2" "$6" && within "$9" "$3" "$7" && within "$9" "$4" "$8"
}

# centred_on_screen WINDOW TOLERANCE: the window with its frame is centred on the screen.
centred_on_screen() {
    local x y w h left right top bottom sw sh
    read -r x y w h <<<"$(window_geometry "$1")" || return 1
    read -r left right top bottom <<<"$(frame_extents "$1")" || return 1
    read -r sw sh <<<"$(root_size)"
    within "$2" $((x - left)) $(((sw - w - left - right) / 2)) &&
        within "$2" $((y - top)) $(((sh - h - top - bottom) / 2))
}

# ---------------------------------------------------------------------------------------
# The Debian package

# logged LOG COMMAND...: runs the command with its output added to $E2E_WORK/LOG, where
# the teardown shows it when the scenario fails.
logged() {
    local log="$E2E_WORK/$1"
    shift
    "$@" >>"$log" 2>&1
}

# package_of_library SONAME: the installed package that holds the shared library.
package_of_library() {
    local path candidate
    path=$(ldconfig -p | awk -v name="$1" '$1 == name && /x86-64|x86_64|64bit/ { print $NF; exit }')
    [[ -n "$path" ]] || path=$(ldconfig -p | awk -v name="$1" '$1 == name { print $NF; exit }')
    [[ -n "$path" ]] || return 1
    # With merged /usr a library is registered under /lib or /usr/lib, whichever it came in.
    for candidate in "$path" "$(readlink -f "$path")" "${path#/usr}" "/usr${path#/usr}"; do
        dpkg -S "$candidate" 2>/dev/null | awk -F': ' 'NR == 1 { sub(/:.*/, "", $1); print $1; found = 1 }
            END { exit !found }' && return 0
    done
    return 1
}

# needed_libraries BINARY: the shared libraries the binary links, a line each.
needed_libraries() {
    readelf -d "$1" | awk '/\(NEEDED\)/ { gsub(/[][]/, "", $NF); print $NF }'
}

# depends_on DEPENDS PACKAGE: the Depends field names the package (with or without version).
depends_on() {
    printf '%s\n' "$1" | sed 's/[,|]/\n/g' | sed 's/^ *//; s/ .*//; s/:any$//' | grep -qxF "$2"
}

# desktop_key FILE KEY: a key's value in a desktop entry's main group.
desktop_key() {
    awk -F'=' -v key="$2" '/^\[/ { group = $0 } group == "[Desktop Entry]" && $1 == key {
        sub(/^[^=]*=/, ""); print; found = 1; exit } END { exit !found }' "$1"
}

# png_size FILE: "W x H" of a PNG picture.
png_size() {
    file -b "$1" | sed -n 's/^PNG image data, \([0-9]*\) x \([0-9]*\),.*/\1 x \2/p'
}
