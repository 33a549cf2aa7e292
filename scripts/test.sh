#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test under a virtual X server and a session
# bus of its own. Then the fuzz targets' smoke run (fuzz/smoke.sh: every target built with
# clang-14, run over its seeds and for a few seconds on new inputs). Then the same suite again,
# built with GCC's AddressSanitizer and UndefinedBehaviorSanitizer in build-asan/ (or
# $VARMO_ASAN_BUILD_DIR); any sanitizer report, also from a program a test started, fails the run.
#   scripts/test.sh [--quick] [CTEST ARGUMENTS...]     --quick: the normal suite only
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
quick=0
args=()
for a in "$@"; do
    if [[ $a == --quick ]]; then
        quick=1
    else
        args+=("$a")
    fi
done

run_suite() { # run_suite BUILD_DIR
    (cd "$1" && xvfb-run -a -s "-screen 0 1280x1024x24" \
        dbus-run-session -- ctest --output-on-failure -j 2 "${args[@]}")
}

"$root/scripts/install-deps.sh"
"$root/scripts/build.sh"
run_suite "${VARMO_BUILD_DIR:-$root/build}"
[[ $quick == 1 ]] && exit 0

echo "--- The fuzz targets: built with clang-14, run over their seeds and briefly on new inputs ---"
bash "$root/fuzz/smoke.sh"

echo "--- The suite again with AddressSanitizer and UndefinedBehaviorSanitizer ---"
asan=${VARMO_ASAN_BUILD_DIR:-$root/build-asan}
VARMO_BUILD_DIR=$asan "$root/scripts/build.sh" \
    -DCMAKE_CXX_FLAGS="-fsanitize=address,undefined -fno-omit-frame-pointer"
# Reports go to files, so that those of programs the tests start are seen too; the folder is
# open to the unprivileged user some tests run as.
reports=$asan/sanitizer-reports
rm -rf "$reports"
mkdir -p "$reports"
chmod 1777 "$reports"
supp=$root/tests/sanitizer
export ASAN_OPTIONS="log_path=$reports/asan:suppressions=$supp/asan.supp:detect_leaks=1:detect_stack_use_after_return=1:check_initialization_order=1"
export LSAN_OPTIONS="suppressions=$supp/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="log_path=$reports/ubsan:print_stacktrace=1:halt_on_error=1:suppressions=$supp/ubsan.supp"
status=0
run_suite "$asan" || status=$?
if compgen -G "$reports/*" >/dev/null; then
    for f in "$reports"/*; do
        echo "=== $f"
        cat "$f"
    done
    echo "Sanitizer reports: $(find "$reports" -type f | wc -l)" >&2
    exit 1
fi
exit "$status"
