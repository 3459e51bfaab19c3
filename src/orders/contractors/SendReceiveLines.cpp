/*
 * Builds the query that lists document lines with their goods, unit of measure, sender and
 * receiver, narrowed by the filter, and leaves running it to the caller.
 */
#include "orders/contractors/SendReceiveLines.h"

namespace contractors {

db::ReportQuery sendReceiveLinesQuery(const SendReceiveLinesFilter &filter)
{
    db::ReportQuery q;
    q.select = QStringLiteral(
        "k.KalaCode, k.Dsc AS KalaDsc, h.Meghdar, v.Dsc AS Vahed, h.Kholoos, d.Shomareh, fnc_ShowDate(d.Date) AS Date,"
        " f.Sharh AS Ferestandeh, g.Sharh AS Girandeh,"
        " CASE d.Res2f WHEN 1 THEN 'موقت' WHEN 4 THEN 'نهايي' WHEN 6 THEN 'باطل' END AS Vaziyat,"
        " fnc_ShowDate(d.DateSabt) AS SabtDate, d.Res3f AS SabtKonandeh");
    // The inner joins drop a line whose goods, unit of measure or either party has no row;
    // tPeymankar is joined twice, as g for the receiver and as f for the sender.
    q.from = QStringLiteral("tErsalDaryaft d INNER JOIN tErsalDaryaftHa h ON d.ErsalDaryaftSN = h.ErsalDaryaftID"
                            " INNER JOIN vw_aKala k ON h.KalaID = k.KalaSN"
                            " INNER JOIN vw_aVahedeSanjesh v ON k.VahedeSanjeshID = v.VahedeSanjeshSN"
                            " INNER JOIN tPeymankar g ON d.DaryaftID = g.PeymankarSN"
                            " INNER JOIN tPeymankar f ON d.ErsalID = f.PeymankarSN");
    q.where(QStringLiteral("d.KelvandarID = ?"), {QVariant::fromValue(filter.unit)});
    q.between(QStringLiteral("d.Date"), filter.fromDate, filter.toDate);
    q.codeBound(QStringLiteral("k.KalaCode"), ">=", filter.fromGoods);
    q.codeBound(QStringLiteral("k.KalaCode"), "<=", filter.toGoods);
    // An invalid variant adds no condition, but a valid one holding null still does, and comparing
    // with NULL matches no row.
    if (filter.sender.isValid())
        q.where(QStringLiteral("d.ErsalID = ?"), {filter.sender});
    if (filter.receiver.isValid())
        q.where(QStringLiteral("d.DaryaftID = ?"), {filter.receiver});
    q.orderBy = QStringLiteral("k.KalaCode, d.Shomareh, d.Date, h.ErsalDaryaftHaSN");
    return q;
}

} // namespace contractors
