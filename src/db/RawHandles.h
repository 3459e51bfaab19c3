#pragma once
// The engines' own handles behind a connection, for the few bulk paths that
// talk to the engine directly (many rows in or out in one pass): SQLite's
// sqlite3* and PostgreSQL's PGconn*. Each call first runs one statement of
// the Qt driver, so that a lost connection is reopened as for any other
// statement. Failures become DbError with the engine's text for the log.

#include "db/DbError.h"

#include <QVariant>

struct sqlite3;
struct sqlite3_stmt;
struct pg_conn;

namespace db {

class Database;

namespace raw {

sqlite3 *sqliteOf(Database &db);
pg_conn *postgresOf(Database &db);

// Binds `value` (already as the engine takes it, Database::toSqlValue) to
// the 1-based parameter `index`; the SQLite result code.
int bindSqlite(sqlite3_stmt *statement, int index, const QVariant &value);

// The engine's failure of `statement` as a DbError (the engine's text and
// code go to the log through the error, never to the user).
DbError sqliteFailure(sqlite3 *handle, const QString &statement);
DbError postgresFailure(pg_conn *handle, const QString &statement, const char *sqlState = nullptr,
                        const char *text = nullptr);

} // namespace raw
} // namespace db
