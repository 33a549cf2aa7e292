# Sourced by fuzz/run.sh and fuzz/smoke.sh: runs a job for every target, a few at a time.
#   run_pool JOBS FUNCTION TARGET...
# FUNCTION is called with one TARGET in the background; at most JOBS run at once. Returns when
# all have ended; each job leaves its result in its own files.
run_pool() {
    local jobs=$1 job=$2 running=0 target
    shift 2
    for target in "$@"; do
        "$job" "$target" &
        running=$((running + 1))
        if ((running >= jobs)); then
            wait -n || true
            running=$((running - 1))
        fi
    done
    wait || true
}
