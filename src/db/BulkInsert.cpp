#include "db/BulkInsert.h"

#include "db/Database.h"
#include "db/Keys.h"

#include <QSqlDriver>
#include <sqlite3.h>

namespace db {

namespace {

QString insertText(const QString &table, const QStringList &columns, int rows)
{
    for (const QString &c : columns)
        if (!Keys::isIdentifier(c))
            throw DbError(QStringLiteral("نام ستون نادرست است"));
    if (!Keys::isIdentifier(table))
        throw DbError(QStringLiteral("نام جدول نادرست است"));
    const QString one = QStringLiteral("(") + QStringList(columns.size(), QStringLiteral("?")).join(u',') + u')';
    return QStringLiteral("INSERT INTO %1 (%2) VALUES %3").arg(table, columns.join(u','), QStringList(rows, one).join(u','));
}

int bind(sqlite3_stmt *s, int index, const QVariant &v)
{
    if (!v.isValid() || v.isNull())
        return sqlite3_bind_null(s, index);
    switch (v.metaType().id()) {
    case QMetaType::Double:
    case QMetaType::Float:
        return sqlite3_bind_double(s, index, v.toDouble());
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::Bool:
        return sqlite3_bind_int64(s, index, v.toLongLong());
    case QMetaType::QByteArray: {
        const QByteArray b = v.toByteArray();
        return sqlite3_bind_blob64(s, index, b.constData(), sqlite3_uint64(b.size()), SQLITE_TRANSIENT);
    }
    default: {
        const QByteArray t = v.toString().toUtf8();
        return sqlite3_bind_text64(s, index, t.constData(), sqlite3_uint64(t.size()), SQLITE_TRANSIENT, SQLITE_UTF8);
    }
    }
}

void sqliteRows(Database &db, const QString &sql, const QList<QVariantList> &rows)
{
    const QVariant h = db.handle().driver()->handle();
    if (qstrcmp(h.typeName(), "sqlite3*") != 0)
        throw DbError(QStringLiteral("اتصال SQLite در دسترس نيست"));
    sqlite3 *handle = *static_cast<sqlite3 *const *>(h.data());
    sqlite3_stmt *s = nullptr;
    const QByteArray text = sql.toUtf8();
    if (sqlite3_prepare_v2(handle, text.constData(), int(text.size()), &s, nullptr) != SQLITE_OK)
        throw DbError(QStringLiteral("رديفها نوشته نشد"));
    const auto fail = [&] {
        const QString message = QString::fromUtf8(sqlite3_errmsg(handle));
        sqlite3_finalize(s);
        qWarning("bulk insert: %s", qPrintable(message));
        throw DbError(QStringLiteral("رديفها نوشته نشد"));
    };
    for (const QVariantList &row : rows) {
        for (int i = 0; i < row.size(); ++i)
            if (bind(s, i + 1, db.toSqlValue(row.at(i))) != SQLITE_OK)
                fail();
        if (sqlite3_step(s) != SQLITE_DONE)
            fail();
        sqlite3_reset(s);
    }
    sqlite3_finalize(s);
}

} // namespace

void bulkInsert(Database &db, const QString &table, const QStringList &columns, const QList<QVariantList> &rows)
{
    if (rows.isEmpty())
        return;
    if (db.engine() == Engine::SQLite) {
        // A statement of the Qt driver of its own first, so that a lost
        // connection is reopened as for any other statement.
        db.scalar(QStringLiteral("SELECT 1"));
        sqliteRows(db, insertText(table, columns, 1), rows);
        return;
    }
    const int perStatement = int(std::max<qsizetype>(1, 500 / columns.size()));
    for (qsizetype from = 0; from < rows.size(); from += perStatement) {
        const int n = int(std::min<qsizetype>(perStatement, rows.size() - from));
        QVariantList params;
        params.reserve(n * columns.size());
        for (qsizetype i = from; i < from + n; ++i)
            params << rows.at(i);
        db.exec(insertText(table, columns, n), params);
    }
}

} // namespace db
