#pragma once
// Benchmarks judged against a baseline measured in the same run: after the
// benchmarks the command line selects, one line per comparison whose two
// sides ran,
//   ratio BM_FirstRows_DataView / BM_FirstRows_QSqlQueryModel = 1.04 (goal <= 1.20)  [cpu time: 1.02]
// (real time per iteration, the median of repetitions when repeated, judged
// against the goal; then the ratio of the process's CPU time), or why it
// could not be computed. Where the goal is a time of its own rather than a
// baseline's, one line per limit whose benchmark ran,
//   goal BM_Screen/mnuSefaresh = 0.84 s (goal <= 1.00 s)
// (the benchmark's time, or one of its counters in seconds, the median when
// repeated), or why it was not measured. The offscreen
// platform's warning about size hints is left out of the output.

#include <string>
#include <vector>

namespace bench {

// The repetitions of each side of a pair: many short ones, which run.sh
// interleaves at random, rather than a few long ones, so that a machine whose
// speed drifts over seconds or minutes weighs on both sides alike. A pair's
// benchmark asks for them with its minimum time shared out among them.
constexpr int kInterleavedRepetitions = 9;

struct Comparison {
    std::string measured; // benchmark function names
    std::string baseline;
    double goal;               // the largest acceptable measured / baseline
    bool otherProcess = false; // the work runs in a child process
};

struct Limit {
    std::string measured; // benchmark name, as run (with its arguments)
    std::string counter;  // empty: its time; else a counter holding seconds
    double seconds;       // the longest acceptable
};

// Initialises Google Benchmark with the command line, runs the selected
// benchmarks and prints the comparisons whose sides ran. Returns the
// program's exit code: 1 when a comparison missed its goal or could not be
// measured (a limit the same), so that a missed goal fails the run.
int runAndCompare(int argc, char **argv, const std::vector<Comparison> &comparisons,
                  const std::vector<Limit> &limits = {});

} // namespace bench
