#!/usr/bin/env bash
# Installs what is missing, builds, and makes the Debian package and the portable tarball in
# build/packages/.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh"
build=${VARMO_BUILD_DIR:-$root/build}
cd "$build"
cpack --config CPackConfig.cmake -B "$build/packages"
ls -1 "$build"/packages/*.deb "$build"/packages/*.tar.gz
