#!/usr/bin/env bash
# Adding tasks from outside the program against the sqlite3 tool inserting as many rows into
# the same table of a copy of the same file: COUNT `tl97 add` commands against COUNT `sqlite3`
# commands, each a process of its own; and COUNT AddTask calls over the session bus to a
# running tl97 against COUNT inserts, each its own transaction, in one sqlite3 session.
# Usage: measure.sh BUILD_DIR [COUNT]   (10,000 by default)
set -euo pipefail
build=$(cd "$1" && pwd)
count=${2:-10000}
work=$(mktemp -d)
trap 'kill $(jobs -p) 2>/dev/null; rm -rf "$work"' EXIT

seconds() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.3f", (b - a) / 1e9 }'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.1f", a / b }'; }
# An empty data folder as tl97 makes it, and a copy of its file for the tool.
fresh() {
    mkdir -p "$1"
    "$build/tl97" --data-dir "$1" list >/dev/null
}
insert() { echo "INSERT INTO \"S\"(\"ID\",\"Description\",\"TaskType\",\"ScheduleType\",\"Date\",\"Time\") VALUES($1,'Task $1','Display Message','Once',84019,3240001);"; }

fresh "$work/commands"
fresh "$work/tool"
start=$(date +%s%N)
for i in $(seq 1 "$count"); do
    "$build/tl97" --data-dir "$work/commands" add "Task $i" --at "2030-01-01 09:00" >/dev/null
done
commands=$(seconds "$start" "$(date +%s%N)")
start=$(date +%s%N)
for i in $(seq 1 "$count"); do
    sqlite3 "$work/tool/TL97.TPS" "$(insert "$i")"
done
tool=$(seconds "$start" "$(date +%s%N)")
printf '%-44s %8s s   sqlite3 %8s s   %6sx\n' "$count tl97 add commands" "$commands" "$tool" \
    "$(ratio "$commands" "$tool")"

# The running program, under a virtual display and a session bus of their own.
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
until [ -s "$work/display" ]; do sleep 0.05; done
export DISPLAY=":$(head -n 1 "$work/display")"
fresh "$work/bus"
fresh "$work/session"
printf '[Settings]\nStartUpMinimized=1\nStartUpSchedule=0\n' > "$work/bus/TL97.INI"
for i in $(seq 1 "$count"); do insert "$i"; done > "$work/inserts.sql"
dbus-run-session -- bash -c '
    set -e
    "$1/tl97" --data-dir "$2" >/dev/null 2>&1 &
    name=$("$1/tl97" --data-dir "$2" bus-name)
    until gdbus call --session --dest org.freedesktop.DBus --object-path /org/freedesktop/DBus \
        --method org.freedesktop.DBus.NameHasOwner "$name" | grep -q true; do sleep 0.1; done
    "$1/bench/requests/bench_bus_add" "$name" "$3" > "$4/bus.seconds"
    kill %1' _ "$build" "$work/bus" "$count" "$work"
bus=$(cat "$work/bus.seconds")
start=$(date +%s%N)
sqlite3 "$work/session/TL97.TPS" < "$work/inserts.sql"
session=$(seconds "$start" "$(date +%s%N)")
printf '%-44s %8s s   sqlite3 %8s s   %6sx (goal: 10x)\n' "$count AddTask calls over the bus" "$bus" \
    "$session" "$(ratio "$bus" "$session")"
