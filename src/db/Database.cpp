#include "db/Database.h"
#include "db/SchemaInfo.h"
#include "db/SchemaLoader.h"
#include "db/SqlFunctions.h"

#include <QAtomicInt>
#include <QDir>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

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

} // namespace

Database::Database(const ServerInfo &server, const QString &home)
    : m_server(server), m_home(home)
{
    m_connectionName = QStringLiteral("kel_%1").arg(g_connectionCounter.fetchAndAddRelaxed(1));
}

std::unique_ptr<Database> Database::open(const ServerInfo &server, const QString &home, bool prepare)
{
    const LogicalDatabase *ld = catalog::find(home);
    if (!ld)
        throw DbError(QStringLiteral("پايگاه داده %1 تعريف نشده است").arg(home));
    std::unique_ptr<Database> d(new Database(server, ld->name));
    if (server.engine == Engine::SQLite)
        d->openSqlite(prepare);
    else
        d->openPostgres(prepare);
    return d;
}

Database::~Database()
{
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
    if (m_db.isValid()) {
        if (m_depth > 0)
            m_db.rollback();
        m_db.close();
        m_db = QSqlDatabase();
        QSqlDatabase::removeDatabase(m_connectionName);
    }
    m_depth = 0;
}

void Database::openSqlite(bool prepare)
{
    const QDir dir(m_server.folder);
    if (!dir.exists() && !QDir().mkpath(m_server.folder))
        throw DbError(QStringLiteral("پوشه داده ها ساخته نشد: %1").arg(m_server.folder));
    m_db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connectionName);
    m_db.setDatabaseName(dir.filePath(fileOf(m_server, *catalog::find(m_home))));
    m_db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(m_server.connectTimeoutSeconds * 1000));
    if (!m_db.open())
        throw failure(m_db.lastError());
    exec(QStringLiteral("PRAGMA foreign_keys = ON"));
    query(QStringLiteral("PRAGMA journal_mode = WAL"));
    for (const LogicalDatabase &other : catalog::all()) {
        if (other.name == m_home)
            continue;
        // The alias comes from the fixed catalogue, never from input.
        exec(QStringLiteral("ATTACH DATABASE ? AS %1").arg(other.name), {dir.filePath(fileOf(m_server, other))});
        query(QStringLiteral("PRAGMA %1.journal_mode = WAL").arg(other.name));
    }
    if (prepare) {
        SqlFunctions::registerOn(*this);
        SchemaLoader::createTempViews(*this);
    }
}

void Database::openPostgres(bool prepare)
{
    m_db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), m_connectionName);
    m_db.setHostName(m_server.host);
    m_db.setPort(m_server.port);
    m_db.setDatabaseName(m_server.database);
    // Role names fold to lower case as unquoted SQL names do: the login
    // "Kelvandar" is the role kelvandar.
    m_db.setUserName(m_server.user.toLower());
    m_db.setPassword(m_server.password);
    m_db.setConnectOptions(QStringLiteral("connect_timeout=%1").arg(m_server.connectTimeoutSeconds));
    m_db.setNumericalPrecisionPolicy(QSql::HighPrecision);
    if (!m_db.open())
        throw failure(m_db.lastError());
    exec(QStringLiteral("SET client_min_messages TO WARNING"));
    const QString schema = catalog::find(m_home)->schema();
    exec(QStringLiteral("CREATE SCHEMA IF NOT EXISTS %1").arg(schema));
    // Neighbour homes still see the shared SQL functions of the default schema.
    exec(ld_isMain(m_home) ? QStringLiteral("SET search_path TO public")
                           : QStringLiteral("SET search_path TO %1, public").arg(schema));
    if (prepare)
        SqlFunctions::registerOn(*this);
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

int Database::exec(const QString &sql, const QVariantList &params)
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
        if (m_server.engine == Engine::SQLite) {
            // Take the write lock at once: two workstations never both read
            // a counter and then collide on writing it.
            exec(QStringLiteral("BEGIN IMMEDIATE"));
        } else if (!m_db.transaction()) {
            throw failure(m_db.lastError());
        }
    }
    ++m_depth;
}

void Database::commit()
{
    if (m_depth == 0)
        return;
    if (--m_depth > 0)
        return;
    if (m_rollbackOnly) {
        m_rollbackOnly = false;
        if (m_server.engine == Engine::SQLite)
            exec(QStringLiteral("ROLLBACK"));
        else
            m_db.rollback();
        throw DbError(QStringLiteral("تراكنش برگشت داده شد"));
    }
    if (m_server.engine == Engine::SQLite) {
        exec(QStringLiteral("COMMIT"));
    } else if (!m_db.commit()) {
        const DbError e = failure(m_db.lastError());
        m_db.rollback();
        throw e;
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
    if (m_server.engine == Engine::SQLite) {
        QSqlQuery q(m_db);
        q.exec(QStringLiteral("ROLLBACK"));
    } else {
        m_db.rollback();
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
