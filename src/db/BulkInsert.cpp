/*
 * Writes rows of values into one table, with multi-row INSERT statements on SQLite and a single
 * COPY on PostgreSQL. A BulkWriter checks the names, picks the sink for the engine and passes it
 * one value at a time; the sink finds the row ends by counting columns. Both bulkInsert forms go
 * through a BulkWriter, the QVariant form after turning its rows into BulkValues. finish() has to
 * come last, because it writes what is still buffered and reports the failures the engine gives
 * late.
 */
#include "db/BulkInsert.h"

#include "db/Database.h"
#include "db/Keys.h"
#include "db/RawHandles.h"
#include "db/TableAccess.h"

#include <algorithm>
#include <charconv>
#include <deque>
#include <limits>
#include <optional>
#include "db/Libpq.h"
#include <sqlite3.h>

namespace db {

namespace {

// Names cannot be bound as parameters and are pasted into the SQL text, so anything that is not a
// plain identifier is refused before a statement is built.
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
        // One group of marks per row, repeated for the rows: 2 columns and 3 rows give VALUES
        // (?,?),(?,?),(?,?).
        const QString one = QStringLiteral("(") + QStringList(columns.size(), QStringLiteral("?")).join(u',') + u')';
        m_sql = QStringLiteral("INSERT INTO %1 (%2) VALUES %3")
                    .arg(table, columns.join(u','), QStringList(rows, one).join(u','));
        const QByteArray text = m_sql.toUtf8();
        // On failure SQLite leaves the statement null, so nothing has to be finalized although the
        // destructor will not run.
        if (sqlite3_prepare_v2(handle, text.constData(), int(text.size()), &m_statement, nullptr) != SQLITE_OK)
            throw raw::sqliteFailure(handle, m_sql);
    }
    ~SqliteInsert() { sqlite3_finalize(m_statement); }
    SqliteInsert(const SqliteInsert &) = delete;
    SqliteInsert &operator=(const SqliteInsert &) = delete;

    // Binds `count` values from `values` and runs the statement.
    void run(const BulkValue *values, int count)
    {
        // `count` has to equal the number of marks in the statement. A reset keeps the old
        // bindings, so a mark left out would write the value of the previous batch again. SQLite
        // counts parameters from 1, hence i + 1.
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
                // SQLITE_TRANSIENT makes SQLite take its own copy, since the UTF-8 bytes die at
                // the end of this case, before the step.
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
        // A statement that has been stepped takes no new bindings until it is reset.
        sqlite3_reset(m_statement);
    }

private:
    sqlite3 *m_handle;
    sqlite3_stmt *m_statement = nullptr;
    QString m_sql;
};

void appendNumber(QByteArray &out, qint64 n)
{
    // The longest qint64, the smallest negative one, takes 20 characters. to_chars writes no
    // closing zero, so the length comes from the returned pointer.
    char buf[24];
    const auto r = std::to_chars(buf, buf + sizeof buf, n);
    out.append(buf, r.ptr - buf);
}

// Ten-thousandths as a plain decimal text: 1234.5 for 12345000.
void appendUnits(QByteArray &out, qint64 units)
{
    if (units < 0) {
        out.append('-');
        // The smallest qint64 has no positive counterpart, so negating it would overflow; its
        // digits are written out instead.
        if (units == std::numeric_limits<qint64>::min()) {
            out.append("922337203685477.5808");
            return;
        }
        units = -units;
    }
    appendNumber(out, units / Decimal::One);
    // The fraction is padded to four digits and its closing zeros are cut: 10050 gives 1 and 0050,
    // written as 1.005. The cutting loop ends inside the digits because a fraction of 0 never gets
    // here.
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
    // Going byte by byte is enough: in UTF-8 the bytes of a longer character are all above the
    // ASCII range and cannot match a separator. Doubling the backslash also keeps a text of \N
    // from being read as NULL.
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

// Turns a QVariant into a BulkValue, which only points at its text. The text is therefore stored
// in `texts`, a deque because push_back there does not move the elements that earlier values point
// at. A vector could move them.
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
    case QMetaType::Bool: return BulkValue::whole(v.toLongLong());
    case QMetaType::Double:
    case QMetaType::Float:
        // A NUMERIC value as SQLite returns it.
        return BulkValue::of(Decimal::fromDouble(v.toDouble()));
    case QMetaType::QString: texts.push_back(v.toString()); return BulkValue::of(texts.back());
    default: throw DbError(QStringLiteral("نوع مقدار براي نوشتن رديفها پذيرفته نيست"));
    }
}

} // namespace

// Takes the values flat, row after row. add() may hold values back, so the rows are complete in
// the engine only after finish() has returned.
class BulkWriter::Sink {
public:
    virtual ~Sink() = default;
    virtual void add(const BulkValue &v) = 0;
    virtual void finish() = 0;
};

namespace {

// Rows go in a few hundred values a statement: one step per row would cost
// more than the row's own writing.
class SqliteSink : public BulkWriter::Sink {
public:
    // A full statement holds as many whole rows as fit in 500 values, and at least one: 3 columns
    // give 166 rows and 498 values, 600 columns give 1 row. The division needs at least one
    // column, which BulkWriter checks before it makes the sink.
    SqliteSink(Database &db, const QString &table, const QStringList &columns)
        : m_handle(raw::sqliteOf(db)), m_table(table), m_columns(columns),
          m_perStatement(std::max(1, 500 / int(columns.size()))),
          m_limit(size_t(m_perStatement) * size_t(columns.size()))
    {
        m_values.reserve(m_limit);
    }
    void add(const BulkValue &v) override
    {
        m_values.push_back(v);
        if (m_values.size() == m_limit) {
            // Full batches have the same size, so one prepared statement serves them all. It is
            // made at the first full batch, and a small input never needs it.
            if (!m_many)
                m_many = std::make_unique<SqliteInsert>(m_handle, m_table, m_columns, m_perStatement);
            m_many->run(m_values.data(), int(m_values.size()));
            m_values.clear();
        }
    }
    // Writes the rows that did not fill a batch, with a statement of their own size: 1000 rows of
    // 3 columns go as 6 batches of 166 and a rest of 4. When the last row is incomplete this
    // throws, but earlier batches have already run, so undoing them is up to the caller's
    // transaction.
    void finish() override
    {
        const int n = int(m_columns.size());
        if (m_values.size() % size_t(n) != 0)
            throw DbError(QStringLiteral("تعداد مقدارها با ستونها نمي خواند"));
        if (!m_values.empty()) {
            SqliteInsert rest(m_handle, m_table, m_columns, int(m_values.size()) / n);
            rest.run(m_values.data(), int(m_values.size()));
            m_values.clear();
        }
    }

private:
    sqlite3 *m_handle;
    QString m_table;
    QStringList m_columns;
    int m_perStatement;
    size_t m_limit;
    std::vector<BulkValue> m_values;
    std::unique_ptr<SqliteInsert> m_many;
};

class PostgresSink : public BulkWriter::Sink {
public:
    PostgresSink(Database &db, const QString &table, const QStringList &columns)
        : m_handle(raw::postgresOf(db)), m_columns(int(columns.size())),
          m_sql(QStringLiteral("COPY %1 (%2) FROM STDIN").arg(table, columns.join(u',')))
    {
        // Puts the connection into copy mode. Any other status means that the copy did not start;
        // the error is then built before the result is cleared, because its fields belong to the
        // result.
        PGresult *r = libpq::functions().exec(m_handle, m_sql.toUtf8().constData());
        if (libpq::functions().resultStatus(r) != PGRES_COPY_IN) {
            const DbError e =
                raw::postgresFailure(m_handle, m_sql, libpq::functions().resultErrorField(r, PG_DIAG_SQLSTATE),
                                     libpq::functions().resultErrorMessage(r));
            libpq::functions().clear(r);
            drain();
            throw e;
        }
        libpq::functions().clear(r);
        m_open = true;
        m_piece.reserve(kPiece + 4096);
    }
    // The failure that drain() returns is dropped here, as a destructor must not throw. Reading
    // the results is still needed to free the connection for the next statement.
    ~PostgresSink() override
    {
        if (m_open) {
            // Ends the copy as failed: the server refuses every row of it.
            libpq::functions().putCopyEnd(m_handle, "rows not finished");
            drain();
        }
    }
    // Builds the text line of COPY: a tab before each value but the first, a newline after the
    // last. The values 5, 12345000 units and NULL become 5, tab, 1234.5, tab, \N. Pieces are sent
    // only at a row's end, so m_column is 0 exactly when the buffer holds whole rows.
    void add(const BulkValue &v) override
    {
        if (m_column > 0)
            m_piece.append('\t');
        switch (v.kind) {
        case BulkValue::Null: m_piece.append("\\N"); break;
        case BulkValue::Whole: appendNumber(m_piece, v.number); break;
        case BulkValue::Units: appendUnits(m_piece, v.number); break;
        case BulkValue::Text: appendText(m_piece, *v.text); break;
        }
        if (++m_column == m_columns) {
            m_column = 0;
            m_piece.append('\n');
            if (m_piece.size() >= kPiece)
                send();
        }
    }
    void finish() override
    {
        const bool whole = m_column == 0;
        if (whole)
            send();
        // Cleared before the copy is ended, so that the destructor does not end it a second time
        // if one of the throws below is taken.
        m_open = false;
        // Ends the copy either way: a failed send makes the server refuse it.
        libpq::functions().putCopyEnd(m_handle, m_sent && whole ? nullptr : "rows not sent");
        const std::optional<DbError> failure = drain();
        // A wrong number of values is reported ahead of the server's failure, which in that case
        // is only the answer to the copy being ended as failed.
        if (!whole)
            throw DbError(QStringLiteral("تعداد مقدارها با ستونها نمي خواند"));
        if (failure)
            throw *failure;
        // Covers a send that failed without the server returning any failed result.
        if (!m_sent)
            throw raw::postgresFailure(m_handle, m_sql);
    }

private:
    // Rows go to the server a piece at a time, as soon as there are enough
    // of them to be worth a send.
    static constexpr qsizetype kPiece = 64 * 1024;

    // After one failed send the later pieces are thrown away without another try; add() goes on
    // quietly and finish() reports the failure.
    void send()
    {
        if (m_sent && !m_piece.isEmpty())
            m_sent = libpq::functions().putCopyData(m_handle, m_piece.constData(), int(m_piece.size())) == 1;
        m_piece.clear();
    }
    // Reads the results of the copy; the first failure among them.
    std::optional<DbError> drain()
    {
        std::optional<DbError> failure;
        // libpq takes no new command until getResult has returned null, so the loop goes on after
        // a failure too.
        while (PGresult *r = libpq::functions().getResult(m_handle)) {
            if (libpq::functions().resultStatus(r) != PGRES_COMMAND_OK && !failure)
                failure =
                    raw::postgresFailure(m_handle, m_sql, libpq::functions().resultErrorField(r, PG_DIAG_SQLSTATE),
                                         libpq::functions().resultErrorMessage(r));
            libpq::functions().clear(r);
        }
        return failure;
    }

    PGconn *m_handle;
    int m_columns;
    QString m_sql;
    QByteArray m_piece;
    // Values of the current row already in the buffer.
    int m_column = 0;
    // True while the COPY is running on the connection and the destructor still has to end it.
    bool m_open = false;
    bool m_sent = true;
};

} // namespace

BulkWriter::BulkWriter(Database &db, const QString &table, const QStringList &columns)
{
    // Both checks come before a sink exists, since the sinks put the names into SQL and the SQLite
    // one divides by the number of columns.
    checkNames(table, columns);
    if (columns.isEmpty())
        throw DbError(QStringLiteral("تعداد مقدارها با ستونها نمي خواند"));
    // The rows go to the engine past the statements the write layer reads:
    // the table is put to its declaration here, once for all of them.
    if (db.inProgramWrite())
        TableAccess::observe(db, QStringLiteral("INSERT INTO %1 (%2)").arg(table, columns.join(QStringLiteral(", "))),
                             {});
    if (db.engine() == Engine::SQLite)
        m_sink = std::make_unique<SqliteSink>(db, table, columns);
    else
        m_sink = std::make_unique<PostgresSink>(db, table, columns);
}

// Defined here because the unique_ptr needs the full Sink type to delete it, and the header only
// declares it.
BulkWriter::~BulkWriter() = default;

void BulkWriter::add(const BulkValue &v)
{
    m_sink->add(v);
}

void BulkWriter::finish()
{
    m_sink->finish();
}

void bulkInsert(Database &db, const QString &table, const QStringList &columns, const std::vector<BulkValue> &values)
{
    checkNames(table, columns);
    if (columns.isEmpty() || values.empty())
        return;
    // Checked before the writer is made, so a wrong count writes nothing; the writer itself would
    // notice only in finish(). An empty input returns above without opening a COPY.
    if (values.size() % size_t(columns.size()) != 0)
        throw DbError(QStringLiteral("تعداد مقدارها با ستونها نمي خواند"));
    BulkWriter writer(db, table, columns);
    for (const BulkValue &v : values)
        writer.add(v);
    writer.finish();
}

void bulkInsert(Database &db, const QString &table, const QStringList &columns, const QList<QVariantList> &rows)
{
    std::deque<QString> texts; // keeps each text where the values point at it
    std::vector<BulkValue> values;
    values.reserve(size_t(rows.size()) * size_t(columns.size()));
    for (const QVariantList &row : rows) {
        // Each row is checked by itself, because the total could still fit: rows of 2 and 4 values
        // add up to two rows of 3 columns.
        if (row.size() != columns.size())
            throw DbError(QStringLiteral("تعداد مقدارها با ستونها نمي خواند"));
        for (const QVariant &v : row)
            values.push_back(valueOf(v, texts));
    }
    bulkInsert(db, table, columns, values);
}

} // namespace db
