// Demo unit petty-cash invoices of the Tehran unit: TU-70001 (family 2,
// final with the accountant's fund, on the final settlement 390), TU-70002
// (family 2, temporary), TE-70003 (family 3, final, on no settlement) and
// TE-70004 (family 3, temporary), each with one line of the services type
// allocated to the unit's cost centre. Keys from 70001.

#include "db/Database.h"
#include "db/Decimal.h"
#include "db/DemoData.h"
#include "db/ServerToday.h"
#include "db/neighbours/DemoRows.h"

namespace {

using demo::decimal;
using demo::siteKey;

using namespace db;

// The supplier and the fund share serial 2 without a clash, since one goes to SaderKonandehID and
// the other to FundId.
const QVariant kTehran = siteKey(1), kSupplier = siteKey(2), kServices = siteKey(52002), kAccountantsFund = siteKey(2);

void fill(Database &d)
{
    // Takes the fourth goods by key. With fewer than four goods the result is empty and the check
    // below ends the fill.
    const RecordSet goods = d.query(QStringLiteral("SELECT KalaSN, VahedeSanjeshID FROM Anbar.aKala ORDER BY KalaSN LIMIT 1 OFFSET 3"));
    // MIN over no rows gives NULL, not an empty result, hence the isNull test.
    const QVariant costCentre = d.scalar(QStringLiteral("SELECT MIN(CostID) FROM vw_Cost"));
    // All that the rows depend on is checked before the first insert, so the demo is written whole
    // or not at all.
    if (goods.isEmpty() || costCentre.isNull()
        || d.scalar(QStringLiteral("SELECT COUNT(*) FROM tNoeFactor WHERE NoeFactorSN = ?"), {kServices}).toInt() == 0)
        return;
    const QString day = db::clockToday();
    struct Invoice {
        int serial;
        // Kept as text because it is stored so in Res2f; it also picks the number's prefix and the
        // column names.
        const char *family;
        int status;
        const char *quantity, *price;
        // The location may be null, as in both family 3 rows, and is then stored as NULL.
        const char *code, *location;   // res2f and Res4f of the line
        const char16_t *goodsName;
    };
    // The two final invoices differ on purpose: 70001 is put on the settlement after the loop,
    // 70003 is not.
    const Invoice invoices[] = {
        {70001, "2", 4, "2", "4500000", "L01", "A03", u"رايانه همراه"},
        {70002, "2", 1, "3", "850000", "L03", "A02", u"صندلي اداري"},
        {70003, "3", 4, "1", "1200000", "H01", nullptr, u"پذيرايي بازديد"},
        {70004, "3", 1, "1", "640000", "H02", nullptr, u"كرايه حمل"},
    };
    for (const Invoice &i : invoices) {
        const bool expense = QLatin1String(i.family) == QLatin1String("3");
        // Multiplied as decimals: 70001 gives 2 * 4500000 = 9000000 and 70002 gives 3 * 850000 =
        // 2550000.
        const Decimal amount = Decimal::parse(QString::fromLatin1(i.quantity)).value() * Decimal::parse(QString::fromLatin1(i.price)).value();
        // In family 3 the price already stands for the whole line and is not multiplied. Both such
        // rows have quantity 1, so a larger quantity there would not raise the total.
        const QVariant total = expense ? decimal(i.price) : QVariant::fromValue(amount);
        const QString number = QStringLiteral("%1-%2").arg(expense ? QStringLiteral("TE") : QStringLiteral("TU")).arg(i.serial);
        // Family 3 keeps its total and discount in JameKol and Takhfif, family 2 in TotalPrice and
        // Discount. The discount is 0, so the same total also fits Mablagh and Price. Invoices
        // that are not final get a null fund that still has the Key type.
        demo::insert(d, QStringLiteral("tFactor"),
                     {QStringLiteral("FactorSN"), QStringLiteral("KelvandarID"), QStringLiteral("NoeFactorID"), QStringLiteral("FactorNO"),
                      QStringLiteral("Date"), QStringLiteral("SaderKonandehID"), QStringLiteral("Res3f"),
                      expense ? QStringLiteral("JameKol") : QStringLiteral("TotalPrice"),
                      expense ? QStringLiteral("Takhfif") : QStringLiteral("Discount"), QStringLiteral("Mablagh"),
                      QStringLiteral("Price"), QStringLiteral("Res2f"), QStringLiteral("Res4f"), QStringLiteral("FundId"),
                      QStringLiteral("Res5f"), QStringLiteral("DateSabt")},
                     {siteKey(i.serial), kTehran, kServices, number, day, kSupplier, day, total, decimal("0"), total, total,
                      QString::fromLatin1(i.family), QString::number(i.status),
                      i.status == 4 ? kAccountantsFund : QVariant(QMetaType::fromType<Key>()), QStringLiteral("106_فاطمه موسوي"), day});
        // Head and line share one serial, which works because they are in different tables and
        // each invoice has a single line. All four lines use the same goods; what tells them apart
        // is the name in Res1f.
        demo::insert(d, QStringLiteral("tFactorHa"),
                     {QStringLiteral("FactorHaSN"), QStringLiteral("FactorID"), QStringLiteral("KalaID"), QStringLiteral("VahedeSanjeshID"),
                      QStringLiteral("Tedad"), expense ? QStringLiteral("GheymateVahed") : QStringLiteral("Fee"), QStringLiteral("res2f"),
                      QStringLiteral("Res4f"), QStringLiteral("Res1f")},
                     {siteKey(i.serial), siteKey(i.serial), goods.value(0, u"KalaSN"), goods.value(0, u"VahedeSanjeshID"), decimal(i.quantity),
                      decimal(i.price), QString::fromLatin1(i.code),
                      i.location ? QVariant(QString::fromLatin1(i.location)) : QVariant(QMetaType::fromType<QString>()),
                      QString::fromUtf16(i.goodsName)});
        // The cost centre gets the line's full quantity, so nothing is left unallocated.
        demo::insert(d, QStringLiteral("tReceiver"),
                     {QStringLiteral("ReceiverID"), QStringLiteral("FactorHaID"), QStringLiteral("CostCenterID"), QStringLiteral("qnty")},
                     {siteKey(i.serial), siteKey(i.serial), costCentre, decimal(i.quantity)});
    }
    // Dated with the same day value as the invoices, so the settlement cannot fall on another day
    // than the invoice it holds.
    demo::insert(d, QStringLiteral("tTankhah"),
                 {QStringLiteral("TankhahSN"), QStringLiteral("TankhahNo"), QStringLiteral("TankhahDate"), QStringLiteral("KelvandarID"),
                  QStringLiteral("Vaziyat"), QStringLiteral("Tozih")},
                 {siteKey(70001), QStringLiteral("390"), day, kTehran, 4, QStringLiteral("تنخواه كلوندار")});
    // Ties the settlement to invoice 70001 alone; a further invoice would need another row with
    // its own TankhahHaSN.
    demo::insert(d, QStringLiteral("tTankhahHa"), {QStringLiteral("TankhahHaSN"), QStringLiteral("TankhahID"), QStringLiteral("FactorID")},
                 {siteKey(70001), siteKey(70001), siteKey(70001)});
}

// After the petty cash of family 1 (351).
const bool registered = db::DemoData::add({391, QStringLiteral("unit petty cash"), fill});

} // namespace
