#!/usr/bin/env bash
# Starts the installed program, minimised as the session starts it, beside a tray on this display; waits for its
# "Started" in the event log and for its icon in the tray.
set -euo pipefail
prefix="$1"
data="$(mktemp -d)"
trayer --edge bottom >/dev/null 2>&1 &
tray=$!
program=0
cleanup() {
    [ "$program" != 0 ] && kill "$program" 2>/dev/null && wait "$program" 2>/dev/null
    kill "$tray" 2>/dev/null
    rm -rf "$data"
}
trap cleanup EXIT

# The tray must be there before the program looks for it.
for _ in $(seq 1 200); do
    xwininfo -root -tree | grep -q '("panel" "trayer")' && break
    sleep 0.05
done
printf '[Settings]\nLogEvents=1\n' >"$data/TL97.INI"
# As the start with the desktop session starts it.
"$prefix/bin/tl97" --minimized --data-dir "$data" >/dev/null 2>&1 &
program=$!

started=0
docked=0
for _ in $(seq 1 600); do
    grep -q 'Started' "$data/TL97Evnt.LOG" 2>/dev/null && started=1
    # The icon's window ("tl97" "tl97") is reparented into the tray's panel.
    xwininfo -root -tree | awk '
        /\("panel" "trayer"\)/ { depth = match($0, /[^ ]/); inside = 1; next }
        inside { if (match($0, /[^ ]/) <= depth) inside = 0; else if (/\("tl97" "tl97"\)/) found = 1 }
        END { exit !found }' && docked=1
    [ "$started" = 1 ] && [ "$docked" = 1 ] && exit 0
    kill -0 "$program" 2>/dev/null || break
    sleep 0.05
done
echo "installed tl97: started=$started, icon in the tray=$docked" >&2
exit 1
