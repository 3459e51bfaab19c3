#pragma once
// Benchmarks judged against a baseline measured in the same run: after the
// benchmarks the command line selects, one line per comparison whose two
// sides ran,
//   ratio BM_FirstRows_DataView / BM_FirstRows_QSqlQueryModel = 1.04 (goal <= 1.20)  [cpu time: 1.02]
// (real time per iteration, the median of repetitions when repeated, judged
// against the goal; then the ratio of the process's CPU time), or why it
// could not be computed. The offscreen
// platform's warning about size hints is left out of the output.

#include <string>
#include <vector>

namespace bench {

struct Comparison {
    std::string measured;   // benchmark function names
    std::string baseline;
    double goal;            // the largest acceptable measured / baseline
    bool otherProcess = false;   // the work runs in a child process
};

// Initialises Google Benchmark with the command line, runs the selected
// benchmarks and prints the comparisons whose sides ran. Returns the
// program's exit code: 1 when a comparison missed its goal or could not be
// measured, so that a missed goal fails the run.
int runAndCompare(int argc, char **argv, const std::vector<Comparison> &comparisons);

} // namespace bench
