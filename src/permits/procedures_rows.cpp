// The rows of a permit from its request, and the goods groups a user may
// put on a permit's rows.

#include "db/Database.h"
#include "db/ProcedureArgs.h"
#include "db/Procedures.h"
#include "db/ServerToday.h"
#include "permits/PermitContent.h"
#include "permits/PermitRows.h"
#include "permits/PermitRules.h"
#include "permits/StoredPermit.h"

namespace {

using namespace db;
using namespace permits;

// Copies onto a saved permit below 2, for its drafter, the rows of its
// request that are open, have an approved quantity above 0 and are not yet
// on the permit; each row's quantity and approved quantity are the request
// row's approved quantity. A second call adds nothing.
const bool r1 = Procedures::add({
    QStringLiteral("_sp_GetRadifeDarkhastInMojavez"),
    {QStringLiteral("MojavezSN")},
    {},
    [](ProcedureContext &c) {
        const StoredPermit stored = requireDrafterWrite(
            c, Part::Rows, Op::Insert, QStringLiteral("رديفهاي درخواست فقط به مجوز تاييد نشده تنظيم كننده آن درج مي شود"));
        const Key sn = c.key(u"MojavezSN");
        const QVariant key = QVariant::fromValue(sn);
        Database &db = c.db();
        if (!stored.request)
            c.fail(QStringLiteral("درخواست اين مجوز انتخاب نشده است"));
        // Rows come only from the approved transfer request the permit may
        // name.
        if (const QString why = headerRefusal(db, *storedHeader(db, key), key); !why.isEmpty())
            c.fail(why);
        // Holds the permit at its status until the copy ends: a confirmation
        // made meanwhile waits, or has already made this refuse.
        if (db.exec(QStringLiteral("UPDATE tMojavez SET UUserid = ? WHERE MojavezSN = ? AND Vaziat = ?"),
                    {c.session().userId, key, stored.status})
            != 1)
            c.failStale(QStringLiteral("وضعيت اين مجوز در اين فاصله تغيير كرده است"));
        copyRequestRows(db, key, QVariant::fromValue(*stored.request), sn.fraction(), c.session().userId, db::clockToday());
    }});

// The goods groups the logged-in user may put on rows of a kind, department
// and type: every group when his enabled rights row of them (in the company
// of his location) has res2f = 1, else none.
const bool r2 = Procedures::add({
    QStringLiteral("fnct_Darkhast_Access_GoroohekalaID"),
    {QStringLiteral("TKhadamatID"), QStringLiteral("DepID"), QStringLiteral("UserID"), QStringLiteral("DarkhastType")},
    {},
    [](ProcedureContext &c) {
        const int user = c.actingUser();
        const Key kind = ProcedureArgs::requireKey(c, u"TKhadamatID", QStringLiteral("نوع"));
        const Key dep = ProcedureArgs::requireKey(c, u"DepID", QStringLiteral("واحد"));
        const int type = int(ProcedureArgs::requireInteger(c, u"DarkhastType", QStringLiteral("نوع درخواست")));
        Database &db = c.db();
        if (!usesGoodsGroups(db, user, c.session().companyId, QVariant::fromValue(kind), QVariant::fromValue(dep), type)) {
            c.setRows(RecordSet(QStringList{QStringLiteral("GorooheKalaID")}));
            return;
        }
        c.setRows(db.query(QStringLiteral("SELECT g.GorooheKalaSN AS GorooheKalaID FROM %1 g ORDER BY g.GorooheKalaSN")
                               .arg(ProcedureArgs::table(db, QStringLiteral("Anbar"), QStringLiteral("aGorooheKala")))));
    }});

} // namespace
