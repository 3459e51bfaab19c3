// Demo production contracts of the Tehran unit with the petrochemical
// supplier, numbered 330 to 333, one in each state: open and common to both
// procurement sub-units, void in one sub-unit, terminated in the other,
// closed and common. Each has a contract parameter, a payment, a duty and a
// row with a row parameter and a delivery; the open one's granule row is
// received in part (500 of the purchase receipt's 2000), the closed one's
// masterbatch row in full (30 of 30). The contract types are "قرارداد توليد"
// (sum group 2) and "قرارداد قطعه سازي" (sum group 3), so that the links
// leave the invoices' group 1 whole. Keys from 58001.

#include "db/Database.h"
#include "db/Decimal.h"
#include "db/DemoData.h"
#include "db/JalaliCalendar.h"
#include "db/neighbours/DemoRows.h"
#include "platform/os/Clock.h"

namespace {

using demo::decimal;
using demo::siteKey;

using namespace db;

// Writes four production contracts into tGharardad, the table the price lists use too, and for
// each one row in every child table, with a link to the purchase receipt where goods have been
// received. The receipt comes from the warehouse demo data: its goods, store and date are looked
// up by key, and without its first row nothing is written. The contract types, parameters, cost
// and duty it refers to come from the reference data set, apart from one type added here.
const QVariant kTehran = siteKey(1), kPetrochemical = siteKey(2);

// Quantities and amounts are kept as text and become decimals in fill, so they never pass through
// floating point. A null subUnit is stored as null and marks a contract common to both sub-units.
struct Contract {
    int serial;
    qint64 number;
    const char16_t *title;
    int type;           // tNoeGharardad serial (.111)
    int state;          // Vaziyat 1..4
    const char *subUnit;
    int receiptRow;     // the purchase receipt's row its row takes goods from (.101)
    const char *quantity, *wage, *linked;   // linked: "" none
    const char *total, *discount;
};

// Goes through the contracts one by one and writes the header before its children, and the goods
// row before the parameter, delivery and receipt link that refer to it.
void fill(Database &d)
{
    // Read just to see whether the receipt is there. The test comes before the first insert, so
    // that a missing receipt leaves no half-filled set, not even the extra contract type.
    const QVariant goodsOf52001 = d.scalar(QStringLiteral("SELECT KalaID FROM Anbar.aRadifeSanad WHERE RadifeSanadSN = 52001.101"));
    if (goodsOf52001.isNull())
        return;
    // The contracts are dated in the current Jalali year, so the dates depend on the day the data
    // is filled.
    const QString year = QString::number(jalali::fromQDate(os::Clock::today()).year);
    const QStringList types{QStringLiteral("NoeGharardadSN"), QStringLiteral("Sharh"), QStringLiteral("Res2f")};
    // The second contract type, with sum group 3; the first, serial 4 with sum group 2, is already
    // in the reference data. Contracts 58002 and 58003 use this one.
    demo::insert(d, QStringLiteral("tNoeGharardad"), types, {demo::key(58001, 111), QStringLiteral("قرارداد قطعه سازي"), QStringLiteral("3")});

    // The total is quantity times wage, worked out by hand: 3000 x 12000 = 36000000 and 1200 x
    // 9000 = 10800000. Nothing checks it, so change the three together.
    const Contract contracts[] = {
        {58001, 330, u"توليد گرانول سفارشي", 4, 1, nullptr, 52001, "3000", "12000", "500", "36000000", "1000000"},
        {58002, 331, u"قطعات تزريقي خط يك", 58001, 2, "ZURURAZUDURIROZA", 52001, "800", "9500", "", "7600000", "0"},
        {58003, 332, u"قطعات تزريقي خط دو", 58001, 3, "REVOVOZIVIROZ", 52001, "1200", "9000", "", "10800000", "300000"},
        {58004, 333, u"مستربچ رنگي", 4, 4, nullptr, 52002, "30", "250000", "30", "7500000", "0"},
    };
    const QStringList header{QStringLiteral("GharardadSN"), QStringLiteral("GharardadNO"), QStringLiteral("Sharh"),
                             QStringLiteral("NoeGharardadID"), QStringLiteral("TarafeGharardadID"), QStringLiteral("AzDate"),
                             QStringLiteral("TaDate"), QStringLiteral("Vaziyat"), QStringLiteral("KelvandarID"),
                             QStringLiteral("JameKol"), QStringLiteral("Takhfif"), QStringLiteral("Mablagh"),
                             QStringLiteral("IsProduction"), QStringLiteral("res1f"), QStringLiteral("iUserid"),
                             QStringLiteral("iDate")};
    for (const Contract &c : contracts) {
        // One key serves the contract and its row in every child table. This works because a
        // contract has at most one row per table; a second payment or goods row would need a
        // serial of its own.
        const QVariant key = siteKey(c.serial);
        // The contract row takes its goods from the receipt row, so that a link between the two is
        // about the same goods: row 52001 for the first three contracts, 52002 for the last.
        const QVariant goods = d.scalar(QStringLiteral("SELECT KalaID FROM Anbar.aRadifeSanad WHERE RadifeSanadSN = ?"),
                                        {siteKey(c.receiptRow)});
        // The literals must be valid decimals, as the value is taken straight from the parse
        // result.
        const Decimal total = Decimal::parse(QString::fromLatin1(c.total)).value();
        const Decimal discount = Decimal::parse(QString::fromLatin1(c.discount)).value();
        // The start day is the serial's last digits plus 10, padded to two digits, in month 01:
        // 58001 gives 0111 and 58004 gives 0114. Serials above 58021 would pass day 31.
        const QString from = year + QStringLiteral("01%1").arg(c.serial - 58000 + 10, 2, 10, QLatin1Char('0'));
        // Mablagh is the net amount: 36000000 less 1000000 makes 35000000 for the first contract.
        // IsProduction is set to 1 here, a column the price lists' insert does not fill.
        demo::insert(d, QStringLiteral("tGharardad"), header,
                     {key, c.number, QString::fromUtf16(c.title), demo::key(c.type, 111), kPetrochemical, from,
                      year + QStringLiteral("1229"), c.state, kTehran, QVariant::fromValue(total),
                      QVariant::fromValue(discount), QVariant::fromValue(total - discount), 1,
                      c.subUnit ? QVariant(QString::fromLatin1(c.subUnit)) : QVariant(), 55, from});
        demo::insert(d, QStringLiteral("tGharardadXParam"),
                     {QStringLiteral("GharardadXParamSN"), QStringLiteral("GharardadID"), QStringLiteral("GharardadParamID"),
                      QStringLiteral("Meghdar")},
                     {key, key, demo::key(2, 111), QStringLiteral("4")});
        // A single payment of the whole net amount, dated after the delivery below. The cheque
        // number is derived from the serial, 758001 for the first contract, so it differs per
        // contract.
        demo::insert(d, QStringLiteral("tZamanbandiePardakht"),
                     {QStringLiteral("ZamanbandiePardakhtSN"), QStringLiteral("GharardadID"), QStringLiteral("HazinehID"),
                      QStringLiteral("Date"), QStringLiteral("NahvehPardakht"), QStringLiteral("ShomarehCheque"),
                      QStringLiteral("ChequeDate"), QStringLiteral("Mablagh"), QStringLiteral("Tozih")},
                     {key, key, demo::key(1, 111), year + QStringLiteral("0615"), 0, QStringLiteral("%1").arg(c.serial + 700000),
                      year + QStringLiteral("0615"), QVariant::fromValue(total - discount), QStringLiteral("پرداخت پس از تحويل")});
        // The same fixed amount for every contract; it is not part of the header's Mablagh.
        demo::insert(d, QStringLiteral("tAvarezeGharardad"),
                     {QStringLiteral("AvarezeGharardadSN"), QStringLiteral("GharardadID"), QStringLiteral("NoeAvarezID"),
                      QStringLiteral("Mablagh")},
                     {key, key, demo::key(1, 111), decimal("90000")});
        demo::insert(d, QStringLiteral("tGharardadHa"),
                     {QStringLiteral("GharardadHaSN"), QStringLiteral("GharardadId"), QStringLiteral("KalaID"),
                      QStringLiteral("Tedad"), QStringLiteral("Vazn"), QStringLiteral("Taghrib"), QStringLiteral("Ojrat"),
                      QStringLiteral("iUserid"), QStringLiteral("idate")},
                     {key, key, goods, decimal(c.quantity), decimal("25"), decimal("2"), decimal(c.wage), 55, from});
        // Repeats the 25 written to Vazn in the row above, as parameter 1, the weight of a part;
        // keep both equal.
        demo::insert(d, QStringLiteral("tGharardadHaXParam"),
                     {QStringLiteral("GharardadHaXParamSN"), QStringLiteral("GharardadHaID"), QStringLiteral("GharardadParamID"),
                      QStringLiteral("Meghdar")},
                     {key, key, demo::key(1, 111), QStringLiteral("25")});
        // One delivery of the row's full quantity.
        demo::insert(d, QStringLiteral("tZamanbandieTahvil"),
                     {QStringLiteral("ZamanbandieTahvilSN"), QStringLiteral("GharardadHaID"), QStringLiteral("Dately"),
                      QStringLiteral("Tedad")},
                     {key, key, year + QStringLiteral("0501"), decimal(c.quantity)});
        // Contracts 58001 and 58004 get a link, with 500 and 30 received. The store and date are
        // read from the receipt's header, and Res2f must repeat the sum group of the contract's
        // type: 2 for type 4, otherwise 3.
        if (*c.linked)
            demo::insert(d, QStringLiteral("tGharardadHaXSanad"),
                         {QStringLiteral("GharardadHaXSanadSN"), QStringLiteral("GharardadHaID"), QStringLiteral("RadifeSanadID"),
                          QStringLiteral("AnbarID"), QStringLiteral("Shomareh"), QStringLiteral("Date"), QStringLiteral("Meghdar"),
                          QStringLiteral("Res2f")},
                         {key, key, siteKey(c.receiptRow),
                          d.scalar(QStringLiteral("SELECT AnbarID FROM Anbar.aSanad WHERE SanadSN = 52001.101")),
                          QStringLiteral("52001"),
                          d.scalar(QStringLiteral("SELECT Date FROM Anbar.aSanad WHERE SanadSN = 52001.101")), decimal(c.linked),
                          c.type == 4 ? QStringLiteral("2") : QStringLiteral("3")});
    }
}

const bool registered = db::DemoData::add({336, QStringLiteral("production contracts"), fill});

} // namespace
