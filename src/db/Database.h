#pragma once
// One open connection to a site's databases, with a home database. The other
// logical databases are reachable by name (`Anbar.aKala`): on SQLite they are
// ATTACHed, on PostgreSQL they are schemas of the same database.
//
// Every value reaches SQL as a bound parameter (`?` placeholders). Keys and
// decimals are bound exactly for each engine. Failures throw DbError.

#include "db/Catalog.h"
#include "db/DbError.h"
#include "db/RecordSet.h"
#include "db/ServerInfo.h"
#include "db/Session.h"

#include <QDateTime>
#include <QSqlDatabase>
#include <QVariantList>
#include <memory>

namespace db {

class SchemaInfo;

class Database {
public:
    // Opens `home` ("Kelvandar", "Common", ...) on the server; throws DbError.
    // `prepare` false skips the per-open set-up (SQL functions, TEMP views):
    // the schema loader uses that while it builds the tables.
    static std::unique_ptr<Database> open(const ServerInfo &server, const QString &home,
                                          bool prepare = true);
    ~Database();
    Database(const Database &) = delete;
    Database &operator=(const Database &) = delete;

    Engine engine() const { return m_server.engine; }
    const ServerInfo &server() const { return m_server; }
    const QString &home() const { return m_home; }
    bool isOpen() const;
    void close();

    RecordSet query(const QString &sql, const QVariantList &params = {});
    // Returns the number of rows affected.
    int exec(const QString &sql, const QVariantList &params = {});
    // First column of the first row; invalid QVariant when there is no row.
    QVariant scalar(const QString &sql, const QVariantList &params = {});

    // Transactions nest: only the outermost begin/commit reach the database;
    // a rollback at any depth rolls the whole transaction back.
    void begin();
    void commit();
    void rollback();
    int transactionDepth() const { return m_depth; }

    // The database server's local date and time.
    QDateTime serverNow();

    // The value as this engine must receive it (Key and Decimal exactly).
    QVariant toSqlValue(const QVariant &v) const;

    QSqlDatabase &handle() { return m_db; }

    // The user working on this connection (set at login); procedures and
    // write guards act as him.
    const Session &session() const { return m_session; }
    void setSession(const Session &session) { m_session = session; }

private:
    friend class SchemaInfo;
    Database(const ServerInfo &server, const QString &home);
    DbError failure(const QSqlError &error, const QString &statement = {}) const;
    void openSqlite(bool prepare);
    void openPostgres(bool prepare);

    ServerInfo m_server;
    QString m_home;
    QString m_connectionName;
    QSqlDatabase m_db;
    int m_depth = 0;
    bool m_rollbackOnly = false;
    Session m_session;
    std::unique_ptr<SchemaInfo> m_schemaInfo;   // SchemaInfo::of
};

// Rolls back unless commit() was called: a failure between begin and commit
// leaves nothing written.
class Transaction {
public:
    explicit Transaction(Database &db) : m_db(db) { m_db.begin(); }
    ~Transaction();
    void commit();

private:
    Database &m_db;
    bool m_done = false;
};

} // namespace db
