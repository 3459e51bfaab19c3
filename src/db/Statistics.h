#pragma once
// The statistics an engine plans with. SQLite keeps none until it is asked
// (ANALYZE); without them a query over a large table may pick a plan that
// reads every row per row of another. A connection that lives long asks
// SQLite, at its open and before it closes, to gather what has gone stale
// (PRAGMA optimize, bounded by an analysis limit so that it stays quick on a
// large site); a large load gathers them for the tables it filled at once.
// PostgreSQL gathers its own (autovacuum); a large load asks it at once too.

#include <QStringList>

namespace db {

class Database;

namespace statistics {

// The per-open request: statements the connection runs right after it
// opened (SQLite; none on PostgreSQL).
QStringList atOpen(const Database &db);
// Before the connection closes (SQLite; none on PostgreSQL).
QStringList atClose(const Database &db);
// Runs `statements` (atOpen, atClose) on `db`, waiting little for another
// workstation's write; statistics are a help, never a condition: a failure
// is let be.
void gather(Database &db, const QStringList &statements);
// After many rows were written into `tables` (names from the program's own
// lists, never from input): their statistics gathered now, best after the
// load committed. Never fails the load: a refusal leaves them to the next
// close.
void afterLoad(Database &db, const QStringList &tables);

} // namespace statistics

} // namespace db
