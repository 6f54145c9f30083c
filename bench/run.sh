#!/usr/bin/env bash
# Vantrel's benchmarks: figures to report, never pass marks. They measure the built program as
# a black box (VANTREL_BIN, default build/release/vantrel) on virtual desktops (Xvfb, openbox,
# trayer) and end with one table: name, measured, baseline / ratio, goal.
#
#   bench/run.sh [PART...]        the parts named, in this order (default: all five)
#     steady                      CPU against bare loops and a plain Qt strip, context switches
#                                 and user-interface wake-ups in MB, KB and B, peak memory
#                                 (cpu, switches, wakeups and memory name it too)
#     tick                        the measuring tick: CPU and system calls per tick, ticks a second
#     latency                     start to strip shown, free-space change and unit choice to new text
#     growth                      CPU and drive list opening with 10 to 5000 more mounts, and
#                                 with one mount changing 20 times a second
#     busy                        a drive whose free space changes every 10 ms, against the plain
#                                 Qt strip: CPU, context switches, X server + window manager,
#                                 the strip's width, X requests per changed tick (xtrace)
#   bench/run.sh soak [MINUTES]   the program at its normal rates for MINUTES (default 60):
#                                 resident memory, open descriptors and threads over time
#
# Environment: BENCH_ROUNDS (rounds, default 5), BENCH_ROUND_SECONDS (length of a round,
# default 30), BENCH_SETTLE (seconds to settle before the rounds, default 10), BENCH_TRIES
# (tries of each latency, default 10), BENCH_STRACE_SECONDS (length of the system call count,
# default 5), BENCH_XTRACE_SECONDS (length of the X request count, default 5), VANTREL_BIN
# (the program; when unset it is built with the release preset), BENCH_NO_BUILD (build
# nothing), BENCH_RAW (a directory to keep the raw samples and logs in).
# Everything runs in a private mount namespace, so that the RAM disks and the thousands of
# mounts vanish with the run.
set -uo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
repo="$(cd "$here/.." && pwd)"
BENCH_ROUNDS="${BENCH_ROUNDS:-5}"
BENCH_ROUND_SECONDS="${BENCH_ROUND_SECONDS:-30}"
BENCH_SETTLE="${BENCH_SETTLE:-10}"
BENCH_TRIES="${BENCH_TRIES:-10}"
BENCH_STRACE_SECONDS="${BENCH_STRACE_SECONDS:-5}"
BENCH_XTRACE_SECONDS="${BENCH_XTRACE_SECONDS:-5}"
BENCH_HELPERS="${BENCH_HELPERS:-$repo/build/bench}"
export BENCH_ROUNDS BENCH_ROUND_SECONDS BENCH_SETTLE BENCH_TRIES BENCH_STRACE_SECONDS BENCH_XTRACE_SECONDS
export BENCH_HELPERS

usage() {
    sed -n '2,27p' "${BASH_SOURCE[0]}" | sed 's/^# \{0,1\}//'
    exit 2
}

# The parts asked for, in their fixed order.
want_steady=""
want_tick=""
want_latency=""
want_growth=""
want_busy=""
soak_minutes=""
if [[ "${1:-}" == soak ]]; then
    soak_minutes=${2:-60}
    [[ "$soak_minutes" =~ ^[0-9]+$ && $# -le 2 ]] || usage
else
    [[ $# -gt 0 ]] || set -- steady tick latency growth busy
    for part in "$@"; do
        case "$part" in
            steady | cpu | switches | wakeups | memory) want_steady=1 ;;
            tick) want_tick=1 ;;
            latency) want_latency=1 ;;
            growth) want_growth=1 ;;
            busy) want_busy=1 ;;
            *) usage ;;
        esac
    done
fi
for setting in BENCH_ROUNDS BENCH_TRIES BENCH_STRACE_SECONDS BENCH_XTRACE_SECONDS; do
    [[ "${!setting}" =~ ^[1-9][0-9]*$ ]] || { echo "bench: $setting must be a positive whole number" >&2; exit 2; }
done
for setting in BENCH_ROUND_SECONDS BENCH_SETTLE; do
    [[ "${!setting}" =~ ^[0-9]+(\.[0-9]+)?$ ]] || { echo "bench: $setting must be a number of seconds" >&2; exit 2; }
done

# Installing and building happen once, outside the namespace.
if [[ -z "${E2E_IN_NAMESPACE:-}" ]]; then
    # shellcheck source=../scripts/packages.sh
    source "$repo/scripts/packages.sh"
    vantrel_install_packages "${VANTREL_BUILD_PACKAGES[@]}" "${VANTREL_TEST_PACKAGES[@]}" \
        "${VANTREL_BENCH_PACKAGES[@]}" || exit 1
    if [[ -z "${BENCH_NO_BUILD:-}" ]]; then
        if [[ -z "${VANTREL_BIN:-}" ]]; then
            (cd "$repo" && cmake --preset release && cmake --build --preset release) >&2 || exit 1
        fi
        (cmake -S "$here" -B "$BENCH_HELPERS" -G Ninja -DCMAKE_BUILD_TYPE=Release &&
            cmake --build "$BENCH_HELPERS") >&2 || exit 1
    fi
    for program in probe bare_loop plain_strip; do
        if [[ ! -x "$BENCH_HELPERS/$program" ]]; then
            echo "bench: $BENCH_HELPERS/$program is missing (run without BENCH_NO_BUILD to build it)" >&2
            exit 1
        fi
    done
fi

export E2E_QUIET=1
# shellcheck source=../e2e/lib.sh
source "$repo/e2e/lib.sh"
# shellcheck source=../e2e/lib_desktop.sh
source "$repo/e2e/lib_desktop.sh"
# shellcheck source=lib.sh
source "$here/lib.sh"
E2E_NAME="bench"
e2e_begin "$@"
unset QT_QPA_PLATFORM
export VANTREL_BIN

# ---------------------------------------------------------------------------------------
# steady and tick: one set of rounds with every contestant side by side

session_steady() {
    local s=steady disk names=() qt=() name
    if [[ -n "$want_steady" ]]; then
        calibrate || return 1
    fi
    disk=$(mount_tmpfs 1m) || return 1
    note "steady: starting the contestants, each Qt one on a desktop of its own"
    desk_start mb || return 1
    program_start vantrel_mb mb "$disk" || return 1
    loop_start loop_path path "$disk" || return 1
    names+=(vantrel_mb loop_path)
    qt+=(vantrel_mb)
    if [[ -n "$want_steady" ]]; then
        desk_start kb && program_start vantrel_kb kb "$disk" || return 1
        desk_start b && program_start vantrel_b b "$disk" || return 1
        desk_start plain && plain_start plain plain "$disk" || return 1
        loop_start loop_fd fd "$disk" || return 1
        loop_start loop_held held "$disk" || return 1
        loop_start loop_wake wake "$disk" || return 1
        desk_process x_mb "${DESK_XVFB[mb]}"
        desk_process wm_mb "${DESK_WM[mb]}"
        desk_process x_plain "${DESK_XVFB[plain]}"
        desk_process wm_plain "${DESK_WM[plain]}"
        names+=(vantrel_kb vantrel_b plain loop_fd loop_held loop_wake x_mb wm_mb x_plain wm_plain)
        qt+=(vantrel_kb vantrel_b plain)
    fi
    if [[ -n "$want_tick" ]]; then
        desk_start traced && program_start vantrel_traced traced "$disk" trace || return 1
        loop_start loop_traced path "$disk" trace || return 1
        names+=(vantrel_traced loop_traced)
        qt+=(vantrel_traced)
    fi
    for name in "${qt[@]}"; do
        contestant_ready "$name" || return 1
    done
    if [[ -n "$want_steady" ]]; then
        choose_unit vantrel_kb KiloBytes >/dev/null || return 1
        choose_unit vantrel_b Bytes >/dev/null || return 1
    fi
    note "steady: settling for $BENCH_SETTLE s"
    pause_for "$BENCH_SETTLE"
    run_rounds "$s" "${names[@]}" || return 1

    [[ -z "$want_steady" ]] || steady_rows "$s"
    [[ -z "$want_tick" ]] || tick_rows "$s"
}

steady_rows() {
    local s=$1 unit per_kib
    per_kib=$(awk 'BEGIN { print 1 / 1024 }')
    row "CPU, whole program (strip open, MB)" "$(cpu_text "$s" vantrel_mb)" \
        "$(vs_text "(a) path calls" "$s" vantrel_mb loop_path cpu 100 " %")" "<= 1.0x (a)"
    row "" "" "$(vs_text "(b) fd calls" "$s" vantrel_mb loop_fd cpu 100 " %")"
    row "" "" "$(vs_text "(e) one fstatvfs" "$s" vantrel_mb loop_held cpu 100 " %")" "<= 1.0x (e)"
    row "" "" "$(vs_text "(c) 100 Hz wake-up" "$s" vantrel_mb loop_wake cpu 100 " %")"
    row "" "" "$(vs_text "(d) plain Qt strip" "$s" vantrel_mb plain cpu 100 " %")" "<= 0.4x (d)"
    row "CPU, X server + openbox meanwhile" "$(sums "$s" x_mb wm_mb cpu | summary sig 100 " %")" \
        "plain strip's: $(sums "$s" x_plain wm_plain cpu | summary sig 100 " %")"
    row "Threads" "$(figure "$s" vantrel_mb threads | summary '%d')" \
        "plain strip $(figure "$s" plain threads | summary '%d')"
    for unit in mb kb b; do
        row "Context switches/s, whole program, ${unit^^}" "$(figure "$s" "vantrel_$unit" switches | summary sig)" \
            "plain strip $(figure "$s" plain switches | summary sig)" "<= 110"
    done
    for unit in mb kb b; do
        local goal="<= 1"
        [[ "$unit" != b ]] || goal=""
        row "UI thread wake-ups/s, ${unit^^}" "$(figure "$s" "vantrel_$unit" ui | summary sig)" \
            "plain strip $(figure "$s" plain ui | summary sig)" "$goal"
    done

    row "Peak RSS (VmHWM), MB" "$(figure "$s" vantrel_mb hwm | summary sig "$per_kib" " MiB")" \
        "$(vs_text "plain strip" "$s" vantrel_mb plain hwm "$per_kib" " MiB")" "<= 1.1x"
    row "RSS now (VmRSS)" "$(figure "$s" vantrel_mb rss | summary sig "$per_kib" " MiB")" \
        "$(vs_text "plain strip" "$s" vantrel_mb plain rss "$per_kib" " MiB")"
    local mine theirs
    read -r -a mine <<<"$(memory_split "${C_PID[vantrel_mb]}")"
    read -r -a theirs <<<"$(memory_split "${C_PID[plain]}")"
    if [[ ${#mine[@]} -eq 3 && ${#theirs[@]} -eq 3 ]]; then
        row "  anonymous (smaps_rollup)" "$(mib "${mine[1]}")" "plain strip $(mib "${theirs[1]}")"
        row "  file-backed (smaps_rollup)" "$(mib "${mine[2]}")" "plain strip $(mib "${theirs[2]}")"
    fi
    local kb mapping other
    mappings "${C_PID[plain]}" >"$E2E_WORK/raw/plain.mappings"
    mappings "${C_PID[vantrel_mb]}" | tee "$E2E_WORK/raw/vantrel_mb.mappings" | head -n 6 |
        while read -r kb mapping; do
            other=$(awk -v n="$mapping" '$2 == n { print $1; found = 1 } END { if (!found) print 0 }' \
                "$E2E_WORK/raw/plain.mappings")
            row "  largest: $mapping" "$(mib "$kb")" "plain strip $(mib "$other")"
        done
}

# intervals NAME: "median / 99th percentile / worst" gap between the traced contestant's
# free-space calls over the rounds, in milliseconds.
intervals() {
    local first last
    first=$(head -n 1 "$E2E_WORK/raw/steady.bounds" | cut -d' ' -f2)
    last=$(tail -n 1 "$E2E_WORK/raw/steady.bounds" | cut -d' ' -f2)
    tick_times "$1" | awk -v a="$first" -v b="$last" '$3 >= a && $3 < b { print $3 }' | sort -g |
        awk 'NR > 1 { print ($1 - previous) * 1000 } { previous = $1 }' | sort -g |
        awk '{ v[++n] = $1 } END {
            if (n == 0) { print "no ticks"; exit }
            p = int(n * 0.99); if (p < 1) p = 1
            printf "%.2f / %.2f / %.2f ms\n", v[int((n + 1) / 2)], v[p], v[n] }'
}

# per_tick_of NAME A B: A / B round by round, for CPU per tick in microseconds.
cpu_per_tick() {
    paste -d' ' <(figure "$1" "$2" cpu) <(figure "$1" "$3" ticks) | awk '$2 > 0 { print $1 / $2 * 1e6 }'
}

tick_rows() {
    local s=$1
    local mine base
    mine=$(cpu_per_tick "$s" vantrel_mb vantrel_traced)
    base=$(cpu_per_tick "$s" loop_path loop_traced)
    row "CPU per tick (MB)" "$(summary sig 1 " us" <<<"$mine")" \
        "(a) path calls $(summary sig 1 " us" <<<"$base"): $(paste -d' ' <(echo "$mine") <(echo "$base") |
            awk '$2 > 0 { print $1 / $2 }' | summary '%.2f' 1 x)" "<= 1.0x"
    row "Ticks/s (statfs + fstatfs calls, strace)" "$(figure "$s" vantrel_traced ticks | summary '%.2f')" \
        "(a) $(figure "$s" loop_traced ticks | summary '%.2f')" "100, no drift"
    row "Gap between ticks: median / 99 % / worst" "$(intervals vantrel_traced)" "(a) $(intervals loop_traced)"

    note "tick: counting system calls for $BENCH_STRACE_SECONDS s (strace -f -c)"
    local profile="$E2E_WORK/raw/vantrel_mb.syscalls" floor="$E2E_WORK/raw/loop_path.syscalls"
    if ! syscall_profile "${C_PID[vantrel_mb]}" "$BENCH_STRACE_SECONDS" "$profile" ||
        ! per_tick "$profile" >"$profile.per-tick"; then
        failed_row "System calls per tick" "strace -c saw no free-space call"
        return
    fi
    syscall_profile "${C_PID[loop_path]}" "$BENCH_STRACE_SECONDS" "$floor" && per_tick "$floor" >"$floor.per-tick"
    local total floor_total name count
    total=$(awk '$1 == "total" { print $2 }' "$profile.per-tick")
    floor_total=$(awk '$1 == "total" { print $2 }' "$floor.per-tick" 2>/dev/null)
    row "System calls per tick (strace -f -c, $BENCH_STRACE_SECONDS s)" "$total" \
        "(a) ${floor_total:--}: $(ratio_of "$total" "${floor_total:-0}")"
    # The calls made at least once in a hundred ticks, a row each; the rarer ones together.
    awk '$1 != "total" && $2 >= 0.01' "$profile.per-tick" | head -n 16 | while read -r name count; do
        row "  $name" "$count" "(a) $(awk -v n="$name" '$1 == n { print $2; found = 1 } END { if (!found) print 0 }' \
            "$floor.per-tick" 2>/dev/null)"
    done
    local others
    others=$(awk '$1 != "total" && $2 >= 0.01' "$profile.per-tick" | tail -n +17 |
        cat - <(awk '$1 != "total" && $2 < 0.01' "$profile.per-tick") |
        awk '{ n++; s += $2 } END { if (s >= 0.005) printf "%.2f (%d more calls)\n", s, n }')
    [[ -z "$others" ]] || row "  others" "$others"
}

# ---------------------------------------------------------------------------------------
# latency

session_latency() {
    local tries=$BENCH_TRIES disk try name raw="$E2E_WORK/raw"
    calibrate || return 1
    disk=$(mount_tmpfs 64m) || return 1
    desk_start l1 && desk_start l2 a11y && desk_start l3 || return 1

    note "latency: $tries starts of the program and of the plain strip, one after the other"
    : >"$raw/start-vantrel.ms"
    : >"$raw/start-plain.ms"
    for ((try = 1; try <= tries; try++)); do
        local order=(vantrel plain)
        ((try % 2)) || order=(plain vantrel)
        for name in "${order[@]}"; do
            local desk=l1 program=$VANTREL_BIN
            [[ "$name" == vantrel ]] || { desk=l3; program=$PLAIN_STRIP; }
            # shellcheck disable=SC2046
            (cd "$disk" && env $(desk_env "$desk") "$PROBE" exec-map Form1 30 -- "$program") \
                2>>"$raw/start-$name.log" | cut -d' ' -f1 >>"$raw/start-$name.ms"
            sleep 0.5
        done
    done
    row "Start: exec to strip mapped (X MapNotify)" "$(latency_text "$raw/start-vantrel.ms" "$tries")" \
        "plain strip $(median_ms "$raw/start-plain.ms"): $(ratio_of "$(median <"$raw/start-vantrel.ms")" \
        "$(median <"$raw/start-plain.ms")")"

    note "latency: free space and unit changes, seen in the setup window's title and in the strip's text"
    program_start lat_title l1 "$disk" && program_start lat_a11y l2 "$disk" a11y && plain_start lat_plain l3 "$disk" ||
        return 1
    for name in lat_title lat_a11y lat_plain; do
        contestant_ready "$name" || return 1
        "$PROBE" watch-title "$(setup_window)" >"$raw/$name.titles" 2>>"$raw/$name.log" &
        track_pid $!
        watcher_ready "$raw/$name.titles" || return 1
    done
    contestant_use lat_a11y
    # shellcheck disable=SC2046
    /usr/bin/python3 "$BENCH_DIR/strip_text_watch.py" $(strip_geometry) >"$raw/lat_a11y.strip" \
        2>>"$raw/lat_a11y.log" &
    track_pid $!
    watcher_ready "$raw/lat_a11y.strip" || {
        note "latency: the strip's text cannot be read through the accessibility bus"
        return 1
    }
    pause_for 2

    local t0 log
    for log in space-title space-strip space-a11y-title space-plain unit-title unit-strip unit-a11y-title; do
        : >"$raw/$log.ms"
    done
    for ((try = 1; try <= tries; try++)); do
        # A change at a random moment of the program's cycle.
        sleep "0.$((RANDOM % 300 + 300))"
        # 256 KiB in one write: a change of the text in every unit, made in one step.
        t0=$("$PROBE" toggle-file "$disk/fill" 262144) || return 1
        wait_change "$raw/lat_title.titles" "$t0" "$raw/space-title.ms"
        wait_change "$raw/lat_a11y.strip" "$t0" "$raw/space-strip.ms"
        wait_change "$raw/lat_a11y.titles" "$t0" "$raw/space-a11y-title.ms"
        wait_change "$raw/lat_plain.titles" "$t0" "$raw/space-plain.ms"
    done
    local unit
    for ((try = 1; try <= tries; try++)); do
        unit=KiloBytes
        ((try % 2)) || unit=MegaBytes
        for name in lat_title lat_a11y; do
            sleep "0.$((RANDOM % 300 + 300))"
            t0=$(choose_unit "$name" "$unit") || continue
            if [[ "$name" == lat_title ]]; then
                wait_change "$raw/lat_title.titles" "$t0" "$raw/unit-title.ms"
            else
                wait_change "$raw/lat_a11y.strip" "$t0" "$raw/unit-strip.ms"
                wait_change "$raw/lat_a11y.titles" "$t0" "$raw/unit-a11y-title.ms"
            fi
        done
    done
    row "Free space change to strip text (AT-SPI name)" "$(latency_text "$raw/space-strip.ms" "$tries")" \
        "same run's setup title $(median_ms "$raw/space-a11y-title.ms")" "<= 30 ms"
    row "Free space change to setup title (WM_NAME)" "$(latency_text "$raw/space-title.ms" "$tries")" \
        "plain strip $(median_ms "$raw/space-plain.ms")"
    row "Unit chosen in menu to strip text (AT-SPI name)" "$(latency_text "$raw/unit-strip.ms" "$tries")" \
        "same run's setup title $(median_ms "$raw/unit-a11y-title.ms")" "<= 30 ms"
    row "Unit chosen in menu to setup title (WM_NAME)" "$(latency_text "$raw/unit-title.ms" "$tries")"
}

# ---------------------------------------------------------------------------------------
# growth

session_growth() {
    local s=growth disk names=() name count raw="$E2E_WORK/raw"
    calibrate || return 1
    disk=$(mount_tmpfs 1m) || return 1
    note "growth: the program with 10, 100, 1000 and 5000 more mounts, two with a mount changing 20/s"
    for name in g10 g100 g1000 g5000 g1000c g5000c; do
        count=${name#g}
        count=${count%c}
        desk_start "$name" && program_start "$name" "$name" "$disk" mounts "$count" || return 1
    done
    for name in g10 g100 g1000 g5000 g1000c g5000c; do
        contestant_ready "$name" || return 1
        names+=("$name")
    done
    for name in g1000c g5000c; do
        nsenter --target "${C_PID[$name]}" --mount -- "$PROBE" churn "$E2E_WORK/mounts-$name/churn" \
            >>"$raw/$name.log" 2>&1 &
        track_pid $!
        C_PID[${name}_churn]=$!
    done
    note "growth: settling for $BENCH_SETTLE s"
    pause_for "$BENCH_SETTLE"
    run_rounds "$s" "${names[@]}" || return 1
    for name in g1000c g5000c; do
        stop_pid "${C_PID[${name}_churn]}"
    done

    local tables=()
    for name in g10 g100 g1000 g5000; do
        tables+=("$(wc -l <"/proc/${C_PID[$name]}/mountinfo")")
    done
    row "Mount table seen by the program (lines)" "${tables[*]}" "(10, 100, 1000, 5000 more)"
    row "CPU, 10 more mounts" "$(cpu_text "$s" g10)"
    for count in 100 1000 5000; do
        row "CPU, $count more mounts" "$(cpu_text "$s" "g$count")" "$(vs_text "10 mounts" "$s" "g$count" g10 cpu 100 " %")"
    done
    for count in 1000 5000; do
        row "CPU, $count mounts, one changing 20/s" "$(cpu_text "$s" "g${count}c")" \
            "$(vs_text "$count still" "$s" "g${count}c" "g$count" cpu 100 " %")"
    done

    note "growth: opening the drive list, $BENCH_TRIES times each"
    local try x y
    for count in 10 100 1000 5000; do
        : >"$raw/drive-list-$count.ms"
    done
    for ((try = 1; try <= BENCH_TRIES; try++)); do
        for count in 10 100 1000 5000; do
            contestant_use "g$count"
            read -r x y _ <<<"$(window_geometry "$(setup_window)")"
            "$PROBE" click-map $((x + DRIVE_DX)) $((y + DRIVE_DY)) 10 >>"$raw/drive-list-$count.ms" \
                2>>"$raw/g$count.log"
            sleep 0.3
            key Escape
            wait_until 3 menu_closed
            sleep 0.2
        done
    done
    row "Drive list: click to list shown, 10 mounts" "$(latency_text "$raw/drive-list-10.ms" "$BENCH_TRIES")"
    for count in 100 1000 5000; do
        row "Drive list: click to list shown, $count mounts" "$(latency_text "$raw/drive-list-$count.ms" "$BENCH_TRIES")" \
            "10 mounts: $(ratio_of "$(median <"$raw/drive-list-$count.ms")" "$(median <"$raw/drive-list-10.ms")")"
    done
}

# ---------------------------------------------------------------------------------------
# busy: a drive being written, its free space changing on every tick

# The mount points of the busy drives: one whose line fits the strip's 241 pixels (a place of
# the private mount namespace), one whose line is wider.
BUSY_SHORT_POINT=/mnt
BUSY_LONG_NAME="a rather long mount point/of a drive being written"
# The writers change each drive's free space 100 times a second, so every tick is a changed one.
BUSY_CHANGES_PER_SECOND=100

# busy_start SHORT LONG [SUFFIX]: the contestants of the busy part, each on a desktop of its
# own, the program's setup window closed by its "Close" where it is to be hidden; with a
# suffix, through xtrace.
busy_start() {
    local short=$1 long=$2 suffix=${3:-}
    local name desk disk
    for name in busy_short busy_long busy_shown plain_short plain_long; do
        desk="$name$suffix"
        disk=$short
        [[ "$name" != *_long ]] || disk=$long
        desk_start "$desk" || return 1
        local options=()
        [[ -z "$suffix" ]] || options=(xtrace "$E2E_WORK/raw/$desk.xtrace")
        if [[ "$name" == plain_* ]]; then
            plain_start "$desk" "$desk" "$disk" "${options[@]}" || return 1
        else
            program_start "$desk" "$desk" "$disk" "${options[@]}" || return 1
        fi
    done
    for name in busy_short busy_long busy_shown plain_short plain_long; do
        contestant_ready "$name$suffix" || return 1
    done
    close_setup "busy_short$suffix" && close_setup "busy_long$suffix"
}

# strip_widths NAME SECONDS: the strip's widths seen, sampled ten times a second, each once.
strip_widths() {
    local sample geometry
    contestant_use "$1"
    for ((sample = 0; sample < $2 * 10; sample++)); do
        geometry=$(strip_geometry) && echo "$geometry" | cut -d' ' -f3
        sleep 0.1
    done | sort -un | tr '\n' ' ' | sed 's/ $//'
}

# busy_case NAME: sets what (the case in words) and plain (the plain strip it is set against)
# for one of the busy contestants.
busy_case() {
    case "$1" in
        busy_short) what="line fits, setup hidden"; plain=plain_short ;;
        busy_long) what="line wider than 241 px, setup hidden"; plain=plain_long ;;
        busy_shown) what="line fits, setup shown"; plain=plain_short ;;
    esac
}

session_busy() {
    local s=busy short long name desk names=() raw="$E2E_WORK/raw"
    calibrate || return 1
    short=$BUSY_SHORT_POINT
    mount -t tmpfs -o size=64m,mode=0755 vantrel-bench "$short" || return 1
    long=$(mount_tmpfs_named 64m "$BUSY_LONG_NAME") || return 1
    for disk in "$short" "$long"; do
        "$PROBE" busy "$disk/written" >>"$raw/busy-writers.log" 2>&1 &
        track_pid $!
    done
    note "busy: starting the contestants, each on a desktop of its own"
    busy_start "$short" "$long" || return 1
    for name in busy_short busy_long busy_shown plain_short plain_long; do
        names+=("$name" "x_$name" "wm_$name")
        desk_process "x_$name" "${DESK_XVFB[$name]}"
        desk_process "wm_$name" "${DESK_WM[$name]}"
    done
    note "busy: settling for $BENCH_SETTLE s"
    pause_for "$BENCH_SETTLE"
    run_rounds "$s" "${names[@]}" || return 1

    local what plain
    for name in busy_short busy_long busy_shown; do
        busy_case "$name"
        row "Busy CPU, $what" "$(cpu_text "$s" "$name")" \
            "$(vs_text "plain strip" "$s" "$name" "$plain" cpu 100 " %")" "<= 1.0x"
        row "  context switches/s" "$(figure "$s" "$name" switches | summary sig)" \
            "$(vs_text "plain strip" "$s" "$name" "$plain" switches 1 "")" "<= 1.0x"
        row "  X server + openbox CPU" "$(sums "$s" "x_$name" "wm_$name" cpu | summary sig 100 " %")" \
            "plain strip's $(sums "$s" "x_$plain" "wm_$plain" cpu | summary sig 100 " %"): $(sum_ratios "$s" \
                "x_$name" "wm_$name" "x_$plain" "wm_$plain" cpu | summary '%.2f' 1 x)" \
            "$([[ "$name" == busy_shown ]] || echo "<= 1.0x")"
    done
    row "Busy strip widths seen in 3 s (px)" "short: $(strip_widths busy_short 3); long: $(strip_widths busy_long 3)" \
        "" "one each"
    for name in busy_short busy_long busy_shown plain_short plain_long; do
        contestant_stop "$name"
        desk_stop "$name"
    done

    note "busy: counting X requests for $BENCH_XTRACE_SECONDS s, each program through xtrace"
    busy_start "$short" "$long" _x || return 1
    pause_for 2
    local marks=() index=0 ticks
    for name in busy_short busy_long busy_shown plain_short plain_long; do
        marks+=("$(x_mark "$raw/${name}_x.xtrace")")
    done
    pause_for "$BENCH_XTRACE_SECONDS"
    ticks=$((BENCH_XTRACE_SECONDS * BUSY_CHANGES_PER_SECOND))
    for name in busy_short busy_long busy_shown plain_short plain_long; do
        x_requests "$raw/${name}_x.xtrace" "${marks[index]}" "$(x_mark "$raw/${name}_x.xtrace")" "$ticks" \
            >"$raw/${name}_x.requests"
        index=$((index + 1))
    done
    local mine theirs kinds
    for name in busy_short busy_long busy_shown; do
        busy_case "$name"
        read -r -a mine <<<"$(head -n 1 "$raw/${name}_x.requests")"
        read -r -a theirs <<<"$(head -n 1 "$raw/${plain}_x.requests")"
        kinds=$(tail -n +2 "$raw/${name}_x.requests" | tr '\n' ' ' | sed 's/ $//')
        row "X requests per changed tick, $what" "${mine[0]} (${mine[1]} round trips)" \
            "plain strip ${theirs[0]} (${theirs[1]}): $(ratio_of "${mine[0]}" "${theirs[0]}")" "<= 1.0x, 0 round trips"
        row "  of which" "$kinds" "plain strip: $(tail -n +2 "$raw/${plain}_x.requests" | tr '\n' ' ' | sed 's/ $//')"
    done
}

# ---------------------------------------------------------------------------------------
# soak

# CPU seconds (user + system, every thread) a process has used so far.
cpu_seconds() {
    awk -v hz="$CLOCK_TICKS" '{ sub(/^.*\) /, ""); printf "%.3f\n", ($12 + $13) / hz }' "/proc/$1/stat" 2>/dev/null
}

# "kB" figure of a /proc/PID/status field, as MiB.
status_mib() {
    awk -v key="$2:" '$1 == key { printf "%.1f\n", $2 / 1024 }' "/proc/$1/status" 2>/dev/null
}

open_fds() {
    find "/proc/$1/fd" -mindepth 1 -maxdepth 1 2>/dev/null | wc -l
}

per_minute() {
    awk -v a="$1" -v b="$2" -v s="$3" 'BEGIN { printf "%.3f\n", (b - a) * 60 / s }'
}

soak() {
    local minutes=$1 interval ram_disk
    interval=$((minutes >= 10 ? 60 : 10))
    ram_disk=$(mount_tmpfs 1m) || return 1
    desktop_start 1024x768x24
    vantrel_start "$ram_disk"
    if ! wait_until 15 strip_present; then
        echo "bench: the program did not show its strip" >&2
        return 1
    fi
    pause_for "$BENCH_SETTLE"
    printf '%-8s %-10s %-10s %-6s %-8s %s\n' "minute" "RSS MiB" "peak MiB" "fds" "threads" "CPU s/min"
    local start_time first_peak first_fds first_threads last_cpu last_time
    start_time=$(now)
    last_time=$start_time
    last_cpu=$(cpu_seconds "$VT_PID")
    first_peak=$(status_mib "$VT_PID" VmHWM)
    first_fds=$(open_fds "$VT_PID")
    first_threads=$(proc_field "$VT_PID" Threads)
    local samples=$((minutes * 60 / interval)) sample rss peak=$first_peak fds=$first_fds threads=$first_threads cpu time
    printf '%-8s %-10s %-10s %-6s %-8s %s\n' "0" "$(status_mib "$VT_PID" VmRSS)" "$first_peak" "$first_fds" "$first_threads" "-"
    for ((sample = 1; sample <= samples; sample++)); do
        pause_for "$interval"
        if ! vantrel_running; then
            vantrel_wait_exit 5
            echo "bench: the program ended during the soak, at minute" \
                "$(awk -v a="$start_time" -v b="$(now)" 'BEGIN { printf "%.1f", (b - a) / 60 }'), status $VT_STATUS;" \
                "its output:" >&2
            tail -n 30 "$E2E_WORK/vantrel.log" >&2
            return 1
        fi
        time=$(now)
        cpu=$(cpu_seconds "$VT_PID")
        rss=$(status_mib "$VT_PID" VmRSS)
        peak=$(status_mib "$VT_PID" VmHWM)
        fds=$(open_fds "$VT_PID")
        threads=$(proc_field "$VT_PID" Threads)
        printf '%-8s %-10s %-10s %-6s %-8s %s\n' \
            "$(awk -v a="$start_time" -v b="$time" 'BEGIN { printf "%.1f", (b - a) / 60 }')" \
            "$rss" "$peak" "$fds" "$threads" \
            "$(per_minute "$last_cpu" "$cpu" "$(awk -v a="$last_time" -v b="$time" 'BEGIN { print b - a }')")"
        last_cpu=$cpu
        last_time=$time
    done
    echo
    echo "Soak of $minutes min: peak RSS $first_peak -> $peak MiB ($(awk -v a="$first_peak" -v b="$peak" 'BEGIN { printf "%+.1f", b - a }') MiB; goal: under 1 MB of growth)," \
        "open fds $first_fds -> $fds, threads $first_threads -> $threads (goal: no growth)."
}

# ---------------------------------------------------------------------------------------

# The whole run is one function call on the script's last line, so that bash has read all
# of it before it starts (an edit of the file during a long run cannot derail it).
main() {
    if [[ -n "$soak_minutes" ]]; then
        soak "$soak_minutes"
        return
    fi
    mkdir -p "$E2E_WORK/raw"
    BENCH_TABLE="$E2E_WORK/table.tsv"
    : >"$BENCH_TABLE"
    local started load_before status=0
    started=$(date +%s)
    load_before=$(cut -d' ' -f1-3 /proc/loadavg)
    if [[ -n "$want_steady$want_tick" ]]; then
        session_steady || { failed_row "steady / tick" "see the messages above"; status=1; }
        stop_everything
    fi
    if [[ -n "$want_latency" ]]; then
        session_latency || { failed_row "latency" "see the messages above"; status=1; }
        stop_everything
    fi
    if [[ -n "$want_growth" ]]; then
        session_growth || { failed_row "growth" "see the messages above"; status=1; }
        stop_everything
    fi
    if [[ -n "$want_busy" ]]; then
        session_busy || { failed_row "busy" "see the messages above"; status=1; }
        stop_everything
    fi
    [[ -z "${BENCH_RAW:-}" ]] || { mkdir -p "$BENCH_RAW" && cp -r "$E2E_WORK/raw/." "$BENCH_RAW/"; }
    echo
    print_table
    echo
    local tries=""
    [[ -z "$want_latency$want_growth" ]] || tries="; $BENCH_TRIES tries of each latency"
    [[ -z "$want_busy" ]] || tries="$tries; X requests through xtrace with QT_XCB_NO_MITSHM=1 for both programs"
    echo "Program: $VANTREL_BIN. $BENCH_ROUNDS rounds of $BENCH_ROUND_SECONDS s after $BENCH_SETTLE s to settle," \
        "medians (min-max over the rounds)$tries. Run of" \
        "$((($(date +%s) - started + 30) / 60)) min on $(nproc) CPUs, kernel $(uname -r), load average" \
        "$load_before before, $(cut -d' ' -f1-3 /proc/loadavg) after."
    return $status
}

main "$@"; exit $?
