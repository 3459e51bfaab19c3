#pragma once
// One open connection to a site's databases, with a home database. The other
// logical databases are reachable by name (`Anbar.aKala`): on SQLite they are
// ATTACHed, on PostgreSQL they are schemas of the same database.
//
// Every value reaches SQL as a bound parameter (`?` placeholders). Keys and
// decimals are bound exactly for each engine. Failures throw DbError.
//
// A lost connection (the server restarted or ended the session, the SQLite
// file went away) is reopened with the same settings, session and per-open
// set-up before the next statement. A call of which nothing can have been
// saved (a transaction start, a read outside a transaction) is repeated
// once on the reopened connection. A statement inside a transaction whose
// connection was lost fails, and so does the rest of that transaction: the
// server dropped it, nothing of it is saved. A commit (or a write outside a
// transaction) whose connection was lost is never repeated: its outcome is
// unknown and the error says so (DbError::isOutcomeUnknown). The engine's
// text of every lost connection goes to the failure log.

#include "db/Catalog.h"
#include "db/DbError.h"
#include "db/RecordSet.h"
#include "db/ServerInfo.h"
#include "db/Session.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QSqlDatabase>
#include <QVariantList>
#include <functional>
#include <memory>

namespace db {

class SchemaInfo;

class Database {
public:
    // Opens `home` ("Kelvandar", "Common", ...) on the server; throws DbError.
    // `prepare` false skips the per-open set-up (SQL functions, TEMP views):
    // the schema loader uses that while it builds the tables.
    static std::unique_ptr<Database> open(const ServerInfo &server, const QString &home, bool prepare = true);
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
    // Runs `statement`, which runs `sql` on handle() and throws DbError::fromSql
    // on failure, as query() and exec() run theirs: the connection is
    // reopened first when it was lost, and a read outside a transaction is
    // repeated once.
    void run(const QString &sql, const std::function<void()> &statement);

    // Whether the connection still answers (one trivial read). A lost
    // connection is not reopened here.
    bool isAlive();

    // Where the engine's text of lost and unreachable connections and of
    // locked databases goes: the program's log. qWarning until one is set.
    // Called from whatever thread uses a connection; must not throw.
    static void setFailureLog(std::function<void(const QString &line)> log);

    // A read that runs long can be stopped. Once a watched read (a query or
    // a cursor's read) has run `afterMs`, the engine asks, several times a
    // second, the watcher set here whether the user still wants it; false
    // stops the read, which then fails with DbError::isCancelled. Only the
    // reads of the thread that set the watcher (the screens') are watched.
    // While the watcher runs, a statement on the same connection (a timer
    // of the window reading) is refused as busy.
    // `ended` is told when a read the watcher was asked about ends.
    using SlowReadWatcher = std::function<bool(qint64 elapsedMs)>;
    static void setSlowReadWatcher(SlowReadWatcher watcher, std::function<void()> ended, int afterMs = 700);
    // Watches the reads made while it lives (nested: the outermost counts).
    class WatchedRead {
    public:
        explicit WatchedRead(Database &db);
        ~WatchedRead();
        WatchedRead(const WatchedRead &) = delete;
        WatchedRead &operator=(const WatchedRead &) = delete;

    private:
        Database &m_db;
    };
    // Asked by the engines while a statement runs: whether the read under
    // way goes on (always true outside a watched read).
    bool keepReading();
    // A long read is under way and its watcher runs: nothing else may use
    // the connection now.
    bool watcherRunning() const { return m_inWatcher; }

    // The user working on this connection (set at login); procedures and
    // write guards act as him.
    const Session &session() const { return m_session; }
    void setSession(const Session &session);

    // The writes the program makes for the logged-in user (a data view's
    // row, a procedure's call) run inside a ProgramWrite: while one is open,
    // every statement that writes a table is put to the table's declaration
    // first (db/TableAccess.h), which refuses a table or an operation it does
    // not declare, and re-reads the acting account once per transaction.
    class ProgramWrite {
    public:
        explicit ProgramWrite(Database &db) : m_db(db) { ++m_db.m_programWrites; }
        ~ProgramWrite() { --m_db.m_programWrites; }
        ProgramWrite(const ProgramWrite &) = delete;
        ProgramWrite &operator=(const ProgramWrite &) = delete;

    private:
        Database &m_db;
    };
    bool inProgramWrite() const { return m_programWrites > 0; }
    // Whether the acting account was read in the transaction under way.
    bool accountChecked() const { return m_depth > 0 && m_accountChecked; }
    void setAccountChecked() { m_accountChecked = m_depth > 0; }

private:
    friend class SchemaInfo;
    Database(const ServerInfo &server, const QString &home);
    DbError failure(const QSqlError &error, const QString &statement = {}) const;
    void openConnection();
    void openSqlite();
    void openPostgres();
    void reopen();
    // The connection was found lost: logged, and reopened before the next
    // statement outside a transaction.
    void lose(const DbError &error);
    // The connection object is there but its driver no longer holds it open.
    bool droppedByDriver() const;
    template<class Statement>
    auto attempt(bool repeatable, Statement statement) -> decltype(statement());
    RecordSet queryOnce(const QString &sql, const QVariantList &params);
    int execOnce(const QString &sql, const QVariantList &params);
    void startTransaction();
    void nameSessionToServer();
    void endTransaction(bool commit);

    ServerInfo m_server;
    QString m_home;
    QString m_connectionName;
    QSqlDatabase m_db;
    bool m_prepare = true;
    bool m_opening = false; // the per-open set-up runs its statements as they are
    bool m_lost = false;
    int m_depth = 0;
    bool m_rollbackOnly = false;
    Session m_session;
    int m_programWrites = 0;       // ProgramWrite depth
    bool m_accountChecked = false; // in the transaction under way
    int m_watchedReads = 0;        // WatchedRead depth
    bool m_inWatcher = false;
    bool m_watcherAsked = false; // during the watched read under way
    QElapsedTimer m_readClock;
    int m_namedUser = -1;                     // the user the server knows this connection by (PostgreSQL)
    qint64 m_backendPid = 0;                  // the server's process of this connection (PostgreSQL)
    std::unique_ptr<SchemaInfo> m_schemaInfo; // SchemaInfo::of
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
