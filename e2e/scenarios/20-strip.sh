#!/usr/bin/env bash
# The readout strip: its place and size, a real drag on its label, staying above a window
# raised over it (and only over one that overlaps it), and closing on a double-click while the
# program lives on.
source "$(dirname "$0")/../lib.sh"
e2e_begin "$@"
desktop_start

mount_point=$(mount_tmpfs 1m)
vantrel_start "$mount_point"

require "the strip appears" wait_until 10 strip_present
read -r expected_x expected_y <<<"$(strip_expected_place)"
check "the strip is 241 x 17 at about ($expected_x, $expected_y)" \
    wait_until 3 strip_at "$expected_x" "$expected_y" 241 17 2
check "the setup window's title is the free-space line" \
    wait_until 5 has_window_titled "Free on RAM Disk $mount_point = 1. MB"
sleep 0.5
screenshot screenshot

# A real press, move and release on the label.
read -r x y w h <<<"$(strip_geometry)"
pointer_to $((x + w / 2)) $((y + 6))
sleep 0.1
xdotool mousedown 1
# The drag starts from where the cursor is when the press is handled, as a hand would let it.
sleep 0.2
for step in 1 2 3 4 5; do
    xdotool mousemove_relative --sync -- -20 10
    sleep 0.05
done
xdotool mouseup 1
check "dragging the label by (-100, +50) moves the strip by exactly that" \
    wait_until 3 strip_at $((x - 100)) $((y + 50)) 241 17 0

# Another always-on-top window raised above the strip goes below it again.
read -r x y w h <<<"$(strip_geometry)"
if cover_window $((x - 20)) $((y - 10)) 300 60; then
    strip_id=$(strip_window)
    check "a window mapped over the strip is below it again at once" \
        wait_until 3 stacked_above "$strip_id" "$COVER_ID"
    xdotool windowraise "$COVER_ID"
    check "a window raised over the strip is below it again at once" \
        wait_until 3 stacked_above "$strip_id" "$COVER_ID"
    # Each time, well before the twice-a-second check could do it.
    quickly=0
    for _ in 1 2 3 4 5; do
        xdotool windowraise "$COVER_ID"
        wait_until 0.3 stacked_above "$strip_id" "$COVER_ID" && quickly=$((quickly + 1))
        sleep 0.2
    done
    check_eq "five raises over the strip: it is on top again within 0.3 s each time" 5 "$quickly"
    stop_pid "$COVER_PID"
else
    fail "an always-on-top window can be mapped over the strip"
fi

# An always-on-top window that does not overlap the strip does not cover it: the strip leaves
# it above.
if cover_window 0 300 200 60; then
    xdotool windowraise "$COVER_ID"
    sleep 1
    check "a window above the strip that does not overlap it stays above" stacked_above "$COVER_ID" "$strip_id"
    stop_pid "$COVER_PID"
fi

read -r x y w h <<<"$(strip_geometry)"
click_at $((x + w / 2)) $((y + 6)) 1 2
check "a double-click on the label closes the strip" wait_until 3 strip_absent
sleep 0.5
check "the program lives on" vantrel_running
check "the tray icon stays" tray_icon_present
check "the setup window stays" has_window_titled "Free on RAM Disk $mount_point = 1. MB"
