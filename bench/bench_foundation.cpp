// The foundation's heavy paths: creating a site (schema and demo data), key
// allocation on inserts, and Jalali conversions.

#include "db/Database.h"
#include "db/DemoData.h"
#include "db/JalaliCalendar.h"
#include "db/Keys.h"
#include "db/SchemaLoader.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

static db::ServerInfo sqliteIn(const QTemporaryDir &dir)
{
    db::ServerInfo s;
    s.engine = db::Engine::SQLite;
    s.folder = dir.path();
    return s;
}

static void BM_CreateDemoSite(benchmark::State &state)
{
    for (auto _ : state) {
        QTemporaryDir dir;
        const db::ServerInfo s = sqliteIn(dir);
        db::SchemaLoader::upgrade(s);
        auto d = db::Database::open(s, QStringLiteral("Kelvandar"));
        db::DemoData::apply(*d, true);
    }
}
BENCHMARK(BM_CreateDemoSite)->Unit(benchmark::kMillisecond);

static void BM_InsertWithKey(benchmark::State &state)
{
    QTemporaryDir dir;
    const db::ServerInfo s = sqliteIn(dir);
    db::SchemaLoader::upgrade(s);
    auto d = db::Database::open(s, QStringLiteral("Kelvandar"));
    d->exec(QStringLiteral("CREATE TABLE tBench (BenchSN NUMERIC(19,4) PRIMARY KEY, Sharh VARCHAR(50))"));
    const Key frac = Key::parse(u"0.101").value();
    for (auto _ : state)
        db::Keys::insert(*d, QStringLiteral("tBench"), QStringLiteral("BenchSN"), frac,
                         {{QStringLiteral("Sharh"), QStringLiteral("رديف")}});
}
BENCHMARK(BM_InsertWithKey);

static void BM_JalaliRoundTrip(benchmark::State &state)
{
    const int start = jalali::dayNumber(1300, 1, 1);
    int n = start;
    for (auto _ : state) {
        const jalali::JDate j = jalali::fromDayNumber(n);
        benchmark::DoNotOptimize(jalali::dayNumber(j.year, j.month, j.day));
        if (++n > start + 73000)
            n = start;
    }
}
BENCHMARK(BM_JalaliRoundTrip);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
