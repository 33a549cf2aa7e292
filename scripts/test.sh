#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test under a virtual X server and a
# session bus of its own.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh"
build=${VARMO_BUILD_DIR:-$root/build}
cd "$build"
exec xvfb-run -a -s "-screen 0 1280x1024x24" \
    dbus-run-session -- ctest --output-on-failure -j 2 "$@"
