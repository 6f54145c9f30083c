# shellcheck shell=bash
# End-to-end harness: a private X desktop (Xvfb, openbox, trayer, a private D-Bus session),
# private mounts, and helpers that drive and inspect the real program the way a user and the
# window manager see it. Source it from a scenario script, then call e2e_begin "$@".
#
# Every wait below is a generous upper bound for a poll, never a pass mark on speed; scale
# them all with E2E_TIMEOUT_SCALE (for example 4 under AddressSanitizer).

set -uo pipefail

E2E_DIR="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
REPO_ROOT="$(cd "$E2E_DIR/.." && pwd)"
# Absolute: the program starts in a directory of the scenario's choosing.
VANTREL_BIN="$(realpath -m "${VANTREL_BIN:-$REPO_ROOT/build/release/vantrel}")"
E2E_SHOTS="${E2E_SHOTS:-$REPO_ROOT/build/e2e-shots}"
E2E_TIMEOUT_SCALE="${E2E_TIMEOUT_SCALE:-1}"
E2E_NAME="$(basename "$0" .sh)"

E2E_PASSED=0
E2E_FAILED=0
E2E_PIDS=()
VT_PID=""
VT_STATUS=""

# ---------------------------------------------------------------------------------------
# Set-up and teardown

# Re-runs the calling scenario inside a private mount namespace, so that its tmpfs and FUSE
# mounts are seen by nobody else and vanish with it. Needs no root: an unprivileged user gets
# a user namespace in which it is root.
e2e_enter_namespace() {
    if [[ -n "${E2E_IN_NAMESPACE:-}" ]]; then
        return 0
    fi
    local user=()
    [[ "$(id -u)" -eq 0 ]] || user=(--map-root-user)
    export E2E_IN_NAMESPACE=1
    if unshare --mount "${user[@]}" --propagation private true 2>/dev/null; then
        exec unshare --mount "${user[@]}" --propagation private -- "$0" "$@"
    fi
    # In a chroot "/" is no mount point and its propagation cannot be changed; mounts made
    # there do not reach the outside unless the chroot's mounts are shared.
    export E2E_NAMESPACE_NOTE="private mount namespace with unchanged propagation (chroot?)"
    exec unshare --mount "${user[@]}" --propagation unchanged -- "$0" "$@"
}

e2e_begin() {
    e2e_enter_namespace "$@"
    E2E_WORK="$(mktemp -d "/tmp/vt-e2e-$E2E_NAME.XXXXXX")"
    trap e2e_teardown EXIT
    trap 'exit 130' INT
    trap 'exit 143' TERM
    [[ -n "${E2E_QUIET:-}" ]] || echo "# $E2E_NAME (work dir $E2E_WORK)"
    [[ -z "${E2E_NAMESPACE_NOTE:-}" ]] || echo "# note: $E2E_NAMESPACE_NOTE"
    if [[ ! -x "$VANTREL_BIN" ]]; then
        fail "program built at $VANTREL_BIN"
        exit 1
    fi
}

e2e_teardown() {
    local status=$?
    local index
    # A drive left hanging would keep processes blocked in the kernel: let it answer first.
    [[ -n "${HANGFS_CONTROL:-}" ]] && rm -f "$HANGFS_CONTROL/hang" "$HANGFS_CONTROL/hang-all"
    for ((index = ${#E2E_PIDS[@]} - 1; index >= 0; index--)); do
        stop_pid "${E2E_PIDS[index]}"
    done
    local point
    while read -r point; do
        umount -l "$point" 2>/dev/null
        rmdir "$point" 2>/dev/null
    done < <(tac "$E2E_WORK/mount-points" 2>/dev/null)
    if [[ "$E2E_FAILED" -gt 0 && -d "${E2E_WORK:-}" ]]; then
        local log
        for log in "$E2E_WORK"/*.log; do
            [[ -s "$log" ]] || continue
            echo "# --- $(basename "$log") (last lines) ---"
            tail -n 15 "$log" | sed 's/^/#   /'
        done
    fi
    [[ -n "${E2E_RESULTS:-}" ]] && echo "$E2E_PASSED $E2E_FAILED" >>"$E2E_RESULTS"
    [[ -d "${E2E_WORK:-}" ]] && rm -rf "$E2E_WORK"
    if [[ $((E2E_PASSED + E2E_FAILED)) -gt 0 ]]; then
        echo "# $E2E_NAME: $E2E_PASSED passed, $E2E_FAILED failed"
    fi
    if [[ "$E2E_FAILED" -gt 0 ]]; then
        exit 1
    fi
    exit "$status"
}

# Records a process so that the teardown ends it (in reverse order of start).
track_pid() {
    E2E_PIDS+=("$1")
}

# Ends one process that this run started: TERM, then KILL after a grace period.
stop_pid() {
    local pid=$1 tries
    kill -0 "$pid" 2>/dev/null || return 0
    kill -TERM "$pid" 2>/dev/null
    for ((tries = 0; tries < 30; tries++)); do
        kill -0 "$pid" 2>/dev/null || return 0
        sleep 0.1
    done
    kill -KILL "$pid" 2>/dev/null
    # A thread blocked in the kernel can hold even a killed process: never wait for ever.
    for ((tries = 0; tries < 20; tries++)); do
        kill -0 "$pid" 2>/dev/null || return 0
        sleep 0.1
    done
    return 0
}

# ---------------------------------------------------------------------------------------
# Checks and waits

pass() {
    E2E_PASSED=$((E2E_PASSED + 1))
    echo "ok - $*"
}

fail() {
    E2E_FAILED=$((E2E_FAILED + 1))
    echo "not ok - $*"
}

# check DESCRIPTION COMMAND...: one pass mark.
check() {
    local description=$1
    shift
    if "$@"; then
        pass "$description"
    else
        fail "$description"
        return 1
    fi
}

# no_line_in FILE TEXT: no line of the file holds the text.
no_line_in() {
    ! grep -qF -- "$2" "$1"
}

# require DESCRIPTION COMMAND...: a check the rest of the scenario depends on; the
# scenario ends at once when it fails.
require() {
    check "$@" || exit 1
}

# check_eq DESCRIPTION EXPECTED ACTUAL
check_eq() {
    if [[ "$2" == "$3" ]]; then
        pass "$1"
    else
        fail "$1: expected [$2], got [$3]"
    fi
}

# Seconds scaled by E2E_TIMEOUT_SCALE.
scaled() {
    awk -v s="$1" -v f="$E2E_TIMEOUT_SCALE" 'BEGIN { printf "%.2f", s * f }'
}

# pause_for SECONDS: sleeps in the background, so that a signal ends the run at once.
pause_for() {
    sleep "$1" &
    wait $!
}

now() {
    date +%s.%N
}

# wait_until SECONDS COMMAND...: polls the command every 50 ms until it succeeds.
wait_until() {
    local limit
    limit=$(awk -v n="$(now)" -v s="$(scaled "$1")" 'BEGIN { printf "%.3f", n + s }')
    shift
    while true; do
        if "$@"; then
            return 0
        fi
        if awk -v n="$(now)" -v l="$limit" 'BEGIN { exit !(n > l) }'; then
            return 1
        fi
        sleep 0.05
    done
}

# ---------------------------------------------------------------------------------------
# The desktop

# Starts Xvfb on a free display, a private D-Bus session, openbox and the tray host.
desktop_start() {
    local size="${1:-1024x768x24}"
    export XDG_RUNTIME_DIR="$E2E_WORK/runtime"
    mkdir -m 0700 "$XDG_RUNTIME_DIR"
    unset WAYLAND_DISPLAY SESSION_MANAGER

    # -displayfd: the server picks a free display and writes its number once it accepts clients.
    local number="$E2E_WORK/display-number"
    : >"$number"
    Xvfb -displayfd 9 -screen 0 "$size" -nolisten tcp -noreset 9>"$number" >"$E2E_WORK/xvfb.log" 2>&1 &
    XVFB_PID=$!
    track_pid "$XVFB_PID"
    if ! wait_until 10 test -s "$number"; then
        fail "Xvfb starts"
        exit 1
    fi
    DISPLAY=":$(head -n 1 "$number")"
    export DISPLAY
    # A teal desktop rather than black, for the screenshots.
    display -window root -size "${size%x*}" xc:'#008080' >/dev/null 2>&1

    # Our own session bus: the program must not reach the caller's desktop session (whose
    # status-notifier host would take the icon), nor autolaunch a bus tied to this display.
    local address_file="$E2E_WORK/dbus.address"
    dbus-daemon --session --nofork --nopidfile --print-address 3 3>"$address_file" \
        >"$E2E_WORK/dbus.log" 2>&1 &
    track_pid $!
    if ! wait_until 5 test -s "$address_file"; then
        fail "private D-Bus session starts"
        exit 1
    fi
    export DBUS_SESSION_BUS_ADDRESS
    DBUS_SESSION_BUS_ADDRESS="$(head -n 1 "$address_file")"

    openbox_config >"$E2E_WORK/openbox-rc.xml"
    openbox --sm-disable --config-file "$E2E_WORK/openbox-rc.xml" >"$E2E_WORK/openbox.log" 2>&1 &
    OPENBOX_PID=$!
    track_pid "$OPENBOX_PID"
    if ! wait_until 10 wm_running; then
        fail "openbox starts"
        exit 1
    fi
    tray_host_start
}

# Openbox's stock configuration plus one rule: windows named "vt-cover" live in the
# always-on-top layer, so that they can really be raised over the strip.
openbox_config() {
    sed 's#^</applications>#<application name="vt-cover"><layer>above</layer></application>\n</applications>#' \
        /etc/xdg/openbox/rc.xml
}

# cover_window X Y W H: maps an always-on-top window there and sets COVER_ID.
cover_window() {
    xmessage -name vt-cover -geometry "${3}x${4}+${1}+${2}" "covering the strip" >>"$E2E_WORK/cover.log" 2>&1 &
    COVER_PID=$!
    track_pid "$COVER_PID"
    wait_until 10 cover_mapped && COVER_ID=$(cover_client)
}

# The managed window of class "vt-cover".
cover_client() {
    local id
    for id in $(client_stack); do
        if xprop -id "$id" WM_CLASS 2>/dev/null | grep -q '"vt-cover"'; then
            echo "$id"
            return 0
        fi
    done
    return 1
}

cover_mapped() {
    local id
    id=$(cover_client) && window_mapped "$id"
}

wm_running() {
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'
}

# The notification area: trayer docked at the top left.
tray_host_start() {
    trayer --edge top --align left --widthtype request --height 24 --transparent false \
        --SetDockType true >>"$E2E_WORK/trayer.log" 2>&1 &
    TRAYER_PID=$!
    track_pid "$TRAYER_PID"
    if ! wait_until 10 tray_panel_window >/dev/null; then
        fail "trayer starts"
        exit 1
    fi
}

tray_host_stop() {
    stop_pid "$TRAYER_PID"
    wait "$TRAYER_PID" 2>/dev/null
}

# Id of trayer's panel window, the parent of the docked icons.
tray_panel_window() {
    xwininfo -root -tree 2>/dev/null | awk '/\("panel" "trayer"\)/ && !found { print $1; found = 1 } END { exit !found }'
}

# "ID X Y W H" of our icon docked in the tray (absolute position), or nothing.
tray_icon() {
    local panel
    panel=$(tray_panel_window) || return 1
    xwininfo -id "$panel" -tree 2>/dev/null | awk '
        /\("vantrel" "vantrel"\)/ {
            for (i = 1; i <= NF; i++) if ($i ~ /^[0-9]+x[0-9]+\+/) { geometry = $i; absolute = $(i + 1) }
            split(geometry, g, /[x+]/)
            split(absolute, a, /\+/)
            if (!found && g[1] > 1 && g[2] > 1) { print $1, a[2], a[3], g[1], g[2]; found = 1 }
        }
        END { exit !found }'
}

tray_icon_present() {
    tray_icon >/dev/null
}

tray_icon_absent() {
    ! tray_icon >/dev/null
}

# ---------------------------------------------------------------------------------------
# Mounts (the scenario runs in its own mount namespace)

# new_mount_point PREFIX: a fresh directory for a mount, removed again by the teardown (kept
# in a file, as callers run this in a subshell).
new_mount_point() {
    local point
    point="$(mktemp -d "/tmp/$1XXXXX")" || return 1
    echo "$point" >>"$E2E_WORK/mount-points"
    echo "$point"
}

# mount_tmpfs SIZE: mounts a fresh tmpfs of that size and prints its mount point.
mount_tmpfs() {
    local point
    point="$(new_mount_point vt)" || return 1
    mount -t tmpfs -o "size=$1,mode=0755" vantrel-e2e "$point" || return 1
    echo "$point"
}

# mount_tmpfs_named SIZE NAME: mounts a fresh tmpfs at a directory called NAME (any text, a
# path of several parts too) inside a fresh directory, and prints its mount point.
mount_tmpfs_named() {
    local base point
    base="$(new_mount_point vt)" || return 1
    point="$base/$2"
    mkdir -p "$point" || return 1
    # Each directory on the way, so that the teardown removes them all, deepest first.
    local part="$base" rest="$2"
    while [[ -n "$rest" ]]; do
        part="$part/${rest%%/*}"
        [[ "$rest" == */* ]] && rest="${rest#*/}" || rest=""
        echo "$part" >>"$E2E_WORK/mount-points"
    done
    mount -t tmpfs -o "size=$1,mode=0755" vantrel-e2e "$point" || return 1
    echo "$point"
}

# ---------------------------------------------------------------------------------------
# The program

# vantrel_start DIRECTORY [VAR=VALUE...]: starts the program with its current directory
# there (it measures the drive that holds its start directory).
vantrel_start() {
    local directory=$1
    shift
    (
        cd "$directory" || exit 127
        exec env "$@" "$VANTREL_BIN"
    ) >>"$E2E_WORK/vantrel.log" 2>&1 &
    VT_PID=$!
    VT_STATUS=""
    track_pid "$VT_PID"
}

vantrel_running() {
    [[ -n "$VT_PID" ]] && kill -0 "$VT_PID" 2>/dev/null && [[ "$(proc_state "$VT_PID")" != Z ]]
}

proc_state() {
    awk '{ sub(/^.*\) /, ""); print $1 }' "/proc/$1/stat" 2>/dev/null
}

# vantrel_wait_exit SECONDS: waits for the program to end and sets VT_STATUS.
vantrel_wait_exit() {
    if ! wait_until "$1" vantrel_exited; then
        VT_STATUS="running"
        return 1
    fi
    wait "$VT_PID" 2>/dev/null
    VT_STATUS=$?
    return 0
}

vantrel_exited() {
    ! kill -0 "$VT_PID" 2>/dev/null || [[ "$(proc_state "$VT_PID")" == Z ]]
}

# /proc/PID/status field, e.g. proc_field PID Threads.
proc_field() {
    awk -v key="$2:" '$1 == key { print $2 }' "/proc/$1/status" 2>/dev/null
}

# decoy_library PATH: builds the never-to-be-loaded library (decoy/decoy_library.c) there,
# with the file's own name as its shared-object name.
decoy_library() {
    cc -std=c11 -O2 -Wall -Wextra -shared -fPIC -Wl,-soname,"$(basename "$1")" \
        "$E2E_DIR/decoy/decoy_library.c" -o "$1"
}

# maps_file PID PATH: the process has the file mapped into its memory (a loaded library).
maps_file() {
    awk -v path="$2" '$NF == path { found = 1 } END { exit !found }' "/proc/$1/maps" 2>/dev/null
}

# ---------------------------------------------------------------------------------------
# Windows as the window manager sees them

# Managed top-level windows of the program, bottom to top.
vantrel_windows() {
    local id
    for id in $(client_stack); do
        [[ "$(window_pid "$id")" == "$VT_PID" ]] && echo "$id"
    done
}

has_vantrel_window() {
    [[ -n "$(vantrel_windows)" ]]
}

client_stack() {
    xprop -root _NET_CLIENT_LIST_STACKING 2>/dev/null | sed -n 's/^.*# //p' | tr -d ',' | tr ' ' '\n' | grep .
}

window_pid() {
    xprop -id "$1" _NET_WM_PID 2>/dev/null | awk -F' = ' 'NF == 2 { print $2 }'
}

# The text as a reader sees it: without the direction isolates (U+2066 to U+2069) that the
# program puts around outside text, such as a mount point in the free-space line.
without_isolates() {
    LC_ALL=C sed $'s/\xe2\x81[\xa6-\xa9]//g'
}

# The title the window manager shows (UTF-8 _NET_WM_NAME, else WM_NAME), as a reader sees it.
window_title() {
    window_title_raw "$1" | without_isolates
}

# The title with every character the program put in it.
window_title_raw() {
    local line
    line=$(xprop -id "$1" _NET_WM_NAME 2>/dev/null)
    if [[ "$line" != *' = "'* ]]; then
        line=$(xprop -id "$1" WM_NAME 2>/dev/null)
    fi
    [[ "$line" == *' = "'* ]] || return 1
    line=${line#*= \"}
    line=${line%\"}
    line=${line//\\\"/\"}
    printf '%s\n' "${line//\\\\/\\}"
}

window_mapped() {
    xwininfo -id "$1" 2>/dev/null | grep -q 'Map State: IsViewable'
}

# "X Y W H" of a window's client area, absolute.
window_geometry() {
    xwininfo -id "$1" 2>/dev/null | awk '
        /Absolute upper-left X:/ { x = $NF } /Absolute upper-left Y:/ { y = $NF }
        /^ *Width:/ { w = $NF } /^ *Height:/ { h = $NF }
        END { if (w == "") exit 1; print x, y, w, h }'
}

# The first mapped window of the program whose title is exactly TITLE.
find_window_titled() {
    local id
    for id in $(vantrel_windows); do
        if [[ "$(window_title "$id")" == "$1" ]] && window_mapped "$id"; then
            echo "$id"
            return 0
        fi
    done
    return 1
}

# The first mapped window of the program whose title starts with PREFIX.
find_window_prefixed() {
    local id title
    for id in $(vantrel_windows); do
        title=$(window_title "$id")
        if [[ "$title" == "$1"* ]] && window_mapped "$id"; then
            echo "$id"
            return 0
        fi
    done
    return 1
}

has_window_titled() {
    find_window_titled "$1" >/dev/null
}

no_window_titled() {
    ! find_window_titled "$1" >/dev/null
}

# The setup window: its title is the free-space line once the first measurement ran.
setup_window() {
    find_window_prefixed "Free on "
}

# The readout strip: the program's mapped borderless window captioned "Form1".
strip_window() {
    find_window_titled "Form1"
}

strip_present() {
    strip_window >/dev/null
}

strip_absent() {
    ! strip_window >/dev/null
}

# wait_title WINDOW TITLE SECONDS
wait_title() {
    wait_until "$3" title_is "$1" "$2"
}

title_is() {
    [[ "$(window_title "$1")" == "$2" ]]
}

# Whether window A is above window B in the window manager's stacking order.
stacked_above() {
    local a=$1 b=$2 position=0 pa=-1 pb=-1 id
    for id in $(client_stack); do
        [[ $((id)) -eq $(($a)) ]] && pa=$position
        [[ $((id)) -eq $(($b)) ]] && pb=$position
        position=$((position + 1))
    done
    [[ $pa -ge 0 && $pb -ge 0 && $pa -gt $pb ]]
}

# ---------------------------------------------------------------------------------------
# Input

# pointer_to X Y: moves the pointer there and waits until it is there. (xdotool's --sync
# would wait for ever when the pointer is there already.)
pointer_to() {
    local X Y SCREEN WINDOW
    eval "$(xdotool getmouselocation --shell 2>/dev/null)"
    if [[ "${X:-}" != "$1" || "${Y:-}" != "$2" ]]; then
        xdotool mousemove --sync "$1" "$2"
    fi
}

# click_at X Y [BUTTON] [COUNT]: a real pointer click (COUNT 2 is a double-click).
click_at() {
    pointer_to "$1" "$2"
    sleep 0.1
    xdotool click --repeat "${4:-1}" --delay 60 "${3:-1}"
}

# Centre of "X Y W H" given as four words.
centre_of() {
    echo "$(($1 + $3 / 2)) $(($2 + $4 / 2))"
}

# click_tray_icon [BUTTON] [COUNT]
click_tray_icon() {
    local icon
    icon=$(tray_icon) || return 1
    set -- "${1:-1}" "${2:-1}" $icon
    # shellcheck disable=SC2046
    click_at $(centre_of "$4" "$5" "$6" "$7") "$1" "$2"
}

key() {
    xdotool key --clearmodifiers "$@"
}

# ---------------------------------------------------------------------------------------
# Menus through the accessibility tree (the program must run with AT-SPI on: vantrel_start
# ... QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 after atspi_start)

atspi_start() {
    /usr/libexec/at-spi-bus-launcher --launch-immediately >"$E2E_WORK/atspi.log" 2>&1 &
    track_pid $!
    wait_until 5 dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus \
        org.a11y.Bus.GetAddress >/dev/null 2>&1
}

# Clicks the item called NAME of the menu that is open now, with a real pointer click at
# the place the accessibility tree gives for it.
choose_menu_item() {
    local extents
    extents=$(/usr/bin/python3 "$E2E_DIR/atspi_find.py" menu-item "$1") || {
        echo "# menu item \"$1\" not found" >&2
        return 1
    }
    # shellcheck disable=SC2086
    click_at $(centre_of $extents)
}

# Names of the program's showing widgets with an accessible role ("combo box"), a line each.
widget_names() {
    /usr/bin/python3 "$E2E_DIR/atspi_find.py" names "$1"
}

# Clicks the showing push button called NAME (e.g. "Retry" in the error box).
click_button() {
    local extents
    extents=$(widget_extents "push button" "$1") || return 1
    # shellcheck disable=SC2086
    click_at $(centre_of $extents)
}

# "X Y W H" of a showing widget of the program, by accessible role and name.
widget_extents() {
    /usr/bin/python3 "$E2E_DIR/atspi_find.py" widget "$1" "$2"
}

# ---------------------------------------------------------------------------------------
# Pictures

screenshot() {
    mkdir -p "$E2E_SHOTS"
    import -window root "$E2E_SHOTS/$1.png"
}

# region_contrast X Y W H: "RATIO TEXT BACKGROUND" of that part of the screen, as an eye
# reads text there: the background is its most common colour, the text the colour that
# stands out from it most (the middle of a letter's stroke, not its smoothed edge), the
# ratio their contrast as accessibility guidelines reckon it (1 to 21), the colours as
# #RRGGBB.
region_contrast() {
    import -window root -crop "${3}x${4}+${1}+${2}" +repage -depth 8 txt:- 2>/dev/null | awk '
        function linear(c) { c /= 255; return c <= 0.03928 ? c / 12.92 : ((c + 0.055) / 1.055) ^ 2.4 }
        function luminance(r, g, b) { return 0.2126 * linear(r) + 0.7152 * linear(g) + 0.0722 * linear(b) }
        match($0, /\(([0-9]+),([0-9]+),([0-9]+)/) {
            split(substr($0, RSTART + 1, RLENGTH - 1), rgb, ",")
            colour = sprintf("#%02X%02X%02X", rgb[1], rgb[2], rgb[3])
            if (++count[colour] == 1) lum[colour] = luminance(rgb[1], rgb[2], rgb[3])
        }
        END {
            for (colour in count) if (count[colour] > most) { most = count[colour]; ground = colour }
            if (ground == "") exit 1
            best = 1; text = ground
            for (colour in count) {
                hi = lum[colour] > lum[ground] ? lum[colour] : lum[ground]
                lo = lum[colour] > lum[ground] ? lum[ground] : lum[colour]
                if ((hi + 0.05) / (lo + 0.05) > best) { best = (hi + 0.05) / (lo + 0.05); text = colour }
            }
            printf "%.2f %s %s\n", best, text, ground
        }'
}

# ---------------------------------------------------------------------------------------
# Message boxes

# Answers the program's window titled TITLE with a key (default Return): the box is given
# the focus, then the key goes to the focus through XTEST, press and release alike. (With
# --window, xdotool chooses for each event: XTEST while that window has the focus, a sent
# event once it has not. The press closes the box, so the release went as a sent event: the
# server kept the key down and repeated it into every window that took the focus next, which
# answered the next boxes as soon as they opened.)
answer_box() {
    local id
    id=$(find_window_titled "$1") || return 1
    xdotool windowactivate --sync "$id" >/dev/null 2>&1
    wait_until 2 window_focused "$id" || return 1
    key "${2:-Return}"
    # The key closes the box on its press; should the release be lost on the way, the key
    # would stay down in the X server and repeat into the next window.
    xdotool keyup "${2:-Return}" 2>/dev/null
}

# Whether the window has the keyboard focus (as xdotool names it: the client window).
window_focused() {
    local focus
    focus=$(xdotool getwindowfocus 2>/dev/null) || return 1
    [[ $((focus)) -eq $(($1)) ]]
}

# How many mapped windows of the program are titled TITLE.
count_windows_titled() {
    local id count=0
    for id in $(vantrel_windows); do
        if [[ "$(window_title "$id")" == "$1" ]] && window_mapped "$id"; then
            count=$((count + 1))
        fi
    done
    echo "$count"
}

# ---------------------------------------------------------------------------------------
# The strip

# within TOLERANCE A B: |A - B| <= TOLERANCE
within() {
    local difference=$(($2 - $3))
    [[ ${difference#-} -le $1 ]]
}

# strip_at X Y W H [TOLERANCE]: the strip's client area is there (position within the
# tolerance, size exact).
strip_at() {
    local id geometry
    id=$(strip_window) || return 1
    geometry=$(window_geometry "$id") || return 1
    set -- "$@" $geometry
    within "${5:-0}" "$1" "$6" && within "${5:-0}" "$2" "$7" && [[ "$3" == "$8" && "$4" == "$9" ]]
}

# strip_ends_at RIGHT Y [TOLERANCE]: the strip's right edge and top are there, whatever its
# width (a line too long for 241 pixels widens it and keeps its right edge).
strip_ends_at() {
    local id x y w h
    id=$(strip_window) || return 1
    read -r x y w h <<<"$(window_geometry "$id")" || return 1
    within "${3:-0}" "$1" $((x + w)) && within "${3:-0}" "$2" "$y" && [[ "$h" == 17 ]]
}

strip_geometry() {
    local id
    id=$(strip_window) && window_geometry "$id"
}

# The place the strip's load computes on this screen, "X Y" in pixels, from the screen's
# size in twips at 15 twips per pixel: Left = (width - 3615) / 1.19, Top = (height - 255) / 100.
strip_expected_place() {
    xwininfo -root | awk '
        /^ *Width:/ { w = $NF } /^ *Height:/ { h = $NF }
        END { printf "%d %d\n", int((w * 15 - 3615) / 1.19 / 15 + 0.5), int((h * 15 - 255) / 100 / 15 + 0.5) }'
}

# screenshot_region NAME X Y W H: part of the screen, clipped to the screen.
screenshot_region() {
    mkdir -p "$E2E_SHOTS"
    local x=$(($2 < 0 ? 0 : $2)) y=$(($3 < 0 ? 0 : $3))
    import -window root -crop "${4}x${5}+${x}+${y}" +repage "$E2E_SHOTS/$1.png"
}

# screenshot_window NAME ID: one window with its frame.
screenshot_window() {
    mkdir -p "$E2E_SHOTS"
    import -frame -window "$2" "$E2E_SHOTS/$1.png"
}

# The program's mapped pop-up (override-redirect) windows, such as an open menu.
popup_windows() {
    local id
    for id in $(xwininfo -root -children 2>/dev/null | awk '/\("vantrel" "vantrel"\)/ { print $1 }'); do
        if xwininfo -id "$id" 2>/dev/null | grep -q 'Override Redirect State: yes' && window_mapped "$id"; then
            echo "$id"
        fi
    done
}

menu_open() {
    [[ -n "$(popup_windows)" ]]
}

menu_closed() {
    ! menu_open
}

# Opens the tray menu (right-click on the icon) and waits until it shows.
open_tray_menu() {
    click_tray_icon 3 && wait_until 5 menu_open
}

# Opens the strip's menu (right-click on its label) and waits until it shows.
open_strip_menu() {
    local x y w h
    read -r x y w h <<<"$(strip_geometry)" || return 1
    click_at $((x + w / 2)) $((y + 6)) 3 && wait_until 5 menu_open
}

# The setup window's title now (empty when there is none).
setup_title() {
    local id
    id=$(setup_window) && window_title "$id"
}

# setup_title_like PATTERN: the setup window's title matches a shell pattern.
setup_title_like() {
    local title
    title=$(setup_title) || return 1
    # shellcheck disable=SC2053
    [[ "$title" == $1 ]]
}

# ---------------------------------------------------------------------------------------
# The stand-in for a network drive that stops answering (fusefs/hangfs.c)

HANGFS_BIN="${HANGFS_BIN:-$REPO_ROOT/build/e2e/hangfs}"

# Builds hangfs when it is missing or older than its source.
hangfs_build() {
    local source="$E2E_DIR/fusefs/hangfs.c"
    if [[ -x "$HANGFS_BIN" && "$HANGFS_BIN" -nt "$source" ]]; then
        return 0
    fi
    mkdir -p "$(dirname "$HANGFS_BIN")"
    # shellcheck disable=SC2046
    cc -std=c11 -D_GNU_SOURCE -O2 -Wall -Wextra -Wpedantic "$source" \
        $(pkg-config --cflags --libs fuse3) -o "$HANGFS_BIN"
}

# hangfs_mount [SOURCE]: mounts a hangfs (its source in the mount table SOURCE, for example
# /dev/sr0); sets HANGFS_POINT, HANGFS_CONTROL and HANGFS_PID.
hangfs_mount() {
    hangfs_build || return 1
    HANGFS_CONTROL="$E2E_WORK/hangfs-control"
    mkdir -p "$HANGFS_CONTROL"
    HANGFS_POINT="$(new_mount_point vt-fuse.)" || return 1
    "$HANGFS_BIN" "$HANGFS_CONTROL" "$HANGFS_POINT" "$@" >>"$E2E_WORK/hangfs.log" 2>&1 &
    HANGFS_PID=$!
    track_pid "$HANGFS_PID"
    wait_until 10 mounted_at "$HANGFS_POINT"
}

mounted_at() {
    awk -v point="$1" '$5 == point { found = 1 } END { exit !found }' /proc/self/mountinfo
}

# hangfs_set NAME [VALUE]: creates a control file (hang, hang-all, bavail).
hangfs_set() {
    echo "${2:-1}" >"$HANGFS_CONTROL/$1"
}

hangfs_clear() {
    rm -f "$HANGFS_CONTROL/$1"
}

# A figure hangfs writes: blocked (requests blocked now) or statfs (requests so far).
hangfs_count() {
    cat "$HANGFS_CONTROL/$1" 2>/dev/null || echo 0
}
