#!/usr/bin/env bash
# A filesystem mounted over the watched one is measured while it is there; lazily unmounted
# (umount -l), the one below is measured again at once, with no error box, however soon after
# the mount it goes and however often it comes and goes.
source "$(dirname "$0")/../lib.sh"
e2e_begin "$@"
desktop_start

place=$(mount_tmpfs 10m)
vantrel_start "$place"
below="Free on RAM Disk $place = 10. MB"
above="Free on RAM Disk $place = 20. MB"
require "the setup window reads the drive's line" wait_until 10 has_window_titled "$below"

error_shown() {
    [[ "$(count_windows_titled Error)" -gt 0 ]]
}

tries=10
followed=0
returned=0
boxes=0
for ((try = 1; try <= tries; try++)); do
    # No pause in the first tries; then up to two seconds between the changes.
    pause=0
    ((try <= 4)) || pause="$((RANDOM % 3)).$((RANDOM % 10))"
    mount -t tmpfs -o size=20m,mode=0755 vantrel-e2e-over "$place"
    if wait_until 5 has_window_titled "$above"; then
        followed=$((followed + 1))
    fi
    pause_for "$pause"
    umount -l "$place"
    if wait_until 5 has_window_titled "$below"; then
        returned=$((returned + 1))
    fi
    # The false box came within 0.1-0.3 s of the unmount: look for a second.
    if wait_until 1 error_shown; then
        boxes=$((boxes + 1))
        answer_box "Error" Return
        wait_until 3 no_window_titled "Error"
    fi
done
check_eq "the line follows the filesystem mounted over the drive, every try" "$tries" "$followed"
check_eq "the line goes back to the one below after umount -l, every try" "$tries" "$returned"
check_eq "no error box in $tries tries" 0 "$boxes"

# Only a place where no filesystem answers gives the box.
umount -l "$place"
check "with nothing mounted at the place any more, the error box opens" wait_until 5 error_shown
kill -TERM "$VT_PID"
vantrel_wait_exit 10
