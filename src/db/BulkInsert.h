#pragma once
// Many rows into one table in few round trips, for the results of long
// calculations (scratch tables). Every value is bound. SQLite: one prepared
// statement bound and stepped per row; PostgreSQL: multi-row INSERTs of a
// few hundred values each. Runs inside the caller's transaction, if any.
// `table` and `columns` come from the program's own lists.

#include <QList>
#include <QStringList>
#include <QVariantList>

namespace db {

class Database;

void bulkInsert(Database &db, const QString &table, const QStringList &columns, const QList<QVariantList> &rows);

} // namespace db
