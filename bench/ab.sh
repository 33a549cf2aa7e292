#!/usr/bin/env bash
# Start-up A/B in one run: the program of commit REV, the working tree's program and the shared
# yardstick (bench/bare: Qt + QScintilla with the stock Java lexer, a line-number margin, 10 menus
# of 10 items and an 11-button toolbar), started in turn, rotated, over ROUNDS rounds. Prints the
# medians and their ratios: the window shown, CPU until idle and memory once idle for a 50-line
# file, and the 100,000-line file shown with its peak memory. This machine's noise is about
# ±7 % from run to run, so only ratios from one run count.
#   bash bench/ab.sh REV [ROUNDS]
# REV is built once into build-ab/<commit>/ beside the working tree and kept there.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
rev=$(git -C "$root" rev-parse --verify "${1:?usage: bash bench/ab.sh REV [ROUNDS]}^{commit}")
rounds=${2:-6}
build=${VARMO_BUILD_DIR:-$root/build}
"$root/scripts/build.sh" >/dev/null
cmake --build "$build" --target bare_window >/dev/null

cache=$root/build-ab/$rev
if [[ ! -x $cache/bin/Varmo-mini ]]; then
    echo "Building $rev into $cache ..." >&2
    rm -rf "$cache"
    mkdir -p "$cache/src"
    git -C "$root" archive "$rev" | tar -x -C "$cache/src"
    cmake -S "$cache/src" -B "$cache" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DVARMO_TESTS=OFF >/dev/null
    cmake --build "$cache" --target Varmo-mini >/dev/null
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
awk 'BEGIN {
    print "public class Small {"
    for (n = 0; n < 48; n++) printf "    static int f%d(int x) { return x * %d; } // %d\n", n, n, n
    print "}"
}' >"$work/Small.java"
awk 'BEGIN {
    print "package bench;\n\npublic class Big {"
    for (n = 0; n < 99990; n++)
        printf "    /* block %d */ static int f%d(int x) { return x * %d + \"s%d\".length(); } // line\n", n, n, n, n
    print "}"
}' >"$work/Big.java"

export root build work rounds rev cache
exec xvfb-run -a -s "-screen 0 1280x1024x24" bash "$root/bench/ab_measure.sh"
