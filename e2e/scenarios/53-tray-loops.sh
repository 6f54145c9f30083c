#!/usr/bin/env bash
# The tray icon's nested loops: the tray host may end (SIGKILL, SIGTERM, or a kill and an
# immediate restart) while the tray menu or the double-click's message box is open: the
# program runs on, and its icon docks again when a host comes back. The tray menu opens on
# the right button's release, not on the press; a double-click while it is open only closes it.
source "$(dirname "$0")/../lib.sh"
e2e_begin "$@"
desktop_start

mount_point=$(mount_tmpfs 1m)
line="Free on RAM Disk $mount_point = 1. MB"
vantrel_start "$mount_point"
require "the tray icon docks" wait_until 10 tray_icon_present
require "the setup window shows the line" wait_until 5 has_window_titled "$line"

# open_loop KIND: opens the tray menu or the double-click's message box.
open_loop() {
    case $1 in
        menu) open_tray_menu ;;
        box) click_tray_icon 1 2 && wait_until 5 has_window_titled "Vantrel" ;;
    esac
}

# close_loop KIND: closes it with the keyboard, as the icon may be gone.
close_loop() {
    case $1 in
        menu)
            key Escape
            wait_until 3 menu_closed
            ;;
        box)
            answer_box "Vantrel" Return
            wait_until 3 no_window_titled "Vantrel"
            ;;
    esac
}

for kind in menu box; do
    for ending in KILL TERM "KILL and restart"; do
        what="the tray host ends (SIG$ending) with the $kind open"
        if ! open_loop "$kind"; then
            fail "$what: the $kind opens"
            continue
        fi
        kill "-${ending%% *}" "$TRAYER_PID"
        wait "$TRAYER_PID" 2>/dev/null
        [[ "$ending" == *restart ]] && tray_host_start
        pause_for 0.3
        check "$what: the $kind closes" close_loop "$kind"
        pause_for "$(scaled 0.5)"
        require "$what: the program runs on" vantrel_running
        [[ "$ending" == *restart ]] || tray_host_start
        check "$what: the icon docks again" wait_until 3 tray_icon_present
    done
done


# The press alone opens nothing; the release opens the menu.
read -r _ icon_x icon_y icon_w icon_h <<<"$(tray_icon)"
read -r centre_x centre_y <<<"$(centre_of "$icon_x" "$icon_y" "$icon_w" "$icon_h")"
pointer_to "$centre_x" "$centre_y"
sleep 0.1
xdotool mousedown 3
pause_for "$(scaled 0.7)"
check "the right button's press opens no menu" menu_closed
xdotool mouseup 3
check "its release opens the tray menu" wait_until 3 menu_open

# A double-click on the icon while the menu is open: the menu closes, no box comes, now or later.
click_tray_icon 1 2
check "a double-click closes the open menu" wait_until 3 menu_closed
pause_for "$(scaled 1)"
check_eq "and shows no message box" 0 "$(count_windows_titled "Vantrel")"

kill -TERM "$VT_PID"
vantrel_wait_exit 10
check_eq "SIGTERM ends the program with status 0" 0 "$VT_STATUS"
