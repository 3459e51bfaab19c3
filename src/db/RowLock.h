#pragma once
// Row locks held until the running transaction ends. PostgreSQL takes row
// locks (SELECT ... FOR UPDATE); SQLite starts every write transaction with
// BEGIN IMMEDIATE, so its writers already run one after the other and there
// the clause is left out and nothing is taken.

#include "db/Database.h"

namespace db {

// Whether the engine holds rows read FOR UPDATE (PostgreSQL); SQLite
// serialises its writers instead.
inline bool takesRowLocks(const Database &db)
{
    return db.engine() == Engine::PostgreSQL;
}

// The clause that makes a SELECT hold the rows it reads.
inline QString forUpdate(const Database &db)
{
    return takesRowLocks(db) ? QStringLiteral(" FOR UPDATE") : QString();
}

// The clause where `lock` asks for it, else nothing.
inline QString forUpdate(const Database &db, bool lock)
{
    return lock ? forUpdate(db) : QString();
}

// Holds the rows of `table` whose `column` is `value`, taken in the order of
// `keyColumn`. The names are program text; a null value holds nothing.
void lockRows(Database &db, const QString &table, const QString &keyColumn, const QString &column,
              const QVariant &value);
// Holds the row of `table` whose key `keyColumn` is `key`.
void lockRow(Database &db, const QString &table, const QString &keyColumn, const QVariant &key);

// Whether the row of `table` whose `keyColumn` is `key` exists, read so that
// it cannot be deleted (nor its key changed) until the running transaction
// ends (PostgreSQL: FOR KEY SHARE, which a delete's FOR UPDATE waits for):
// a write that names the row as a reference checks it so. A null key names
// nothing: false.
bool holdReferenced(Database &db, const QString &table, const QString &keyColumn, const QVariant &key);

} // namespace db
