#!/usr/bin/env bash
# Installs what is missing, builds and starts the editor: scripts/run.sh [FILE.java]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh"
exec "${VARMO_BUILD_DIR:-$root/build}/bin/Varmo-mini" "$@"
