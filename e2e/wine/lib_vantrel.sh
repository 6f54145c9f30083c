# shellcheck shell=bash source-path=SCRIPTDIR
# The Windows program vantrel.exe under Wine, on top of lib.sh and lib_wine.sh: the scenario's
# drives, the program's windows and menus as X shows them. A scenario sources this file, then:
#
#   vantrel_wine_begin "$@"; vantrel_wine_start
#
# VANTREL_BIN is the .exe (default build/win64/vantrel.exe); its screenshots go to
# build/e2e-shots/wine-<win64|win32> unless E2E_SHOTS says otherwise.

VANTREL_WINE_DIR="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
VANTREL_SHOTS_GIVEN="${E2E_SHOTS:-}"
VANTREL_BIN="${VANTREL_BIN:-$VANTREL_WINE_DIR/../../build/win64/vantrel.exe}"
# shellcheck source=../lib.sh
source "$VANTREL_WINE_DIR/../lib.sh"
# shellcheck source=../lib_wine.sh
source "$VANTREL_WINE_DIR/../lib_wine.sh"

# The program's X windows, top-most first, as lib_wine.sh's, but asking only the windows of
# the program's class for their process: each question is a round trip to the X server, and
# Wine's own windows (explorer.exe's, the tray's) are many.
wine_x_windows() {
    local id
    for id in $(xwininfo -root -tree 2>/dev/null |
        awk -v class="(\"$WINE_EXE_NAME\" \"$WINE_EXE_NAME\")" 'index($0, class) { print $1 }'); do
        [[ "$(window_pid "$id")" == "$VT_PID" ]] && echo "$id"
    done
}

# The menus' entries, top to bottom, as wine_menu_choose takes them (the scenarios use these).
# shellcheck disable=SC2034
TRAY_MENU="Show Free Space!|Control Panel|-|About|Quit"
# shellcheck disable=SC2034
STRIP_MENU="MegaBytes|KiloBytes|Bytes|-|Control Panel|Close|-|About"
# Drive M: is a 1 MiB RAM disk mapped as a fixed drive, so its line is always this one.
# shellcheck disable=SC2034
MEGABYTES_LINE='Free on Fixed M:\ = 1. MB'
# shellcheck disable=SC2034
KILOBYTES_LINE='Free on Fixed M:\ = 1,024  KB'

# vantrel_wine_begin ARGS: the desktop, the scenario's Wine prefix for the program's width,
# and drive M:, from which the program is started.
vantrel_wine_begin() {
    e2e_begin "$@"
    local arch
    arch=$(wine_exe_arch "$VANTREL_BIN") || {
        fail "$VANTREL_BIN is a Windows program"
        exit 1
    }
    [[ -n "$VANTREL_SHOTS_GIVEN" ]] || E2E_SHOTS="$REPO_ROOT/build/e2e-shots/wine-$arch"
    echo "# $(basename "$VANTREL_BIN") ($arch)"
    desktop_start 1024x768x24
    require "a Wine prefix for the $arch program is ready" wine_prefix_ready "$VANTREL_BIN"
    DRIVE_M=$(mount_tmpfs 1m) || {
        fail "a 1 MiB RAM disk is mounted"
        exit 1
    }
    require "drive M: is mapped to the RAM disk" wine_drive_letter m "$DRIVE_M" fixed
}

# Starts the program in drive M:'s root, its current drive.
vantrel_wine_start() {
    wine_start_in "$DRIVE_M" "$VANTREL_BIN"
}

# ---------------------------------------------------------------------------------------
# The windows

# wine_tool_client_size WINDOW [DPI]: "W H" of a tool window's client area. Wine draws the
# frame (3 pixels) and the narrow caption (16 pixels at 96 dots per inch, growing with them)
# inside the X window.
wine_tool_client_size() {
    local w h frame=${WINE_TOOL_FRAME:-3} caption=$(((${WINE_TOOL_CAPTION:-16} * ${2:-96} + 48) / 96))
    read -r _ _ w h <<<"$(window_geometry "$1")" || return 1
    echo "$((w - 2 * frame)) $((h - 2 * frame - caption))"
}

# The strip: the program's mapped window captioned "Form1" (the start-up window of that
# caption is never mapped).
wine_strip() {
    wine_window_titled "Form1"
}

wine_strip_present() {
    wine_strip >/dev/null
}

wine_strip_absent() {
    ! wine_strip >/dev/null
}

wine_strip_geometry() {
    local id
    id=$(wine_strip) && window_geometry "$id"
}

# wine_strip_at X Y W H: the strip's window is exactly there.
wine_strip_at() {
    [[ "$(wine_strip_geometry)" == "$1 $2 $3 $4" ]]
}

# "override-redirect" or "managed": how X holds the strip.
wine_strip_state() {
    local id
    id=$(wine_strip) || return 1
    if override_redirect "$id"; then
        echo override-redirect
    else
        echo managed
    fi
}

# The setup window: its title is "Vantrel - Setup" until the first measurement, then the
# free-space line.
wine_setup_window() {
    local id title
    for id in $(wine_x_windows); do
        window_mapped "$id" || continue
        title=$(window_title "$id") || continue
        if [[ "$title" == "Vantrel - Setup" || "$title" == "Free on "* ]]; then
            echo "$id"
            return 0
        fi
    done
    return 1
}

wine_setup_shown() {
    wine_setup_window >/dev/null
}

wine_setup_title() {
    local id
    id=$(wine_setup_window) && window_title "$id"
}

# wine_setup_title_like PATTERN: the setup window's title matches the shell pattern.
wine_setup_title_like() {
    local title
    title=$(wine_setup_title) || return 1
    # shellcheck disable=SC2053  # the pattern is meant as a pattern
    [[ "$title" == $1 ]]
}

wine_setup_title_is() {
    [[ "$(wine_setup_title)" == "$1" ]]
}

# How many mapped windows of the program are titled TITLE.
wine_count_titled() {
    local id count=0
    for id in $(wine_x_windows); do
        if window_mapped "$id" && [[ "$(window_title "$id")" == "$1" ]]; then
            count=$((count + 1))
        fi
    done
    echo "$count"
}

# The titles of the program's mapped windows that have one, a line each.
wine_window_titles() {
    local id
    for id in $(wine_x_windows); do
        window_mapped "$id" && window_title "$id"
    done
}

# wine_only_windows TITLE...: every mapped window of the program with a title has one of these.
wine_only_windows() {
    local title wanted known
    while IFS= read -r title; do
        known=""
        for wanted in "$@"; do
            [[ "$title" == "$wanted" ]] && known=yes
        done
        [[ -n "$known" ]] || return 1
    done < <(wine_window_titles)
}

# wine_box_other_than ID TITLE: a window titled TITLE is mapped, and it is not the window ID.
wine_box_other_than() {
    local id
    id=$(wine_window_titled "$2") && [[ "$id" != "$1" ]]
}

# Opens the strip's menu with a right-click on its label and waits until it shows.
wine_open_strip_menu() {
    local x y w h
    read -r x y w h <<<"$(wine_strip_geometry)" || return 1
    [[ -n "$h" ]] || return 1
    click_at $((x + w / 2)) $((y + 6)) 3 && wait_until 5 wine_menu_open
}

# wine_drag_strip DX DY: a real press on the strip's label, a move in five steps, a release.
wine_drag_strip() {
    local x y w h _
    read -r x y w h <<<"$(wine_strip_geometry)" || return 1
    [[ -n "$h" ]] || return 1
    pointer_to $((x + w / 2)) $((y + 6))
    sleep 0.1
    xdotool mousedown 1
    sleep 0.2
    for _ in 1 2 3 4 5; do
        xdotool mousemove_relative --sync -- $(($1 / 5)) $(($2 / 5))
        sleep 0.05
    done
    xdotool mouseup 1
}

# wine_region_colours WINDOW X Y W H: how many colours a part of a window's client area shows.
wine_region_colours() {
    local x y
    read -r x y <<<"$(wine_client_point "$1" "$2" "$3")" || return 1
    import -window root -crop "${4}x${5}+${x}+${y}" +repage png:- 2>/dev/null | convert png:- -format '%k' info:
}

# wine_region_sum WINDOW X Y W H: a checksum of what a part of a window's client area shows.
wine_region_sum() {
    local x y
    read -r x y <<<"$(wine_client_point "$1" "$2" "$3")" || return 1
    import -window root -crop "${4}x${5}+${x}+${y}" +repage rgb:- 2>/dev/null | md5sum | cut -d' ' -f1
}

# wine_region_changed WINDOW X Y W H SUM: the part shows something other than it did.
wine_region_changed() {
    [[ "$(wine_region_sum "$1" "$2" "$3" "$4" "$5")" != "$6" ]]
}

# A tooltip shows: a mapped override-redirect window of explorer.exe the size of a line of text.
wine_tooltip_shown() {
    local id w h
    for id in $(xwininfo -root -children 2>/dev/null | awk '/\("explorer\.exe" "explorer\.exe"\)/ { print $1 }'); do
        if ! window_mapped "$id" || ! override_redirect "$id"; then
            continue
        fi
        read -r _ _ w h <<<"$(window_geometry "$id")"
        [[ $w -ge 40 && $w -le 300 && $h -ge 12 && $h -le 40 ]] && return 0
    done
    return 1
}

# wine_region_count WINDOW X Y W H R G B: how many pixels of a part of a window's client area
# show exactly that colour.
wine_region_count() {
    local x y hex
    read -r x y <<<"$(wine_client_point "$1" "$2" "$3")" || return 1
    hex=$(printf '#%02X%02X%02X' "$6" "$7" "$8")
    import -window root -crop "${4}x${5}+${x}+${y}" +repage png:- 2>/dev/null | convert png:- txt:- |
        grep -c " $hex " || true
}

# wine_region_brightest WINDOW X Y W H: the grey level (0 to 255) of the brightest pixel of a
# part of a window's client area.
wine_region_brightest() {
    local x y
    read -r x y <<<"$(wine_client_point "$1" "$2" "$3")" || return 1
    import -window root -crop "${4}x${5}+${x}+${y}" +repage png:- 2>/dev/null |
        convert png:- -colorspace Gray -format '%[fx:int(maxima*255+0.5)]' info:
}
