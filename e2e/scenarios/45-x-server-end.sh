#!/usr/bin/env bash
# The X server ends while the strip is busy: its figure changes at every tick, its line is
# wider than the strip, the setup window hidden. The program ends with status 1 and says
# that the X11 connection broke, never with a crash.
# E2E_X_SIGNAL names the signal that ends the server (TERM unless told).
source "$(dirname "$0")/../lib.sh"
e2e_begin "$@"
desktop_start
require "the accessibility bus starts" atspi_start

mount_point=$(mount_tmpfs 16m)
vantrel_start "$mount_point" QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
require "the setup window shows" wait_until 10 has_window_titled "Free on RAM Disk $mount_point = 16. MB"
require "the strip appears" wait_until 10 strip_present
require "the setup window's \"Close\" button is clicked" wait_until 15 click_button "Close"
require "\"Close\" hides the setup window" wait_until 3 no_window_titled "Free on RAM Disk $mount_point = 16. MB"
strip_wide() {
    local w
    read -r _ _ w _ <<<"$(strip_geometry)" || return 1
    [[ $w -gt 241 ]]
}
require "the strip's menu opens" open_strip_menu
require "\"Bytes\" is chosen" choose_menu_item "Bytes"
require "the bytes line is wider than the strip was" wait_until 3 strip_wide

# A new figure at every tick, of seven or eight digits, so that the strip's line changes its
# width too.
(
    while :; do
        head -c $(((RANDOM % 2) * 9000000 + RANDOM)) /dev/zero >"$mount_point/fill"
        sleep 0.1
    done
) &
track_pid $!
pause_for "$(scaled 3)"

kill -"${E2E_X_SIGNAL:-TERM}" "$XVFB_PID"
vantrel_wait_exit 10
check_eq "the program ends with status 1" 1 "$VT_STATUS"
check "and says that the X11 connection broke" grep -q "The X11 connection broke" "$E2E_WORK/vantrel.log"
