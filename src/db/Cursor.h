#pragma once
// A forward-only read over a query's rows, for lists that load their rows a
// batch at a time. The query runs at once; rows are read as they are asked
// for. Values come as the engine gives them (RecordSet's conventions): the
// caller normalises keys and decimals. Failures throw DbError.
//
// The cursor uses its database's connection: the database must outlive it
// (close() releases the query early). Other statements may run on the same
// connection between two fetches.
//
// SQLite steps the statement as rows are asked for. On PostgreSQL a query
// outside a transaction is read through a cursor on the server, a page at a
// time (ServerCursor.h); inside a transaction, which would take such a cursor
// with it, the client library receives the result whole and the rows are
// converted only as they are asked for.

#include "db/DbError.h"

#include <QList>
#include <QMetaType>
#include <QStringList>
#include <QVariantList>
#include <memory>

namespace db {

class Database;

// Rows read together and kept as the engine sent them; a row is converted
// when it is asked for.
class RowBlock {
public:
    virtual ~RowBlock() = default;
    virtual int count() const = 0;
    // Row `i` (0 .. count() - 1) as Cursor::fetch gives it.
    virtual QVariantList row(int i) const = 0;
    // One value of row `i`, as row(i) gives it (null past the last column):
    // a cell shown alone costs no more than itself.
    virtual QVariant value(int i, int column) const { return row(i).value(column); }
};

class Cursor {
public:
    // How the rows will be read: in order, or anywhere (a list on screen
    // that shows its whole length and reads the rows it shows). Read
    // anywhere, a server cursor reads its first rows in order, counts its
    // rows when asked (count, then rowCount) and then reads any run of them
    // (fetchAt); other cursors read in order all the same.
    enum class Reach { InOrder, Anywhere };

    Cursor(Database &db, const QString &sql, const QVariantList &params = {}, Reach reach = Reach::InOrder);
    ~Cursor();
    Cursor(const Cursor &) = delete;
    Cursor &operator=(const Cursor &) = delete;

    // Result column names as the engine reports them.
    const QStringList &columns() const { return m_columns; }
    // The engine's type of a column (Double for NUMERIC and REAL columns,
    // Int/LongLong for integers, QString for text; SQLite reports the type of
    // an expression column from its first value).
    QMetaType columnType(int column) const;
    bool atEnd() const { return m_atEnd; }

    // Appends up to `count` rows to `rows`; returns how many were read.
    int fetch(int count, QList<QVariantList> &rows);
    // Whether the rows arrive in blocks the engine keeps as it sent them
    // (PostgreSQL's pages): fetchBlock then reads them without converting.
    bool readsInBlocks() const;
    // Up to `count` rows as one block (fewer at the end of a page); nullptr
    // after the last. Only when readsInBlocks().
    std::shared_ptr<const RowBlock> fetchBlock(int count);
    // The rows in all once the cursor counted them; -1 when they are known
    // only once read (fetch, fetchBlock).
    int rowCount() const;
    // Whether count() may be asked (a server cursor read anywhere, not
    // counted yet).
    bool countable() const;
    // Counts the rows: the server runs the rest of the query, sending no
    // row; rowCount() and fetchAt then. Throws DbError (the cursor is then
    // closed).
    int count();
    // Rows `from` .. `from + count - 1` (0 the first) as one block, in any
    // order; only when rowCount() >= 0. nullptr past the last row or once
    // closed.
    std::shared_ptr<const RowBlock> fetchAt(int from, int count);
    // Another read of the same connection is under way and waits for the
    // user (Database::watcherRunning): no row can be read now.
    bool connectionBusy() const;
    // Round trips to the server that brought rows (0 where none are made).
    int reads() const;
    void close();

private:
    struct Private;
    std::unique_ptr<Private> d;
    QStringList m_columns;
    bool m_atEnd = false;
};

} // namespace db
