#!/usr/bin/env bash
# Runs every fuzz target (or the TARGETs named) for SECONDS, as many at a time as the machine has
# cores (or JOBS):
#   bash fuzz/run.sh SECONDS [JOBS [TARGET...]]     TARGET: fuzz_<reader>
# Builds the targets first (clang-14, into build-fuzz/ or $VARMO_FUZZ_BUILD_DIR) and prints, per
# target, the executions, the processor seconds it had, the coverage (edges and features), the
# corpus and the result. The seeds of fuzz/corpus stay
# as they are: each run works on a copy in <build>/fuzz-work/<reader>/, where what it finds is
# kept (crash-*, leak-*, timeout-*, oom-*) for the next run and for a regression test.
set -euo pipefail
seconds=${1:?usage: fuzz/run.sh SECONDS [JOBS]}
jobs=${2:-$(nproc)}
root=$(cd "$(dirname "$0")/.." && pwd)
# shellcheck source=fuzz/pool.sh disable=SC1091
. "$root/fuzz/pool.sh"
build=${VARMO_FUZZ_BUILD_DIR:-$root/build-fuzz}

if [[ ! -f "$build/CMakeCache.txt" ]]; then
    cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVARMO_FUZZ=ON \
        -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14 >/dev/null
fi
cmake --build "$build" -j "$jobs" >/dev/null

work=$build/fuzz-work
mkdir -p "$work"

# The two large inputs every reader must meet are made here rather than kept in the
# repository: a 1 MB line for the readers of sources, a 100,000-line file for the ini readers.
# shellcheck disable=SC2317 # run_one calls it
big_seed() { # big_seed READER FILE
    local reader=$1 file=$2
    case $reader in
    java_lexer | source_inspection | html_export | cp1251)
        { printf 'class A { String s = "'; head -c 1000000 /dev/zero | tr '\0' x; printf '"; }\n'; } >"$file" ;;
    text_search)
        { printf '\0\5\200\0Xxxxx'; head -c 1000000 /dev/zero | tr '\0' x; printf 'xxxxX\n'; } >"$file" ;;
    check_answer)
        # An answer frame that says it is 1 MB long and is cut short after 100,000 bytes.
        { printf '\7\0\20\0\0\0\0\0\1\0\0\0\1'; head -c 100000 /dev/zero | tr '\0' E; } >"$file" ;;
    runtime_errors)
        # A pasted log of 100,000 lines: a trace whose cause chain never ends.
        { printf '\0Exception in thread "main" java.lang.RuntimeException: x\n'
          awk 'BEGIN { for (n = 1; n <= 50000; n++)
              printf "Caused by: java.lang.IllegalStateException: %d\n\tat Main.m(Main.java:%d)\n", n, n }'
        } >"$file" ;;
    *)
        seq -f 'k%g=в' 100000 >"$file" ;;
    esac
}

targets=()
for program in "$build"/fuzz/fuzz_*; do
    [[ -x "$program" && -f "$program" ]] && targets+=("$(basename "$program")")
done
if [[ $# -gt 2 ]]; then
    for named in "${@:3}"; do
        [[ -x "$build/fuzz/$named" ]] || { echo "no fuzz target $named in $build/fuzz" >&2; exit 1; }
    done
    targets=("${@:3}")
fi
[[ ${#targets[@]} -gt 0 ]] || { echo "no fuzz targets in $build/fuzz" >&2; exit 1; }

# shellcheck disable=SC2317 # run_pool calls it
run_one() { # run_one TARGET
    local target=$1 reader=${1#fuzz_}
    local dir=$work/$reader
    mkdir -p "$dir/corpus"
    cp -n "$root/fuzz/corpus/$reader"/* "$dir/corpus/" 2>/dev/null || true
    mkdir -p "$dir/big"
    [[ -f "$dir/big/big-seed" ]] || big_seed "$reader" "$dir/big/big-seed"
    cp -n "$dir/big/big-seed" "$dir/corpus/"
    local extra=()
    case $reader in
    java_lexer | source_inspection | html_export) extra+=(-dict="$root/fuzz/java.dict") ;;
    check_messages) extra+=(-dict="$root/fuzz/check_messages.dict") ;;
    esac
    export ASAN_OPTIONS=detect_leaks=1:allocator_may_return_null=1
    export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
    local status=0
    # The large input whole, once; then the fuzzing, on inputs of up to 16 KB (the large seed
    # cut there) so that each run tries many inputs.
    (cd "$dir" && "$build/fuzz/$target" -artifact_prefix="$dir/" "$dir/big/big-seed" \
        >"$dir/log-big" 2>&1) || status=$?
    if [[ $status == 0 ]]; then
        # The processor time it really had goes to cpu: on a busy machine it is less than the
        # time it ran.
        local TIMEFORMAT='%U %S'
        { time (cd "$dir" && "$build/fuzz/$target" -max_total_time="$seconds" -timeout=60 \
            -rss_limit_mb=3072 -max_len=16384 -print_final_stats=1 -artifact_prefix="$dir/" \
            "${extra[@]}" "$dir/corpus" >"$dir/log" 2>&1) || status=$?; } 2>"$dir/cpu"
    else
        cp "$dir/log-big" "$dir/log"
    fi
    echo "$status" >"$dir/status"
}

echo "Fuzzing ${#targets[@]} targets for ${seconds} s each, $jobs at a time; logs in $work/"
run_pool "$jobs" run_one "${targets[@]}"

failures=0
printf '%-26s %12s %7s %8s %8s %8s  %s\n' target executions cpu_s cov ft corpus result
for target in "${targets[@]}"; do
    dir=$work/${target#fuzz_}
    log=$dir/log
    execs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
    last=$(grep -E '^#[0-9]+' "$log" | grep ' cov: ' | tail -1 || true)
    cov=$(sed -n 's/.* cov: \([0-9]*\).*/\1/p' <<<"$last")
    ft=$(sed -n 's/.* ft: \([0-9]*\).*/\1/p' <<<"$last")
    corpus=$(find "$dir/corpus" -type f | wc -l)
    cpu=$(awk '{ printf "%d", $1 + $2 }' "$dir/cpu" 2>/dev/null || true)
    status=$(cat "$dir/status" 2>/dev/null || echo '?')
    found=$(find "$dir" -maxdepth 1 -type f -regex '.*/\(crash\|leak\|timeout\|oom\)-.*' \
        -printf '%T@ %f\n' | sort -rn | head -1 | cut -d' ' -f2)
    if [[ "$status" == 0 ]]; then
        result=ok
    else
        result="FAILED (exit $status) $found: $(grep -m1 -E 'ERROR:|property does not hold|runtime error' "$log" || true)"
        failures=$((failures + 1))
    fi
    printf '%-26s %12s %7s %8s %8s %8s  %s\n' "$target" "${execs:-?}" "${cpu:-?}" "${cov:-?}" \
        "${ft:-?}" "$corpus" "$result"
done
exit $((failures > 0))
