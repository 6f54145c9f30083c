#!/usr/bin/env bash
# A status-notifier tray (KDE Plasma, GNOME's AppIndicator extension) that appears after the
# program, as at log-in: a stand-in watcher and host (e2e/sni_watcher.py) starts 3 s after
# the program on the private session bus. The icon moves from the X11 notification area to
# the watcher; the host's activations and menu requests act as clicks on the icon; when the
# watcher ends the icon goes back to the X11 notification area, and it comes back to a new one.
source "$(dirname "$0")/../lib.sh"
e2e_begin "$@"
desktop_start

mount_point=$(mount_tmpfs 1m)
line="Free on RAM Disk $mount_point = 1. MB"
item_path=/StatusNotifierItem

# Starts the stand-in; its events go to sni.log.
sni_start() {
    /usr/bin/python3 "$E2E_DIR/sni_watcher.py" >>"$E2E_WORK/sni.log" 2>&1 &
    SNI_PID=$!
    track_pid "$SNI_PID"
}

sni_stop() {
    stop_pid "$SNI_PID"
    wait "$SNI_PID" 2>/dev/null
}

# sni_events WORD: how many lines of sni.log start with the word.
sni_events() {
    awk -v word="$1" '$1 == word { n++ } END { print n + 0 }' "$E2E_WORK/sni.log" 2>/dev/null
}

sni_has() {
    [[ "$(sni_events "$1")" -ge "$2" ]]
}

# The service of the item registered last.
sni_service() {
    awk '$1 == "registered" { service = $2 } END { if (service == "") exit 1; print service }' "$E2E_WORK/sni.log"
}

# sni_call METHOD X Y: the host's request to the item; fails unless it answers within 2 s.
sni_call() {
    dbus-send --session --print-reply --reply-timeout=2000 --dest="$service" "$item_path" \
        "org.kde.StatusNotifierItem.$1" "int32:$2" "int32:$3" >/dev/null
}

# popup_near X Y: an open pop-up of the program has its top left corner there.
popup_near() {
    local id x y
    for id in $(popup_windows); do
        read -r x y _ <<<"$(window_geometry "$id")" || continue
        within 2 "$x" "$1" && within 2 "$y" "$2" && return 0
    done
    return 1
}

vantrel_start "$mount_point"
require "without a watcher the icon docks in the X11 notification area" wait_until 10 tray_icon_present
require "the setup window shows the line" wait_until 5 has_window_titled "$line"
pause_for 3
sni_start
check "the stand-in takes the watcher's name" wait_until 5 sni_has watching 1
require "the icon registers with the watcher that came late" wait_until 5 sni_has registered 1
service=$(sni_service)
check "the host reads the item" wait_until 5 sni_has item 1
item=$(awk '$1 == "item" { $1 = ""; $2 = ""; print substr($0, 3) }' "$E2E_WORK/sni.log" | tail -n 1)
check_eq "the item's properties" \
    "Id=vantrel Title=Orvik Vantrel Status=Active ItemIsMenu=False Menu=/MenuBar IconPixmap=32x32,64x64 ToolTip=Orvik Vantrel" \
    "$item"
check "the icon leaves the X11 notification area: one icon in all" wait_until 3 tray_icon_absent

# Two activations within the double-click interval are a double-click.
check "the item answers Activate" sni_call Activate 10 10
check "the item answers a second Activate" sni_call Activate 10 10
check "a double activation shows the line in a message box" wait_until 5 has_window_titled "Vantrel"
answer_box "Vantrel" Return
check "the box closes" wait_until 3 no_window_titled "Vantrel"
pause_for 1
sni_call Activate 10 10
pause_for "$(scaled 1.5)"
check_eq "a single activation shows no box" 0 "$(count_windows_titled "Vantrel")"

# ContextMenu(x, y): the tray menu at that place; the item answers while the menu is open.
# The pointer waits in a corner, where it shows no tooltip that could pass for a menu.
pointer_to 1010 750
check "the item answers ContextMenu" sni_call ContextMenu 300 200
check "the tray menu opens at the place the host gave" wait_until 3 popup_near 300 200
check "the item answers the host while the menu is open" sni_call ContextMenu 500 400
key Escape
check "Escape closes the menu" wait_until 3 menu_closed
pause_for 0.5
check "the request made while the menu was open is dropped" menu_closed

# A place far off every screen: the menu opens on the screen, in its bottom right corner.
# popup_inside X Y W H: an open pop-up of the program lies wholly within that rectangle.
popup_inside() {
    local id x y w h
    for id in $(popup_windows); do
        read -r x y w h <<<"$(window_geometry "$id")" || continue
        ((x >= $1 && y >= $2 && x + w <= $1 + $3 && y + h <= $2 + $4)) && return 0
    done
    return 1
}
sni_call ContextMenu 2147483647 2147483647
check "a menu asked for far off the screen opens on it" wait_until 3 popup_inside 0 0 1024 768
key Escape
check "Escape closes it" wait_until 3 menu_closed
pause_for 0.5

# The watcher ends: back to the X11 notification area; a new watcher gets the icon again.
sni_stop
check "without the watcher the icon docks in the X11 notification area again" wait_until 5 tray_icon_present
sni_start
check "a new watcher gets the icon" wait_until 5 sni_has registered 2
check "and it leaves the X11 notification area" wait_until 3 tray_icon_absent
service=$(sni_service)

# "Quit" from the host's menu request removes the item.
sni_call ContextMenu 300 200
if check "the tray menu opens again" wait_until 3 popup_near 300 200; then
    pause_for 0.3
    key Up
    key Return
fi
vantrel_wait_exit 10
check_eq "\"Quit\" ends the program with status 0" 0 "$VT_STATUS"
check "the item leaves the host" wait_until 3 sni_has gone 1

# Started while a watcher is there, the program goes to it straight away.
vantrel_start "$mount_point"
check "a program started with a watcher there registers with it" wait_until 10 sni_has registered 3
check "the setup window shows the line" wait_until 5 has_window_titled "$line"
pause_for 1
check "its icon never docks in the X11 notification area" tray_icon_absent
kill -TERM "$VT_PID"
vantrel_wait_exit 10
check_eq "SIGTERM ends the program with status 0" 0 "$VT_STATUS"
check "its item leaves the host" wait_until 3 sni_has gone 2
