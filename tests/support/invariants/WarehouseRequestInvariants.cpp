// What the stored data of requests from the warehouse, transfer and
// production requests always keeps, and what their recorded history keeps
// (support/writes/RequestHistory.h).

#include "support/Invariants.h"
#include "support/writes/RequestHistory.h"

namespace testsupport {

// This rule judges the tables as they stand now. NOT EXISTS finds the approved rows the view
// leaves out; a row the view shows twice is not reported.
QList<Invariant> warehouseRequestInvariants()
{
    return {
        {QStringLiteral("approved-warehouse-rows-listed"),
         QStringLiteral("Every row of an approved request from the warehouse appears in the list of their rows"
                        " (vw_AllDarkhastKala)."),
         QStringLiteral("SELECT r.DarkhastHaSN, r.DarkhastID FROM tDarkhastHa r"
                        " INNER JOIN tDarkhast d ON d.DarkhastSN = r.DarkhastID"
                        " WHERE d.DarkhastType = 2 AND d.Vaziat = 4"
                        " AND NOT EXISTS (SELECT 1 FROM vw_AllDarkhastKala v WHERE v.DarkhastHaSN = r.DarkhastHaSN)")},
    };
}

QList<Invariant> warehouseRequestHistoryInvariants()
{
    const QString seq = QStringLiteral("e.Seq");
    // An SQL expression for the document's status as of the event e.Seq, not its status today,
    // because a request may have changed since it was marked.
    const QString statusThen = historyStatusAt(QStringLiteral("R"), QStringLiteral("e.DocSN"), seq);
    // The expression fills %1 twice, once to show and once to test. COALESCE turns an unknown
    // status into 0, which is reported, and keeps marks without an actor in the check.
    return {
        {QStringLiteral("delivered-when-approved"),
         QStringLiteral("Only an approved request from the warehouse is marked delivered (the super user's"
                        " corrections aside)."),
         QStringLiteral("SELECT e.Seq, e.DocSN, e.DocType, %1 AS StatusThen FROM tstHistory e"
                        " WHERE e.Doc = 'R' AND e.Event = 'mark' AND COALESCE(e.Mark, '') = '5'"
                        " AND COALESCE(e.Actor, 0) <> 55 AND e.DocType = 2 AND COALESCE(%1, 0) <> 4")
             .arg(statusThen)},
    };
}

} // namespace testsupport
