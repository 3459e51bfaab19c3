#include "support/Compare.h"

#include <QString>
#include <QtGlobal>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>
#include <set>

namespace bench {

namespace {

double seconds(const benchmark::BenchmarkReporter::Run &run, double t)
{
    switch (run.time_unit) {
    case benchmark::kNanosecond: return t / 1e9;
    case benchmark::kMicrosecond: return t / 1e6;
    case benchmark::kMillisecond: return t / 1e3;
    case benchmark::kSecond: return t;
    }
    return t;
}

// The console's table, noting each benchmark's time (the median when it was
// repeated) or its error.
class Recorder : public benchmark::ConsoleReporter {
public:
    Recorder() : ConsoleReporter(OO_Tabular) {}

    void ReportRuns(const std::vector<Run> &runs) override
    {
        for (const Run &run : runs) {
            const std::string name = run.run_name.function_name;
            // Benchmarks registered with a name of their own ("BM_Screen/x")
            // are known by the whole name as well.
            const std::string full = run.run_name.str();
            for (const std::string *n : {&name, &full}) {
                if (run.error_occurred) {
                    errors[*n] = run.error_message;
                } else if (run.run_type == Run::RT_Iteration) {
                    if (!medians.count(*n))
                        note(*n, run);
                } else if (run.aggregate_name == "median") {
                    medians.insert(*n);
                    note(*n, run);
                }
                if (full == name)
                    break;
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }

    void note(const std::string &name, const Run &run)
    {
        times[name] = seconds(run, run.GetAdjustedRealTime());
        cpuTimes[name] = seconds(run, run.GetAdjustedCPUTime());
        for (const auto &[counter, value] : run.counters)
            counters[name][counter] = value.value;
    }

    std::map<std::string, double> times;
    std::map<std::string, double> cpuTimes;
    std::map<std::string, std::string> errors;
    std::map<std::string, std::map<std::string, double>> counters;
    std::set<std::string> medians;
};

QtMessageHandler g_previousHandler = nullptr;

// The offscreen platform says this on every window it shows.
void dropSizeHintWarnings(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    if (type == QtWarningMsg && text.contains(QLatin1String("does not support propagateSizeHints")))
        return;
    g_previousHandler(type, context, text);
}

} // namespace

int runAndCompare(int argc, char **argv, const std::vector<Comparison> &comparisons, const std::vector<Limit> &limits)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    g_previousHandler = qInstallMessageHandler(dropSizeHintWarnings);
    Recorder recorder;
    benchmark::RunSpecifiedBenchmarks(&recorder);
    benchmark::Shutdown();
    // Under the sanitizers the times say nothing of the program's own speed:
    // the ratios are printed, a missed goal is not judged (a pair that could
    // not be measured still is).
    const bool judgeGoals = qEnvironmentVariableIntValue("KELVANDAR_BENCH_NO_GOALS") == 0;
    int code = 0;
    for (const Comparison &c : comparisons) {
        const bool ranMeasured = recorder.times.count(c.measured) || recorder.errors.count(c.measured);
        const bool ranBaseline = recorder.times.count(c.baseline) || recorder.errors.count(c.baseline);
        if (!ranMeasured || !ranBaseline) {
            // Left out by --benchmark_filter (as run.sh does to measure a
            // peak alone): said, so that a pair filtered away is not taken
            // for one that met its goal; run.sh counts a program that
            // compares nothing as a miss.
            std::printf("skipped %s / %s: not run\n", c.measured.c_str(), c.baseline.c_str());
            continue;
        }
        std::string why;
        for (const std::string *side : {&c.measured, &c.baseline}) {
            if (recorder.errors.count(*side))
                why += *side + ": " + recorder.errors.at(*side) + "; ";
        }
        if (why.empty() && recorder.times.at(c.baseline) <= 0)
            why = "the baseline took no time; ";
        if (!why.empty()) {
            std::printf("ratio %s / %s: not measured (%s)\n", c.measured.c_str(), c.baseline.c_str(),
                        why.substr(0, why.size() - 2).c_str());
            code = 1;
            continue;
        }
        const double ratio = recorder.times.at(c.measured) / recorder.times.at(c.baseline);
        if (ratio > c.goal && judgeGoals)
            code = 1;
        const double cpuBaseline = recorder.cpuTimes.at(c.baseline);
        std::printf("ratio %s / %s = %.2f (goal <= %.2f)%s", c.measured.c_str(), c.baseline.c_str(), ratio, c.goal,
                    ratio <= c.goal  ? ""
                        : judgeGoals ? "  ** over the goal **"
                                     : "  (over the goal, not judged)");
        // The process's own CPU time: steadier than real time on a busy
        // machine, meaningless when the work runs in another process.
        if (cpuBaseline > 0 && !c.otherProcess)
            std::printf("  [cpu time: %.2f]", recorder.cpuTimes.at(c.measured) / cpuBaseline);
        std::printf("\n");
    }
    for (const Limit &l : limits) {
        const std::string what = l.counter.empty() ? l.measured : l.measured + " " + l.counter;
        if (!recorder.times.count(l.measured) && !recorder.errors.count(l.measured)) {
            std::printf("skipped goal %s: not run\n", what.c_str());
            continue;
        }
        if (recorder.errors.count(l.measured)) {
            std::printf("goal %s: not measured (%s)\n", what.c_str(), recorder.errors.at(l.measured).c_str());
            code = 1;
            continue;
        }
        double value = recorder.times.at(l.measured);
        if (!l.counter.empty()) {
            const auto &counters = recorder.counters[l.measured];
            if (!counters.count(l.counter)) {
                std::printf("goal %s: not measured (no such counter)\n", what.c_str());
                code = 1;
                continue;
            }
            value = counters.at(l.counter);
        }
        if (value > l.seconds && judgeGoals)
            code = 1;
        std::printf("goal %s = %.2f s (goal <= %.2f s)%s\n", what.c_str(), value, l.seconds,
                    value <= l.seconds ? ""
                        : judgeGoals   ? "  ** over the goal **"
                                       : "  (over the goal, not judged)");
    }
    std::fflush(stdout);
    return code;
}

} // namespace bench
