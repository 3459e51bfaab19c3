#pragma once
// SQLite cannot add a constraint to an existing table. A schema script still
// writes the portable statement
//     ALTER TABLE tKelvandar ADD CONSTRAINT fk_tKelvandar_Res2f
//         FOREIGN KEY (Res2f) REFERENCES tDeparteman (DepID);
// which PostgreSQL runs as it stands; on SQLite the schema loader hands it
// here and the table is rebuilt with the constraint: its definition as
// SQLite keeps it (every column, also those added since) plus the new
// clause, its rows copied by column name, its indexes and triggers made
// again. The caller runs this inside the script's transaction with the
// connection's foreign keys switched off (SQLite ignores that switch inside
// a transaction); the rebuilt table's references are checked before it
// returns, and a row that breaks them fails the script.

#include <QString>
#include <QStringList>

namespace db {

class Database;

namespace TableRebuild {

// Whether the statement adds a constraint to a table.
bool addsConstraint(const QString &statement);

// SQLite: rebuilds the table with the constraint. Throws DbError.
void addConstraint(Database &db, const QString &statement);

// SQLite: rebuilds the table with its CHECK constraints whose names begin
// with `prefix` replaced by `clauses` ("CONSTRAINT name CHECK (...)"). Rows
// already stored are kept as they are even where a new check would refuse
// them: the checks hold for what is written from now on. Run like
// addConstraint, inside a transaction with foreign keys off.
void replaceChecks(Database &db, const QString &table, const QString &prefix, const QStringList &clauses);

} // namespace TableRebuild
} // namespace db
