// Demo of the invoice drill-down reports, in the Tehran unit this year:
//   - two final receipts 80001 and 80002 of the first supplier's party, 30
//     and 20 of one goods;
//   - PF-80001 (final) of the first supplier, the second holding its
//     economic code: a line of 50 taken from both receipts, a cost paid by
//     cheque and a duty.
// From "ليست تامين كنندگان" the first supplier lists it among its invoices,
// the second too; its printed form "فاكتور" shows the line's two receipts.
// Keys from 8191 (the store invoices hold 8001 to 8010).

#include "db/Database.h"
#include "db/Decimal.h"
#include "db/DemoData.h"
#include "db/neighbours/DemoRows.h"
#include "invoices/demo_parts.h"

namespace {

using namespace db;
using invoices::demoparts::daysAgo;
using invoices::demoparts::partySuppliers;

// The site is fixed here, so all keys of this demo belong to site 101 and differ by serial alone.
QVariant k(int serial) { return demo::key(serial, 101); }
// The text has to be a valid number, as the parse result is unwrapped without a check; it is meant
// for the literals below.
QVariant dec(const char *text) { return QVariant::fromValue(Decimal::parse(QString::fromLatin1(text)).value()); }

const QVariant kTehran = k(1);

// Writes the receipts first, then the invoice head, its line, the links from the line to the
// receipts, and last the cost and the duty, so that each row refers to rows already there. The
// serials start again at 8191 in each table.
void fill(Database &d)
{
    // Row 0 serves as the party of the receipts and the issuer of the invoice, row 1 as the
    // supplier in TahvilGirandehID, so two rows are needed.
    const RecordSet suppliers = partySuppliers(d, kTehran);
    const RecordSet goods = d.query(QStringLiteral("SELECT KalaSN, VahedeSanjeshID FROM Anbar.aKala ORDER BY KalaSN LIMIT 1"));
    const QVariant warehouse = d.scalar(QStringLiteral("SELECT MIN(AnbarSN) FROM Anbar.aAnbar WHERE ISPeymankari = 0"));
    // Restricted to types the unit has enabled, so that the invoice does not get a type switched
    // off for Tehran.
    const QVariant type = d.scalar(QStringLiteral("SELECT MIN(NoeFactorID) FROM tNoeFactorXKelvandar WHERE KelvandarID = ?"
                                                  " AND Disabled = 0"),
                                   {kTehran});
    // Comes before any insert: if a base row is missing, the demo leaves no half-written receipts
    // behind.
    if (suppliers.rowCount() < 2 || goods.rowCount() < 1 || warehouse.isNull() || type.isNull())
        return;

    // Used twice, for the receipt lines and for the quantities linked to the invoice line. Their
    // sum, 30 + 20, must stay equal to the 50 written as the line's Tedad.
    const char *received[] = {"30", "20"};
    for (int i = 0; i < 2; ++i) {
        // Gives 16 and 15 days ago. The invoice follows at 13 and the cost at 12, so the documents
        // stand in their natural order.
        const QString day = daysAgo(16 - i);
        // The key and the printed number run side by side: 8191 goes with 80001 and 8192 with
        // 80002. The links below repeat the same number and date, so change them together.
        demo::insert(d, QStringLiteral("Anbar.aSanad"),
                     {QStringLiteral("SanadSN"), QStringLiteral("Shomareh"), QStringLiteral("Date"), QStringLiteral("MoaserDate"),
                      QStringLiteral("TarakoneshID"), QStringLiteral("AnbarID"), QStringLiteral("TarafeSanadID"),
                      QStringLiteral("Vaziyat")},
                     {k(8191 + i), 80001 + i, day, day, 1, warehouse, suppliers.value(0, u"TarafeSanadID"), 4});
        // Each receipt has one line, which takes the receipt's own serial; the links rely on this
        // when they use k(8191 + i) as RadifeSanadID.
        demo::insert(d, QStringLiteral("Anbar.aRadifeSanad"),
                     {QStringLiteral("RadifeSanadSN"), QStringLiteral("SanadID"), QStringLiteral("KalaID"),
                      QStringLiteral("MeghdareVaredeh")},
                     {k(8191 + i), k(8191 + i), goods.value(0, u"KalaSN"), dec(received[i])});
    }

    const QString day = daysAgo(13);
    // The payable is worked out by hand from the rows below: 4000000 less the discount of 100000,
    // plus the cost of 250000 and the duty of 60000, makes 4210000. Changing one of these amounts
    // means changing Mablagh too.
    demo::insert(d, QStringLiteral("tFactor"),
                 {QStringLiteral("FactorSN"), QStringLiteral("KelvandarID"), QStringLiteral("NoeFactorID"),
                  QStringLiteral("FactorNO"), QStringLiteral("Date"), QStringLiteral("SaderKonandehID"),
                  QStringLiteral("TahvilGirandehID"), QStringLiteral("Res3f"), QStringLiteral("JameKol"),
                  QStringLiteral("Takhfif"), QStringLiteral("Mablagh"), QStringLiteral("Res4f"), QStringLiteral("Res5f"),
                  QStringLiteral("DateSabt")},
                 {k(8191), kTehran, type, QStringLiteral("PF-80001"), day, suppliers.value(0, u"PeymankarSN"),
                  suppliers.value(1, u"PeymankarSN"), day, dec("4000000"), dec("100000"), dec("4210000"),
                  QStringLiteral("4"), QStringLiteral("104_زهرا محمدي"), day});
    const QVariant operation = d.scalar(QStringLiteral("SELECT MIN(NoeAmaliatSN) FROM tNoeAmaliat WHERE Res2f = 1"));
    // GheymateVahed holds 4000000, the same as the head's JameKol: it is the amount of the whole
    // line, not of one of its 50 units.
    demo::insert(d, QStringLiteral("tFactorHa"),
                 {QStringLiteral("FactorHaSN"), QStringLiteral("FactorID"), QStringLiteral("KalaID"),
                  QStringLiteral("VahedeSanjeshID"), QStringLiteral("Tedad"), QStringLiteral("GheymateVahed"),
                  QStringLiteral("NoeAmaliatID"), QStringLiteral("res2f")},
                 {k(8191), k(8191), goods.value(0, u"KalaSN"), goods.value(0, u"VahedeSanjeshID"), dec("50"),
                  dec("4000000"), operation, QStringLiteral("1")});
    // The first line on both receipts.
    for (int i = 0; i < 2; ++i)
        demo::insert(d, QStringLiteral("tFactorHaXSanad"),
                     {QStringLiteral("FactorHaXSanadSN"), QStringLiteral("FactorHaID"), QStringLiteral("RadifeSanadID"),
                      QStringLiteral("AnbarID"), QStringLiteral("Shomareh"), QStringLiteral("Date"), QStringLiteral("Meghdar"),
                      QStringLiteral("Res2f")},
                     {k(8191 + i), k(8191), k(8191 + i), warehouse, QString::number(80001 + i), daysAgo(16 - i),
                      dec(received[i]), QStringLiteral("1")});
    // The cheque bears the same date as the cost, one day after the invoice. Its 250000 is already
    // counted in the head's Mablagh.
    demo::insert(d, QStringLiteral("tHazinehFactor"),
                 {QStringLiteral("HazinehFactorSN"), QStringLiteral("FactorID"), QStringLiteral("HazinehID"),
                  QStringLiteral("Date"), QStringLiteral("NahvehPardakht"), QStringLiteral("ShomarehCheque"),
                  QStringLiteral("ChequeDate"), QStringLiteral("Mablagh"), QStringLiteral("Tozih")},
                 {k(8191), k(8191), d.scalar(QStringLiteral("SELECT MIN(HazinehSN) FROM tHazineh WHERE Res2f = 1 AND IN_Factor = 1")),
                  daysAgo(12), 1, QStringLiteral("80017"), daysAgo(12), dec("250000"), QStringLiteral("حمل تا انبار مركزي")});
    // The last part of the payable; without these 60000 the head's 4210000 would not agree with
    // its parts.
    demo::insert(d, QStringLiteral("tAvarezeFactor"),
                 {QStringLiteral("AvarezeFactorSN"), QStringLiteral("FactorID"), QStringLiteral("NoeAvarezID"),
                  QStringLiteral("Mablagh")},
                 {k(8191), k(8191), d.scalar(QStringLiteral("SELECT MIN(NoeAvarezSN) FROM tNoeAvarez")), dec("60000")});
}

// After the purchase invoices (301) and the invoice report demo (342).
const bool registered = db::DemoData::add({440, QStringLiteral("invoice drill-down demo"), fill});

} // namespace
