#!/usr/bin/env bash
# The test command: installs what is missing, builds, runs every test on
# SQLite, then runs the database tests (label "db") again on a throwaway
# PostgreSQL cluster. Both runs always happen; the exit code is non-zero when
# either failed. BUILD_DIR and BUILD_TYPE are passed on to build.sh;
# TEST_JOBS sets how many tests run at once (default: one per core).
# Compiler warnings are errors here (WERROR=0 builds without that).
#
# SANITIZE=1 makes the same runs from a build with AddressSanitizer and
# UndefinedBehaviorSanitizer (folder build-asan unless BUILD_DIR says
# otherwise), where any report fails its test, and then runs every benchmark
# once, briefly, on each engine: a benchmark that ends with a report fails
# the run too. What Qt and the system libraries themselves leave behind at
# exit is suppressed by scripts/sanitizers/lsan.supp.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
cd "$here/.."

sanitize=0
if [ "${SANITIZE:-0}" = "1" ]; then
    sanitize=1
    export BUILD_DIR=${BUILD_DIR:-build-asan}
    export SANITIZE=1 BENCH=1
    supp="$here/sanitizers"
    export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:detect_stack_use_after_return=1:check_initialization_order=1:strict_init_order=1${ASAN_OPTIONS:+:$ASAN_OPTIONS}"
    export LSAN_OPTIONS="suppressions=$supp/lsan.supp:print_suppressions=0${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
    export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1:suppressions=$supp/ubsan.supp${UBSAN_OPTIONS:+:$UBSAN_OPTIONS}"
fi
build_dir=${BUILD_DIR:-build}
jobs=${TEST_JOBS:-$(nproc)}

bash "$here/setup.sh"
export WERROR=${WERROR:-1}
bash "$here/build.sh"

export QT_QPA_PLATFORM=offscreen

# Runs ctest with the given extra arguments; sets ctest_rc, and ctest_none
# to 1 when ctest found no tests to run.
run_ctest() {
    local out
    out=$(mktemp)
    set +e
    ctest --test-dir "$build_dir" --output-on-failure -j"$jobs" "$@" 2>&1 | tee "$out"
    ctest_rc=${PIPESTATUS[0]}
    set -e
    ctest_none=0
    if grep -q "No tests were found" "$out"; then
        ctest_none=1
    fi
    rm -f "$out"
}

# Prints the final line of one engine's run: engine, ctest exit code, none flag.
summary_line() {
    if [ "$2" -ne 0 ]; then
        echo "$1: FAILED (ctest exit code $2)"
    elif [ "$3" -eq 1 ]; then
        echo "$1: passed (no tests were found)"
    else
        echo "$1: passed"
    fi
}

echo
echo "=== All tests on SQLite ==="
unset KELVANDAR_TEST_PG
run_ctest
sqlite_rc=$ctest_rc
sqlite_none=$ctest_none

echo
echo "=== Database tests on PostgreSQL ==="
pg_dir=$(mktemp -d "${TMPDIR:-/tmp}/kelvandar-pg-test.XXXXXX")
trap 'bash "$here/stop-postgres.sh" "$pg_dir" || true; rm -rf "$pg_dir"' EXIT
pg_started=0
pg_rc=1
pg_none=0
if pg_line=$(bash "$here/start-postgres.sh" "$pg_dir"); then
    pg_started=1
    eval "export $pg_line"
    run_ctest -L db
    pg_rc=$ctest_rc
    pg_none=$ctest_none
else
    echo "PostgreSQL: the throwaway cluster did not start"
fi

# Under the sanitizers: every benchmark once, briefly, on both engines; a
# sanitizer report fails it, its speed is not judged.
bench_rc=0
if [ "$sanitize" -eq 1 ]; then
    run_benchmarks() {
        local p rc=0
        for p in "$build_dir"/bench/bench_*; do
            [ -f "$p" ] && [ -x "$p" ] || continue
            echo "--- $(basename "$p")"
            if ! KELVANDAR_BENCH_NO_GOALS=1 "$p" --benchmark_min_time=0.01 >/dev/null; then
                echo "$(basename "$p"): FAILED"
                rc=1
            fi
        done
        return $rc
    }
    echo
    echo "=== Benchmarks under the sanitizers, SQLite ==="
    (unset KELVANDAR_BENCH_PG; run_benchmarks) || bench_rc=1
    if [ "$pg_started" -eq 1 ]; then
        echo
        echo "=== Benchmarks under the sanitizers, PostgreSQL ==="
        (export KELVANDAR_BENCH_PG="$KELVANDAR_TEST_PG"; run_benchmarks) || bench_rc=1
    else
        bench_rc=1
    fi
fi

echo
echo "=== Summary ==="
summary_line "SQLite (all tests)" "$sqlite_rc" "$sqlite_none"
if [ "$pg_started" -eq 0 ]; then
    echo "PostgreSQL (db tests): FAILED (the server did not start)"
else
    summary_line "PostgreSQL (db tests)" "$pg_rc" "$pg_none"
fi

if [ "$sanitize" -eq 1 ]; then
    if [ "$bench_rc" -eq 0 ]; then
        echo "Benchmarks under the sanitizers: passed"
    else
        echo "Benchmarks under the sanitizers: FAILED"
    fi
fi

[ "$sqlite_rc" -eq 0 ] && [ "$pg_rc" -eq 0 ] && [ "$bench_rc" -eq 0 ]
