#!/usr/bin/env bash
# Vantrel's benchmarks (figures to report, not pass marks). Builds in Release, then:
#
#   bench/run.sh                  the steady-state table: the measuring tick against the bare
#                                 system calls, and the whole program under Xvfb + openbox +
#                                 trayer against a plain Qt strip with the same two 10 ms timers
#   bench/run.sh soak [MINUTES]   the program at its normal rates for MINUTES (default 60):
#                                 resident memory, open descriptors and threads over time
#
# Environment: BENCH_SECONDS (length of each steady-state measurement, default 60),
# BENCH_SETTLE (seconds to let a program settle before measuring, default 10),
# BENCH_BUILD_DIR (the CMake build tree, default build/release).
# Runs in a private mount namespace (no root needed) so that the measured drive is a
# 1 MiB RAM disk of its own.
set -uo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
repo="$(cd "$here/.." && pwd)"
BENCH_BUILD_DIR="${BENCH_BUILD_DIR:-$repo/build/release}"
BENCH_SECONDS="${BENCH_SECONDS:-60}"
BENCH_SETTLE="${BENCH_SETTLE:-10}"
mode="${1:-steady}"

usage() {
    sed -n '2,16p' "${BASH_SOURCE[0]}" | sed 's/^# \{0,1\}//'
    exit 2
}
case "$mode" in
    steady) ;;
    soak) [[ "${2:-60}" =~ ^[0-9]+$ ]] || usage ;;
    -h | --help | *) usage ;;
esac

# Installing and building happen once, outside the namespace.
if [[ -z "${E2E_IN_NAMESPACE:-}" ]]; then
    # shellcheck source=../scripts/packages.sh
    source "$repo/scripts/packages.sh"
    vantrel_install_packages "${VANTREL_BUILD_PACKAGES[@]}" "${VANTREL_TEST_PACKAGES[@]}" || exit 1
    if [[ -z "${BENCH_NO_BUILD:-}" ]]; then
        (cd "$repo" && cmake --preset release && cmake --build --preset release) >&2 || exit 1
    fi
    for program in vantrel bench/tick_bench bench/plain_strip; do
        if [[ ! -x "$BENCH_BUILD_DIR/$program" ]]; then
            echo "bench: $BENCH_BUILD_DIR/$program is missing (the root CMakeLists.txt needs add_subdirectory(bench))" >&2
            exit 1
        fi
    done
fi

export VANTREL_BIN="$BENCH_BUILD_DIR/vantrel"
export E2E_QUIET=1
# shellcheck source=../e2e/lib.sh
source "$repo/e2e/lib.sh"
E2E_NAME="bench"
e2e_begin "$@"
unset QT_QPA_PLATFORM

clock_ticks="$(getconf CLK_TCK)"

# CPU seconds (user + system, every thread) a process has used so far.
cpu_seconds() {
    awk -v hz="$clock_ticks" '{ sub(/^.*\) /, ""); printf "%.3f\n", ($12 + $13) / hz }' "/proc/$1/stat" 2>/dev/null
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

# measure_program NAME BINARY: starts it on the desktop with its current directory on the RAM
# disk, lets it settle, and measures it, the X server and openbox over BENCH_SECONDS. Sets
# <NAME>_cpu, <NAME>_rss, <NAME>_x and <NAME>_wm.
measure_program() {
    local name=$1 binary=$2
    VANTREL_BIN="$binary" vantrel_start "$ram_disk"
    if ! wait_until 15 strip_present; then
        echo "bench: $name did not show its strip" >&2
        return 1
    fi
    echo "# $name: settling for $BENCH_SETTLE s, then measuring for $BENCH_SECONDS s" >&2
    pause_for "$BENCH_SETTLE"
    local program_start x_start wm_start start_time program_end x_end wm_end end_time seconds
    start_time=$(now)
    program_start=$(cpu_seconds "$VT_PID")
    x_start=$(cpu_seconds "$XVFB_PID")
    wm_start=$(cpu_seconds "$OPENBOX_PID")
    pause_for "$BENCH_SECONDS"
    program_end=$(cpu_seconds "$VT_PID")
    x_end=$(cpu_seconds "$XVFB_PID")
    wm_end=$(cpu_seconds "$OPENBOX_PID")
    end_time=$(now)
    seconds=$(awk -v a="$start_time" -v b="$end_time" 'BEGIN { print b - a }')
    if ! vantrel_running; then
        echo "bench: $name ended during the measurement" >&2
        return 1
    fi
    printf -v "${name}_cpu" '%s' "$(per_minute "$program_start" "$program_end" "$seconds")"
    printf -v "${name}_x" '%s' "$(per_minute "$x_start" "$x_end" "$seconds")"
    printf -v "${name}_wm" '%s' "$(per_minute "$wm_start" "$wm_end" "$seconds")"
    printf -v "${name}_rss" '%s' "$(status_mib "$VT_PID" VmHWM)"
    printf -v "${name}_threads" '%s' "$(proc_field "$VT_PID" Threads)"
    stop_pid "$VT_PID"
}

# Nanoseconds as "12.3 us".
micro() {
    awk -v n="$1" 'BEGIN { printf "%.1f us", n / 1000 }'
}

# "0.123 s/min (0.21 % of a core)"
cpu_text() {
    awk -v c="$1" 'BEGIN { printf "%.3f s/min (%.2f %% of a core)", c, c / 60 * 100 }'
}

steady() {
    echo "# tick: paced measuring ticks on the RAM disk" >&2
    local tick
    tick=$(cd "$ram_disk" && "$BENCH_BUILD_DIR/bench/tick_bench") || {
        echo "bench: tick_bench failed" >&2
        return 1
    }
    local tick_cpu floor_cpu ratio tick_wall floor_wall pending
    tick_cpu=$(sed -n 's/.*tick_cpu_ns=\([0-9]*\).*/\1/p' <<<"$tick")
    floor_cpu=$(sed -n 's/.*floor_cpu_ns=\([0-9]*\).*/\1/p' <<<"$tick")
    ratio=$(sed -n 's/.*ratio=\([0-9.]*\).*/\1/p' <<<"$tick")
    tick_wall=$(sed -n 's/.*tick_wall_ns=\([0-9]*\).*/\1/p' <<<"$tick")
    floor_wall=$(sed -n 's/.*floor_wall_ns=\([0-9]*\).*/\1/p' <<<"$tick")
    pending=$(sed -n 's/.*pending=\([0-9/]*\).*/\1/p' <<<"$tick")

    desktop_start
    measure_program vantrel "$BENCH_BUILD_DIR/vantrel" || return 1
    measure_program plain "$BENCH_BUILD_DIR/bench/plain_strip" || return 1

    local relative
    relative=$(awk -v a="$vantrel_cpu" -v b="$plain_cpu" 'BEGIN { if (b > 0) printf "%.2fx", a / b; else print "-" }')
    echo
    printf '%-52s %-34s %s\n' "Benchmark" "Measured" "Goal"
    printf '%-52s %-34s %s\n' "----------------------------------------------------" "----------------------------------" "--------------"
    printf '%-52s %-34s %s\n' "Measuring tick, CPU of all threads per tick" "$(micro "$tick_cpu")" ""
    printf '%-52s %-34s %s\n' "Floor: chdir + statvfs + getcwd, CPU per call" "$(micro "$floor_cpu")" ""
    printf '%-52s %-34s %s\n' "Tick / floor" "${ratio}x" "<= 2x"
    printf '%-52s %-34s %s\n' "Tick, time on the calling thread (median)" "$(micro "$tick_wall") (floor $(micro "$floor_wall"))" ""
    printf '%-52s %-34s %s\n' "Ticks answered \"not yet\" (paced at 10 ms)" "$pending" ""
    printf '%-52s %-34s %s\n' "Floor alone at 100 Hz (for scale)" "$(cpu_text "$(awk -v n="$floor_cpu" 'BEGIN { print n * 6000 / 1e9 }')")" ""
    printf '%-52s %-34s %s\n' "vantrel CPU, steady state (strip open)" "$(cpu_text "$vantrel_cpu")" "<= 0.3 s/min"
    printf '%-52s %-34s %s\n' "vantrel peak RSS (VmHWM)" "$vantrel_rss MiB" "<= 32 MB"
    printf '%-52s %-34s %s\n' "vantrel threads" "$vantrel_threads" ""
    printf '%-52s %-34s %s\n' "Xvfb CPU meanwhile" "$(cpu_text "$vantrel_x")" ""
    printf '%-52s %-34s %s\n' "openbox CPU meanwhile" "$(cpu_text "$vantrel_wm")" ""
    printf '%-52s %-34s %s\n' "Plain Qt strip, two 10 ms timers: CPU" "$(cpu_text "$plain_cpu")" ""
    printf '%-52s %-34s %s\n' "Plain Qt strip peak RSS (VmHWM)" "$plain_rss MiB" ""
    printf '%-52s %-34s %s\n' "Xvfb CPU meanwhile" "$(cpu_text "$plain_x")" ""
    printf '%-52s %-34s %s\n' "openbox CPU meanwhile" "$(cpu_text "$plain_wm")" ""
    printf '%-52s %-34s %s\n' "vantrel CPU / plain strip CPU" "$relative" "about 0.4x"
    echo
    echo "Measured over $BENCH_SECONDS s each after $BENCH_SETTLE s to settle, on $(nproc) CPUs, kernel $(uname -r)," \
        "load average $(cut -d' ' -f1-3 /proc/loadavg)."
}

soak() {
    local minutes=$1 interval
    interval=$((minutes >= 10 ? 60 : 10))
    desktop_start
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
    local samples=$((minutes * 60 / interval)) sample rss peak fds threads cpu time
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

# The whole run is one function call on the script's last line, so that bash has read all
# of it before it starts (an edit of the file during an hour's soak cannot derail it).
main() {
    ram_disk=$(mount_tmpfs 1m) || {
        echo "bench: cannot mount a RAM disk" >&2
        return 1
    }
    case "$mode" in
        steady) steady ;;
        soak) soak "${2:-60}" ;;
    esac
}

main "$@"; exit $?
