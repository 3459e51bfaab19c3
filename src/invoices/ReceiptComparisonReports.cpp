/*
 * Assembles the SQL of two reports comparing purchase invoice lines with warehouse receipt links,
 * without running it. Both queries start from tFactor as f and join the lines as h and the goods
 * as k; the two helpers rely on those aliases to add the purchase, unit, date and goods code
 * conditions. Each optional filter then adds its condition text together with its bound values,
 * which keeps placeholders and parameters in step.
 */
#include "invoices/ReceiptComparisonReports.h"

#include "invoices/InvoiceRules.h"

namespace invoices::reports {

namespace {

// Both ends are passed on without a check here, so leaving an empty end open is up to codeBound.
// The query must carry the goods view as k.
void goodsRange(db::ReportQuery &q, const QString &from, const QString &to)
{
    q.codeBound(QStringLiteral("k.KalaCode"), ">=", from);
    q.codeBound(QStringLiteral("k.KalaCode"), "<=", to);
}

// The unit's purchase invoices dated in the range.
void purchaseInvoices(db::ReportQuery &q, Key unit, const QString &from, const QString &to)
{
    // The rule's text and its parameters belong together: its placeholders are filled only by the
    // values it returns. Its alias must be the one tFactor has in both reports.
    const Fragment purchase = purchaseInvoice(QStringLiteral("f"));
    q.where(purchase.text, purchase.params);
    q.where(QStringLiteral("f.KelvandarID = ?"), {QVariant::fromValue(unit)});
    q.between(QStringLiteral("f.Date"), from, to);
}

} // namespace

db::ReportQuery unreceivedLinesQuery(const UnreceivedLinesFilter &f)
{
    db::ReportQuery q;
    q.select = QStringLiteral("nf.Sharh, f.FactorNO, fnc_ShowDate(f.Date) AS Date, p.Sharh AS Peymankar,"
                              " ts.Dsc AS TarafeSanad, k.KalaCode, k.Dsc AS KalaDsc, v.Dsc AS Vahed, h.Tedad,"
                              " CASE f.Res4f WHEN '1' THEN 'موقت' WHEN '4' THEN 'نهايي' END AS Vaziat,"
                              " f.SaderKonandehID, f.FactorSN");
    // The unit shown is the goods' own; a line whose goods or unit is
    // unknown is not listed.
    q.from = QStringLiteral("tFactor f"
                            " INNER JOIN tNoeFactor nf ON f.NoeFactorID = nf.NoeFactorSN"
                            " INNER JOIN tPeymankar p ON f.SaderKonandehID = p.PeymankarSN"
                            " INNER JOIN tFactorHa h ON f.FactorSN = h.FactorID"
                            " INNER JOIN vw_aKala k ON h.KalaID = k.KalaSN"
                            " INNER JOIN vw_aVahedeSanjesh v ON k.VahedeSanjeshID = v.VahedeSanjeshSN"
                            " LEFT OUTER JOIN vw_aTarafeSanad ts ON p.TarafeSanadID = ts.TarafeSanadSN");
    q.orderBy = QStringLiteral("nf.Sharh, f.FactorNO, f.Date, p.Sharh, k.KalaCode");
    // Any link, even one of quantity 0, counts as received.
    q.where(QStringLiteral("NOT EXISTS (SELECT 1 FROM tFactorHaXSanad x WHERE x.FactorHaID = h.FactorHaSN)"));
    purchaseInvoices(q, f.unit, f.fromDate, f.toDate);
    // Called even when no type was chosen, since an empty list stands for every type.
    q.inList(QStringLiteral("f.NoeFactorID"), f.types);
    goodsRange(q, f.fromGoodsCode, f.toGoodsCode);
    if (f.supplier)
        q.where(QStringLiteral("f.SaderKonandehID = ?"), {QVariant::fromValue(*f.supplier)});
    // Both enters neither branch, so the status is not restricted here, and a line with some other
    // Res4f would show an empty Vaziat because the CASE has no ELSE.
    if (f.status == StatusChoice::Temporary)
        q.where(QStringLiteral("f.Res4f = ?"), {QString::number(FamilyTemporary)});
    else if (f.status == StatusChoice::Final)
        q.where(QStringLiteral("f.Res4f = ?"), {QString::number(FamilyFinal)});
    return q;
}

db::ReportQuery receiptDifferencesQuery(const ReceiptDifferencesFilter &f)
{
    // Shared by the select list and the HAVING, so the figure shown and the figure tested cannot
    // drift apart. COALESCE turns the NULL of a line without links into 0. For a line of 10 with
    // links of 4 and 3.5 it gives 7.5 and a difference of 2.5; without links it gives 0 and 10.
    const QString received = QStringLiteral("SUM(COALESCE(x.Meghdar, 0))");
    db::ReportQuery q;
    // The one arg call fills both %1 marks. A negative difference means more was received than
    // invoiced.
    q.select = QStringLiteral("nf.Sharh, f.FactorNO, fnc_ShowDate(f.Date) AS Date, p.Sharh AS Peymankar, k.KalaCode,"
                              " k.Dsc AS KalaDsc, v.Dsc AS Vahed, h.Tedad, %1 AS SumResid,"
                              " ROUND(h.Tedad - %1, 4) AS DiffFactorResid")
                   .arg(received);
    // The link table is joined from the left so that a line nobody has received yet stays in the
    // report; an inner join would drop exactly the largest differences.
    q.from = QStringLiteral("tFactor f"
                            " INNER JOIN tNoeFactor nf ON f.NoeFactorID = nf.NoeFactorSN"
                            " INNER JOIN tPeymankar p ON f.SaderKonandehID = p.PeymankarSN"
                            " INNER JOIN tFactorHa h ON f.FactorSN = h.FactorID"
                            " INNER JOIN vw_aKala k ON h.KalaID = k.KalaSN"
                            " INNER JOIN vw_aVahedeSanjesh v ON k.VahedeSanjeshID = v.VahedeSanjeshSN"
                            " LEFT OUTER JOIN tFactorHaXSanad x ON h.FactorHaSN = x.FactorHaID");
    // One group per invoice line.
    q.groupBy =
        QStringLiteral("nf.Sharh, f.FactorNO, f.Date, p.Sharh, k.KalaCode, k.Dsc, v.Dsc, h.Tedad, h.FactorHaSN");
    q.orderBy = QStringLiteral("nf.Sharh, f.Date, f.FactorNO, p.Sharh, k.KalaCode");
    q.where(QStringLiteral("f.Res4f = ?"), {QString::number(FamilyFinal)});
    purchaseInvoices(q, f.unit, f.fromDate, f.toDate);
    goodsRange(q, f.fromGoodsCode, f.toGoodsCode);
    // Each end stands alone and is inclusive, so the same key at both ends selects one supplier.
    if (f.fromSupplier)
        q.where(QStringLiteral("f.SaderKonandehID >= ?"), {QVariant::fromValue(*f.fromSupplier)});
    if (f.toSupplier)
        q.where(QStringLiteral("f.SaderKonandehID <= ?"), {QVariant::fromValue(*f.toSupplier)});
    // Both sides at the quantities' scale: SQLite keeps them as REAL.
    if (f.differencesOnly)
        q.havingAlso(QStringLiteral("ROUND(h.Tedad, 4) <> ROUND(%1, 4)").arg(received));
    return q;
}

} // namespace invoices::reports
