// Demo of a purchase request row followed to the warehouse: the approved
// request made from warehouse rows (type 5) is ordered in full from the
// trading supplier by a final order (number 290) with its purchase permit;
// a final receipt (292) brings 120 in through the permit row, a temporary
// one (293) 50 more that do not count yet; a final invoice (291) of the
// raw-materials type invoices the 120 received and is linked to that
// receipt row. The plain purchase requests' rows are ordered, invoiced and
// closed by the follow-up, order and invoice demos. Keys from 51001.

#include "db/Database.h"
#include "db/Decimal.h"
#include "db/DemoData.h"
#include "db/JalaliCalendar.h"
#include "db/neighbours/Anbar/TransactionKinds.h"
#include "db/neighbours/DemoRows.h"
#include "platform/os/Clock.h"
#include "requests/RequestRules.h"

#include <algorithm>

namespace {

using demo::insert;
using demo::decimal;
using demo::siteKey;

// These rows are not created here, only referred to, so they must exist already. kTrading is the
// supplier on the order, the permit and the invoice, and its tPeymankar row also supplies the
// party of the receipts.
const QVariant kTehran = siteKey(1), kTrading = siteKey(9), kRawMaterialsType = siteKey(52001);
// The two fours are separate codes: one goes into Res2f of the order, the other into Vaziyat of a
// warehouse document.
constexpr int kFinalOrder = 4, kFinalDocument = 4, kTemporaryDocument = 1;
// The number before the underscore is the same 104 that is written as the user of the order and
// its permit.
const QString kBuyer = QStringLiteral("104_زهرا محمدي");

// Follows one request row through order, permit, receipts and invoice. Serial 51001 is reused in
// each table, so the same key means a different record depending on the column it stands in.
void fill(db::Database &d)
{
    // Only the first result is used, the open row with the lowest key. For the row that
    // demo_fromrows.cpp writes, 200 are approved.
    const db::RecordSet row = d.query(
        QStringLiteral("SELECT r.DarkhastHaSN, r.KalaID, r.KalaName, r.VahedeSanjeshID, r.TedadTasvib, r.AnbarID, r.res5f,"
                       " h.TasvibKonandehDate FROM tDarkhastHa r INNER JOIN tDarkhast h ON h.DarkhastSN = r.DarkhastID"
                       " WHERE h.DarkhastType = ? AND h.Vaziat = ? AND r.TavaghofeSefaresh = 0 ORDER BY r.DarkhastHaSN"),
        {int(requests::PurchaseFromRows), int(requests::Approved)});
    // Without such a row nothing is inserted, not even the order header.
    if (row.isEmpty())
        return;
    const int today = jalali::dayNumber(jalali::fromQDate(os::Clock::today()));
    const auto approvedOn = jalali::parse8(row.text(0, u"TasvibKonandehDate"));
    // When the approval date cannot be parsed, today stands in for it, and day() then gives today
    // for every step.
    const int approved = approvedOn ? jalali::dayNumber(*approvedOn) : today;
    // Days are counted from the approval and never pass today. Approved 27 days ago, day(9) is 18
    // days ago; approved 3 days ago, days 5, 7 and 9 all become today, so the steps still do not
    // run backwards.
    const auto day = [&](int n) { return jalali::compose8(jalali::fromDayNumber(std::min(today, approved + n))); };
    const QVariant goods = row.value(0, u"KalaID"), unit = row.value(0, u"VahedeSanjeshID");
    // MIN picks one fixed operation out of those marked; the order line and the invoice line share
    // it.
    const QVariant operation = d.scalar(QStringLiteral("SELECT MIN(NoeAmaliatSN) FROM tNoeAmaliat WHERE Res2f = 1"));

    // The order and its purchase permit.
    insert(d, QStringLiteral("tSefaresh"),
           {QStringLiteral("SefareshSN"), QStringLiteral("SefareshNO"), QStringLiteral("KelvandarID"), QStringLiteral("Date"),
            QStringLiteral("PeymankarID"), QStringLiteral("MamooreKharidName"), QStringLiteral("NoeSefaresh"),
            QStringLiteral("Res2f"), QStringLiteral("Res3f"), QStringLiteral("Res5f"), QStringLiteral("IUserid"),
            QStringLiteral("IDate")},
           {siteKey(51001), QStringLiteral("290"), kTehran, day(1), kTrading, QStringLiteral("زهرا محمدي"), 0, kFinalOrder, kBuyer,
            day(1), 104, day(1)});
    // Orders the full approved quantity. DarkhastHaID is the link back to the request row, and the
    // unit price of 1120000 is the one the invoice repeats.
    insert(d, QStringLiteral("tSefareshHa"),
           {QStringLiteral("SefareshHaSN"), QStringLiteral("SefareshID"), QStringLiteral("DarkhastHaID"), QStringLiteral("KalaID"),
            QStringLiteral("KalaName"), QStringLiteral("VahedeSanjeshID"), QStringLiteral("Tedad"), QStringLiteral("NoeAmaliatID"),
            QStringLiteral("Gheymat"), QStringLiteral("Res3f"), QStringLiteral("Res5f"), QStringLiteral("IUserid"),
            QStringLiteral("IDate")},
           {siteKey(51001), siteKey(51001), row.value(0, u"DarkhastHaSN"), goods, row.value(0, u"KalaName"), unit,
            row.value(0, u"TedadTasvib"), operation, decimal("1120000"), kBuyer, day(1), 104, day(1)});
    // The permit hangs on the order through SefareshID, and both receipts name it in BarnamehID.
    insert(d, QStringLiteral("Anbar.aBarnameh"),
           {QStringLiteral("BarnamehSN"), QStringLiteral("SefareshID"), QStringLiteral("KelvandarID"),
            QStringLiteral("PeymankarID"), QStringLiteral("Date"), QStringLiteral("UserID")},
           {siteKey(51001), siteKey(51001), kTehran, kTrading, day(1), 104});
    // This row ties the permit to the order line. The receipt rows point here and not to the
    // order, so the way from a receipt back to the request runs through it.
    insert(d, QStringLiteral("Anbar.aRadifeBarnameh"),
           {QStringLiteral("RadifeBarnamehSN"), QStringLiteral("BarnamehID"), QStringLiteral("SefareshHaID"),
            QStringLiteral("KalaID"), QStringLiteral("VahedeSanjeshID"), QStringLiteral("Tedad")},
           {siteKey(51001), siteKey(51001), siteKey(51001), goods, unit, row.value(0, u"TedadTasvib")});

    // The receipts through the permit row: 120 final, 50 still temporary.
    const QVariant party = d.scalar(QStringLiteral("SELECT TarafeSanadID FROM tPeymankar WHERE PeymankarSN = ?"), {kTrading});
    // Of 200 ordered, the final receipt covers 120, leaving 80; counting the temporary 50 as well
    // would leave 30.
    const struct {
        int serial, number, day, status;
        const char *quantity;
    } receipts[] = {{51001, 292, 5, kFinalDocument, "120"}, {51002, 293, 9, kTemporaryDocument, "50"}};
    for (const auto &r : receipts) {
        // Warehouse and warehouse kind come from the request row, so the goods arrive where they
        // were asked for.
        insert(d, QStringLiteral("Anbar.aSanad"),
               {QStringLiteral("SanadSN"), QStringLiteral("Shomareh"), QStringLiteral("Date"), QStringLiteral("MoaserDate"),
                QStringLiteral("TarakoneshID"), QStringLiteral("NoeAnbarID"), QStringLiteral("AnbarID"),
                QStringLiteral("TarafeSanadID"), QStringLiteral("Vaziyat"), QStringLiteral("BarnamehID")},
               {siteKey(r.serial), r.number, day(r.day), day(r.day), int(warehouse::PurchaseReceipt), row.value(0, u"res5f"),
                row.value(0, u"AnbarID"), party, r.status, siteKey(51001)});
        // The row has no status of its own. Whether its quantity is final has to be read from
        // Vaziyat in the header, which has the same serial.
        insert(d, QStringLiteral("Anbar.aRadifeSanad"),
               {QStringLiteral("RadifeSanadSN"), QStringLiteral("SanadID"), QStringLiteral("KalaID"),
                QStringLiteral("MeghdareVaredeh"), QStringLiteral("RadifeBarnamehID")},
               {siteKey(r.serial), siteKey(r.serial), goods, decimal(r.quantity), siteKey(51001)});
    }

    // The invoice of what came in, linked to the final receipt row.
    insert(d, QStringLiteral("tFactor"),
           {QStringLiteral("FactorSN"), QStringLiteral("KelvandarID"), QStringLiteral("NoeFactorID"), QStringLiteral("FactorNO"),
            QStringLiteral("Date"), QStringLiteral("SaderKonandehID"), QStringLiteral("Res3f"), QStringLiteral("JameKol"),
            QStringLiteral("Takhfif"), QStringLiteral("Mablagh"), QStringLiteral("darsadehazineh"), QStringLiteral("Res4f"),
            QStringLiteral("Res5f"), QStringLiteral("DateSabt")},
           {siteKey(51001), kTehran, kRawMaterialsType, QStringLiteral("291"), day(7), kTrading, day(7), decimal("134400000"), decimal("0"),
            decimal("134400000"), decimal("0"), QStringLiteral("4"), kBuyer, day(7)});
    // Fee is the price of one unit, while GheymateVahed holds the line total: 120 times 1120000 is
    // 134400000. The invoice header repeats that total in JameKol and Mablagh, as the discount is
    // 0, so a change of quantity or price must reach all three.
    insert(d, QStringLiteral("tFactorHa"),
           {QStringLiteral("FactorHaSN"), QStringLiteral("FactorID"), QStringLiteral("SefareshHaID"), QStringLiteral("KalaID"),
            QStringLiteral("VahedeSanjeshID"), QStringLiteral("Tedad"), QStringLiteral("Fee"), QStringLiteral("GheymateVahed"),
            QStringLiteral("NoeAmaliatID"), QStringLiteral("res2f")},
           {siteKey(51001), siteKey(51001), siteKey(51001), goods, unit, decimal("120"), decimal("1120000"), decimal("134400000"), operation,
            QStringLiteral("1")});
    // Names receipt row 51001 and copies its number 292, its day 5 and its quantity 120. These
    // values must stay equal to the first entry of receipts; the temporary receipt 293 gets no
    // link.
    insert(d, QStringLiteral("tFactorHaXSanad"),
           {QStringLiteral("FactorHaXSanadSN"), QStringLiteral("FactorHaID"), QStringLiteral("RadifeSanadID"),
            QStringLiteral("AnbarID"), QStringLiteral("Shomareh"), QStringLiteral("Date"), QStringLiteral("Meghdar"),
            QStringLiteral("Res2f")},
           {siteKey(51001), siteKey(51001), siteKey(51001), row.value(0, u"AnbarID"), QStringLiteral("292"), day(5), decimal("120"),
            QStringLiteral("1")});
}

// After the purchase invoices' types (301) and the exit permits (313).
const bool registered = db::DemoData::add({314, QStringLiteral("request row orders"), fill});

} // namespace
