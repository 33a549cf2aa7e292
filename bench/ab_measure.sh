#!/usr/bin/env bash
# The rounds behind bench/ab.sh; expects build, work, rounds, rev and cache in the environment
# and a display.
: "${build:?}" "${work:?}" "${rounds:?}" "${rev:?}" "${cache:?}"
set -euo pipefail
ms() { echo $(( $(date +%s%N) / 1000000 )); }
# Milliseconds from $1 until a window titled $2 is mapped.
wait_window() {
    for _ in $(seq 4000); do
        if xwininfo -root -tree 2>/dev/null | grep -qF "\"$2\""; then
            echo $(( $(ms) - $1 )); return
        fi
        sleep 0.005
    done
    echo "timeout"
}
# CPU time of every thread of a process so far, in milliseconds.
cpu_ms() { cat /proc/"$1"/task/*/schedstat | awk '{ s += $1 } END { printf "%.1f", s / 1e6 }'; }
kib() { awk -v k="$2" '$1 == k":" {print $2}' "/proc/$1/status"; }

programs=(A B bare)
declare -A exe=([A]="$cache/bin/Varmo-mini" [B]="$build/bin/Varmo-mini" [bare]="$build/bench/bare_window")
out=$work/figures
: >"$out"
for r in $(seq 0 $((rounds - 1))); do
    for i in 0 1 2; do
        p=${programs[$(( (i + r) % 3 ))]}
        t0=$(ms); "${exe[$p]}" "$work/Small.java" >/dev/null 2>&1 & pid=$!
        shown=$(wait_window "$t0" "$work/Small.java")
        sleep 2
        {
            echo "$p shown $shown"
            echo "$p cpu $(cpu_ms "$pid")"
            echo "$p rss $(kib "$pid" VmRSS)"
        } >>"$out"
        kill "$pid"; wait "$pid" 2>/dev/null || true
        t0=$(ms); "${exe[$p]}" "$work/Big.java" >/dev/null 2>&1 & pid=$!
        shown=$(wait_window "$t0" "$work/Big.java")
        sleep 3
        {
            echo "$p bigshown $shown"
            echo "$p bigpeak $(kib "$pid" VmHWM)"
        } >>"$out"
        kill "$pid"; wait "$pid" 2>/dev/null || true
    done
done
echo "A = ${rev:0:10}, B = the working tree, bare = the shared yardstick; medians of $rounds rounds"
awk '
function median(list,   n, a, i, j, t) {
    n = split(list, a, " ")
    for (i = 2; i <= n; i++) for (j = i; j > 1 && a[j - 1] + 0 > a[j] + 0; j--) { t = a[j]; a[j] = a[j - 1]; a[j - 1] = t }
    return n % 2 ? a[(n + 1) / 2] : (a[n / 2] + a[n / 2 + 1]) / 2
}
{ v[$1, $2] = v[$1, $2] (v[$1, $2] == "" ? "" : " ") $3 }
END {
    split("shown cpu rss bigshown bigpeak", f, " ")
    name["shown"] = "50-line file: window shown (ms)"
    name["cpu"] = "50-line file: CPU until idle (ms)"
    name["rss"] = "50-line file: memory once idle (KiB)"
    name["bigshown"] = "100,000 lines: window shown (ms)"
    name["bigpeak"] = "100,000 lines: peak memory (KiB)"
    printf "%-38s %10s %10s %10s %7s %7s %7s\n", "figure", "A", "B", "bare", "B/A", "B/bare", "A/bare"
    for (k = 1; k <= 5; k++) {
        a = median(v["A", f[k]]); b = median(v["B", f[k]]); c = median(v["bare", f[k]])
        printf "%-38s %10.1f %10.1f %10.1f %7.3f %7.3f %7.3f\n", name[f[k]], a, b, c, b / a, b / c, a / c
    }
}' "$out"
