#!/usr/bin/env bash
# One program a session: a second start reaches the running one on the session bus, which
# shows its setup window, and ends with status 0 (one icon, one strip); two starts at once
# leave one program. Without a session bus a start runs a program of its own, as before.
source "$(dirname "$0")/../lib.sh"
e2e_begin "$@"
desktop_start
require "the accessibility bus starts" atspi_start

mount_point=$(mount_tmpfs 1m)
line="Free on RAM Disk $mount_point = 1. MB"

# How many icons of the program the tray holds.
tray_icon_count() {
    local panel
    panel=$(tray_panel_window) || { echo 0; return; }
    xwininfo -id "$panel" -tree 2>/dev/null | awk '/\("vantrel" "vantrel"\)/ {
        for (i = 1; i <= NF; i++) if ($i ~ /^[0-9]+x[0-9]+\+/) { split($i, g, /[x+]/); if (g[1] > 1 && g[2] > 1) n++ }
    } END { print n + 0 }'
}

# start_again: a second start in the foreground, from the mount point; sets again_status.
start_again() {
    (cd "$mount_point" && exec timeout "$(scaled 20)" "$VANTREL_BIN") >>"$E2E_WORK/again.log" 2>&1
    again_status=$?
}

# The program's mapped windows titled "Form1" (strips), any process.
strips_on_screen() {
    local id count=0
    for id in $(client_stack); do
        [[ "$(window_title "$id")" == "Form1" ]] && window_mapped "$id" && count=$((count + 1))
    done
    echo "$count"
}

strips_are() {
    [[ "$(strips_on_screen)" -eq "$1" ]]
}

one_of_two_ended() {
    ! kill -0 "$one" 2>/dev/null || ! kill -0 "$two" 2>/dev/null
}

vantrel_start "$mount_point" QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
require "the tray icon docks" wait_until 10 tray_icon_present
require "the setup window shows the line" wait_until 5 has_window_titled "$line"
require "the strip appears" wait_until 10 strip_present
first_pid=$VT_PID

# The setup window's "Close" hides it; a second start brings it back.
require "the setup window's \"Close\" button is found" wait_until 5 click_button "Close"
require "\"Close\" hides the setup window" wait_until 3 no_window_titled "$line"
start_again
check_eq "the second start ends with status 0" 0 "$again_status"
check "the running program's setup window shows again" wait_until 3 has_window_titled "$line"
check "the first program runs on" vantrel_running
pause_for "$(scaled 1)"
check_eq "one icon in the tray" 1 "$(tray_icon_count)"
check_eq "one strip on screen" 1 "$(strips_on_screen)"
check_eq "one setup window" 1 "$(count_windows_titled "$line")"

# A start while the setup window is open changes nothing but its being visible.
start_again
check_eq "a start with the setup window open ends with status 0" 0 "$again_status"
check_eq "still one icon" 1 "$(tray_icon_count)"
check_eq "still one strip" 1 "$(strips_on_screen)"

# Without a session bus a start runs a program of its own, as before.
(cd "$mount_point" && exec env DBUS_SESSION_BUS_ADDRESS="unix:path=$E2E_WORK/no-bus" "$VANTREL_BIN") \
    >>"$E2E_WORK/again.log" 2>&1 &
no_bus=$!
track_pid "$no_bus"
check "without a session bus a start runs a program of its own: a second strip" wait_until 10 strips_are 2
check "and says there is no session bus" grep -q "no D-Bus session bus" "$E2E_WORK/again.log"
stop_pid "$no_bus"

# Two starts at once, with none running: one program remains.
kill -TERM "$first_pid"
vantrel_wait_exit 10
check "the first program ends" test "$VT_STATUS" = 0
wait_until 3 tray_icon_absent
vantrel_start "$mount_point"
one=$VT_PID
vantrel_start "$mount_point"
two=$VT_PID
check "of two starts at once, one ends" wait_until 15 one_of_two_ended
if kill -0 "$one" 2>/dev/null; then
    survivor=$one ended=$two
else
    survivor=$two ended=$one
fi
wait "$ended" 2>/dev/null
check_eq "the start that found the other one ends with status 0" 0 "$?"
VT_PID=$survivor
check "the other one runs" vantrel_running
check "its icon docks" wait_until 10 tray_icon_present
pause_for "$(scaled 1)"
check_eq "one icon in the tray" 1 "$(tray_icon_count)"
check_eq "one strip on screen" 1 "$(strips_on_screen)"

kill -TERM "$VT_PID"
vantrel_wait_exit 10
check_eq "SIGTERM ends the program with status 0" 0 "$VT_STATUS"
