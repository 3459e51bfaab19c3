/*
 * Reads a query's rows in batches by one of two paths, chosen once in the constructor: a
 * ServerCursor where that suits the query, else a QSqlQuery stepped by fetch. Blocks, counting and
 * reading by position work on the server path alone; on the other they answer nullptr or -1. Both
 * paths share m_atEnd, which stops fetch and fetchBlock for good once the rows run out, a read
 * fails or close is called.
 */
#include "db/Cursor.h"
#include "db/Database.h"
#include "db/ServerCursor.h"

#include <QSqlDriver>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QSqlResult>

#include <sqlite3.h>

namespace db {

namespace {

// SQLite reports a declared type Qt does not know (SMALLINT, BIGINT,
// VARCHAR(100)) as text: the column's type by SQLite's own affinity rules.
QMetaType sqliteDeclaredType(const QSqlQuery &q, int column, QMetaType fallback)
{
    const QVariant h = q.result() ? q.result()->handle() : QVariant();
    // The driver's handle is an untyped QVariant; its type name is checked before the cast, so
    // another driver's handle is not read as a statement.
    if (!h.isValid() || qstrcmp(h.typeName(), "sqlite3_stmt*") != 0)
        return fallback;
    sqlite3_stmt *stmt = *static_cast<sqlite3_stmt *const *>(h.constData());
    if (!stmt)
        return fallback;
    const char *declared = sqlite3_column_decltype(stmt, column);
    if (!declared)
        return fallback;
    const QByteArray t = QByteArray(declared).toUpper();
    // The order decides where names overlap: BIGINT stops at INT, VARCHAR(100) at CHAR,
    // DECIMAL(18,4) reaches DEC and becomes a double, and DATETIME matches none and keeps the
    // fallback.
    if (t.contains("INT"))
        return QMetaType::fromType<qlonglong>();
    if (t.contains("CHAR") || t.contains("CLOB") || t.contains("TEXT"))
        return QMetaType::fromType<QString>();
    if (t.contains("REAL") || t.contains("FLOA") || t.contains("DOUB") || t.contains("NUM") || t.contains("DEC"))
        return QMetaType::fromType<double>();
    return fallback;
}

} // namespace

struct Cursor::Private {
    Private(Database &database, Engine engine) : database(database), query(database.handle()), engine(engine) {}
    Database &database;
    QSqlQuery query;
    Engine engine;
    QList<QMetaType> types;
    std::unique_ptr<ServerCursor> server;
};

Cursor::Cursor(Database &db, const QString &sql, const QVariantList &params, Reach reach)
{
    if (ServerCursor::suits(db, sql)) {
        d = std::make_unique<Private>(db, db.engine());
        d->server = std::make_unique<ServerCursor>(db, sql, params, reach == Reach::Anywhere);
        m_columns = d->server->columns();
        for (int i = 0; i < m_columns.size(); ++i)
            d->types << d->server->columnType(i);
        return;
    }
    // Run as the database runs its statements: on a reopened connection
    // when the old one was lost, a read once more when it was lost under it.
    // A long one may be stopped by the user.
    const Database::WatchedRead watched(db);
    db.run(sql, [&] {
        // This may run a second time after a lost connection, so the columns and types start
        // afresh; otherwise the columns would be listed twice.
        m_columns.clear();
        d = std::make_unique<Private>(db, db.engine());
        QSqlQuery &q = d->query;
        // On PostgreSQL a forward-only query would leave its rows on the connection, and another
        // statement between two fetches would lose them.
        q.setForwardOnly(db.engine() == Engine::SQLite);
        if (!q.prepare(sql))
            throw DbError::fromSql(d->engine, q.lastError(), sql);
        for (const QVariant &p : params)
            q.addBindValue(db.toSqlValue(p));
        if (!q.exec())
            throw DbError::fromSql(d->engine, q.lastError(), sql);
        const QSqlRecord rec = q.record();
        const bool sqlite = db.engine() == Engine::SQLite;
        for (int i = 0; i < rec.count(); ++i) {
            m_columns << rec.fieldName(i);
            d->types << (sqlite ? sqliteDeclaredType(q, i, rec.field(i).metaType()) : rec.field(i).metaType());
        }
        m_atEnd = !q.isSelect();
    });
}

Cursor::~Cursor() = default;

bool Cursor::connectionBusy() const
{
    return d && d->database.watcherRunning();
}

QMetaType Cursor::columnType(int column) const
{
    return column >= 0 && column < d->types.size() ? d->types.at(column) : QMetaType();
}

int Cursor::fetch(int count, QList<QVariantList> &rows)
{
    if (m_atEnd)
        return 0;
    if (d->server) {
        try {
            const int read = d->server->fetch(count, rows);
            m_atEnd = d->server->atEnd();
            return read;
        } catch (const DbError &) {
            // A failed read is final: the next fetch returns 0 instead of asking the server again.
            m_atEnd = true;
            throw;
        }
    }
    const Database::WatchedRead watched(d->database);
    QSqlQuery &q = d->query;
    const int n = int(m_columns.size());
    int read = 0;
    // With 200 rows and a count of 100, the first two calls return 100 each and atEnd() is still
    // false; the third returns 0 and sets it.
    while (read < count) {
        if (!q.next()) {
            m_atEnd = true;
            // next() is false both at the end and on a failure; only the error tells a stopped or
            // broken read from a complete one.
            if (q.lastError().isValid())
                throw DbError::fromSql(d->engine, q.lastError());
            break;
        }
        QVariantList row;
        row.reserve(n);
        for (int i = 0; i < n; ++i)
            row << q.value(i);
        rows.append(std::move(row));
        ++read;
    }
    // Ends the statement now, so SQLite does not hold its read open while the cursor lives on.
    if (m_atEnd)
        q.finish();
    return read;
}

bool Cursor::readsInBlocks() const
{
    return d->server != nullptr;
}

std::shared_ptr<const RowBlock> Cursor::fetchBlock(int count)
{
    if (m_atEnd || !d->server)
        return nullptr;
    try {
        std::shared_ptr<const RowBlock> block = d->server->fetchBlock(count);
        m_atEnd = d->server->atEnd();
        return block;
    } catch (const DbError &) {
        m_atEnd = true;
        throw;
    }
}

int Cursor::rowCount() const
{
    return d->server ? d->server->rowCount() : -1;
}

bool Cursor::countable() const
{
    return d->server && !m_atEnd && d->server->countable();
}

int Cursor::count()
{
    if (!countable())
        return rowCount();
    try {
        return d->server->count();
    } catch (const DbError &) {
        m_atEnd = true;
        throw;
    }
}

std::shared_ptr<const RowBlock> Cursor::fetchAt(int from, int count)
{
    // m_atEnd is not asked: rows can be read by position after the in-order reading has ended.
    return d->server ? d->server->fetchAt(from, count) : nullptr;
}

int Cursor::reads() const
{
    return d->server ? d->server->reads() : 0;
}

void Cursor::close()
{
    if (d->server)
        d->server->close();
    d->query.finish();
    d->query.clear();
    m_atEnd = true;
}

} // namespace db
