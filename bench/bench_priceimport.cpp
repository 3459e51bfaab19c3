// A price list's rows from Excel: 50,000 sheet rows loaded into the
// temporary rows and inserted into a temporary list as the import dialog
// does (barcodes matched against 50,000 goods, each goods once in a list as
// the import requires, the load and the insert each one transaction), against prepared
// inserts of the same rows straight into tGharardadHa in one transaction.
// The pair ends with its time ratio (goal: the import at least half as fast).
//
// SQLite by default; KELVANDAR_BENCH_PG="host=127.0.0.1 port=55432 user=postgres"
// runs it on PostgreSQL (a database of its own, dropped afterwards).

#include "support/BigList.h"
#include "support/Compare.h"

#include "support/TestDb.h"

#include "db/Database.h"
#include "db/Key.h"
#include "platform/office/WorkbookReader.h"
#include "suppliers/PriceImport.h"

#include <QCoreApplication>
#include <QSqlQuery>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

constexpr int kRows = 50000;
constexpr int kGoods = kRows;   // a list names each goods once
constexpr qint64 kFirstCode = 880001;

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
        d.begin();
        for (int g = 0; g < kGoods; ++g)
            d.exec(QStringLiteral("INSERT INTO Anbar.aKala (KalaSN, KalaCode, Dsc, VahedeSanjeshID, GorooheKalaID,"
                                  " NoeKalaID) VALUES (?, ?, ?, ?, ?, ?)"),
                   {key(QStringLiteral("%1.888").arg(g + 1)), kFirstCode + g, QStringLiteral("كالا %1").arg(g),
                    first.value(0, 0), first.value(0, 1), first.value(0, 2)});
        d.commit();
        d.setSession({55, 23, Key::parse(u"1.111").value()});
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
        db->main().exec(QStringLiteral("INSERT INTO tGharardad (GharardadSN, GharardadNO, NoeGharardadID,"
                                       " TarafeGharardadID, AzDate, LimitId, Vaziyat) VALUES (?, ?, ?, ?, '13970101', ?, 1)"),
                        {key(sn), 97000000 + lists, key(QStringLiteral("1.111")), key(QStringLiteral("1.101")),
                         key(QStringLiteral("1.101"))});
        return sn;
    }
};

std::unique_ptr<Site> g_site;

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
        d.begin();
        QSqlQuery q(d.handle());
        q.prepare(QStringLiteral("INSERT INTO tGharardadHa (GharardadHaSN, GharardadId, KalaID, Price, DiscountPercent,"
                                 " SalePrice, iUserid, idate) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"));
        const int base = s.lists * kRows;
        for (int r = 0; r < kRows; ++r) {
            q.addBindValue(d.toSqlValue(key(QStringLiteral("%1.101").arg(5000000 + base + r))));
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

BENCHMARK(BM_PriceImport_Import)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_PriceImport_RawInserts)->Unit(benchmark::kMillisecond)->Iterations(2);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    bench::chooseServer();
    QCoreApplication app(argc, argv);
    site();
    const int code = bench::runAndCompare(argc, argv, {{"BM_PriceImport_Import", "BM_PriceImport_RawInserts", 2.0}});
    g_site.reset();
    return code;
}
