/*
 * Takes the native SQLite or libpq handle out of Qt's driver, and gives the raw paths parameter
 * binding and engine errors as DbError. The handle still belongs to the driver: callers must not
 * close it, and should ask again rather than keep it, since a reopened connection has a new one.
 */
#include "db/RawHandles.h"

#include "db/Database.h"

#include <QSqlDriver>
#include "db/Libpq.h"
#include <sqlite3.h>

namespace db::raw {

namespace {

void *handleOf(Database &db, const char *typeName)
{
    // A statement of the Qt driver first: a lost connection is reopened.
    db.scalar(QStringLiteral("SELECT 1"));
    const QVariant h = db.handle().driver()->handle();
    // The type name is checked before the cast, so asking for SQLite's handle on a PostgreSQL
    // connection throws instead of misreading the pointer.
    if (qstrcmp(h.typeName(), typeName) != 0)
        throw DbError(QStringLiteral("اتصال پايگاه داده در دسترس نيست"));
    return *static_cast<void *const *>(h.data());
}

} // namespace

sqlite3 *sqliteOf(Database &db)
{
    return static_cast<sqlite3 *>(handleOf(db, "sqlite3*"));
}

pg_conn *postgresOf(Database &db)
{
    // The driver names the type by its struct (PGconn is pg_conn).
    pg_conn *handle = static_cast<pg_conn *>(handleOf(db, "pg_conn*"));
    if (!libpq::functions().ok)
        throw DbError(libpq::missingMessage());
    return handle;
}

int bindSqlite(sqlite3_stmt *s, int index, const QVariant &v)
{
    if (!v.isValid() || v.isNull())
        return sqlite3_bind_null(s, index);
    switch (v.metaType().id()) {
    case QMetaType::Double:
    case QMetaType::Float: return sqlite3_bind_double(s, index, v.toDouble());
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::Bool: return sqlite3_bind_int64(s, index, v.toLongLong());
    case QMetaType::QByteArray: {
        const QByteArray b = v.toByteArray();
        // SQLITE_TRANSIENT makes SQLite copy the bytes, which is needed because b is gone on
        // return.
        return sqlite3_bind_blob64(s, index, b.constData(), sqlite3_uint64(b.size()), SQLITE_TRANSIENT);
    }
    // Other types are bound as their text; the length counts UTF-8 bytes, not characters.
    default: {
        const QByteArray t = v.toString().toUtf8();
        return sqlite3_bind_text64(s, index, t.constData(), sqlite3_uint64(t.size()), SQLITE_TRANSIENT, SQLITE_UTF8);
    }
    }
}

// Call it straight after the failure, since a later call on the handle replaces the code and
// message.
DbError sqliteFailure(sqlite3 *handle, const QString &statement)
{
    return DbError::fromEngine(Engine::SQLite, QString::number(sqlite3_extended_errcode(handle)),
                               QString::fromUtf8(sqlite3_errmsg(handle)), statement);
}

DbError postgresFailure(pg_conn *handle, const QString &statement, const char *sqlState, const char *text)
{
    // Without a text from the caller, the connection's latest message is used; without a state,
    // the code stays empty.
    const QString engineText = QString::fromUtf8(text ? text : libpq::functions().errorMessage(handle)).trimmed();
    DbError e =
        DbError::fromEngine(Engine::PostgreSQL, QString::fromLatin1(sqlState ? sqlState : ""), engineText, statement);
    return e;
}

} // namespace db::raw
