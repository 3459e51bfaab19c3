// Demo petty cash of the Tehran unit: petty-cash invoices (family 1) of
// the services type, three final, one temporary and one set void by hand,
// each with one line; and settlements numbered 350 (final, one invoice),
// 351 (temporary, one invoice) and 352 (void, the final purchase invoice
// PF-52001, free again). The final invoice TF-62005 stands on none, ready
// to be added. Keys from 62001.

#include "db/Database.h"
#include "db/Decimal.h"
#include "db/DemoData.h"
#include "db/ServerToday.h"
#include "db/neighbours/DemoRows.h"

namespace {

using demo::decimal;
using demo::siteKey;

using namespace db;

// The unit, supplier and invoice type shared by all the invoices below. fill checks that the type
// exists, but not the unit or the supplier.
const QVariant kTehran = siteKey(1), kSupplier = siteKey(2), kServices = siteKey(52002);

// Inserts each invoice with its line, then the settlements that refer to them by serial. All keys
// are fixed, so the rows are meant to be added once.
void fill(Database &d)
{
    // The third good by key; with fewer than three goods the result is empty and the demo adds
    // nothing.
    const RecordSet goods = d.query(QStringLiteral("SELECT KalaSN, VahedeSanjeshID FROM Anbar.aKala ORDER BY KalaSN LIMIT 1 OFFSET 2"));
    // Both checks come before the first insert, so a missing good or invoice type leaves no
    // half-made demo behind.
    if (goods.isEmpty() || d.scalar(QStringLiteral("SELECT COUNT(*) FROM tNoeFactor WHERE NoeFactorSN = ?"), {kServices}).toInt() == 0)
        return;
    // Read once, so that every invoice and settlement carries the same day.
    const QString day = db::clockToday();
    // Names and values are paired by position: a column added or moved here needs the same change
    // in the value list of the loop below.
    const QStringList headerCols{QStringLiteral("FactorSN"),  QStringLiteral("KelvandarID"), QStringLiteral("NoeFactorID"),
                                 QStringLiteral("FactorNO"),  QStringLiteral("Date"),        QStringLiteral("SaderKonandehID"),
                                 QStringLiteral("Res3f"),     QStringLiteral("JameKol"),     QStringLiteral("Takhfif"),
                                 QStringLiteral("Mablagh"),   QStringLiteral("Res2f"),       QStringLiteral("Res4f"),
                                 QStringLiteral("Res5f"),     QStringLiteral("DateSabt")};
    const QStringList lineCols{QStringLiteral("FactorHaSN"), QStringLiteral("FactorID"), QStringLiteral("KalaID"),
                               QStringLiteral("VahedeSanjeshID"), QStringLiteral("Tedad"), QStringLiteral("GheymateVahed"),
                               QStringLiteral("Res1f")};
    // The serial serves as the key of the header, the key of its only line and the number in the
    // invoice's TF- name. A second line on an invoice would need a key of its own.
    struct Invoice {
        int serial, status;
        const char *amount;
        const char16_t *goodsName;
    };
    // Status 4 is final, 1 temporary and 6 void.
    const Invoice invoices[] = {
        {62001, 4, "2500000", u"لوازم التحرير"},   {62002, 4, "1800000", u"تعمير چاپگر"},
        {62003, 1, "950000", u"پذيرايي جلسه"},     {62004, 6, "400000", u"پيك شهري (ابطال)"},
        {62005, 4, "3200000", u"قطعات يدكي تاسيسات"},
    };
    for (const Invoice &i : invoices) {
        // With no discount, the total and the payable amount are the same: TF-62001 has 2500000, 0
        // and 2500000. The status goes in as text here, but as a number in the settlements.
        demo::insert(d, QStringLiteral("tFactor"), headerCols,
                     {siteKey(i.serial), kTehran, kServices, QStringLiteral("TF-%1").arg(i.serial), day, kSupplier, day, decimal(i.amount),
                      decimal("0"), decimal(i.amount), QStringLiteral("1"), QString::number(i.status), QStringLiteral("106_فاطمه موسوي"),
                      day});
        // The quantity is 1, so the line amount equals the invoice amount and the two agree.
        demo::insert(d, QStringLiteral("tFactorHa"), lineCols,
                     {siteKey(i.serial), siteKey(i.serial), goods.value(0, u"KalaSN"), goods.value(0, u"VahedeSanjeshID"), decimal("1"),
                      decimal(i.amount), QString::fromUtf16(i.goodsName)});
    }
    // The invoice field holds a bare serial, which siteKey turns into the key when the row is
    // inserted.
    struct Settlement {
        int serial, number, status, invoice;
        const char16_t *note;
    };
    // Invoice 52001 is not made here, so the purchase invoices must already be in place. Serial
    // 62005 is left out on purpose, and so is the temporary 62003.
    const Settlement settlements[] = {
        {62001, 350, 4, 62001, u"تنخواه آذر"},
        {62002, 351, 1, 62002, u"تنخواه دي"},
        {62003, 352, 6, 52001, u"ثبت اشتباه"},
    };
    for (const Settlement &s : settlements) {
        demo::insert(d, QStringLiteral("tTankhah"),
                     {QStringLiteral("TankhahSN"), QStringLiteral("TankhahNo"), QStringLiteral("TankhahDate"),
                      QStringLiteral("KelvandarID"), QStringLiteral("Vaziyat"), QStringLiteral("Tozih")},
                     {siteKey(s.serial), QString::number(s.number), day, kTehran, s.status, QString::fromUtf16(s.note)});
        // One invoice per settlement, which lets the settlement's serial double as the key of this
        // row.
        demo::insert(d, QStringLiteral("tTankhahHa"),
                     {QStringLiteral("TankhahHaSN"), QStringLiteral("TankhahID"), QStringLiteral("FactorID")},
                     {siteKey(s.serial), siteKey(s.serial), siteKey(s.invoice)});
    }
}

// After the purchase invoices (301).
const bool registered = db::DemoData::add({351, QStringLiteral("petty cash"), fill});

} // namespace
