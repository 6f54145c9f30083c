#!/usr/bin/env bash
# The strip under the window manager's own commands: a move by Alt+drag or by another
# program, which it keeps; iconify, show the desktop, another workspace, and a hide by
# someone else, after which it stays on screen, or comes back, and the window that has the
# keyboard focus keeps it.
source "$(dirname "$0")/../lib.sh"
e2e_begin "$@"
desktop_start

mount_point=$(mount_tmpfs 1m)
vantrel_start "$mount_point"
require "the strip appears" wait_until 10 strip_present
strip_id=$(strip_window)

# The window manager's move: Alt+drag.
read -r x y w _ <<<"$(strip_geometry)"
pointer_to $((x + w / 2)) $((y + 6))
xdotool keydown alt
sleep 0.1
xdotool mousedown 1
sleep 0.2
for _ in 1 2 3 4; do
    xdotool mousemove_relative --sync -- -30 40
    sleep 0.05
done
xdotool mouseup 1
sleep 0.1
xdotool keyup alt
check "an Alt+drag moves the strip by (-120, +160)" wait_until 2 strip_at $((x - 120)) $((y + 160)) 241 17 0
sleep 1.2
check "... and it stays there through the refreshes" strip_at $((x - 120)) $((y + 160)) 241 17 0
xdotool windowmove "$strip_id" 200 400
sleep 1.2
check "a move that another program asks for stays too" strip_at 200 400 241 17 0

# An ordinary window of another program, with the keyboard focus.
xmessage -name vt-focus -geometry 260x60+100+300 "has the focus" >>"$E2E_WORK/focus.log" 2>&1 &
track_pid $!
focus_client() {
    local id
    for id in $(client_stack); do
        xprop -id "$id" WM_CLASS 2>/dev/null | grep -q '"vt-focus"' && echo "$id" && return 0
    done
    return 1
}
require "another program's window opens" wait_until 10 focus_client
focus_id=$(focus_client)
xdotool windowactivate --sync "$focus_id" >/dev/null 2>&1
focused() {
    [[ $(($(xdotool getwindowfocus 2>/dev/null))) -eq $((focus_id)) ]]
}
require "that window has the keyboard focus" wait_until 3 focused

# The strip is mapped, above the other program's window.
on_screen() {
    window_mapped "$strip_id" && stacked_above "$strip_id" "$focus_id"
}

xdotool windowminimize "$strip_id"
sleep 0.5
check "iconifying the strip leaves it on screen" wait_until 2 on_screen
check "... and the focus where it was" focused

key super+d
sleep 0.5
check "showing the desktop leaves the strip on screen" wait_until 2 on_screen
key super+d

xdotool set_desktop 1
sleep 0.3
check "on another workspace the strip is there too" wait_until 2 window_mapped "$strip_id"
xdotool set_desktop 0
xdotool windowactivate --sync "$focus_id" >/dev/null 2>&1
wait_until 3 focused

# Someone else unmaps it: the window manager lets go of it, and the program shows it again.
xdotool windowunmap "$strip_id"
check "a strip hidden by someone else comes back at once" wait_until 1 on_screen
check "... without taking the keyboard focus" focused
on_every_workspace() {
    xprop -id "$strip_id" _NET_WM_DESKTOP | grep -q 4294967295
}
check "... and it is on every workspace again" on_every_workspace
