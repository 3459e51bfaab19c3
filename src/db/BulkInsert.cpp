#include "db/BulkInsert.h"

#include "db/Database.h"
#include "db/Keys.h"
#include "db/RawHandles.h"

#include <algorithm>
#include <charconv>
#include <deque>
#include <limits>
#include <optional>
#include "db/Libpq.h"
#include <sqlite3.h>

namespace db {

namespace {

void checkNames(const QString &table, const QStringList &columns)
{
    for (const QString &c : columns)
        if (!Keys::isIdentifier(c))
            throw DbError(QStringLiteral("نام ستون نادرست است"));
    if (!Keys::isIdentifier(table))
        throw DbError(QStringLiteral("نام جدول نادرست است"));
}

// A prepared statement inserting `rows` rows at a time.
class SqliteInsert {
public:
    SqliteInsert(sqlite3 *handle, const QString &table, const QStringList &columns, int rows) : m_handle(handle)
    {
        const QString one = QStringLiteral("(") + QStringList(columns.size(), QStringLiteral("?")).join(u',') + u')';
        m_sql = QStringLiteral("INSERT INTO %1 (%2) VALUES %3").arg(table, columns.join(u','), QStringList(rows, one).join(u','));
        const QByteArray text = m_sql.toUtf8();
        if (sqlite3_prepare_v2(handle, text.constData(), int(text.size()), &m_statement, nullptr) != SQLITE_OK)
            throw raw::sqliteFailure(handle, m_sql);
    }
    ~SqliteInsert() { sqlite3_finalize(m_statement); }
    SqliteInsert(const SqliteInsert &) = delete;
    SqliteInsert &operator=(const SqliteInsert &) = delete;

    // Binds `count` values from `values` and runs the statement.
    void run(const BulkValue *values, int count)
    {
        for (int i = 0; i < count; ++i) {
            const BulkValue &v = values[i];
            int rc = SQLITE_OK;
            switch (v.kind) {
            case BulkValue::Null: rc = sqlite3_bind_null(m_statement, i + 1); break;
            case BulkValue::Whole: rc = sqlite3_bind_int64(m_statement, i + 1, v.number); break;
            // Keys and decimals as SQLite keeps NUMERIC columns (Database::toSqlValue).
            case BulkValue::Units: rc = sqlite3_bind_double(m_statement, i + 1, double(v.number) / Decimal::One); break;
            case BulkValue::Text: {
                const QByteArray utf8 = v.text->toUtf8();
                rc = sqlite3_bind_text64(m_statement, i + 1, utf8.constData(), sqlite3_uint64(utf8.size()),
                                         SQLITE_TRANSIENT, SQLITE_UTF8);
                break;
            }
            }
            if (rc != SQLITE_OK)
                throw raw::sqliteFailure(m_handle, m_sql);
        }
        if (sqlite3_step(m_statement) != SQLITE_DONE)
            throw raw::sqliteFailure(m_handle, m_sql);
        sqlite3_reset(m_statement);
    }

private:
    sqlite3 *m_handle;
    sqlite3_stmt *m_statement = nullptr;
    QString m_sql;
};

// Rows go in a few hundred values a statement: one step per row would cost
// more than the row's own writing.
void sqliteRows(Database &db, const QString &table, const QStringList &columns, const std::vector<BulkValue> &values)
{
    sqlite3 *handle = raw::sqliteOf(db);
    const int n = int(columns.size());
    const size_t rows = values.size() / size_t(n);
    const int perStatement = std::max(1, 500 / n);
    size_t at = 0;
    if (rows >= size_t(perStatement)) {
        SqliteInsert many(handle, table, columns, perStatement);
        for (; at + size_t(perStatement) <= rows; at += size_t(perStatement))
            many.run(values.data() + at * size_t(n), perStatement * n);
    }
    if (at < rows) {
        SqliteInsert rest(handle, table, columns, int(rows - at));
        rest.run(values.data() + at * size_t(n), int(rows - at) * n);
    }
}

void appendNumber(QByteArray &out, qint64 n)
{
    char buf[24];
    const auto r = std::to_chars(buf, buf + sizeof buf, n);
    out.append(buf, r.ptr - buf);
}

// Ten-thousandths as a plain decimal text: 1234.5 for 12345000.
void appendUnits(QByteArray &out, qint64 units)
{
    if (units < 0) {
        out.append('-');
        if (units == std::numeric_limits<qint64>::min()) {
            out.append("922337203685477.5808");
            return;
        }
        units = -units;
    }
    appendNumber(out, units / Decimal::One);
    if (const qint64 fraction = units % Decimal::One) {
        char digits[5] = {char('0' + fraction / 1000), char('0' + fraction / 100 % 10), char('0' + fraction / 10 % 10),
                          char('0' + fraction % 10), 0};
        int len = 4;
        while (digits[len - 1] == '0')
            --len;
        out.append('.');
        out.append(digits, len);
    }
}

// A text in COPY's text format: the backslash and the field and row
// separators escaped.
void appendText(QByteArray &out, const QString &text)
{
    const QByteArray utf8 = text.toUtf8();
    for (const char c : utf8) {
        switch (c) {
        case '\\': out.append("\\\\"); break;
        case '\t': out.append("\\t"); break;
        case '\n': out.append("\\n"); break;
        case '\r': out.append("\\r"); break;
        default: out.append(c);
        }
    }
}

void postgresRows(Database &db, const QString &table, const QStringList &columns, const std::vector<BulkValue> &values)
{
    PGconn *handle = raw::postgresOf(db);
    const QString sql = QStringLiteral("COPY %1 (%2) FROM STDIN").arg(table, columns.join(u','));
    PGresult *r = libpq::functions().exec(handle, sql.toUtf8().constData());
    if (libpq::functions().resultStatus(r) != PGRES_COPY_IN) {
        const DbError e = raw::postgresFailure(handle, sql, libpq::functions().resultErrorField(r, PG_DIAG_SQLSTATE),
                                               libpq::functions().resultErrorMessage(r));
        libpq::functions().clear(r);
        throw e;
    }
    libpq::functions().clear(r);
    const int n = int(columns.size());
    QByteArray chunk;
    chunk.reserve(1 << 20);
    bool sent = true;
    for (size_t at = 0; at < values.size() && sent; at += n) {
        for (int i = 0; i < n; ++i) {
            if (i > 0)
                chunk.append('\t');
            const BulkValue &v = values[at + i];
            switch (v.kind) {
            case BulkValue::Null: chunk.append("\\N"); break;
            case BulkValue::Whole: appendNumber(chunk, v.number); break;
            case BulkValue::Units: appendUnits(chunk, v.number); break;
            case BulkValue::Text: appendText(chunk, *v.text); break;
            }
        }
        chunk.append('\n');
        if (chunk.size() >= (1 << 20) - 4096) {
            sent = libpq::functions().putCopyData(handle, chunk.constData(), int(chunk.size())) == 1;
            chunk.clear();
        }
    }
    if (sent && !chunk.isEmpty())
        sent = libpq::functions().putCopyData(handle, chunk.constData(), int(chunk.size())) == 1;
    // Ends the copy either way: a failed send makes the server refuse it.
    libpq::functions().putCopyEnd(handle, sent ? nullptr : "rows not sent");
    std::optional<DbError> failure;
    while ((r = libpq::functions().getResult(handle)) != nullptr) {
        if (libpq::functions().resultStatus(r) != PGRES_COMMAND_OK && !failure)
            failure = raw::postgresFailure(handle, sql, libpq::functions().resultErrorField(r, PG_DIAG_SQLSTATE), libpq::functions().resultErrorMessage(r));
        libpq::functions().clear(r);
    }
    if (failure)
        throw *failure;
    if (!sent)
        throw raw::postgresFailure(handle, sql);
}

BulkValue valueOf(const QVariant &v, std::deque<QString> &texts)
{
    if (!v.isValid() || v.isNull())
        return BulkValue::null();
    if (v.metaType() == QMetaType::fromType<Key>())
        return BulkValue::of(v.value<Key>());
    if (v.metaType() == QMetaType::fromType<Decimal>())
        return BulkValue::of(v.value<Decimal>());
    switch (v.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::Bool:
        return BulkValue::whole(v.toLongLong());
    case QMetaType::Double:
    case QMetaType::Float:
        // A NUMERIC value as SQLite returns it.
        return BulkValue::of(Decimal::fromDouble(v.toDouble()));
    case QMetaType::QString:
        texts.push_back(v.toString());
        return BulkValue::of(texts.back());
    default:
        throw DbError(QStringLiteral("نوع مقدار براي نوشتن رديفها پذيرفته نيست"));
    }
}

} // namespace

void bulkInsert(Database &db, const QString &table, const QStringList &columns, const std::vector<BulkValue> &values)
{
    checkNames(table, columns);
    if (columns.isEmpty() || values.empty())
        return;
    if (values.size() % size_t(columns.size()) != 0)
        throw DbError(QStringLiteral("تعداد مقدارها با ستونها نمي خواند"));
    if (db.engine() == Engine::SQLite)
        sqliteRows(db, table, columns, values);
    else
        postgresRows(db, table, columns, values);
}

void bulkInsert(Database &db, const QString &table, const QStringList &columns, const QList<QVariantList> &rows)
{
    std::deque<QString> texts;   // keeps each text where the values point at it
    std::vector<BulkValue> values;
    values.reserve(size_t(rows.size()) * size_t(columns.size()));
    for (const QVariantList &row : rows) {
        if (row.size() != columns.size())
            throw DbError(QStringLiteral("تعداد مقدارها با ستونها نمي خواند"));
        for (const QVariant &v : row)
            values.push_back(valueOf(v, texts));
    }
    bulkInsert(db, table, columns, values);
}

} // namespace db
