# shellcheck shell=bash
# The benchmark harness's machinery, on top of e2e/lib.sh: desktops of their own for each
# contestant, contestants started and sampled side by side in the same rounds, figures turned
# into medians and spreads, and the result table. Sourced by bench/run.sh after e2e/lib.sh,
# inside the private mount namespace.
#
# The program is a black box: it is started as a user would start it (VANTREL_BIN, with its
# current directory on the drive it shows), looked at through /proc, strace and the X server,
# and driven with real clicks.

# shellcheck disable=SC2034  # read by run.sh
BENCH_DIR="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
PROBE="$BENCH_HELPERS/probe"
BARE_LOOP="$BENCH_HELPERS/bare_loop"
PLAIN_STRIP="$BENCH_HELPERS/plain_strip"
CLOCK_TICKS="$(getconf CLK_TCK)"

# ---------------------------------------------------------------------------------------
# Progress and the result table

note() {
    echo "# $*" >&2
}

# row NAME MEASURED BASELINE GOAL: one line of the result table.
row() {
    printf '%s\t%s\t%s\t%s\n' "$1" "$2" "${3:-}" "${4:-}" >>"$BENCH_TABLE"
}

# A row whose figures could not be taken.
failed_row() {
    row "$1" "failed: $2" "" "${3:-}"
}

# print_table: the rows so far, columns aligned.
print_table() {
    awk -F'\t' '
        { for (i = 1; i <= 4; i++) { cell[NR, i] = $i; if (length($i) > width[i]) width[i] = length($i) } }
        END {
            split("Benchmark|Measured|Baseline / ratio|Goal", head, "|")
            for (i = 1; i <= 4; i++) if (length(head[i]) > width[i]) width[i] = length(head[i])
            line(head)
            for (i = 1; i <= 4; i++) { rule[i] = sprintf("%*s", width[i], ""); gsub(/ /, "-", rule[i]) }
            line(rule)
            for (r = 1; r <= NR; r++) { for (i = 1; i <= 4; i++) this[i] = cell[r, i]; line(this) }
        }
        function line(c,   text) {
            text = sprintf("%-*s  %-*s  %-*s  %s", width[1], c[1], width[2], c[2], width[3], c[3], c[4])
            sub(/ +$/, "", text)
            print text
        }' "$BENCH_TABLE"
}

# ---------------------------------------------------------------------------------------
# Figures

# summary FORMAT [SCALE] [UNIT]: the numbers on standard input as "MEDIAN UNIT (MIN-MAX)",
# each multiplied by SCALE and printed with FORMAT ("sig" for three significant digits).
summary() {
    awk -v format="$1" -v scale="${2:-1}" -v unit="${3:-}" '
        function show(v) {
            if (format != "sig") return sprintf(format, v)
            v = v + 0; a = v < 0 ? -v : v
            return sprintf(a >= 100 ? "%.0f" : a >= 10 ? "%.1f" : a >= 1 ? "%.2f" : "%.3f", v)
        }
        NF { value[++n] = $1 * scale }
        END {
            if (n == 0) { print "no data"; exit 1 }
            for (i = 1; i <= n; i++) for (j = i + 1; j <= n; j++) if (value[j] < value[i]) { t = value[i]; value[i] = value[j]; value[j] = t }
            median = n % 2 ? value[(n + 1) / 2] : (value[n / 2] + value[n / 2 + 1]) / 2
            if (n == 1) print show(median) unit
            else printf "%s%s (%s-%s)\n", show(median), unit, show(value[1]), show(value[n])
        }'
}

# median: the median of the numbers on standard input.
median() {
    sort -g | awk 'NF { value[++n] = $1 } END {
        if (n == 0) exit 1
        print n % 2 ? value[(n + 1) / 2] : (value[n / 2] + value[n / 2 + 1]) / 2 }'
}

# worst: the largest of the numbers on standard input.
worst() {
    sort -g | tail -n 1
}

# "median 12.3 ms, worst 20.1 ms (10 tries)" of a file of milliseconds, a line each; the
# tries that saw nothing are named too.
latency_text() {
    local file=$1 tries=$2 seen
    seen=$(grep -c . "$file" 2>/dev/null)
    if [[ "${seen:-0}" -eq 0 ]]; then
        echo "nothing seen in $tries tries"
        return 1
    fi
    local text
    text=$(printf 'median %.1f ms, worst %.1f ms' "$(median <"$file")" "$(worst <"$file")")
    if [[ "$seen" -lt "$tries" ]]; then
        echo "$text ($((tries - seen)) of $tries tries saw nothing)"
    else
        echo "$text ($tries tries)"
    fi
}

# median_ms FILE: "median 12.3 ms" of a file of milliseconds.
median_ms() {
    local value
    value=$(median <"$1") || { echo "nothing seen"; return 1; }
    printf 'median %.1f ms\n' "$value"
}

# ratio_of A B: A / B with two decimals and an "x".
ratio_of() {
    awk -v a="$1" -v b="$2" 'BEGIN { if (b > 0) printf "%.2fx\n", a / b; else print "-" }'
}

# ---------------------------------------------------------------------------------------
# Desktops: an X server, a D-Bus session, openbox and trayer for each contestant with
# windows, so that their windows never meet and the X server's work can be told apart.

# shellcheck disable=SC2034  # DESK_XVFB and DESK_WM are read by run.sh
declare -A DESK_DISPLAY=() DESK_BUS=() DESK_RUNTIME=() DESK_XVFB=() DESK_WM=() DESK_PIDS=()

# desk_start NAME [a11y]: starts the desktop; "a11y" adds an accessibility bus.
desk_start() {
    local name=$1 a11y=${2:-} dir="$E2E_WORK/desk-$1" pids=()
    mkdir -p "$dir/runtime" && chmod 0700 "$dir/runtime"
    : >"$dir/display-number"
    Xvfb -displayfd 9 -screen 0 1024x768x24 -nolisten tcp -noreset 9>"$dir/display-number" >"$dir/xvfb.log" 2>&1 &
    DESK_XVFB[$name]=$!
    pids+=($!)
    track_pid $!
    if ! wait_until 10 test -s "$dir/display-number"; then
        note "desktop $name: Xvfb did not start"
        return 1
    fi
    DESK_DISPLAY[$name]=":$(head -n 1 "$dir/display-number")"
    DESK_RUNTIME[$name]="$dir/runtime"
    dbus-daemon --session --nofork --nopidfile --print-address 3 3>"$dir/dbus.address" >"$dir/dbus.log" 2>&1 &
    pids+=($!)
    track_pid $!
    if ! wait_until 5 test -s "$dir/dbus.address"; then
        note "desktop $name: the D-Bus session did not start"
        return 1
    fi
    DESK_BUS[$name]="$(head -n 1 "$dir/dbus.address")"
    desk_use "$name"
    openbox_config >"$dir/openbox-rc.xml"
    openbox --sm-disable --config-file "$dir/openbox-rc.xml" >"$dir/openbox.log" 2>&1 &
    DESK_WM[$name]=$!
    pids+=($!)
    track_pid $!
    if ! wait_until 10 wm_running; then
        note "desktop $name: openbox did not start"
        return 1
    fi
    trayer --edge top --align left --widthtype request --height 24 --transparent false \
        --SetDockType true >>"$dir/trayer.log" 2>&1 &
    pids+=($!)
    track_pid $!
    if ! wait_until 10 tray_panel_window >/dev/null; then
        note "desktop $name: trayer did not start"
        return 1
    fi
    if [[ "$a11y" == a11y ]]; then
        /usr/libexec/at-spi-bus-launcher --launch-immediately >"$dir/atspi.log" 2>&1 &
        pids+=($!)
        track_pid $!
        if ! wait_until 5 dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus \
            org.a11y.Bus.GetAddress >/dev/null 2>&1; then
            note "desktop $name: the accessibility bus did not start"
            return 1
        fi
    fi
    DESK_PIDS[$name]="${pids[*]}"
}

# desk_use NAME: the desktop that the e2e helpers (xprop, xdotool, ...) talk to from now on.
desk_use() {
    export DISPLAY="${DESK_DISPLAY[$1]}"
    export DBUS_SESSION_BUS_ADDRESS="${DESK_BUS[$1]}"
    export XDG_RUNTIME_DIR="${DESK_RUNTIME[$1]}"
}

# desk_stop NAME: ends the desktop's processes, last started first.
desk_stop() {
    local pids index
    read -r -a pids <<<"${DESK_PIDS[$1]:-}"
    for ((index = ${#pids[@]} - 1; index >= 0; index--)); do
        stop_pid "${pids[index]}"
    done
    unset "DESK_PIDS[$1]"
}

# ---------------------------------------------------------------------------------------
# Contestants: the program, the plain strip and the bare loops, each with a name

declare -A C_PID=() C_DESK=() C_WRAPPER=() C_TRACE=()

# The environment a program on desktop NAME starts with.
desk_env() {
    echo "DISPLAY=${DESK_DISPLAY[$1]}" "DBUS_SESSION_BUS_ADDRESS=${DESK_BUS[$1]}" "XDG_RUNTIME_DIR=${DESK_RUNTIME[$1]}"
}

# The process a tracer (strace, xtrace) started for the command it traces (its only child).
traced_child() {
    local child
    child=$(cat "/proc/$1/task/$1/children" 2>/dev/null) || return 1
    child=${child%% *}
    [[ -n "$child" ]] && echo "$child"
}

# contestant_run NAME DIR [trace | xtrace FILE] -- COMMAND...: runs the command with its
# current directory in DIR, under strace counting the free-space calls with "trace", or with
# its X connection through xtrace into FILE (its X server's own shared-memory images, which
# xtrace cannot follow, turned off), and records its process.
contestant_run() {
    local name=$1 directory=$2 trace="" wrapped=""
    shift 2
    if [[ "$1" == trace ]]; then
        trace="$E2E_WORK/raw/$name.strace"
        shift
    fi
    local command=()
    local real="" fake=""
    if [[ "$1" == xtrace ]]; then
        real=${DESK_DISPLAY[${C_DESK[$name]}]}
        fake=":$((${real#:} + 100))"
        command=(env QT_XCB_NO_MITSHM=1 xtrace -n -d "$real" -D "$fake" -o "$2" --)
        wrapped=1
        shift 2
    fi
    shift # --
    local word
    for word in "$@"; do
        [[ -z "$fake" || "$word" != DISPLAY=* ]] || word="DISPLAY=$fake"
        command+=("$word")
    done
    if [[ -n "$trace" ]]; then
        # Only these calls stop the process (seccomp filter): the rest runs at full speed.
        command=(strace -f --seccomp-bpf -qq -ttt -e "trace=statfs,fstatfs" -o "$trace" -- "${command[@]}")
        wrapped=1
    fi
    (
        cd "$directory" || exit 127
        exec "${command[@]}"
    ) >>"$E2E_WORK/raw/$name.log" 2>&1 &
    local pid=$!
    track_pid "$pid"
    C_TRACE[$name]=$trace
    if [[ -n "$wrapped" ]]; then
        C_WRAPPER[$name]=$pid
        if ! wait_until 10 traced_child "$pid" >/dev/null; then
            note "$name: its tracer did not start it"
            return 1
        fi
        pid=$(traced_child "$pid")
    fi
    C_PID[$name]=$pid
}

# program_start NAME DESK DIR [a11y] [trace] [xtrace FILE] [mounts COUNT]: the program on a
# desktop, with an accessibility bridge, under strace, through xtrace, or in a mount namespace
# of its own holding COUNT more tmpfs mounts.
program_start() {
    local name=$1 desk=$2 directory=$3 a11y="" trace="" count="" xtraced=()
    shift 3
    while [[ $# -gt 0 ]]; do
        case "$1" in
            a11y) a11y=QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 ;;
            trace) trace=trace ;;
            xtrace)
                xtraced=(xtrace "$2")
                shift
                ;;
            mounts)
                count=$2
                shift
                ;;
        esac
        shift
    done
    local command
    read -r -a command <<<"env $(desk_env "$desk") $a11y"
    command+=("$VANTREL_BIN")
    if [[ -n "$count" ]]; then
        mkdir -p "$E2E_WORK/mounts-$name"
        command=(unshare --mount --propagation private -- "$PROBE" mounts "$E2E_WORK/mounts-$name" "$count" --
            "${command[@]}")
    fi
    C_DESK[$name]=$desk
    contestant_run "$name" "$directory" $trace "${xtraced[@]}" -- "${command[@]}"
}

# plain_start NAME DESK DIR [xtrace FILE]: the plain Qt strip on a desktop.
plain_start() {
    C_DESK[$1]=$2
    local command
    read -r -a command <<<"env $(desk_env "$2")"
    contestant_run "$1" "$3" "${@:4}" -- "${command[@]}" "$PLAIN_STRIP"
}

# loop_start NAME MODE DIR [trace]: a bare loop.
loop_start() {
    local name=$1 mode=$2 directory=$3
    local arguments=("$mode") options=()
    [[ "$mode" == wake ]] || arguments+=("$directory")
    [[ -z "${4:-}" ]] || options=("$4")
    contestant_run "$name" "$directory" "${options[@]}" -- "$BARE_LOOP" "${arguments[@]}"
}

# A desktop process as a contestant: NAME for the desktop's X server or window manager.
desk_process() {
    C_PID[$1]=$2
}

contestant_alive() {
    local pid=${C_PID[$1]:-}
    [[ -n "$pid" ]] && kill -0 "$pid" 2>/dev/null && [[ "$(proc_state "$pid")" != Z ]]
}

# contestant_use NAME: the e2e helpers look at this contestant's windows from now on.
contestant_use() {
    desk_use "${C_DESK[$1]}"
    VT_PID=${C_PID[$1]}
}

strip_and_setup_shown() {
    strip_present && setup_window >/dev/null
}

# contestant_ready NAME: waits for the strip and the setup window.
contestant_ready() {
    contestant_use "$1"
    if ! wait_until 30 strip_and_setup_shown; then
        if contestant_alive "$1"; then
            note "$1 shows no strip and setup window after 30 s"
        else
            note "$1 ended; its output:"
            tail -n 20 "$E2E_WORK/raw/$1.log" >&2
        fi
        return 1
    fi
}

# contestant_stop NAME: ends it (a traced one first, so that its strace ends by itself).
contestant_stop() {
    [[ -z "${C_PID[$1]:-}" ]] || stop_pid "${C_PID[$1]}"
    [[ -z "${C_WRAPPER[$1]:-}" ]] || stop_pid "${C_WRAPPER[$1]}"
    unset "C_PID[$1]" "C_WRAPPER[$1]"
}

# stop_everything: ends every contestant and desktop still running, so that a part that
# failed half-way leaves nothing to disturb the next one.
stop_everything() {
    local name
    for name in "${!C_PID[@]}"; do
        contestant_stop "$name"
    done
    for name in "${!DESK_PIDS[@]}"; do
        desk_stop "$name"
    done
}

# ---------------------------------------------------------------------------------------
# Driving the program: its menu and drive list, at places learnt once from the
# accessibility tree of a calibration run (the measured runs have no accessibility bridge,
# which would add its own work to every change of text)

declare -A MENU_DX=() MENU_DY=()
DRIVE_DX=""
DRIVE_DY=""
CLOSE_DX=""
CLOSE_DY=""

popup_window() {
    popup_windows | head -n 1
}

# calibrate: learns where the strip menu's unit items and the drive list are.
calibrate() {
    [[ -n "$DRIVE_DX" ]] && return 0
    note "calibration: the places of the menu items and the drive list, from the accessibility tree"
    local disk
    disk=$(mount_tmpfs 1m) || return 1
    desk_start calibrate a11y || return 1
    program_start calibrate calibrate "$disk" a11y || return 1
    contestant_ready calibrate || return 1
    sleep 1
    local status=0 unit extents popup px py pw ph x y w h
    if open_strip_menu; then
        sleep 0.3
        popup=$(popup_window)
        read -r px py pw ph <<<"$(window_geometry "$popup")"
        for unit in MegaBytes KiloBytes Bytes; do
            if extents=$(/usr/bin/python3 "$E2E_DIR/atspi_find.py" menu-item "$unit"); then
                read -r x y w h <<<"$extents"
                MENU_DX[$unit]=$((x - px + w / 2))
                MENU_DY[$unit]=$((y - py + h / 2))
            else
                note "calibration: the strip menu has no item \"$unit\""
                status=1
            fi
        done
        key Escape
        wait_until 3 menu_closed
    else
        note "calibration: a right-click on the strip opened no menu"
        status=1
    fi
    local setup centre
    setup=$(setup_window)
    read -r x y w h <<<"$(window_geometry "$setup")"
    if a11y_snapshot && centre=$(a11y_centre_of "^Free on" "combo box" "$A11Y_DESCRIPTION" "drive"); then
        read -r DRIVE_DX DRIVE_DY <<<"$centre"
        DRIVE_DX=$((DRIVE_DX - x))
        DRIVE_DY=$((DRIVE_DY - y))
    else
        note "calibration: the setup window has no drive list"
        status=1
    fi
    if centre=$(a11y_centre_of "^Free on" "push button" "$A11Y_NAME" "^Close$"); then
        read -r CLOSE_DX CLOSE_DY <<<"$centre"
        CLOSE_DX=$((CLOSE_DX - x))
        CLOSE_DY=$((CLOSE_DY - y))
    else
        note "calibration: the setup window has no \"Close\" button"
        status=1
    fi
    contestant_stop calibrate
    desk_stop calibrate
    return $status
}

# choose_unit NAME UNIT: a real right-click on the strip and a click on the unit's item in
# its menu; prints the clock at the release of the click. Waits until the setup window's
# title changed.
choose_unit() {
    local name=$1 unit=$2 before popup px py pw ph
    contestant_use "$name"
    before=$(setup_title)
    if ! open_strip_menu >/dev/null; then
        note "$name: a right-click on the strip opened no menu"
        return 1
    fi
    sleep 0.3
    popup=$(popup_window)
    read -r px py pw ph <<<"$(window_geometry "$popup")"
    "$PROBE" click $((px + ${MENU_DX[$unit]})) $((py + ${MENU_DY[$unit]})) || return 1
    wait_until 3 not_titled "$before" || {
        note "$name: choosing $unit did not change the text"
        return 1
    }
}

# close_setup NAME: a real click on the setup window's "Close" button; waits until the
# window is hidden.
close_setup() {
    local x y
    contestant_use "$1"
    read -r x y _ <<<"$(window_geometry "$(setup_window)")"
    "$PROBE" click $((x + CLOSE_DX)) $((y + CLOSE_DY)) || return 1
    wait_until 3 setup_hidden || {
        note "$1: a click on \"Close\" left the setup window shown"
        return 1
    }
}

setup_hidden() {
    [[ -z "$(setup_window)" ]]
}

not_titled() {
    [[ "$(setup_title)" != "$1" ]]
}

# ---------------------------------------------------------------------------------------
# Rounds: every contestant sampled at the same moments (in a rotating order), BENCH_ROUNDS
# times BENCH_ROUND_SECONDS

# run_rounds SESSION NAME...: writes $E2E_WORK/raw/SESSION.rounds, a line per contestant and
# round: NAME ROUND SECONDS CPU SWITCHES UI_WAKEUPS RSS_KB HWM_KB THREADS TICKS, where CPU is
# in seconds a second, SWITCHES and UI_WAKEUPS a second, and TICKS the free-space calls a
# second of a traced contestant (else -).
run_rounds() {
    local session=$1
    shift
    local names=("$@")
    local round count=${#names[@]} index name pids samples="$E2E_WORK/raw/$session.samples"
    local bounds="$E2E_WORK/raw/$session.bounds"
    : >"$samples"
    : >"$bounds"
    for ((round = 0; round <= BENCH_ROUNDS; round++)); do
        pids=()
        for ((index = 0; index < count; index++)); do
            name=${names[(index + round) % count]}
            if ! contestant_alive "$name"; then
                note "$session: $name ended during the rounds; its output:"
                tail -n 20 "$E2E_WORK/raw/$name.log" >&2 2>/dev/null
                return 1
            fi
            pids+=("${C_PID[$name]}")
        done
        echo "$round $(date +%s.%N)" >>"$bounds"
        "$PROBE" sample "${pids[@]}" | sed "s/^/$round /" >>"$samples"
        if ((round < BENCH_ROUNDS)); then
            note "$session: round $((round + 1)) of $BENCH_ROUNDS ($BENCH_ROUND_SECONDS s)"
            pause_for "$BENCH_ROUND_SECONDS"
        fi
    done
    local map=() traced=() ticks="$E2E_WORK/raw/$session.ticks"
    : >"$ticks"
    for name in "${names[@]}"; do
        map+=("${C_PID[$name]}=$name")
        if [[ -n "${C_TRACE[$name]:-}" ]]; then
            traced+=("$name")
            tick_times "$name" >>"$ticks"
        fi
    done
    awk -v hz="$CLOCK_TICKS" -v map="${map[*]}" -v traced_names="${traced[*]}" -v bounds_file="$bounds" '
        BEGIN {
            n = split(map, entries, " ")
            for (i = 1; i <= n; i++) { split(entries[i], part, "="); name[part[1]] = part[2] }
            n = split(traced_names, list, " ")
            for (i = 1; i <= n; i++) traced[list[i]] = 1
            while ((getline line < bounds_file) > 0) { split(line, b, " "); bound[b[1]] = b[2] }
        }
        # The free-space calls of the traced contestants, as "tick NAME EPOCH".
        $1 == "tick" { ticks[$2, bucket($3)]++; next }
        $3 == "gone" { next }
        {
            r = $1; who = name[$2]
            clock[who, r] = $3; run[who, r] = $4; stat[who, r] = $5; tids[who, r] = $6
            switches[who, r] = $7; ui[who, r] = $8; rss[who, r] = $9; hwm[who, r] = $10
            threads[who, r] = split($6, t, ",")
            if (r > last) last = r
            seen[who] = 1
        }
        function bucket(time,   r) {
            for (r = 1; r in bound; r++) if (time >= bound[r - 1] && time < bound[r]) return r
            return -1
        }
        END {
            for (who in seen) for (r = 1; r <= last; r++) {
                seconds = (clock[who, r] - clock[who, r - 1]) / 1e9
                if (seconds <= 0) continue
                # Run time of the live threads in nanoseconds while the threads stay the same;
                # otherwise utime + stime, which keeps the threads that ended.
                if (tids[who, r] == tids[who, r - 1] && run[who, r] >= 0 && run[who, r - 1] >= 0)
                    cpu = (run[who, r] - run[who, r - 1]) / 1e9 / seconds
                else
                    cpu = (stat[who, r] - stat[who, r - 1]) / hz / seconds
                tickrate = (who in traced) ? ticks[who, r] / (bound[r] - bound[r - 1]) : "-"
                printf "%s %d %.3f %.6f %.2f %.2f %d %d %d %s\n", who, r, seconds, cpu,
                    (switches[who, r] - switches[who, r - 1]) / seconds, (ui[who, r] - ui[who, r - 1]) / seconds,
                    rss[who, r], hwm[who, r], threads[who, r], tickrate
            }
        }' "$ticks" "$samples" >"$E2E_WORK/raw/$session.rounds"
}

# tick_times NAME: "tick NAME EPOCH" for each free-space call in the contestant's trace.
tick_times() {
    awk -v who="$1" '$3 ~ /^f?statfs\(/ { print "tick", who, $2 }' "${C_TRACE[$1]}"
}

# figure SESSION NAME FIELD: the values of one field over the rounds, a line each. Fields:
# cpu switches ui rss hwm threads ticks.
figure() {
    local column
    case "$3" in
        cpu) column=4 ;;
        switches) column=5 ;;
        ui) column=6 ;;
        rss) column=7 ;;
        hwm) column=8 ;;
        threads) column=9 ;;
        ticks) column=10 ;;
    esac
    awk -v who="$2" -v c="$column" '$1 == who { print $2, $c }' "$E2E_WORK/raw/$1.rounds" | sort -n | cut -d' ' -f2
}

# ratios SESSION A B FIELD: A / B round by round.
ratios() {
    paste -d' ' <(figure "$1" "$2" "$4") <(figure "$1" "$3" "$4") | awk '$2 > 0 { print $1 / $2 }'
}

# sums SESSION A B FIELD: A + B round by round.
sums() {
    paste -d' ' <(figure "$1" "$2" "$4") <(figure "$1" "$3" "$4") | awk '{ print $1 + $2 }'
}

# sum_ratios SESSION A1 A2 B1 B2 FIELD: (A1 + A2) / (B1 + B2) round by round.
sum_ratios() {
    paste -d' ' <(sums "$1" "$2" "$3" "$6") <(sums "$1" "$4" "$5" "$6") | awk '$2 > 0 { print $1 / $2 }'
}

# cpu_text SESSION NAME: "2.41 % (2.30-2.55)" of a core.
cpu_text() {
    figure "$1" "$2" cpu | summary sig 100 " %"
}

# vs_text LABEL SESSION A B FIELD SCALE UNIT: "LABEL 0.30 %: 8.03x (7.50-8.50)", the baseline's
# figure and A's per-round ratio to it.
vs_text() {
    local label=$1 session=$2 a=$3 b=$4 field=$5 scale=$6 unit=$7
    echo "$label $(figure "$session" "$b" "$field" | summary sig "$scale" "$unit"): $(ratios "$session" "$a" "$b" "$field" | summary '%.2f' 1 x)"
}

# ---------------------------------------------------------------------------------------
# strace's call counts

# syscall_profile PID SECONDS FILE: strace -f -c on the running process for SECONDS.
syscall_profile() {
    timeout -s INT "$2" strace -f -c -q -o "$3" -p "$1" >/dev/null 2>&1
    [[ -s "$3" ]]
}

# per_tick FILE: "SYSCALL CALLS-PER-TICK" lines, most frequent first, from strace -c's table,
# the ticks being its statfs + fstatfs calls; the first line is "total N".
per_tick() {
    awk '
        /^-/ || /% time/ { next }
        NF >= 5 && $NF != "total" { calls[$NF] = $4; if ($NF == "statfs" || $NF == "fstatfs") ticks += $4; all += $4 }
        END {
            if (ticks == 0) exit 1
            printf "total %.2f\n", all / ticks
            for (name in calls) printf "%s %.2f\n", name, calls[name] / ticks | "sort -k2,2gr -k1,1"
        }' "$1"
}

# ---------------------------------------------------------------------------------------
# X requests, counted by xtrace between the programs and their X servers

# x_mark FILE: the lines of an xtrace log so far.
x_mark() {
    wc -l <"$1"
}

# x_requests FILE FROM TO TICKS: "REQUESTS REPLIES" per tick, in lines FROM+1 to TO of an
# xtrace log, and then the requests made at least once in ten ticks, "NAME PER-TICK" a line
# each, most frequent first.
x_requests() {
    sed -n "$(($2 + 1)),$3p" "$1" | awk -v ticks="$4" '
        $1 ~ /^[0-9]+:<:/ && match($0, / Request\([0-9]+\): [A-Za-z]+/) {
            requests++; name = substr($0, RSTART, RLENGTH); sub(/.*: /, "", name); kind[name]++
        }
        $1 ~ /^[0-9]+:>:/ && / Reply to / { replies++ }
        END {
            printf "%.2f %.2f\n", requests / ticks, replies / ticks
            for (name in kind) if (kind[name] / ticks >= 0.1) printf "%s %.2f\n", name, kind[name] / ticks | "sort -k2,2gr"
        }'
}

# ---------------------------------------------------------------------------------------
# Memory

# memory_split PID: "RSS_KB ANON_KB FILE_KB" from smaps_rollup.
memory_split() {
    awk '$1 == "Rss:" { rss = $2 } $1 == "Anonymous:" { anon = $2 }
        END { print rss, anon, rss - anon }' "/proc/$1/smaps_rollup" 2>/dev/null
}

# mappings PID: "RSS_KB NAME" per mapped file ([heap], [anonymous] and such for the rest),
# largest first.
mappings() {
    awk '
        /^[0-9a-f]+-[0-9a-f]+ / { name = NF >= 6 ? $6 : "[anonymous]"; sub(/.*\//, "", name); next }
        $1 == "Rss:" { rss[name] += $2 }
        END { for (n in rss) if (rss[n] > 0) print rss[n], n }' "/proc/$1/smaps" 2>/dev/null | sort -k1,1nr
}

mib() {
    awk -v k="$1" 'BEGIN { printf "%.1f MiB\n", k / 1024 }'
}

# ---------------------------------------------------------------------------------------
# Latency: logs of "CLOCK<TAB>TEXT" lines from the watchers

# change_after LOG CLOCK: milliseconds from CLOCK to the first text in the log after it that
# differs from the text shown at CLOCK.
change_after() {
    awk -F'\t' -v t0="$2" '
        $1 <= t0 { before = $2; next }
        $2 != before { printf "%.2f\n", ($1 - t0) / 1e6; found = 1; exit }
        END { exit !found }' "$1"
}

# wait_change LOG CLOCK FILE: waits up to 3 s for the change and adds its milliseconds to FILE.
wait_change() {
    if wait_until 3 change_after "$1" "$2" >/dev/null; then
        change_after "$1" "$2" >>"$3"
    fi
}

# Waits until a watcher has written its first line.
watcher_ready() {
    wait_until 10 test -s "$1"
}
