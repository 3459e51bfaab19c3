// Demo cheque requests of the Tehran unit to print, for the Arak
// petrochemical company (supplier 1.101):
//   430 confirmed, paying two final purchase invoices (78001 and 78002) less
//       a returned-goods document (78021); the first invoice's line came in
//       on two weighed receipts (78011 and 78012);
//   431 confirmed under cost type 2.111 without lines and without a purpose
//       of its own: its description prints as the purpose;
//   432 a draft without lines, with its purpose.
// The confirmed ones have their pay orders, just received by the treasury.
// Dated from days before today, within this year. Keys from 7801,
// document numbers from 78001.

#include "db/Decimal.h"
#include "db/DemoData.h"
#include "db/neighbours/DemoRows.h"
#include "db/neighbours/Khazaneh/DemoPayOrders.h"
#include "invoices/demo/demo_parts.h"

namespace {

using demo::insert;
using demo::key;
using demo::decimal;
using demo::nullText;
using invoices::demoparts::daysAgo;

constexpr int kSupplier = 1;
// Fraction of the keys built here, except the cost types and the deduction kind, which take 111.
constexpr int kFraction = 101;

// kind is stored as TarakoneshID: 1 for the purchase receipts and 105 for goods sent back.
struct Receipt {
    int serial, number, kind;
    int date;   // days before today
};

// Purchase receipts into the raw-material warehouse, and the goods sent
// back to the supplier.
const Receipt kReceipts[] = {
    {7801, 78011, 1, 171},
    {7802, 78012, 1, 169},
    {7803, 78021, 105, 167},
};

// receipt is a serial of kReceipts. Goods move one way in a row, so either in or out is "0". A
// null weight means the row was not weighed and is stored as NULL, not as zero.
struct Row {
    int serial, receipt, goods;   // goods: 0 or 1 of the two demo goods
    const char *in, *out, *weight, *fee;
};

const Row kRows[] = {
    {7801, 7801, 0, "6000", "0", "6012.5", "118000"},
    {7802, 7802, 0, "4000", "0", "3990", "118000"},
    {7803, 7802, 1, "2500", "0", nullptr, "96000"},
    {7804, 7803, 0, "0", "150", nullptr, "118000"},
};

// The serial is used again as the key of the request line that pays the invoice.
struct Invoice {
    int serial;
    const char *number;
    int date;   // days before today
    const char *amount;
};

// Together 1,420,000,000, the sum request 430 starts from before its deduction.
const Invoice kInvoices[] = {
    {7801, "78001", 166, "1180000000"},
    {7802, "78002", 164, "240000000"},
};

// needed is smaller than confirmed in the confirmed rows, because the money is wanted some days
// after the confirmation.
struct Request {
    int serial, number;
    int date, confirmed, needed;   // days before today; confirmed -1: a draft
};

// The order matters: dates() and the inserts below pick these rows by position 0 to 2, not by
// serial.
const Request kRequests[] = {
    {7801, 430, 163, 161, 156},
    {7802, 431, 160, 159, 151},
    {7803, 432, 158, -1, 148},
};

// goods is the same 0 or 1 as in Row, and has to match the goods of the receipt rows linked to the
// line.
struct Line {
    int serial, invoice, goods;
    const char *quantity, *amount;
};

// The amounts are quantity times the receipts' fee: 10000 x 118,000 = 1,180,000,000 and 2500 x
// 96,000 = 240,000,000.
const Line kLines[] = {
    {7801, 7801, 0, "10000", "1180000000"},
    {7802, 7802, 1, "2500", "240000000"},
};

// Joins an invoice line to the receipt row it came in on. receipt repeats that row's own receipt,
// and nothing here checks that the two agree.
struct Link {
    int serial, line, row, receipt;
    const char *quantity;
};

// The quantities of a line's links add up to the line: 6000 + 4000 = 10000 for 7801, and 2500 for
// 7802.
const Link kLinks[] = {
    {7801, 7801, 7801, 7801, "6000"},
    {7802, 7801, 7802, 7802, "4000"},
    {7803, 7802, 7803, 7802, "2500"},
};

// Warehouse documents and invoices go in before the links between them, and the requests before
// the lines and the deduction that point at request 430.
void fill(db::Database &d)
{
    // Ordering by code makes the choice of the two goods repeatable; their positions are the goods
    // numbers in kRows and kLines.
    const db::RecordSet goods =
        d.query(QStringLiteral("SELECT KalaSN, VahedeSanjeshID FROM Anbar.aKala ORDER BY KalaCode LIMIT 2"));
    // With fewer than two goods, position 1 would have no row to read. Leaving before the first
    // insert means there is no half-filled example.
    if (goods.rowCount() < 2)
        return;
    const QVariant warehouse = key(1, kFraction);
    // Warehouse documents name the supplier by its party, not by its supplier key, so the party is
    // looked up first.
    const QVariant party = d.scalar(QStringLiteral("SELECT TarafeSanadID FROM tPeymankar WHERE PeymankarSN = ?"),
                                    {key(kSupplier, kFraction)});

    for (const Receipt &r : kReceipts)
        insert(d, QStringLiteral("Anbar.aSanad"),
               {QStringLiteral("SanadSN"), QStringLiteral("Shomareh"), QStringLiteral("Date"), QStringLiteral("MoaserDate"),
                QStringLiteral("TarakoneshID"), QStringLiteral("NoeAnbarID"), QStringLiteral("AnbarID"),
                QStringLiteral("TarafeSanadID"), QStringLiteral("Vaziyat")},
               {key(r.serial, kFraction), r.number, daysAgo(r.date), daysAgo(r.date), r.kind,
                key(1, kFraction), warehouse, party, 4});
    // A missing weight becomes an empty QVariant; the null pointer must not reach decimal().
    for (const Row &r : kRows)
        insert(d, QStringLiteral("Anbar.aRadifeSanad"),
               {QStringLiteral("RadifeSanadSN"), QStringLiteral("SanadID"), QStringLiteral("KalaID"),
                QStringLiteral("MeghdareVaredeh"), QStringLiteral("MeghdareSadereh"), QStringLiteral("Vazn"),
                QStringLiteral("FeeRiali")},
               {key(r.serial, kFraction), key(r.receipt, kFraction), goods.value(r.goods, u"KalaSN"), decimal(r.in),
                decimal(r.out), r.weight ? decimal(r.weight) : QVariant(), decimal(r.fee)});

    // The discount is zero, so the total and the net amount are both the invoice's amount.
    for (const Invoice &f : kInvoices)
        insert(d, QStringLiteral("tFactor"),
               {QStringLiteral("FactorSN"), QStringLiteral("KelvandarID"), QStringLiteral("NoeFactorID"), QStringLiteral("FactorNO"),
                QStringLiteral("Date"), QStringLiteral("SaderKonandehID"), QStringLiteral("JameKol"), QStringLiteral("Takhfif"),
                QStringLiteral("Mablagh"), QStringLiteral("Res4f"), QStringLiteral("Res5f"), QStringLiteral("DateSabt")},
               // Of the raw-materials type the invoices' demo gives Tehran.
               {key(f.serial, kFraction), key(1, kFraction), key(52001, kFraction), QString::fromLatin1(f.number), daysAgo(f.date),
                key(kSupplier, kFraction), decimal(f.amount), decimal("0"), decimal(f.amount), QStringLiteral("4"),
                QStringLiteral("106_حسابدار"), daysAgo(f.date)});
    // Row is 1 throughout, since each invoice has a single line.
    for (const Line &l : kLines)
        insert(d, QStringLiteral("tFactorHa"),
               {QStringLiteral("FactorHaSN"), QStringLiteral("FactorID"), QStringLiteral("KalaID"),
                QStringLiteral("VahedeSanjeshID"), QStringLiteral("Tedad"), QStringLiteral("GheymateVahed"),
                QStringLiteral("Row")},
               {key(l.serial, kFraction), key(l.invoice, kFraction), goods.value(l.goods, u"KalaSN"),
                goods.value(l.goods, u"VahedeSanjeshID"), decimal(l.quantity), decimal(l.amount), 1});
    for (const Link &x : kLinks) {
        // Turns a serial into a position, 7802 - 7801 = 1 for receipt 78012. This holds while
        // kReceipts is numbered without gaps from 7801 in order; otherwise it picks a wrong row or
        // reads past the array.
        const Receipt &r = kReceipts[x.receipt - 7801];
        // The link keeps its own copy of the receipt's number and date, taken from the same table
        // so that they match the document.
        insert(d, QStringLiteral("tFactorHaXSanad"),
               {QStringLiteral("FactorHaXSanadSN"), QStringLiteral("FactorHaID"), QStringLiteral("RadifeSanadID"),
                QStringLiteral("AnbarID"), QStringLiteral("Shomareh"), QStringLiteral("Date"), QStringLiteral("Meghdar")},
               {key(x.serial, kFraction), key(x.line, kFraction), key(x.row, kFraction), warehouse,
                QString::number(r.number), daysAgo(r.date), decimal(x.quantity)});
    }

    // The first six columns are filled by dates() and the other eight by each insert below, so the
    // order here must match both parts.
    const QStringList requestCols = {
        QStringLiteral("DarkhastCheckSN"), QStringLiteral("DarkhastCheckNO"), QStringLiteral("DarkhastCheckDate"),
        QStringLiteral("TaeedDate"), QStringLiteral("PayCode"), QStringLiteral("DarkhastCheckMablagh"),
        QStringLiteral("HazinehID"), QStringLiteral("PeymankarID"), QStringLiteral("NiazDate"), QStringLiteral("res2f"),
        QStringLiteral("Babat"), QStringLiteral("Vaziyat"), QStringLiteral("Tozih"), QStringLiteral("KelvandarID")};
    // A confirmed request's pay order as its confirm placed it (numbered as
    // the request's key), under the code it handed back.
    const db::RecordSet payee = d.query(QStringLiteral("SELECT PeymankarNo, Sharh FROM tPeymankar WHERE PeymankarSN = ?"),
                                        {key(kSupplier, kFraction)});
    // Besides returning the first six values, this inserts the pay order of a confirmed request,
    // so call it once for each request. The order is stored before the request itself, as
    // arguments are evaluated before insert runs.
    const auto dates = [&](int i, const char *amount, const QString &purpose) {
        const Request &r = kRequests[i];
        QVariant payCode(QMetaType::fromType<QString>());
        // A draft has -1 here: it gets no pay order and its pay code stays a null string.
        if (r.confirmed >= 0) {
            demo::khazaneh::insertPayOrder(d, {r.serial, r.number, daysAgo(r.confirmed), payee.text(0, u"PeymankarNo"),
                                               payee.text(0, u"Sharh").trimmed(),
                                               Decimal::parse(QString::fromLatin1(amount)).value(), purpose});
            // Serial 7801 gives PO007801.
            payCode = QStringLiteral("PO%1").arg(r.serial, 6, 10, QLatin1Char('0'));
        }
        // A draft's confirmation date is an empty string, while its pay code is null.
        return QVariantList{key(r.serial, kFraction), QString::number(r.number), daysAgo(r.date),
                            r.confirmed < 0 ? QStringLiteral("") : daysAgo(r.confirmed), payCode, decimal(amount)};
    };
    // 150 x 118,000 rials go back to the supplier.
    const QString granules = QStringLiteral("تسويه فاكتورهاي گرانول"), advance = QStringLiteral("پيش پرداخت خريد گرانول مرداد");
    // 1,180,000,000 + 240,000,000 - 17,700,000 = 1,402,300,000. The sum is written out, so it must
    // be changed along with the invoices or the deduction.
    insert(d, QStringLiteral("tDarkhastCheck"), requestCols,
           dates(0, "1402300000", granules) + QVariantList{
            key(1, 111), key(kSupplier, kFraction), daysAgo(kRequests[0].needed), QStringLiteral("1"),
            granules, 2, QStringLiteral("دو فاكتور خريد گرانول تيرماه"), key(1, kFraction)});
    // The purpose is null in the request and a null string in the pay order; the text goes into
    // Tozih, from which the print takes it.
    insert(d, QStringLiteral("tDarkhastCheck"), requestCols,
           dates(1, "300000000", QString()) + QVariantList{
            key(2, 111), key(kSupplier, kFraction), daysAgo(kRequests[1].needed), QStringLiteral("1"),
            nullText(), 2, advance, key(1, kFraction)});
    // The purpose given to dates() is only used for a pay order, so the draft passes none and sets
    // Babat directly. Its status is 1, against 2 for the confirmed ones.
    insert(d, QStringLiteral("tDarkhastCheck"), requestCols,
           dates(2, "50000000", QString()) + QVariantList{
            key(2, 111), key(kSupplier, kFraction), daysAgo(kRequests[2].needed), QStringLiteral("1"),
            QStringLiteral("علي الحساب حمل گرانول"), 1, nullText(), key(1, kFraction)});

    // Both lines belong to request 7801, number 430, and pay their invoices in full; the goods
    // sent back are taken off separately below.
    for (const Invoice &f : kInvoices)
        insert(d, QStringLiteral("tDarkhastCheckHa"),
               {QStringLiteral("DarkhastCheckHaSN"), QStringLiteral("DarkhastCheckID"), QStringLiteral("FactorID"),
                QStringLiteral("Mablagh"), QStringLiteral("Tozih")},
               {key(f.serial, kFraction), key(7801, kFraction), key(f.serial, kFraction), decimal(f.amount),
                QStringLiteral("فاكتور خريد گرانول")});
    // 17,700,000 is the value of receipt row 7804, and SanadID points at its document, 78021.
    insert(d, QStringLiteral("tDarkhastCheckHaBes"),
           {QStringLiteral("DarkhastCheckHaBesSN"), QStringLiteral("DarkhastCheckID"), QStringLiteral("kosooratID"),
            QStringLiteral("SanadID"), QStringLiteral("Mablagh"), QStringLiteral("Tozih")},
           {key(7801, kFraction), key(7801, kFraction), key(1, 111), key(7803, kFraction), decimal("17700000"),
            QStringLiteral("برگشت گرانول مرطوب")});
}

// Registering happens when this constant is initialized; fill itself runs later, when DemoData
// calls it.
const bool registered = db::DemoData::add({430, QStringLiteral("printed cheque requests"), fill});

} // namespace
