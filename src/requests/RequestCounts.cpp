#include "requests/RequestCounts.h"

#include "db/Database.h"
#include "db/PurchaseFigures.h"

namespace requests {

WaitingCounts waitingCounts(db::Database &db, const Key &unit, const QString &rowsDue, const QString &ordersDue)
{
    const QVariant u = QVariant::fromValue(unit);
    // The rows not ordered and those of them due, counted in one pass: a
    // request row joins one request, and the unit's kinds only filter, so
    // each row is met once. (TavaghofeSefaresh is never empty; compared as
    // it is, the server knows how many rows are open.) A row counts as
    // ordered by any line, as the over-order rule and the pickers count it.
    // A cancelled order (Res2f 6) waits for no invoice, and a cancelled
    // invoice invoices nothing, as the invoice screens count it.
    const db::RecordSet rs =
        db.query(QStringLiteral(
                     "SELECT n.CountDarkhastHa_N_S, n.CountDarkhastHa_N_S_Nazdik,"
                     " (SELECT COUNT(DISTINCT s.SefareshID) FROM tSefareshHa s"
                     " INNER JOIN tDarkhastHa h ON s.DarkhastHaID = h.DarkhastHaSN"
                     " INNER JOIN tSefaresh o ON s.SefareshID = o.SefareshSN"
                     " WHERE NOT EXISTS (%1)"
                     " AND h.NiazDate <= ? AND o.KelvandarID = ? AND o.Res2f <> 6) AS CountSef_N_F_Nazdik"
                     " FROM (SELECT COUNT(*) AS CountDarkhastHa_N_S,"
                     " COUNT(CASE WHEN h.NiazDate <= ? THEN 1 END) AS CountDarkhastHa_N_S_Nazdik"
                     " FROM tDarkhastHa h INNER JOIN tDarkhast d ON h.DarkhastID = d.DarkhastSN"
                     " WHERE NOT EXISTS (SELECT 1 FROM tSefareshHa s WHERE s.DarkhastHaID = h.DarkhastHaSN)"
                     " AND d.TKhadamatID IN (SELECT x.TKhadamatID FROM tKelvandarXTKhadamat x WHERE x.KelvandarID = ?)"
                     " AND d.DarkhastType = 1 AND d.Vaziat = 4 AND h.TavaghofeSefaresh = 0) n")
                     .arg(db::purchase::lineInvoicedRowsSql(QStringLiteral("s.SefareshHaSN"))),
                 {ordersDue, u, rowsDue, u});
    WaitingCounts c;
    if (rs.isEmpty())
        return c;
    c.notOrdered = rs.value(0, u"CountDarkhastHa_N_S").toLongLong();
    c.notOrderedDue = rs.value(0, u"CountDarkhastHa_N_S_Nazdik").toLongLong();
    c.ordersNotInvoiced = rs.value(0, u"CountSef_N_F_Nazdik").toLongLong();
    return c;
}

} // namespace requests
