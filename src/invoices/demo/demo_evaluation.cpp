// Demo goods evaluation of the Tehran unit: two goods bought over the last
// year from two suppliers, so that the evaluation prints have full rows:
//   - final purchase invoices 72001 to 72004 of both suppliers at rising
//     prices, 72005 more than a year ago (outside the year) and 72006 still
//     temporary (not counted);
//   - final warehouse receipts 72001 to 72007 of the goods with rial unit
//     values, 72005 without a party (its source prints on grey), each
//     other one of the supplier whose invoice it took: every line of the
//     final invoices on the receipt row of its goods and quantity (72007,
//     more than a year ago, is 72005's);
//   - invoice 72010 (final, five days ago) of both goods, the one to
//     evaluate, and the confirmed cheque request 400 asking for it, its pay
//     order just received by the treasury.
// Keys from 7201.

#include "db/Bind.h"
#include "db/Database.h"
#include "db/Decimal.h"
#include "db/DemoData.h"
#include "db/JalaliCalendar.h"
#include "db/neighbours/DemoRows.h"
#include "db/neighbours/Khazaneh/DemoPayOrders.h"
#include "platform/os/Clock.h"

#include <QHash>

namespace {

using demo::siteKey;

using namespace db;

// Keys of the head-office site.
Decimal number(const char *text) { return Decimal::parse(QString::fromLatin1(text)).value(); }

// The unit the demo is of: Tehran.
const QVariant kTehran = siteKey(1);

// `n` days before today, whatever the year.
QString daysAgo(int n)
{
    return jalali::compose8(jalali::fromDayNumber(jalali::dayNumber(jalali::fromQDate(os::Clock::today())) - n));
}

struct Line {
    int goods;   // 0 or 1
    const char *quantity, *price;
};

struct Invoice {
    int serial;
    int supplier;   // 0 or 1
    int status;
    int daysBack;
    Line lines[2];
};

const Invoice kInvoices[] = {
    {7201, 0, 4, 300, {{0, "8", "1050000"}, {1, "150", "40000"}}},
    {7202, 1, 4, 220, {{0, "5", "1180000"}, {-1, "", ""}}},
    {7203, 0, 4, 150, {{0, "12", "1120000"}, {1, "100", "43000"}}},
    {7204, 1, 4, 80, {{0, "6", "1300000"}, {1, "120", "41500"}}},
    {7205, 0, 4, 400, {{0, "9", "900000"}, {-1, "", ""}}},
    {7206, 1, 1, 30, {{0, "3", "1400000"}, {-1, "", ""}}},
    {7210, 0, 4, 5, {{0, "10", "1250000"}, {1, "200", "45000"}}},
};

struct Receipt {
    int serial;
    int supplier;   // -1: no party
    int daysBack;
    Line rows[2];
};

const Receipt kReceipts[] = {
    {7201, 0, 298, {{0, "8", "1060000"}, {1, "150", "40500"}}},
    {7202, 1, 218, {{0, "5", "1195000"}, {-1, "", ""}}},
    {7203, 0, 148, {{0, "12", "1131000"}, {1, "100", "43400"}}},
    {7204, 1, 78, {{0, "6", "1318000"}, {1, "120", "41900"}}},
    {7205, -1, 60, {{0, "2", "1210000"}, {-1, "", ""}}},
    {7206, 0, 6, {{0, "10", "1262000"}, {1, "200", "45300"}}},
    {7207, 0, 402, {{0, "9", "912000"}, {-1, "", ""}}},
};

// The invoice whose lines each receipt's rows took, row for line.
const struct {
    int receipt, invoice;
} kTaken[] = {{7201, 7201}, {7202, 7202}, {7203, 7203}, {7204, 7204}, {7206, 7210}, {7207, 7205}};

void fill(Database &d)
{
    const RecordSet suppliers = d.query(QStringLiteral("SELECT p.PeymankarSN, p.TarafeSanadID, p.Sharh FROM tPeymankar p"
                                                       " INNER JOIN tKelvandarXPeymankar x ON x.PeymankarID = p.PeymankarSN"
                                                       " WHERE x.KelvandarID = ? AND p.PeymankarSN NOT IN (?, ?)"
                                                       " AND p.TarafeSanadID IS NOT NULL ORDER BY p.PeymankarSN LIMIT 2"),
                                        {kTehran, siteKey(3), siteKey(4)});
    // Goods of no other invoice or warehouse document, so that the year's
    // figures are these alone.
    const RecordSet goods = d.query(QStringLiteral(
        "SELECT k.KalaSN, k.VahedeSanjeshID FROM Anbar.aKala k WHERE k.IsActive = 1"
        " AND NOT EXISTS (SELECT 1 FROM tFactorHa h WHERE h.KalaID = k.KalaSN)"
        " AND NOT EXISTS (SELECT 1 FROM Anbar.aRadifeSanad r WHERE r.KalaID = k.KalaSN)"
        " ORDER BY k.KalaSN LIMIT 2"));
    const QVariant warehouse = d.scalar(QStringLiteral("SELECT MIN(a.AnbarSN) FROM Anbar.aAnbar a INNER JOIN tKelvandar u"
                                                       " ON u.Identifier = a.Identifier WHERE u.KelvandarSN = ?"
                                                       " AND a.ISPeymankari = 0"),
                                        {kTehran});
    const QVariant type = d.scalar(QStringLiteral("SELECT MIN(NoeFactorID) FROM tNoeFactorXKelvandar WHERE KelvandarID = ?"
                                                  " AND Disabled = 0"),
                                   {kTehran});
    const QVariant operation = d.scalar(QStringLiteral("SELECT MIN(NoeAmaliatSN) FROM tNoeAmaliat WHERE Res2f = 1"));
    if (suppliers.rowCount() < 2 || goods.rowCount() < 2 || warehouse.isNull() || type.isNull())
        return;

    int lineSerial = 7201;
    for (const Invoice &f : kInvoices) {
        Decimal total;
        for (const Line &l : f.lines)
            if (l.goods >= 0)
                total += number(l.quantity) * number(l.price);
        const QString day = daysAgo(f.daysBack);
        demo::insert(d, QStringLiteral("tFactor"),
                     {QStringLiteral("FactorSN"), QStringLiteral("KelvandarID"), QStringLiteral("NoeFactorID"),
                      QStringLiteral("FactorNO"), QStringLiteral("Date"), QStringLiteral("SaderKonandehID"),
                      QStringLiteral("Res3f"), QStringLiteral("JameKol"), QStringLiteral("Takhfif"), QStringLiteral("Mablagh"),
                      QStringLiteral("Res4f"), QStringLiteral("Res5f"), QStringLiteral("DateSabt")},
                     {siteKey(f.serial), kTehran, type, QString::number(72000 + f.serial - 7200), day,
                      suppliers.value(f.supplier, u"PeymankarSN"), day, dv(total), dv(Decimal()), dv(total), QString::number(f.status), QStringLiteral("104_زهرا محمدي"), day});
        for (const Line &l : f.lines) {
            if (l.goods < 0)
                continue;
            const Decimal quantity = number(l.quantity), price = number(l.price);
            // Purchase lines keep their amount in GheymateVahed.
            demo::insert(d, QStringLiteral("tFactorHa"),
                         {QStringLiteral("FactorHaSN"), QStringLiteral("FactorID"), QStringLiteral("KalaID"),
                          QStringLiteral("VahedeSanjeshID"), QStringLiteral("Tedad"), QStringLiteral("Fee"),
                          QStringLiteral("GheymateVahed"), QStringLiteral("NoeAmaliatID"), QStringLiteral("res2f")},
                         {siteKey(lineSerial++), siteKey(f.serial), goods.value(l.goods, u"KalaSN"),
                          goods.value(l.goods, u"VahedeSanjeshID"), dv(quantity), dv(price), dv(quantity * price),
                          operation, QStringLiteral("1")});
        }
    }

    int rowSerial = 7201;
    QHash<int, QList<QVariant>> rowsOf;
    for (const Receipt &r : kReceipts) {
        const QString day = daysAgo(r.daysBack);
        demo::insert(d, QStringLiteral("Anbar.aSanad"),
                     {QStringLiteral("SanadSN"), QStringLiteral("Shomareh"), QStringLiteral("Date"), QStringLiteral("MoaserDate"),
                      QStringLiteral("TarakoneshID"), QStringLiteral("AnbarID"), QStringLiteral("TarafeSanadID"),
                      QStringLiteral("Vaziyat")},
                     {siteKey(r.serial), 72000 + r.serial - 7200, day, day, 1, warehouse,
                      r.supplier < 0 ? QVariant() : suppliers.value(r.supplier, u"TarafeSanadID"), 4});
        for (const Line &l : r.rows)
            if (l.goods >= 0) {
                rowsOf[r.serial] << siteKey(rowSerial);
                demo::insert(d, QStringLiteral("Anbar.aRadifeSanad"),
                             {QStringLiteral("RadifeSanadSN"), QStringLiteral("SanadID"), QStringLiteral("KalaID"),
                              QStringLiteral("MeghdareVaredeh"), QStringLiteral("FeeRiali")},
                             {siteKey(rowSerial++), siteKey(r.serial), goods.value(l.goods, u"KalaSN"), dv(number(l.quantity)),
                              dv(number(l.price))});
            }
    }
    // Each line on its receipt row, the whole row: the rows stand in the
    // order of the invoice's lines.
    int linkSerial = 7201;
    for (const auto &t : kTaken) {
        const RecordSet lines = d.query(QStringLiteral("SELECT FactorHaSN, Tedad FROM tFactorHa WHERE FactorID = ? ORDER BY FactorHaSN"),
                                        {siteKey(t.invoice)});
        const RecordSet head = d.query(QStringLiteral("SELECT Shomareh, Date FROM Anbar.aSanad WHERE SanadSN = ?"), {siteKey(t.receipt)});
        for (int i = 0; i < lines.rowCount(); ++i)
            demo::insert(d, QStringLiteral("tFactorHaXSanad"),
                         {QStringLiteral("FactorHaXSanadSN"), QStringLiteral("FactorHaID"), QStringLiteral("RadifeSanadID"),
                          QStringLiteral("AnbarID"), QStringLiteral("Shomareh"), QStringLiteral("Date"), QStringLiteral("Meghdar"),
                          QStringLiteral("Res2f")},
                         {siteKey(linkSerial++), lines.value(i, u"FactorHaSN"), rowsOf.value(t.receipt).value(i), warehouse,
                          head.text(0, u"Shomareh"), head.text(0, u"Date"), lines.value(i, u"Tedad"), QStringLiteral("1")});
    }

    // Cheque request 400 for the invoice to evaluate, confirmed: the pay
    // order the confirm placed, under the code it handed back.
    const QVariant amount = d.scalar(QStringLiteral("SELECT Mablagh FROM tFactor WHERE FactorSN = ?"), {siteKey(7210)});
    const QString purpose = QStringLiteral("تسويه فاكتور 72010");
    constexpr int kPayOrder = 7201;
    demo::khazaneh::insertPayOrder(
        d, {kPayOrder, 400, daysAgo(3),
            d.scalar(QStringLiteral("SELECT PeymankarNo FROM tPeymankar WHERE PeymankarSN = ?"), {suppliers.value(0, u"PeymankarSN")})
                .toString(),
            suppliers.value(0, u"Sharh").toString().trimmed(), Decimal::fromVariantOrZero(amount), purpose});
    demo::insert(d, QStringLiteral("tDarkhastCheck"),
                 {QStringLiteral("DarkhastCheckSN"), QStringLiteral("DarkhastCheckNO"), QStringLiteral("DarkhastCheckDate"),
                  QStringLiteral("TaeedDate"), QStringLiteral("DarkhastCheckMablagh"), QStringLiteral("HazinehID"),
                  QStringLiteral("PeymankarID"), QStringLiteral("PayCode"), QStringLiteral("res2f"), QStringLiteral("DarVajh"),
                  QStringLiteral("Babat"), QStringLiteral("Vaziyat"), QStringLiteral("KelvandarID")},
                 {siteKey(7201), QStringLiteral("400"), daysAgo(4), daysAgo(3), amount, demo::key(1, 111),
                  suppliers.value(0, u"PeymankarSN"), QStringLiteral("PO%1").arg(kPayOrder, 6, 10, QLatin1Char('0')),
                  QStringLiteral("1"), suppliers.value(0, u"Sharh"), purpose, 2, kTehran});
    demo::insert(d, QStringLiteral("tDarkhastCheckHa"),
                 {QStringLiteral("DarkhastCheckHaSN"), QStringLiteral("DarkhastCheckID"), QStringLiteral("FactorID"),
                  QStringLiteral("Mablagh"), QStringLiteral("Tozih")},
                 {siteKey(7201), siteKey(7201), siteKey(7210), amount, QStringLiteral("فاكتور 72010")});
}

// After the invoice report demo (342) and before the cheque requests.
const bool registered = db::DemoData::add({343, QStringLiteral("goods evaluation demo"), fill});

} // namespace
