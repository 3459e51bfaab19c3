// A long list read a batch at a time (db::Cursor, what data views load their
// rows through), on both engines: every row comes, in order and with the
// values a plain query gives, whatever the batch size and across the
// server's pages; the query's values are bound, a question mark in a quoted
// text stays text; other statements and whole transactions may run between
// two batches; inside a transaction the rows are read all the same; on
// PostgreSQL the server keeps no cursor behind once the rows are read or the
// reader is gone, and a session the server ended is told, not hung on.

#include "support/ServerSessions.h"
#include "support/TestDb.h"

#include "db/Cursor.h"
#include "db/Key.h"
#include "db/ListSession.h"
#include "db/ServerCursor.h"

#include <QDeadlineTimer>
#include <QScopeGuard>
#include <QThread>
#include <QtTest>

using namespace db;

namespace {

constexpr int kRows = 2500; // more than one page of the server's cursor

QVariant key(QStringView text)
{
    return QVariant::fromValue(Key::parse(text).value());
}

// Every row the cursor gives, read `batch` rows at a time.
QList<QVariantList> readAll(Cursor &c, int batch)
{
    QList<QVariantList> rows;
    while (!c.atEnd()) {
        const int before = int(rows.size());
        const int read = c.fetch(batch, rows);
        if (read != rows.size() - before || read > batch)
            qFatal("fetch said %d rows, gave %lld", read, rows.size() - before);
        if (read == 0)
            break;
    }
    return rows;
}

QList<QVariantList> rowsOf(const RecordSet &rs)
{
    QList<QVariantList> rows;
    for (int r = 0; r < rs.rowCount(); ++r) {
        QVariantList row;
        for (int c = 0; c < rs.columnCount(); ++c)
            row << rs.value(r, c);
        rows << row;
    }
    return rows;
}

} // namespace

class TestCursor : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        m_site = std::make_unique<testsupport::TestDb>(false);
        Database &d = m_site->main();
        d.exec(
            QStringLiteral("CREATE TABLE tTestList (RowSN NUMERIC(19,4) NOT NULL PRIMARY KEY, Radif INTEGER NOT NULL,"
                           " Sharh VARCHAR(50), Mablagh NUMERIC(19,4), Tarikh VARCHAR(8))"));
        d.exec(QStringLiteral("CREATE TABLE tTestOther (Mark INTEGER NOT NULL)"));
        QList<QVariantList> rows;
        d.begin();
        for (int i = 1; i <= kRows; ++i) {
            // Every seventh row has no text and no amount.
            const bool empty = i % 7 == 0;
            d.exec(
                QStringLiteral("INSERT INTO tTestList (RowSN, Radif, Sharh, Mablagh, Tarikh) VALUES (?, ?, ?, ?, ?)"),
                {key(QStringLiteral("%1.101").arg(i)), i,
                 empty ? QVariant() : QVariant(QStringLiteral("رديف %1 'نقل' ?").arg(i)),
                 empty ? QVariant() : QVariant::fromValue(Decimal::parse(QStringLiteral("%1.25").arg(i)).value()),
                 QStringLiteral("1405%1").arg(i % 12 + 10, 4, 10, QLatin1Char('0'))});
        }
        d.commit();
    }
    void cleanupTestCase() { m_site.reset(); }

    // The rows a plain query gives, whatever the batch and the bound values.
    void givesWhatAQueryGives_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("batch");
        QTest::addColumn<int>("rows");
        QTest::newRow("none") << kRows + 1 << 50 << 0;
        QTest::newRow("one") << kRows << 50 << 1;
        QTest::newRow("a page less one") << kRows - 998 << 64 << 999;
        QTest::newRow("a page") << kRows - 999 << 1000 << 1000;
        QTest::newRow("a page and one") << kRows - 1000 << 256 << 1001;
        QTest::newRow("all, small batches") << 1 << 37 << kRows;
        QTest::newRow("all, large batches") << 1 << 4096 << kRows;
    }
    void givesWhatAQueryGives()
    {
        QFETCH(int, from);
        QFETCH(int, batch);
        QFETCH(int, rows);
        Database &d = m_site->main();
        // A question mark inside a quoted text is text, not a value.
        const QString sql =
            QStringLiteral("SELECT RowSN, Radif, Sharh, Mablagh, Tarikh, 'a ? b' AS Mark FROM tTestList"
                           " WHERE Radif >= ? AND RowSN > ? AND (Sharh IS NULL OR Sharh LIKE ?) ORDER BY Radif");
        const QVariantList params{from, key(u"0.5"), QStringLiteral("رديف%")};
        Cursor c(d, sql, params);
        QCOMPARE(c.columns().size(), 6);
        QCOMPARE(c.columns().at(1).toLower(), QStringLiteral("radif"));
        const QList<QVariantList> got = readAll(c, batch);
        QVERIFY(c.atEnd());
        QCOMPARE(got.size(), rows);
        QCOMPARE(got, rowsOf(d.query(sql, params)));
        if (rows > 0) {
            QCOMPARE(got.first().at(1).toInt(), from);
            QCOMPARE(got.last().at(1).toInt(), kRows);
            QCOMPARE(got.first().at(5).toString(), QStringLiteral("a ? b"));
        }
        // Nothing more after the end.
        QList<QVariantList> more;
        QCOMPARE(c.fetch(10, more), 0);
        QVERIFY(more.isEmpty());
        QVERIFY(serverCursors(d) == 0);
    }

    // A list kept on screen reads its rows in blocks as the server sent
    // them, each page twice the one before (1,000 rows, then the remaining
    // 1,500 of a page of 2,000); the blocks, converted after the cursor was
    // closed, give every row in order as a plain query does.
    void blocksAcrossGrowingPages()
    {
        Database &d = m_site->main();
        const QString sql = QStringLiteral("SELECT RowSN, Radif, Sharh, Mablagh, Tarikh FROM tTestList ORDER BY Radif");
        Cursor c(d, sql);
        if (!c.readsInBlocks())
            QSKIP("SQLite steps its statement: there are no pages");
        QList<std::shared_ptr<const RowBlock>> kept;
        QList<int> pageEnds;
        int read = 0;
        while (const std::shared_ptr<const RowBlock> block = c.fetchBlock(400)) {
            QVERIFY(block->count() > 0 && block->count() <= 400);
            read += block->count();
            kept << block;
            if (block->count() < 400)
                pageEnds << read;
        }
        QVERIFY(c.atEnd());
        QCOMPARE(pageEnds, (QList<int>{1000, kRows}));
        QCOMPARE(serverCursors(d), 0);
        QList<QVariantList> got;
        for (const std::shared_ptr<const RowBlock> &block : std::as_const(kept))
            for (int i = 0; i < block->count(); ++i)
                got << block->row(i);
        QCOMPARE(got, rowsOf(d.query(sql)));
    }

    // A reader in the middle of its list while the same connection writes,
    // commits and reads other things.
    void otherWorkBetweenBatches()
    {
        Database &d = m_site->main();
        d.exec(QStringLiteral("DELETE FROM tTestOther"));
        Cursor c(d, QStringLiteral("SELECT Radif FROM tTestList ORDER BY Radif"));
        QList<QVariantList> rows;
        QCOMPARE(c.fetch(10, rows), 10);
        for (int i = 0; i < 3; ++i) {
            Transaction t(d);
            d.exec(QStringLiteral("INSERT INTO tTestOther (Mark) VALUES (?)"), {i});
            t.commit();
        }
        {
            // A transaction that is rolled back.
            Transaction t(d);
            d.exec(QStringLiteral("INSERT INTO tTestOther (Mark) VALUES (9)"));
        }
        QCOMPARE(d.scalar(QStringLiteral("SELECT COUNT(*) FROM tTestOther")).toInt(), 3);
        QCOMPARE(c.fetch(1500, rows), 1500);
        QCOMPARE(d.scalar(QStringLiteral("SELECT MAX(Radif) FROM tTestList")).toInt(), kRows);
        rows += readAll(c, 700);
        QCOMPARE(rows.size(), kRows);
        for (int i = 0; i < rows.size(); ++i)
            QCOMPARE(rows.at(i).at(0).toInt(), i + 1);
    }

    // Opened inside a transaction, the rows are read all the same, before
    // and after it ends.
    void insideATransaction()
    {
        Database &d = m_site->main();
        QList<QVariantList> rows;
        std::unique_ptr<Cursor> c;
        {
            Transaction t(d);
            c = std::make_unique<Cursor>(
                d, QStringLiteral("SELECT Radif FROM tTestList WHERE Radif <= ? ORDER BY Radif"), QVariantList{1200});
            QCOMPARE(c->fetch(100, rows), 100);
            t.commit();
        }
        rows += readAll(*c, 500);
        QCOMPARE(rows.size(), 1200);
        QCOMPARE(rows.last().at(0).toInt(), 1200);
    }

    // A reader dropped or closed half-way leaves no cursor on the server.
    void nothingLeftBehind()
    {
        Database &d = m_site->main();
        {
            Cursor c(d, QStringLiteral("SELECT Radif FROM tTestList ORDER BY Radif"));
            QList<QVariantList> rows;
            QCOMPARE(c.fetch(10, rows), 10);
            if (m_site->isPostgres())
                QCOMPARE(serverCursors(d), 1);
        }
        QCOMPARE(serverCursors(d), 0);
        Cursor c(d, QStringLiteral("SELECT Radif FROM tTestList ORDER BY Radif"));
        QList<QVariantList> rows;
        QCOMPARE(c.fetch(10, rows), 10);
        c.close();
        QVERIFY(c.atEnd());
        QCOMPARE(c.fetch(10, rows), 0);
        QCOMPARE(serverCursors(d), 0);
    }

    // A query the engine refuses is an error of the database layer, and the
    // connection goes on.
    void refusedQuery()
    {
        Database &d = m_site->main();
        QVERIFY_THROWS_EXCEPTION(DbError, Cursor(d, QStringLiteral("SELECT NoSuchColumn FROM tTestList")));
        QCOMPARE(d.scalar(QStringLiteral("SELECT COUNT(*) FROM tTestList")).toInt(), kRows);
        QCOMPARE(serverCursors(d), 0);
    }

    // The server ends the session between two batches: the next batch is a
    // lost connection, told as such, and the connection is opened again for
    // what follows.
    void sessionEndedBetweenBatches()
    {
        if (!m_site->isPostgres())
            QSKIP("a SQLite connection has no server to end it");
        auto d = m_site->open();
        Cursor c(*d, QStringLiteral("SELECT Radif FROM tTestList ORDER BY Radif"));
        QList<QVariantList> rows;
        QCOMPARE(c.fetch(1200, rows), 1200); // into the second page
        const int pid = d->scalar(QStringLiteral("SELECT pg_backend_pid()")).toInt();
        QVERIFY(testsupport::endServerSession(m_site->main(), pid));
        try {
            readAll(c, 1000);
            QFAIL("the rest of the list was read from an ended session");
        } catch (const DbError &e) {
            QVERIFY(e.isConnectionLost());
        }
        QVERIFY(c.atEnd());
        QCOMPARE(d->scalar(QStringLiteral("SELECT COUNT(*) FROM tTestList")).toInt(), kRows);
    }

    // The `?` placeholders as the server's protocol numbers them.
    void placeholdersNumbered_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("numbered");
        QTest::newRow("plain") << "SELECT a FROM t WHERE b = ? AND c = ?"
                               << "SELECT a FROM t WHERE b = $1 AND c = $2";
        QTest::newRow("quoted text") << "SELECT 'is it?' FROM t WHERE b = ?"
                                     << "SELECT 'is it?' FROM t WHERE b = $1";
        QTest::newRow("doubled quote") << "SELECT 'it''s ?', ? FROM t"
                                       << "SELECT 'it''s ?', $1 FROM t";
        QTest::newRow("quoted name") << "SELECT \"a?\" FROM t WHERE b = ?"
                                     << "SELECT \"a?\" FROM t WHERE b = $1";
        QTest::newRow("line comment") << "SELECT a -- why?\nFROM t WHERE b = ?"
                                      << "SELECT a -- why?\nFROM t WHERE b = $1";
        QTest::newRow("block comment") << "SELECT /* ? */ a FROM t WHERE b = ?"
                                       << "SELECT /* ? */ a FROM t WHERE b = $1";
        QTest::newRow("persian text") << "SELECT a FROM t WHERE b = 'كالا؟' AND c = ?"
                                      << "SELECT a FROM t WHERE b = 'كالا؟' AND c = $1";
    }
    // A list read anywhere: its first rows come before the server made the
    // rest; a list whose rows cost their time one by one (a column of its
    // own read per row) is counted without them (a row further on that the
    // server cannot make fails only when it is read, or read past);
    // counted, every run of rows reads as a plain query gives it.
    void aListGivesItsFirstRowsBeforeTheRestIsMade()
    {
        if (!m_site->isPostgres())
            QSKIP("SQLite steps its statement as rows are asked for");
        Database &d = m_site->main();
        {
            // The count is taken beside the list only when no write ended on
            // the server while the two were declared (a write to any of its
            // databases moves the snapshot on); otherwise the list is counted
            // by moving through it, as far as the row that cannot be made. A
            // busy server (other tests at work) is given more tries.
            std::unique_ptr<Cursor> list;
            int counted = -1;
            for (int attempt = 0; attempt < 50 && counted < 0; ++attempt) {
                list = std::make_unique<Cursor>(
                    d,
                    QStringLiteral("SELECT g, (SELECT COUNT(*) FROM generate_series(1, 1000 + g % 2)) AS Kar,"
                                   " 100 / (25000 - g) AS Sahm FROM generate_series(1, 30000) AS g"),
                    QVariantList{}, Cursor::Reach::Anywhere);
                const std::shared_ptr<const RowBlock> first = list->fetchBlock(100);
                QVERIFY(first);
                QCOMPARE(first->value(0, 0).toInt(), 1);
                QCOMPARE(first->value(99, 0).toInt(), 100);
                QVERIFY(list->countable());
                try {
                    counted = list->count();
                } catch (const DbError &) {
                }
            }
            QCOMPARE(counted, 30000);
            Cursor &c = *list;
            const std::shared_ptr<const RowBlock> before = c.fetchAt(2990, 9);
            QVERIFY(before);
            QCOMPARE(before->value(8, 0).toInt(), 2999);
            QCOMPARE(before->value(8, 1).toInt(), 1001);
            QVERIFY_THROWS_EXCEPTION(DbError, c.fetchAt(29990, 5));
        }
        // The connection and the lists after it go on.
        QCOMPARE(d.scalar(QStringLiteral("SELECT COUNT(*) FROM tTestList")).toInt(), kRows);
        const QString sql = QStringLiteral("SELECT RowSN, Radif, Sharh, Mablagh FROM tTestList ORDER BY Radif");
        Cursor c(d, sql, {}, Cursor::Reach::Anywhere);
        QVERIFY(c.fetchBlock(10));
        QCOMPARE(c.rowCount(), -1);
        QCOMPARE(c.count(), kRows);
        const QList<QVariantList> all = rowsOf(d.query(sql));
        for (const int from : {kRows - 5, 0, 1234}) {
            const std::shared_ptr<const RowBlock> run = c.fetchAt(from, 5);
            QVERIFY(run);
            QCOMPARE(run->count(), 5);
            for (int i = 0; i < 5; ++i)
                QCOMPARE(run->row(i), all.at(from + i));
        }
    }

    // While a list holds its read transaction, the connection's writes,
    // in a transaction or not, are saved when they end: another workstation
    // sees them at once; and the list reads on.
    void writesBesideAnOpenListAreSavedAtOnce()
    {
        if (!m_site->isPostgres())
            QSKIP("a SQLite list holds no transaction");
        Database &d = m_site->main();
        d.exec(QStringLiteral("DELETE FROM tTestOther"));
        const std::unique_ptr<Database> other = m_site->open();
        const QString sql = QStringLiteral("SELECT Radif FROM tTestList ORDER BY Radif");
        Cursor c(d, sql, {}, Cursor::Reach::Anywhere);
        QVERIFY(c.fetchBlock(10));
        d.exec(QStringLiteral("INSERT INTO tTestOther (Mark) VALUES (?)"), {1});
        QCOMPARE(other->scalar(QStringLiteral("SELECT COUNT(*) FROM tTestOther")).toInt(), 1);
        {
            Transaction t(d);
            d.exec(QStringLiteral("INSERT INTO tTestOther (Mark) VALUES (?)"), {2});
            t.commit();
        }
        QCOMPARE(other->scalar(QStringLiteral("SELECT COUNT(*) FROM tTestOther")).toInt(), 2);
        QCOMPARE(c.count(), kRows);
        const std::shared_ptr<const RowBlock> last = c.fetchAt(kRows - 1, 1);
        QVERIFY(last);
        QCOMPARE(last->value(0, 0).toInt(), kRows);
        QCOMPARE(d.scalar(QStringLiteral("SELECT COUNT(*) FROM tTestOther")).toInt(), 2);
    }

    // A list counts the rows it reads: another workstation's rows saved
    // after the list was declared, added or deleted, are neither counted nor
    // read (the list's last rows are its own), whether it is counted beside
    // itself (its rows cost their time one by one) or, the server having
    // moved on meanwhile, by moving through itself; a list declared after
    // them counts them.
    void aListCountsTheRowsItReads()
    {
        if (!m_site->isPostgres())
            QSKIP("SQLite steps its statement as rows are asked for");
        Database &main = m_site->main();
        main.exec(QStringLiteral("CREATE TABLE tTestCounted (Radif INTEGER NOT NULL PRIMARY KEY)"));
        const auto drop = qScopeGuard([&main] { main.exec(QStringLiteral("DROP TABLE tTestCounted")); });
        main.exec(QStringLiteral("INSERT INTO tTestCounted (Radif) SELECT Radif FROM tTestList"));
        main.exec(QStringLiteral("ANALYZE tTestCounted"));
        const std::unique_ptr<Database> d = m_site->open();
        const std::unique_ptr<Database> other = m_site->open();
        // Rows that cost their time one by one.
        const QString sql =
            QStringLiteral("SELECT Radif, (SELECT COUNT(*) FROM generate_series(1, 1000 + Radif % 2)) AS Kar"
                           " FROM tTestCounted ORDER BY Radif");
        Cursor c(*d, sql, {}, Cursor::Reach::Anywhere);
        QCOMPARE(c.fetchBlock(10)->value(9, 0).toInt(), 10);
        {
            Transaction t(*other);
            other->exec(QStringLiteral("DELETE FROM tTestCounted WHERE Radif > ?"), {2000});
            other->exec(
                QStringLiteral("INSERT INTO tTestCounted (Radif) SELECT Radif + ? FROM tTestList WHERE Radif <= ?"),
                {3000, 300});
            t.commit();
        }
        QCOMPARE(c.count(), kRows);
        const std::shared_ptr<const RowBlock> last = c.fetchAt(kRows - 11, 10);
        QVERIFY(last);
        QCOMPARE(last->count(), 10);
        for (int i = 0; i < 10; ++i)
            QCOMPARE(last->value(i, 0).toInt(), kRows - 10 + i);

        Cursor after(*d, QStringLiteral("SELECT Radif FROM tTestCounted ORDER BY Radif"), {}, Cursor::Reach::Anywhere);
        QVERIFY(after.fetchBlock(10));
        QCOMPARE(after.count(), 2300);
        QCOMPARE(after.fetchAt(2299, 1)->value(0, 0).toInt(), 3300);
    }

    // A list whose rows cost their time one by one, however it closes: its
    // count is the rows it reads, its last row the last one counted.
    void aCountedListEndsWhereItsRowsEnd_data()
    {
        QTest::addColumn<QString>("closing");
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("last");
        QTest::newRow("ordered") << QStringLiteral("ORDER BY g DESC") << 10000 << 1;
        QTest::newRow("ordered, limited") << QStringLiteral("ORDER BY g DESC LIMIT 7000") << 7000 << 3001;
        QTest::newRow("ordered, from an offset") << QStringLiteral("ORDER BY g OFFSET 2000") << 8000 << 10000;
        QTest::newRow("limited") << QStringLiteral("WHERE g > ? LIMIT 4000") << 4000 << -1;
        QTest::newRow("a closing comment") << QStringLiteral("ORDER BY g -- the last line\n") << 10000 << 10000;
        QTest::newRow("a closing semicolon") << QStringLiteral("ORDER BY g;") << 10000 << 10000;
        // No count beside it (the statement is refused as a table): counted
        // by running through it.
        QTest::newRow("a closing semicolon, then a comment")
            << QStringLiteral("WHERE g > ?; -- the last line") << 10000 << -1;
    }
    void aCountedListEndsWhereItsRowsEnd()
    {
        if (!m_site->isPostgres())
            QSKIP("SQLite steps its statement as rows are asked for");
        QFETCH(QString, closing);
        QFETCH(int, rows);
        QFETCH(int, last);
        Database &main = m_site->main();
        if (main.scalar(QStringLiteral("SELECT COUNT(*) FROM pg_class WHERE relname = 'ttestordered'")).toInt() == 0) {
            main.exec(QStringLiteral("CREATE TABLE tTestOrdered (g INTEGER NOT NULL PRIMARY KEY)"));
            main.exec(QStringLiteral("INSERT INTO tTestOrdered (g) SELECT g FROM generate_series(1, 10000) AS g"));
            main.exec(QStringLiteral("ANALYZE tTestOrdered"));
        }
        const QVariantList values = closing.contains(u'?') ? QVariantList{0} : QVariantList{};
        Cursor c(main,
                 QStringLiteral("SELECT g, (SELECT COUNT(*) FROM generate_series(1, 200 + g % 2)) AS Kar"
                                " FROM tTestOrdered ")
                     + closing,
                 values, Cursor::Reach::Anywhere);
        QVERIFY(c.fetchBlock(10));
        QCOMPARE(c.count(), rows);
        const std::shared_ptr<const RowBlock> end = c.fetchAt(rows - 1, 5);
        QVERIFY(end);
        QCOMPARE(end->count(), 1);
        if (last > 0)
            QCOMPARE(end->value(0, 0).toInt(), last);
    }

    // A list of what only this connection sees, a temporary table of its
    // own session, shows its rows all the same.
    void aListShowsWhatOnlyItsConnectionSees()
    {
        if (!m_site->isPostgres())
            QSKIP("a SQLite list is read on its own connection");
        const std::unique_ptr<Database> d = m_site->open();
        d->exec(QStringLiteral("CREATE TEMP TABLE tTestOwnRows (Radif INTEGER NOT NULL)"));
        d->exec(QStringLiteral("INSERT INTO tTestOwnRows (Radif) SELECT Radif FROM tTestList WHERE Radif <= ?"), {30});
        {
            Cursor c(*d, QStringLiteral("SELECT Radif FROM tTestOwnRows ORDER BY Radif"), {}, Cursor::Reach::Anywhere);
            const std::shared_ptr<const RowBlock> rows = c.fetchBlock(100);
            QVERIFY(rows);
            QCOMPARE(rows->count(), 30);
            QCOMPARE(rows->value(29, 0).toInt(), 30);
        }
    }

    // The lists' read transaction lasts while a list there is open, and no
    // longer: closed or read to the end, the last one ends it.
    void noReadTransactionOutlivesItsLists()
    {
        if (!m_site->isPostgres())
            QSKIP("a SQLite list holds no transaction");
        const std::unique_ptr<Database> d = m_site->open();
        Database &watcher = m_site->main();
        const QString sql = QStringLiteral("SELECT Radif FROM tTestList WHERE Radif <= ? ORDER BY Radif");
        auto inTransaction = [&] {
            const QVariant pid = db::lists::sessionOf(*d).scalar(QStringLiteral("SELECT pg_backend_pid()"));
            return watcher.scalar(QStringLiteral("SELECT state FROM pg_stat_activity WHERE pid = ?"), {pid})
                .toString()
                .startsWith(QLatin1String("idle in transaction"));
        };
        auto a = std::make_unique<Cursor>(*d, sql, QVariantList{kRows}, Cursor::Reach::Anywhere);
        Cursor b(*d, sql, QVariantList{1500}, Cursor::Reach::Anywhere);
        QVERIFY(a->fetchBlock(10));
        QVERIFY(b.fetchBlock(10));
        QVERIFY(inTransaction());
        a.reset();
        QVERIFY(inTransaction());
        while (b.fetchBlock(1000)) {
        }
        QVERIFY(b.atEnd());
        QVERIFY(!inTransaction());
    }

    // The list session lost (the server ended it): a list opened after it
    // reads on a new one, set as the first was (the lock wait, reading
    // only, the user named to the server); a list open before cannot read
    // on from where it stood (its rows went with the session) and says it
    // is to be read again from its top.
    void aListSessionOpenedAgainIsSetAsBefore()
    {
        if (!m_site->isPostgres())
            QSKIP("a SQLite list is read on its own connection");
        const std::unique_ptr<Database> d = m_site->open();
        d->setSession(Session{7, 0, {}});
        const QString sql = QStringLiteral("SELECT Radif FROM tTestList ORDER BY Radif");
        Cursor before(*d, sql, {}, Cursor::Reach::Anywhere);
        QCOMPARE(before.fetchBlock(1000)->count(), 1000);
        const int pid = listSessionPid(*d);
        QVERIFY(testsupport::endServerSession(m_site->main(), pid));

        Cursor after(*d, sql, {}, Cursor::Reach::Anywhere);
        QCOMPARE(after.fetchBlock(10)->value(9, 0).toInt(), 10);
        Database &session = db::lists::sessionOf(*d);
        QVERIFY(listSessionPid(*d) != pid);
        const RecordSet settings = session.query(QStringLiteral(
            "SELECT current_setting('lock_timeout') AS LockWait,"
            " current_setting('default_transaction_read_only') AS ReadOnly,"
            " (SELECT setting FROM pg_settings WHERE name = 'idle_in_transaction_session_timeout') AS Quiet,"
            " current_setting('application_name') AS Named, current_setting('jit') AS Compiled"));
        QCOMPARE(settings.text(0, u"LockWait"), QStringLiteral("%1s").arg(m_site->server().lockWaitSeconds));
        QCOMPARE(settings.text(0, u"ReadOnly"), QStringLiteral("on"));
        QCOMPARE(settings.text(0, u"Quiet"), QString::number(db::lists::quietSeconds() * 1000));
        QCOMPARE(settings.text(0, u"Named"), QStringLiteral("kelvandar u7"));
        // Statements are never compiled to machine code, on the list session
        // as on its owner: compiling costs a user's report more than it saves.
        QCOMPARE(settings.text(0, u"Compiled"), QStringLiteral("off"));
        QCOMPARE(d->scalar(QStringLiteral("SELECT current_setting('jit')")).toString(), QStringLiteral("off"));

        QVERIFY(readsAgain([&] { before.fetchBlock(5); }));
        QVERIFY(before.atEnd());
        QCOMPARE(after.count(), kRows);
        QCOMPARE(after.fetchAt(kRows - 1, 1)->value(0, 0).toInt(), kRows);
    }

    // A list left unread past the session's quiet limit lets its read
    // transaction go: another workstation's change of the table's layout
    // waits no longer than that. The rows the list had not read went with
    // the transaction: whatever was saved meanwhile, the user never sees a
    // row twice or misses one. Read on in order or anywhere once counted,
    // the list says it is to be read again from its top, and read again it
    // shows the table as it is now.
    void aListLeftUnreadIsReadAgainFromItsTop_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<bool>("counted");
        for (const char *change :
             {"nothing", "7 rows added before where it stood", "7 rows deleted before where it stood", "its layout"}) {
            QTest::addRow("%s, read on in order", change) << QString::fromLatin1(change) << false;
            QTest::addRow("%s, counted", change) << QString::fromLatin1(change) << true;
        }
    }
    void aListLeftUnreadIsReadAgainFromItsTop()
    {
        if (!m_site->isPostgres())
            QSKIP("a SQLite list holds no transaction");
        QFETCH(QString, change);
        QFETCH(bool, counted);
        Database &main = m_site->main();
        main.exec(QStringLiteral("CREATE TABLE tTestQuiet (Radif INTEGER NOT NULL, Sharh VARCHAR(20))"));
        const auto drop = qScopeGuard([&main] { main.exec(QStringLiteral("DROP TABLE tTestQuiet")); });
        main.exec(QStringLiteral("INSERT INTO tTestQuiet (Radif, Sharh) SELECT Radif * 10, 'a' FROM tTestList"));
        const int quiet = 1;
        db::lists::setQuietSeconds(quiet);
        const auto restore = qScopeGuard([] { db::lists::setQuietSeconds(db::lists::kQuietSeconds); });
        const std::unique_ptr<Database> d = m_site->open();
        // Ordered by a column that is not unique: rows of one value may come
        // in any order from one reading to the next.
        const QString sql = QStringLiteral("SELECT Radif, Sharh FROM tTestQuiet ORDER BY Sharh");
        auto list = std::make_unique<Cursor>(*d, sql, QVariantList{}, Cursor::Reach::Anywhere);
        QList<int> seen;
        const std::shared_ptr<const RowBlock> first = list->fetchBlock(1000);
        for (int i = 0; i < first->count(); ++i)
            seen << first->value(i, 0).toInt();
        if (counted)
            QCOMPARE(list->count(), kRows);
        const int pid = listSessionPid(*d);

        const std::unique_ptr<Database> other = m_site->open();
        if (change == QLatin1String("its layout")) {
            // Waits for the list's transaction at most its quiet limit.
            other->exec(QStringLiteral("SET lock_timeout = %1").arg(quiet * 1000 + 4000));
            other->exec(QStringLiteral("ALTER TABLE tTestQuiet ADD COLUMN Tozih VARCHAR(20)"));
        } else {
            QVERIFY(sessionEnds(pid));
            if (change.contains(QLatin1String("added")))
                other->exec(QStringLiteral("INSERT INTO tTestQuiet (Radif, Sharh) SELECT Radif * 10 - 5, 'a'"
                                           " FROM tTestList WHERE Radif <= 7"));
            else if (change.contains(QLatin1String("deleted")))
                other->exec(QStringLiteral("DELETE FROM tTestQuiet WHERE Radif <= 70"));
        }
        QCOMPARE(main.scalar(QStringLiteral("SELECT COUNT(*) FROM pg_stat_activity WHERE pid = ?"), {pid}).toInt(), 0);
        QList<int> now;
        const RecordSet stored = main.query(QStringLiteral("SELECT Radif FROM tTestQuiet ORDER BY Radif"));
        for (int r = 0; r < stored.rowCount(); ++r)
            now << stored.value(r, 0).toInt();

        // The user reads on: the rows he is shown are the table's, each once,
        // or the list says it is read again.
        bool again = false;
        try {
            if (counted) {
                for (int from = 1000; from < list->rowCount(); from += 700) {
                    const std::shared_ptr<const RowBlock> run = list->fetchAt(from, 700);
                    QVERIFY(run);
                    for (int i = 0; i < run->count(); ++i)
                        seen << run->value(i, 0).toInt();
                }
            } else {
                while (const std::shared_ptr<const RowBlock> block = list->fetchBlock(700))
                    for (int i = 0; i < block->count(); ++i)
                        seen << block->value(i, 0).toInt();
            }
        } catch (const DbError &e) {
            QVERIFY2(ServerCursor::isListToReadAgain(e), qPrintable(e.message()));
            again = true;
        }
        if (!again) {
            std::sort(seen.begin(), seen.end());
            QCOMPARE(seen, now);
            return;
        }

        // Read again from its top, on a new session: the table as it is.
        list = std::make_unique<Cursor>(*d, sql, QVariantList{}, Cursor::Reach::Anywhere);
        QList<int> fresh;
        while (const std::shared_ptr<const RowBlock> block = list->fetchBlock(1000))
            for (int i = 0; i < block->count(); ++i)
                fresh << block->value(i, 0).toInt();
        std::sort(fresh.begin(), fresh.end());
        QCOMPARE(fresh, now);
    }

    void placeholdersNumbered()
    {
        QFETCH(QString, sql);
        QFETCH(QString, numbered);
        QCOMPARE(QString::fromUtf8(ServerCursor::numberedPlaceholders(sql)), numbered);
    }

private:
    // Whether `read` fails as a list that is to be read again from its top.
    static bool readsAgain(const std::function<void()> &read)
    {
        try {
            read();
        } catch (const DbError &e) {
            return ServerCursor::isListToReadAgain(e);
        }
        return false;
    }

    // Whether the server ends the session `pid` (at most 30 s).
    bool sessionEnds(int pid)
    {
        QDeadlineTimer deadline(30000);
        while (!deadline.hasExpired()) {
            if (m_site->main()
                    .scalar(QStringLiteral("SELECT COUNT(*) FROM pg_stat_activity WHERE pid = ?"), {pid})
                    .toInt()
                == 0)
                return true;
            QThread::msleep(50);
        }
        return false;
    }

    // The server's process of the list session of `d`.
    static int listSessionPid(Database &d)
    {
        return db::lists::sessionOf(d).scalar(QStringLiteral("SELECT pg_backend_pid()")).toInt();
    }

    // The cursors the server holds for this connection's session.
    static int serverCursors(Database &d)
    {
        if (d.engine() != Engine::PostgreSQL)
            return 0;
        return d.scalar(QStringLiteral("SELECT COUNT(*) FROM pg_cursors WHERE is_holdable")).toInt();
    }

    std::unique_ptr<testsupport::TestDb> m_site;
};

QTEST_MAIN(TestCursor)
#include "tst_cursor.moc"
