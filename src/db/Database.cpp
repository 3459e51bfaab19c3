#include "db/Database.h"
#include "db/Libpq.h"
#include "db/ListSession.h"
#include "db/LockHolder.h"
#include "db/PgValues.h"
#include "db/SchemaInfo.h"
#include "db/SchemaLoader.h"
#include "db/SqlFunctions.h"
#include "db/SqliteFile.h"
#include "db/Statistics.h"
#include "db/TableAccess.h"
#include "db/WriteConsents.h"

#include <QAtomicInt>
#include <QDir>
#include <QFileInfo>
#include <QMutex>
#include <QUrl>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QSqlDriver>
#include <QThread>

#include <optional>
#include <sqlite3.h>

namespace db {

namespace {

QAtomicInt g_connectionCounter;

bool ld_isMain(const QString &home)
{
    const LogicalDatabase *ld = catalog::find(home);
    return ld && ld->isMain;
}

// The main database's file is the site's; the neighbours' are fixed.
QString fileOf(const ServerInfo &s, const LogicalDatabase &ld)
{
    if (ld.isMain && !s.mainFile.isEmpty())
        return s.mainFile + QStringLiteral(".sqlite");
    return ld.fileName();
}

// A file an ordinary connection opens: SQLite must not make an empty
// database where the site's file is missing, so it is named as a URI that
// opens an existing file only. The schema loader, which makes the files,
// names them plainly.
QString sqliteName(const QString &path, bool existingOnly)
{
    if (!existingOnly)
        return path;
    return QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded) + QStringLiteral("?mode=rw");
}

// A statement that writes nothing: repeating it cannot save anything twice.
bool isRead(const QString &sql)
{
    static const QLatin1String reads[] = {QLatin1String("SELECT"), QLatin1String("SHOW"), QLatin1String("VALUES")};
    const QString t = sql.trimmed();
    qsizetype end = 0;
    while (end < t.size() && t.at(end).isLetter())
        ++end;
    const QStringView word = QStringView(t).left(end);
    for (const QLatin1String &r : reads)
        if (word.compare(r, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

QMutex g_logLock;
std::function<void(const QString &)> g_failureLog;

void logFailure(const QString &line)
{
    QMutexLocker lock(&g_logLock);
    if (g_failureLog)
        g_failureLog(line);
    else
        qWarning("%s", qPrintable(line));
}

} // namespace

namespace {

QMutex g_watchLock;
Database::SlowReadWatcher g_watcher;
std::function<void()> g_watchEnded;
int g_watchAfterMs = 700;
QThread *g_watchThread = nullptr;

// SQLite calls it every few thousand steps of a statement: non-zero stops
// the statement (SQLITE_INTERRUPT).
int sqliteProgress(void *database)
{
    return static_cast<Database *>(database)->keepReading() ? 0 : 1;
}

} // namespace

void Database::setSlowReadWatcher(SlowReadWatcher watcher, std::function<void()> ended, int afterMs)
{
    QMutexLocker lock(&g_watchLock);
    g_watcher = std::move(watcher);
    g_watchEnded = std::move(ended);
    g_watchAfterMs = afterMs;
    g_watchThread = g_watcher ? QThread::currentThread() : nullptr;
}

Database::WatchedRead::WatchedRead(Database &db) : m_db(db)
{
    if (m_db.m_watchedReads++ == 0)
        m_db.m_readClock.start();
}

Database::WatchedRead::~WatchedRead()
{
    if (--m_db.m_watchedReads > 0 || !m_db.m_watcherAsked)
        return;
    m_db.m_watcherAsked = false;
    std::function<void()> ended;
    {
        QMutexLocker lock(&g_watchLock);
        ended = g_watchEnded;
    }
    if (ended)
        ended();
}

bool Database::keepReading()
{
    // A read inside a transaction belongs to a save: it is not stopped.
    if (m_watchedReads == 0 || m_inWatcher || m_depth > 0)
        return true;
    const qint64 elapsed = m_readClock.elapsed();
    SlowReadWatcher watcher;
    {
        QMutexLocker lock(&g_watchLock);
        if (!g_watcher || elapsed < g_watchAfterMs || QThread::currentThread() != g_watchThread)
            return true;
        watcher = g_watcher;
    }
    m_inWatcher = true;
    m_watcherAsked = true;
    bool goOn = true;
    try {
        goOn = watcher(elapsed);
    } catch (...) {
    }
    m_inWatcher = false;
    return goOn;
}

void Database::setFailureLog(std::function<void(const QString &)> log)
{
    QMutexLocker lock(&g_logLock);
    g_failureLog = std::move(log);
}

Database::Database(const ServerInfo &server, const QString &home) : m_server(server), m_home(home)
{
    m_connectionName = QStringLiteral("kel_%1").arg(g_connectionCounter.fetchAndAddRelaxed(1));
}

std::unique_ptr<Database> Database::open(const ServerInfo &server, const QString &home, bool prepare)
{
    const LogicalDatabase *ld = catalog::find(home);
    if (!ld)
        throw DbError(QStringLiteral("پايگاه داده %1 تعريف نشده است").arg(home));
    std::unique_ptr<Database> d(new Database(server, ld->name));
    d->m_prepare = prepare;
    try {
        d->openConnection();
    } catch (const DbError &e) {
        if (e.isConnectionLost() || e.isBusy())
            logFailure(
                QStringLiteral("database %1 (%2) not opened: %3").arg(server.describe(), ld->name, e.engineText()));
        throw;
    }
    return d;
}

QString sqliteFile(const ServerInfo &server, const LogicalDatabase &ld)
{
    return QDir(server.folder).filePath(fileOf(server, ld));
}

Database::~Database()
{
    WriteConsents::forgetAll(*this);
    close();
}

DbError Database::failure(const QSqlError &error, const QString &statement) const
{
    return DbError::fromSql(m_server.engine, error, statement);
}

bool Database::isOpen() const
{
    return m_db.isValid() && m_db.isOpen();
}

void Database::close()
{
    lists::closeSessionOf(*this);
    if (m_db.isValid()) {
        if (m_depth > 0 && !m_lost)
            m_db.rollback();
        else if (!m_lost && m_prepare && m_db.isOpen())
            statistics::gather(*this, statistics::atClose(*this));
        m_db.close();
        m_db = QSqlDatabase();
        QSqlDatabase::removeDatabase(m_connectionName);
    }
    m_depth = 0;
    m_lost = false;
}

// Opens the connection and runs the per-open set-up. Reopening uses the same
// connection object (queries made on it stay valid objects).
void Database::openConnection()
{
    m_opening = true;
    try {
        if (m_server.engine == Engine::SQLite)
            openSqlite();
        else
            openPostgres();
    } catch (...) {
        m_opening = false;
        throw;
    }
    m_opening = false;
}

void Database::openSqlite()
{
    const QDir dir(m_server.folder);
    // Only the schema loader makes the folder and the files.
    if (!dir.exists() && (m_prepare || !QDir().mkpath(m_server.folder)))
        throw DbError::connectionLost(Engine::SQLite);
    if (!m_db.isValid()) {
        m_db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connectionName);
        m_db.setDatabaseName(sqliteName(sqliteFile(m_server, *catalog::find(m_home)), m_prepare));
        // A workstation's statement waits this long for another's write;
        // the schema loader, which may wait for a whole upgrade, longer.
        const int wait =
            m_prepare && m_server.lockWaitSeconds > 0 ? m_server.lockWaitSeconds : m_server.connectTimeoutSeconds;
        QString options = QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(wait * 1000);
        if (m_prepare)
            options += QStringLiteral(";QSQLITE_OPEN_URI");
        m_db.setConnectOptions(options);
    }
    if (!m_db.open())
        throw failure(m_db.lastError());
    execOnce(QStringLiteral("PRAGMA foreign_keys = ON"), {});
    queryOnce(QStringLiteral("PRAGMA journal_mode = WAL"), {});
    for (const LogicalDatabase &other : catalog::all()) {
        if (other.name == m_home)
            continue;
        // The alias comes from the fixed catalogue, never from input.
        execOnce(QStringLiteral("ATTACH DATABASE ? AS %1").arg(other.name),
                 {sqliteName(sqliteFile(m_server, other), m_prepare)});
        queryOnce(QStringLiteral("PRAGMA %1.journal_mode = WAL").arg(other.name), {});
    }
    if (m_prepare) {
        SqlFunctions::registerOn(*this);
        SchemaLoader::createTempViews(*this);
        statistics::gather(*this, statistics::atOpen(*this));
        // A long read asks the program's watcher whether to go on.
        const QVariant h = m_db.driver()->handle();
        if (qstrcmp(h.typeName(), "sqlite3*") == 0)
            sqlite3_progress_handler(*static_cast<sqlite3 *const *>(h.data()), 20000, &sqliteProgress, this);
    }
}

void Database::openPostgres()
{
    if (!m_db.isValid()) {
        m_db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), m_connectionName);
        if (!m_db.isValid()) {
            // Qt's driver did not load: the client library it needs is
            // missing on this workstation.
            m_db = QSqlDatabase();
            QSqlDatabase::removeDatabase(m_connectionName);
            throw DbError(libpq::missingMessage());
        }
        m_db.setHostName(m_server.host);
        m_db.setPort(m_server.port);
        m_db.setDatabaseName(m_server.database);
        // Role names fold to lower case as unquoted SQL names do: the login
        // "Kelvandar" is the role kelvandar.
        m_db.setUserName(m_server.user.toLower());
        m_db.setPassword(m_server.password);
        m_db.setConnectOptions(QStringLiteral("connect_timeout=%1").arg(m_server.connectTimeoutSeconds));
        m_db.setNumericalPrecisionPolicy(QSql::HighPrecision);
    }
    if (!m_db.open())
        throw failure(m_db.lastError());
    execOnce(QStringLiteral("SET client_min_messages TO WARNING"), {});
    // The program's statements answer a user who waits: compiling one to
    // machine code costs the server more than it saves (a year-long report
    // spent over a second compiling before its first row). A server
    // without the setting compiles nothing anyway.
    execOnce(QStringLiteral("SELECT set_config(name, 'off', false) FROM pg_settings WHERE name = 'jit'"), {});
    const QString schema = catalog::find(m_home)->schema();
    execOnce(QStringLiteral("CREATE SCHEMA IF NOT EXISTS %1").arg(schema), {});
    // Neighbour homes still see the shared SQL functions of the default schema.
    execOnce(ld_isMain(m_home) ? QStringLiteral("SET search_path TO public")
                               : QStringLiteral("SET search_path TO %1, public").arg(schema),
             {});
    if (m_prepare) {
        SqlFunctions::registerOn(*this);
        // A row another workstation holds is waited for this long, then the
        // statement fails with lock_not_available and the user is told.
        if (m_server.lockWaitSeconds > 0)
            execOnce(QStringLiteral("SET lock_timeout = %1").arg(m_server.lockWaitSeconds * 1000), {});
    }
    // A list session is set up again as it was at its first open.
    lists::setUp(*this);
    m_backendPid = queryOnce(QStringLiteral("SELECT pg_backend_pid()"), {}).integer(0, u"pg_backend_pid");
    // The session's user is named to the server again on this connection.
    m_namedUser = -1;
}

void Database::setSession(const Session &session)
{
    m_session = session;
    lists::sessionChanged(*this);
}

// PostgreSQL: the server knows which user works on each connection (its
// application name "kelvandar u<user>"), so that another workstation
// waiting for this one's rows is told who holds them. Set outside any
// transaction: a setting made inside one goes with its rollback.
void Database::nameSessionToServer()
{
    if (m_server.engine != Engine::PostgreSQL || m_depth > 0 || m_namedUser == m_session.userId)
        return;
    execOnce(QStringLiteral("SELECT set_config('application_name', ?, false)"),
             {QStringLiteral("kelvandar u%1").arg(m_session.userId)});
    m_namedUser = m_session.userId;
}

void Database::lose(const DbError &error)
{
    if (!m_lost)
        logFailure(QStringLiteral("database %1 (%2): connection lost: %3")
                       .arg(m_server.describe(), m_home,
                            error.isEngineFailure() ? error.engineText() : QStringLiteral("closed by the driver")));
    m_lost = true;
}

// The connection again, as it was opened: the same settings and session,
// and on SQLite the attached databases, SQL functions and TEMP views.
void Database::reopen()
{
    m_db.close();
    try {
        openConnection();
    } catch (const DbError &e) {
        m_db.close();
        m_lost = true;
        if (e.isEngineFailure())
            logFailure(
                QStringLiteral("database %1 (%2) not reopened: %3").arg(m_server.describe(), m_home, e.engineText()));
        if (!e.isConnectionLost())
            throw;
        throw DbError::connectionLost(m_server.engine);
    }
    m_lost = false;
    logFailure(QStringLiteral("database %1 (%2): connection reopened").arg(m_server.describe(), m_home));
}

// Runs one statement (or one call of them) with the rules above.
template<class Statement>
auto Database::attempt(bool repeatable, Statement statement) -> decltype(statement())
{
    if (m_opening)
        return statement();
    // The watcher of a long read lets the window run meanwhile: nothing
    // else may use this connection until the read ends.
    if (m_inWatcher)
        throw DbError::fromEngine(m_server.engine, QStringLiteral("40001"), QStringLiteral("read under way"));
    // The driver may give a broken connection up on its own: lost as well.
    if (!m_lost && droppedByDriver())
        lose(DbError::connectionLost(m_server.engine));
    if (m_lost) {
        // The transaction went with the connection: nothing more of it runs,
        // not even on a new connection.
        if (m_depth > 0)
            throw DbError::connectionLost(m_server.engine);
        reopen();
    } else if (!m_db.isOpen()) {
        // Closed by its owner.
        throw DbError::connectionLost(m_server.engine);
    }
    try {
        nameSessionToServer();
        // Who holds what the statement waits for is asked while it waits
        // (the schema loader sets the same wait on its connections).
        const HolderWatch watch(m_server, m_backendPid, m_server.lockWaitSeconds * 1000);
        try {
            return statement();
        } catch (DbError &e) {
            if (!e.isHeldElsewhere() || m_server.engine != Engine::PostgreSQL)
                throw;
            const Holder holder = watch.holder();
            setLastHolder(holder);
            // A read of a list or report, not part of a save: the screen
            // shows what it showed, and the user is told it was not read.
            if ((repeatable && m_depth == 0) || lists::isSession(*this)) {
                DbError read(heldWhileReadingMessage(holder.user));
                read.setRefusal(RefusalKind::Lock);
                throw read;
            }
            e.nameHolder(holder.user);
            throw;
        }
    } catch (DbError &e) {
        if (e.isBusy())
            logFailure(QStringLiteral("database %1 (%2): busy: %3").arg(m_server.describe(), m_home, e.engineText()));
        if (!e.isConnectionLost() && !droppedByDriver())
            throw;
        lose(e);
        const DbError lost = e.isConnectionLost() ? e : DbError::connectionLost(m_server.engine);
        if (m_depth > 0)
            throw lost;
        if (!repeatable) {
            DbError unknown = lost;
            unknown.setOutcomeUnknown();
            throw unknown;
        }
    }
    reopen();
    try {
        return statement();
    } catch (const DbError &e) {
        if (e.isConnectionLost() || droppedByDriver())
            lose(e);
        if (!e.isConnectionLost() && droppedByDriver())
            throw DbError::connectionLost(m_server.engine);
        throw;
    }
}

bool Database::droppedByDriver() const
{
    return m_db.isValid() && !m_db.isOpen();
}

void Database::run(const QString &sql, const std::function<void()> &statement)
{
    attempt(isRead(sql), statement);
}

bool Database::isAlive()
{
    if (m_lost || !isOpen())
        return false;
    if (m_server.engine == Engine::SQLite
        && !QFileInfo::exists(QDir(m_server.folder).filePath(fileOf(m_server, *catalog::find(m_home)))))
        return false;
    try {
        queryOnce(m_server.engine == Engine::SQLite ? QStringLiteral("SELECT COUNT(*) FROM sqlite_master")
                                                    : QStringLiteral("SELECT 1"),
                  {});
        return true;
    } catch (const DbError &e) {
        if (e.isConnectionLost())
            lose(e);
        return false;
    }
}

QVariant Database::toSqlValue(const QVariant &v) const
{
    const QMetaType t = v.metaType();
    const bool sqlite = m_server.engine == Engine::SQLite;
    if (t == QMetaType::fromType<Key>()) {
        const Key k = v.value<Key>();
        return sqlite ? QVariant(double(k.units()) / Key::One) : QVariant(k.toString());
    }
    if (t == QMetaType::fromType<Decimal>()) {
        const Decimal d = v.value<Decimal>();
        return sqlite ? QVariant(d.toDouble()) : QVariant(d.toString());
    }
    if (t.id() == QMetaType::Bool)
        return QVariant(v.toBool() ? 1 : 0);
    return v;
}

static void bindAll(QSqlQuery &q, const Database &d, const QVariantList &params)
{
    for (const QVariant &p : params)
        q.addBindValue(d.toSqlValue(p));
}

RecordSet Database::query(const QString &sql, const QVariantList &params)
{
    const bool read = isRead(sql);
    if (!read && m_programWrites > 0)
        TableAccess::observe(*this, sql, params);
    std::optional<WatchedRead> watched;
    if (read)
        watched.emplace(*this);
    // On PostgreSQL a read outside a save is sent without waiting for its
    // answer: the long-read window is shown meanwhile, and stops it.
    if (read && m_depth == 0 && m_server.engine == Engine::PostgreSQL && libpq::functions().ok)
        return attempt(read, [&] {
            std::optional<RecordSet> rows = pgvalues::watchedQuery(*this, sql, params);
            return rows ? std::move(*rows) : queryOnce(sql, params);
        });
    return attempt(read, [&] { return queryOnce(sql, params); });
}
int Database::exec(const QString &sql, const QVariantList &params)
{
    const bool read = isRead(sql);
    if (!read && m_programWrites > 0)
        TableAccess::observe(*this, sql, params);
    return attempt(read, [&] { return execOnce(sql, params); });
}

RecordSet Database::queryOnce(const QString &sql, const QVariantList &params)
{
    QSqlQuery q(m_db);
    q.setForwardOnly(true);
    if (!q.prepare(sql))
        throw failure(q.lastError(), sql);
    bindAll(q, *this, params);
    if (!q.exec())
        throw failure(q.lastError(), sql);
    const QSqlRecord rec = q.record();
    QStringList cols;
    for (int i = 0; i < rec.count(); ++i)
        cols << rec.fieldName(i);
    RecordSet rs(cols);
    while (q.next()) {
        QVariantList row;
        row.reserve(cols.size());
        for (int i = 0; i < cols.size(); ++i)
            row << q.value(i);
        rs.appendRow(std::move(row));
    }
    return rs;
}

int Database::execOnce(const QString &sql, const QVariantList &params)
{
    QSqlQuery q(m_db);
    if (params.isEmpty()) {
        if (!q.exec(sql))
            throw failure(q.lastError(), sql);
    } else {
        if (!q.prepare(sql))
            throw failure(q.lastError(), sql);
        bindAll(q, *this, params);
        if (!q.exec())
            throw failure(q.lastError(), sql);
    }
    return q.numRowsAffected();
}

QVariant Database::scalar(const QString &sql, const QVariantList &params)
{
    const RecordSet rs = query(sql, params);
    if (rs.isEmpty() || rs.columnCount() == 0)
        return {};
    return rs.value(0, 0);
}

void Database::begin()
{
    if (m_depth == 0) {
        m_rollbackOnly = false;
        m_accountChecked = false;
        // A start that failed saved nothing: it is repeated once on the
        // reopened connection.
        attempt(true, [this] { startTransaction(); });
    }
    ++m_depth;
}

void Database::startTransaction()
{
    if (m_server.engine == Engine::SQLite) {
        // Take the write lock at once: two workstations never both read
        // a counter and then collide on writing it.
        execOnce(QStringLiteral("BEGIN IMMEDIATE"), {});
    } else if (!m_db.transaction()) {
        throw failure(m_db.lastError());
    }
}

// Commits or rolls back the transaction on the connection.
void Database::endTransaction(bool commit)
{
    if (m_server.engine == Engine::SQLite) {
        execOnce(commit ? QStringLiteral("COMMIT") : QStringLiteral("ROLLBACK"), {});
    } else if (!(commit ? m_db.commit() : m_db.rollback())) {
        throw failure(m_db.lastError());
    }
}

void Database::commit()
{
    if (m_depth == 0)
        return;
    if (--m_depth > 0)
        return;
    const bool rollbackOnly = m_rollbackOnly;
    m_rollbackOnly = false;
    // The connection went during the transaction: the server dropped it.
    if (!m_lost && droppedByDriver())
        lose(DbError::connectionLost(m_server.engine));
    if (m_lost)
        throw DbError::connectionLost(m_server.engine);
    if (rollbackOnly) {
        try {
            endTransaction(false);
        } catch (const DbError &e) {
            if (e.isConnectionLost())
                lose(e);
        }
        throw DbError(QStringLiteral("تراكنش برگشت داده شد"));
    }
    try {
        endTransaction(true);
    } catch (const DbError &e) {
        if (!e.isConnectionLost() && !droppedByDriver()) {
            // The transaction is not left open behind a failed commit.
            try {
                endTransaction(false);
            } catch (const DbError &) {
            }
            throw;
        }
        // The commit may or may not have reached the server: never repeated.
        lose(e);
        DbError unknown = e.isConnectionLost() ? e : DbError::connectionLost(m_server.engine);
        unknown.setOutcomeUnknown();
        throw unknown;
    }
}

void Database::rollback()
{
    if (m_depth == 0)
        return;
    if (--m_depth > 0) {
        m_rollbackOnly = true;
        return;
    }
    m_rollbackOnly = false;
    // A lost connection took its transaction with it.
    if (!m_lost && droppedByDriver())
        lose(DbError::connectionLost(m_server.engine));
    if (m_lost)
        return;
    try {
        endTransaction(false);
    } catch (const DbError &e) {
        if (e.isConnectionLost())
            lose(e);
    }
}

QDateTime Database::serverNow()
{
    const QString sql = m_server.engine == Engine::SQLite
        ? QStringLiteral("SELECT strftime('%Y-%m-%d %H:%M:%S', 'now', 'localtime')")
        : QStringLiteral("SELECT to_char(LOCALTIMESTAMP, 'YYYY-MM-DD HH24:MI:SS')");
    const QVariant v = scalar(sql);
    const QDateTime t = QDateTime::fromString(v.toString(), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (!t.isValid())
        throw DbError(QStringLiteral("زمان سرور خوانده نشد"));
    return t;
}

Transaction::~Transaction()
{
    if (!m_done) {
        try {
            m_db.rollback();
        } catch (...) {
        }
    }
}

void Transaction::commit()
{
    m_done = true;
    m_db.commit();
}

} // namespace db
