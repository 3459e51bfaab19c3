// The mould allocation at full size: 2,000 moulds of 8 goods each over a
// plan of 36 months of 4,000 goods (each goods made by about four moulds),
// some moulds held by two contractors at once, some only by inactive ones.
// The allocation is judged against the engine's own limit, materialising
// the plan view into a table of the connection in one statement (goal:
// within 1.5 times that on SQLite, 2.5 times on PostgreSQL, where the
// allocation's own writes of the plan snapshot and every mould month weigh
// more; the median of at least five repetitions each), and against the
// reference that sends its statements one by one (the correctness oracle of
// the tests; goal: at least 20 times faster). One iteration each; the
// reference, minutes of round trips on PostgreSQL, runs once whatever
// repetitions are asked. The same moulds over a plan of five years (60
// months) are allocated within 2 s.
//
// SQLite by default; KELVANDAR_BENCH_PG="host=127.0.0.1 port=55432 user=postgres"
// runs it on PostgreSQL (a database of its own, dropped afterwards).

#include "support/BigList.h"
#include "support/Compare.h"
#include "support/ReferenceAllocation.h"
#include "support/SeriesRows.h"
#include "support/TestDb.h"

#include "structures/MouldAllocation.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

constexpr int kMoulds = 2000, kGoodsPerMould = 8, kGoods = 4000, kMonths = 36, kFiveYears = 60;
// At least five repetitions of each side of the ratio, whatever run.sh asks.
constexpr int kRepetitions = 5;

void generateRows(testsupport::TestDb &site, int months);

void generate(testsupport::TestDb &site, int months)
{
    try {
        generateRows(site, months);
    } catch (const db::DbError &e) {
        qFatal("generating the moulds failed: %s (%s)", e.what(), qPrintable(e.table()));
    }
}

void generateRows(testsupport::TestDb &site, int months)
{
    db::Database &d = site.main();
    const bool pg = site.isPostgres();
    d.begin();
    const db::RecordSet like =
        d.query(QStringLiteral("SELECT VahedeSanjeshID, GorooheKalaID, NoeKalaID FROM Anbar.aKala"
                               " ORDER BY KalaCode LIMIT 1"));
    bench::SeriesRows s = bench::seriesRows(pg, {{"g", kGoods}});
    d.exec(s.with
               + QStringLiteral(
                   "INSERT INTO Anbar.aKala (KalaSN, KalaCode, Dsc, VahedeSanjeshID, GorooheKalaID, NoeKalaID)"
                   " SELECT 900000 + g + 0.999, 990000000 + g, 'بطري آزمايشي ' || CAST(g AS VARCHAR(10)), ?, ?, ?")
               + s.from,
           {like.value(0, u"VahedeSanjeshID"), like.value(0, u"GorooheKalaID"), like.value(0, u"NoeKalaID")});
    const QVariant factory = d.scalar(QStringLiteral("SELECT MIN(FactorySN) FROM ProductPlanning.pFactory"));
    s = bench::seriesRows(pg, {{"m", months}, {"g", kGoods}});
    d.exec(s.with
               + QStringLiteral("INSERT INTO ProductPlanning.pPlanKala (PPYear, Mah, FactoryID, KalaSN, Niaz)"
                                " SELECT 1410 + (m - 1) / 12, 1 + (m - 1) % 12, ?, 900000 + g + 0.999,"
                                " 100 + (g * 37 + m * 11) % 9000 + 0.5")
               + s.from,
           {factory});
    s = bench::seriesRows(pg, {{"i", kMoulds}});
    d.exec(s.with
           + QStringLiteral("INSERT INTO tGhaleb (GhalebSN, KalaID, GhalebNO, Sharh, ShorooDate)"
                            " SELECT 700000 + i + 0.999, 900001.999, 100000 + i, 'قالب آزمايشي',"
                            " CASE WHEN i % 7 = 0 THEN '14100516' ELSE '' END")
           + s.from);
    s = bench::seriesRows(pg, {{"i", kMoulds}, {"j", kGoodsPerMould}});
    d.exec(s.with
           + QStringLiteral("INSERT INTO tTolidateGhaleb (TolidateGhalebSN, GhalebID, KalaID, ZarfiateTolid)"
                            " SELECT (700000 + i) * 10 + j + 0.999, 700000 + i + 0.999,"
                            " 900000 + 1 + (i * 2 + j * 997) % 4000 + 0.999, 5 + (i + j) % 40")
           + s.from);
    // Every tenth mould only at inactive contractors; every tenth, five
    // earlier, at two active contractors from the same day.
    s = bench::seriesRows(pg, {{"i", kMoulds / 10}, {"j", 2}});
    d.exec(s.with
           + QStringLiteral("INSERT INTO tGhalebXPeymankar (GhalebXPeymankarSN, GhalebID, AzDate, GheyreFaal)"
                            " SELECT (700000 + i * 10) * 10 + j + 0.999, 700000 + i * 10 + 0.999, '14090101', 1")
           + s.from);
    d.exec(
        s.with
        + QStringLiteral("INSERT INTO tGhalebXPeymankar (GhalebXPeymankarSN, GhalebID, AzDate, GheyreFaal)"
                         " SELECT (700000 + i * 10 - 5) * 10 + j + 0.999, 700000 + i * 10 - 5 + 0.999, '14090101', 0")
        + s.from);
    d.commit();
}

std::unique_ptr<testsupport::TestDb> g_site, g_fiveYears;

testsupport::TestDb &site()
{
    if (!g_site) {
        g_site = std::make_unique<testsupport::TestDb>();
        generate(*g_site, kMonths);
    }
    return *g_site;
}

// The same moulds and goods over a plan of five years.
testsupport::TestDb &fiveYearSite()
{
    if (!g_fiveYears) {
        g_fiveYears = std::make_unique<testsupport::TestDb>();
        generate(*g_fiveYears, kFiveYears);
    }
    return *g_fiveYears;
}

void BM_Allocation(benchmark::State &state)
{
    for (auto _ : state)
        structures::allocation::allocate(site().main());
}

// The plan view materialised by the engine, nothing more.
void BM_MaterialisePlan(benchmark::State &state)
{
    db::Database &d = site().main();
    for (auto _ : state) {
        db::Transaction tx(d);
        d.exec(QStringLiteral("DROP TABLE IF EXISTS Z_tmp_Plan"));
        d.exec(QStringLiteral("CREATE TEMP TABLE Z_tmp_Plan (PPYear INTEGER, Mah INTEGER, KalaSN NUMERIC(19,4),"
                              " KalaCode BIGINT, KalaDsc VARCHAR(200), Niaz NUMERIC(19,4), Vahed VARCHAR(100))"));
        d.exec(QStringLiteral(
            "INSERT INTO Z_tmp_Plan (PPYear, Mah, KalaSN, KalaCode, KalaDsc, Niaz, Vahed)"
            " SELECT PPYear, Mah, KalaSN, KalaCode, KalaDsc, Niaz, Vahed FROM vw_pNiazFromProductPlanning"));
        tx.commit();
    }
}

void BM_Allocation_Reference(benchmark::State &state)
{
    for (auto _ : state)
        bench::referenceAllocation(site().main());
}

void BM_Allocation_FiveYears(benchmark::State &state)
{
    for (auto _ : state)
        structures::allocation::allocate(fiveYearSite().main());
}

BENCHMARK(BM_Allocation)->Unit(benchmark::kSecond)->Iterations(1)->Repetitions(kRepetitions);
BENCHMARK(BM_MaterialisePlan)->Unit(benchmark::kSecond)->Iterations(1)->Repetitions(kRepetitions);
BENCHMARK(BM_Allocation_FiveYears)->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK(BM_Allocation_Reference)->Unit(benchmark::kSecond)->Iterations(1)->Repetitions(1);

} // namespace

int main(int argc, char **argv)
{
    bench::chooseServer();
    QCoreApplication app(argc, argv);
    site();
    fiveYearSite();
    const double goal = site().isPostgres() ? 2.5 : 1.5;
    const int code = bench::runAndCompare(
        argc, argv, {{"BM_Allocation", "BM_MaterialisePlan", goal}, {"BM_Allocation", "BM_Allocation_Reference", 0.05}},
        {{"BM_Allocation_FiveYears", {}, 2.0}});
    g_site.reset();
    g_fiveYears.reset();
    return code;
}
