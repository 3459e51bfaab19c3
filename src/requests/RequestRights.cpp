/*
 * Answers what a user may do with requests by reading the access table tDastresiDarkhast afresh on
 * each call. One lookup needs kind and department together on the same access row, the other
 * accepts them from separate rows. Closing rows joins the second lookup with the general rights of
 * the user.
 */
#include "requests/RequestRights.h"

#include "db/Database.h"
#include "db/ProcedureArgs.h"
#include "db/Procedures.h"
#include "db/Rights.h"

namespace requests {

// Several access rows may match; MAX merges them, so one row that grants drafting and another that
// grants confirming give the user both roles.
RequestRights rolesOf(db::Database &db, int userId, Key kind, Key department, int type, std::optional<int> company)
{
    QString sql =
        QStringLiteral("SELECT MAX(CASE WHEN DarkhastKonandeh <> 0 THEN 1 ELSE 0 END) AS MayDraft,"
                       " MAX(CASE WHEN TaeedKonandeh <> 0 THEN 1 ELSE 0 END) AS MayConfirm,"
                       " MAX(CASE WHEN TasvibKonandeh <> 0 THEN 1 ELSE 0 END) AS MayApprove,"
                       " MAX(CASE WHEN res1f <> 0 THEN 1 ELSE 0 END) AS Deliverer, COUNT(*) AS RowCount"
                       " FROM tDastresiDarkhast"
                       " WHERE UserID = ? AND TKhadamatID = ? AND DepID = ? AND DarkhastType = ? AND Disabled = 0");
    QVariantList params{userId, QVariant::fromValue(kind), QVariant::fromValue(department), type};
    // Without a company, access rows of every company count. The clause comes last in the text, so
    // its parameter is appended last.
    if (company) {
        sql += QStringLiteral(" AND Res4f = ?");
        params << *company;
    }
    const db::RecordSet rs = db.query(sql, params);
    RequestRights r;
    if (rs.isEmpty())
        return r;
    r.roles.draft = rs.integer(0, u"MayDraft") == 1;
    r.roles.confirm = rs.integer(0, u"MayConfirm") == 1;
    r.roles.approve = rs.integer(0, u"MayApprove") == 1;
    r.deliverer = rs.integer(0, u"Deliverer") == 1;
    // An aggregate without GROUP BY returns one row even when nothing matches, so this count, not
    // an empty result, tells that the user has no access row here.
    r.anyRow = rs.integer(0, u"RowCount") > 0;
    return r;
}

// Kind and department are matched independently: access rows for kind 1 in department 10 and kind
// 2 in department 20 also cover kind 1 in department 20, where rolesOf would find no row.
bool inRoleScope(db::Database &db, int userId, Role role, Key kind, Key department, int type,
                 std::optional<int> company)
{
    // A column name cannot be bound as a parameter, so it is picked from three fixed names; any
    // role other than the first two reads the approver's column.
    const QString column = role == Role::Drafter ? QStringLiteral("DarkhastKonandeh")
        : role == Role::Confirmer                ? QStringLiteral("TaeedKonandeh")
                                                 : QStringLiteral("TasvibKonandeh");
    QString sql = QStringLiteral("SELECT MAX(CASE WHEN TKhadamatID = ? THEN 1 ELSE 0 END) AS OfKind,"
                                 " MAX(CASE WHEN DepID = ? THEN 1 ELSE 0 END) AS OfDepartment"
                                 " FROM tDastresiDarkhast"
                                 " WHERE UserID = ? AND %1 = 1 AND DarkhastType = ? AND Disabled = 0")
                      .arg(column);
    // Kind and department lead because their placeholders stand in the select list, ahead of the
    // WHERE.
    QVariantList params{QVariant::fromValue(kind), QVariant::fromValue(department), userId, type};
    if (company) {
        sql += QStringLiteral(" AND Res4f = ?");
        params << *company;
    }
    const db::RecordSet rs = db.query(sql, params);
    return !rs.isEmpty() && rs.integer(0, u"OfKind") == 1 && rs.integer(0, u"OfDepartment") == 1;
}

bool mayCloseRows(db::Database &db, const db::Session &session, int type, Key kind, Key department)
{
    if (session.superUser())
        return true;
    // All three must hold, and the button's right is separate for each type: type 5 asks for
    // cmdCloseDarkhastHa_5.
    return db::Rights::holds(db, session, QStringLiteral("cmdCloseDarkhastHa_%1").arg(type), db::Rights::Enabled)
        && db::Rights::holds(db, session, QStringLiteral("tDarkhastHa"), db::Rights::Update)
        && inRoleScope(db, session.userId, Role::Approver, kind, department, type, session.companyId);
}

} // namespace requests
