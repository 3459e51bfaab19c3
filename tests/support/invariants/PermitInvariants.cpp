// What the stored data of warehouse permits always keeps, and what their
// recorded history keeps (support/writes/RequestHistory.h).

#include "support/Invariants.h"
#include "support/writes/RequestHistory.h"

namespace testsupport {

// Returns the permit rules that can be judged from the stored tables alone. They don't read
// tstHistory and so make no allowance for the super user: a breach he wrote is reported like
// anyone else's. Each entry holds a key, the rule in words and a query selecting the rows that
// break it, so an empty result means the rule is kept, and a new entry must keep that direction.
// Two permits numbered 120 form one group with Permits = 2 and come back as one line, while HAVING
// drops a number used once.
QList<Invariant> permitInvariants()
{
    // For type 8 permits, NOT EXISTS looks up the receiving party in the view with IsProjeh = 1,
    // so a filled TarafeSanadID is not enough: a party absent from the view is reported, and so is
    // one listed there with another IsProjeh. Status is not tested, so a permit at status 6 must
    // meet the rule too. The last query starts from aBarnameh and joins inward, so it reports only
    // permits tied to an order whose NoeSefaresh is 1; a row whose SefareshID matches no order
    // does not appear.
    return {
        {QStringLiteral("permit-number-unique"), QStringLiteral("Every permit has its own number."),
         QStringLiteral("SELECT MojavezNO, COUNT(*) AS Permits FROM tMojavez GROUP BY MojavezNO HAVING COUNT(*) > 1")},
        {QStringLiteral("trust-permit-places"),
         QStringLiteral("A trust-delivery permit has its department, sending warehouse and a receiving party that is"
                        " a project."),
         QStringLiteral("SELECT m.MojavezSN, m.DepID, m.FAnbarID, m.TarafeSanadID FROM tMojavez m"
                        " WHERE m.MojavezType = 8 AND (m.DepID IS NULL OR m.FAnbarID IS NULL OR m.TarafeSanadID IS NULL"
                        " OR NOT EXISTS (SELECT 1 FROM vw_aTarafeSanad t WHERE t.TarafeSanadSN = m.TarafeSanadID"
                        " AND t.IsProjeh = 1))")},
        {QStringLiteral("masters-carry-no-permits"),
         QStringLiteral("Purchase permits are registered for final plain and send-and-receive orders only, never for"
                        " a staged master order."),
         QStringLiteral("SELECT b.BarnamehSN, s.SefareshSN, s.NoeSefaresh, s.Res2f FROM Anbar.aBarnameh b"
                        " INNER JOIN tSefaresh s ON s.SefareshSN = b.SefareshID WHERE s.NoeSefaresh = 1")},
    };
}

// The rules here come in two forms. Those on the current tables narrow the documents with
// historyNotBySuperUser conditions, while those on tstHistory test single events and pass over the
// ones by actor 55; COALESCE turns a missing actor into 0, so such an event is still checked. The
// rule on 'rekind' events excepts nobody: a change with RowCount above 0 is a breach whoever made
// it. Where a query has both %1 and %2, one arg call fills them together, so the inserted SQL is
// not itself searched for placeholders.
QList<Invariant> permitHistoryInvariants()
{
    // This is a piece of SQL, not a result: it names m.MojavezSN, so a query that inserts it must
    // have tMojavez in scope under the alias m. In permits-within-request it stands in WHERE,
    // ahead of the grouping, so a permit it sets aside drops out of the sum while the request row
    // is still judged on the others. With 10 approved, permits asking 6 and 7 sum to 13 and are
    // reported; if the one asking 7 is set aside, 6 remains and the row passes.
    const QString notBySuperUser = historyNotBySuperUser(QStringLiteral("P"), QStringLiteral("m.MojavezSN"));
    // The same kind of condition for the request, tied to the alias d. Rules that reach the
    // request without joining tDarkhast build their own from m.DarkhastID or r.DarkhastID, since d
    // does not exist there. In transfer-permit-of-its-request d comes from an outer join, so the
    // condition is also evaluated with a null key; a permit without a request reaches the
    // d.DarkhastSN IS NULL test only if the condition holds then. Keep that in mind when changing
    // the helper or the join.
    const QString requestNotBySuperUser = historyNotBySuperUser(QStringLiteral("R"), QStringLiteral("d.DarkhastSN"));
    // Because the number is matched in the ON clause, a request lacking its permit still forms a
    // group with COUNT(m.MojavezSN) = 0, which HAVING reports just as it does 2. A row added at a
    // status other than 1 passes if a 'new' event at status 4 came earlier with no 'move' between:
    // after new at Seq 10 a row at 12 passes, but with a move to 6 at 13 a row at 14 is reported.
    // Quantities are rounded to 4 decimals before comparing, so 10.00001 approved against 10 is no
    // breach.
    return {
        {QStringLiteral("transfer-permit-of-its-request"),
         QStringLiteral(
             "A transfer permit names one transfer request, that no other transfer permit names, and keeps"
             " its requesting warehouse; its delivering warehouse is another one, and it has a department (the super"
             " user's corrections aside)."),
         QStringLiteral(
             "SELECT m.MojavezSN, m.DarkhastID, d.DarkhastType, m.FAnbarID, d.FAnbarID AS RequestFAnbarID,"
             " m.TAnbarID FROM tMojavez m LEFT OUTER JOIN tDarkhast d ON d.DarkhastSN = m.DarkhastID"
             " WHERE m.MojavezType = 9 AND %1 AND %2 AND (d.DarkhastSN IS NULL OR d.DarkhastType <> 3 OR m.DepID IS NULL"
             " OR m.FAnbarID IS NULL OR d.FAnbarID IS NULL OR m.FAnbarID <> d.FAnbarID"
             " OR m.TAnbarID IS NULL OR m.TAnbarID = m.FAnbarID"
             " OR EXISTS (SELECT 1 FROM tMojavez o WHERE o.MojavezType = 9 AND o.DarkhastID = m.DarkhastID"
             " AND o.MojavezSN <> m.MojavezSN))")
             .arg(notBySuperUser, requestNotBySuperUser)},
        {QStringLiteral("permit-row-of-its-request"),
         QStringLiteral("A row of a transfer permit that names a request row names a row of the permit's request,"
                        " of the same goods group (the super user's corrections aside)."),
         QStringLiteral("SELECT h.MojavezHaSN, h.DarkhastHaID, m.DarkhastID FROM tMojavezHa h"
                        " INNER JOIN tMojavez m ON m.MojavezSN = h.MojavezID"
                        " LEFT OUTER JOIN tDarkhastHa r ON r.DarkhastHaSN = h.DarkhastHaID"
                        " WHERE m.MojavezType = 9 AND h.DarkhastHaID IS NOT NULL AND %1 AND %2"
                        " AND (r.DarkhastHaSN IS NULL OR r.DarkhastID <> m.DarkhastID"
                        " OR COALESCE(r.GorooheKalaID, 0) <> COALESCE(h.GorooheKalaID, 0))")
             .arg(notBySuperUser, historyNotBySuperUser(QStringLiteral("R"), QStringLiteral("m.DarkhastID")))},
        {QStringLiteral("registered-permit-of-request"),
         QStringLiteral("A request whose permits were registered names the number of the one transfer permit drafted"
                        " from it (the super user's corrections aside)."),
         QStringLiteral(
             "SELECT d.DarkhastSN, d.Res3f, COUNT(m.MojavezSN) AS Permits FROM tDarkhast d"
             " LEFT OUTER JOIN tMojavez m ON m.DarkhastID = d.DarkhastSN AND m.MojavezType = 9"
             " AND m.MojavezNO = d.Res3f"
             " WHERE TRIM(COALESCE(d.Res3f, '')) <> '' AND %1"
             // Nor the super user a permit of the request, one he then let be deleted included.
             " AND NOT EXISTS (SELECT 1 FROM tstHistory pn INNER JOIN tstHistory px ON px.Doc = 'P'"
             " AND px.DocSN = pn.DocSN AND px.Actor = 55 WHERE pn.Doc = 'P' AND pn.Event IN ('init', 'new')"
             " AND pn.SourceSN = d.DarkhastSN) GROUP BY d.DarkhastSN, d.Res3f HAVING COUNT(m.MojavezSN) <> 1")
             .arg(requestNotBySuperUser)},
        {QStringLiteral("permit-drafted-by-drafter"),
         QStringLiteral("A permit is saved unconfirmed by its own drafter, who holds the drafting role on its kind,"
                        " department and type; a transfer permit registered from its request is saved approved by"
                        " an approver of that kind and department (the super user aside)."),
         QStringLiteral("SELECT e.Seq, e.DocSN, e.DocType, e.ToStatus, e.Actor, e.Drafter, e.MayDraft, e.MayApprove"
                        " FROM tstHistory e WHERE e.Doc = 'P' AND e.Event = 'new' AND COALESCE(e.Actor, 0) <> 55"
                        " AND NOT (e.Actor = e.Drafter AND ((e.ToStatus = 1 AND e.MayDraft = 1)"
                        " OR (e.ToStatus = 4 AND e.DocType = 9 AND e.MayApprove = 1)))")},
        {QStringLiteral("permit-moves-by-role"),
         QStringLiteral("Every status move of a permit is one of the status table's, made by a user holding its role"
                        " on the permit's kind, department and type at that moment, on a permit with rows (the super"
                        " user aside)."),
         QStringLiteral("SELECT e.Seq, e.DocSN, e.DocType, e.FromStatus, e.ToStatus, e.Actor, e.MayConfirm,"
                        " e.MayApprove, e.RowCount FROM tstHistory e"
                        " WHERE e.Doc = 'P' AND e.Event = 'move' AND COALESCE(e.Actor, 0) <> 55 AND NOT (e.RowCount > 0"
                        " AND ((e.FromStatus = 1 AND e.ToStatus = 2 AND e.MayConfirm = 1)"
                        " OR (e.FromStatus IN (1, 2) AND e.ToStatus IN (4, 6) AND e.MayApprove = 1)))")},
        {QStringLiteral("permit-rows-added-while-drafted"),
         QStringLiteral("Rows are added to a permit only while it is unconfirmed, or by the registration that saves"
                        " it approved (the super user aside)."),
         QStringLiteral("SELECT e.Seq, e.DocSN, e.RowSN, e.Actor FROM tstHistory e"
                        " WHERE e.Doc = 'P' AND e.Event = 'row' AND COALESCE(e.Actor, 0) <> 55"
                        " AND COALESCE(%1, 0) <> 1"
                        " AND NOT EXISTS (SELECT 1 FROM tstHistory n WHERE n.Doc = 'P' AND n.DocSN = e.DocSN"
                        " AND n.Event = 'new' AND n.ToStatus = 4 AND n.Seq < e.Seq"
                        " AND NOT EXISTS (SELECT 1 FROM tstHistory v WHERE v.Doc = 'P' AND v.DocSN = e.DocSN"
                        " AND v.Event = 'move' AND v.Seq > n.Seq AND v.Seq < e.Seq))")
             .arg(historyStatusAt(QStringLiteral("P"), QStringLiteral("e.DocSN"), QStringLiteral("e.Seq")))},
        {QStringLiteral("permit-approved-within-quantity"),
         QStringLiteral("A permit row's approved quantity lies between zero and its quantity, above zero, and equals"
                        " it while the permit is unconfirmed (the super user's corrections aside)."),
         QStringLiteral(
             "SELECT h.MojavezHaSN, m.Vaziat, h.Tedad, h.TedadTasvib FROM tMojavezHa h"
             " INNER JOIN tMojavez m ON m.MojavezSN = h.MojavezID"
             " WHERE %1 AND (ROUND(COALESCE(h.Tedad, 0), 4) <= 0"
             " OR ROUND(COALESCE(h.TedadTasvib, 0), 4) < 0"
             " OR ROUND(COALESCE(h.TedadTasvib, 0), 4) > ROUND(COALESCE(h.Tedad, 0), 4)"
             " OR (m.Vaziat = 1 AND ROUND(COALESCE(h.TedadTasvib, 0), 4) <> ROUND(COALESCE(h.Tedad, 0), 4)))")
             .arg(notBySuperUser)},
        {QStringLiteral("permit-type-kept-with-rows"),
         QStringLiteral("A permit's type and request, which its rows were judged against, never change while it has"
                        " rows."),
         QStringLiteral("SELECT e.Seq, e.DocSN, e.DocType, e.SourceSN, e.Actor, e.RowCount FROM tstHistory e"
                        " WHERE e.Doc = 'P' AND e.Event = 'rekind' AND e.RowCount > 0")},
        {QStringLiteral("trust-rows-held-by-warehouse"),
         QStringLiteral("The goods of a live trust-delivery permit's rows are goods its sending warehouse holds (the"
                        " super user's corrections aside)."),
         QStringLiteral("SELECT h.MojavezHaSN, m.MojavezSN, m.FAnbarID, h.KalaID FROM tMojavezHa h"
                        " INNER JOIN tMojavez m ON m.MojavezSN = h.MojavezID"
                        " WHERE m.MojavezType = 8 AND m.Vaziat <> 6 AND h.KalaID IS NOT NULL AND %1"
                        " AND NOT EXISTS (SELECT 1 FROM vw_aKalaAnbar a WHERE a.KalaID = h.KalaID"
                        " AND a.AnbarID = m.FAnbarID)")
             .arg(notBySuperUser)},
        {QStringLiteral("permits-within-request"),
         QStringLiteral("What the live transfer permits of a request row ask, together, is never more than the row's"
                        " approved quantity (the super user's corrections aside)."),
         QStringLiteral("SELECT r.DarkhastHaSN, r.TedadTasvib, SUM(h.Tedad) AS Permitted FROM tDarkhastHa r"
                        " INNER JOIN tMojavezHa h ON h.DarkhastHaID = r.DarkhastHaSN"
                        " INNER JOIN tMojavez m ON m.MojavezSN = h.MojavezID AND m.MojavezType = 9 AND m.Vaziat <> 6"
                        " WHERE %1 AND %2 GROUP BY r.DarkhastHaSN, r.TedadTasvib"
                        " HAVING ROUND(SUM(h.Tedad), 4) > ROUND(COALESCE(r.TedadTasvib, 0), 4)")
             .arg(notBySuperUser, historyNotBySuperUser(QStringLiteral("R"), QStringLiteral("r.DarkhastID")))},
    };
}

} // namespace testsupport
