#!/usr/bin/env bash
# The fuzz targets' smoke run, part of scripts/test.sh: builds every target with clang-14 (into
# build-fuzz/ or $VARMO_FUZZ_BUILD_DIR, as fuzz/run.sh does), runs each over every seed of its
# own corpus fuzz/corpus/<reader>/, then lets it try new inputs for SECONDS (10 by default), as
# many targets at a time as the machine has cores. Fails when the targets do not build, when a
# target crashes, leaks, hangs or breaks a property, when a target has no corpus folder (or an
# empty one), and when a corpus folder has no target. The long runs are fuzz/run.sh's.
#
#   bash fuzz/smoke.sh [--targets DIR] [--corpus DIR] [SECONDS]
#     --targets DIR   run the fuzz_* programs already built in DIR; nothing is built
#     --corpus DIR    the folder of the corpus folders (default fuzz/corpus)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
# shellcheck source=fuzz/pool.sh disable=SC1091
. "$root/fuzz/pool.sh"
build=${VARMO_FUZZ_BUILD_DIR:-$root/build-fuzz}
targets_dir=
corpus_root=$root/fuzz/corpus
seconds=10
while [[ $# -gt 0 ]]; do
    case $1 in
    --targets) targets_dir=$(cd "$2" && pwd); shift 2 ;;
    --corpus) corpus_root=$(cd "$2" && pwd); shift 2 ;;
    *[!0-9]* | '') echo "usage: fuzz/smoke.sh [--targets DIR] [--corpus DIR] [SECONDS]" >&2; exit 2 ;;
    *) seconds=$1; shift ;;
    esac
done
jobs=$(nproc)

if [[ -z $targets_dir ]]; then
    mkdir -p "$build"
    if [[ ! -f "$build/CMakeCache.txt" ]]; then
        cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVARMO_FUZZ=ON \
            -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14 >"$build/smoke-build.log" 2>&1 ||
            { tail -n 40 "$build/smoke-build.log" >&2; echo "fuzz smoke: the fuzz build cannot be configured (log: $build/smoke-build.log)" >&2; exit 1; }
    fi
    echo "Building the fuzz targets with clang-14 in $build"
    if ! cmake --build "$build" -j "$jobs" >"$build/smoke-build.log" 2>&1; then
        grep -E -A8 'error:|FAILED:' "$build/smoke-build.log" | head -n 80 >&2 || true
        echo "fuzz smoke: the fuzz targets do not build (log: $build/smoke-build.log)" >&2
        exit 1
    fi
    targets_dir=$build/fuzz
    work=$build/fuzz-smoke
else
    work=$targets_dir/fuzz-smoke
fi

targets=()
for program in "$targets_dir"/fuzz_*; do
    [[ -x "$program" && -f "$program" ]] && targets+=("$(basename "$program")")
done
[[ ${#targets[@]} -gt 0 ]] || { echo "fuzz smoke: no fuzz targets in $targets_dir" >&2; exit 1; }

# Every target has seeds, and every corpus folder a target: a renamed reader shows here.
problems=()
for target in "${targets[@]}"; do
    corpus=$corpus_root/${target#fuzz_}
    if [[ ! -d $corpus ]]; then
        problems+=("$target: its corpus folder $corpus is missing")
    elif [[ -z $(find "$corpus" -maxdepth 1 -type f -print -quit) ]]; then
        problems+=("$target: its corpus folder $corpus holds no seed")
    fi
done
for corpus in "$corpus_root"/*/; do
    reader=$(basename "$corpus")
    [[ -x "$targets_dir/fuzz_$reader" ]] ||
        problems+=("fuzz_$reader: the corpus folder $corpus_root/$reader has no target")
done
if ((${#problems[@]})); then
    printf 'fuzz smoke: %s\n' "${problems[@]}" >&2
    exit 1
fi

rm -rf "$work"
mkdir -p "$work"

run_one() { # run_one TARGET: the seeds one by one, then new inputs from a copy of them
    local target=$1 reader=${1#fuzz_}
    local dir=$work/$reader program=$targets_dir/$1 status=0
    mkdir -p "$dir/corpus"
    cp "$corpus_root/$reader"/* "$dir/corpus/" 2>/dev/null || true
    local extra=()
    case $reader in
    java_lexer | source_inspection | html_export) extra+=(-dict="$root/fuzz/java.dict") ;;
    check_messages) extra+=(-dict="$root/fuzz/check_messages.dict") ;;
    esac
    export ASAN_OPTIONS=detect_leaks=1:allocator_may_return_null=1
    export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
    local seeds=()
    mapfile -t seeds < <(find "$corpus_root/$reader" -maxdepth 1 -type f | sort)
    (cd "$dir" && "$program" -artifact_prefix="$dir/" -timeout=60 -rss_limit_mb=2048 \
        "${seeds[@]}" >"$dir/log-seeds" 2>&1) || status=$?
    if [[ $status == 0 ]]; then
        (cd "$dir" && "$program" -max_total_time="$seconds" -timeout=60 -rss_limit_mb=2048 \
            -max_len=4096 -print_final_stats=1 -artifact_prefix="$dir/" "${extra[@]}" \
            "$dir/corpus" >"$dir/log" 2>&1) || status=$?
        echo new >"$dir/stage"
    else
        echo seeds >"$dir/stage"
        cp "$dir/log-seeds" "$dir/log"
    fi
    echo "$status" >"$dir/status"
}

echo "Fuzz smoke run: ${#targets[@]} targets, their seeds and ${seconds} s of new inputs each, $jobs at a time; logs in $work/"
run_pool "$jobs" run_one "${targets[@]}"

failures=0
for target in "${targets[@]}"; do
    dir=$work/${target#fuzz_}
    status=$(cat "$dir/status" 2>/dev/null || echo '?')
    nseeds=$(find "$corpus_root/${target#fuzz_}" -maxdepth 1 -type f | wc -l)
    execs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$dir/log" 2>/dev/null | tail -1)
    if [[ $status == 0 ]]; then
        printf '%-26s ok: %s seeds, %s new inputs\n' "$target" "$nseeds" "${execs:-?}"
    else
        stage=$(cat "$dir/stage" 2>/dev/null || echo '?')
        what=$([[ $stage == seeds ]] && echo 'on a seed of its corpus' || echo 'on a new input')
        printf '%-26s FAILED (exit %s) %s\n' "$target" "$status" "$what" >&2
        {
            [[ $stage == seeds ]] && grep 'Running: ' "$dir/log" | tail -n 1
            grep -m2 -E 'ERROR:|property does not hold|runtime error' "$dir/log"
            find "$dir" -maxdepth 1 -type f -regex '.*/\(crash\|leak\|timeout\|oom\)-.*' \
                -printf 'input kept: %p\n'
            echo "log: $dir/log"
        } 2>/dev/null | sed 's/^/    /' >&2
        failures=$((failures + 1))
    fi
done
if ((failures)); then
    echo "fuzz smoke: $failures of ${#targets[@]} targets failed" >&2
    exit 1
fi
