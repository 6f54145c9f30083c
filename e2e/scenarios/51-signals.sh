#!/usr/bin/env bash
# SIGTERM, SIGINT and SIGHUP end the program with status 0 and remove its icon: at rest,
# with a modal message box open and with the tray menu open (nested event loops).
source "$(dirname "$0")/../lib.sh"
e2e_begin "$@"
desktop_start

mount_point=$(mount_tmpfs 1m)
line="Free on RAM Disk $mount_point = 1. MB"

for signal in TERM INT HUP; do
    for state in "at rest" "with a message box open" "with the tray menu open"; do
        vantrel_start "$mount_point"
        if ! wait_until 10 tray_icon_present || ! wait_until 5 has_window_titled "$line"; then
            fail "SIG$signal $state: the program starts"
            stop_pid "$VT_PID"
            continue
        fi
        case $state in
            "with a message box open")
                click_tray_icon 1 2
                check "SIG$signal $state: the box is open" wait_until 5 has_window_titled "Vantrel"
                ;;
            "with the tray menu open")
                check "SIG$signal $state: the menu is open" open_tray_menu
                ;;
        esac
        kill "-$signal" "$VT_PID"
        vantrel_wait_exit 10
        check_eq "SIG$signal $state: status 0" 0 "$VT_STATUS"
        check "SIG$signal $state: no icon left" wait_until 3 tray_icon_absent
        stop_pid "$VT_PID"
    done
done
