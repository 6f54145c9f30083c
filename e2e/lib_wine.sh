# shellcheck shell=bash
# End-to-end helpers for the Windows build under Wine, on top of lib.sh: a private Wine
# prefix per scenario, the program started under the Wine loader for its width, Wine's tray
# icon docked in trayer, the program's windows, menus and message boxes as X sees them, and
# drive letters mapped to folders. Set VANTREL_BIN to the .exe (e2e_begin checks that it is
# there), source lib.sh and this file, then:
#
#   e2e_begin "$@"; desktop_start; wine_start "$VANTREL_BIN" [ARGS...]
#
# Wine turns a Windows window into an X window of WM_CLASS "<exe name>" carrying the
# program's process id in _NET_WM_PID (the loader's pid, which wine_start keeps in VT_PID,
# so lib.sh's vantrel_running and vantrel_wait_exit work as they are). Windows with a caption
# are managed by openbox; borderless pop-ups shown without activation (the strip, menus,
# drop-down lists) are override-redirect and never appear in the window manager's lists.
# Wine hands such a pop-up to the window manager for good once it is moved or restacked while
# it is the active window (clicked, or made the foreground window for its menu).
#
# Environment: WINE_TEMPLATE_ROOT (where the made prefixes are kept, default build/wine),
# WINE_DEBUG (Wine's WINEDEBUG, default -all; e.g. +systray to trace the tray).

WINE_LIB_DIR=/usr/lib/wine
WINE_FONTS=/usr/share/wine/fonts
WINE_TEMPLATE_ROOT="${WINE_TEMPLATE_ROOT:-$REPO_ROOT/build/wine}"
# No Mono or Gecko installer prompts, and no menu entries or file associations written into
# the home folder of the user running the tests.
WINE_DLL_OVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
# Wine's pop-up menu metrics at 96 dpi: the frame round the items and a separator's height.
WINE_MENU_BORDER="${WINE_MENU_BORDER:-3}"
WINE_MENU_SEPARATOR="${WINE_MENU_SEPARATOR:-9}"

WINE_ARCH=""
WINE_LOADER=""
WINE_EXE_NAME=""
WINE_GUARD_PID=""

# ---------------------------------------------------------------------------------------
# The desktop

# Replaces lib.sh's tray host: trayer at a fixed width. Wine mirrors the tray's X windows as
# its own "foreign" windows and reads their size once, when the icon docks; trayer sized by
# request grows its panel right after that, so Wine keeps a panel 2 pixels wide and both
# paints nothing into the icon and routes every click on it to the panel instead.
tray_host_start() {
    trayer --edge top --align left --widthtype pixel --width 96 --height 24 --transparent false \
        --SetDockType true >>"$E2E_WORK/trayer.log" 2>&1 &
    TRAYER_PID=$!
    track_pid "$TRAYER_PID"
    if ! wait_until 10 tray_panel_window >/dev/null; then
        fail "trayer starts"
        exit 1
    fi
}

# ---------------------------------------------------------------------------------------
# Loaders and prefixes

# wine_exe_arch EXE: "win64" for an x86-64 program, "win32" for an i386 one (from the
# machine field of its PE header).
wine_exe_arch() {
    local offset machine
    offset=$(od -An -tu4 -j60 -N4 "$1" 2>/dev/null | tr -d ' ') || return 1
    [[ -n "$offset" ]] || return 1
    [[ "$(od -An -c -j"$offset" -N2 "$1" 2>/dev/null | tr -d ' ')" == PE ]] || return 1
    machine=$(od -An -tx2 -j$((offset + 4)) -N2 "$1" | tr -d ' ')
    case "$machine" in
    8664) echo win64 ;;
    014c) echo win32 ;;
    *) return 1 ;;
    esac
}

# wine_select ARCH: sets WINE_ARCH and WINE_LOADER for win64 or win32; fails with a message
# when that Wine is not installed (32-bit Wine is the wine32:i386 package).
wine_select() {
    case "$1" in
    win64) WINE_LOADER="$WINE_LIB_DIR/wine64" ;;
    win32) WINE_LOADER="$WINE_LIB_DIR/wine" ;;
    *)
        echo "# unknown Wine architecture: $1" >&2
        return 1
        ;;
    esac
    if [[ ! -x "$WINE_LOADER" ]]; then
        echo "# $1 Wine is not installed ($WINE_LOADER; package $([[ $1 == win64 ]] && echo wine64 || echo wine32:i386))" >&2
        return 1
    fi
    WINE_ARCH=$1
}

# The variables every Wine command of the scenario runs with.
wine_environment() {
    export WINEPREFIX="$E2E_WORK/wineprefix-$WINE_ARCH" WINEARCH="$WINE_ARCH"
    export WINEDLLOVERRIDES="$WINE_DLL_OVERRIDES" WINEDEBUG="${WINE_DEBUG:--all}"
}

# wine_template_make ARCH DIR: makes a prefix there from nothing, without a display (no
# window of Wine's set-up shows on the test desktop), and waits until its server has ended,
# so that the registry is on disk. The stamp file marks a prefix that was made completely.
wine_template_make() {
    local arch=$1 dir=$2 log="$E2E_WORK/wine-template-$1.log"
    local loader="$WINE_LIB_DIR/wine64"
    [[ "$arch" == win32 ]] && loader="$WINE_LIB_DIR/wine"
    echo "# making the $arch Wine prefix $dir (once; this takes a while)"
    rm -rf "$dir"
    mkdir -p "$(dirname "$dir")"
    local settings=(-u DISPLAY -u WAYLAND_DISPLAY WINEPREFIX="$dir" WINEARCH="$arch"
        WINEDLLOVERRIDES="$WINE_DLL_OVERRIDES" WINEDEBUG=-all)
    # A 32-bit prefix must be made by the 32-bit loader: wine64 refuses it.
    {
        timeout 300 env "${settings[@]}" "$loader" wineboot --init &&
            timeout 120 env "${settings[@]}" "$WINE_LIB_DIR/wineserver" -w
    } >>"$log" 2>&1 || {
        echo "# making the Wine prefix failed:" >&2
        tail -n 20 "$log" >&2
        rm -rf "$dir"
        return 1
    }
    # Debian's Wine does not look for its own fonts (fonts-wine) where it installs them, so
    # windows would show in whatever fontconfig offers and captions would have no Marlett
    # glyphs; in the prefix's Fonts folder Wine finds them.
    if [[ -d "$WINE_FONTS" ]]; then
        cp "$WINE_FONTS"/* "$dir/drive_c/windows/Fonts/" 2>>"$log"
    fi
    date >"$dir/.vantrel-ready"
}

# wine_template_current DIR: the prefix was made completely, by the Wine installed now.
wine_template_current() {
    [[ -f "$1/.vantrel-ready" && -s "$1/system.reg" && "$1/.vantrel-ready" -nt /usr/share/wine/wine.inf ]]
}

# wine_prefix_ready ARCH|EXE: gives the scenario its own prefix in the work folder, copied
# from the made one under build/wine (made there on first use: about 10 s for win64 and 6 s
# for win32, plus the seconds its server takes to end). The copy shares the system DLLs with
# the made prefix through hard links (nothing rewrites them) and has its own registry, drive
# letters and Wine server, all gone with the work folder. Also starts the guard that ends
# the scenario's Wine processes before the desktop goes.
wine_prefix_ready() {
    local arch=$1
    if [[ -f "$1" ]]; then
        arch=$(wine_exe_arch "$1") || {
            echo "# not a Windows program: $1" >&2
            return 1
        }
    fi
    wine_select "$arch" || return 1
    wine_environment
    if [[ -s "$WINEPREFIX/system.reg" ]]; then
        return 0
    fi
    local template="$WINE_TEMPLATE_ROOT/$arch"
    mkdir -p "$WINE_TEMPLATE_ROOT" || return 1
    (
        flock 9
        wine_template_current "$template" || wine_template_make "$arch" "$template"
    ) 9>"$WINE_TEMPLATE_ROOT/.$arch.lock" || return 1
    wine_prefix_copy "$template" "$WINEPREFIX" || return 1
    wine_guard_start
}

# wine_prefix_copy FROM TO: hard links where possible, real copies of everything a program
# or Wine may rewrite in place (registry, ini files, the user's folders).
wine_prefix_copy() {
    local from=$1 to=$2
    if ! cp -al "$from" "$to" 2>/dev/null; then
        rm -rf "$to"
        cp -a "$from" "$to" || return 1
        return 0
    fi
    find "$to" -type f -links +1 ! -path "$to/drive_c/windows/system32/*" \
        ! -path "$to/drive_c/windows/syswow64/*" -exec sh -c '
            for file; do cp -p "$file" "$file.copy" && mv -f "$file.copy" "$file" || exit 1; done' sh {} +
}

# A process the teardown stops before the desktop (it stops processes in reverse order of
# start): it ends every Wine process of the scenario's prefix, explorer.exe included, while
# the X server still runs.
wine_guard_start() {
    [[ -n "$WINE_GUARD_PID" ]] && kill -0 "$WINE_GUARD_PID" 2>/dev/null && return 0
    WINE_PREFIXES_FILE="$E2E_WORK/wine-prefixes"
    grep -qxF "$WINEPREFIX" "$WINE_PREFIXES_FILE" 2>/dev/null || echo "$WINEPREFIX" >>"$WINE_PREFIXES_FILE"
    (
        trap 'wine_kill_all; exit 0' TERM
        while true; do
            sleep 1 &
            wait $!
        done
    ) &
    WINE_GUARD_PID=$!
    track_pid "$WINE_GUARD_PID"
}

# Ends the Wine servers (and so every Wine process) of all prefixes the scenario used.
wine_kill_all() {
    local prefix
    while read -r prefix; do
        WINEPREFIX="$prefix" timeout 10 "$WINE_LIB_DIR/wineserver" -k >/dev/null 2>&1
        WINEPREFIX="$prefix" timeout 10 "$WINE_LIB_DIR/wineserver" -w >/dev/null 2>&1
    done <"$WINE_PREFIXES_FILE"
}

# ---------------------------------------------------------------------------------------
# Programs

# wine_start EXE [ARGS...]: starts the program under the loader for its width, with its
# current folder in the work folder (wine_start_in chooses another); its output goes to
# $E2E_WORK/wine-<exe name>.log. Sets VT_PID and WINE_EXE_NAME.
wine_start() {
    wine_start_in "$E2E_WORK" "$@"
}

# wine_start_in DIRECTORY EXE [ARGS...]: as wine_start, started in that folder: Wine gives
# the program the drive letter whose folder holds it as its current drive.
wine_start_in() {
    local directory=$1 exe
    exe=$(realpath "$2") || return 1
    shift 2
    wine_prefix_ready "$exe" || return 1
    WINE_EXE_NAME=$(basename "$exe")
    local log
    log="$E2E_WORK/wine-${WINE_EXE_NAME%.*}.log"
    # Windows programs end their lines with CR LF: the log gets plain LF lines.
    (
        cd "$directory" || exit 127
        exec "$WINE_LOADER" "$exe" "$@"
    ) > >(sed -u 's/\r$//' >>"$log") 2> >(grep --line-buffered -v '^wine: Read access denied for device' >>"$log") &
    VT_PID=$!
    # shellcheck disable=SC2034  # read by lib.sh's vantrel_wait_exit
    VT_STATUS=""
    track_pid "$VT_PID"
}

# wine_run EXE [ARGS...]: runs a helper program (reg, a probe) to its end in the prefix and
# prints its output with plain LF line ends; returns its exit status.
wine_run() {
    "$WINE_LOADER" "$@" 2> >(grep -v '^wine: Read access denied for device' >>"$E2E_WORK/wine-run.log") |
        tr -d '\r'
    return "${PIPESTATUS[0]}"
}

# wine_stop: ends every Wine process of the prefix (the program, explorer.exe and Wine's
# services) and waits for the server to go; sets VT_STATUS when the program had ended.
wine_stop() {
    timeout 10 "$WINE_LIB_DIR/wineserver" -k >/dev/null 2>&1
    timeout 20 "$WINE_LIB_DIR/wineserver" -w >/dev/null 2>&1
    [[ -n "$VT_PID" ]] && vantrel_wait_exit 10
}

# wine_log_has TEXT: the program's output holds a line with that text (fixed string).
wine_log_has() {
    grep -qF -- "$1" "$E2E_WORK/wine-${WINE_EXE_NAME%.*}.log" 2>/dev/null
}

# wine_log_count TEXT: how many lines of the program's output hold that text.
wine_log_count() {
    grep -cF -- "$1" "$E2E_WORK/wine-${WINE_EXE_NAME%.*}.log" 2>/dev/null || true
}

# ---------------------------------------------------------------------------------------
# Windows as X sees them

# The program's X windows (managed ones inside their frames included), top-most first.
wine_x_windows() {
    local id
    for id in $(xwininfo -root -tree 2>/dev/null | awk '/^ *0x[0-9a-f]+ / { print $1 }'); do
        [[ "$(window_pid "$id")" == "$VT_PID" ]] && echo "$id"
    done
}

# wine_window_titled TITLE: the program's first mapped window titled exactly TITLE, managed
# or not.
wine_window_titled() {
    local id
    for id in $(wine_x_windows); do
        if window_mapped "$id" && [[ "$(window_title "$id")" == "$1" ]]; then
            echo "$id"
            return 0
        fi
    done
    return 1
}

wine_has_window_titled() {
    wine_window_titled "$1" >/dev/null
}

wine_no_window_titled() {
    ! wine_window_titled "$1" >/dev/null
}

# override_redirect WINDOW: X maps it past the window manager (no frame, no stacking by it).
override_redirect() {
    xwininfo -id "$1" 2>/dev/null | grep -q 'Override Redirect State: yes'
}

# x_top_level WINDOW: the child of the root that holds the window (its frame when it is
# managed, the window itself when it is override-redirect).
x_top_level() {
    local id=$1 parent root
    root=$(xwininfo -root 2>/dev/null | awk '/Window id:/ { print $4; exit }')
    while true; do
        parent=$(xwininfo -children -id "$id" 2>/dev/null | awk '/Parent window id:/ { print $4; exit }')
        [[ -n "$parent" ]] || return 1
        if [[ $((parent)) -eq $((root)) ]]; then
            echo "$id"
            return 0
        fi
        id=$parent
    done
}

# x_stacked_above A B: window A shows above window B, by the X server's own stacking of
# the root's children (which, unlike the window manager's list, holds override-redirect
# windows too).
x_stacked_above() {
    local a b id
    a=$(x_top_level "$1") && b=$(x_top_level "$2") || return 1
    # xwininfo lists the root's children top-most first.
    for id in $(xwininfo -root -children 2>/dev/null | awk '/^ *0x[0-9a-f]+ / { print $1 }'); do
        [[ $((id)) -eq $((a)) ]] && return 0
        [[ $((id)) -eq $((b)) ]] && return 1
    done
    return 1
}

# wine_client_point WINDOW X Y: "X Y" on the screen of a point given in the window's client
# coordinates. A window that the window manager leaves undecorated but that has a caption
# (a tool window) gets its frame and caption drawn by Wine inside its X window: that many
# pixels are added (WINE_TOOL_FRAME, WINE_TOOL_CAPTION, Wine's metrics at 96 dpi).
wine_client_point() {
    local x y w h left=0 top=0
    read -r x y w h <<<"$(window_geometry "$1")" || return 1
    [[ -n "$h" ]] || return 1
    if ! override_redirect "$1" && [[ -n "$(window_title "$1")" ]] &&
        [[ "$(frame_extents_of "$1")" == "0 0 0 0" ]]; then
        left=${WINE_TOOL_FRAME:-3}
        top=$((left + ${WINE_TOOL_CAPTION:-16}))
    fi
    echo "$((x + left + $2)) $((y + top + $3))"
}

# "LEFT RIGHT TOP BOTTOM" of the frame the window manager drew round a window.
frame_extents_of() {
    xprop -id "$1" _NET_FRAME_EXTENTS 2>/dev/null | awk -F' = ' 'NF == 2 { gsub(/,/, "", $2); print $2; found = 1 }
        END { exit !found }'
}

# wine_click_client WINDOW X Y [BUTTON] [COUNT]: a real click at a point of the window's
# client area, such as a control's place from its dialog layout.
wine_click_client() {
    local point
    point=$(wine_client_point "$1" "$2" "$3") || return 1
    # shellcheck disable=SC2086
    click_at $point "${4:-1}" "${5:-1}"
}

# The program's mapped pop-ups without a title (open menus, an open drop-down list),
# top-most first.
wine_popup_windows() {
    local id
    for id in $(wine_x_windows); do
        if window_mapped "$id" && override_redirect "$id" && [[ -z "$(window_title "$id")" ]]; then
            echo "$id"
        fi
    done
}

# The open menu (the top-most untitled pop-up), or nothing.
wine_menu_window() {
    local id
    id=$(wine_popup_windows | head -n 1)
    [[ -n "$id" ]] && echo "$id"
}

wine_menu_open() {
    wine_menu_window >/dev/null
}

wine_menu_closed() {
    ! wine_menu_window >/dev/null
}

# wine_menu_item_centre LAYOUT ITEM: "X Y" of the item's middle in the open menu. LAYOUT
# lists the menu's entries top to bottom, "|" between them and "-" for a separator, e.g.
# "Show|Setup|-|Quit". Wine stacks the items at one height, which comes from the menu's
# height less its frame and separators; a height that does not divide fails.
wine_menu_item_centre() {
    local menu entries entry index=-1 items=0 separators=0 before=0 x y w h
    menu=$(wine_menu_window) || return 1
    read -r x y w h <<<"$(window_geometry "$menu")" || return 1
    IFS='|' read -r -a entries <<<"$1"
    for entry in "${entries[@]}"; do
        if [[ "$entry" == - ]]; then
            separators=$((separators + 1))
        else
            [[ "$entry" == "$2" && $index -lt 0 ]] && { index=$items; before=$separators; }
            items=$((items + 1))
        fi
    done
    if [[ $index -lt 0 || $items -eq 0 ]]; then
        echo "# menu item \"$2\" is not in the layout \"$1\"" >&2
        return 1
    fi
    local room=$((h - 2 * WINE_MENU_BORDER - separators * WINE_MENU_SEPARATOR))
    if [[ $room -le 0 || $((room % items)) -ne 0 ]]; then
        echo "# the menu is ${h} pixels high, which does not fit the layout \"$1\"" >&2
        return 1
    fi
    local item=$((room / items))
    echo "$((x + w / 2)) $((y + WINE_MENU_BORDER + before * WINE_MENU_SEPARATOR + index * item + item / 2))"
}

# wine_menu_choose LAYOUT ITEM: clicks the item of the open menu and waits until it closes.
wine_menu_choose() {
    local centre
    centre=$(wine_menu_item_centre "$1" "$2") || return 1
    # shellcheck disable=SC2086
    click_at $centre && wait_until 5 wine_menu_closed
}

# ---------------------------------------------------------------------------------------
# The tray icon

# "ID X Y W H" of the Wine tray icon docked in trayer (absolute position), or nothing. The
# docked window belongs to explorer.exe, which hosts every Wine program's tray icons: run
# one program with an icon at a time.
wine_tray_icon() {
    local panel
    panel=$(tray_panel_window) || return 1
    xwininfo -id "$panel" -tree 2>/dev/null | awk '
        /\("explorer\.exe" "explorer\.exe"\)/ {
            for (i = 1; i <= NF; i++) if ($i ~ /^[0-9]+x[0-9]+\+/) { geometry = $i; absolute = $(i + 1) }
            split(geometry, g, /[x+]/)
            split(absolute, a, /\+/)
            if (!found && g[1] > 1 && g[2] > 1) { print $1, a[2], a[3], g[1], g[2]; found = 1 }
        }
        END { exit !found }'
}

wine_tray_icon_present() {
    wine_tray_icon >/dev/null
}

wine_tray_icon_absent() {
    ! wine_tray_icon >/dev/null
}

# wine_click_tray_icon [BUTTON] [COUNT]: a real click on the docked icon (COUNT 2 for a
# double-click).
wine_click_tray_icon() {
    local id x y w h
    read -r id x y w h <<<"$(wine_tray_icon)" || return 1
    [[ -n "$h" ]] || return 1
    # shellcheck disable=SC2046
    click_at $(centre_of "$x" "$y" "$w" "$h") "${1:-1}" "${2:-1}"
}

# Opens the tray menu (right-click on the icon) and waits until it shows.
wine_open_tray_menu() {
    wine_click_tray_icon 3 && wait_until 10 wine_menu_open
}

# ---------------------------------------------------------------------------------------
# Message boxes

# wine_answer_box KEY [TITLE]: gives the program's window titled TITLE (default: the one
# that has the keyboard focus) the focus and presses the key: Return for the default button,
# Escape for Cancel, a button's underlined letter (r for Retry) for that button.
wine_answer_box() {
    local id
    if [[ -n "${2:-}" ]]; then
        id=$(wine_window_titled "$2") || return 1
        xdotool windowactivate --sync "$id" >/dev/null 2>&1 || xdotool windowfocus --sync "$id" >/dev/null 2>&1
    fi
    key "$1"
}

# ---------------------------------------------------------------------------------------
# Drive letters

# wine_helper_tool NAME [dll]: builds the helper program e2e/wine/NAME.c (or the DLL) for the
# prefix's width (when it is missing or older than its source) and prints its path.
wine_helper_tool() {
    local triple=x86_64-w64-mingw32 source="$E2E_DIR/wine/$1.c" kind=exe flags=()
    [[ "$WINE_ARCH" == win32 ]] && triple=i686-w64-mingw32
    # A DLL's exports keep their plain names (no @N of the 32-bit stdcall).
    # shellcheck disable=SC2054  # one linker option, its commas included
    [[ "${2:-}" == dll ]] && kind=dll flags=(-shared -Wl,--kill-at)
    local tool="$REPO_ROOT/build/e2e/$1-$WINE_ARCH.$kind"
    if [[ ! -f "$tool" || "$tool" -ot "$source" ]]; then
        mkdir -p "$(dirname "$tool")" &&
            "$triple-gcc-posix" -std=c11 -O2 -Wall -Wextra -Wpedantic -static "${flags[@]}" "$source" \
                -o "$tool.new" && mv -f "$tool.new" "$tool" || return 1
    fi
    echo "$tool"
}

# wine_drive_tool: the mount manager client's path.
wine_drive_tool() {
    wine_helper_tool wine_drive
}

# wine_drive_letter LETTER FOLDER [TYPE]: maps the drive letter (m, m: or M:\) to the folder
# through Wine's mount manager, as winecfg does, so that running programs see the letter in
# their drive list at once. TYPE is what GetDriveTypeA answers: fixed (default), removable,
# network, cdrom or ramdisk. A letter whose folder is deleted stays in the drive list, its
# type turns to "no root folder" and its free-space calls fail with ERROR_PATH_NOT_FOUND.
wine_drive_letter() {
    local letter type tool
    letter=$(wine_letter "$1") || return 1
    case "${3:-fixed}" in
    removable) type=2 ;;
    fixed) type=3 ;;
    network) type=4 ;;
    cdrom) type=5 ;;
    ramdisk) type=6 ;;
    *)
        echo "# unknown drive type: $3" >&2
        return 1
        ;;
    esac
    tool=$(wine_drive_tool) || return 1
    wine_run "$tool" "$letter" "$type" "$(realpath -m "$2")"
}

# wine_drive_remove LETTER: takes the letter away again (also from the drive list).
wine_drive_remove() {
    local letter tool
    letter=$(wine_letter "$1") || return 1
    tool=$(wine_drive_tool) || return 1
    wine_run "$tool" "$letter" 1
}

# "m" for "M", "m:" or "M:\".
wine_letter() {
    local letter=${1:0:1}
    letter=${letter,,}
    [[ "$letter" == [a-z] ]] || {
        echo "# not a drive letter: $1" >&2
        return 1
    }
    echo "$letter"
}

# ---------------------------------------------------------------------------------------
# Texts, as other programs read them

# wine_probe ARGS...: runs e2e/wine/wine_probe.c in the prefix (UTF-8 in and out).
wine_probe() {
    local tool
    tool=$(wine_helper_tool wine_probe) || return 1
    LC_ALL=C.UTF-8 wine_run "$tool" "$@"
}

# wine_labels TITLE: "X Y W H TEXT" of each shown label of the program's shown window titled
# TITLE, a line each, from the label's own window (WM_GETTEXT), its place in the client area.
wine_labels() {
    wine_probe children "$1" Static
}

# wine_text_boxes TITLE: the same of each shown text box (its text, its lines joined by "\n").
wine_text_boxes() {
    wine_probe children "$1" Edit
}

# wine_label_texts TITLE: the texts alone.
wine_label_texts() {
    wine_labels "$1" | cut -d' ' -f5-
}

# wine_tooltip_texts: the text of each shown tooltip on the desktop, a line each.
wine_tooltip_texts() {
    wine_probe tooltips
}

# wine_menu_default: the text of the open pop-up menu's default item ("-" for none), as
# GetMenuDefaultItem gives it in the program's own thread.
wine_menu_default() {
    local hook
    hook=$(wine_helper_tool wine_menu_hook dll) || return 1
    # Z: is the host's root in every prefix.
    wine_probe menu-default "Z:${hook//\//\\}"
}
