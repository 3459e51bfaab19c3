#!/usr/bin/env bash
# Runs the benchmarks of a build folder made with -DKELVANDAR_BENCH=ON
# (Release), prints every pair's ratio and exits non-zero when any goal, of
# time or of memory, is missed or could not be measured.
#   bash bench/run.sh [build folder, default build-bench] [program...]
# Without programs, every benchmark of bench/ runs (a bench_*.cpp whose
# program is missing from the folder is a miss).
# Time: each program runs all its benchmarks in one process, REPETITIONS
# times (default 3; a benchmark that sets its own repetitions keeps them) in
# random order so that a busy machine weighs on both sides of a pair alike,
# and ends with the ratios of the medians; a program
# that compares nothing counts as a miss. A benchmark whose goal is a time of
# its own rather than a pair's ratio prints a "goal" line instead, judged the
# same way. Memory: a process's peak only
# grows, so each benchmark whose peak is compared runs again alone in its
# own process; the ratios follow, of the whole peaks (judged against the
# goal) and of their growth over the set-up alone (BM_Baseline).
# KELVANDAR_BENCH_PG="host=127.0.0.1 port=55432 user=postgres" runs the
# programs over a PostgreSQL database of their own instead of SQLite.
set -uo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

build=${1:-build-bench}
shift || true
programs=("$@")
if [ ${#programs[@]} -eq 0 ]; then
    for src in bench/bench_*.cpp; do
        programs+=("$(basename "$src" .cpp)")
    done
fi
if ! ls "$build"/bench/bench_* >/dev/null 2>&1; then
    echo "run.sh: no benchmark programs in $build/bench (configure with -DKELVANDAR_BENCH=ON)" >&2
    exit 1
fi
export QT_QPA_PLATFORM=offscreen
for tool in jq awk; do
    command -v "$tool" >/dev/null || { echo "run.sh: '$tool' is needed" >&2; exit 1; }
done

status=0
missed=()
out=$(mktemp)
log=$(mktemp)
trap 'rm -f "$out" "$log"' EXIT

for p in "${programs[@]}"; do
    echo "== $p"
    if [ ! -x "$build/bench/$p" ]; then
        echo "not built"
        missed+=("$p: not built")
        continue
    fi
    "$build/bench/$p" --benchmark_repetitions="${REPETITIONS:-3}" --benchmark_enable_random_interleaving=true \
        --benchmark_report_aggregates_only=true 2>&1 | tee "$log"
    code=${PIPESTATUS[0]}
    if [ "$code" -ne 0 ]; then
        missed+=("$p: ended with code $code")
    fi
    if ! grep -qE '^(ratio|goal) ' "$log"; then
        missed+=("$p: compares nothing")
    fi
    # Nothing is filtered here: a pair that did not run is one not compared.
    while IFS= read -r line; do
        missed+=("$p: $line")
    done < <(grep -E '^((ratio|goal) .*(over the goal|not measured)|skipped )' "$log")
done

# peak PROGRAM BENCHMARK: the peak_rss_mb of the benchmark run alone.
peak() {
    rm -f "$out"
    if ! "$build/bench/$1" --benchmark_filter="^$2(/|\$)" --benchmark_out="$out" \
        --benchmark_out_format=json >/dev/null 2>&1; then
        echo "?"
        return
    fi
    jq -r '[.benchmarks[] | select(.error_occurred != true) | .peak_rss_mb][0] // "?"' "$out" 2>/dev/null || echo "?"
}

# memory PROGRAM MEASURED BASELINE GOAL (the set-up's own peak when the
# program has a BM_Baseline)
memory() {
    local setup m b line
    setup=$(peak "$1" BM_Baseline)
    m=$(peak "$1" "$2")
    b=$(peak "$1" "$3")
    if [ "$m" = "?" ] || [ "$b" = "?" ]; then
        echo "memory $2 / $3: not measured"
        missed+=("$1: memory $2 / $3 not measured")
        return
    fi
    line=$(awk -v m="$m" -v b="$b" -v g="$4" -v mn="$2" -v bn="$3" 'BEGIN {
        r = m / b
        printf "memory %s / %s = %.2f (peak %.0f / %.0f MB; goal <= %.2f)%s\n", mn, bn, r, m, b, g,
               r <= g ? "" : "  ** over the goal **"
    }')
    echo "$line"
    [ "$setup" = "?" ] || awk -v m="$m" -v b="$b" -v s="$setup" 'BEGIN {
        if (b - s > 0)
            printf "  growth over the set-up (%.0f MB): %.0f / %.0f MB = %.2f\n", s, m - s, b - s, (m - s) / (b - s)
    }'
    case $line in
    *"over the goal"*) missed+=("$1: $line") ;;
    esac
}

for p in "${programs[@]}"; do
    [ -x "$build/bench/$p" ] || continue
    case $p in
    bench_dataview)
        echo "== $p memory"
        memory "$p" BM_JumpToLast_DataView BM_JumpToLast_QSqlQueryModel 1.5 ;;
    bench_export)
        echo "== $p memory"
        memory "$p" BM_ExportXlsx_DataView BM_ExportXlsx_Cursor 1.5 ;;
    bench_reports)
        echo "== $p memory"
        memory "$p" BM_ExportGridXlsx100k BM_ExportGridXlsx100k_Straight 1.5 ;;
    esac
done

echo
if [ ${#missed[@]} -eq 0 ]; then
    echo "run.sh: every goal met (${#programs[@]} programs)"
else
    status=1
    echo "run.sh: ${#missed[@]} goal(s) missed or not measured:"
    printf '  %s\n' "${missed[@]}"
fi
exit $status
