#!/usr/bin/env bash
# Starts the editor under a virtual X server with a sample source and saves a screenshot of its
# main window: scripts/screenshot.sh [OUT.png] [FILE.java]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out=$(realpath -m "${1:-$root/docs/main-window.png}")
file=${2:-$root/tests/fixtures/samples/Hello.java}
program=${VARMO_BUILD_DIR:-$root/build}/bin/Varmo-mini
mkdir -p "$(dirname "$out")"
export out file program
xvfb-run -a -s "-screen 0 1280x800x24" bash -c '
    "$program" "$file" &
    pid=$!
    for _ in $(seq 100); do
        xwininfo -root -tree 2>/dev/null | grep -q "\"$file\"" && break
        sleep 0.1
    done
    sleep 1
    id=$(xwininfo -name "$file" | awk "/Window id:/ {print \$4}")
    import -window "$id" "$out"
    kill "$pid"
'
echo "$out"
