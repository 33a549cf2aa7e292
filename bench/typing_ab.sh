#!/usr/bin/env bash
# Typing A/B in one run: bench/typing_bench (the whole program with the 100,000-line file open,
# keys typed in its middle with pauses) built from commit REV and from the working tree, run in
# turn, rotated, over ROUNDS rounds. Prints the medians of the key times and their ratios.
#   bash bench/typing_ab.sh REV [ROUNDS]
# REV is built once into build-ab/<commit>-typing/ beside the working tree, with the working
# tree's typing_bench.cpp put in.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
rev=$(git -C "$root" rev-parse --verify "${1:?usage: bash bench/typing_ab.sh REV [ROUNDS]}^{commit}")
rounds=${2:-6}
build=${VARMO_BUILD_DIR:-$root/build}
cmake --build "$build" --target typing_bench >/dev/null

cache=$root/build-ab/$rev-typing
if [[ ! -x $cache/bench/typing_bench ]]; then
    echo "Building $rev into $cache ..." >&2
    rm -rf "$cache"
    mkdir -p "$cache/src"
    git -C "$root" archive "$rev" | tar -x -C "$cache/src"
    cp "$root/bench/typing_bench.cpp" "$root/bench/bench_fakes.h" "$cache/src/bench/"
    cmake -S "$cache/src" -B "$cache" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DVARMO_TESTS=OFF >/dev/null
    cmake --build "$cache" -j 6 --target typing_bench >/dev/null
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
awk 'BEGIN {
    print "package bench;\n\npublic class Big {"
    for (n = 0; n < 99990; n++)
        printf "    /* block %d */ static int f%d(int x) { return x * %d + \"s%d\".length(); } // line\n", n, n, n, n
    print "}"
}' >"$work/Big.java"

declare -A exe=([A]="$cache/bench/typing_bench" [B]="$build/bench/typing_bench")
out=$work/figures
: >"$out"
run() {
    xvfb-run -a -s "-screen 0 1280x1024x24" "${exe[$1]}" "$work/Big.java" 2>/dev/null |
        sed -nE 's/.*median ([0-9.]+) ms a key, slowest ([0-9.]+) ms, first key after a pause \(median\) ([0-9.]+) ms.*/\1 \2 \3/p' |
        awk -v p="$1" '{ print p, "median", $1; print p, "slowest", $2; print p, "first", $3 }' >>"$out"
}
for r in $(seq 0 $((rounds - 1))); do
    if (( r % 2 )); then run B; run A; else run A; run B; fi
done
echo "A = ${rev:0:10}, B = the working tree; medians of $rounds rounds, rotated"
awk '
function median(list,   n, a, i, j, t) {
    n = split(list, a, " ")
    for (i = 2; i <= n; i++) for (j = i; j > 1 && a[j - 1] + 0 > a[j] + 0; j--) { t = a[j]; a[j] = a[j - 1]; a[j - 1] = t }
    return n % 2 ? a[(n + 1) / 2] : (a[n / 2] + a[n / 2 + 1]) / 2
}
{ v[$1, $2] = v[$1, $2] (v[$1, $2] == "" ? "" : " ") $3 }
END {
    split("median slowest first", f, " ")
    name["median"] = "a key, median of the run (ms)"
    name["slowest"] = "the slowest key of the run (ms)"
    name["first"] = "first key after a pause (ms)"
    printf "%-34s %10s %10s %7s\n", "figure", "A", "B", "B/A"
    for (k = 1; k <= 3; k++) {
        a = median(v["A", f[k]]); b = median(v["B", f[k]])
        printf "%-34s %10.3f %10.3f %7.3f\n", name[f[k]], a, b, b / a
    }
}' "$out"
