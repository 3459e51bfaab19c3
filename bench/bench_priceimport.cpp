// A price list's rows from Excel: 50,000 sheet rows, one per goods (a list
// holds a goods once), loaded into the temporary rows and inserted into a
// new temporary list as the import dialog does (barcodes matched against the
// goods, the checks of the row procedure made once for the load, the load and
// the insert each one transaction), against prepared inserts of the same rows
// straight into tGharardadHa in one transaction. Every iteration fills a new
// list, so the lists table grows from one import to the next, as at a site:
// ten imports and ten raw loads, interleaved. The first and the last import
// (and load) are printed at the end, to show whether one import slows the
// next. The pair ends with its time ratio (goal: the import at least half as
// fast).
//
// SQLite by default; KELVANDAR_BENCH_PG="host=127.0.0.1 port=55432 user=postgres"
// runs it on PostgreSQL (a database of its own, dropped afterwards).

#include "support/BigList.h"
#include "support/Compare.h"

#include "support/TestDb.h"

#include "db/Database.h"
#include "db/Key.h"
#include "db/Keys.h"
#include "platform/office/WorkbookReader.h"
#include "suppliers/PriceImport.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlQuery>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <memory>

namespace {

constexpr int kRows = 50000;
constexpr int kGoods = kRows;
constexpr qint64 kFirstCode = 880001;
// The raw loads write keys of their own from this serial on, far from where
// the imports take theirs: an import's key block that ran into them would pass
// over their serials one by one.
constexpr qint64 kRawKeysFrom = 900000000;

QVariant key(const QString &text)
{
    return QVariant::fromValue(Key::parse(text).value());
}

struct Site {
    std::unique_ptr<testsupport::TestDb> db;
    office::Sheet sheet;
    int lists = 0;

    Site()
    {
        db = std::make_unique<testsupport::TestDb>();
        db::Database &d = db->main();
        const db::RecordSet first = d.query(QStringLiteral(
            "SELECT VahedeSanjeshID, GorooheKalaID, NoeKalaID FROM Anbar.aKala ORDER BY KalaSN LIMIT 1"));
        // The goods from a number series, in one statement on either engine:
        // keys n.888, codes from kFirstCode on.
        const bool pg = db->isPostgres();
        d.exec(
            (pg ? QString()
                : QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) ")
                      .arg(kGoods))
                + QStringLiteral("INSERT INTO Anbar.aKala (KalaSN, KalaCode, Dsc, VahedeSanjeshID, GorooheKalaID,"
                                 " NoeKalaID) SELECT i + 0.888, %1 + i - 1, 'كالا ' || i, ?, ?, ?")
                      .arg(kFirstCode)
                + (pg ? QStringLiteral(" FROM generate_series(1, %1) AS n(i)").arg(kGoods) : QStringLiteral(" FROM n")),
            {first.value(0, 0), first.value(0, 1), first.value(0, 2)});
        d.setSession({55, 23, Key::parse(u"1.111").value()});
        // The counter of the list rows' keys made now, from the demo's keys:
        // made at the first import after a raw load, it would start above the
        // raw rows' keys and meet those of the next raw load.
        db::Transaction keyCounter(d);
        db::Keys::next(d, QStringLiteral("tGharardadHa"), QStringLiteral("GharardadHaSN"),
                       Key::parse(u"0.101").value());
        keyCounter.commit();
        sheet.columns = {QStringLiteral("barcode"), QStringLiteral("price"), QStringLiteral("discount"),
                         QStringLiteral("consumer")};
        for (int r = 0; r < kRows; ++r) {
            // Barcodes with zeros in front, as suppliers' sheets hold them.
            const QString code = QStringLiteral("%1").arg(kFirstCode + r % kGoods, 13, 10, QLatin1Char('0'));
            sheet.rows.append({{office::Cell::Text, code},
                               {office::Cell::Number, QString::number(1000 + r % 500)},
                               {office::Cell::Number, QStringLiteral("2.5")},
                               {office::Cell::Number, QString::number(1500 + r % 500)}});
        }
    }

    // A new temporary firm-purchase list; its key.
    QString newList()
    {
        const QString sn = QStringLiteral("%1.889").arg(++lists);
        db->main().exec(
            QStringLiteral("INSERT INTO tGharardad (GharardadSN, GharardadNO, NoeGharardadID,"
                           " TarafeGharardadID, AzDate, LimitId, Vaziyat) VALUES (?, ?, ?, ?, '13970101', ?, 1)"),
            {key(sn), 97000000 + lists, key(QStringLiteral("1.111")), key(QStringLiteral("1.101")),
             key(QStringLiteral("1.101"))});
        return sn;
    }
};

std::unique_ptr<Site> g_site;

// The wall time of every import (or raw load) of the process, in order: the
// first and the tenth are printed at the end.
class Rounds {
public:
    explicit Rounds(const char *what) : m_what(what) {}
    class Round {
    public:
        explicit Round(Rounds &rounds) : m_rounds(rounds) { m_timer.start(); }
        ~Round() { m_rounds.m_ms << double(m_timer.nsecsElapsed()) / 1e6; }

    private:
        Rounds &m_rounds;
        QElapsedTimer m_timer;
    };
    void print() const
    {
        if (!m_ms.isEmpty())
            std::printf("%s: first %.0f ms, last (number %lld) %.0f ms\n", m_what, m_ms.first(),
                        static_cast<long long>(m_ms.size()), m_ms.last());
    }

private:
    const char *m_what;
    QList<double> m_ms;
};

Rounds g_imports("imports"), g_rawLoads("raw loads");

Site &site()
{
    if (!g_site)
        g_site = std::make_unique<Site>();
    return *g_site;
}

void BM_PriceImport_Import(benchmark::State &state)
{
    Site &s = site();
    const suppliers::priceimport::ColumnMap map{{QStringLiteral("BarCode"), QStringLiteral("barcode")},
                                                {QStringLiteral("Price"), QStringLiteral("price")},
                                                {QStringLiteral("DiscountPercent"), QStringLiteral("discount")},
                                                {QStringLiteral("SalePrice"), QStringLiteral("consumer")}};
    int progress = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const Key list = Key::parse(s.newList()).value();
        state.ResumeTiming();
        const Rounds::Round round(g_imports);
        suppliers::priceimport::Import import;
        QString error;
        if (!import.load(s.db->main(), s.sheet, suppliers::priceimport::Layout::FirmPurchase, map, error,
                         [&](int, int) { ++progress; })) {
            state.SkipWithError(qPrintable(error));
            break;
        }
        const auto r = import.insert(s.db->main(), list, Key::parse(u"0.101").value(), [&](int, int) { ++progress; });
        if (!r.ok || r.inserted != kRows) {
            state.SkipWithError(qPrintable(r.error));
            break;
        }
    }
}

void BM_PriceImport_RawInserts(benchmark::State &state)
{
    Site &s = site();
    db::Database &d = s.db->main();
    for (auto _ : state) {
        state.PauseTiming();
        const QVariant list = key(s.newList());
        state.ResumeTiming();
        const Rounds::Round round(g_rawLoads);
        d.begin();
        QSqlQuery q(d.handle());
        q.prepare(QStringLiteral("INSERT INTO tGharardadHa (GharardadHaSN, GharardadId, KalaID, Price, DiscountPercent,"
                                 " SalePrice, iUserid, idate) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"));
        const int base = s.lists * kRows;
        for (int r = 0; r < kRows; ++r) {
            q.addBindValue(d.toSqlValue(key(QStringLiteral("%1.101").arg(kRawKeysFrom + base + r))));
            q.addBindValue(d.toSqlValue(list));
            q.addBindValue(d.toSqlValue(key(QStringLiteral("%1.888").arg(r % kGoods + 1))));
            q.addBindValue(d.toSqlValue(QVariant::fromValue(Decimal(1000 + r % 500))));
            q.addBindValue(d.toSqlValue(QVariant::fromValue(Decimal::parse(u"2.5").value())));
            q.addBindValue(d.toSqlValue(QVariant::fromValue(Decimal(1500 + r % 500))));
            q.addBindValue(55);
            q.addBindValue(QStringLiteral("14050922"));
            if (!q.exec()) {
                state.SkipWithError("insert failed");
                break;
            }
        }
        d.commit();
    }
}

// Ten imports and ten raw loads, as five repetitions of two that run.sh
// interleaves at random: the two sides meet the lists table at like sizes and
// the machine in like moods, where ten in a row of each left the ratio to the
// order they ran in and to a drift of the machine over a minute. (On
// PostgreSQL, where each import is some seconds of round trips, more would
// take over half an hour.)
BENCHMARK(BM_PriceImport_Import)->Unit(benchmark::kMillisecond)->Iterations(2)->Repetitions(5);
BENCHMARK(BM_PriceImport_RawInserts)->Unit(benchmark::kMillisecond)->Iterations(2)->Repetitions(5);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    bench::chooseServer();
    QCoreApplication app(argc, argv);
    site();
    const int code = bench::runAndCompare(argc, argv, {{"BM_PriceImport_Import", "BM_PriceImport_RawInserts", 2.0}});
    g_imports.print();
    g_rawLoads.print();
    g_site.reset();
    return code;
}
