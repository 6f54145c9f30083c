#!/usr/bin/env bash
# Two programs that each keep a window on top, in the same place: two of this program, as
# when one runs without a session bus. Each answers the other's raise calmly once they have
# raised each other a few times in quick succession, so that the stacking order settles to a
# few changes a second and neither keeps the processor busy; a window of a third program is
# still answered. The same without a window manager, where the programs restack their
# windows themselves.
source "$(dirname "$0")/../lib.sh"
e2e_begin "$@"
desktop_start

mount_point=$(mount_tmpfs 1m)

# The program's strips on screen, any process: top-level windows named "Form1", whether a
# window manager's frame holds them or not.
strips() {
    xwininfo -root -tree 2>/dev/null | awk '/"Form1": \("vantrel" "vantrel"\)/ { print $1 }' | while read -r id; do
        window_mapped "$id" && echo "$id"
    done
}

two_strips() {
    [[ "$(strips | wc -l)" -eq 2 ]]
}

# Processor time of a process so far, in clock ticks.
cpu_ticks() {
    awk '{ sub(/^.*\) /, ""); print $12 + $13 }' "/proc/$1/stat"
}

# two_programs_calm WHERE: starts two programs, watches them for a while and ends them.
two_programs_calm() {
    local where=$1 first second seconds=5 ticks_per_second
    vantrel_start "$mount_point"
    first=$VT_PID
    vantrel_start "$mount_point" DBUS_SESSION_BUS_ADDRESS="unix:path=$E2E_WORK/no-bus"
    second=$VT_PID
    require "$where: both strips appear" wait_until 15 two_strips
    # Both come up in the same place and start raising each other.
    pause_for "$(scaled 2)"

    ticks_per_second=$(getconf CLK_TCK)
    local first_before second_before server_before
    first_before=$(cpu_ticks "$first")
    second_before=$(cpu_ticks "$second")
    server_before=$(cpu_ticks "$XVFB_PID")
    timeout "$seconds" xev -root -event substructure >"$E2E_WORK/restacks.txt" 2>/dev/null
    local first_used second_used server_used changes limit
    first_used=$(($(cpu_ticks "$first") - first_before))
    second_used=$(($(cpu_ticks "$second") - second_before))
    server_used=$(($(cpu_ticks "$XVFB_PID") - server_before))
    changes=$(grep -c '^ConfigureNotify' "$E2E_WORK/restacks.txt")
    echo "# $where, in $seconds s: $changes stacking changes; processor time in ticks of" \
        "1/$ticks_per_second s: programs $first_used and $second_used, X server $server_used"

    # Answered twice a second at most, each: a few changes a second, where a war makes hundreds.
    check "$where: the stacking order changes a few times a second, not without end ($changes in $seconds s)" \
        test "$changes" -le $((seconds * 12))
    # Generous: a tenth of the time (a war takes more than half of it).
    limit=$(awk -v s="$seconds" -v t="$ticks_per_second" -v f="$E2E_TIMEOUT_SCALE" \
        'BEGIN { printf "%d", s * t * f / 10 }')
    check "$where: the first program keeps the processor idle ($first_used of at most $limit ticks)" \
        test "$first_used" -le "$limit"
    check "$where: the second program keeps the processor idle ($second_used of at most $limit ticks)" \
        test "$second_used" -le "$limit"
    check "$where: both programs run on" kill -0 "$first" "$second"
    TWO_PROGRAMS=("$first" "$second")
}

two_programs_calm "under openbox"

# A window of a third program over the strips is answered: a strip is above it again.
read -r x y w _ <<<"$(window_geometry "$(strips | head -n 1)")"
cover_window "$x" "$y" "$w" 40
strip_above_cover() {
    local id
    for id in $(strips); do
        stacked_above "$id" "$COVER_ID" && return 0
    done
    return 1
}
check "a strip is still raised over a third program's window" wait_until 3 strip_above_cover
stop_pid "$COVER_PID"
stop_pid "${TWO_PROGRAMS[0]}"
stop_pid "${TWO_PROGRAMS[1]}"

stop_pid "$OPENBOX_PID"
two_programs_calm "without a window manager"
