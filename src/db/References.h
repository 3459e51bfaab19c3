#pragma once
// Whether other rows still refer to a row about to be deleted, from the
// foreign keys the schema declares (SchemaInfo): a NO ACTION or RESTRICT
// reference to the row keeps it; a CASCADE reference would delete the
// referring rows with it, so what refers to those rows (NO ACTION or
// RESTRICT, one level further) keeps it too. SET NULL and SET DEFAULT
// references never keep a row.

#include "db/SchemaInfo.h"

#include <QVariant>
#include <optional>

namespace db {

class Database;

namespace References {

// The reference that keeps the row of `table` whose `keyColumn` holds `key`;
// nullopt when the row may go. Its `table` is the referring table.
std::optional<ForeignKey> blocking(Database &db, const QString &table, const QString &keyColumn, const QVariant &key);

// Throws DbError (kind Referenced, naming the referring table) when the row
// is kept.
void refuseDelete(Database &db, const QString &table, const QString &keyColumn, const QVariant &key);

} // namespace References
} // namespace db
