/*
 * Reads query results as counts of ten-thousandths with a state for each value, so that NULL and
 * unreadable values stay apart from zero. readUnits chooses the way: stepping the statement on
 * SQLite, COPY to the client on PostgreSQL, or an ordinary query there when parameters are given.
 * insertNotingRows collects the same kind of rows from inside an INSERT, through the SQL function
 * notedRow, which finds its target in a thread-local pointer. Numbers that arrive as text are read
 * by parseUnits.
 */
#include "db/BulkRead.h"

#include "db/Database.h"
#include "db/Decimal.h"
#include "db/RawHandles.h"

#include "db/Libpq.h"
#include <limits>
#include <optional>
#include <sqlite3.h>

namespace db {

namespace {

// The largest whole number whose ten-thousandths still fit a qint64: 922337203685477.
constexpr qint64 kMaxWhole = std::numeric_limits<qint64>::max() / Decimal::One;

// Turns an overflow into the Unreadable state, so that one value out of range does not stop the
// whole read. `units` is then left as the caller set it.
UnitRows::State ofDouble(double v, qint64 &units)
{
    try {
        units = Decimal::fromDouble(v).units();
        return UnitRows::Number;
    } catch (const DecimalOverflow &) {
        return UnitRows::Unreadable;
    }
}

UnitRows::State ofVariant(const QVariant &v, qint64 &units)
{
    if (!v.isValid() || v.isNull())
        return UnitRows::Null;
    switch (v.metaType().id()) {
    case QMetaType::Double:
    case QMetaType::Float: return ofDouble(v.toDouble(), units);
    default: {
        // Kept in a variable because parseUnits works on pointers into these bytes.
        const QByteArray text = v.toString().trimmed().toLatin1();
        return parseUnits(text.constData(), text.constData() + text.size(), units);
    }
    }
}

// One value of SQLite as ten-thousandths.
void appendValue(UnitRows &rows, sqlite3_value *v)
{
    qint64 units = 0;
    UnitRows::State state = UnitRows::Number;
    switch (sqlite3_value_type(v)) {
    case SQLITE_NULL: state = UnitRows::Null; break;
    case SQLITE_INTEGER: {
        const sqlite3_int64 i = sqlite3_value_int64(v);
        // Tested before the multiplication, which would otherwise overflow.
        if (i > kMaxWhole || i < -kMaxWhole)
            state = UnitRows::Unreadable;
        else
            units = i * Decimal::One;
        break;
    }
    case SQLITE_FLOAT: state = ofDouble(sqlite3_value_double(v), units); break;
    case SQLITE_TEXT: {
        // The text is asked for before its length, so that sqlite3_value_bytes counts the bytes of
        // the UTF-8 form just made.
        const char *t = reinterpret_cast<const char *>(sqlite3_value_text(v));
        state = parseUnits(t, t + sqlite3_value_bytes(v), units);
        break;
    }
    default: state = UnitRows::Unreadable;
    }
    rows.append(units, state);
}

// The rows kNotedRow keeps, while insertNotingRows runs (a connection is
// used by one thread at a time).
thread_local UnitRows *t_noted = nullptr;

// Appends the arguments of one call as one row and returns the row count after it. The function is
// registered for any number of arguments, so the count is compared here: a mismatch would shift
// the values of all later rows.
void notedRow(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    UnitRows *rows = t_noted;
    if (!rows || argc != rows->columns()) {
        sqlite3_result_error(ctx, "kel_noted_row outside insertNotingRows", -1);
        return;
    }
    for (int i = 0; i < argc; ++i)
        appendValue(*rows, argv[i]);
    sqlite3_result_int64(ctx, sqlite3_int64(rows->rows()));
}

UnitRows sqliteRows(Database &db, const QString &sql, const QVariantList &params)
{
    sqlite3 *handle = raw::sqliteOf(db);
    const QByteArray text = sql.toUtf8();
    sqlite3_stmt *s = nullptr;
    if (sqlite3_prepare_v2(handle, text.constData(), int(text.size()), &s, nullptr) != SQLITE_OK)
        throw raw::sqliteFailure(handle, sql);
    for (int i = 0; i < params.size(); ++i)
        if (raw::bindSqlite(s, i + 1, db.toSqlValue(params.at(i))) != SQLITE_OK) {
            // The error is kept by the connection and later calls on it may replace it, so it is
            // read before the statement is finalized.
            const DbError e = raw::sqliteFailure(handle, sql);
            sqlite3_finalize(s);
            throw e;
        }
    const int n = sqlite3_column_count(s);
    UnitRows rows(n);
    int rc;
    while ((rc = sqlite3_step(s)) == SQLITE_ROW)
        for (int c = 0; c < n; ++c)
            appendValue(rows, sqlite3_column_value(s, c));
    if (rc != SQLITE_DONE) {
        const DbError e = raw::sqliteFailure(handle, sql);
        sqlite3_finalize(s);
        throw e;
    }
    sqlite3_finalize(s);
    return rows;
}

// Runs the query inside COPY and parses the text lines as they arrive. The column count comes from
// the result that opens the copy, which must be read before that result is cleared.
UnitRows postgresRows(Database &db, const QString &sql)
{
    PGconn *handle = raw::postgresOf(db);
    const QString copy = QStringLiteral("COPY (%1) TO STDOUT").arg(sql);
    PGresult *r = libpq::functions().exec(handle, copy.toUtf8().constData());
    if (libpq::functions().resultStatus(r) != PGRES_COPY_OUT) {
        const DbError e = raw::postgresFailure(handle, copy, libpq::functions().resultErrorField(r, PG_DIAG_SQLSTATE),
                                               libpq::functions().resultErrorMessage(r));
        libpq::functions().clear(r);
        throw e;
    }
    const int n = libpq::functions().nfields(r);
    libpq::functions().clear(r);
    UnitRows rows(n);
    char *line = nullptr;
    int length;
    // Text format: one row a call, fields separated by tabs, \N for NULL.
    while ((length = libpq::functions().getCopyData(handle, &line, 0)) > 0) {
        const char *p = line, *end = line + length;
        if (end > p && end[-1] == '\n')
            --end;
        for (int c = 0; c < n; ++c) {
            const char *field = p;
            while (p < end && *p != '\t')
                ++p;
            qint64 units = 0;
            // NULL is the bare two characters \N. An empty field has no digits and so comes out of
            // parseUnits as Unreadable.
            const UnitRows::State state =
                (p - field == 2 && field[0] == '\\' && field[1] == 'N') ? UnitRows::Null : parseUnits(field, p, units);
            rows.append(units, state);
            if (p < end)
                ++p;
        }
        libpq::functions().freemem(line);
    }
    std::optional<DbError> failure;
    // getCopyData returns -1 at the normal end and -2 on a failure. The results are read in both
    // cases, since the server can also report an error after the last row and the connection stays
    // busy until null is returned.
    if (length == -2)
        failure = raw::postgresFailure(handle, copy);
    while ((r = libpq::functions().getResult(handle)) != nullptr) {
        if (libpq::functions().resultStatus(r) != PGRES_COMMAND_OK && !failure)
            failure = raw::postgresFailure(handle, copy, libpq::functions().resultErrorField(r, PG_DIAG_SQLSTATE),
                                           libpq::functions().resultErrorMessage(r));
        libpq::functions().clear(r);
    }
    if (failure)
        throw *failure;
    return rows;
}

UnitRows queriedRows(Database &db, const QString &sql, const QVariantList &params)
{
    const RecordSet rs = db.query(sql, params);
    const int n = int(rs.columns().size());
    UnitRows rows(n);
    rows.reserve(rs.rowCount());
    for (int i = 0; i < rs.rowCount(); ++i)
        for (int c = 0; c < n; ++c) {
            qint64 units = 0;
            const UnitRows::State state = ofVariant(rs.value(i, c), units);
            rows.append(units, state);
        }
    return rows;
}

} // namespace

// Reads a decimal text exactly, without passing through a double, and sets `units` only when it
// returns Number. "-12.34567" gives 12 and 3456, the fifth place 7 rounds up, and the result is
// -123457. Both ".5" and "5." are accepted; "1e3", a lone sign and an empty text are Unreadable.
UnitRows::State parseUnits(const char *p, const char *end, qint64 &units)
{
    while (p < end && *p == ' ')
        ++p;
    while (end > p && end[-1] == ' ')
        --end;
    bool negative = false;
    if (p < end && (*p == '-' || *p == '+'))
        negative = *p++ == '-';
    qint64 whole = 0;
    int digits = 0;
    for (; p < end && *p >= '0' && *p <= '9'; ++p, ++digits) {
        // Asks whether the next digit would pass kMaxWhole before it is added, so `whole` itself
        // never overflows.
        if (whole > (kMaxWhole - (*p - '0')) / 10)
            return UnitRows::Unreadable;
        whole = whole * 10 + (*p - '0');
    }
    qint64 fraction = 0;
    int places = 0;
    bool roundUp = false;
    if (p < end && *p == '.') {
        for (++p; p < end && *p >= '0' && *p <= '9'; ++p, ++digits) {
            if (places < 4) {
                fraction = fraction * 10 + (*p - '0');
                ++places;
            } else if (places == 4) {
                // The fifth place alone decides the rounding; later digits are only checked to be
                // digits. The sign is applied at the end, so a half moves away from zero.
                roundUp = *p >= '5';
                ++places;
            }
        }
    }
    if (p != end || digits == 0)
        return UnitRows::Unreadable;
    // Fills the fraction up to four places: "1.5" has read 5 and needs 5000.
    for (; places < 4; ++places)
        fraction *= 10;
    // The wider type is needed because the largest whole part with a large fraction passes the
    // qint64 range: 922337203685477.9999 is refused by the test below. Rounding can also carry
    // into the whole part, as 1.99995 becomes 20000.
    const __int128 value = __int128(whole) * Decimal::One + fraction + (roundUp ? 1 : 0);
    if (value > std::numeric_limits<qint64>::max())
        return UnitRows::Unreadable;
    units = negative ? -qint64(value) : qint64(value);
    return UnitRows::Number;
}

// Must have run on a connection before an INSERT there can call the function. It is not declared
// deterministic, because each call has the effect of adding a row.
void registerNotedRow(sqlite3 *handle)
{
    if (sqlite3_create_function_v2(handle, kNotedRow, -1, SQLITE_UTF8, nullptr, notedRow, nullptr, nullptr, nullptr)
        != SQLITE_OK)
        throw raw::sqliteFailure(handle, QString::fromLatin1(kNotedRow));
}

UnitRows insertNotingRows(Database &db, const QString &insert, int columns)
{
    if (db.engine() != Engine::SQLite)
        throw DbError(QStringLiteral("اين نوشتن فقط براي SQLite است"));
    sqlite3 *handle = raw::sqliteOf(db);
    UnitRows rows(columns);
    // Points at a local object, so it is cleared again before anything below can throw or return.
    t_noted = &rows;
    const QByteArray text = insert.toUtf8();
    sqlite3_stmt *s = nullptr;
    int rc = sqlite3_prepare_v2(handle, text.constData(), int(text.size()), &s, nullptr);
    // One step runs the whole INSERT. A failed prepare skips it and leaves a code other than
    // SQLITE_DONE, so both failures meet in the same test below; finalizing the null statement
    // then does nothing.
    if (rc == SQLITE_OK)
        rc = sqlite3_step(s);
    t_noted = nullptr;
    if (rc != SQLITE_DONE) {
        const DbError e = raw::sqliteFailure(handle, insert);
        sqlite3_finalize(s);
        throw e;
    }
    sqlite3_finalize(s);
    return rows;
}

UnitRows readUnits(Database &db, const QString &sql, const QVariantList &params)
{
    if (db.engine() == Engine::SQLite)
        return sqliteRows(db, sql, params);
    // COPY takes no bound parameters, so a query that has them goes through the ordinary way.
    if (!params.isEmpty())
        return queriedRows(db, sql, params);
    return postgresRows(db, sql);
}

} // namespace db
