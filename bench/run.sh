#!/usr/bin/env bash
# Prints the editor's speed and memory figures: start-up, idle CPU and memory, and a
# 100,000-line Java file. Runs under its own virtual X server.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/build.sh" >/dev/null
build=${VARMO_BUILD_DIR:-$root/build}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
python3 - "$work/Big.java" <<'PY'
import sys
with open(sys.argv[1], "w") as f:
    f.write("package bench;\n\npublic class Big {\n")
    n = 0
    while n < 99990:
        f.write(f"    /* block {n} */ static int f{n}(int x) {{ return x * {n} + \"s{n}\".length(); }} // line\n")
        n += 1
    f.write("}\n")
PY
export build work
xvfb-run -a -s "-screen 0 1280x1024x24" bash "$root/bench/measure.sh"
