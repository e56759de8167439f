#!/usr/bin/env bash
# The real tl97 in the tray under a virtual display with a window manager and a tray host, on
# data folders of 10,000 and 1,000,000 tasks that all lie ahead: the time from launch to its
# "Started" log entry, then idle CPU time and resident memory, three rounds, each beside a bare
# Qt tray program with the same 1.25 s timer started with it on the same display and the same
# processor (so both idle under the same caches and clock speed), and the rounds' median; then
# the instructions both execute in the same idle span, which a busy machine does not change.
# Usage: measure.sh BUILD_DIR [TASKS...]   (IDLE_SECONDS: the idle span, 60 by default)
set -euo pipefail
build=$1
shift
sizes=("$@")
[ ${#sizes[@]} -eq 0 ] && sizes=(10000 1000000)
seconds=${IDLE_SECONDS:-60}
work=$(mktemp -d)
trap 'kill $(jobs -p) 2>/dev/null; rm -rf "$work"' EXIT

# The server picks a free display itself, so another's is never taken.
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
until [ -s "$work/display" ]; do sleep 0.05; done
export DISPLAY=":$(head -n 1 "$work/display")"
openbox >/dev/null 2>&1 &
trayer --edge top --align right --widthtype pixel --width 60 --height 24 >/dev/null 2>&1 &
sleep 1

# CPU time of all a process's threads in microseconds, from the scheduler's own nanoseconds
# (the clock ticks of /proc/PID/stat are 10 ms, too coarse for an idle minute).
cpu_us() { cat /proc/"$1"/task/*/schedstat | awk '{ sum += $1 } END { printf "%d", sum / 1000 }'; }
cpu_ms() { echo $(($(cpu_us "$1") / 1000)); }
rss_mb() { awk '/VmRSS/ {printf "%.1f", $2 / 1024}' "/proc/$1/status"; }
# Waits until a process has finished its start-up work: a second in which it used under 10 ms.
settle() {
    local before
    for _ in $(seq 1 300); do
        before=$(cpu_ms "$1")
        sleep 1
        [ $(($(cpu_ms "$1") - before)) -lt 10 ] && return
    done
}
# The last processor: both programs share it.
cpu=$(($(nproc) - 1))
median() { printf '%s\n' "$@" | sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (b > 0) printf "%.2f", a / b; else print "-" }'; }

declare -A started
for size in "${sizes[@]}"; do
    data="$work/data-$size"
    mkdir -p "$data"
    "$build/bench/program/bench_program_fill" "$data" "$size" 2>/dev/null
    printf '[Settings]\nLogEvents=1\nStartUpMinimized=1\n' > "$data/TL97.INI"
    echo "== $size tasks"
    cpu_ratios=()
    memory_ratios=()
    for round in 1 2 3; do
        rm -f "$data/TL97Evnt.LOG"
        start=$(date +%s%N)
        taskset -c "$cpu" "$build/tl97" --data-dir "$data" >/dev/null 2>&1 &
        pid=$!
        until grep -q Started "$data/TL97Evnt.LOG" 2>/dev/null; do sleep 0.005; done
        took=$((($(date +%s%N) - start) / 1000000))
        taskset -c "$cpu" "$build/bench/program/bench_bare_tray" >/dev/null 2>&1 &
        bare=$!
        settle "$pid"
        settle "$bare"
        before=$(cpu_us "$pid")
        bare_before=$(cpu_us "$bare")
        sleep "$seconds"
        used=$(($(cpu_us "$pid") - before))
        bare_used=$(($(cpu_us "$bare") - bare_before))
        echo "  round $round: start to Started $took ms; idle CPU in $seconds s:" \
            "$(awk -v u="$used" 'BEGIN { printf "%.1f", u / 1000 }') ms, bare tray" \
            "$(awk -v u="$bare_used" 'BEGIN { printf "%.1f", u / 1000 }') ms" \
            "(ratio $(ratio "$used" "$bare_used"), goal 1.5);" \
            "memory $(rss_mb "$pid") MB, bare $(rss_mb "$bare") MB" \
            "(ratio $(ratio "$(rss_mb "$pid")" "$(rss_mb "$bare")"), goal 1.3)"
        cpu_ratios+=("$(ratio "$used" "$bare_used")")
        memory_ratios+=("$(ratio "$(rss_mb "$pid")" "$(rss_mb "$bare")")")
        started[$size]=$((${started[$size]:-0} + took))
        kill -TERM "$pid" "$bare"
        wait "$pid" "$bare" 2>/dev/null || true
    done
    echo "  median: idle CPU ratio $(median "${cpu_ratios[@]}") (goal 1.5)," \
        "memory ratio $(median "${memory_ratios[@]}") (goal 1.3)"
done

# Instructions are counted the same on a busy machine as on an idle one, where the CPU time of
# an idle minute varies by twice between rounds: both programs idle under callgrind, counted
# over the same span once they have settled, on the first size's data.
instructions() {
    local out="$work/callgrind.$1"
    shift
    taskset -c "$cpu" valgrind --tool=callgrind --instr-atstart=no --callgrind-out-file="$out" \
        "$@" >/dev/null 2>&1 &
    local counted=$!
    settle "$counted"
    callgrind_control -i on "$counted" >/dev/null 2>&1
    sleep "$seconds"
    callgrind_control -d "$counted" >/dev/null 2>&1
    kill -TERM "$counted"
    wait "$counted" 2>/dev/null || true
    callgrind_annotate "$out".1 | awk '/PROGRAM TOTALS/ { gsub(",", "", $1); print $1 }'
}
if command -v valgrind >/dev/null; then
    data="$work/data-${sizes[0]}"
    rm -f "$data/TL97Evnt.LOG"
    ours=$(instructions tl97 "$build/tl97" --data-dir "$data")
    floor=$(instructions bare "$build/bench/program/bench_bare_tray")
    echo "idle instructions in $seconds s with ${sizes[0]} tasks: $ours, bare tray $floor" \
        "(ratio $(ratio "$ours" "$floor"))"
fi
if [ -n "${started[10000]:-}" ] && [ -n "${started[1000000]:-}" ]; then
    echo "start-up at 1,000,000 tasks against 10,000:" \
        "$(ratio "${started[1000000]}" "${started[10000]}") (goal within 1.5)"
fi
