#include "requests/RequestCounts.h"

#include "db/Database.h"

namespace requests {

namespace {

// Approved purchase rows of the unit's kinds, open, that no order line takes.
const QString kNotOrdered = QStringLiteral(
    "SELECT COUNT(DISTINCT h.DarkhastHaSN) FROM tDarkhastHa h INNER JOIN tDarkhast d ON h.DarkhastID = d.DarkhastSN"
    " WHERE NOT EXISTS (SELECT 1 FROM tSefareshHa s WHERE s.DarkhastHaID = h.DarkhastHaSN)"
    " AND d.TKhadamatID IN (SELECT x.TKhadamatID FROM tKelvandarXTKhadamat x WHERE x.KelvandarID = ?)"
    " AND d.DarkhastType = 1 AND d.Vaziat = 4 AND COALESCE(h.TavaghofeSefaresh, 0) = 0");

} // namespace

WaitingCounts waitingCounts(db::Database &db, const Key &unit, const QString &rowsDue, const QString &ordersDue)
{
    const QVariant u = QVariant::fromValue(unit);
    const db::RecordSet rs = db.query(
        QStringLiteral("SELECT (%1) AS CountDarkhastHa_N_S, (%1 AND h.NiazDate <= ?) AS CountDarkhastHa_N_S_Nazdik,"
                       " (SELECT COUNT(DISTINCT s.SefareshID) FROM tSefareshHa s"
                       " INNER JOIN tDarkhastHa h ON s.DarkhastHaID = h.DarkhastHaSN"
                       " INNER JOIN tSefaresh o ON s.SefareshID = o.SefareshSN"
                       " WHERE NOT EXISTS (SELECT 1 FROM tFactorHa f WHERE f.SefareshHaID = s.SefareshHaSN)"
                       " AND h.NiazDate <= ? AND o.KelvandarID = ?) AS CountSef_N_F_Nazdik")
            .arg(kNotOrdered),
        {u, u, rowsDue, ordersDue, u});
    WaitingCounts c;
    if (rs.isEmpty())
        return c;
    c.notOrdered = rs.value(0, u"CountDarkhastHa_N_S").toLongLong();
    c.notOrderedDue = rs.value(0, u"CountDarkhastHa_N_S_Nazdik").toLongLong();
    c.ordersNotInvoiced = rs.value(0, u"CountSef_N_F_Nazdik").toLongLong();
    return c;
}

} // namespace requests
