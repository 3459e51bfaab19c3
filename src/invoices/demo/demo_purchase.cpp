// Demo purchase invoices of the Tehran unit:
//   - invoice types with their unit rows: raw materials (lines, orders,
//     operations and receipts required), services (no receipts, no orders,
//     free goods names), and sundries disabled in Tehran and enabled in
//     Qazvin;
//   - a receipt of the petrochemical supplier's party (granule and
//     masterbatch);
//   - a final invoice of the masterbatch line linked to its receipt row, a
//     temporary one of part of the granule line linked in part, and a
//     temporary services invoice with one line in operations mode;
//   - a special supplier in Tehran (not compared with the receipts) with the
//     history of its two saves.
// Keys from 52001 in the tables other subsystems also fill.

#include "db/Database.h"
#include "db/Decimal.h"
#include "db/DemoData.h"
#include "db/JalaliCalendar.h"
#include "db/neighbours/DemoRows.h"
#include "orders/OrderRules.h"
#include "platform/os/Clock.h"

#include <algorithm>

namespace {

using demo::decimal;
using demo::siteKey;

using namespace db;

// Kqazvin and kPetrochemical hold the same key value but point into different tables, a unit and a
// supplier, so one must not stand in for the other.
const QVariant kTehran = siteKey(1), kQazvin = siteKey(2), kPetrochemical = siteKey(2);

// Writes the three invoice types, then one row per type and unit. The flags on a unit row repeat
// those of its type; what varies by unit is the disabled mark and the note. The invoices below
// name types 52001 and 52002 by key, so those serials must stay in step with fill.
void types(Database &d)
{
    // Values are matched to columns by position, so a column added here needs a value at the same
    // place in each of the three inserts.
    const QStringList typeCols{QStringLiteral("NoeFactorSN"), QStringLiteral("Code"),     QStringLiteral("Sharh"),
                               QStringLiteral("FactorHa"),    QStringLiteral("Sanad"),    QStringLiteral("Amaliat"),
                               QStringLiteral("Sefaresh"),    QStringLiteral("KalaText"), QStringLiteral("Res2f")};
    demo::insert(d, QStringLiteral("tNoeFactor"), typeCols, {siteKey(52001), QStringLiteral("11"), QStringLiteral("خريد مواد اوليه"), 1, 1, 1, 1, 0, QStringLiteral("1")});
    demo::insert(d, QStringLiteral("tNoeFactor"), typeCols, {siteKey(52002), QStringLiteral("12"), QStringLiteral("خريد خدمات"), 1, 0, 1, 0, 1, QStringLiteral("2")});
    demo::insert(d, QStringLiteral("tNoeFactor"), typeCols, {siteKey(52003), QStringLiteral("13"), QStringLiteral("خريد متفرقه"), 1, 0, 0, 0, 1, QStringLiteral("2")});
    const QStringList unitCols{QStringLiteral("NoeFactorXKelvandarSN"), QStringLiteral("NoeFactorID"), QStringLiteral("KelvandarID"),
                               QStringLiteral("FactorHa"), QStringLiteral("Sanad"), QStringLiteral("Amaliat"),
                               QStringLiteral("Sefaresh"), QStringLiteral("KalaText"), QStringLiteral("Disabled"),
                               QStringLiteral("Tozih")};
    // The fields from lines to disabled follow the order of unitCols, which keeps the insert below
    // a plain copy.
    struct Row {
        int serial, type;
        QVariant unit;
        int lines, receipts, operations, orders, freeName, disabled;
        const char16_t *note;
    };
    // Row serials and type serials both start at 52001 but are separate keys: row 52003 belongs to
    // type 52002. Rows 52004 and 52005 share type 52003 and the same flags, and differ in being
    // disabled in Tehran only.
    const Row rows[] = {
        {52001, 52001, kTehran, 1, 1, 1, 1, 0, 0, u"رسيد انبار براي هر رديف لازم است"},
        {52002, 52001, kQazvin, 1, 1, 1, 1, 0, 0, u""},
        {52003, 52002, kTehran, 1, 0, 1, 0, 1, 0, u"بدون رسيد انبار"},
        {52004, 52003, kTehran, 1, 0, 0, 0, 1, 1, u"در تهران غير فعال"},
        {52005, 52003, kQazvin, 1, 0, 0, 0, 1, 0, u""},
    };
    for (const Row &r : rows)
        demo::insert(d, QStringLiteral("tNoeFactorXKelvandar"), unitCols,
                     {siteKey(r.serial), siteKey(r.type), r.unit, r.lines, r.receipts, r.operations, r.orders, r.freeName, r.disabled,
                      QString::fromUtf16(r.note)});
}

// Day `n` after `date` ("yyyymmdd"), never after today.
QString after(const QString &date, int n)
{
    const int today = jalali::dayNumber(jalali::fromQDate(os::Clock::today()));
    // A date that does not parse counts as today, and the cap then keeps the result at today for a
    // positive n.
    const auto d = jalali::parse8(date);
    // Adding on day numbers carries over month and year ends. With n = 20, a date 30 days old
    // gives 10 days ago, while one 5 days old would land 15 days ahead and is cut to today.
    return jalali::compose8(jalali::fromDayNumber(std::min(today, (d ? jalali::dayNumber(*d) : today) + n)));
}

// Builds the data from the parents down: types, receipt and its rows, then each invoice header,
// its line and its link. The order lines read first supply the goods, units of measure and
// operations, so the invoices agree with an existing order.
void fill(Database &d)
{
    // Runs before the check on the order lines, so the types are written even when no invoice can
    // be.
    types(d);
    // The petrochemical supplier's final order: granule, then masterbatch.
    const RecordSet lines = d.query(QStringLiteral("SELECT h.SefareshHaSN, h.KalaID, h.VahedeSanjeshID, h.NoeAmaliatID, s.Date"
                                                   " FROM tSefareshHa h INNER JOIN tSefaresh s ON s.SefareshSN = h.SefareshID"
                                                   " WHERE s.PeymankarID = ? AND s.Res2f = ? AND s.KelvandarID = ?"
                                                   " ORDER BY s.Date, h.SefareshHaSN LIMIT 2"),
                                    {kPetrochemical, int(orders::Final), kTehran});
    // The code below reads rows 0 and 1 without checking again. Leaving here also skips the
    // special supplier and its history.
    if (lines.rowCount() < 2)
        return;
    // One day serves the receipt, the invoices, the links and the history, so they cannot drift
    // apart.
    const QString day = after(lines.text(0, u"Date"), 20);
    // The receipt names the party while the invoices name the supplier; this lookup ties the two
    // together.
    const QVariant party = d.scalar(QStringLiteral("SELECT TarafeSanadID FROM tPeymankar WHERE PeymankarSN = ?"), {kPetrochemical});
    const QVariant warehouse = d.scalar(QStringLiteral("SELECT MIN(AnbarSN) FROM Anbar.aAnbar"));

    // The receipt: 2000 of granule, 30 of masterbatch.
    demo::insert(d, QStringLiteral("Anbar.aSanad"),
                 {QStringLiteral("SanadSN"), QStringLiteral("Shomareh"), QStringLiteral("Date"), QStringLiteral("MoaserDate"),
                  QStringLiteral("TarakoneshID"), QStringLiteral("AnbarID"), QStringLiteral("TarafeSanadID"), QStringLiteral("Vaziyat")},
                 {siteKey(52001), 52001, day, day, 1, warehouse, party, 4});
    const char *received[] = {"2000", "30"};
    // Index i pairs an order line with its quantity and row key: 52001 is the granule, 52002 the
    // masterbatch. The links below count on this numbering.
    for (int i = 0; i < 2; ++i)
        demo::insert(d, QStringLiteral("Anbar.aRadifeSanad"),
                     {QStringLiteral("RadifeSanadSN"), QStringLiteral("SanadID"), QStringLiteral("KalaID"), QStringLiteral("MeghdareVaredeh")},
                     {siteKey(52001 + i), siteKey(52001), lines.value(i, u"KalaID"), decimal(received[i])});

    const QStringList headerCols{QStringLiteral("FactorSN"), QStringLiteral("KelvandarID"), QStringLiteral("NoeFactorID"),
                                 QStringLiteral("FactorNO"), QStringLiteral("Date"), QStringLiteral("SaderKonandehID"),
                                 QStringLiteral("Res3f"), QStringLiteral("JameKol"), QStringLiteral("Takhfif"),
                                 QStringLiteral("Mablagh"), QStringLiteral("darsadehazineh"), QStringLiteral("Res4f"),
                                 QStringLiteral("Res5f"), QStringLiteral("DateSabt")};
    // The total goes into both JameKol and Mablagh, which agree because the discount is 0. It is
    // not summed from the lines, so the caller must pass a figure that matches them.
    const auto invoice = [&](int serial, int type, const char *number, const char *total, int status) {
        demo::insert(d, QStringLiteral("tFactor"), headerCols,
                     {siteKey(serial), kTehran, siteKey(type), QString::fromLatin1(number), day, kPetrochemical, day, decimal(total), decimal("0"),
                      decimal(total), decimal("0"), QString::number(status), QStringLiteral("104_زهرا محمدي"), day});
    };
    // Fee takes the price of one and GheymateVahed the amount of the whole line.
    const QStringList lineCols{QStringLiteral("FactorHaSN"), QStringLiteral("FactorID"), QStringLiteral("SefareshHaID"),
                               QStringLiteral("KalaID"), QStringLiteral("VahedeSanjeshID"), QStringLiteral("Tedad"),
                               QStringLiteral("Fee"), QStringLiteral("GheymateVahed"), QStringLiteral("NoeAmaliatID"),
                               QStringLiteral("res2f")};
    // orderLine is an index into the order lines, not a key. A negative one leaves the order link
    // null and borrows goods and unit of measure from row 0. An empty fee or amount is stored as
    // null, and a line without an amount gets no operation either.
    const auto line = [&](int serial, int header, int orderLine, const char *quantity, const char *fee, const char *amount,
                          const char *mode) {
        demo::insert(d, QStringLiteral("tFactorHa"), lineCols,
                     {siteKey(serial), siteKey(header), orderLine < 0 ? QVariant() : lines.value(orderLine, u"SefareshHaSN"),
                      lines.value(std::max(orderLine, 0), u"KalaID"), lines.value(std::max(orderLine, 0), u"VahedeSanjeshID"),
                      decimal(quantity), *fee ? decimal(fee) : QVariant(), *amount ? decimal(amount) : QVariant(),
                      *amount ? lines.value(std::max(orderLine, 0), u"NoeAmaliatID") : QVariant(), QString::fromLatin1(mode)});
    };
    // factorLine and receiptRow are serials of rows already inserted. The receipt number is fixed,
    // since both receipt rows belong to receipt 52001.
    const auto link = [&](int serial, int factorLine, int receiptRow, const char *quantity) {
        demo::insert(d, QStringLiteral("tFactorHaXSanad"),
                     {QStringLiteral("FactorHaXSanadSN"), QStringLiteral("FactorHaID"), QStringLiteral("RadifeSanadID"),
                      QStringLiteral("AnbarID"), QStringLiteral("Shomareh"), QStringLiteral("Date"), QStringLiteral("Meghdar"),
                      QStringLiteral("Res2f")},
                     {siteKey(serial), siteKey(factorLine), siteKey(receiptRow), warehouse, QStringLiteral("52001"), day, decimal(quantity),
                      QStringLiteral("1")});
    };
    // Final: the whole masterbatch, linked.
    invoice(52001, 52001, "PF-52001", "34500000", 4);
    // 30 at 1150000 make 34500000, the total of the header.
    line(52001, 52001, 1, "30", "1150000", "34500000", "1");
    link(52001, 52001, 52002, "30");
    // Temporary: 1000 of the granule, 600 linked so far.
    invoice(52002, 52001, "PF-52002", "285000000", 1);
    line(52002, 52002, 0, "1000", "285000", "285000000", "1");
    // The receipt row holds 2000, so 400 of this line stay unlinked and 1400 of the row stay
    // untaken.
    link(52002, 52002, 52001, "600");
    // Temporary services: one line of several operations.
    invoice(52003, 52002, "PF-52003", "45000000", 1);
    // Fee, amount and operation stay null here; the money sits in the operation rows that follow.
    line(52003, 52003, -1, "1", "", "", "2");
    const RecordSet operations = d.query(QStringLiteral("SELECT NoeAmaliatSN FROM tNoeAmaliat WHERE Res2f = 1 ORDER BY NoeAmaliatSN LIMIT 2"));
    // Together 45000000, the total of the services invoice.
    const char *amounts[] = {"30000000", "15000000"};
    const char16_t *notes[] = {u"حمل از بندر", u"تخليه و بارگيري"};
    // The query returns at most two rows, so i stays within both arrays; with fewer operations,
    // fewer rows are written.
    for (int i = 0; i < operations.rowCount(); ++i)
        demo::insert(d, QStringLiteral("tFactorHaAmaliat"),
                     {QStringLiteral("FactorHaAmaliatSN"), QStringLiteral("FactorHaID"), QStringLiteral("NoeAmaliatID"),
                      QStringLiteral("Mablagh"), QStringLiteral("Tozih")},
                     {siteKey(52001 + i), siteKey(52003), operations.value(i, u"NoeAmaliatSN"), decimal(amounts[i]), QString::fromUtf16(notes[i])});

    // A special supplier of Tehran (link 6: supplier 9), saved twice.
    d.exec(QStringLiteral("UPDATE tKelvandarXPeymankar SET res3f = 1 WHERE KelvandarXPeymankarSN = ?"), {siteKey(6)});
    const QStringList historyCols{QStringLiteral("HistorySn"), QStringLiteral("KelvandarXPeymankarID"), QStringLiteral("PeymankarID"),
                                  QStringLiteral("userid"), QStringLiteral("date"), QStringLiteral("disable")};
    // The date column is text with the time before the day, so sorting on it would not follow the
    // calendar; the keys rise in the order of the saves.
    demo::insert(d, QStringLiteral("T_PeymankarHistory"), historyCols,
                 {siteKey(52001), siteKey(6), siteKey(9), 104, QStringLiteral("10:12:40 - ") + jalali::toSlash(day), 0});
    demo::insert(d, QStringLiteral("T_PeymankarHistory"), historyCols,
                 {siteKey(52002), siteKey(6), siteKey(9), 104, QStringLiteral("10:14:05 - ") + jalali::toSlash(day), 1});
}

// After the orders (275), the store invoices (280) and the rights (300).
const bool registered = db::DemoData::add({301, QStringLiteral("purchase invoices"), fill});

} // namespace
