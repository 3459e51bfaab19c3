#!/usr/bin/env bash
# The test command: installs what is missing, builds, runs every test on
# SQLite, then runs the database tests (label "db") again on a throwaway
# PostgreSQL cluster. Both runs always happen; the exit code is non-zero when
# either failed. BUILD_DIR and BUILD_TYPE are passed on to build.sh.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
cd "$here/.."

build_dir=${BUILD_DIR:-build}
jobs=$(nproc)

bash "$here/setup.sh"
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

echo
echo "=== Summary ==="
summary_line "SQLite (all tests)" "$sqlite_rc" "$sqlite_none"
if [ "$pg_started" -eq 0 ]; then
    echo "PostgreSQL (db tests): FAILED (the server did not start)"
else
    summary_line "PostgreSQL (db tests)" "$pg_rc" "$pg_none"
fi

[ "$sqlite_rc" -eq 0 ] && [ "$pg_rc" -eq 0 ]
