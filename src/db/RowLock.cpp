/*
 * Takes row locks through plain SELECT statements, which last only as long as the transaction the
 * caller has already begun.
 */
#include "db/RowLock.h"

namespace db {

void lockRows(Database &db, const QString &table, const QString &keyColumn, const QString &column,
              const QVariant &value)
{
    if (!takesRowLocks(db) || !value.isValid() || value.isNull())
        return;
    // The fixed order matters: two transactions locking the same rows in different orders could
    // each wait for the other.
    db.query(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ? ORDER BY %1").arg(keyColumn, table, column) + forUpdate(db),
             {value});
}

void lockRow(Database &db, const QString &table, const QString &keyColumn, const QVariant &key)
{
    lockRows(db, table, keyColumn, keyColumn, key);
}

bool holdReferenced(Database &db, const QString &table, const QString &keyColumn, const QVariant &key)
{
    if (!key.isValid() || key.isNull())
        return false;
    const QString lock = takesRowLocks(db) ? QStringLiteral(" FOR KEY SHARE") : QString();
    return !db.query(QStringLiteral("SELECT 1 FROM %1 WHERE %2 = ?").arg(table, keyColumn) + lock, {key}).isEmpty();
}

} // namespace db
