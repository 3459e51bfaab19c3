/*
 * Builds the SQL conditions that narrow a supplier list to one unit's links, and finds the unit of
 * the session. Both public conditions come from linked(), which returns text with a single '?'
 * together with the key for it, so a caller must add text and params together, in the order of the
 * marks. sessionUnit gives the key they take, or nothing, a case the caller has to handle first.
 */
#include "suppliers/SupplierLists.h"

#include "db/Database.h"
#include "db/ProcedureArgs.h"

namespace suppliers {

namespace {

Condition linked(const QString &column, Key unit, bool activeOnly)
{
    QString sql =
        QStringLiteral("%1 IN (SELECT x.PeymankarID FROM tKelvandarXPeymankar x WHERE x.KelvandarID = ?").arg(column);
    // Added while the subquery is still open, so it filters the links, not the outer query's
    // suppliers.
    if (activeOnly)
        sql += QStringLiteral(" AND x.Res2f = 1");
    sql += u')';
    return {sql, {QVariant::fromValue(unit)}};
}

} // namespace

Condition activeInUnit(const QString &column, Key unit)
{
    return linked(column, unit, true);
}

Condition linkedToUnit(const QString &column, Key unit)
{
    return linked(column, unit, false);
}

std::optional<Key> sessionUnit(db::Database &db)
{
    // A location without a row, or with a null identifier, makes the comparison null and so
    // matches no unit. When several units share the identifier, the smallest key wins, so repeated
    // calls agree.
    const db::RecordSet rs = db.query(
        QStringLiteral("SELECT u.KelvandarSN FROM tKelvandar u WHERE u.Identifier ="
                       " (SELECT l.Identifier FROM %1 l WHERE l.SystemLocationSN = ?) ORDER BY u.KelvandarSN LIMIT 1")
            .arg(db::ProcedureArgs::table(db, QStringLiteral("Common"), QStringLiteral("uSystemLocation"))),
        {QVariant::fromValue(db.session().location)});
    if (rs.isEmpty())
        return std::nullopt;
    return rs.key(0, u"KelvandarSN");
}

} // namespace suppliers
