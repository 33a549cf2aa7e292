#!/usr/bin/env bash
# The start of the program with no recovery copy, with one copy to offer and with 1,000 copies
# to offer, in turn, rotated, over ROUNDS rounds: the window shown and the CPU until idle for a
# 50-line file, medians. Expects $build and a display (run under xvfb-run).
#   build=build bash bench/recovery_start.sh [ROUNDS]
set -euo pipefail
: "${build:?}"
rounds=${1:-6}
program=$build/bin/Varmo-mini
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
awk 'BEGIN {
    print "public class Small {"
    for (n = 0; n < 48; n++) printf "    static int f%d(int x) { return x * %d; } // %d\n", n, n, n
    print "}"
}' >"$work/Small.java"
ms() { echo $(( $(date +%s%N) / 1000000 )); }
wait_window() {
    for _ in $(seq 4000); do
        if xwininfo -root -tree 2>/dev/null | grep -qF "\"$2\""; then
            echo $(( $(ms) - $1 )); return
        fi
        sleep 0.005
    done
    echo "timeout"
}
cpu_ms() { cat /proc/"$1"/task/*/schedstat | awk '{ s += $1 } END { printf "%.1f", s / 1e6 }'; }

modes=(none one thousand)
declare -A count=([none]=0 [one]=1 [thousand]=1000)
out=$work/figures
: >"$out"
for r in $(seq 0 $((rounds - 1))); do
    for i in 0 1 2; do
        m=${modes[$(( (i + r) % 3 ))]}
        state=$work/state-$r-$m
        mkdir -p "$state"
        "$build/bench/recovery_bench" --put "$state/varmo-mini/recovery" "${count[$m]}"
        t0=$(ms); XDG_STATE_HOME=$state "$program" "$work/Small.java" >/dev/null 2>&1 & pid=$!
        shown=$(wait_window "$t0" "$work/Small.java")
        sleep 2
        echo "$m shown $shown" >>"$out"
        echo "$m cpu $(cpu_ms "$pid")" >>"$out"
        kill "$pid"; wait "$pid" 2>/dev/null || true
    done
done
echo "start with recovery copies: medians of $rounds rounds, rotated"
awk '
function median(list,   n, a, i, j, t) {
    n = split(list, a, " ")
    for (i = 2; i <= n; i++) for (j = i; j > 1 && a[j - 1] + 0 > a[j] + 0; j--) { t = a[j]; a[j] = a[j - 1]; a[j - 1] = t }
    return n % 2 ? a[(n + 1) / 2] : (a[n / 2] + a[n / 2 + 1]) / 2
}
{ v[$1, $2] = v[$1, $2] (v[$1, $2] == "" ? "" : " ") $3 }
END {
    printf "%-34s %10s %10s %10s %8s %8s\n", "figure", "no copy", "one copy", "1000", "one/no", "1000/no"
    split("shown cpu", f, " ")
    name["shown"] = "window shown (ms)"; name["cpu"] = "CPU until idle (ms)"
    for (k = 1; k <= 2; k++) {
        a = median(v["none", f[k]]); b = median(v["one", f[k]]); c = median(v["thousand", f[k]])
        printf "%-34s %10.1f %10.1f %10.1f %8.3f %8.3f\n", name[f[k]], a, b, c, b / a, c / a
    }
}' "$out"
