#!/usr/bin/env bash
# Runs the benchmarks of a build folder made with -DKELVANDAR_BENCH=ON
# (Release) and prints every pair's ratio.
#   bash bench/run.sh [build folder, default build-bench] [program...]
# Time: each program runs all its benchmarks in one process, REPETITIONS
# times (default 3) in random order so that a busy machine weighs on both
# sides of a pair alike, and ends with the ratios of the medians. Memory: a process's peak only grows, so each benchmark whose
# peak is compared runs again alone in its own process; the ratios follow,
# of the whole peaks (judged against the goal) and of their growth over the
# set-up alone (BM_Baseline).
set -uo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

build=${1:-build-bench}
shift || true
programs=("$@")
[ ${#programs[@]} -gt 0 ] || programs=(bench_dataview bench_stage bench_export bench_startup)
export QT_QPA_PLATFORM=offscreen
for tool in jq awk; do
    command -v "$tool" >/dev/null || { echo "run.sh: '$tool' is needed" >&2; exit 1; }
done

status=0
for p in "${programs[@]}"; do
    echo "== $p"
    "$build/bench/$p" --benchmark_repetitions="${REPETITIONS:-3}" --benchmark_enable_random_interleaving=true \
        --benchmark_report_aggregates_only=true || status=1
done

out=$(mktemp)
trap 'rm -f "$out"' EXIT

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

# memory PROGRAM MEASURED BASELINE GOAL
memory() {
    local setup m b
    setup=$(peak "$1" BM_Baseline)
    m=$(peak "$1" "$2")
    b=$(peak "$1" "$3")
    if [ "$m" = "?" ] || [ "$b" = "?" ] || [ "$setup" = "?" ]; then
        echo "memory $2 / $3: not measured"
        status=1
        return
    fi
    awk -v m="$m" -v b="$b" -v s="$setup" -v g="$4" -v mn="$2" -v bn="$3" 'BEGIN {
        r = m / b
        printf "memory %s / %s = %.2f (peak %.0f / %.0f MB; goal <= %.2f)%s\n", mn, bn, r, m, b, g,
               r <= g ? "" : "  ** over the goal **"
        if (b - s > 0)
            printf "  growth over the set-up (%.0f MB): %.0f / %.0f MB = %.2f\n", s, m - s, b - s, (m - s) / (b - s)
    }'
}

for p in "${programs[@]}"; do
    case $p in
    bench_dataview)
        echo "== $p memory"
        memory "$p" BM_JumpToLast_DataView BM_JumpToLast_QSqlQueryModel 1.5 ;;
    bench_export)
        echo "== $p memory"
        memory "$p" BM_ExportXlsx_DataView BM_ExportXlsx_Cursor 1.5 ;;
    esac
done
exit $status
