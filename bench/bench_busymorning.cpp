// A busy morning: many workstations at once against the five-year site on
// one server (support/FiveYearSite.h), each a process of its own as a
// workstation is, each a demo user logged in with his rights, working as
// users do: a pause, then a screen of his menus, a report of this year or a
// document saved, twelve times over (support/MorningWorkstation.h). The
// users take turns: the drafter (101), the confirmer (102), the approver
// (103), the buyer (104), the accountant (106) and the super user (55).
// Goals (support/MorningTally.h): first rows of a screen, and a report's
// first page, within 1 s at the median and 2 s at the 95th percentile; no
// refusal but the rules' (a lock wait, a lost or refused connection, a
// failed login are misses); every workstation ends its morning.
//
// PostgreSQL (KELVANDAR_BENCH_PG): sixty workstations. Each holds up to two
// connections (its lists read on a second one) and the server must take
// them all: the morning is not run, and says what to set, when the
// server's max_connections is short of that.
// SQLite: an embedded site serves one program at a time (a second is
// refused at its start), so the morning there is one workstation's, on the
// five-year site in its own folder.
//
// Settings (environment): KELVANDAR_BUSY_WORKSTATIONS (60 on PostgreSQL,
// 1 on SQLite), KELVANDAR_BUSY_CONNECTIONS (connections a workstation
// holds, 2), KELVANDAR_BUSY_ACTIONS (things each does, 12),
// KELVANDAR_BUSY_PAUSE (a user's pause between two, "4-12" seconds);
// KELVANDAR_BENCH_SEED and KELVANDAR_BENCH_SCALE choose the site. Run from
// bench/run.sh, whose repetition arguments it ignores: a morning is one.

#include "support/BigList.h"
#include "support/FiveYearSite.h"
#include "support/MorningTally.h"
#include "support/MorningWorkstation.h"

#include "support/Session.h"
#include "support/TestDb.h"

#include "db/Database.h"
#include "db/DbError.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QThread>
#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

using bench::morning::Tally;
using bench::morning::WorkstationPlan;

constexpr int kUsers[] = {101, 102, 103, 104, 106, 55};

int envInt(const char *name, int otherwise)
{
    bool ok = false;
    const int v = qEnvironmentVariable(name).toInt(&ok);
    return ok && v > 0 ? v : otherwise;
}

QString option(const QStringList &args, const QString &name)
{
    const qsizetype i = args.indexOf(name);
    return i >= 0 && i + 1 < args.size() ? args.at(i + 1) : QString();
}

// The pause of a user between two things: "MIN-MAX" seconds.
std::pair<double, double> pauseRange()
{
    const QStringList p = qEnvironmentVariable("KELVANDAR_BUSY_PAUSE", QStringLiteral("4-12")).split(u'-');
    const double lo = p.value(0).toDouble(), hi = p.value(1, p.value(0)).toDouble();
    return lo >= 0 && hi >= lo ? std::pair{lo, hi} : std::pair{4.0, 12.0};
}

int workstationMain(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    WorkstationPlan plan;
    plan.index = option(args, QStringLiteral("--workstation")).toInt();
    plan.user = option(args, QStringLiteral("--user")).toInt();
    plan.actions = option(args, QStringLiteral("--actions")).toInt();
    plan.pauseMin = option(args, QStringLiteral("--pause-min")).toDouble();
    plan.pauseMax = option(args, QStringLiteral("--pause-max")).toDouble();
    plan.seed = option(args, QStringLiteral("--seed")).toUInt();
    plan.identifier = Key::parse(option(args, QStringLiteral("--identifier"))).value_or(Key());
    plan.yearFirst = option(args, QStringLiteral("--year-first"));
    plan.yearLast = option(args, QStringLiteral("--year-last"));
    bool pg = false;
    plan.server = testsupport::TestDb::postgresFromEnvironment(&pg);
    if (pg) {
        plan.server.database = option(args, QStringLiteral("--site"));
    } else {
        plan.server.engine = db::Engine::SQLite;
        plan.server.folder = option(args, QStringLiteral("--site"));
    }
    return bench::morning::runWorkstation(plan);
}

// On PostgreSQL, whether the server takes every workstation's connections
// beside those already open; says what to set when it does not.
bool serverTakesThem(const bench::FiveYearSite &site, int workstations, int perWorkstation)
{
    auto d = site.open();
    const int most = d->scalar(QStringLiteral("SELECT CAST(setting AS INTEGER) FROM pg_settings"
                                              " WHERE name = 'max_connections'"))
                         .toInt();
    const int reserved = d->scalar(QStringLiteral("SELECT CAST(setting AS INTEGER) FROM pg_settings"
                                                  " WHERE name = 'superuser_reserved_connections'"))
                             .toInt();
    const int open =
        d->scalar(QStringLiteral("SELECT COUNT(*) FROM pg_stat_activity WHERE backend_type = 'client backend'"))
            .toInt();
    const int needed = workstations * perWorkstation + open + reserved;
    std::printf("server: max_connections %d; %d workstations x %d connections + %d open + %d reserved = %d needed\n",
                most, workstations, perWorkstation, open, reserved, needed);
    if (most >= needed)
        return true;
    std::printf("goal BM_BusyMorning/connections: not measured (the server takes %d connections and the morning needs"
                " %d: set max_connections to at least %d in postgresql.conf and restart the server;"
                " scripts/start-postgres.sh sets KELVANDAR_PG_MAX_CONNECTIONS)\n",
                most, needed, needed);
    return false;
}

struct Station {
    std::unique_ptr<QProcess> process;
    int user = 0;
    bool ready = false, done = false;
    QString log;
    QString doing;       // what it was doing last
    QElapsedTimer quiet; // since its last line
};

int coordinatorMain(int argc, char **argv)
{
    QApplication app(argc, argv);
    testsupport::isolateSettings(QStringLiteral("bench_busymorning"));
    bench::FiveYearSite site(bench::FiveYearSite::seedFromEnvironment(), bench::FiveYearSite::scaleFromEnvironment());
    std::printf("five-year site (%s): %s\n", site.isPostgres() ? "PostgreSQL" : "SQLite", qPrintable(site.volumes()));
    std::fflush(stdout);

    const int count = envInt("KELVANDAR_BUSY_WORKSTATIONS", site.isPostgres() ? 60 : 1);
    const int perWorkstation = envInt("KELVANDAR_BUSY_CONNECTIONS", 2);
    const int actions = envInt("KELVANDAR_BUSY_ACTIONS", 12);
    const auto [pauseMin, pauseMax] = pauseRange();
    // A screen's slowest settling (20 s) and the time a read may take, per
    // thing done, on top of the pauses.
    const qint64 morningMs = qint64(actions) * qint64(pauseMax + 60) * 1000;
    if (site.isPostgres() && !serverTakesThem(site, count, perWorkstation))
        return 1;
    std::printf("busy morning: %d workstations (users %s in turn), %d things each, pauses of %.0f-%.0f s\n", count,
                "101, 102, 103, 104, 106, 55", actions, pauseMin, pauseMax);
    std::fflush(stdout);

    QDir logs(QDir::temp().filePath(QStringLiteral("bench_busymorning_%1").arg(QCoreApplication::applicationPid())));
    logs.mkpath(QStringLiteral("."));
    const QString yearFirst = QString::number(bench::FiveYearSite::kLastYear) + QStringLiteral("0101");
    Tally tally;
    std::vector<Station> stations(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        Station &s = stations[size_t(i)];
        s.user = kUsers[i % int(std::size(kUsers))];
        s.log = logs.filePath(QStringLiteral("workstation%1.log").arg(i));
        s.process = std::make_unique<QProcess>();
        s.process->setProgram(QCoreApplication::applicationFilePath());
        s.process->setArguments(
            {QStringLiteral("--workstation"), QString::number(i),
             QStringLiteral("--user"),        QString::number(s.user),
             QStringLiteral("--actions"),     QString::number(actions),
             QStringLiteral("--pause-min"),   QString::number(pauseMin),
             QStringLiteral("--pause-max"),   QString::number(pauseMax),
             QStringLiteral("--seed"),        QString::number(bench::FiveYearSite::seedFromEnvironment()),
             QStringLiteral("--identifier"),  site.loginIdentifier().toString(),
             QStringLiteral("--year-first"),  yearFirst,
             QStringLiteral("--year-last"),   bench::FiveYearSite::lastDate(),
             QStringLiteral("--site"),        site.isPostgres() ? site.server().database : site.server().folder});
        s.process->setStandardErrorFile(s.log);
        QObject::connect(s.process.get(), &QProcess::readyReadStandardOutput, [&tally, &s, i] {
            s.quiet.restart();
            while (s.process->canReadLine()) {
                const QString line = QString::fromUtf8(s.process->readLine()).trimmed();
                if (line.startsWith(QStringLiteral("ready ")))
                    s.ready = true;
                else if (line == QStringLiteral("done"))
                    s.done = true;
                else if (line.startsWith(QStringLiteral("doing ")))
                    s.doing = line.mid(6);
                else
                    tally.add(i, line);
            }
        });
        s.process->start();
        s.quiet.start();
        // The workstations come in over a few seconds, as a morning begins.
        QElapsedTimer stagger;
        stagger.start();
        while (stagger.elapsed() < 100)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }

    // Every workstation logged in (or failed to), then all begin at once.
    auto waitFor = [&](auto predicate, qint64 ms) {
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < ms) {
            bool all = true;
            for (const Station &s : stations)
                all = all && (predicate(s) || s.process->state() == QProcess::NotRunning);
            if (all)
                return;
            QCoreApplication::processEvents(QEventLoop::AllEvents, 100);
            QThread::msleep(20);
        }
    };
    // A workstation silent for two minutes in the morning is stuck in what
    // it was doing (a read never ends, a window never settles): stopped,
    // and counted as not ended.
    auto stopStuck = [&stations] {
        for (Station &s : stations)
            if (s.ready && !s.done && s.process->state() == QProcess::Running && s.quiet.elapsed() > 120000)
                s.process->kill();
    };
    QElapsedTimer phase;
    phase.start();
    waitFor([](const Station &s) { return s.ready; }, 900000);
    std::printf("logged in: %d of %d in %.0f s\n",
                int(std::count_if(stations.begin(), stations.end(), [](const Station &s) { return s.ready; })), count,
                phase.elapsed() / 1000.0);
    std::fflush(stdout);
    phase.restart();
    for (Station &s : stations)
        if (s.process->state() == QProcess::Running) {
            s.process->write(s.ready ? "go\n" : "stop\n");
            s.quiet.restart();
        }
    // Twelve things at a few seconds each, with time to spare for waits.
    waitFor(
        [&stopStuck](const Station &s) {
            stopStuck();
            return s.done;
        },
        morningMs);
    std::printf("the morning took %.0f s\n", phase.elapsed() / 1000.0);
    bool keepLogs = false;
    for (int i = 0; i < count; ++i) {
        Station &s = stations[size_t(i)];
        // A workstation that said "done" is closing its windows and
        // connections: given time to end before it is stopped.
        if (s.process->state() != QProcess::NotRunning && !s.process->waitForFinished(s.done ? 60000 : 1000)) {
            s.process->kill();
            s.process->waitForFinished(10000);
        }
        if (!s.done || s.process->exitStatus() != QProcess::NormalExit || s.process->exitCode() != 0) {
            tally.unfinished(i,
                             QStringLiteral("user %1, exit %2, last doing %3, log %4")
                                 .arg(s.user)
                                 .arg(s.process->exitCode())
                                 .arg(s.doing, s.log));
            keepLogs = true;
        }
    }
    const int code = tally.report(qEnvironmentVariableIntValue("KELVANDAR_BENCH_NO_GOALS") == 0);
    if (!keepLogs)
        logs.removeRecursively();
    return code;
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    bench::chooseServer();
    for (int i = 1; i < argc; ++i)
        if (qstrcmp(argv[i], "--workstation") == 0)
            return workstationMain(argc, argv);
    return coordinatorMain(argc, argv);
}
