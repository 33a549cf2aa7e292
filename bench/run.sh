#!/usr/bin/env bash
# Prints the editor's speed and memory figures: start-up, idle CPU and memory, and a
# 100,000-line Java file. Runs under its own virtual X server.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/build.sh" >/dev/null
build=${VARMO_BUILD_DIR:-$root/build}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
awk 'BEGIN {
    print "package bench;\n\npublic class Big {"
    for (n = 0; n < 99990; n++)
        printf "    /* block %d */ static int f%d(int x) { return x * %d + \"s%d\".length(); } // line\n", n, n, n, n
    print "}"
}' >"$work/Big.java"
export build work
xvfb-run -a -s "-screen 0 1280x1024x24" bash "$root/bench/measure.sh"
xvfb-run -a -s "-screen 0 1280x1024x24" "$build/bench/script_bench"
# Editing aids (HTML export, cp1251 conversion, screen reader on the large file).
xvfb-run -a -s "-screen 0 1280x1024x24" bash "$root/bench/editing.sh"
# The compile-error checker: a warm and a first check, the helper's memory, typing with it.
xvfb-run -a -s "-screen 0 1280x1024x24" "$build/bench/checker_bench" "$build/bin/varmo-check.jar" "$work/Big.java"
xvfb-run -a -s "-screen 0 1280x1024x24" "$build/bench/find_bench" "$work/Big.java"
# The member list: dot to list on a 300-line source (helper warm) and on the large file.
xvfb-run -a -s "-screen 0 1280x1024x24" "$build/bench/members_bench" "$build/bin/varmo-check.jar" "$work/Big.java"
# The debugger helper: start to the first stop, and a step over with the variables read.
"$build/bench/debug_helper_bench" "$build/bin/varmo-debug.jar"
# «Выровнять код» on the large file with the caret at the top and on the last line.
xvfb-run -a -s "-screen 0 1280x1024x24" "$build/bench/reindent_bench" "$work/Big.java"
# The recovery copies: the copy of the large file (GUI thread and writer), the look for copies,
# a 50 MB restore against opening, and the start with no copy, one and 1,000 to offer.
xvfb-run -a -s "-screen 0 1280x1024x24" "$build/bench/recovery_bench" "$work/Big.java"
xvfb-run -a -s "-screen 0 1280x1024x24" bash "$root/bench/recovery_start.sh"
# The debugger in the editor: F8 to the line and the variables shown, «Шаг назад», and
# «Начать отладку» against javac + java from a shell, side by side.
xvfb-run -a -s "-screen 0 1280x1024x24" "$build/bench/debugger_bench" "$build/bin" "$root/tests/fixtures/fake-terminal"
