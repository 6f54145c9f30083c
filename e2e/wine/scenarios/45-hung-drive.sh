#!/usr/bin/env bash
# A drive that stops answering under Wine: drive H: is mapped to a FUSE filesystem (hangfs)
# and chosen in the setup window's drive list. Ten times it stops answering, in turn only its
# free-space requests and every request; each time the "Make sure the disk in the drive."
# box comes up within 3 s, and once the drive answers again Retry brings the line back.
# shellcheck source-path=SCRIPTDIR source=../lib_vantrel.sh
source "$(dirname "$0")/../lib_vantrel.sh"
vantrel_wine_begin "$@"
require "the FUSE stand-in for a network drive mounts" hangfs_mount
require "drive H: is mapped to it" wine_drive_letter h "$HANGFS_POINT" fixed
vantrel_wine_start

line='Free on Fixed H:\\ = 10. MB'
require "the setup window's title becomes \"$MEGABYTES_LINE\"" wait_until 15 wine_setup_title_is "$MEGABYTES_LINE"
setup=$(wine_setup_window)
xdotool windowactivate --sync "$setup" >/dev/null 2>&1
# The drive list drops down on a click; a letter picks the first drive with it, Return closes.
wine_click_client "$setup" 60 18
sleep 0.5
key h
sleep 0.2
key Return
require "choosing H: measures it" wait_until 3 wine_setup_title_like "$line"

boxes=0 lines=0 slowest=0
for round in 1 2 3 4 5 6 7 8 9 10; do
    mode=hang
    [[ $((round % 2)) -eq 0 ]] && mode=hang-all
    hangfs_set "$mode"
    started=$(date +%s%3N)
    if wait_until 3 wine_has_window_titled "Error"; then
        boxes=$((boxes + 1))
        elapsed=$(($(date +%s%3N) - started))
        [[ $elapsed -gt $slowest ]] && slowest=$elapsed
    else
        echo "# hang $round ($mode): no box within 3 s"
    fi
    hangfs_clear "$mode"
    # Retry; a tick given up before the drive answered may still bring one more box.
    for _ in 1 2 3; do
        wine_no_window_titled "Error" && break
        wine_answer_box Return "Error"
        sleep 0.5
    done
    wait_until 5 wine_setup_title_like "$line" && lines=$((lines + 1))
done
echo "# the slowest box came after $slowest ms"
check_eq "every hang of the drive brings the box within 3 s" 10 "$boxes"
check_eq "after every hang Retry brings the line back" 10 "$lines"
