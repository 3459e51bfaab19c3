/*
 * Builds the description of a report query without running it: columns, joins and sort order
 * first, then the conditions. Unit and dates are applied on each call, while the optional filters
 * add their condition only when set. Filter values travel as bound parameters, apart from the
 * statement text.
 */
#include "orders/StagedOrdersReport.h"

#include "orders/Invoiced.h"

namespace orders {

db::ReportQuery stagedOrdersQuery(const StagedOrdersFilter &f)
{
    // The same expression serves the SumFactor column and the open-lines condition, so the figure
    // shown and the filter cannot disagree.
    const QString invoiced = invoicedSql(QStringLiteral("h.SefareshHaSN"));
    db::ReportQuery q;
    // Only %1 is replaced, by the invoiced expression. The keys after it come from the order and
    // its line.
    q.select = QStringLiteral("v.SefareshNO, fnc_ShowDate(v.Date) AS SefareshDate, p.Sharh, v.MamooreKharidName,"
                              " m.SefareshNO AS TebgheSefaresh, st.Sharh AS MarhaleSefaresh, k.KalaCode,"
                              " k.Dsc AS KalaDsc, h.Tedad, u.Dsc AS Vahed, n.Sharh AS Amaliat, %1 AS SumFactor,"
                              " v.SefareshSN, v.PeymankarID, v.MarjaSefareshID, v.MarahelSefareshID, h.KalaID")
                   .arg(invoiced);
    // Every line of an order under a master, whatever its stage, supplier,
    // operation or unit of measure names.
    q.from = QStringLiteral("vw_Sefaresh_Kharid_Tebghe_SefareshM v"
                            " INNER JOIN tSefareshHa h ON v.SefareshSN = h.SefareshID"
                            " INNER JOIN vw_aKala k ON h.KalaID = k.KalaSN"
                            " LEFT OUTER JOIN tMarahelSefaresh st ON st.MarahelSefareshSN = v.MarahelSefareshID"
                            " LEFT OUTER JOIN tSefaresh m ON v.MarjaSefareshID = m.SefareshSN"
                            " LEFT OUTER JOIN tPeymankar p ON v.PeymankarID = p.PeymankarSN"
                            " LEFT OUTER JOIN tNoeAmaliat n ON h.NoeAmaliatID = n.NoeAmaliatSN"
                            " LEFT OUTER JOIN vw_aVahedeSanjesh u ON u.VahedeSanjeshSN = h.VahedeSanjeshID");
    q.orderBy = QStringLiteral("v.Date, p.Sharh, v.SefareshNO, k.KalaCode");
    q.where(QStringLiteral("v.KelvandarID = ?"), {QVariant::fromValue(f.unit)});
    q.between(QStringLiteral("v.Date"), f.fromDate, f.toDate);
    q.inList(QStringLiteral("v.MarahelSefareshID"), f.stages);
    // The cast makes this a text comparison, so codes of different length do not sort by number:
    // "9" comes after "10". Both bounds need the same cast to describe one range.
    if (!f.fromGoodsCode.isEmpty())
        q.where(QStringLiteral("CAST(k.KalaCode AS VARCHAR(50)) >= ?"), {f.fromGoodsCode});
    if (!f.toGoodsCode.isEmpty())
        q.where(QStringLiteral("CAST(k.KalaCode AS VARCHAR(50)) <= ?"), {f.toGoodsCode});
    if (f.contractor)
        q.where(QStringLiteral("v.PeymankarID = ?"), {QVariant::fromValue(*f.contractor)});
    if (f.master)
        q.where(QStringLiteral("v.MarjaSefareshID = ?"), {QVariant::fromValue(*f.master)});
    // Both sides at the quantities' scale: SQLite keeps them as REAL.
    if (f.openOnly)
        q.where(QStringLiteral("ROUND(h.Tedad, 4) > ROUND(%1, 4)").arg(invoiced));
    return q;
}

} // namespace orders
