// A lost or unreachable database, as the database layer meets it: which
// failures mean a lost connection and what the user reads then; a session
// the server ended is reopened with its settings and a call that cannot have
// saved anything is repeated once, while a call lost in its transaction or
// at its commit is not; an unreachable server, a missing SQLite file and a
// locked database are told in Persian and the engine's words go to the log.
// (The server restarting under many workstations: tst_serverloss.)

#include "support/ServerSessions.h"
#include "support/TestDb.h"
#include "support/TestTables.h"

#include "db/Keys.h"
#include "db/Procedures.h"
#include "platform/rowkit/Connection.h"

#include <QDeadlineTimer>
#include <QMutex>
#include <QThread>
#include <QtTest>

using namespace db;

namespace {

// The bool exists so that the call can run as a namespace-scope initialiser, before main and so
// before a test opens its database.
const bool testTables = testsupport::declareTestTables({"tTestMark"});

// Written out here, unlike the other expected messages, which are asked of DbError; a change of
// this wording in the program has to be made here too.
const QString kBusy = QStringLiteral("پايگاه داده در دست كار ديگري است؛ لحظه اي بعد دوباره سعي كنيد");

// Where the test ends the procedure's own session; set by the test.
std::function<void()> g_insideCall, g_beforeCommit;

// Writes two marks; the test may end the session between them or after them.
const bool registered =
    Procedures::add({QStringLiteral("_sp_Test_TwoMarks"), {QStringLiteral("Mark")}, {}, [](ProcedureContext &c) {
                         // With the session ended right after this insert, the mark must vanish
                         // with the transaction; a mark left over would show half a call saved.
                         c.db().exec(QStringLiteral("INSERT INTO tTestMark (Mark) VALUES (?)"), {c.integer(u"Mark")});
                         if (g_insideCall)
                             g_insideCall();
                         // In the "inside" case this is the first statement to meet the ended
                         // session.
                         c.db().exec(QStringLiteral("INSERT INTO tTestMark (Mark) VALUES (?)"), {c.integer(u"Mark")});
                         // Runs after both inserts but before the body returns, so the commit that
                         // follows is the step that finds the session gone.
                         if (g_beforeCommit)
                             g_beforeCommit();
                     }});

// Looks for the letters a to z in either case; digits, punctuation and Persian letters pass. It
// shows whether an engine's English words have slipped into a message meant for the user.
bool hasLatin(const QString &text)
{
    for (const QChar c : text)
        if ((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'))
            return true;
    return false;
}

} // namespace

class TestConnectionLoss : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        m_db = std::make_unique<testsupport::TestDb>(false);
        m_db->main().exec(QStringLiteral("CREATE TABLE tTestMark (Mark INTEGER NOT NULL)"));
        // The hook captures this test object, so it must be taken off before the object goes. The
        // lock lets lines come from another thread while a test counts them.
        Database::setFailureLog([this](const QString &line) {
            QMutexLocker l(&m_logLock);
            m_log << line;
        });
    }
    // The hook goes first, so that closing the database cannot write to the log through it.
    void cleanupTestCase()
    {
        Database::setFailureLog({});
        m_db.reset();
    }
    // Qt Test runs this before each test function and each data row. The hooks are emptied so that
    // a closure holding an earlier session's pid cannot fire, and the log is cleared last, so
    // lines caused by the DELETE are not counted either.
    void init()
    {
        g_insideCall = {};
        g_beforeCommit = {};
        m_db->main().exec(QStringLiteral("DELETE FROM tTestMark"));
        QMutexLocker l(&m_logLock);
        m_log.clear();
    }

    // Each row pairs an engine's code and words with the one meaning they must be read as; the
    // test derives every expected flag from that word.
    void failuresAreTold_data()
    {
        QTest::addColumn<bool>("sqlite");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("meaning"); // lost, busy, held, full, readonly, cancelled or other
        // Rows with an empty code check that the text alone is enough to tell a lost connection;
        // the row "other failure without a code" is their counterpart, where the text must not be
        // taken for one.
        const auto pg = [](const char *name, const char *code, const char *text, const char *meaning) {
            QTest::newRow(name) << false << QString::fromLatin1(code) << QString::fromLatin1(text)
                                << QString::fromLatin1(meaning);
        };
        pg("pg: connection failure", "08006", "ERROR:  connection failure", "lost");
        pg("pg: ended by an administrator", "57P01", "FATAL:  terminating connection due to administrator command",
           "lost");
        pg("pg: server crashed", "57P02", "FATAL:  terminating connection because of crash of another server process",
           "lost");
        pg("pg: server starting", "57P03", "FATAL:  the database system is starting up", "lost");
        pg("pg: server closed the connection", "",
           "server closed the connection unexpectedly\n\tThis probably means the server terminated abnormally", "lost");
        pg("pg: no connection", "", "no connection to the server", "lost");
        pg("pg: refused", "", "connection to server at \"127.0.0.1\", port 1 failed: Connection refused", "lost");
        pg("pg: send failed", "", "could not send data to server: Broken pipe", "lost");
        // "busy" and "held" both count as busy, but only a wait for a lock that ran out is "held",
        // with its own message; a deadlock or a failed serialization gets the general busy text.
        pg("pg: deadlock", "40P01", "ERROR:  deadlock detected", "busy");
        pg("pg: lock wait ran out", "55P03", "ERROR:  canceling statement due to lock timeout", "held");
        pg("pg: serialization", "40001", "ERROR:  could not serialize access due to concurrent update", "busy");
        pg("pg: disk full", "53100", "ERROR:  could not extend file \"base/1/2\": No space left on device", "full");
        pg("pg: read-only transaction", "25006", "ERROR:  cannot execute INSERT in a read-only transaction",
           "readonly");
        pg("pg: read stopped", "57014", "ERROR:  canceling statement due to user request", "cancelled");
        pg("pg: other failure without a code", "", "ERROR:  something else went wrong", "other");
        pg("pg: unique", "23505", "ERROR:  duplicate key value violates unique constraint \"x\"", "other");
        const auto lite = [](const char *name, int code, const char *text, const char *meaning) {
            QTest::newRow(name) << true << QString::number(code) << QString::fromLatin1(text)
                                << QString::fromLatin1(meaning);
        };
        lite("sqlite: cannot open", 14, "unable to open database file", "lost");
        lite("sqlite: disk I/O", 10, "disk I/O error", "lost");
        lite("sqlite: not a database", 26, "file is not a database", "lost");
        // SQLite's extended codes carry the primary code in the low byte: 1032 is 4 * 256 + 8, so
        // its primary code is 8, the same as the read-only rows below, and so is its text. Only
        // the full code tells a moved file, which counts as lost, from a read-only one.
        lite("sqlite: file moved", 1032, "attempt to write a readonly database", "lost");
        lite("sqlite: locked", 5, "database is locked", "held");
        lite("sqlite: table locked", 6, "database table is locked", "held");
        // 261 is 256 + 5, an extended form of code 5, and must be read like the plain "locked"
        // row.
        lite("sqlite: busy recovery", 261, "database is locked", "held");
        lite("sqlite: read stopped", 9, "interrupted", "cancelled");
        lite("sqlite: disk full", 13, "database or disk is full", "full");
        lite("sqlite: read-only file", 8, "attempt to write a readonly database", "readonly");
        // 264 is 256 + 8 and stays "readonly", unlike 1032, which has the same low byte.
        lite("sqlite: read-only, no lock", 264, "attempt to write a readonly database", "readonly");
        lite("sqlite: unique", 2067, "UNIQUE constraint failed: t.a", "other");
    }
    // Builds the error from the raw code and text without a database, then checks each flag, the
    // refusal kind and the message. For instance 23505 is "other": not lost, not busy, no site
    // failure, and its kind is Rule.
    void failuresAreTold()
    {
        QFETCH(bool, sqlite);
        QFETCH(QString, code);
        QFETCH(QString, text);
        QFETCH(QString, meaning);
        const Engine engine = sqlite ? Engine::SQLite : Engine::PostgreSQL;
        const DbError e = DbError::fromEngine(engine, code, text);
        const bool held = meaning == QLatin1String("held");
        const bool full = meaning == QLatin1String("full"), readOnly = meaning == QLatin1String("readonly");
        QCOMPARE(e.isConnectionLost(), meaning == QLatin1String("lost"));
        QCOMPARE(e.isBusy(), meaning == QLatin1String("busy") || held);
        QCOMPARE(e.isHeldElsewhere(), held);
        QCOMPARE(e.isStorageFailure(), full || readOnly);
        // True for five of the seven meanings: lost, busy, held, full and readonly. A cancelled
        // read and a refused statement are not the site's trouble.
        QCOMPARE(e.isSiteFailure(), meaning != QLatin1String("other") && meaning != QLatin1String("cancelled"));
        QCOMPARE(e.isCancelled(), meaning == QLatin1String("cancelled"));
        // The kind a screen decides on: the site's connection or storage,
        // data held elsewhere, or (the rest) the refusing rule's.
        const RefusalKind kind = meaning == QLatin1String("lost") || full || readOnly ? RefusalKind::Connection
            : meaning == QLatin1String("busy") || held                                ? RefusalKind::Lock
                                                                                      : RefusalKind::Rule;
        QCOMPARE(int(e.refusal()), int(kind));
        // A cancelled read has no refusal kind of its own and falls under Rule above, so it is
        // recognised by isCancelled and its message.
        if (e.isCancelled())
            QCOMPARE(e.message(), DbError::cancelledMessage());
        // A code and text alone must not claim an unknown outcome, not even for a lost connection;
        // that depends on what was under way, as the tests below show.
        QVERIFY(!e.isOutcomeUnknown());
        if (meaning == QLatin1String("lost"))
            QCOMPARE(e.message(), DbError::noConnectionMessage(engine));
        if (meaning == QLatin1String("busy"))
            QCOMPARE(e.message(), kBusy);
        if (held)
            QCOMPARE(e.message(), DbError::heldElsewhereMessage());
        if (full)
            QCOMPARE(e.message(), DbError::diskFullMessage());
        if (readOnly)
            QCOMPARE(e.message(), DbError::readOnlyMessage());
        // The engine's words stay for the log.
        QVERIFY(!e.message().trimmed().isEmpty() && !hasLatin(e.message()));
        // The engine's text must come back unchanged, line breaks and tabs included.
        QCOMPARE(e.engineText(), text);
    }

    // Ends a connection's session from outside and checks that the next read gets a new session
    // with the same search path and user. Two homes are tried, so the path has to be the one that
    // connection had.
    void endedSessionIsReopenedAsItWas()
    {
        if (!m_db->isPostgres())
            QSKIP("a SQLite connection has no server to end it");
        const Session user{101, 23, Key::parse(u"1.111").value()};
        for (const QString &home : {QStringLiteral("Kelvandar"), QStringLiteral("Common")}) {
            auto d = m_db->open(home);
            d->setSession(user);
            // Taken before the session ends, as the values to compare with; asked afterwards, they
            // would already describe the reopened session.
            const QString path = d->scalar(QStringLiteral("SELECT current_setting('search_path')")).toString();
            const int before = d->scalar(QStringLiteral("SELECT pg_backend_pid()")).toInt();
            // Ended through the main connection, so d learns of the loss only from its own next
            // statement.
            QVERIFY(testsupport::endServerSession(m_db->main(), before));
            // A read outside a transaction is repeated on the reopened connection.
            const int after = d->scalar(QStringLiteral("SELECT pg_backend_pid()")).toInt();
            // Another backend pid proves that the read ran in a new session.
            QVERIFY(after != before && after > 0);
            QCOMPARE(d->scalar(QStringLiteral("SELECT current_setting('search_path')")).toString(), path);
            QCOMPARE(d->session().userId, 101);
            QVERIFY(d->isAlive());
        }
        // One loss and one reopening for each of the two homes. The counts are exact, so a
        // connection that was lost or reopened more often than needed fails here.
        QCOMPARE(logLines(QStringLiteral("connection lost")), 2);
        QCOMPARE(logLines(QStringLiteral("connection reopened")), 2);
        // The engine's words are in the log.
        QVERIFY(logLines(QStringLiteral("administrator command")) + logLines(QStringLiteral("server closed")) > 0);
    }

    void callLostOnItsWay_data()
    {
        QTest::addColumn<QString>("where");
        QTest::addColumn<bool>("saved");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("outcomeUnknown");
        // Lost before the call: its start fails, and is repeated.
        QTest::newRow("before the call") << "before" << true << QString() << false;
        // Lost between two statements: the server dropped the transaction;
        // nothing of it runs on a new connection.
        QTest::newRow("inside the transaction")
            << "inside" << false << DbError::noConnectionMessage(Engine::PostgreSQL) << false;
        // Lost with the commit under way: not repeated, the user checks.
        QTest::newRow("at the commit") << "commit" << false << DbError::outcomeUnknownMessage() << true;
    }
    // Ends the session at one of three points of a procedure call and checks what is reported and
    // what is in the table, then calls again on the same connection.
    void callLostOnItsWay()
    {
        QFETCH(QString, where);
        QFETCH(bool, saved);
        QFETCH(QString, message);
        QFETCH(bool, outcomeUnknown);
        if (!m_db->isPostgres())
            QSKIP("a SQLite connection has no server to end it");
        auto d = m_db->open();
        const int pid = d->scalar(QStringLiteral("SELECT pg_backend_pid()")).toInt();
        // Keeps the pid by value, so it ends this session and no later one. QVERIFY returns from
        // the enclosing function, here the lambda alone, which is why a failure in it does not
        // stop the test at once.
        const auto end = [this, pid] { QVERIFY(testsupport::endServerSession(m_db->main(), pid)); };
        if (where == QLatin1String("before"))
            end();
        else if (where == QLatin1String("inside"))
            g_insideCall = end;
        else
            g_beforeCommit = end;

        const ProcedureResult r =
            Procedures::call(*d, QStringLiteral("_sp_Test_TwoMarks"), {{QStringLiteral("Mark"), 7}});
        // Emptied before the second call, which would otherwise run the hook again for a session
        // that is already gone.
        g_insideCall = {};
        g_beforeCommit = {};
        QCOMPARE(r.ok, saved);
        QCOMPARE(r.error, message);
        // A call that succeeded may carry no failure; has_value is tested first, and such a call
        // counts as a known outcome.
        QCOMPARE(r.failure.has_value() && r.failure->isOutcomeUnknown(), outcomeUnknown);
        if (!saved)
            QCOMPARE(int(r.kind), int(RefusalKind::Connection));
        // Whole or nothing, and never twice.
        QCOMPARE(marks(), saved ? 2 : 0);

        // The next call works on the reopened connection.
        const ProcedureResult next =
            Procedures::call(*d, QStringLiteral("_sp_Test_TwoMarks"), {{QStringLiteral("Mark"), 8}});
        QVERIFY2(next.ok, qPrintable(next.error));
        // The second call adds its two marks: 2 + 2 = 4 after a saved call, 0 + 2 = 2 after a lost
        // one.
        QCOMPARE(marks(), saved ? 4 : 2);
        // A depth above 0 would mean that the lost call's transaction is still counted as open,
        // and later work would be nested in it.
        QCOMPARE(d->transactionDepth(), 0);
    }

    // A lone write may have been saved before its connection broke, so it is neither repeated, as
    // a read is, nor reported as failed: the caller is told that the outcome is unknown.
    void writeOutsideATransactionIsNotRepeated()
    {
        if (!m_db->isPostgres())
            QSKIP("a SQLite connection has no server to end it");
        auto d = m_db->open();
        QVERIFY(
            testsupport::endServerSession(m_db->main(), d->scalar(QStringLiteral("SELECT pg_backend_pid()")).toInt()));
        try {
            d->exec(QStringLiteral("INSERT INTO tTestMark (Mark) VALUES (1)"));
            QFAIL("a write on a lost connection was reported saved");
        } catch (const DbError &e) {
            QVERIFY(e.isOutcomeUnknown());
            QCOMPARE(e.message(), DbError::outcomeUnknownMessage());
        }
        // Here the session ended before the statement, so nothing was written; a count of 1 would
        // mean that the insert was repeated after all.
        QCOMPARE(marks(), 0);
        // The same connection object takes the next write and reports one row.
        QCOMPARE(d->exec(QStringLiteral("INSERT INTO tTestMark (Mark) VALUES (2)")), 1);
        QCOMPARE(marks(), 1);
    }

    void unreachableDatabaseIsToldPlainly()
    {
        // The server is not there, or the site's SQLite file is missing.
        ServerInfo away = m_db->server();
        // Stays empty for the check below: on SQLite it is the folder that lacks the site's file,
        // while on PostgreSQL it is not used for the connection.
        QTemporaryDir empty;
        if (m_db->isPostgres())
            away.port = 1;
        else
            away.folder = empty.path();
        try {
            Database::open(away, QStringLiteral("Kelvandar"));
            QFAIL("opened");
        } catch (const DbError &e) {
            QVERIFY(e.isConnectionLost());
            QCOMPARE(e.message(), DbError::noConnectionMessage(away.engine));
        }
        // No empty database is made in place of a missing one.
        QVERIFY(QDir(empty.path()).isEmpty());
        QVERIFY(logLines(QStringLiteral("not opened")) > 0);

        // The same failure through rowkit::Connection, which answers with false and LastError
        // where Database::open throws.
        rowkit::Connection c(away.serverText(), QStringLiteral("Kelvandar"), away.user, away.password);
        c.ConnectionTimeout = 5;
        QVERIFY(!c.OpenConnection());
        QCOMPARE(c.LastError(), DbError::noConnectionMessage(away.engine));
        QVERIFY(!c.IsAlive());
    }

    void lockedDatabaseIsToldPlainly()
    {
        // Another workstation holds the lock for longer than this one waits.
        ServerInfo impatient = m_db->server();
        // Shortens the wait for d alone, so the test meets the busy answer soon; the other
        // connections keep the site's setting.
        impatient.lockWaitSeconds = 1;
        auto d = Database::open(impatient, QStringLiteral("Kelvandar"));
        auto other = m_db->open();
        // The transaction is left open on purpose: the lock taken in it lasts until the rollback
        // below. PostgreSQL needs an explicit table lock, since two sessions can insert into one
        // table side by side, while on SQLite an uncommitted insert already keeps other writers
        // out.
        other->begin();
        if (m_db->isPostgres())
            other->exec(QStringLiteral("LOCK TABLE tTestMark IN ACCESS EXCLUSIVE MODE"));
        else
            other->exec(QStringLiteral("INSERT INTO tTestMark (Mark) VALUES (1)"));
        const ProcedureResult r =
            Procedures::call(*d, QStringLiteral("_sp_Test_TwoMarks"), {{QStringLiteral("Mark"), 3}});
        // Rolled back before anything is counted: on PostgreSQL the count in marks() would itself
        // wait for the table lock, and on SQLite this also removes the mark the other connection
        // inserted.
        other->rollback();
        QVERIFY(!r.ok);
        // Nobody of the program holds it: no user to name.
        QCOMPARE(r.error, DbError::heldElsewhereMessage());
        QCOMPARE(int(r.kind), int(RefusalKind::Lock));
        QVERIFY(logLines(QStringLiteral("busy")) > 0);
        QCOMPARE(marks(), 0);
        // The refused call must leave d usable: the same call passes now that the lock is gone.
        QVERIFY(Procedures::call(*d, QStringLiteral("_sp_Test_TwoMarks"), {{QStringLiteral("Mark"), 3}}).ok);
    }

private:
    // Counts through the main connection and not the one under test, so it sees what was really
    // committed and works while the other is lost.
    int marks() { return m_db->main().scalar(QStringLiteral("SELECT COUNT(*) FROM tTestMark")).toInt(); }

    // Counts lines, not occurrences: a line that holds the text twice adds one. Letter case is
    // ignored.
    int logLines(const QString &text)
    {
        QMutexLocker l(&m_logLock);
        int n = 0;
        for (const QString &line : std::as_const(m_log))
            n += line.contains(text, Qt::CaseInsensitive) ? 1 : 0;
        return n;
    }

    std::unique_ptr<testsupport::TestDb> m_db;
    // Guards m_log, which the failure hook writes and the tests read.
    QMutex m_logLock;
    QStringList m_log;
};

QTEST_MAIN(TestConnectionLoss)
#include "tst_connectionloss.moc"
