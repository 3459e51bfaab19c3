#pragma once
// A query's rows read through a cursor on the PostgreSQL server, a page at a
// time, so that a long list never sits whole in the client's memory.
//
// A cursor read in order (an export, a batch) is declared WITH HOLD on the
// connection of a Database, outside any transaction of it: it outlives the
// statement and the transactions that run on the connection between two
// pages, and the server keeps what is not yet read. Held that way, the
// result is whole on the server once declared.
//
// A cursor declared to be read anywhere (a list on screen) is declared on
// the database's list session (ListSession.h), inside a read-only
// transaction that lasts while a list there is open: the server makes the
// rows as they are read, so the first rows show without the rest being
// made. It counts its rows only when asked (one pass of the server over
// the rest, no row sent, or, where the rest costs more than the first page
// did, a count declared beside it in the same transaction, which sees the
// rows it sees without making its columns), then reads any run of them on
// request. The transaction ends when the last list there closes; a
// failure inside it (a refused read, a read the user stopped) ends it, and
// every list read there must then be read again. A transaction left idle past the list
// session's limit (lists::quietSeconds) is ended by the server with its
// session, and one lost with its connection is gone the same way, with the
// rows its lists had not read: each list of it then fails as one to be read
// again from its top (DbError::isListToReadAgain) when it reads on, since
// the same row number in the data as saved meanwhile may be another row.
//
// The query's values are bound (the `?` placeholders become $1, $2, ... of
// the protocol); values come back as the Qt driver gives them, NUMERIC as
// text. Closed on destruction, or by the server with the session.

#include "db/Cursor.h"
#include "db/DbError.h"

#include <QList>
#include <QMetaType>
#include <QStringList>
#include <QVariantList>
#include <functional>
#include <memory>

struct pg_conn;
struct pg_result;

namespace db {

class Database;

class ServerCursor {
public:
    // Whether `sql` can be read this way on `db` now: PostgreSQL, a query,
    // no transaction open.
    static bool suits(const Database &db, const QString &sql);
    // The SQL text with its `?` placeholders numbered $1, $2, ... (those in
    // quotes and comments left alone).
    static QByteArray numberedPlaceholders(const QString &sql);
    // The failure of a list whose rows not read yet went with its read
    // transaction (left unread too long, or lost with its connection): it
    // cannot read on from where it stood, and is to be read again from its
    // top. Its reason tells it from other failures.
    static DbError listToReadAgain();
    static bool isListToReadAgain(const DbError &e);

    // Declares the cursor, to be read in order or, `anywhere`, in any order
    // once counted; throws DbError.
    ServerCursor(Database &db, const QString &sql, const QVariantList &params, bool anywhere = false);
    ~ServerCursor();
    ServerCursor(const ServerCursor &) = delete;
    ServerCursor &operator=(const ServerCursor &) = delete;

    const QStringList &columns() const { return m_columns; }
    QMetaType columnType(int column) const;
    bool atEnd() const { return m_atEnd; }
    // Appends up to `count` rows; returns how many. A page holds `count`
    // rows, at least 1,000: for a reader that streams the rows through.
    // Throws DbError.
    int fetch(int count, QList<QVariantList> &rows);
    // Up to `count` rows of the page at hand, unconverted; nullptr after the
    // last. For a reader that keeps the rows (a list on screen): each page
    // holds twice the rows of the one before, from 1,000 up to 65,536, so
    // that reading to the end costs a few round trips. Throws DbError.
    std::shared_ptr<const RowBlock> fetchBlock(int count);
    // The rows in all: known once a cursor read anywhere counted them, -1
    // otherwise.
    int rowCount() const { return m_rowCount; }
    // Whether count() may be asked: a cursor read anywhere, open and not
    // counted yet.
    bool countable() const { return m_anywhere && m_open && m_rowCount < 0; }
    // Counts the rows; rowCount() then. The server runs the rest of the
    // query, sending no row; a list whose rest costs more than its first
    // page did is counted instead through the count declared beside it,
    // which sees what the list sees and makes none of its columns (unless a
    // write ended on the server while the two were declared). Throws DbError
    // (the cursor is then closed).
    int count();
    // Rows `from` .. `from + count - 1` (0 the first; fewer past the last),
    // unconverted, in one round trip. Only for a cursor read anywhere once
    // counted; the cursor stays open until closed. Throws DbError.
    std::shared_ptr<const RowBlock> fetchAt(int from, int count);
    // Round trips that read rows, since the declaration.
    int reads() const { return m_reads; }
    void close();

private:
    struct Page;
    class PageRows;
    // Reads the next page: `count` rows or more (growing: the next of the
    // growing sizes).
    void readPage(int count, bool growing);
    // Runs a command on the declaring session that answers with rows or a
    // count; throws DbError (the connection lost or the command refused).
    pg_result *run(const QByteArray &command, bool rows);
    std::shared_ptr<const RowBlock> nextBlock(int count, bool growing);
    // The connection while it is still the session that declared the
    // cursor; nullptr once it was closed or opened again, or, for a list,
    // once the read transaction it was declared in ended.
    pg_conn *declaringSession() const;
    // A failure on the list session: its read transaction, which the
    // server refuses to go on with, is ended (rolled back). `failed`: by a
    // read refused or stopped, whose lists are over; otherwise its
    // connection went, and its lists are to be read again from their top.
    void endReadTransaction(bool failed);
    // Declares the cursor on its session (a list: in the read transaction,
    // begun when none is open); throws DbError.
    void declare();
    // The declaration of a cursor of the count of a list's rows, declared
    // beside the list at its first declaration (m_countName names it then).
    // A count the server refuses is no failure: the list is then counted by
    // running it through, and the read transaction goes on.
    QByteArray countDeclaration() const;
    // The count of the cursor declared beside the list, when it saw the
    // rows the list sees (no transaction ended between their declarations);
    // -1 otherwise, or when there is none. Throws DbError as a read does.
    int countBeside();
    void closeCountBeside();
    // A list whose read transaction ended with its connection (not with a
    // failure of its own).
    bool mayReadAgain() const;
    // Runs the command `command` makes on the declaring session; a list
    // whose read transaction went with its connection (the server ends a
    // session left idle past its limit, ServerInfo::listQuietSeconds) fails
    // as one to be read again from its top, and is closed.
    pg_result *runOnList(const std::function<QByteArray()> &command, bool rows);
    // The move back to where the reads in order stopped, when the cursor
    // stands elsewhere (counted and moved).
    QByteArray placing() const;

    Database &m_db;
    // The database whose connection holds the cursor: m_db, or its list
    // session.
    Database *m_session = nullptr;
    bool m_anywhere = false;   // read anywhere (a list on screen)
    bool m_list = false;       // a list read on the list session
    quint64 m_transaction = 0; // the list session's read transaction
    int m_position = 0;        // rows read in order so far
    QString m_sql;
    QVariantList m_params;
    QByteArray m_name;
    // The session that declared the cursor: a reopened connection has none.
    const void *m_connection = nullptr;
    int m_backend = 0;
    bool m_open = false; // declared and not yet closed
    bool m_atEnd = false;
    int m_growingPage = 1000; // the next growing page's rows
    int m_rowCount = -1;
    int m_reads = 0;
    // The cursor of the count declared beside a list, not read yet (empty:
    // none), and the server's snapshot just before the list's declaration:
    // the count's own, taken just after it, is the same when no transaction
    // ended between them (countBeside).
    QByteArray m_countName;
    QByteArray m_snapshot;
    // What a list's declaration and first page took.
    qint64 m_firstPageMs = 0;
    QStringList m_columns;
    QList<QMetaType> m_types;
    QList<unsigned> m_oids;
    std::shared_ptr<Page> m_page;
};

} // namespace db
