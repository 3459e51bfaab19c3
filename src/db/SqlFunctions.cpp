/*
 * Keeps one list of SQL functions for the whole process and puts them on a connection of either
 * engine. Functions enter through add; registerOn hands them to an SQLite connection, where a call
 * in a query passes through trampoline, which converts the arguments, runs evaluate and converts
 * the answer back. createOnPostgres executes the functions' SQL text instead. A function added
 * after registerOn has run is not on that connection.
 */
#include "db/SqlFunctions.h"
#include "db/BulkRead.h"
#include "db/Database.h"

#include <QSqlDriver>
#include <sqlite3.h>

namespace db::SqlFunctions {

namespace {

std::deque<Function> &registry()
{
    // Built at first use, so add can run from the initialiser of a static in another source file,
    // whatever order those run in.
    static std::deque<Function> l;
    return l;
}

QVariant fromSqlite(sqlite3_value *v)
{
    switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER: return QVariant(qint64(sqlite3_value_int64(v)));
    case SQLITE_FLOAT: return QVariant(sqlite3_value_double(v));
    case SQLITE_NULL: return QVariant();
    // A blob ends here as well and is read as UTF-8 text.
    default: return QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_value_text(v)), sqlite3_value_bytes(v));
    }
}

void toSqlite(sqlite3_context *ctx, const QVariant &r)
{
    if (!r.isValid() || r.isNull()) {
        sqlite3_result_null(ctx);
        return;
    }
    switch (r.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Bool: sqlite3_result_int64(ctx, r.toLongLong()); return;
    case QMetaType::Double: sqlite3_result_double(ctx, r.toDouble()); return;
    default: {
        const QByteArray u = r.toString().toUtf8();
        // SQLITE_TRANSIENT makes SQLite copy the bytes at once; u is gone when this block ends.
        sqlite3_result_text(ctx, u.constData(), int(u.size()), SQLITE_TRANSIENT);
    }
    }
}

void trampoline(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    const auto *f = static_cast<const Function *>(sqlite3_user_data(ctx));
    QVariantList args;
    for (int i = 0; i < argc; ++i)
        args << fromSqlite(argv[i]);
    try {
        toSqlite(ctx, f->evaluate(args));
    } catch (const std::exception &e) {
        // A C++ exception must not unwind through SQLite's C code, so it becomes the error of the
        // running statement.
        sqlite3_result_error(ctx, e.what(), -1);
    }
}

} // namespace

bool add(Function f)
{
    registry().push_back(std::move(f));
    return true;
}

const std::deque<Function> &all()
{
    return registry();
}

void registerOn(Database &db)
{
    if (db.engine() != Engine::SQLite)
        return;
    const QVariant h = db.handle().driver()->handle();
    if (qstrcmp(h.typeName(), "sqlite3*") != 0)
        throw DbError(QStringLiteral("اتصال SQLite در دسترس نيست"));
    sqlite3 *s = *static_cast<sqlite3 *const *>(h.data());
    for (const Function &f : registry()) {
        // The entry's own address travels as user data, and trampoline reads it back.
        // SQLITE_DETERMINISTIC lets SQLite reuse an answer, so evaluate must depend on its
        // arguments alone.
        const int rc = sqlite3_create_function_v2(s, f.name.toUtf8().constData(), f.argumentCount,
                                                  SQLITE_UTF8 | SQLITE_DETERMINISTIC, const_cast<Function *>(&f),
                                                  trampoline, nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK)
            throw DbError(QStringLiteral("تابع %1 ثبت نشد").arg(f.name));
    }
    registerNotedRow(s);
}

void createOnPostgres(Database &db)
{
    if (db.engine() != Engine::PostgreSQL)
        return;
    for (const Function &f : registry())
        if (!f.postgresDefinition.isEmpty())
            db.exec(f.postgresDefinition);
}

} // namespace db::SqlFunctions
