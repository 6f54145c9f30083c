#!/usr/bin/env bash
# A drive that stops answering (a FUSE filesystem whose statfs blocks on command): the
# program stays alive, shows exactly one error box, keeps its threads bounded and measures
# again after the drive answers and Retry is chosen; ending it never waits for the drive.
source "$(dirname "$0")/../lib.sh"
e2e_begin "$@"
desktop_start
require "the accessibility bus starts" atspi_start
require "the FUSE stand-in for a network drive mounts" hangfs_mount
hangfs_set bavail 2560

vantrel_start "$HANGFS_POINT" QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
require "the tray icon docks" wait_until 10 tray_icon_present
require "the setup window reads 10. MB on the drive" \
    wait_until 5 setup_title_like "Free on * $HANGFS_POINT = 10. MB"
last_line=$(setup_title)
sleep 1
threads_before=$(proc_field "$VT_PID" Threads)
strip_before=$(strip_geometry)

# statfs hangs from now on.
hangfs_set hang
sleep 0.3
click_tray_icon 1 2
check "a double-click on the tray icon opens its box while the drive hangs" \
    wait_until 2 has_window_titled "Vantrel"
answer_box "Vantrel"
check "the box closes at once" wait_until 2 no_window_titled "Vantrel"

check "an error box opens after about 2 s" wait_until 6 has_window_titled "Error"
sleep 3
check_eq "exactly one error box is open" 1 "$(count_windows_titled "Error")"
check "the setup window keeps the last line" title_is "$(setup_window)" "$last_line"
check "at most one free-space call waits on the drive (blocked: $(hangfs_count blocked))" \
    test "$(hangfs_count blocked)" -le 1
threads_hung=$(proc_field "$VT_PID" Threads)
check "the thread count stays bounded ($threads_before before, $threads_hung while hung)" \
    test "$threads_hung" -le $((threads_before + 2))
if strip_present; then
    check_eq "the strip keeps its place and size while the drive hangs" "$strip_before" "$(strip_geometry)"
fi
sleep 2
check_eq "still exactly one error box" 1 "$(count_windows_titled "Error")"
check "still no more threads ($(proc_field "$VT_PID" Threads))" \
    test "$(proc_field "$VT_PID" Threads)" -le "$threads_hung"

# The drive answers again, with a new figure; Retry measures it.
hangfs_set bavail 5120
hangfs_clear hang
sleep 0.5
check "the error box's Retry button is clicked" click_button "Retry"
check "Retry closes the error box" wait_until 3 no_window_titled "Error"
check "after Retry the line shows the drive's new figure" \
    wait_until 3 setup_title_like "Free on * $HANGFS_POINT = 20. MB"
sleep 1
check_eq "no error box comes back" 0 "$(count_windows_titled "Error")"

# Every request hangs, as with a dead daemon.
hangfs_set hang-all
check "an error box opens when the whole drive hangs" wait_until 6 has_window_titled "Error"
sleep 2
check_eq "exactly one error box" 1 "$(count_windows_titled "Error")"
check "the thread count stays bounded ($(proc_field "$VT_PID" Threads))" \
    test "$(proc_field "$VT_PID" Threads)" -le $((threads_before + 2))

# Ending the program while the drive hangs does not wait for it.
kill -TERM "$VT_PID"
check "SIGTERM while the drive hangs removes the icon" wait_until 3 tray_icon_absent
# A thread blocked in the kernel keeps the process from being reaped until the drive
# answers; that is the kernel's doing, not the program's.
hangfs_clear hang-all
vantrel_wait_exit 10
check_eq "the program ends with status 0" 0 "$VT_STATUS"
