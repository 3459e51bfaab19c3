// Start-up: the program started as a process until its login form is first
// painted (KELVANDAR_QUIT_ON_LOGIN=1 makes it quit there), against an empty
// Qt window that quits on its first paint; both offscreen, real time from
// start to exit. The program runs on a demo site of its own in a temporary
// home, made by an untimed first start; the timed starts find it current. A
// program that does not quit within 30 s (10 minutes under the sanitizers)
// is stopped and reported. The pair ends with its time ratio.

#include "support/Compare.h"
#include "support/ProgramHome.h"

#include <QCoreApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <string>

namespace {

#if defined(__SANITIZE_ADDRESS__)
// A sanitized program builds its first demo site many times slower.
constexpr int kTimeoutMs = 600000;
#else
constexpr int kTimeoutMs = 30000;
#endif

// A home, configuration, data and runtime folder of the benchmark's own, so
// that the program finds neither the user's settings nor a running copy; it
// quits on its login form.
QProcessEnvironment environmentIn(const QTemporaryDir &home)
{
    QProcessEnvironment env = testsupport::programEnvironmentIn(home.path());
    env.insert(QStringLiteral("KELVANDAR_QUIT_ON_LOGIN"), QStringLiteral("1"));
    return env;
}

// Starts `program` and waits for it; an empty text when it quit by itself
// with code 0, else what went wrong.
std::string startAndWait(const QString &program, const QProcessEnvironment &env)
{
    QProcess p;
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, {});
    if (!p.waitForStarted(kTimeoutMs))
        return "not started: " + p.errorString().toStdString();
    if (!p.waitForFinished(kTimeoutMs)) {
        p.kill();
        p.waitForFinished();
        return "did not quit within " + std::to_string(kTimeoutMs / 1000)
            + " s (no quit on the login form: KELVANDAR_QUIT_ON_LOGIN=1 not honoured)";
    }
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return QStringLiteral("ended with code %1: %2")
            .arg(p.exitCode())
            .arg(QString::fromUtf8(p.readAll()).right(300))
            .toStdString();
    return {};
}

void timeStarts(benchmark::State &state, const QString &program, bool firstStartUntimed)
{
    QTemporaryDir home;
    const QProcessEnvironment env = environmentIn(home);
    if (firstStartUntimed) {
        const std::string error = startAndWait(program, env);
        if (!error.empty()) {
            state.SkipWithError(("first start " + error).c_str());
            return;
        }
    }
    for (auto _ : state) {
        const std::string error = startAndWait(program, env);
        if (!error.empty()) {
            state.SkipWithError(error.c_str());
            break;
        }
    }
}

void BM_Startup_Kelvandar(benchmark::State &state)
{
    timeStarts(state, QStringLiteral(KELVANDAR_PROGRAM), true);
}
void BM_Startup_EmptyWindow(benchmark::State &state)
{
    timeStarts(state, QStringLiteral(EMPTY_WINDOW_PROGRAM), false);
}
// Many short repetitions, interleaved at random by run.sh, rather than a few
// long ones: a start is some tens of milliseconds, and a machine whose speed
// drifts over seconds would otherwise weigh on one side of the pair.
BENCHMARK(BM_Startup_Kelvandar)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(0.6)->Repetitions(15);
BENCHMARK(BM_Startup_EmptyWindow)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(0.6)->Repetitions(15);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    return bench::runAndCompare(argc, argv, {{"BM_Startup_Kelvandar", "BM_Startup_EmptyWindow", 2.0, true}});
}
