#pragma once
// Whether other rows still refer to a row about to be deleted, from the
// foreign keys the schema declares (SchemaInfo): a NO ACTION or RESTRICT
// reference to the row keeps it; a CASCADE reference would delete the
// referring rows with it, so what refers to those rows (NO ACTION or
// RESTRICT, one level further) keeps it too. SET NULL and SET DEFAULT
// references never keep a row.
//
// A column of one logical database that names a row of another (a
// procurement table naming a warehouse party) has no foreign key: SQLite
// keeps each database in a file of its own. Such references are declared
// here by the subsystem that owns the referring column, and keep a row as a
// NO ACTION foreign key would, on both engines.

#include "db/SchemaInfo.h"

#include <QVariant>
#include <optional>

namespace db {

class Database;

namespace References {

// Declares a reference across databases: `table`.`column` names rows of
// `refTable` by `refColumn`. Tables are written as the main connection names
// them ("tPeymankar", "Anbar.aTarafeSanad"). Returns true so that a static
// can keep it.
bool declareAcrossDatabases(const QString &table, const QString &column, const QString &refTable,
                            const QString &refColumn);

// The reference that keeps the row of `table` whose `keyColumn` holds `key`;
// nullopt when the row may go. Its `table` is the referring table.
std::optional<ForeignKey> blocking(Database &db, const QString &table, const QString &keyColumn, const QVariant &key);

// Throws DbError (kind Referenced, naming the referring table) when the row
// is kept. Locks the row first (inside the delete's transaction), so that a
// write naming it on another workstation (db::holdReferenced) is waited for.
void refuseDelete(Database &db, const QString &table, const QString &keyColumn, const QVariant &key);

} // namespace References
} // namespace db
