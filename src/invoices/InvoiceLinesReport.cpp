/*
 * Builds, without running it, the query behind the invoice lines report. invoiceLinesQuery first
 * chooses the SQL for a row's amount and for the numbers of what paid the invoice, then puts both
 * into the select list and adds the filter's conditions. The aliases f, h, o, dc and ds tie the
 * pieces together, so renaming one means changing each text that uses it. On PostgreSQL
 * paidThroughJoinsSql extends the FROM text, and its values must be bound ahead of those of the
 * conditions.
 */
#include "invoices/InvoiceLinesReport.h"

#include "invoices/InvoiceRules.h"
#include "invoices/InvoicePaymentNumbers.h"

namespace invoices::reports {

QString paidThroughJoinsSql()
{
    // The placeholders stand in the order unit, first date, last date; invoiceValues in
    // invoiceLinesQuery must keep that order.
    const QString invoices =
        QStringLiteral("SELECT i.FactorSN FROM tFactor i WHERE i.KelvandarID = ? AND i.Date BETWEEN ? AND ?");
    // Each subquery is grouped by FactorID, so a join adds at most one row and never multiplies
    // the invoice's lines. LEFT keeps invoices nothing has paid yet, with NULL Numbers.
    return QStringLiteral(" LEFT OUTER JOIN (%1) dc ON dc.FactorID = f.FactorSN"
                          " LEFT OUTER JOIN (%2) ds ON ds.FactorID = f.FactorSN")
        .arg(chequeRequestNumbersByInvoiceSql(invoices), settlementNumbersByInvoiceSql(invoices));
}

db::ReportQuery invoiceLinesQuery(db::Engine engine, const InvoiceLinesFilter &f)
{
    // The operations reading holds for purchase lines only: on unit
    // petty-cash lines the same column is a location code.
    const QString operations = QStringLiteral("(f.Res2f IS NULL AND h.res2f = '2')");
    // An operation row shows the operation's own amount, any other row the line's GheymateVahed,
    // which is used here as the total of the line, since the rate below divides it by the
    // quantity.
    const QString amount =
        QStringLiteral("CASE WHEN %1 THEN COALESCE(o.Mablagh, 0) ELSE COALESCE(h.GheymateVahed, 0) END")
            .arg(operations);
    // What paid each invoice: on PostgreSQL found for every invoice of the
    // unit and range in one grouped pass each and joined, instead of a
    // look-up per line as the list is read.
    const bool grouped = engine == db::Engine::PostgreSQL;
    const QVariantList invoiceValues{QVariant::fromValue(f.unit), f.fromDate, f.toDate};
    const QString cheques =
        grouped ? QStringLiteral("dc.Numbers") : chequeRequestNumbersSql(engine, QStringLiteral("f.FactorSN"));
    const QString settled =
        grouped ? QStringLiteral("ds.Numbers") : settlementNumbersSql(engine, QStringLiteral("f.FactorSN"));
    db::ReportQuery q;
    // The rate is the amount over the quantity: 1000 over 3 gives 333.33. The factor 1.0 keeps
    // whole numbers from dividing as integers, and NULLIF turns a zero quantity into a NULL rate
    // instead of a division error.
    q.select =
        QStringLiteral("f.NoeFactorID, f.FactorSN, nf.Sharh AS NoeFactor, f.FactorNO, fnc_ShowDate(f.Date) AS Date,"
                       " fnc_ShowDate(f.DateSabt) AS DateDabt, p.Sharh AS Peymankar,"
                       " COALESCE(pc.Sharh, ' ') AS Peymankar_Coder,"
                       " COALESCE(CAST(g.GharardadNO AS VARCHAR(10)), ' ') AS GharardadNO, f.Mablagh, k.KalaCode,"
                       " k.Dsc AS KalaDsc, h.Tedad, v.Dsc AS Vahed,"
                       " CASE WHEN %1 THEN nao.Sharh ELSE nah.Sharh END AS NoeAmaliat, %2 AS GheymatKol,"
                       " ROUND(%2 * 1.0 / NULLIF(h.Tedad, 0), 2) AS Nerkh,"
                       " CASE WHEN f.Res2f IS NULL THEN %3 WHEN f.Res2f = '1' THEN %4 END AS DCHNos")
            .arg(operations, amount, cheques, settled);
    // The operations test belongs in the ON clause of o: a line not kept by operations matches
    // none and still gives one row, and a line in that mode without operations stays with amount
    // 0. In WHERE it would drop those other lines.
    QString from = QStringLiteral("tFactor f"
                                  " INNER JOIN tNoeFactor nf ON f.NoeFactorID = nf.NoeFactorSN"
                                  " INNER JOIN tFactorHa h ON f.FactorSN = h.FactorID"
                                  " INNER JOIN vw_aKala k ON k.KalaSN = h.KalaID"
                                  " INNER JOIN vw_aVahedeSanjesh v ON h.VahedeSanjeshID = v.VahedeSanjeshSN"
                                  " LEFT OUTER JOIN tNoeAmaliat nah ON h.NoeAmaliatID = nah.NoeAmaliatSN"
                                  " LEFT OUTER JOIN tFactorHaAmaliat o ON o.FactorHaID = h.FactorHaSN AND %1"
                                  " LEFT OUTER JOIN tNoeAmaliat nao ON nao.NoeAmaliatSN = o.NoeAmaliatID"
                                  " LEFT OUTER JOIN tPeymankar p ON f.SaderKonandehID = p.PeymankarSN"
                                  " LEFT OUTER JOIN tGharardad g ON f.GharardadID = g.GharardadSN"
                                  " LEFT OUTER JOIN tPeymankar pc ON f.TahvilGirandehID = pc.PeymankarSN")
                       .arg(operations);
    if (grouped) {
        // The invoice subquery appears once in each of the two joins, so its three values are
        // given twice.
        q.fromWith(from + paidThroughJoinsSql(), invoiceValues + invoiceValues);
    } else {
        q.from = from;
    }
    q.orderBy = QStringLiteral("nf.Sharh, f.FactorNO, f.Date, k.KalaCode");
    q.where(QStringLiteral("f.Res4f = ?"), {QString::number(FamilyFinal)});
    q.where(QStringLiteral("f.KelvandarID = ?"), {QVariant::fromValue(f.unit)});
    q.between(QStringLiteral("f.Date"), f.fromDate, f.toDate);
    q.inList(QStringLiteral("f.NoeFactorID"), f.types);
    q.codeBound(QStringLiteral("k.KalaCode"), ">=", f.fromGoodsCode);
    q.codeBound(QStringLiteral("k.KalaCode"), "<=", f.toGoodsCode);
    // An invoice without a matching supplier has a NULL name, so setting either bound leaves it
    // out. As text, a longer name sorts after its own beginning: an upper bound of "Sam" does not
    // take in "Saman".
    if (!f.fromSupplierName.isEmpty())
        q.where(QStringLiteral("p.Sharh >= ?"), {f.fromSupplierName});
    if (!f.toSupplierName.isEmpty())
        q.where(QStringLiteral("p.Sharh <= ?"), {f.toSupplierName});
    // Here Res2f is never NULL, so the operations test is false and each line gives one row;
    // purchase invoices have it NULL and take the cheque request branch of DCHNos.
    if (f.pettyCash) {
        q.where(QStringLiteral("f.Res2f IN ('1', '2')"));
    } else {
        const Fragment purchase = purchaseInvoice(QStringLiteral("f"));
        q.where(purchase.text, purchase.params);
    }
    return q;
}

} // namespace invoices::reports
