#pragma once
// The declared domains (db/Domains.h) as CHECK constraints of the main
// database's tables. The schema loader brings them up to date at every
// upgrade: a table whose domains changed since the last start gets its
// constraints made again (PostgreSQL: dropped and added; SQLite: the table
// rebuilt with them). Rows written before a constraint existed are kept as
// they are (PostgreSQL: NOT VALID; SQLite: copied unchecked): the domain
// holds for every write from then on, and the invariants show such rows.

#include "db/ServerInfo.h"

#include <QString>

namespace db {

class Database;

namespace DomainConstraints {

// The checksum of every declared constraint's text on `engine`: equal for
// two programs that leave a site's constraints alike.
QString checksum(Engine engine);

// The module name the main database records that checksum under in its
// SchemaVersion table.
QString moduleName();

// Brings the main database's constraints to the declared domains and
// records the checksum. Outside any transaction (SQLite rebuilds tables).
void apply(Database &main);

} // namespace DomainConstraints
} // namespace db
