/*
 * Keeps a journal of what is done to requests and permits by letting database triggers write it.
 * triggers() describes each trigger as a table, an event, a condition and a VALUES list over NEW
 * and OLD; createTrigger turns one description into the SQL of the engine in use;
 * recordRequestHistory makes the table, copies in the starting state and then installs the
 * triggers. The history functions at the end return SQL text, not results, to be placed inside a
 * larger query over the journal.
 */
#include "support/writes/RequestHistory.h"

#include "db/Database.h"

namespace testsupport {

namespace {

// The order that each INSERT into tstHistory follows: 15 values, three of them role flags. rolesOf
// supplies those three as one piece, so a VALUES list that uses it shows only 13 expressions. A
// column added here has to be added to the lists in triggers() and to the three starting INSERTs
// as well, or the database rejects them for a wrong count.
const char *const kColumns = "Event, Doc, DocSN, RowSN, SourceSN, DocType, FromStatus, ToStatus, Actor, Drafter, Mark,"
                             " MayDraft, MayConfirm, MayApprove, RowCount";

// The flag `role` (a column of tDastresiDarkhast) that `user` holds, in
// any company, on a kind, department and type: 1 or 0.
QString roleOf(const QString &role, const QString &user, const QString &kind, const QString &department,
               const QString &type)
{
    // MAX folds several rights rows into one flag; over no rows it gives NULL, which COALESCE
    // turns into 0. Disabled rights do not count. The arguments are pasted in as SQL expressions,
    // and one such as NEW.DepID resolves only inside a trigger body.
    return QStringLiteral("COALESCE((SELECT MAX(CASE WHEN a.%1 <> 0 THEN 1 ELSE 0 END) FROM tDastresiDarkhast a"
                          " WHERE a.UserID = %2 AND a.TKhadamatID = %3 AND a.DepID = %4 AND a.DarkhastType = %5"
                          " AND a.Disabled = 0), 0)")
        .arg(role, user, kind, department, type);
}

QString rolesOf(const QString &user, const QString &kind, const QString &department, const QString &type)
{
    // The order is that of MayDraft, MayConfirm and MayApprove in kColumns. Swapping two calls
    // would file one role under another without any SQL error.
    return roleOf(QStringLiteral("DarkhastKonandeh"), user, kind, department, type) + QStringLiteral(", ")
        + roleOf(QStringLiteral("TaeedKonandeh"), user, kind, department, type) + QStringLiteral(", ")
        + roleOf(QStringLiteral("TasvibKonandeh"), user, kind, department, type);
}

struct Trigger {
    QString name, table, event; // event: INSERT or UPDATE
    // Only NEW and OLD belong here: PostgreSQL accepts no subquery in a trigger's WHEN, so lookups
    // in other tables go into `values`.
    QString when;               // empty: every row
    QString values;             // the VALUES of one history row, over NEW and OLD
};

QList<Trigger> triggers()
{
    // Moves are recorded with the roles of the user who made the change (UUserid), new documents
    // with those of the drafter named on them, who need not be the user who inserted the row.
    const QString requestRoles = rolesOf(QStringLiteral("NEW.UUserid"), QStringLiteral("NEW.TKhadamatID"),
                                         QStringLiteral("NEW.DepID"), QStringLiteral("NEW.DarkhastType"));
    const QString drafterRoles = rolesOf(QStringLiteral("NEW.DarkhastKonandehID"), QStringLiteral("NEW.TKhadamatID"),
                                         QStringLiteral("NEW.DepID"), QStringLiteral("NEW.DarkhastType"));
    const QString permitRoles = rolesOf(QStringLiteral("NEW.UUserid"), QStringLiteral("NEW.TKhadamatID"),
                                        QStringLiteral("NEW.DepID"), QStringLiteral("NEW.MojavezType"));
    const QString permitDrafterRoles =
        rolesOf(QStringLiteral("NEW.TanzimKonandehID"), QStringLiteral("NEW.TKhadamatID"), QStringLiteral("NEW.DepID"),
                QStringLiteral("NEW.MojavezType"));
    // Counted when the trigger fires, so a move records how many rows the document had at that
    // moment.
    const QString requestRows =
        QStringLiteral("(SELECT COUNT(*) FROM tDarkhastHa r WHERE r.DarkhastID = NEW.DarkhastSN)");
    const QString permitRows = QStringLiteral("(SELECT COUNT(*) FROM tMojavezHa r WHERE r.MojavezID = NEW.MojavezSN)");
    // A request row gets its type from its header, found through DarkhastID. If no header matches,
    // the subquery yields NULL and DocType is stored as NULL.
    const QString requestType =
        QStringLiteral("(SELECT d.DarkhastType FROM tDarkhast d WHERE d.DarkhastSN = NEW.DarkhastID)");
    // A move to 4 that signs the approval: the status procedure's, not the
    // super user's edit of the status alone.
    const QString approvalSigned = QStringLiteral(
        "CASE WHEN NEW.Vaziat = 4 AND NEW.TasvibKonandehID IS NOT NULL"
        " AND (COALESCE(OLD.TasvibKonandehID, 0) <> NEW.TasvibKonandehID"
        " OR COALESCE(OLD.TasvibKonandehDate, '') <> COALESCE(NEW.TasvibKonandehDate, '')) THEN 'signed' END");
    // The rows of a request whose goods (or, naming no goods, whose group)
    // the lists of its kind do not carry: for a purchase request the goods
    // its kind carries, for a request from the warehouse the goods allowed
    // for its kind.
    const QString unlisted = QStringLiteral(
        "(SELECT COUNT(*) FROM tDarkhastHa r WHERE r.DarkhastID = NEW.DarkhastSN AND ("
        " (NEW.DarkhastType = 1 AND r.KalaID IS NOT NULL AND NOT EXISTS (SELECT 1 FROM tTKhadamatXKala c"
        "  WHERE c.TKhadamatID = NEW.TKhadamatID AND c.KalaID = r.KalaID))"
        " OR (NEW.DarkhastType = 1 AND r.KalaID IS NULL AND r.GorooheKalaID IS NOT NULL AND NOT EXISTS"
        "  (SELECT 1 FROM tTKhadamatXKala c WHERE c.TKhadamatID = NEW.TKhadamatID"
        "  AND c.GorooheKalaID = r.GorooheKalaID))"
        " OR (NEW.DarkhastType = 2 AND r.KalaID IS NOT NULL AND NOT EXISTS (SELECT 1 FROM tDarkhastXKala_ x"
        "  WHERE x.TKhadamatID = NEW.TKhadamatID AND x.KalaID = r.KalaID))))");
    // On UPDATE the actor is the UUserid on the row, so a write that does not set it is credited
    // to the user stamped there before. One statement can meet several conditions: a request going
    // from 1 to 2 adds a 'judge' row with the count of unlisted rows (0 for types other than 1 and
    // 2) and a 'move' row with roles and the full row count. PostgreSQL fires such triggers in
    // name order, so renaming one can change the Seq order within a statement. approvalSigned
    // reads OLD and so fits UPDATE triggers only.
    return {
        {QStringLiteral("tst_h_request_kind"), QStringLiteral("tDarkhast"), QStringLiteral("UPDATE"),
         QStringLiteral("COALESCE(OLD.TKhadamatID, 0) <> COALESCE(NEW.TKhadamatID, 0)"
                        " OR OLD.DarkhastType <> NEW.DarkhastType"),
         QStringLiteral("'rekind', 'R', NEW.DarkhastSN, NULL, NULL, NEW.DarkhastType, NULL, NULL, NEW.UUserid,"
                        " NEW.DarkhastKonandehID, NULL, 0, 0, 0, %1")
             .arg(requestRows)},
        {QStringLiteral("tst_h_request_judge"), QStringLiteral("tDarkhast"), QStringLiteral("UPDATE"),
         QStringLiteral("OLD.Vaziat <> NEW.Vaziat AND NEW.Vaziat IN (1, 2, 4)"),
         QStringLiteral("'judge', 'R', NEW.DarkhastSN, NULL, NULL, NEW.DarkhastType, OLD.Vaziat, NEW.Vaziat,"
                        " NEW.UUserid, NEW.DarkhastKonandehID, %1, 0, 0, 0, %2")
             .arg(approvalSigned, unlisted)},
        {QStringLiteral("tst_h_permit_kind"), QStringLiteral("tMojavez"), QStringLiteral("UPDATE"),
         QStringLiteral(
             "OLD.MojavezType <> NEW.MojavezType OR COALESCE(OLD.DarkhastID, 0) <> COALESCE(NEW.DarkhastID, 0)"),
         QStringLiteral("'rekind', 'P', NEW.MojavezSN, NULL, NEW.DarkhastID, NEW.MojavezType, NULL, NULL, NEW.UUserid,"
                        " NEW.TanzimKonandehID, NULL, 0, 0, 0, %1")
             .arg(permitRows)},
        {QStringLiteral("tst_h_request_new"),
         QStringLiteral("tDarkhast"),
         QStringLiteral("INSERT"),
         {},
         QStringLiteral("'new', 'R', NEW.DarkhastSN, NULL, NULL, NEW.DarkhastType, NULL, NEW.Vaziat, NEW.IUserid,"
                        " NEW.DarkhastKonandehID, NEW.Res4f, %1, 0")
             .arg(drafterRoles)},
        {QStringLiteral("tst_h_request_move"), QStringLiteral("tDarkhast"), QStringLiteral("UPDATE"),
         QStringLiteral("OLD.Vaziat <> NEW.Vaziat"),
         QStringLiteral(
             "'move', 'R', NEW.DarkhastSN, NULL, NULL, NEW.DarkhastType, OLD.Vaziat, NEW.Vaziat, NEW.UUserid,"
             " NEW.DarkhastKonandehID, %3, %1, %2")
             .arg(requestRoles, requestRows, approvalSigned)},
        {QStringLiteral("tst_h_request_mark"), QStringLiteral("tDarkhast"), QStringLiteral("UPDATE"),
         QStringLiteral("COALESCE(OLD.Res4f, '') <> COALESCE(NEW.Res4f, '')"),
         QStringLiteral("'mark', 'R', NEW.DarkhastSN, NULL, NULL, NEW.DarkhastType, NULL, NULL, NEW.UUserid,"
                        " NEW.DarkhastKonandehID, NEW.Res4f, 0, 0, 0, 0")},
        {QStringLiteral("tst_h_request_super"), QStringLiteral("tDarkhast"), QStringLiteral("UPDATE"),
         QStringLiteral("NEW.UUserid = 55"),
         QStringLiteral(
             "'super', 'R', NEW.DarkhastSN, NULL, NULL, NEW.DarkhastType, NULL, NULL, 55, NULL, NULL, 0, 0, 0, 0")},
        {QStringLiteral("tst_h_request_row"),
         QStringLiteral("tDarkhastHa"),
         QStringLiteral("INSERT"),
         {},
         QStringLiteral("'row', 'R', NEW.DarkhastID, NEW.DarkhastHaSN, NEW.DarkhastHaID, %1, NULL, NULL, NEW.IUserid,"
                        " NULL, NULL, 0, 0, 0, 0")
             .arg(requestType)},
        {QStringLiteral("tst_h_request_take"), QStringLiteral("tDarkhastHa"), QStringLiteral("UPDATE"),
         QStringLiteral("NEW.DarkhastHaID IS NOT NULL AND COALESCE(OLD.DarkhastHaID, 0) <> NEW.DarkhastHaID"),
         QStringLiteral("'take', 'R', NEW.DarkhastID, NEW.DarkhastHaSN, NEW.DarkhastHaID, %1, NULL, NULL, NEW.UUserid,"
                        " NULL, NULL, 0, 0, 0, 0")
             .arg(requestType)},
        {QStringLiteral("tst_h_request_close"), QStringLiteral("tDarkhastHa"), QStringLiteral("UPDATE"),
         QStringLiteral("OLD.TavaghofeSefaresh <> NEW.TavaghofeSefaresh"),
         QStringLiteral("'close', 'R', NEW.DarkhastID, NEW.DarkhastHaSN, NULL, %1, NULL, NULL, NEW.UUserid, NULL,"
                        " CAST(NEW.TavaghofeSefaresh AS VARCHAR(10)), 0, 0, 0, 0")
             .arg(requestType)},
        {QStringLiteral("tst_h_request_row_super"), QStringLiteral("tDarkhastHa"), QStringLiteral("UPDATE"),
         QStringLiteral("NEW.UUserid = 55"),
         QStringLiteral(
             "'super', 'R', NEW.DarkhastID, NEW.DarkhastHaSN, NULL, %1, NULL, NULL, 55, NULL, NULL, 0, 0, 0, 0")
             .arg(requestType)},
        {QStringLiteral("tst_h_permit_new"),
         QStringLiteral("tMojavez"),
         QStringLiteral("INSERT"),
         {},
         QStringLiteral(
             "'new', 'P', NEW.MojavezSN, NULL, NEW.DarkhastID, NEW.MojavezType, NULL, NEW.Vaziat, NEW.IUserid,"
             " NEW.TanzimKonandehID, NULL, %1, 0")
             .arg(permitDrafterRoles)},
        {QStringLiteral("tst_h_permit_move"), QStringLiteral("tMojavez"), QStringLiteral("UPDATE"),
         QStringLiteral("OLD.Vaziat <> NEW.Vaziat"),
         QStringLiteral("'move', 'P', NEW.MojavezSN, NULL, NULL, NEW.MojavezType, OLD.Vaziat, NEW.Vaziat, NEW.UUserid,"
                        " NEW.TanzimKonandehID, NULL, %1, %2")
             .arg(permitRoles, permitRows)},
        {QStringLiteral("tst_h_permit_super"), QStringLiteral("tMojavez"), QStringLiteral("UPDATE"),
         QStringLiteral("NEW.UUserid = 55"),
         QStringLiteral(
             "'super', 'P', NEW.MojavezSN, NULL, NULL, NEW.MojavezType, NULL, NULL, 55, NULL, NULL, 0, 0, 0, 0")},
        {QStringLiteral("tst_h_permit_row"),
         QStringLiteral("tMojavezHa"),
         QStringLiteral("INSERT"),
         {},
         QStringLiteral("'row', 'P', NEW.MojavezID, NEW.MojavezHaSN, NEW.DarkhastHaID,"
                        " (SELECT m.MojavezType FROM tMojavez m WHERE m.MojavezSN = NEW.MojavezID), NULL, NULL,"
                        " NEW.IUserid, NULL, NULL, 0, 0, 0, 0")},
        {QStringLiteral("tst_h_permit_row_super"), QStringLiteral("tMojavezHa"), QStringLiteral("UPDATE"),
         QStringLiteral("NEW.UUserid = 55"),
         QStringLiteral(
             "'super', 'P', NEW.MojavezID, NEW.MojavezHaSN, NULL, NULL, NULL, NULL, 55, NULL, NULL, 0, 0, 0, 0")},
    };
}

void createTrigger(db::Database &db, const Trigger &t)
{
    // The multi-argument arg() fills both places in one pass, so text brought in for the first is
    // not searched again for place markers.
    const QString insert =
        QStringLiteral("INSERT INTO tstHistory (%1) VALUES (%2)").arg(QLatin1String(kColumns), t.values);
    if (db.engine() == db::Engine::PostgreSQL) {
        // PostgreSQL keeps the body in a function, so each trigger gets one of its own name. The
        // $$ quoting lets the body hold literals such as 'move' without doubling their quotes.
        // RETURN NULL is enough because the result of an AFTER row trigger is ignored.
        db.exec(
            QStringLiteral("CREATE FUNCTION %1() RETURNS trigger AS $$ BEGIN %2; RETURN NULL; END $$ LANGUAGE plpgsql")
                .arg(t.name, insert));
        // The function has to exist before the trigger that names it. WHEN needs parentheses
        // around its condition here, while the SQLite form below takes it bare; an empty condition
        // drops the whole clause.
        db.exec(
            QStringLiteral("CREATE TRIGGER %1 AFTER %2 ON %3 FOR EACH ROW %4 EXECUTE FUNCTION %1()")
                .arg(t.name, t.event, t.table, t.when.isEmpty() ? QString() : QStringLiteral("WHEN (%1)").arg(t.when)));
        return;
    }
    // SQLite takes the statement inline between BEGIN and END and requires the semicolon after it.
    db.exec(QStringLiteral("CREATE TRIGGER %1 AFTER %2 ON %3 FOR EACH ROW %4 BEGIN %5; END")
                .arg(t.name, t.event, t.table, t.when.isEmpty() ? QString() : QStringLiteral("WHEN %1").arg(t.when),
                     insert));
}

} // namespace

void recordRequestHistory(db::Database &db)
{
    const bool pg = db.engine() == db::Engine::PostgreSQL;
    // There is no IF NOT EXISTS, so a second run on the same site fails here and does not go on to
    // copy the starting state again. Seq is numbered by the database on both engines, and the
    // lookups for the latest row sort by it.
    db.exec(
        QStringLiteral("CREATE TABLE tstHistory (Seq %1, Event VARCHAR(10) NOT NULL, Doc VARCHAR(1) NOT NULL,"
                       " DocSN NUMERIC(19,4), RowSN NUMERIC(19,4), SourceSN NUMERIC(19,4), DocType INTEGER,"
                       " FromStatus INTEGER, ToStatus INTEGER, Actor INTEGER, Drafter INTEGER, Mark VARCHAR(100),"
                       " MayDraft INTEGER, MayConfirm INTEGER, MayApprove INTEGER, RowCount INTEGER)")
            .arg(pg ? QStringLiteral("BIGSERIAL PRIMARY KEY") : QStringLiteral("INTEGER PRIMARY KEY AUTOINCREMENT")));
    // Serves historyStatusAt and historyMarkAt: equality on Doc and DocSN, then Seq downwards to
    // the latest row. The next index does the same by RowSN for historyClosedAt.
    db.exec(QStringLiteral("CREATE INDEX ix_tstHistory_Doc ON tstHistory (Doc, DocSN, Seq)"));
    db.exec(QStringLiteral("CREATE INDEX ix_tstHistory_Row ON tstHistory (RowSN, Seq)"));
    // The site as it starts.
    db.exec(QStringLiteral("INSERT INTO tstHistory (%1) SELECT 'init', 'R', DarkhastSN, NULL, NULL, DarkhastType, NULL,"
                           " Vaziat, NULL, DarkhastKonandehID, Res4f, 0, 0, 0, 0 FROM tDarkhast ORDER BY DarkhastSN")
                .arg(QLatin1String(kColumns)));
    // Only rows already closed are recorded, so for a row open from the start historyClosedAt
    // finds nothing and yields NULL, not a text meaning open. Actor is NULL in the starting
    // records, so historyNotBySuperUser does not count them.
    db.exec(
        QStringLiteral("INSERT INTO tstHistory (%1) SELECT 'close', 'R', DarkhastID, DarkhastHaSN, NULL, NULL, NULL,"
                       " NULL, NULL, NULL, CAST(TavaghofeSefaresh AS VARCHAR(10)), 0, 0, 0, 0 FROM tDarkhastHa"
                       " WHERE TavaghofeSefaresh <> 0 ORDER BY DarkhastHaSN")
            .arg(QLatin1String(kColumns)));
    // The present status goes into ToStatus under the event 'init', which lets historyStatusAt
    // answer for a document that has not moved yet.
    db.exec(
        QStringLiteral("INSERT INTO tstHistory (%1) SELECT 'init', 'P', MojavezSN, NULL, DarkhastID, MojavezType, NULL,"
                       " Vaziat, NULL, TanzimKonandehID, NULL, 0, 0, 0, 0 FROM tMojavez ORDER BY MojavezSN")
            .arg(QLatin1String(kColumns)));
    // Installed last, so the starting records have lower Seq values than anything a trigger writes
    // and can stand as the state before the first change.
    for (const Trigger &t : triggers())
        createTrigger(db, t);
}

QString historyStatusAt(const QString &doc, const QString &key, const QString &seq)
{
    // The strict < leaves out the row at `seq` itself. With 'new' to 5 at Seq 3, a move to 1 at 8
    // and a move to 2 at 12, asking at 12 gives 1, and asking at 3 gives NULL because nothing is
    // earlier. `key` and `seq` should carry the outer query's alias: a bare Seq would bind to hst
    // and compare each row with itself.
    return QStringLiteral("(SELECT hst.ToStatus FROM tstHistory hst WHERE hst.Doc = '%1' AND hst.DocSN = %2"
                          " AND hst.Event IN ('init', 'new', 'move') AND hst.Seq < %3 ORDER BY hst.Seq DESC LIMIT 1)")
        .arg(doc, key, seq);
}

QString historyMarkAt(const QString &key, const QString &seq)
{
    // The event filter matters because Mark is shared: 'move' and 'judge' rows can hold 'signed'
    // in it, and 'close' rows hold the closing value. COALESCE turns the NULL mark of a row that
    // was found into '', but with no earlier row the whole subquery is still NULL.
    return QStringLiteral("(SELECT COALESCE(hst.Mark, '') FROM tstHistory hst WHERE hst.Doc = 'R' AND hst.DocSN = %1"
                          " AND hst.Event IN ('init', 'new', 'mark') AND hst.Seq < %2 ORDER BY hst.Seq DESC LIMIT 1)")
        .arg(key, seq);
}

QString historyClosedAt(const QString &row, const QString &seq)
{
    // The row's key is enough, without that of its request. The latest 'close' row wins, so a row
    // closed and later reopened gives the value written by the reopening.
    return QStringLiteral(
               "(SELECT hst.Mark FROM tstHistory hst WHERE hst.Doc = 'R' AND hst.Event = 'close' AND hst.RowSN = %1"
               " AND hst.Seq < %2 ORDER BY hst.Seq DESC LIMIT 1)")
        .arg(row, seq);
}

QString historyNotBySuperUser(const QString &doc, const QString &key)
{
    // There is no Seq limit: one entry with Actor 55 anywhere in the document's history, earlier
    // or later, makes the condition false. Changes to the document's rows count too, because the
    // triggers file them under the header's key in DocSN.
    return QStringLiteral(
               "NOT EXISTS (SELECT 1 FROM tstHistory hsu WHERE hsu.Doc = '%1' AND hsu.DocSN = %2 AND hsu.Actor = 55)")
        .arg(doc, key);
}

} // namespace testsupport
