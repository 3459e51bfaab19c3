#include "suppliers/SupplierLists.h"

namespace suppliers {

namespace {

Condition linked(const QString &column, Key unit, bool activeOnly)
{
    QString sql = QStringLiteral("%1 IN (SELECT x.PeymankarID FROM tKelvandarXPeymankar x WHERE x.KelvandarID = ?")
                      .arg(column);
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

} // namespace suppliers
