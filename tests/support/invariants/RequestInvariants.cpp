// What the stored data of requests always keeps (every request type shares
// the request tables), and what their recorded history keeps
// (support/writes/RequestHistory.h).

#include "support/Invariants.h"
#include "support/writes/RequestHistory.h"

namespace testsupport {

namespace {

// Whether warehouse row `s` (tDarkhastHa, its request `sd`) was not one a
// purchase request made from rows could take just before `seq`: its
// request not approved or marked delivered, or the row closed.
QString notOfferedAt(const QString &seq)
{
    // The outer parentheses matter: callers append this after AND, and without them the ORs would
    // escape the other conditions. The caller must also have the aliases s and sd in scope, and
    // seq is SQL text such as e.Seq, not a number. The defaults differ on purpose of the test: no
    // status found becomes 0, which is not 4, so the row counts as not offered, while no mark
    // becomes '' and no closing becomes '0', which both leave it offered. A type 2 request at
    // status 4 with neither gives false; once its mark is '5' the result is true.
    return QStringLiteral("(sd.DarkhastType <> 2 OR COALESCE(%1, 0) <> 4 OR COALESCE(%2, '') = '5'"
                          " OR COALESCE(%3, '0') = '1')")
        .arg(historyStatusAt(QStringLiteral("R"), QStringLiteral("sd.DarkhastSN"), seq),
             historyMarkAt(QStringLiteral("sd.DarkhastSN"), seq),
             historyClosedAt(QStringLiteral("s.DarkhastHaSN"), seq));
}

} // namespace

// Returns the request rules that the current tables can answer by themselves, without the history
// and with no exception for the super user. As with permits, a query returns the breaches, so no
// rows means the rule holds. In the number rule the groups are formed by DarkhastNO, so
// MIN(DarkhastNO) is simply the group's own number and the two HAVING tests are independent: a
// lone request numbered 0 is reported with Requests = 1, two requests numbered 57 with Requests =
// 2, and a lone 57 not at all. The rule covers all request types together, as they share one
// numbering.
QList<Invariant> requestInvariants()
{
    // In purchase-row-source tDarkhastHa is read twice, as the purchase row p and as the warehouse
    // row s it names. The joins to s and sd are outer so that a type 5 row naming nothing, or a
    // row that does not exist, stays in the result; inner joins would drop exactly those breaches.
    // Its sd.DarkhastType is then null, and since null <> 2 is not true in SQL, IS NULL has to be
    // tested separately. A type 5 row whose source belongs to a type 3 request is reported, as is
    // a type 1 row with any DarkhastHaID filled in.
    return {
        {QStringLiteral("request-number-unique"),
         QStringLiteral("Every request has its own number, a whole number above zero."),
         QStringLiteral("SELECT DarkhastNO, COUNT(*) AS Requests FROM tDarkhast GROUP BY DarkhastNO"
                        " HAVING COUNT(*) > 1 OR MIN(DarkhastNO) <= 0")},
        {QStringLiteral("purchase-row-source"),
         QStringLiteral("A row of a purchase request made from rows names a row of a request from the warehouse;"
                        " rows of other requests name none."),
         QStringLiteral("SELECT p.DarkhastHaSN, pd.DarkhastType, p.DarkhastHaID FROM tDarkhastHa p"
                        " INNER JOIN tDarkhast pd ON pd.DarkhastSN = p.DarkhastID"
                        " LEFT OUTER JOIN tDarkhastHa s ON s.DarkhastHaSN = p.DarkhastHaID"
                        " LEFT OUTER JOIN tDarkhast sd ON sd.DarkhastSN = s.DarkhastID"
                        " WHERE (pd.DarkhastType = 5 AND (sd.DarkhastType IS NULL OR sd.DarkhastType <> 2))"
                        " OR (pd.DarkhastType <> 5 AND p.DarkhastHaID IS NOT NULL)")},
    };
}

// Returns the rules that need to know when something happened or who did it, along with a few on
// the current tables. How far the super user is excepted differs by rule: several skip his events
// outright, the 'judge' rule and the purchase approval rule take them back in when Mark is
// 'signed', and the 'rekind', purchase status and row taking rules except nobody. Types 1, 2 and 5
// start at status 5 and move to 1, types 3 and 4 start at 1; from there the moves lead to 2, 4 or
// 6. Returning from 1 to 5 is the one move allowed without rows.
QList<Invariant> requestHistoryInvariants()
{
    // The last two rules join past events to present rows, so each guards against a source changed
    // since. The taking rule requires p.DarkhastHaID = e.SourceSN, which ignores takes of a source
    // the row no longer names. The approval rule skips a row with a later 'row' or 'take' event:
    // for an approval at Seq 30, a row taken at 35 is left out, while one taken at 20 is judged by
    // its source's state at 30. In the 'judge' rule RowCount counts unlisted goods, not rows.
    // Where %1 or %2 appears several times, arg fills all its occurrences.
    return {
        {QStringLiteral("request-drafted-by-drafter"),
         QStringLiteral("A request is saved by its own drafter, who holds the drafting role on its kind, department"
                        " and type, at the type's first status (the super user aside)."),
         QStringLiteral(
             "SELECT e.Seq, e.DocSN, e.DocType, e.ToStatus, e.Actor, e.Drafter, e.MayDraft FROM tstHistory e"
             " WHERE e.Doc = 'R' AND e.Event = 'new' AND COALESCE(e.Actor, 0) <> 55"
             " AND NOT (e.MayDraft = 1 AND e.Actor = e.Drafter"
             " AND ((e.DocType IN (1, 2, 5) AND e.ToStatus = 5) OR (e.DocType IN (3, 4) AND e.ToStatus = 1)))")},
        {QStringLiteral("request-moves-by-role"),
         QStringLiteral("Every status move of a request is one of the status table's, made by a user holding its"
                        " role on the request's kind, department and type at that moment (sending and taking back a"
                        " purchase request by its own drafter), on a request with rows (the super user aside)."),
         QStringLiteral("SELECT e.Seq, e.DocSN, e.DocType, e.FromStatus, e.ToStatus, e.Actor, e.Drafter, e.MayDraft,"
                        " e.MayConfirm, e.MayApprove, e.RowCount FROM tstHistory e"
                        " WHERE e.Doc = 'R' AND e.Event = 'move' AND COALESCE(e.Actor, 0) <> 55 AND NOT ("
                        " (e.FromStatus = 5 AND e.ToStatus = 1 AND e.DocType IN (1, 2, 5) AND e.MayDraft = 1"
                        "  AND (e.DocType = 2 OR e.Actor = e.Drafter) AND e.RowCount > 0)"
                        " OR (e.FromStatus = 1 AND e.ToStatus = 5 AND e.DocType IN (1, 2, 5) AND e.MayDraft = 1"
                        "  AND (e.DocType = 2 OR e.Actor = e.Drafter))"
                        " OR (e.FromStatus = 1 AND e.ToStatus = 2 AND e.MayConfirm = 1 AND e.RowCount > 0)"
                        " OR (e.FromStatus IN (1, 2) AND e.ToStatus = 4 AND e.MayApprove = 1 AND e.RowCount > 0)"
                        " OR (e.FromStatus IN (1, 2) AND e.ToStatus = 6 AND e.RowCount > 0"
                        "  AND (e.MayApprove = 1 OR (e.DocType = 2 AND e.MayConfirm = 1))))")},
        {QStringLiteral("request-rows-added-while-drafted"),
         QStringLiteral("Rows are added to a request only while its drafting stage is open: a request from the"
                        " warehouse at 5, a purchase request at 5 or 1, a transfer or production request at 1"
                        " (the super user aside)."),
         QStringLiteral("SELECT e.Seq, e.DocSN, e.RowSN, e.DocType, %1 AS StatusThen, e.Actor FROM tstHistory e"
                        " WHERE e.Doc = 'R' AND e.Event = 'row' AND COALESCE(e.Actor, 0) <> 55"
                        " AND NOT ((e.DocType = 2 AND %1 = 5) OR (e.DocType IN (1, 5) AND %1 IN (1, 5))"
                        " OR (e.DocType IN (3, 4) AND %1 = 1))")
             .arg(historyStatusAt(QStringLiteral("R"), QStringLiteral("e.DocSN"), QStringLiteral("e.Seq")))},
        {QStringLiteral("rows-closed-when-approved"),
         QStringLiteral("A request row is closed only while its request is approved, and a row of a request from"
                        " the warehouse only while the request is not marked delivered (the super user's"
                        " corrections aside)."),
         QStringLiteral("SELECT e.Seq, e.DocSN, e.RowSN, %1 AS StatusThen, %2 AS MarkThen FROM tstHistory e"
                        " WHERE e.Doc = 'R' AND e.Event = 'close' AND e.Mark = '1'"
                        " AND COALESCE(e.Actor, 0) <> 55 AND e.DocType IS NOT NULL"
                        " AND (COALESCE(%1, 0) <> 4 OR (e.DocType = 2 AND COALESCE(%2, '') = '5'))")
             .arg(historyStatusAt(QStringLiteral("R"), QStringLiteral("e.DocSN"), QStringLiteral("e.Seq")),
                  historyMarkAt(QStringLiteral("e.DocSN"), QStringLiteral("e.Seq")))},
        {QStringLiteral("approved-within-requested"),
         QStringLiteral("A request row's approved quantity lies between zero and its requested quantity, and equals"
                        " it while the request is drafted or sent (the super user's corrections aside)."),
         QStringLiteral(
             "SELECT r.DarkhastHaSN, d.Vaziat, r.Tedad, r.TedadTasvib FROM tDarkhastHa r"
             " INNER JOIN tDarkhast d ON d.DarkhastSN = r.DarkhastID"
             " WHERE %1 AND (ROUND(COALESCE(r.TedadTasvib, 0), 4) < 0"
             " OR ROUND(COALESCE(r.TedadTasvib, 0), 4) > ROUND(COALESCE(r.Tedad, 0), 4)"
             " OR (d.Vaziat IN (1, 5) AND ROUND(COALESCE(r.TedadTasvib, 0), 4) <> ROUND(COALESCE(r.Tedad, 0), 4)))")
             .arg(historyNotBySuperUser(QStringLiteral("R"), QStringLiteral("d.DarkhastSN")))},
        {QStringLiteral("request-kind-kept-with-rows"),
         QStringLiteral("A request's kind and type, which its rows were judged against, never change while it has"
                        " rows."),
         QStringLiteral("SELECT e.Seq, e.DocSN, e.DocType, e.Actor, e.RowCount FROM tstHistory e"
                        " WHERE e.Doc = 'R' AND e.Event = 'rekind' AND e.RowCount > 0")},
        {QStringLiteral("moved-on-with-listed-goods"),
         QStringLiteral("A purchase request or a request from the warehouse is sent, confirmed or approved only while"
                        " its kind's list carries every goods (or group) its rows name: the goods the purchase kind"
                        " carries, the goods allowed for the kind (the super user's status set by hand aside)."),
         QStringLiteral("SELECT e.Seq, e.DocSN, e.DocType, e.FromStatus, e.ToStatus, e.Actor, e.RowCount AS Unlisted"
                        " FROM tstHistory e WHERE e.Doc = 'R' AND e.Event = 'judge' AND e.RowCount > 0"
                        " AND (COALESCE(e.Actor, 0) <> 55 OR e.Mark = 'signed')")},
        {QStringLiteral("purchase-status-as-offered"),
         QStringLiteral("The purchase status of a purchase request is one its frame offers, or none."),
         QStringLiteral("SELECT d.DarkhastSN, d.DarkhastType, d.Res4f FROM tDarkhast d WHERE d.DarkhastType IN (1, 5)"
                        " AND d.Res4f IS NOT NULL AND d.Res4f NOT IN ('0', '1', '2', '3', '4')")},
        {QStringLiteral("warehouse-row-taken-while-open"),
         QStringLiteral("A live row of a purchase request made from rows took its warehouse row while that row was"
                        " open on an approved request from the warehouse not marked delivered."),
         QStringLiteral(
             "SELECT e.Seq, e.RowSN AS Taker, e.SourceSN, sd.DarkhastSN AS SourceRequest FROM tstHistory e"
             " INNER JOIN tDarkhastHa p ON p.DarkhastHaSN = e.RowSN AND p.DarkhastHaID = e.SourceSN"
             " INNER JOIN tDarkhast pd ON pd.DarkhastSN = p.DarkhastID AND pd.DarkhastType = 5 AND pd.Vaziat <> 6"
             " INNER JOIN tDarkhastHa s ON s.DarkhastHaSN = e.SourceSN"
             " INNER JOIN tDarkhast sd ON sd.DarkhastSN = s.DarkhastID"
             " WHERE e.Doc = 'R' AND e.Event IN ('row', 'take') AND %1")
             .arg(notOfferedAt(QStringLiteral("e.Seq")))},
        {QStringLiteral("purchase-approved-on-open-rows"),
         QStringLiteral("A purchase request made from rows is approved, by its status procedure, only while every"
                        " warehouse row it takes is open on an approved request from the warehouse not marked"
                        " delivered (the super user's status set by hand aside)."),
         QStringLiteral(
             "SELECT e.Seq, e.DocSN, s.DarkhastHaSN AS Source, sd.DarkhastSN AS SourceRequest FROM tstHistory e"
             " INNER JOIN tDarkhastHa p ON p.DarkhastID = e.DocSN"
             " INNER JOIN tDarkhastHa s ON s.DarkhastHaSN = p.DarkhastHaID"
             " INNER JOIN tDarkhast sd ON sd.DarkhastSN = s.DarkhastID"
             " WHERE e.Doc = 'R' AND e.Event = 'move' AND e.DocType = 5 AND e.ToStatus = 4"
             " AND (COALESCE(e.Actor, 0) <> 55 OR e.Mark = 'signed')"
             " AND NOT EXISTS (SELECT 1 FROM tstHistory t WHERE t.Doc = 'R' AND t.RowSN = p.DarkhastHaSN"
             " AND t.Event IN ('row', 'take') AND t.Seq > e.Seq) AND %1")
             .arg(notOfferedAt(QStringLiteral("e.Seq")))},
    };
}

} // namespace testsupport
