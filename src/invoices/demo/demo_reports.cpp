// Demo invoices of the Tehran unit for the invoice and receipt reports, all
// dated in the current year (today at the latest):
//   - receipt 60001 of the first supplier's party, 100 and 10 of one goods;
//     receipt 60002 of the second supplier's party, 40 of that goods and 5
//     of another; receipt 60003 of the first supplier's party, 2 of the
//     other goods;
//   - PF-60001 (final, the first supplier) took 60 of the row of 100, with
//     an extra cost and a duty; PF-60003 (temporary) asks 15 and took 10 of
//     the same row, which the receipt reports show as a row of two invoices;
//     the row of 10 stays untaken;
//   - PF-60002 (final, the second supplier) took the whole receipt 60002,
//     with a cost and a duty of its own;
//   - PF-60004 (final) holds one line of several operations, on receipt
//     60003;
//   - petty-cash invoices of families 1 (final), 2 (final, paid by the
//     accountant's fund, its line allocated whole) and 3 (temporary) of
//     the same goods;
// so the goods were bought from two suppliers at several prices. Each duty
// is what its type proposes on the invoice.
// For the drill-down reports:
//   - two final receipts 80001 and 80002 of the first supplier's party, 30
//     and 20 of the first goods;
//   - PF-80001 (final) of the first supplier, the second holding its
//     economic code: a line of 50 taken from both receipts, a cost paid by
//     cheque and a duty.
// Keys from 60001, the drill-down's from 8191 (the store invoices hold 8001
// to 8010).

#include "db/Database.h"
#include "db/Decimal.h"
#include "db/DemoData.h"
#include "db/neighbours/DemoRows.h"
#include "invoices/InvoiceAmounts.h"
#include "invoices/demo/demo_parts.h"

#include <QHash>

namespace {

using demo::decimal;
using demo::siteKey;

using namespace db;
namespace demoparts = invoices::demoparts;
using demoparts::daysAgo;

const QVariant kTehran = siteKey(1);

void drillDown(Database &d, const demoparts::Basis &basis)
{
    const RecordSet &suppliers = basis.suppliers, &goods = basis.goods;
    const QVariant &warehouse = basis.warehouse;
    const char *received[] = {"30", "20"};
    for (int i = 0; i < 2; ++i) {
        const QString day = daysAgo(16 - i);
        demo::insert(d, QStringLiteral("Anbar.aSanad"),
                     {QStringLiteral("SanadSN"), QStringLiteral("Shomareh"), QStringLiteral("Date"), QStringLiteral("MoaserDate"),
                      QStringLiteral("TarakoneshID"), QStringLiteral("AnbarID"), QStringLiteral("TarafeSanadID"),
                      QStringLiteral("Vaziyat")},
                     {siteKey(8191 + i), 80001 + i, day, day, 1, warehouse, suppliers.value(0, u"TarafeSanadID"), 4});
        demo::insert(d, QStringLiteral("Anbar.aRadifeSanad"),
                     {QStringLiteral("RadifeSanadSN"), QStringLiteral("SanadID"), QStringLiteral("KalaID"),
                      QStringLiteral("MeghdareVaredeh")},
                     {siteKey(8191 + i), siteKey(8191 + i), goods.value(0, u"KalaSN"), decimal(received[i])});
    }

    const QString day = daysAgo(13);
    demo::insert(d, QStringLiteral("tFactor"),
                 {QStringLiteral("FactorSN"), QStringLiteral("KelvandarID"), QStringLiteral("NoeFactorID"),
                  QStringLiteral("FactorNO"), QStringLiteral("Date"), QStringLiteral("SaderKonandehID"),
                  QStringLiteral("TahvilGirandehID"), QStringLiteral("Res3f"), QStringLiteral("JameKol"),
                  QStringLiteral("Takhfif"), QStringLiteral("Mablagh"), QStringLiteral("Res4f"), QStringLiteral("Res5f"),
                  QStringLiteral("DateSabt")},
                 {siteKey(8191), kTehran, basis.type, QStringLiteral("PF-80001"), day, suppliers.value(0, u"PeymankarSN"),
                  suppliers.value(1, u"PeymankarSN"), day, decimal("4000000"), decimal("100000"), decimal("4210000"),
                  QStringLiteral("4"), QStringLiteral("104_زهرا محمدي"), day});
    const QVariant operation = d.scalar(QStringLiteral("SELECT MIN(NoeAmaliatSN) FROM tNoeAmaliat WHERE Res2f = 1"));
    demo::insert(d, QStringLiteral("tFactorHa"),
                 {QStringLiteral("FactorHaSN"), QStringLiteral("FactorID"), QStringLiteral("KalaID"),
                  QStringLiteral("VahedeSanjeshID"), QStringLiteral("Tedad"), QStringLiteral("GheymateVahed"),
                  QStringLiteral("NoeAmaliatID"), QStringLiteral("res2f")},
                 {siteKey(8191), siteKey(8191), goods.value(0, u"KalaSN"), goods.value(0, u"VahedeSanjeshID"), decimal("50"),
                  decimal("4000000"), operation, QStringLiteral("1")});
    // The first line on both receipts.
    for (int i = 0; i < 2; ++i)
        demo::insert(d, QStringLiteral("tFactorHaXSanad"),
                     {QStringLiteral("FactorHaXSanadSN"), QStringLiteral("FactorHaID"), QStringLiteral("RadifeSanadID"),
                      QStringLiteral("AnbarID"), QStringLiteral("Shomareh"), QStringLiteral("Date"), QStringLiteral("Meghdar"),
                      QStringLiteral("Res2f")},
                     {siteKey(8191 + i), siteKey(8191), siteKey(8191 + i), warehouse, QString::number(80001 + i), daysAgo(16 - i),
                      decimal(received[i]), QStringLiteral("1")});
    demo::insert(d, QStringLiteral("tHazinehFactor"),
                 {QStringLiteral("HazinehFactorSN"), QStringLiteral("FactorID"), QStringLiteral("HazinehID"),
                  QStringLiteral("Date"), QStringLiteral("NahvehPardakht"), QStringLiteral("ShomarehCheque"),
                  QStringLiteral("ChequeDate"), QStringLiteral("Mablagh"), QStringLiteral("Tozih")},
                 {siteKey(8191), siteKey(8191), d.scalar(QStringLiteral("SELECT MIN(HazinehSN) FROM tHazineh WHERE Res2f = 1 AND IN_Factor = 1")),
                  daysAgo(12), 1, QStringLiteral("80017"), daysAgo(12), decimal("250000"), QStringLiteral("حمل تا انبار مركزي")});
    demo::insert(d, QStringLiteral("tAvarezeFactor"),
                 {QStringLiteral("AvarezeFactorSN"), QStringLiteral("FactorID"), QStringLiteral("NoeAvarezID"),
                  QStringLiteral("Mablagh")},
                 {siteKey(8191), siteKey(8191), d.scalar(QStringLiteral("SELECT MIN(NoeAvarezSN) FROM tNoeAvarez")), decimal("234000")});
}

void fill(Database &d)
{
    const demoparts::Basis basis = demoparts::basis(d, kTehran, 2);
    if (!basis.complete(2))
        return;
    const RecordSet &suppliers = basis.suppliers, &goods = basis.goods;
    const QVariant &warehouse = basis.warehouse;
    const QVariant first = suppliers.value(0, u"PeymankarSN"), second = suppliers.value(1, u"PeymankarSN");
    const QVariant &type = basis.type;
    const QString receiptDay = daysAgo(12);

    // Final purchase receipts: number (its key), the supplier whose party
    // delivered, and the rows (key, goods, quantity).
    const struct {
        int number, supplier;
        struct {
            int serial, good;
            const char *quantity;
        } rows[2];
    } receipts[] = {{60001, 0, {{60001, 0, "100"}, {60002, 0, "10"}}},
                    {60002, 1, {{60003, 0, "40"}, {60004, 1, "5"}}},
                    {60003, 0, {{60005, 1, "2"}, {0, 0, nullptr}}}};
    QHash<int, int> receiptOfRow;
    for (const auto &r : receipts) {
        demo::insert(d, QStringLiteral("Anbar.aSanad"),
                     {QStringLiteral("SanadSN"), QStringLiteral("Shomareh"), QStringLiteral("Date"), QStringLiteral("MoaserDate"),
                      QStringLiteral("TarakoneshID"), QStringLiteral("AnbarID"), QStringLiteral("TarafeSanadID"),
                      QStringLiteral("Vaziyat")},
                     {siteKey(r.number), r.number, receiptDay, receiptDay, 1, warehouse, suppliers.value(r.supplier, u"TarafeSanadID"), 4});
        for (const auto &row : r.rows) {
            if (!row.quantity)
                continue;
            receiptOfRow.insert(row.serial, r.number);
            demo::insert(d, QStringLiteral("Anbar.aRadifeSanad"),
                         {QStringLiteral("RadifeSanadSN"), QStringLiteral("SanadID"), QStringLiteral("KalaID"),
                          QStringLiteral("MeghdareVaredeh")},
                         {siteKey(row.serial), siteKey(r.number), goods.value(row.good, u"KalaSN"), decimal(row.quantity)});
        }
    }

    const auto invoice = [&](int serial, const QVariant &family, const QVariant &supplier, int status, int daysBack,
                             const char *total) {
        const QString day = daysAgo(daysBack);
        demo::insert(d, QStringLiteral("tFactor"),
                     {QStringLiteral("FactorSN"), QStringLiteral("KelvandarID"), QStringLiteral("NoeFactorID"),
                      QStringLiteral("FactorNO"), QStringLiteral("Date"), QStringLiteral("SaderKonandehID"),
                      QStringLiteral("Res3f"), QStringLiteral("JameKol"), QStringLiteral("Takhfif"), QStringLiteral("Mablagh"),
                      QStringLiteral("Res2f"), QStringLiteral("Res4f"), QStringLiteral("Res5f"), QStringLiteral("DateSabt")},
                     {siteKey(serial), kTehran, type, QStringLiteral("PF-%1").arg(serial), day, supplier, day, decimal(total), decimal("0"),
                      decimal(total), family, QString::number(status), QStringLiteral("104_زهرا محمدي"), day});
    };
    const RecordSet operations = d.query(QStringLiteral("SELECT NoeAmaliatSN FROM tNoeAmaliat WHERE Res2f = 1 ORDER BY NoeAmaliatSN LIMIT 2"));
    const QVariant operation = operations.rowCount() > 0 ? operations.value(0, u"NoeAmaliatSN") : QVariant();
    const auto line = [&](int serial, int header, int good, const char *quantity, const char *fee, const char *amount,
                          const char *mode) {
        demo::insert(d, QStringLiteral("tFactorHa"),
                     {QStringLiteral("FactorHaSN"), QStringLiteral("FactorID"), QStringLiteral("KalaID"),
                      QStringLiteral("VahedeSanjeshID"), QStringLiteral("Tedad"), QStringLiteral("Fee"),
                      QStringLiteral("GheymateVahed"), QStringLiteral("NoeAmaliatID"), QStringLiteral("res2f")},
                     {siteKey(serial), siteKey(header), goods.value(good, u"KalaSN"), goods.value(good, u"VahedeSanjeshID"), decimal(quantity),
                      *fee ? decimal(fee) : QVariant(), *amount ? decimal(amount) : QVariant(),
                      // A line of several operations keeps none of its own.
                      *mode == '2' ? QVariant() : operation, QString::fromLatin1(mode)});
    };
    const auto link = [&](int serial, int factorLine, int receiptRow, const char *quantity) {
        demo::insert(d, QStringLiteral("tFactorHaXSanad"),
                     {QStringLiteral("FactorHaXSanadSN"), QStringLiteral("FactorHaID"), QStringLiteral("RadifeSanadID"),
                      QStringLiteral("AnbarID"), QStringLiteral("Shomareh"), QStringLiteral("Date"), QStringLiteral("Meghdar"),
                      QStringLiteral("Res2f")},
                     {siteKey(serial), siteKey(factorLine), siteKey(receiptRow), warehouse, QString::number(receiptOfRow.value(receiptRow)),
                      receiptDay, decimal(quantity),
                      QStringLiteral("1")});
    };
    const auto cost = [&](int serial, int header, const char *amount, const char16_t *note) {
        demo::insert(d, QStringLiteral("tHazinehFactor"),
                     {QStringLiteral("HazinehFactorSN"), QStringLiteral("FactorID"), QStringLiteral("HazinehID"),
                      QStringLiteral("Date"), QStringLiteral("NahvehPardakht"), QStringLiteral("Mablagh"), QStringLiteral("Tozih")},
                     {siteKey(serial), siteKey(header),
                      d.scalar(QStringLiteral("SELECT MIN(HazinehSN) FROM tHazineh WHERE Res2f = 1 AND IN_Factor = 1")),
                      daysAgo(10), 1, decimal(amount), QString::fromUtf16(note)});
    };
    const auto duty = [&](int serial, int header, const char *amount) {
        demo::insert(d, QStringLiteral("tAvarezeFactor"),
                     {QStringLiteral("AvarezeFactorSN"), QStringLiteral("FactorID"), QStringLiteral("NoeAvarezID"),
                      QStringLiteral("Mablagh")},
                     {siteKey(serial), siteKey(header), d.scalar(QStringLiteral("SELECT MIN(NoeAvarezSN) FROM tNoeAvarez")), decimal(amount)});
    };
    const QVariant purchase;
    invoice(60001, purchase, first, 4, 11, "60000");
    line(60001, 60001, 0, "60", "1000", "60000", "1");
    link(60001, 60001, 60001, "60");
    cost(60001, 60001, "2500000", u"حمل تا انبار");
    duty(60001, 60001, "3600");
    invoice(60002, purchase, second, 4, 10, "58000");
    line(60002, 60002, 0, "40", "1200", "48000", "1");
    line(60003, 60002, 1, "5", "2000", "10000", "1");
    link(60002, 60002, 60003, "40");
    link(60004, 60003, 60004, "5");
    cost(60002, 60002, "1800000", u"بيمه حمل");
    duty(60002, 60002, "3480");
    invoice(60003, purchase, first, 1, 9, "16500");
    line(60004, 60003, 0, "15", "1100", "16500", "1");
    link(60003, 60004, 60001, "10");
    invoice(60004, purchase, first, 4, 8, "3000000");
    line(60005, 60004, 1, "2", "", "", "2");
    link(60005, 60005, 60005, "2");
    const char *amounts[] = {"2000000", "1000000"};
    for (int i = 0; i < operations.rowCount(); ++i)
        demo::insert(d, QStringLiteral("tFactorHaAmaliat"),
                     {QStringLiteral("FactorHaAmaliatSN"), QStringLiteral("FactorHaID"), QStringLiteral("NoeAmaliatID"),
                      QStringLiteral("Mablagh")},
                     {siteKey(60001 + i), siteKey(60005), operations.value(i, u"NoeAmaliatSN"), decimal(amounts[i])});
    invoice(60005, QStringLiteral("1"), first, 4, 7, "3300");
    line(60006, 60005, 0, "3", "", "3300", "1");
    invoice(60006, QStringLiteral("2"), first, 4, 6, "3800");
    line(60007, 60006, 0, "4", "950", "", "7");
    // Made final with the accountant's fund, its line allocated whole.
    d.exec(QStringLiteral("UPDATE tFactor SET FundId = ? WHERE FactorSN = ?"), {siteKey(2), siteKey(60006)});
    demo::insert(d, QStringLiteral("tReceiver"),
                 {QStringLiteral("ReceiverID"), QStringLiteral("FactorHaID"), QStringLiteral("CostCenterID"), QStringLiteral("qnty")},
                 {siteKey(60007), siteKey(60007), d.scalar(QStringLiteral("SELECT MIN(CostID) FROM vw_Cost")), decimal("4")});
    invoice(60007, QStringLiteral("3"), first, 1, 5, "700");
    line(60008, 60007, 0, "1", "", "700", "1");
    drillDown(d, basis);
    // Each payable as the program stores it: the lines less the discount,
    // plus the duties.
    for (int serial : {60001, 60002, 60003, 60004, 60005, 60006, 60007, 8191})
        invoices::amounts::refreshPayable(d, Key::fromVariant(siteKey(serial)).value());
}

// After the purchase invoices (301).
const bool registered = db::DemoData::add({342, QStringLiteral("invoice report demo"), fill});

} // namespace
