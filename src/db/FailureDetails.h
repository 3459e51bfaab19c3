#pragma once
// Completes a refused write's DbError from the schema once the write has been
// rolled back: what the engine left unnamed is looked up, and names are
// spelled as the schema spells them.
//  - unique (PostgreSQL names the index): its table and column;
//  - text too long (PostgreSQL names no column): the written value longer
//    than its column;
//  - foreign key on insert or update (SQLite names nothing): the column whose
//    value names no row of the referred table;
//  - a refused delete (SQLite names nothing): the table that still refers to
//    the row.
// Never throws: what cannot be found stays empty.

#include "db/DbError.h"

#include <QVariantMap>

namespace db {

class Database;

namespace FailureDetails {

// `table`: the table written, as SQL names it (or any other text, e.g. a
// procedure's name, which is ignored); `values`: column -> value written,
// the row's key column included for a delete.
void complete(Database &db, DbError &error, const QString &table, const QVariantMap &values);

} // namespace FailureDetails
} // namespace db
