/*
 * Builds SQL text and runs none of it; callers paste the fragments into their own statements.
 * Invoiced figures share one join and one test for cancelled invoices, received figures share
 * receiptRows, narrowed to one order line or, through ofRow, to the lines of a request row. The
 * fragments declare fixed aliases (fh, f, r, s, b, sl, kept), so a column passed in must not be
 * qualified by an alias its fragment declares, or it would bind to the inner table.
 */
#include "db/PurchaseFigures.h"

#include "db/ProcedureArgs.h"
#include "db/WarehouseStock.h"

namespace db::purchase {

namespace {

constexpr int kFinal = 4; // aSanad.Vaziyat of a final document

// Invoice lines "fh" of invoices "f" not cancelled (Res4f 6).
const QString kInvoiceLines = QStringLiteral("FROM tFactorHa fh INNER JOIN tFactor f ON f.FactorSN = fh.FactorID");
// In SQL NULL <> '6' is not true, so without COALESCE an invoice with no Res4f would drop out of
// the sums.
const QString kNotCancelled = QStringLiteral("COALESCE(f.Res4f, '') <> '6'");

// The receipt rows in force of final documents that name a purchase permit
// row of an order line picked by `lines` (SQL over the permit row "b").
QString receiptRows(const Database &db, const QString &lines)
{
    // The connection's home decides the spelling: aSanad on Anbar's own connection, Anbar.aSanad
    // elsewhere.
    const auto table = [&db](const char *name) {
        return ProcedureArgs::table(db, QStringLiteral("Anbar"), QString::fromLatin1(name));
    };
    return QStringLiteral("FROM %1 r INNER JOIN %2 s ON s.SanadSN = r.SanadID"
                          " INNER JOIN %3 b ON b.RadifeBarnamehSN = r.RadifeBarnamehID"
                          " WHERE r.ESVaziyat IS NULL AND s.Vaziyat = %4 AND %5")
        .arg(table("aRadifeSanad"), table("aSanad"), table("aRadifeBarnameh"))
        .arg(kFinal)
        .arg(lines);
}

// A request row can have several order lines. IN picks them without a join, so no receipt row is
// counted twice.
QString ofRow(const QString &rowColumn)
{
    return QStringLiteral("b.SefareshHaID IN (SELECT sl.SefareshHaSN FROM tSefareshHa sl WHERE sl.DarkhastHaID = %1)")
        .arg(rowColumn);
}

} // namespace

QString lineInvoicedSql(const QString &lineColumn)
{
    return QStringLiteral("(SELECT COALESCE(SUM(fh.Tedad), 0) %1 WHERE fh.SefareshHaID = %2 AND %3)")
        .arg(kInvoiceLines, lineColumn, kNotCancelled);
}

// A NULL bound for the excepted line makes the comparison unknown for every line and the figure 0;
// with no line to leave out, use the other overload.
QString lineInvoicedSql(const QString &lineColumn, const QString &exceptInvoiceLine)
{
    return QStringLiteral(
               "(SELECT COALESCE(SUM(fh.Tedad), 0) %1 WHERE fh.SefareshHaID = %2 AND %3 AND fh.FactorHaSN <> %4)")
        .arg(kInvoiceLines, lineColumn, kNotCancelled, exceptInvoiceLine);
}

// A bare SELECT without parentheses, which gives no row at all, not a 0, when nothing was
// invoiced.
QString lineInvoicedRowsSql(const QString &lineColumn)
{
    return QStringLiteral("SELECT fh.Tedad %1 WHERE fh.SefareshHaID = %2 AND %3")
        .arg(kInvoiceLines, lineColumn, kNotCancelled);
}

QString lineReceivedSql(const Database &db, const QString &lineColumn)
{
    return QStringLiteral("(SELECT %1 %2)")
        .arg(stock::roundedSumSql(QStringLiteral("r.MeghdareVaredeh")),
             receiptRows(db, QStringLiteral("b.SefareshHaID = %1").arg(lineColumn)));
}

// DISTINCT counts orders, not lines: lines of orders 10, 10 and 12 give 2.
QString rowOrderCountSql(const QString &rowColumn)
{
    return QStringLiteral("(SELECT COUNT(DISTINCT sl.SefareshID) FROM tSefareshHa sl WHERE sl.DarkhastHaID = %1)")
        .arg(rowColumn);
}

// There is no COALESCE here: a key without a row, or a NULL SumSefaresh, gives NULL.
QString rowOrderedSql(const QString &rowColumn)
{
    return QStringLiteral("(SELECT %1 FROM tDarkhastHa kept WHERE kept.DarkhastHaSN = %2)")
        .arg(orderedOnRowSql(QStringLiteral("kept")), rowColumn);
}

QString orderedOnRowSql(const QString &rowAlias)
{
    return QStringLiteral("ROUND(%1.SumSefaresh, 4)").arg(rowAlias);
}

QString rowInvoicedSql(const QString &rowColumn)
{
    return QStringLiteral("(SELECT %1 %2 INNER JOIN tSefareshHa sl ON sl.SefareshHaSN = fh.SefareshHaID"
                          " WHERE sl.DarkhastHaID = %3 AND %4)")
        .arg(stock::roundedSumSql(QStringLiteral("fh.Tedad")), kInvoiceLines, rowColumn, kNotCancelled);
}

QString rowReceivedSql(const Database &db, const QString &rowColumn)
{
    return QStringLiteral("(SELECT %1 %2)")
        .arg(stock::roundedSumSql(QStringLiteral("r.MeghdareVaredeh")), receiptRows(db, ofRow(rowColumn)));
}

// MAX gives the latest date only as long as the stored values sort in date order.
QString rowLastReceiptSql(const Database &db, const QString &rowColumn)
{
    return QStringLiteral("(SELECT COALESCE(MAX(s.Date), '') %1)").arg(receiptRows(db, ofRow(rowColumn)));
}

} // namespace db::purchase
