#!/usr/bin/env bash
# The long invariant run: every random write program (CTest label
# "invariants") with many seeds and steps, on SQLite and then on a throwaway
# PostgreSQL cluster (two workstations there). Each program's seeds are split
# over parallel runs. Run before an issue that touches a write ends.
#   INVARIANT_SEEDS   seeds per program and engine (default 200)
#   INVARIANT_STEPS   steps per seed (default 300)
#   INVARIANT_JOBS    runs at once (default: one per core)
#   INVARIANT_ONLY    a word the programs' names must hold (e.g. "payment")
#   ENGINES           "sqlite pg" (default), "sqlite" or "pg"
#   BUILD_DIR         the build folder (default build)
# Each run's output is kept in $BUILD_DIR/invariants-log/; a failure prints
# the seed, the broken invariant, the shortest sequence found and the line
# that replays it. Exit code non-zero when any run failed.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
cd "$here/.."

seeds=${INVARIANT_SEEDS:-200}
steps=${INVARIANT_STEPS:-300}
jobs=${INVARIANT_JOBS:-$(nproc)}
engines=${ENGINES:-sqlite pg}
build_dir=${BUILD_DIR:-build}
only=${INVARIANT_ONLY:-}

bash "$here/setup.sh"
bash "$here/build.sh"

programs=()
while read -r name; do
    [ -n "$name" ] || continue
    case "$name" in *"$only"*) programs+=("$name") ;; esac
done < <(ctest --test-dir "$build_dir" -N -L invariants | sed -n 's/^ *Test *#[0-9]*: //p')
if [ ${#programs[@]} -eq 0 ]; then
    echo "invariants: no program found" >&2
    exit 1
fi

logs="$build_dir/invariants-log"
rm -rf "$logs"
mkdir -p "$logs"

# Seeds per run: every program's seeds split into about eight runs per job,
# so that the slower programs do not leave the last runs on one core; the
# runs go out a chunk of seeds at a time, every program's in turn.
per=$(( (seeds * ${#programs[@]} + jobs * 8 - 1) / (jobs * 8) ))
[ "$per" -ge 1 ] || per=1
[ "$per" -le "$seeds" ] || per=$seeds

# Prints one line per run: engine program first-seed count.
runs_of() {
    local engine=$1 p first=1 count
    while [ "$first" -le "$seeds" ]; do
        count=$per
        [ $((first + count - 1)) -le "$seeds" ] || count=$((seeds - first + 1))
        for p in "${programs[@]}"; do
            echo "$engine $p $first $count"
        done
        first=$((first + count))
    done
}

# QtTest's watchdog (QTEST_FUNCTION_TIMEOUT, 300 s by default) times a test
# function with all its data rows: every seed of a run together. A run is
# given a second per step of each of its seeds, and the time a failing seed
# may spend finding its shortest sequence.
one_run() {
    local engine=$1 p=$2 first=$3 count=$4
    local log="$logs/$engine-$p-$first.log"
    local allowed=$(( (count * steps + ${INVARIANT_SHRINK_SECONDS:-300}) * 1000 ))
    if (cd "$build_dir/tests" && QT_QPA_PLATFORM=offscreen LC_ALL=C.UTF-8 KELVANDAR_SOURCE_DIR="$PWD/../.." \
        QTEST_FUNCTION_TIMEOUT=$allowed INVARIANT_FIRST_SEED=$first INVARIANT_SEEDS=$count INVARIANT_STEPS=$steps "./$p") \
        >"$log" 2>&1; then
        echo "passed  $engine $p seeds $first..$((first + count - 1))"
    else
        echo "FAILED  $engine $p seeds $first..$((first + count - 1)) (log: $log)"
    fi
}
export -f one_run
export logs steps build_dir

status=0
run_engine() {
    local engine=$1 out
    out=$(mktemp)
    runs_of "$engine" | xargs -P "$jobs" -L 1 bash -c 'one_run "$@"' _ | tee "$out"
    if grep -q '^FAILED' "$out"; then
        status=1
        grep -h -A60 '^FAIL!' "$logs/$engine-"*.log || true
    fi
    rm -f "$out"
}

for engine in $engines; do
    case "$engine" in
    sqlite)
        echo "=== Invariants on SQLite: ${#programs[@]} program(s), $seeds seeds x $steps steps ==="
        unset KELVANDAR_TEST_PG
        run_engine sqlite || status=1
        if grep -q '^FAIL!' "$logs"/sqlite-*.log 2>/dev/null; then status=1; fi
        ;;
    pg)
        echo "=== Invariants on PostgreSQL (two workstations): ${#programs[@]} program(s), $seeds seeds x $steps steps ==="
        pg_dir=$(mktemp -d "${TMPDIR:-/tmp}/kelvandar-pg-inv.XXXXXX")
        trap 'bash "$here/stop-postgres.sh" "$pg_dir" || true; rm -rf "$pg_dir"' EXIT
        if pg_line=$(bash "$here/start-postgres.sh" "$pg_dir"); then
            eval "export $pg_line"
            run_engine pg || status=1
            if grep -q '^FAIL!' "$logs"/pg-*.log 2>/dev/null; then status=1; fi
        else
            echo "PostgreSQL: the throwaway cluster did not start"
            status=1
        fi
        ;;
    esac
done

if [ "$status" -eq 0 ]; then
    echo "invariants: every invariant held after every step"
else
    echo "invariants: FAILED (see above)"
fi
exit "$status"
