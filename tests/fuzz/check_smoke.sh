#!/usr/bin/env bash
# fuzz/smoke.sh against small libFuzzer programs built here with clang-14, in folders laid out
# as the real ones: each way a run must fail (a target without a corpus folder, an empty one, a
# corpus folder without a target, a crash on a seed, a crash on a new input) fails it and says
# where; a sound set passes.
#
#   check_smoke.sh SOURCE_DIR
set -euo pipefail
source_dir=$(cd "$1" && pwd)
smoke="$source_dir/fuzz/smoke.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
check() { # check DESCRIPTION COMMAND...
    local what=$1
    shift
    if "$@"; then
        echo "ok: $what"
    else
        echo "FAILED: $what" >&2
        failures=$((failures + 1))
    fi
}

check "the smoke script passes shellcheck" shellcheck "$smoke"

# One source, three programs: sound, crashing on the seed "boom", crashing on any input that
# holds a "Z" (which no seed does, so only a new input can).
cat >"$work/target.cpp" <<'CPP'
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (CRASH_ON_SEED && size == 4 && std::memcmp(data, "boom", 4) == 0)
        std::abort();
    if (CRASH_ON_NEW && std::memchr(data, 'Z', size))
        std::abort();
    return 0;
}
CPP
build() { # build NAME SEED NEW
    clang++-14 -g -fsanitize=fuzzer,address -DCRASH_ON_SEED="$2" -DCRASH_ON_NEW="$3" \
        "$work/target.cpp" -o "$work/bin/$1"
}
mkdir -p "$work/bin"
build sound 0 0
build seed_crash 1 0
build new_crash 0 1

# layout TARGET...: a fresh targets folder with these programs (fuzz_<name> from the program
# <name>[:<reader>]) and a corpus folder of two seeds for each reader.
layout() {
    rm -rf "$work/t" "$work/c"
    mkdir -p "$work/t" "$work/c"
    local spec program reader
    for spec in "$@"; do
        program=${spec%%:*}
        reader=${spec#*:}
        cp "$work/bin/$program" "$work/t/fuzz_$reader"
        mkdir -p "$work/c/$reader"
        printf 'abc' >"$work/c/$reader/seed-1"
        printf 'line\n' >"$work/c/$reader/seed-2"
    done
}
run_smoke() { # run_smoke: the smoke run on $work/t and $work/c, 2 s each; output in out, err
    bash "$smoke" --targets "$work/t" --corpus "$work/c" 2 >"$work/out" 2>"$work/err"
}
smoke_fails() { ! run_smoke; }
says() { grep -qF -- "$1" "$work/err"; }

layout sound:lexer sound:ini
check "a sound set passes" run_smoke
check "  each target is reported ok" test "$(grep -c ' ok: 2 seeds' "$work/out")" -eq 2

layout sound:lexer sound:ini
rm -rf "$work/c/ini"
check "a target without its corpus folder fails the run" smoke_fails
check "  and names the target and the folder" says "fuzz_ini: its corpus folder $work/c/ini is missing"

layout sound:lexer sound:ini
rm -f "$work/c/ini"/*
check "a target with an empty corpus folder fails the run" smoke_fails
check "  and names the target" says "fuzz_ini: its corpus folder $work/c/ini holds no seed"

layout sound:lexer
mkdir -p "$work/c/old_reader"
printf 'x' >"$work/c/old_reader/seed"
check "a corpus folder without a target fails the run" smoke_fails
check "  and names it" says "fuzz_old_reader: the corpus folder $work/c/old_reader has no target"

layout sound:lexer seed_crash:ini
printf 'boom' >"$work/c/ini/boom"
check "a crash on a seed fails the run" smoke_fails
check "  the target is named as failed on a seed" says "fuzz_ini"
check "  on a seed of its corpus" grep -q '^fuzz_ini .*FAILED.*on a seed of its corpus' "$work/err"
check "  the seed is named" grep -q "Running: $work/c/ini/boom" "$work/err"
check "  the sound target is still reported ok" grep -q '^fuzz_lexer .* ok:' "$work/out"

layout new_crash:ini
check "a crash on a new input fails the run" smoke_fails
check "  on a new input" grep -q '^fuzz_ini .*FAILED.*on a new input' "$work/err"
check "  and the input is kept" bash -c "f=\$(sed -n 's/^ *input kept: //p' '$work/err'); test -f \"\$f\" && grep -q Z \"\$f\""
check "  the seeds are left as they were" test "$(ls "$work/c/ini")" = $'seed-1\nseed-2'

[[ $failures -eq 0 ]]
