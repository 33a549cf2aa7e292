#!/usr/bin/env bash
# The measurements behind bench/run.sh; expects $build and $work and a display.
set -euo pipefail
program=$build/bin/Varmo-mini
ms() { echo $(( $(date +%s%N) / 1000000 )); }
# Waits until a window with the exact title is mapped; prints the milliseconds since $1.
wait_window() {
    local since=$1 title=$2
    for _ in $(seq 2000); do
        if xwininfo -root -tree 2>/dev/null | grep -qF "\"$title\""; then
            echo $(( $(ms) - since ))
            return
        fi
        sleep 0.005
    done
    echo "timeout"
}
ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
kib() { awk -v k="$2" '$1 == k":" {print $2}' "/proc/$1/status"; }

t0=$(ms); "$program" & pid=$!
shown=$(wait_window "$t0" "Varmo")
sleep 2
a=$(ticks "$pid"); sleep 5; b=$(ticks "$pid")
hz=$(getconf CLK_TCK)
echo "start-up to main window shown:        ${shown} ms"
echo "CPU while idle (5 s after start):     $(awk -v d=$((b - a)) -v hz="$hz" 'BEGIN {printf "%.2f", 100 * d / hz / 5}') %"
echo "resident memory once idle:            $(kib "$pid" VmRSS) KiB"
kill "$pid"; wait "$pid" 2>/dev/null || true

t0=$(ms); "$program" "$work/Big.java" & pid=$!
shown=$(wait_window "$t0" "$work/Big.java")
sleep 3
echo "100,000-line file: shown after        ${shown} ms"
echo "100,000-line file: peak memory        $(kib "$pid" VmHWM) KiB"
kill "$pid"; wait "$pid" 2>/dev/null || true

"$build/bench/editor_bench" "$work/Big.java"
