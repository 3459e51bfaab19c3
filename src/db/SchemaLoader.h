#pragma once
// Creates and upgrades the databases from the scripts the program carries.
//
// Each folder of the sources may hold, for the tables it owns:
//   schema.sql        version 1
//   schema_002.sql    version 2, and so on: run once each, in order
//   views.sql         views, re-created whenever their text changes
// Scripts under db/neighbours/<Name>/ belong to the logical database <Name>;
// all others to the main database. A database records, per folder, the last
// version it ran (table SchemaVersion), so an existing database is upgraded
// and never rebuilt. A start on a database that is already current skips the
// upgrade (isCurrent).
//
// SQLite refuses permanent views that read another database: the main
// database's views are created as TEMP views at every open instead. SQLite
// cannot add a constraint to a table either: a script's
// "ALTER TABLE t ADD CONSTRAINT ..." rebuilds the table there, keeping its
// rows (TableRebuild).

#include "db/ServerInfo.h"
#include <QMap>
#include <QString>
#include <functional>

namespace db {

class Database;

namespace SchemaLoader {

struct Module {
    QString path;               // "db/neighbours/Common", "shell", "suppliers"
    QString database;           // logical database name
    QMap<int, QString> scripts; // version -> resource path
    QString views;              // resource path of views.sql, or empty
};

// Every module found in the resources, in the order they are applied.
QList<Module> modules();

// Brings every database of the server up to date, and records in the main
// database every database the site has (SiteFiles). Returns true when the
// main database was empty before (a new site).
bool upgrade(const ServerInfo &server);

// Whether every database of the server already holds what `upgrade` would
// bring: each module at its last script's version, the permanent views (and,
// on PostgreSQL, the SQL functions) at the checksum of their present text,
// every database recorded in the main one.
// Only reads, through a connection to the main database (which reaches the
// others); a database or version table that cannot be read is not current.
bool isCurrent(Database &main);

// What this program brings, as a checksum: every module's database and last
// version, and the checksums of the views and SQL functions that the
// databases keep. Equal for two programs that would leave a site alike.
QString fingerprint(Engine engine);

// Runs one script's statements in one transaction; `more` runs last inside
// it. On SQLite a statement adding a constraint rebuilds its table, with the
// connection's foreign keys off until the transaction ends.
void runScript(Database &db, const QStringList &statements, const std::function<void()> &more = {});

// SQLite, main database: the views as TEMP views of this connection.
void createTempViews(Database &db);

} // namespace SchemaLoader
} // namespace db
