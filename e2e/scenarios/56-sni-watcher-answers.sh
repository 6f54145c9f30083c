#!/usr/bin/env bash
# Status-notifier watchers that do not take the icon as they should, which no real panel
# does on purpose (e2e/sni_watcher.py stands in): one that never answers the registration,
# one with no host to show items, one whose answer is garbage. The icon stays in, or comes
# to, the X11 notification area within a few seconds each time, never after the bus's
# 25-second call timeout; when a host comes to the watcher, the icon moves over to it.
source "$(dirname "$0")/../lib.sh"
e2e_begin "$@"
desktop_start

mount_point=$(mount_tmpfs 1m)

sni_start() {
    : >"$E2E_WORK/sni.log"
    /usr/bin/python3 "$E2E_DIR/sni_watcher.py" --answer="$1" >>"$E2E_WORK/sni.log" 2>&1 &
    SNI_PID=$!
    track_pid "$SNI_PID"
    wait_until 5 grep -q '^watching' "$E2E_WORK/sni.log"
}

sni_stop() {
    stop_pid "$SNI_PID"
    wait "$SNI_PID" 2>/dev/null
}

sni_logged() {
    grep -q "^$1" "$E2E_WORK/sni.log"
}

sni_has_two_registrations() {
    [[ "$(grep -c '^registered' "$E2E_WORK/sni.log")" -ge 2 ]]
}

vantrel_logged() {
    grep -qF "$1" "$E2E_WORK/vantrel.log"
}

# ANSWER | what the watcher sees of the registration | what the program says | whether the
# X11 icon docks when the program starts with such a watcher there. A watcher that says a
# host is there but never answers gets Qt's own D-Bus tray icon instead: Qt chooses between
# that and XEmbed once, from the watcher's host property, so the program gives up on it but
# has no X11 icon to show.
cases=(
    "silent|ignored|no answer within 2 s|no"
    "no-host|registered|no status-notifier host is registered|yes"
    "garbage|registered|is no boolean|yes"
)
for case in "${cases[@]}"; do
    IFS='|' read -r answer seen said docks <<<"$case"

    # Started with such a watcher there: the icon docks in the X11 notification area.
    require "a watcher that answers $answer takes the bus name" sni_start "$answer"
    : >"$E2E_WORK/vantrel.log"
    vantrel_start "$mount_point"
    check "$answer: the program asks the watcher" wait_until 5 sni_logged "$seen"
    check "$answer: within 5 s the program gives up on the watcher and says why" wait_until 5 vantrel_logged "$said"
    [[ "$docks" == no ]] ||
        check "$answer: the icon docks in the X11 notification area" wait_until 3 tray_icon_present
    kill -TERM "$VT_PID"
    vantrel_wait_exit 10
    check_eq "$answer: SIGTERM ends the program with status 0" 0 "$VT_STATUS"

    # Such a watcher comes while the icon is docked: the icon stays where it is throughout.
    sni_stop
    vantrel_start "$mount_point"
    require "$answer: the icon docks without a watcher" wait_until 10 tray_icon_present
    sni_start "$answer"
    check "$answer: the program asks the watcher that came" wait_until 5 sni_logged "$seen"
    stayed=yes
    for ((tick = 0; tick < 30; tick++)); do
        tray_icon_present || stayed=no
        sleep 0.1
    done
    check_eq "$answer: the XEmbed icon stays while the watcher has not taken the item" yes "$stayed"
    if [[ "$answer" == no-host ]]; then
        kill -USR1 "$SNI_PID"
        check "a host comes: the item registers again" wait_until 5 sni_has_two_registrations
        check "and the icon leaves the X11 notification area" wait_until 5 tray_icon_absent
    fi
    kill -TERM "$VT_PID"
    vantrel_wait_exit 10
    check_eq "$answer: SIGTERM ends the program with status 0" 0 "$VT_STATUS"
    sni_stop
done
