// The oracles of the invoices' reads. Each reads the stored rows plainly
// (no view or query builder of the program) and works out in exact decimals
// what the report is to show, as its screen's description says; the
// program's rows are read through the query builder or view the screen uses.

#include "support/reads/InvoiceReads.h"

#include "db/Bind.h"
#include "db/Database.h"
#include "db/Procedures.h"
#include "db/ServerToday.h"
#include "invoices/ChequeStatusReport.h"
#include "invoices/GoodsEvaluation.h"
#include "invoices/InvoiceLinesReport.h"
#include "invoices/InvoiceListReports.h"
#include "invoices/PurchaseReceiptsReport.h"
#include "invoices/ReceiptComparisonReports.h"

#include <QHash>
#include <QMap>
#include <QSet>

namespace testsupport {

namespace {

using db::kv;

// Reports 10, 11 and 12 and the evaluation are checked for this one unit. The program's filter and
// the oracle's SQL both take it from here, so the two sides cannot come to compare different
// units.
const Key kUnit = Key::parse(u"1.101").value();
// Days are text of the form yyyymmdd, so comparing them as text also puts them in date order. The
// wide span keeps the date filters in play without narrowing the rows much; an invoice with a
// blank date sorts before the first day and stays outside.
const QString kFirstDay = QStringLiteral("13000101"), kLastDay = QStringLiteral("14991229");

db::RecordSet run(db::Database &db, const db::ReportQuery &q)
{
    return db.query(q.sql(), q.params());
}

QVariant dec(Decimal d)
{
    return QVariant::fromValue(d);
}

// The two kinds tested here are the pair that the SQL further down writes as IN (1.842, 2.842),
// and the two have to change together. An invoice without a kind is not a store invoice, so its
// lines are judged by their family and mode.
bool isStoreMode(const QVariant &mode)
{
    if (mode.isNull() || !mode.isValid())
        return false;
    const Key k = Key::fromVariantOrZero(mode);
    return k == Key::parse(u"1.842").value() || k == Key::parse(u"2.842").value();
}

// An empty result covers both purchase and store invoices, which isStoreMode then tells apart; "1"
// and "2" are the petty-cash families. Trimming lets a padded column compare equal to these short
// codes.
QString family(const db::RecordSet &rs, int r)
{
    return rs.text(r, u"Res2f").trimmed();
}

// The amount of each purchase line kept in operations mode 2: the sum of its
// operations, by line key.
QHash<qint64, Decimal> operationSums(db::Database &db)
{
    // The key's units, a 64-bit integer, serve as the hash key. A line without operations gets no
    // entry, and callers read it with value(), which then gives a zero amount.
    QHash<qint64, Decimal> out;
    const db::RecordSet ops = db.query(QStringLiteral("SELECT FactorHaID, Mablagh FROM tFactorHaAmaliat"));
    for (int r = 0; r < ops.rowCount(); ++r)
        out[ops.key(r, u"FactorHaID").units()] += ops.decimal(r, u"Mablagh");
    return out;
}

// What the receipt links of each line take, and how many carry a quantity.
struct Taken {
    Decimal quantity;
    // The two counts differ when a link has no quantity: links of 5 and null make links 2, counted
    // 1 and quantity 5.
    int links = 0, counted = 0;
};
// A line has an entry as soon as one link exists, even if none carries a quantity. Report 10
// relies on this and asks whether the entry is there, while report 11 reads the quantity and takes
// a missing entry as zero.
QHash<qint64, Taken> takenByLine(db::Database &db)
{
    QHash<qint64, Taken> out;
    const db::RecordSet rs = db.query(QStringLiteral("SELECT FactorHaID, Meghdar FROM tFactorHaXSanad"));
    for (int r = 0; r < rs.rowCount(); ++r) {
        Taken &t = out[rs.key(r, u"FactorHaID").units()];
        ++t.links;
        if (!rs.value(r, u"Meghdar").isNull()) {
            ++t.counted;
            t.quantity += rs.decimal(r, u"Meghdar");
        }
    }
    return out;
}

// --- Report 09 ----------------------------------------------------------------

// Every line of a confirmed request that the treasury holds a pay order of,
// once, with the one pay order its number shows: the live one, else the
// latest.
QString chequeStatusRows(db::Database &db)
{
    invoices::reports::ChequeStatusFilter f;
    f.fromDate = kFirstDay;
    f.toDate = kLastDay;
    f.dateOf = invoices::reports::ChequeStatusFilter::DateOf::Confirmed;
    // The program's rows are fetched with the same date bounds the oracle uses below, and the
    // filter is set to the confirmation date because the oracle selects by TaeedDate.
    const db::RecordSet program = run(db, invoices::reports::chequeStatusQuery(f));

    struct Order {
        qint64 id = 0;
        bool live = false;
        QString cancelled;
    };
    // Several pay orders can carry one number, so the table is keyed by the number and keeps a
    // single winner for each.
    QHash<qint64, Order> shown;
    const db::RecordSet orders =
        db.query(QStringLiteral("SELECT OrderID, OrderNo, Ebtaled, EbtalDesc FROM Khazaneh.PayOrder"));
    for (int r = 0; r < orders.rowCount(); ++r) {
        const qint64 no = orders.integer(r, u"OrderNo");
        const Order o{orders.integer(r, u"OrderID"), orders.integer(r, u"Ebtaled") == 0, orders.text(r, u"EbtalDesc")};
        auto it = shown.find(no);
        // A live order replaces a cancelled one, and between two of the same state the higher
        // OrderID wins. With order 5 live and order 8 cancelled, 5 stays; with both cancelled, 8
        // is shown. The outcome does not depend on the order of the rows, which matters because
        // the query asks for none.
        if (it == shown.end() || (o.live && !it->live) || (o.live == it->live && o.id > it->id))
            shown.insert(no, o);
    }
    db::RecordSet oracle({QStringLiteral("OrderNo"), QStringLiteral("FactorNO"), QStringLiteral("Mablagh"),
                          QStringLiteral("EbtalDesc")});
    // The inner join leaves out a request whose supplier is not in tPeymankar, so such a request
    // adds neither rows nor an amount to the oracle.
    const db::RecordSet requests =
        db.query(QStringLiteral("SELECT d.DarkhastCheckSN, d.Shomareh, d.DarkhastCheckNO FROM tDarkhastCheck d"
                                " INNER JOIN tPeymankar p ON p.PeymankarSN = d.PeymankarID"
                                " WHERE d.Vaziyat = 2 AND d.TaeedDate >= ? AND d.TaeedDate <= ?"),
                 {kFirstDay, kLastDay});
    Decimal asked;
    for (int r = 0; r < requests.rowCount(); ++r) {
        const QString serial = requests.text(r, u"Shomareh").trimmed();
        bool ok = false;
        // DarkhastCheckNO stands in only when Shomareh is null. A Shomareh that is stored but
        // blank stays blank, fails the conversion and drops the request.
        const qint64 no =
            (serial.isEmpty() && requests.value(r, u"Shomareh").isNull() ? requests.text(r, u"DarkhastCheckNO")
                                                                         : serial)
                .toLongLong(&ok);
        // A number that is not a whole number, or that no pay order carries, means the treasury
        // holds no order for the request, and the report is not expected to list it.
        if (!ok || !shown.contains(no))
            continue;
        const Order o = shown.value(no);
        const db::RecordSet lines =
            db.query(QStringLiteral("SELECT h.Mablagh, f.FactorNO FROM tDarkhastCheckHa h"
                                    " LEFT JOIN tFactor f ON f.FactorSN = h.FactorID WHERE h.DarkhastCheckID = ?"),
                     {requests.value(r, u"DarkhastCheckSN")});
        // A request without lines still has to appear once, with its order number and cancellation
        // text but no invoice and no amount. It adds nothing to the total.
        if (lines.isEmpty())
            oracle.appendRow({no, QVariant(), QVariant(), o.cancelled});
        for (int l = 0; l < lines.rowCount(); ++l) {
            // The LEFT JOIN above keeps a line whose invoice does not exist, so its amount is
            // still expected, beside an empty invoice number. The cancellation text belongs to the
            // order and repeats on each of its lines.
            oracle.appendRow({no, lines.value(l, u"FactorNO"), dec(lines.decimal(l, u"Mablagh")), o.cancelled});
            asked += lines.decimal(l, u"Mablagh");
        }
    }
    QString out = rowsAgainstOracle(program, oracle,
                                    {QStringLiteral("OrderNo"), QStringLiteral("FactorNO"), QStringLiteral("Mablagh"),
                                     QStringLiteral("EbtalDesc")});
    // The total is checked after the rows agree, so a failure names the differing row first. The
    // expected sum is built from the stored lines and not from the program's rows.
    if (out.isEmpty())
        out = totalAgainstRows(program, QStringLiteral("Mablagh"), dec(asked));
    return out;
}

// --- Reports 10 and 11 ----------------------------------------------------------

// The unit's purchase invoice lines of known goods with a known unit, each
// with its invoice; `final` only final invoices.
db::RecordSet purchaseLines(db::Database &db, bool finalOnly)
{
    // The lookups are EXISTS tests rather than joins, so a match can let a line through but never
    // repeat it. Res2f IS NULL shuts out petty cash but not store invoices; the callers have to
    // drop those with isStoreMode. The unit of measure tested is that of the goods, whereas report
    // 12 tests the one on the line.
    return db.query(
        QStringLiteral(
            "SELECT f.FactorNO, f.Res4f, f.NoeFactorID, h.FactorHaSN, h.Tedad, k.KalaCode FROM tFactor f"
            " INNER JOIN tFactorHa h ON h.FactorID = f.FactorSN"
            " INNER JOIN Anbar.aKala k ON k.KalaSN = h.KalaID"
            " WHERE f.KelvandarID = ? AND f.Res2f IS NULL AND f.Date >= ? AND f.Date <= ?"
            " AND EXISTS (SELECT 1 FROM tNoeFactor t WHERE t.NoeFactorSN = f.NoeFactorID)"
            " AND EXISTS (SELECT 1 FROM tPeymankar p WHERE p.PeymankarSN = f.SaderKonandehID)"
            " AND EXISTS (SELECT 1 FROM Anbar.aVahedeSanjesh v WHERE v.VahedeSanjeshSN = k.VahedeSanjeshID)%1")
            .arg(finalOnly ? QStringLiteral(" AND f.Res4f = '4'") : QString()),
        {kv(kUnit), kFirstDay, kLastDay});
}

QString unreceivedRows(db::Database &db)
{
    invoices::reports::UnreceivedLinesFilter f{kUnit, kFirstDay, kLastDay};
    const db::RecordSet program = run(db, invoices::reports::unreceivedLinesQuery(f));
    const auto taken = takenByLine(db);
    const db::RecordSet lines = purchaseLines(db, false);
    db::RecordSet oracle(
        {QStringLiteral("FactorNO"), QStringLiteral("KalaCode"), QStringLiteral("Tedad"), QStringLiteral("Vaziat")});
    for (int r = 0; r < lines.rowCount(); ++r) {
        // One link is enough to count as received here, even a link without a quantity. How much
        // was received is the concern of report 11.
        if (isStoreMode(lines.value(r, u"NoeFactorID")) || taken.contains(lines.key(r, u"FactorHaSN").units()))
            continue;
        const QString status = lines.text(r, u"Res4f").trimmed();
        // The two words mean temporary and final, for the statuses 1 and 4. Any other status is
        // expected as a null cell, not as an empty text.
        oracle.appendRow({lines.value(r, u"FactorNO"), lines.value(r, u"KalaCode"), lines.value(r, u"Tedad"),
                          status == u"1"       ? QVariant(QStringLiteral("موقت"))
                              : status == u"4" ? QVariant(QStringLiteral("نهايي"))
                                               : QVariant()});
    }
    return rowsAgainstOracle(program, oracle, oracle.columns());
}

QString receiptDifferenceRows(db::Database &db)
{
    const auto taken = takenByLine(db);
    const db::RecordSet lines = purchaseLines(db, true);
    const QStringList columns{QStringLiteral("FactorNO"), QStringLiteral("KalaCode"), QStringLiteral("Tedad"),
                              QStringLiteral("SumResid"), QStringLiteral("DiffFactorResid")};
    // Both expected lists are filled in one pass over the lines, the second holding the subset
    // that the differences-only run must return.
    db::RecordSet all(columns), differing(columns);
    for (int r = 0; r < lines.rowCount(); ++r) {
        if (isStoreMode(lines.value(r, u"NoeFactorID")))
            continue;
        const Decimal quantity = lines.decimal(r, u"Tedad");
        // A line without links reads as a default entry, so nothing was received and the whole
        // quantity is the difference. A line of 10 with links of 6 and null has 6 received and a
        // difference of 4, and goes into both lists.
        const Decimal received = taken.value(lines.key(r, u"FactorHaSN").units()).quantity;
        const QVariantList row{lines.value(r, u"FactorNO"), lines.value(r, u"KalaCode"), dec(quantity), dec(received),
                               dec(quantity - received)};
        all.appendRow(row);
        // Exact decimals allow a plain comparison without a tolerance. A line that received more
        // than was bought differs as well, with a negative difference.
        if (quantity != received)
            differing.appendRow(row);
    }
    invoices::reports::ReceiptDifferencesFilter f{kUnit, kFirstDay, kLastDay};
    QString out = rowsAgainstOracle(run(db, invoices::reports::receiptDifferencesQuery(f)), all, columns);
    if (!out.isEmpty())
        return out;
    // The second run changes only this switch on the same filter, and its prefix in the message
    // tells which of the two runs failed.
    f.differencesOnly = true;
    out = rowsAgainstOracle(run(db, invoices::reports::receiptDifferencesQuery(f)), differing, columns);
    return out.isEmpty() ? QString() : QStringLiteral("differences only: ") + out;
}

// --- Report 12 ------------------------------------------------------------------

// The lines of the unit's final invoices of known goods and unit: one row
// per line, or per operation of a purchase line kept in operations mode 2
// (one of nothing when it has none), at the line's or the operation's
// amount.
QString invoiceLineRows(db::Database &db)
{
    // The amounts are kept one by one instead of summed, because this report expects a row for
    // each operation.
    QHash<qint64, QList<Decimal>> operations;
    const db::RecordSet ops = db.query(QStringLiteral("SELECT FactorHaID, Mablagh FROM tFactorHaAmaliat"));
    for (int r = 0; r < ops.rowCount(); ++r)
        operations[ops.key(r, u"FactorHaID").units()] << ops.decimal(r, u"Mablagh");
    const db::RecordSet lines = db.query(
        QStringLiteral(
            "SELECT f.FactorNO, f.Res2f, f.NoeFactorID, h.FactorHaSN, h.res2f AS Mode, h.Tedad, h.GheymateVahed, k.KalaCode"
            " FROM tFactor f INNER JOIN tFactorHa h ON h.FactorID = f.FactorSN"
            " INNER JOIN Anbar.aKala k ON k.KalaSN = h.KalaID"
            " WHERE f.KelvandarID = ? AND f.Res4f = '4' AND f.Date >= ? AND f.Date <= ?"
            " AND EXISTS (SELECT 1 FROM tNoeFactor t WHERE t.NoeFactorSN = f.NoeFactorID)"
            " AND EXISTS (SELECT 1 FROM Anbar.aVahedeSanjesh v WHERE v.VahedeSanjeshSN = h.VahedeSanjeshID)"),
        {kv(kUnit), kFirstDay, kLastDay});
    const QStringList columns{QStringLiteral("FactorNO"), QStringLiteral("KalaCode"), QStringLiteral("Tedad"),
                              QStringLiteral("GheymatKol")};
    // The same stored lines are split twice, once for each setting of the filter. Lines of store
    // invoices have an empty family and are skipped in both passes: they are not purchases, and
    // they are not petty cash.
    for (bool pettyCash : {false, true}) {
        db::RecordSet oracle(columns);
        for (int r = 0; r < lines.rowCount(); ++r) {
            const QString fam = family(lines, r);
            const bool purchase = fam.isEmpty() && !isStoreMode(lines.value(r, u"NoeFactorID"));
            if (pettyCash ? (fam != u"1" && fam != u"2") : !purchase)
                continue;
            const QVariantList head{lines.value(r, u"FactorNO"), lines.value(r, u"KalaCode"), lines.value(r, u"Tedad")};
            if (purchase && lines.text(r, u"Mode").trimmed() == u"2") {
                const QList<Decimal> amounts = operations.value(lines.key(r, u"FactorHaSN").units());
                // With operations of 300 and 200 the line gives two rows, each repeating its full
                // quantity. Without operations the loop below adds nothing, so this zero row keeps
                // the line from vanishing from the expected list.
                if (amounts.isEmpty())
                    oracle.appendRow(head + QVariantList{dec(Decimal())});
                for (Decimal a : amounts)
                    oracle.appendRow(head + QVariantList{dec(a)});
                continue;
            }
            oracle.appendRow(head + QVariantList{dec(lines.decimal(r, u"GheymateVahed"))});
        }
        invoices::reports::InvoiceLinesFilter f{kUnit, kFirstDay, kLastDay};
        f.pettyCash = pettyCash;
        const QString out =
            rowsAgainstOracle(run(db, invoices::reports::invoiceLinesQuery(db.engine(), f)), oracle, columns);
        if (!out.isEmpty())
            return (pettyCash ? QStringLiteral("petty cash: ") : QStringLiteral("purchases: ")) + out;
    }
    return {};
}

// --- Report 15 ------------------------------------------------------------------

// The rows in force of approved receipts of the purchase kinds (1 and 4 in
// the firm's warehouses, 1 and 3 in those held at contractors), each with
// what invoice lines took of it and through how many links with a quantity;
// a row of a receipt that a store invoice not void names was taken whole.
QString purchaseReceiptRows(db::Database &db)
{
    // These are keys of whole receipts, while the links further down are by receipt row. A receipt
    // in this set has each of its rows treated as fully taken.
    QSet<qint64> takenWhole;
    const db::RecordSet store = db.query(QStringLiteral(
        "SELECT SanadId, Res4f FROM tFactor WHERE SanadId IS NOT NULL AND NoeFactorID IN (1.842, 2.842)"));
    // Status 0 is void and does not take the receipt. Any other status does, a blank one included.
    for (int r = 0; r < store.rowCount(); ++r)
        if (store.text(r, u"Res4f").trimmed() != QLatin1String("0"))
            takenWhole.insert(store.key(r, u"SanadId").units());
    QHash<qint64, Taken> byRow;
    const db::RecordSet links = db.query(QStringLiteral("SELECT RadifeSanadID, Meghdar FROM tFactorHaXSanad"));
    for (int r = 0; r < links.rowCount(); ++r) {
        // A link that names no receipt row cannot be credited to one. Without this skip such links
        // would gather under a shared key.
        if (links.value(r, u"RadifeSanadID").isNull())
            continue;
        Taken &t = byRow[links.key(r, u"RadifeSanadID").units()];
        if (!links.value(r, u"Meghdar").isNull()) {
            ++t.counted;
            t.quantity += links.decimal(r, u"Meghdar");
        }
    }
    // ESVaziyat IS NULL keeps the rows in force and Vaziyat = 4 the approved receipts. The kinds
    // allowed depend on ISPeymankari of the receipt's warehouse, so the join to aAnbar is needed
    // to choose between the two lists.
    const db::RecordSet rows =
        db.query(QStringLiteral("SELECT r.RadifeSanadSN, r.SanadID, r.MeghdareVaredeh FROM Anbar.aRadifeSanad r"
                                " INNER JOIN Anbar.aSanad s ON s.SanadSN = r.SanadID"
                                " INNER JOIN Anbar.aAnbar a ON a.AnbarSN = s.AnbarID"
                                " WHERE r.ESVaziyat IS NULL AND s.Vaziyat = 4 AND s.Date >= ? AND s.Date <= ?"
                                " AND EXISTS (SELECT 1 FROM Anbar.aTarakonesh t WHERE t.TarakoneshID = s.TarakoneshID)"
                                " AND ((a.ISPeymankari = 0 AND s.TarakoneshID IN (1, 4))"
                                " OR (a.ISPeymankari = 1 AND s.TarakoneshID IN (1, 3)))"),
                 {kFirstDay, kLastDay});
    const QStringList columns{QStringLiteral("RadifeSanadSN"), QStringLiteral("MeghdareVaredeh"),
                              QStringLiteral("SumFactor"), QStringLiteral("CountFactor")};
    db::RecordSet all(columns), open(columns);
    for (int r = 0; r < rows.rowCount(); ++r) {
        Taken t = byRow.value(rows.key(r, u"RadifeSanadSN").units());
        // The whole quantity replaces what the links add up to, but the count still comes from the
        // links. A row of 12 with links of 5 and null shows 5 taken through 1 link and is open;
        // once a store invoice names its receipt it shows 12, still through 1 link, and is closed.
        if (takenWhole.contains(rows.key(r, u"SanadID").units()))
            t.quantity = rows.decimal(r, u"MeghdareVaredeh");
        const QVariantList row{rows.value(r, u"RadifeSanadSN"), rows.value(r, u"MeghdareVaredeh"), dec(t.quantity),
                               t.counted};
        all.appendRow(row);
        // A row taken exactly or beyond its quantity is closed; just a remainder above zero keeps
        // it open.
        if (rows.decimal(r, u"MeghdareVaredeh") > t.quantity)
            open.appendRow(row);
    }
    invoices::reports::PurchaseReceiptsFilter f{kFirstDay, kLastDay};
    QString out = rowsAgainstOracle(run(db, invoices::reports::purchaseReceiptsQuery(f)), all, columns);
    if (!out.isEmpty())
        return out;
    f.openOnly = true;
    out = rowsAgainstOracle(run(db, invoices::reports::purchaseReceiptsQuery(f)), open, columns);
    if (!out.isEmpty())
        return QStringLiteral("open ones: ") + out;
    // A receipt number typed however its digits are written finds the same
    // rows.
    const db::RecordSet numbers =
        db.query(QStringLiteral("SELECT MAX(Shomareh) AS No FROM Anbar.aSanad WHERE Vaziyat = 4"));
    // MAX returns a row even when no receipt is approved, with a null in it, so the null test is
    // what skips the check on an empty warehouse.
    if (!numbers.isEmpty() && !numbers.value(0, u"No").isNull()) {
        const QString typed = QString::number(numbers.integer(0, u"No"));
        db::RecordSet first;
        // The plain digits have to come before the other spellings, because their rows become the
        // reference that the others are measured against. The number fills both ends of the range,
        // so each run asks for a single receipt number.
        for (const QString &spelt : spellings(typed)) {
            invoices::reports::PurchaseReceiptsFilter byNumber{kFirstDay, kLastDay, spelt, spelt};
            const db::RecordSet rows = run(db, invoices::reports::purchaseReceiptsQuery(byNumber));
            if (spelt == typed) {
                first = rows;
                continue;
            }
            const QString differs = rowsAgainstOracle(rows, first, columns);
            if (!differs.isEmpty())
                return QStringLiteral("receipt number typed \"%1\": ").arg(spelt) + differs;
        }
    }
    // A range of one day lies within the range of all days.
    const QString day = db::serverToday(db);
    // The filter still has openOnly set from the earlier run. It is cleared so that the day's rows
    // are drawn from the same full set as the list they are looked up in.
    f.openOnly = false;
    f.fromDate = f.toDate = day;
    const db::RecordSet one = run(db, invoices::reports::purchaseReceiptsQuery(f));
    QSet<QString> everyRow;
    for (int r = 0; r < all.rowCount(); ++r)
        everyRow.insert(all.key(r, u"RadifeSanadSN").toString());
    // This looks in one direction: each row of the day must be among all the rows. It does not
    // check that the day's list is complete, and a day without receipts passes.
    for (int r = 0; r < one.rowCount(); ++r)
        if (!everyRow.contains(one.key(r, u"RadifeSanadSN").toString()))
            return QStringLiteral("the receipt row %1 of %2 is not among those of every day")
                .arg(one.key(r, u"RadifeSanadSN").toString(), day);
    return {};
}

// --- Report 21 ------------------------------------------------------------------

QString storeInvoiceRows(db::Database &db)
{
    invoices::reports::StoreInvoiceOptions o;
    o.invoiceDates = {kFirstDay, kLastDay};
    const auto q = invoices::reports::storeInvoiceQuery(o);
    // The query builder can refuse its options instead of giving a query. A refusal counts as a
    // failure here, since a plain date range is expected to be accepted.
    if (!q.ok())
        return QStringLiteral("refused: ") + q.message;
    const db::RecordSet stored =
        db.query(QStringLiteral("SELECT FactorNO, Price, TotalPrice, Res4f FROM tFactor"
                                " WHERE NoeFactorID IN (1.842, 2.842) AND Date >= ? AND Date <= ?"),
                 {kFirstDay, kLastDay});
    db::RecordSet oracle(
        {QStringLiteral("FactorNo"), QStringLiteral("Price"), QStringLiteral("Totalprice"), QStringLiteral("res4f")});
    // The stored status is text and is expected as a number. A blank or otherwise unreadable
    // status converts to 0.
    for (int r = 0; r < stored.rowCount(); ++r)
        oracle.appendRow({stored.value(r, u"FactorNO"), stored.value(r, u"Price"), stored.value(r, u"TotalPrice"),
                          stored.text(r, u"Res4f").trimmed().toInt()});
    return rowsAgainstOracle(run(db, q.query), oracle, oracle.columns());
}

// --- The printed invoice's goods ----------------------------------------------

// Each line of every invoice with its amount as the invoice's payable counts
// it (store lines net of both discounts plus their tax; a purchase line in
// operations mode 2 the sum of its operations; a unit petty-cash line
// quantity x unit price; any other its amount), and per invoice the sum of
// its lines, its side costs and duties, and the discount its lines share.
QString printedGoods(db::Database &db)
{
    const auto operations = operationSums(db);
    const db::RecordSet lines =
        db.query(QStringLiteral("SELECT h.FactorHaSN, h.FactorID, h.Tedad, h.Fee, h.GheymateVahed, h.DisCount,"
                                " h.vDisCount, h.Vat, h.res2f AS Mode, f.Res2f, f.NoeFactorID, f.Takhfif,"
                                " f.Discount AS InvoiceDiscount"
                                " FROM tFactorHa h INNER JOIN tFactor f ON f.FactorSN = h.FactorID"));
    QHash<qint64, Decimal> totals;
    QHash<qint64, Decimal> amounts;
    // A first pass works out the amounts and adds them up by invoice. The rows are built in a
    // second pass because each one shows its invoice's full total, which is not known until the
    // last line has been read.
    for (int r = 0; r < lines.rowCount(); ++r) {
        const QString fam = family(lines, r);
        Decimal amount;
        // The store test must come before the test for mode 2, since both apply to an empty
        // family. A store line of 1000 with discounts of 50 and 20 and a tax of 90 counts as 1020.
        if (fam.isEmpty() && isStoreMode(lines.value(r, u"NoeFactorID")))
            amount = lines.decimal(r, u"GheymateVahed") - lines.decimal(r, u"DisCount") - lines.decimal(r, u"vDisCount")
                + lines.decimal(r, u"Vat");
        else if (fam.isEmpty() && lines.text(r, u"Mode").trimmed() == u"2")
            amount = operations.value(lines.key(r, u"FactorHaSN").units());
        else if (fam == u"2")
            amount = lines.decimal(r, u"Tedad") * lines.decimal(r, u"Fee");
        else
            amount = lines.decimal(r, u"GheymateVahed");
        amounts.insert(lines.key(r, u"FactorHaSN").units(), amount);
        totals[lines.key(r, u"FactorID").units()] += amount;
    }
    QHash<qint64, Decimal> extras;
    // Side costs and duties lie in two tables of the same shape and end in one sum for each
    // invoice. An invoice found in neither reads as zero later on.
    for (const char *table : {"tHazinehFactor", "tAvarezeFactor"}) {
        const db::RecordSet rs =
            db.query(QStringLiteral("SELECT FactorID, Mablagh FROM %1").arg(QString::fromLatin1(table)));
        for (int r = 0; r < rs.rowCount(); ++r)
            extras[rs.key(r, u"FactorID").units()] += rs.decimal(r, u"Mablagh");
    }
    const QStringList columns{QStringLiteral("FactorHaSN"), QStringLiteral("GheymatKolRadif"),
                              QStringLiteral("FactorKolRadif"), QStringLiteral("FactorEzafat"),
                              QStringLiteral("FactorTakhfif")};
    db::RecordSet oracle(columns);
    for (int r = 0; r < lines.rowCount(); ++r) {
        const qint64 invoice = lines.key(r, u"FactorID").units();
        const QString fam = family(lines, r);
        // Store lines already have their discounts taken off in their amount, so the shared
        // discount is zero and is not counted twice. Family 2 keeps its discount in the invoice's
        // Discount column, the others in Takhfif.
        const Decimal discount = fam.isEmpty() && isStoreMode(lines.value(r, u"NoeFactorID")) ? Decimal()
            : fam == u"2" ? lines.decimal(r, u"InvoiceDiscount")
                          : lines.decimal(r, u"Takhfif");
        oracle.appendRow({lines.value(r, u"FactorHaSN"), dec(amounts.value(lines.key(r, u"FactorHaSN").units())),
                          dec(totals.value(invoice)), dec(extras.value(invoice)), dec(discount)});
    }
    // The view is the program's side of the comparison. Its select list is joined from the
    // oracle's own columns, so the two cannot drift apart in name or number.
    return rowsAgainstOracle(db.query(QStringLiteral("SELECT %1 FROM vw_Factor_DCHFactorHa").arg(columns.join(u", "))),
                             oracle, columns);
}

// --- The goods evaluation -------------------------------------------------------

// For the latest final invoices of the unit: per goods, the quantities the
// evaluation counts as bought are those of the unit's other final invoices
// in rials of the year ending on the invoice's date.
QString evaluationPurchases(db::Database &db)
{
    // What counts as final depends on the kind: status 2, 3 or 4 for a store invoice, 4 alone for
    // the others. The query for the purchases repeats this condition, and the two must stay alike.
    // The highest keys come first, and four invoices bound the work.
    const db::RecordSet subjects = db.query(
        QStringLiteral(
            "SELECT FactorSN, Date FROM tFactor WHERE KelvandarID = ? AND ((Res2f IS NULL AND NoeFactorID IN (1.842, 2.842)"
            " AND Res4f IN ('2', '3', '4')) OR (NOT (Res2f IS NULL AND NoeFactorID IN (1.842, 2.842)) AND Res4f = '4'))"
            " ORDER BY FactorSN DESC LIMIT 4"),
        {kv(kUnit)});
    for (int s = 0; s < subjects.rowCount(); ++s) {
        const Key invoice = subjects.key(s, u"FactorSN");
        // An invoice whose date gives no period cannot be evaluated and is passed over without a
        // failure.
        const auto period = invoices::evaluation::periodEndingOn(subjects.text(s, u"Date"));
        if (!period)
            continue;
        const db::ProcedureResult r = db::Procedures::call(db, QStringLiteral("_SP_DarkhastCheck_Arzaibi_Factor"),
                                                           {{QStringLiteral("FactorSN"), kv(invoice)}});
        if (!r.ok)
            return QStringLiteral("evaluation of %1 refused: %2").arg(invoice.toString(), r.error);
        // Quantities are added up by goods code, so a goods that the procedure returns in several
        // rows is still compared as one sum.
        QMap<QString, Decimal> shown;
        for (int i = 0; i < r.rows.rowCount(); ++i)
            shown[r.rows.text(i, u"KalaCode")] += r.rows.decimal(i, u"SUMFactor");
        // The invoice under evaluation is shut out by its key, and a currency of null or 0 is
        // taken as rials. The invoice key is bound twice, second for the exclusion and last for
        // the list of its goods, so the order of the values matters.
        const db::RecordSet bought = db.query(
            QStringLiteral("SELECT k.KalaCode, h.Tedad FROM tFactorHa h INNER JOIN tFactor f ON f.FactorSN = h.FactorID"
                           " INNER JOIN Anbar.aKala k ON k.KalaSN = h.KalaID"
                           " WHERE f.KelvandarID = ? AND f.FactorSN <> ? AND COALESCE(f.CurrencyID, 0) = 0"
                           " AND f.Date >= ? AND f.Date <= ? AND h.Tedad <> 0"
                           " AND ((f.Res2f IS NULL AND f.NoeFactorID IN (1.842, 2.842) AND f.Res4f IN ('2', '3', '4'))"
                           " OR (NOT (f.Res2f IS NULL AND f.NoeFactorID IN (1.842, 2.842)) AND f.Res4f = '4'))"
                           " AND h.KalaID IN (SELECT KalaID FROM tFactorHa WHERE FactorID = ?)"),
            {kv(kUnit), kv(invoice), period->from, period->to, kv(invoice)});
        QMap<QString, Decimal> oracle;
        const db::RecordSet goods = db.query(
            QStringLiteral("SELECT DISTINCT k.KalaCode FROM tFactorHa h INNER JOIN Anbar.aKala k ON k.KalaSN = h.KalaID"
                           " WHERE h.FactorID = ?"),
            {kv(invoice)});
        // Each goods of the invoice starts at zero, so one that was bought nowhere else in the
        // period is still compared and still counts in the size check below.
        for (int g = 0; g < goods.rowCount(); ++g)
            oracle[goods.text(g, u"KalaCode")] = Decimal();
        for (int b = 0; b < bought.rowCount(); ++b)
            oracle[bought.text(b, u"KalaCode")] += bought.decimal(b, u"Tedad");
        // Both quantities are rounded to four places before they are compared. A goods the
        // procedure left out reads as zero here, which differs only if something was bought.
        for (auto it = oracle.cbegin(); it != oracle.cend(); ++it)
            if (shown.value(it.key()).rounded(4) != it.value().rounded(4))
                return QStringLiteral("evaluation of invoice %1, goods %2: bought %3, the oracle %4")
                    .arg(invoice.toString(), it.key(), shown.value(it.key()).toString(), it.value().toString());
        // The loop above walks the oracle's goods, so it would miss a goods the procedure lists in
        // excess, and one left out that had no purchases. Comparing the sizes catches both.
        if (shown.size() != oracle.size())
            return QStringLiteral("evaluation of invoice %1 lists %2 goods, the invoice has %3")
                .arg(invoice.toString())
                .arg(shown.size())
                .arg(oracle.size());
    }
    return {};
}

} // namespace

// A check is a name, a sentence and a function that returns an empty text when the program's rows
// agree with the oracle, and otherwise a description of the difference. The functions stop at
// their first difference, so later runs inside the same check stay untested until that one is
// settled. They take nothing but the database and only query it themselves, apart from the
// evaluation, which also calls a stored procedure.
QList<ReadCheck> invoiceReads()
{
    return {
        {QStringLiteral("report-09-rows"),
         QStringLiteral("Report 09 lists each line of a confirmed request the treasury holds a pay order of once, with"
                        " the live pay order of its number (else the latest), and asks what the lines ask."),
         chequeStatusRows},
        {QStringLiteral("report-10-rows"),
         QStringLiteral("Report 10 lists the unit's purchase invoice lines without any receipt link."), unreceivedRows},
        {QStringLiteral("report-11-rows"),
         QStringLiteral("Report 11 lists each line of the unit's final purchase invoices with what its receipt links"
                        " take and the difference; with the differences only, those that differ."),
         receiptDifferenceRows},
        {QStringLiteral("report-12-rows"),
         QStringLiteral(
             "Report 12 lists each line of the unit's final invoices of the chosen kind once, a purchase line"
             " of several operations once per operation, at its amount."),
         invoiceLineRows},
        {QStringLiteral("report-15-rows"),
         QStringLiteral("Report 15 lists each purchase receipt row in force once with what invoice lines took of it;"
                        " the open ones are those not taken whole; a day's rows are among every day's."),
         purchaseReceiptRows},
        {QStringLiteral("report-21-rows"), QStringLiteral("Report 21 lists every store invoice once at its amounts."),
         storeInvoiceRows},
        {QStringLiteral("printed-goods"),
         QStringLiteral("The printed invoice's goods carry each line's amount as its family keeps it, the invoice's"
                        " lines, side costs and duties and the discount they share."),
         printedGoods},
        {QStringLiteral("evaluation-purchases"),
         QStringLiteral("The goods evaluation of an invoice counts as bought the unit's other final invoices in rials"
                        " of the year, never the invoice itself."),
         evaluationPurchases},
    };
}

} // namespace testsupport
