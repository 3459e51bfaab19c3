#include "db/ServerCursor.h"

#include "db/Database.h"
#include "db/Libpq.h"
#include "db/ListSession.h"
#include "db/PgValues.h"
#include "db/StatementBatch.h"

#include <QAtomicInteger>
#include <QDate>
#include <QDateTime>
#include <QElapsedTimer>
#include <QSqlDriver>
#include <QTime>

#include <functional>
#include <utility>
#include <type_traits>

namespace db {

using namespace pgvalues;

namespace {

const libpq::Functions &pq()
{
    return libpq::functions();
}

// A page never holds fewer rows than this: a list read to its end costs a
// round trip per page.
constexpr int kMinimumPage = 1000;
// For a reader that keeps its rows, each page asks for twice the rows of the
// one before, up to this many: a list read to its end costs a few round
// trips, and never more than this many rows are read ahead of the reader.
constexpr int kLargestPage = 65536;
// A list's count moves on through its rows from a step of this many.
constexpr int kFirstStep = 250;

QAtomicInteger<quint64> g_cursorCounter;

// The statement without its closing ORDER BY, for a count of its rows: the
// order changes none of them unless a LIMIT, OFFSET, FETCH or FOR follows
// it. Kept as it is when one does, or when the ordering binds a value of
// its own (the values are bound by their numbers).
QString withoutClosingOrder(const QString &sql)
{
    const auto isWord = [](QChar c) { return c.isLetterOrNumber() || c == u'_'; };
    int depth = 0;
    qsizetype order = -1;
    bool needed = false;
    for (qsizetype i = 0; i < sql.size(); ++i) {
        const QChar c = sql.at(i);
        const QChar next = i + 1 < sql.size() ? sql.at(i + 1) : QChar();
        if (c == u'\'' || c == u'"') {
            const qsizetype close = sql.indexOf(c, i + 1);
            if (close < 0)
                return sql;
            i = close;
        } else if (c == u'-' && next == u'-') {
            const qsizetype eol = sql.indexOf(u'\n', i);
            if (eol < 0)
                break;
            i = eol;
        } else if (c == u'/' && next == u'*') {
            const qsizetype close = sql.indexOf(QLatin1String("*/"), i + 2);
            if (close < 0)
                return sql;
            i = close + 1;
        } else if (c == u'(') {
            ++depth;
        } else if (c == u')') {
            --depth;
        } else if (depth == 0 && isWord(c) && (i == 0 || !isWord(sql.at(i - 1)))) {
            qsizetype end = i;
            while (end < sql.size() && isWord(sql.at(end)))
                ++end;
            const QStringView word = QStringView(sql).mid(i, end - i);
            const auto is = [&word](const char *w) { return word.compare(QLatin1String(w), Qt::CaseInsensitive) == 0; };
            if (is("ORDER")) {
                order = i;
                needed = false;
            } else if (order >= 0 && (is("LIMIT") || is("OFFSET") || is("FETCH") || is("FOR"))) {
                needed = true;
            }
            i = end - 1;
        }
    }
    if (order < 0 || needed || QStringView(sql).mid(order).contains(u'?'))
        return sql;
    return sql.left(order);
}

} // namespace

// A page of rows as the server sent them, handed on a row at a time; kept
// while a block of it is.
struct ServerCursor::Page {
    Page(PGresult *r, int asked, const QList<unsigned> &oids, const QList<QMetaType> &types)
        : result(r), rows(pq().ntuples(r)), last(rows < asked), oids(oids), types(types)
    {}
    ~Page() { pq().clear(result); }
    QVariantList row(int at) const
    {
        const int n = int(oids.size());
        QVariantList values;
        values.reserve(n);
        for (int c = 0; c < n; ++c)
            values << value(at, c);
        return values;
    }
    QVariant value(int at, int c) const
    {
        if (c < 0 || c >= oids.size())
            return {};
        const libpq::Functions &lib = pq();
        if (lib.getisnull(result, at, c))
            return QVariant(types.at(c));
        return valueOf(lib.getvalue(result, at, c), lib.getlength(result, at, c), oids.at(c));
    }
    PGresult *result;
    int rows;
    bool last; // fewer rows than asked for: the cursor has no more
    int next = 0;
    QList<unsigned> oids;
    QList<QMetaType> types;
};

// Rows `from` .. `from + count - 1` of a page.
class ServerCursor::PageRows : public RowBlock {
public:
    PageRows(std::shared_ptr<const Page> page, int from, int count)
        : m_page(std::move(page)), m_from(from), m_count(count)
    {}
    int count() const override { return m_count; }
    QVariantList row(int i) const override { return m_page->row(m_from + i); }
    QVariant value(int i, int column) const override { return m_page->value(m_from + i, column); }

private:
    std::shared_ptr<const Page> m_page;
    int m_from;
    int m_count;
};

bool ServerCursor::suits(const Database &db, const QString &sql)
{
    if (db.engine() != Engine::PostgreSQL || db.transactionDepth() > 0 || !pq().ok)
        return false;
    const QString t = sql.trimmed();
    qsizetype end = 0;
    while (end < t.size() && t.at(end).isLetter())
        ++end;
    const QStringView word = QStringView(t).left(end);
    return word.compare(QLatin1String("SELECT"), Qt::CaseInsensitive) == 0
        || word.compare(QLatin1String("WITH"), Qt::CaseInsensitive) == 0
        || word.compare(QLatin1String("VALUES"), Qt::CaseInsensitive) == 0;
}

QByteArray ServerCursor::numberedPlaceholders(const QString &sql)
{
    const QByteArray in = sql.toUtf8();
    QByteArray out;
    out.reserve(in.size() + 16);
    int number = 0;
    for (qsizetype i = 0; i < in.size(); ++i) {
        const char c = in.at(i);
        const char next = i + 1 < in.size() ? in.at(i + 1) : '\0';
        if (c == '\'' || c == '"') {
            // A quoted text or name: up to its closing quote (doubled quotes
            // inside are two quoted parts in a row).
            const qsizetype close = in.indexOf(c, i + 1);
            const qsizetype stop = close < 0 ? in.size() - 1 : close;
            out.append(in.mid(i, stop - i + 1));
            i = stop;
        } else if (c == '-' && next == '-') {
            const qsizetype eol = in.indexOf('\n', i);
            const qsizetype stop = eol < 0 ? in.size() - 1 : eol;
            out.append(in.mid(i, stop - i + 1));
            i = stop;
        } else if (c == '/' && next == '*') {
            const qsizetype close = in.indexOf("*/", i + 2);
            const qsizetype stop = close < 0 ? in.size() - 1 : close + 1;
            out.append(in.mid(i, stop - i + 1));
            i = stop;
        } else if (c == '?') {
            out.append('$').append(QByteArray::number(++number));
        } else {
            out.append(c);
        }
    }
    return out;
}

ServerCursor::ServerCursor(Database &db, const QString &sql, const QVariantList &params, bool anywhere)
    : m_db(db), m_session(&db), m_anywhere(anywhere), m_list(anywhere && !lists::readOnOwner(db, sql)), m_sql(sql),
      m_params(params)
{
    m_name = "kel_cursor_" + QByteArray::number(g_cursorCounter.fetchAndAddRelaxed(1) + 1);
    QElapsedTimer declared;
    declared.start();
    try {
        declare();
    } catch (const DbError &e) {
        // The lists' read transaction went with its connection (the server
        // ends a session left idle past its limit): a read, declared once
        // more in a new one on the reopened connection.
        if (!m_list || !e.isConnectionLost() || !m_db.isOpen())
            throw;
        declare();
    }
    if (m_list) {
        // The first page is read now: a list's first rows are what takes
        // the time of a slow list, and a read stopped by the user or refused
        // stops its declaration, as a plain query's would.
        try {
            readPage(kMinimumPage, true);
        } catch (const DbError &) {
            close();
            throw;
        }
        m_firstPageMs = declared.elapsed();
        if (m_page->rows == 0) {
            m_atEnd = true;
            close();
        }
    }
}

void ServerCursor::declare()
{
    const QByteArray declare = "DECLARE " + m_name + (m_anywhere ? " SCROLL" : " NO SCROLL") + " CURSOR WITH HOLD FOR "
        + numberedPlaceholders(m_sql);
    QList<Parameter> values;
    values.reserve(m_params.size());
    for (const QVariant &p : std::as_const(m_params))
        values << parameterOf(m_db.toSqlValue(p));
    QList<const char *> texts;
    QList<int> lengths, formats;
    QList<Oid> types;
    for (const Parameter &p : std::as_const(values)) {
        texts << (p.null ? nullptr : p.text.constData());
        lengths << int(p.text.size());
        formats << (p.binary ? 1 : 0);
        types << p.type;
    }
    if (m_list) {
        // A list reads inside the list session's read transaction: begun
        // by the first list, it holds what the lists there have not read
        // yet without the server making it whole. Declared WITH HOLD all
        // the same, a cursor would outlive the transaction if it ended.
        Database &listSession = lists::sessionOf(m_db);
        lists::Reads &reads = lists::readsOf(m_db);
        m_session = &listSession;
        if (listSession.transactionDepth() == 0) {
            listSession.begin();
            reads.open = 0;
            ++reads.transaction;
            m_transaction = reads.transaction;
            try {
                listSession.exec(QStringLiteral("SET TRANSACTION READ ONLY"));
            } catch (const DbError &e) {
                endReadTransaction(!e.isConnectionLost());
                throw;
            }
        }
        m_transaction = reads.transaction;
    }
    const QByteArray count = m_list ? countDeclaration() : QByteArray();
    const libpq::BoundValues bound{int(values.size()), types.constData(), texts.constData(), lengths.constData(),
                                   formats.constData()};
    Database &session = *m_session;
    // Run as the database runs a read: on a reopened connection when the
    // old one was lost. The read is watched as the screens' database's.
    try {
        session.run(m_sql, [&] {
            PGconn *conn = connectionOf(session);
            if (!conn)
                throw DbError::connectionLost(Engine::PostgreSQL);
            const Database::WatchedRead watched(m_db);
            m_countName.clear();
            m_snapshot.clear();
            // The list and the count beside it are declared in one round
            // trip, between the server's snapshot just before the list and
            // the count's own (countBeside compares them). Inside a
            // savepoint: a count refused leaves the read transaction and the
            // lists read in it as they were.
            libpq::StatementBatch batch;
            const int before = count.isEmpty() ? -1 : batch.add("SELECT pg_current_snapshot()::text");
            const int list = batch.add(declare, bound);
            const int mark = count.isEmpty() ? -1 : batch.add("SAVEPOINT kel_count");
            const int counted = count.isEmpty() ? -1 : batch.add(count, bound);
            const int released = count.isEmpty() ? -1 : batch.add("RELEASE SAVEPOINT kel_count");
            int described = batch.describe(m_name);
            batch.run(conn, [this] { return m_db.keepReading(); });
            if (!batch.ok(list)) {
                if (pq().status(conn) != CONNECTION_OK)
                    throw DbError::connectionLost(Engine::PostgreSQL);
                const PGresult *r = before >= 0 && !batch.ok(before) ? batch.result(before) : batch.result(list);
                throw DbError::fromEngine(Engine::PostgreSQL,
                                          QString::fromLatin1(pq().resultErrorField(r, PG_DIAG_SQLSTATE)),
                                          QString::fromUtf8(pq().resultErrorMessage(r)), m_sql);
            }
            m_connection = conn;
            m_backend = pq().backendPID(conn);
            m_open = true;
            m_atEnd = false;
            if (m_list)
                ++lists::readsOf(m_db).open;
            if (batch.ok(before) && batch.ok(counted) && batch.ok(released)) {
                m_countName = m_name + "_count";
                m_snapshot = QByteArray(pq().getvalue(batch.result(before), 0, 0));
            } else if (batch.ok(mark)) {
                // The count refused: the list is counted by running it
                // through. Its description was skipped with the rest.
                pq().clear(pq().exec(conn, "ROLLBACK TO SAVEPOINT kel_count; RELEASE SAVEPOINT kel_count"));
                described = -1;
            }
            PGresult *d = described >= 0 ? batch.result(described) : pq().describePortal(conn, m_name.constData());
            const bool ok = pq().resultStatus(d) == PGRES_COMMAND_OK;
            m_columns.clear();
            m_oids.clear();
            m_types.clear();
            for (int i = 0; ok && i < pq().nfields(d); ++i) {
                m_columns << QString::fromUtf8(pq().fname(d, i));
                m_oids << pq().ftype(d, i);
                m_types << metaTypeOf(pq().ftype(d, i));
            }
            if (described < 0)
                pq().clear(d);
            if (!ok) {
                close();
                throw DbError::connectionLost(Engine::PostgreSQL);
            }
        });
    } catch (const DbError &e) {
        if (m_list && !m_open)
            endReadTransaction(!e.isConnectionLost());
        throw;
    }
}

QByteArray ServerCursor::countDeclaration() const
{
    // The list's statement as a table (a last line's comment or a closing
    // semicolon of its own would end it early), not ordered. The server
    // computes no column of it that the count needs not, and the snapshot
    // it counts in comes with the count.
    QString sql = m_sql.trimmed();
    while (sql.endsWith(u';'))
        sql = sql.chopped(1).trimmed();
    sql = withoutClosingOrder(sql);
    return "DECLARE " + m_name + "_count NO SCROLL CURSOR FOR SELECT COUNT(*), pg_current_snapshot()::text FROM (\n"
        + numberedPlaceholders(sql) + "\n) AS kel_list";
}

int ServerCursor::countBeside()
{
    // Gone with the transaction it was declared in.
    if (m_countName.isEmpty() || !declaringSession()) {
        m_countName.clear();
        return -1;
    }
    // Each statement of the read transaction sees what was saved when it
    // began: the server takes a snapshot for it, here in this order within
    // one round trip: the one read just before the list (m_snapshot), the
    // list's own, the count's own (read with the count). A snapshot, as
    // text its xmin, xmax and the transactions at work, moves only when a
    // transaction that wrote ends: one at work then leaves the list of those
    // at work, one begun since is passed by xmax. The first and the last
    // alike, no transaction ended between them, and the list's own, taken
    // between, is the same too: the count is of the rows the list reads.
    // Only the server's planning of the list lies between them; a write
    // that ends then, to any database of the server (a transaction number
    // tells no database), makes the list counted by running through it. A
    // transaction rolled back then would change no row, but is rare and
    // not worth another round trip to tell.
    PGresult *r = run("FETCH FORWARD 1 FROM " + m_countName, true);
    --m_reads; // a count, no row of the list
    const bool same = pq().ntuples(r) == 1 && !m_snapshot.isEmpty() && m_snapshot == pq().getvalue(r, 0, 1);
    const int rows = same ? QByteArray(pq().getvalue(r, 0, 0)).toInt() : -1;
    pq().clear(r);
    closeCountBeside();
    return rows;
}

void ServerCursor::closeCountBeside()
{
    const QByteArray name = std::exchange(m_countName, QByteArray());
    PGconn *conn = name.isEmpty() ? nullptr : declaringSession();
    if (conn)
        pq().clear(pq().exec(conn, ("CLOSE " + name).constData()));
}

namespace {

// The reason a list to be read again from its top gives.
const QString kReadAgain = QStringLiteral("list-read-again");

} // namespace

DbError ServerCursor::listToReadAgain()
{
    DbError e(QStringLiteral("باقي اين فهرست از همان جا خوانده نمي شود و فهرست ممكن است در اين فاصله تغيير كرده"
                             " باشد؛ از ابتدا دوباره خوانده شد"));
    e.setReason(kReadAgain);
    return e;
}

bool ServerCursor::isListToReadAgain(const DbError &e)
{
    return e.reason() == kReadAgain;
}

bool ServerCursor::mayReadAgain() const
{
    return m_list && m_open && m_db.isOpen() && lists::openedSessionOf(m_db) == m_session
        && lists::readsOf(m_db).failed != m_transaction;
}

PGresult *ServerCursor::runOnList(const std::function<QByteArray()> &command, bool rows)
{
    // The list's read transaction went (left unread past its quiet time,
    // or with its connection), and the rows not read yet with it. Declared
    // again in a new one, the same row number would be another row once
    // rows were saved or deleted before it meanwhile: the list is read
    // again from its top instead, and says so.
    const auto readAgain = [this] {
        m_open = false;
        m_atEnd = true;
        m_page.reset();
        return listToReadAgain();
    };
    if (m_list && !declaringSession() && mayReadAgain())
        throw readAgain();
    try {
        return run(command(), rows);
    } catch (const DbError &e) {
        if (m_list && e.isConnectionLost() && m_db.isOpen() && lists::openedSessionOf(m_db) == m_session)
            throw readAgain();
        throw;
    }
}

int ServerCursor::count()
{
    if (m_rowCount >= 0 || !m_open)
        return m_rowCount;
    // From where the reads in order stopped, past the last row: `moved`
    // rows so far, a step at a time. A list with a count beside it moves on
    // while that costs less than its first page did: a list whose first
    // page took the time of the whole (sorted or grouped first) is soon
    // through, and its count would do that work once more; a list whose
    // rows cost their time one by one (columns of their own reads) stops
    // moving and takes the count beside it, which makes none of them.
    int moved = 0;
    const auto moveOn = [&](const QByteArray &how) {
        PGresult *r = runOnList(
            [&] {
                return "MOVE ABSOLUTE " + QByteArray::number(m_position + moved) + " IN " + m_name + "; MOVE " + how
                    + " IN " + m_name;
            },
            false);
        const int rows = QByteArray(pq().cmdTuples(r)).toInt();
        pq().clear(r);
        moved += rows;
        return rows;
    };
    try {
        // Steps growing from a probe of a few rows, each taken while the
        // time it should take at the pace so far stays within the first
        // page's.
        bool through = false;
        QElapsedTimer spent;
        spent.start();
        for (int step = kFirstStep; !through && !m_countName.isEmpty(); step = std::min(step * 2, kLargestPage)) {
            if (moved > 0 && spent.nsecsElapsed() / 1e6 * (moved + step) / moved > double(m_firstPageMs))
                break;
            through = moveOn("FORWARD " + QByteArray::number(step)) < step;
        }
        if (through) {
            m_rowCount = m_position + moved;
            closeCountBeside();
        } else if (const int counted = countBeside(); counted >= 0) {
            m_rowCount = counted;
        } else {
            moveOn("ALL");
            m_rowCount = m_position + moved;
        }
    } catch (const DbError &) {
        close();
        throw;
    }
    return m_rowCount;
}

QByteArray ServerCursor::placing() const
{
    return m_rowCount >= 0 && m_anywhere ? "MOVE ABSOLUTE " + QByteArray::number(m_position) + " IN " + m_name + "; "
                                         : QByteArray();
}

void ServerCursor::endReadTransaction(bool failed)
{
    if (!m_list || !m_session)
        return;
    Database *listSession = m_db.isOpen() ? lists::openedSessionOf(m_db) : nullptr;
    if (!listSession || listSession != m_session || lists::readsOf(m_db).transaction != m_transaction)
        return;
    if (failed)
        lists::readsOf(m_db).failed = m_transaction;
    lists::endReads(m_db, false);
}

ServerCursor::~ServerCursor()
{
    close();
}

pg_conn *ServerCursor::declaringSession() const
{
    if (!m_db.isOpen())
        return nullptr;
    Database *session = m_list ? lists::openedSessionOf(m_db) : &m_db;
    if (!session || session != m_session || (m_list && lists::readsOf(m_db).transaction != m_transaction))
        return nullptr;
    PGconn *conn = session->isOpen() ? connectionOf(*session) : nullptr;
    if (!conn || conn != m_connection || pq().status(conn) != CONNECTION_OK || pq().backendPID(conn) != m_backend)
        return nullptr;
    return conn;
}

QMetaType ServerCursor::columnType(int column) const
{
    return column >= 0 && column < m_types.size() ? m_types.at(column) : QMetaType();
}

PGresult *ServerCursor::run(const QByteArray &command, bool rows)
{
    PGconn *conn = declaringSession();
    if (!conn) {
        // A list whose read transaction ended with another list's failure.
        if (m_list && m_db.isOpen() && lists::openedSessionOf(m_db) == m_session && m_session->isOpen()
            && lists::readsOf(m_db).transaction != m_transaction)
            throw DbError(QStringLiteral(
                "رديف‌هاي فهرست كامل خوانده نشد؛ فهرست را دوباره بخوانيد."));
        throw DbError::connectionLost(Engine::PostgreSQL);
    }
    const Database::WatchedRead watched(m_db);
    PGresult *r = watchedResult(m_db, conn, [&] { return pq().sendQuery(conn, command.constData()); });
    if (pq().resultStatus(r) != (rows ? PGRES_TUPLES_OK : PGRES_COMMAND_OK)) {
        const QString code = QString::fromLatin1(pq().resultErrorField(r, PG_DIAG_SQLSTATE));
        const QString text = QString::fromUtf8(pq().resultErrorMessage(r));
        pq().clear(r);
        const bool lost = pq().status(conn) != CONNECTION_OK;
        // The server goes on with no statement of a transaction that
        // failed, and a lost connection took it along: the lists read in it
        // are over.
        if (m_list) {
            m_open = false;
            m_atEnd = true;
            endReadTransaction(!lost);
        }
        if (lost)
            throw DbError::connectionLost(Engine::PostgreSQL);
        throw DbError::fromEngine(Engine::PostgreSQL, code, text, QString::fromLatin1(command));
    }
    if (rows)
        ++m_reads;
    return r;
}

void ServerCursor::readPage(int count, bool growing)
{
    m_page.reset();
    const int asked = std::max(count, growing ? m_growingPage : kMinimumPage);
    if (growing)
        m_growingPage = std::max(m_growingPage, std::min(asked, kLargestPage / 2) * 2);
    // A counted cursor moved away (count, fetchAt): back to where the reads
    // in order stopped first, in the same round trip.
    PGresult *r =
        runOnList([&] { return placing() + "FETCH FORWARD " + QByteArray::number(asked) + " FROM " + m_name; }, true);
    m_page = std::make_shared<Page>(r, asked, m_oids, m_types);
    m_position += m_page->rows;
}

std::shared_ptr<const RowBlock> ServerCursor::fetchAt(int from, int count)
{
    if (!m_open || m_rowCount < 0 || from < 0 || count <= 0 || from >= m_rowCount)
        return nullptr;
    count = std::min(count, m_rowCount - from);
    // One round trip: the server answers with the last command's result.
    // MOVE ABSOLUTE n stands on the n-th row (1 the first), so the FETCH
    // starts at row n + 1.
    PGresult *r = runOnList(
        [&] {
            return "MOVE ABSOLUTE " + QByteArray::number(from) + " IN " + m_name + "; FETCH FORWARD "
                + QByteArray::number(count) + " FROM " + m_name;
        },
        true);
    auto page = std::make_shared<Page>(r, count, m_oids, m_types);
    const int rows = page->rows;
    return std::make_shared<PageRows>(std::move(page), 0, rows);
}

std::shared_ptr<const RowBlock> ServerCursor::fetchBlock(int count)
{
    return nextBlock(count, true);
}

std::shared_ptr<const RowBlock> ServerCursor::nextBlock(int count, bool growing)
{
    if (m_atEnd || count <= 0)
        return nullptr;
    if (!m_page || m_page->next >= m_page->rows) {
        try {
            readPage(count, growing);
        } catch (const DbError &) {
            m_atEnd = true;
            close();
            throw;
        }
        if (m_page->rows == 0) {
            m_atEnd = true;
            close();
            return nullptr;
        }
    }
    const int from = m_page->next;
    const int n = std::min(count, m_page->rows - from);
    m_page->next += n;
    auto block = std::make_shared<PageRows>(m_page, from, n);
    if (m_page->next >= m_page->rows && m_page->last) {
        m_atEnd = true;
        close();
    }
    return block;
}

int ServerCursor::fetch(int count, QList<QVariantList> &rows)
{
    int read = 0;
    while (read < count) {
        const std::shared_ptr<const RowBlock> block = nextBlock(count - read, false);
        if (!block)
            break;
        for (int i = 0; i < block->count(); ++i)
            rows.append(block->row(i));
        read += block->count();
    }
    return read;
}

void ServerCursor::close()
{
    m_page.reset();
    if (!m_open)
        return;
    m_open = false;
    m_atEnd = true;
    // Only on the session that declared it: a reopened connection has no
    // such cursor, and asking for it would fail a transaction under way.
    PGconn *conn = declaringSession();
    const QByteArray count = std::exchange(m_countName, QByteArray());
    if (!conn)
        return;
    pq().clear(
        pq().exec(conn, ("CLOSE " + m_name + (count.isEmpty() ? QByteArray() : "; CLOSE " + count)).constData()));
    // The last list of the read transaction ends it: no transaction stays
    // open on the server while no list reads.
    if (m_list && --lists::readsOf(m_db).open <= 0)
        lists::endReads(m_db, true);
}

} // namespace db
