#!/usr/bin/env bash
# The editing aids beside plain references measured in the same run: the HTML export against
# source-highlight, the cp1251 conversion against iconv. Expects $build and $work (with
# Big.java) and a display.
set -euo pipefail
build=${build:?set by run.sh}
work=${work:?set by run.sh}
ms() { echo $(( $(date +%s%N) / 1000000 )); }
line=$(printf '    String s = "\xcf\xf0\xe8\xe2\xe5\xf2, \xec\xe8\xf0 \xb9 1"; // \xea\xee\xec\xec\xe5\xed\xf2\xe0\xf0\xe8\xe9')
yes "$line" | head -c 52428800 >"$work/cp1251.txt" || true

if command -v source-highlight >/dev/null; then
    t0=$(ms); source-highlight -s java -f html -i "$work/Big.java" -o "$work/sh.html"
    echo "reference: source-highlight on Big.java:  $(( $(ms) - t0 )) ms"
fi
t0=$(ms); iconv -f CP1251 -t UTF-8 "$work/cp1251.txt" >"$work/iconv.txt"
echo "reference: iconv -f CP1251 -t UTF-8, 50 MiB: $(( $(ms) - t0 )) ms"
"$build/bench/editing_bench" "$work/Big.java" "$work/cp1251.txt" "$work/export.html"
