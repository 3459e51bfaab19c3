// The database layer on both engines: transactions, procedures, keys, exact
// numbers and schema upgrades.

#include "support/TestDb.h"
#include "support/TestTables.h"
#include "support/Workstation.h"

#include "db/Keys.h"
#include "db/Procedures.h"
#include "db/SchemaLoader.h"
#include "db/SqlFunctions.h"
#include "db/Statistics.h"

#include <QThread>
#include <QtTest>

using namespace db;

namespace {

// The initialiser runs the declaration during static initialisation, so tTestRow is declared
// before the first init() builds a database.
const bool testTables = testsupport::declareTestTables({"tTestRow"});

// RowSN is the primary key, so handing out the same key twice ends in a database error and not in
// a silent second row. The other two columns may be null, which lets tests insert a row with an
// empty value list.
const char *kCreateRows =
    "CREATE TABLE tTestRow (RowSN NUMERIC(19,4) NOT NULL PRIMARY KEY, Sharh VARCHAR(50), Mablagh NUMERIC(19,4))";

// Writes two rows, then refuses when asked to.
const bool registered =
    Procedures::add({QStringLiteral("_sp_Test_TwoRows"),
                     {QStringLiteral("Fail"), QStringLiteral("Sharh")},
                     {QStringLiteral("FirstSN")},
                     [](ProcedureContext &c) {
                         // In the empty table that init() leaves, the two inserts get 1.101 and
                         // 2.101: the next serial joined to the given fraction. The parameter is
                         // declared as Sharh but read as sharh and SHARH, so the lookup has to
                         // ignore letter case.
                         const Key a =
                             Keys::insert(c.db(), QStringLiteral("tTestRow"), QStringLiteral("RowSN"),
                                          Key::parse(u"0.101").value(), {{QStringLiteral("Sharh"), c.text(u"sharh")}});
                         Keys::insert(c.db(), QStringLiteral("tTestRow"), QStringLiteral("RowSN"),
                                      Key::parse(u"0.101").value(), {{QStringLiteral("Sharh"), c.text(u"SHARH")}});
                         // The output is set before either failure below, so it takes the key of
                         // the first row and not of the second.
                         c.setOutput(QStringLiteral("firstsn"), QVariant::fromValue(a));
                         // Both rows are already written when the refusal comes. Finding zero rows
                         // afterwards therefore proves a rollback and not merely an early exit.
                         if (c.integer(u"Fail") == 1)
                             c.fail(QStringLiteral("درخواست رد شد"));
                         // The table does not exist, so the engine itself raises the error, in its
                         // own wording. That is why the matching data row leaves its error text
                         // empty.
                         if (c.integer(u"Fail") == 2)
                             c.db().exec(QStringLiteral("INSERT INTO NoSuchTable VALUES (1)"));
                     }});

// The same doubling is given twice, as a C++ lambda and as a PostgreSQL definition. Change both
// together, because the test runs one set of queries whichever engine is in use and expects 21 to
// give 42.
const bool registeredFn = SqlFunctions::add({
    QStringLiteral("fnc_TestTwice"),
    1,
    [](const QVariantList &a) { return QVariant(a.value(0).toLongLong() * 2); },
    QStringLiteral(
        "CREATE OR REPLACE FUNCTION public.fnc_TestTwice(x BIGINT) RETURNS BIGINT AS $$ SELECT x * 2 $$ LANGUAGE SQL IMMUTABLE"),
});

int countRows(Database &d)
{
    return d.scalar(QStringLiteral("SELECT COUNT(*) FROM tTestRow")).toInt();
}

// A workstation inserting rows with keys of one site.
struct Inserter : testsupport::Workstation {
    // The base class is built before keys, so the lambda must not run until construction is over.
    // The test keeps to this by calling start() only on finished objects.
    Inserter(const ServerInfo &s, int n)
        : Workstation(s, n, [this](Database &d, int i, QString &) {
              keys << Keys::insert(d, QStringLiteral("tTestRow"), QStringLiteral("RowSN"), Key::parse(u"0.842").value(),
                                   {{QStringLiteral("Sharh"), i}});
          })
    {}
    // Filled while the workstation runs. The test reads it only after wait() has returned true, so
    // the list needs no lock.
    QList<Key> keys;
};

// The planner's statistics of a table: SQLite's row of sqlite_stat1,
// PostgreSQL's row estimate (-1 until the table is first analyzed).
bool hasStatistics(Database &d, const QString &table)
{
    // SQLite creates sqlite_stat1 only when statistics are first gathered. Selecting from it
    // earlier would be an error, so its presence is looked up in sqlite_master first.
    if (d.engine() == Engine::SQLite) {
        if (!d.scalar(QStringLiteral("SELECT 1 FROM sqlite_master WHERE name = 'sqlite_stat1'")).isValid())
            return false;
        // Only the existence of a row counts: with no match the scalar is an invalid variant and
        // the answer is false.
        return d.scalar(QStringLiteral("SELECT 1 FROM sqlite_stat1 WHERE tbl = ?"), {table}).isValid();
    }
    // PostgreSQL folds unquoted names to lower case, so tTestRow is stored as ttestrow. Both -1
    // and 0 give false, so an analyzed but empty table also counts as having no statistics.
    return d.scalar(QStringLiteral("SELECT reltuples FROM pg_class WHERE relname = ?"), {table.toLower()}).toDouble()
        > 0;
}

// Fills the table in one transaction with keys of fraction .101 and only seven different texts,
// which gives an index on Sharh something to group.
void fillRows(Database &d, int rows)
{
    // A Transaction that goes out of scope without commit() is undone, so an insert that throws
    // midway leaves none of the rows behind.
    Transaction t(d);
    // The texts run from s0 to s6. With 60 rows, s0 to s3 occur nine times and s4 to s6 eight
    // times.
    for (int i = 0; i < rows; ++i)
        Keys::insert(d, QStringLiteral("tTestRow"), QStringLiteral("RowSN"), Key::parse(u"0.101").value(),
                     {{QStringLiteral("Sharh"), QStringLiteral("s%1").arg(i % 7)}});
    t.commit();
}

} // namespace

// Each test gets a database of its own: QtTest calls init() before and cleanup() after every test
// function and every data row. Tests therefore may count on an empty tTestRow and on serials that
// start at 1, and must not rely on rows of another test.
class TestDatabase : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        m_db = std::make_unique<testsupport::TestDb>(false);
        m_db->main().exec(QString::fromLatin1(kCreateRows));
    }
    // Connections a test opened for itself are local variables there, so they are already closed
    // when the TestDb goes.
    void cleanup() { m_db.reset(); }

    void procedureIsAllOrNothing_data()
    {
        QTest::addColumn<int>("fail");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<int>("rows");
        // An empty text means the message is not compared, only that there is one.
        QTest::addColumn<QString>("error");
        QTest::newRow("succeeds") << 0 << true << 2 << QString();
        QTest::newRow("refuses") << 1 << false << 0 << QStringLiteral("درخواست رد شد");
        QTest::newRow("database error") << 2 << false << 0 << QString();
    }
    void procedureIsAllOrNothing()
    {
        QFETCH(int, fail);
        QFETCH(bool, ok);
        QFETCH(int, rows);
        QFETCH(QString, error);
        Database &d = m_db->main();
        // Procedure and parameter names are written in a different letter case than at
        // registration, so the call succeeds only if both lookups ignore case.
        const ProcedureResult r =
            Procedures::call(d, QStringLiteral("_SP_test_tworows"),
                             {{QStringLiteral("FAIL"), fail}, {QStringLiteral("Sharh"), QStringLiteral("كالا")}});
        QCOMPARE(r.ok, ok);
        QCOMPARE(countRows(d), rows);
        // Whether the procedure succeeds, refuses or hits a database error, the call has to close
        // the transaction it ran in. A depth above 0 would draw later statements on this
        // connection into it.
        QCOMPARE(d.transactionDepth(), 0);
        if (ok) {
            // 1.101 is the first row's key and 2.101 the second's. Reading the text back through
            // the second key shows that both rows were stored and that non-Latin text survives.
            QCOMPARE(r.output(u"FIRSTSN").value<Key>(), Key::parse(u"1.101").value());
            QCOMPARE(d.scalar(QStringLiteral("SELECT Sharh FROM tTestRow WHERE RowSN = ?"),
                              {QVariant::fromValue(Key::parse(u"2.101").value())})
                         .toString(),
                     QStringLiteral("كالا"));
        } else {
            QVERIFY(!r.error.isEmpty());
            if (!error.isEmpty())
                QCOMPARE(r.error, error);
        }
    }

    void positionalCallAndUnknownProcedure()
    {
        Database &d = m_db->main();
        // Positional values follow the order in which the parameters were registered: 0 goes to
        // Fail and x to Sharh.
        QVERIFY(Procedures::callPositional(d, QStringLiteral("_sp_Test_TwoRows"), {0, QStringLiteral("x")}).ok);
        // An unknown name is reported in the result, not thrown, and the message has to carry the
        // name so that the caller can tell which procedure was meant.
        const ProcedureResult missing = Procedures::call(d, QStringLiteral("_sp_NoSuch"), {});
        QVERIFY(!missing.ok);
        QVERIFY(missing.error.contains(QStringLiteral("_sp_NoSuch")));
    }

    void keysContinueFromExistingRowsAndKeepFraction()
    {
        Database &d = m_db->main();
        // The existing row has the fraction .101 while the new keys use .111. The serial still
        // continues after 41, so it is counted per table and not per fraction.
        d.exec(QStringLiteral("INSERT INTO tTestRow (RowSN, Sharh) VALUES (?, 'old')"),
               {QVariant::fromValue(Key::parse(u"41.101").value())});
        const Key k1 =
            Keys::insert(d, QStringLiteral("tTestRow"), QStringLiteral("RowSN"), Key::parse(u"0.111").value(), {});
        const Key k2 =
            Keys::insert(d, QStringLiteral("tTestRow"), QStringLiteral("RowSN"), Key::parse(u"0.111").value(), {});
        QCOMPARE(k1.toString(), QStringLiteral("42.111"));
        QCOMPARE(k2.toString(), QStringLiteral("43.111"));
        // A key typed by hand ahead of the counter is passed over.
        d.exec(QStringLiteral("INSERT INTO tTestRow (RowSN, Sharh) VALUES (?, 'typed')"),
               {QVariant::fromValue(Key::parse(u"44.111").value())});
        // The counter stands at 43 and would give 44.111 next. That key is taken, so the insert
        // moves on to 45.111.
        const Key k3 =
            Keys::insert(d, QStringLiteral("tTestRow"), QStringLiteral("RowSN"), Key::parse(u"0.111").value(), {});
        QCOMPARE(k3.toString(), QStringLiteral("45.111"));
        // SQL cannot bind a table name as a parameter, so Keys has to answer text that is no plain
        // name with a DbError.
        QVERIFY_THROWS_EXCEPTION(
            DbError, Keys::insert(d, QStringLiteral("tTestRow; DROP TABLE x"), QStringLiteral("RowSN"), Key(), {}));
    }

    // A block of five keys for a batch of inserts: the first of the block,
    // then the next single key; a key of the block's fraction typed by hand
    // inside it moves the block past it, one of another fraction does not.
    void keyBlocks_data()
    {
        QTest::addColumn<QString>("typed"); // empty: none
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("after");

        // The counter stands at 42 after the first insert, so the block is 43 to 47 and the next
        // single key is 48.
        QTest::newRow("a free block") << QString() << "43.111"
                                      << "48.111";
        // 45.111 falls within 43 to 47. The block does not restart at 46: the whole range is given
        // up, the new block is 48 to 52 and the next single key is 53.
        QTest::newRow("a key typed inside it") << "45.111"
                                               << "48.111"
                                               << "53.111";
        // 45.101 and 45.111 are different keys, so nothing collides and the result equals that of
        // the free block.
        QTest::newRow("another fraction inside it") << "45.101"
                                                    << "43.111"
                                                    << "48.111";
    }
    void keyBlocks()
    {
        QFETCH(QString, typed);
        QFETCH(QString, first);
        QFETCH(QString, after);
        Database &d = m_db->main();
        d.exec(QStringLiteral("INSERT INTO tTestRow (RowSN, Sharh) VALUES (?, 'old')"),
               {QVariant::fromValue(Key::parse(u"41.101").value())});
        const Key fraction = Key::parse(u"0.111").value();
        // The counter runs (42.111), then a key is typed ahead of it.
        Keys::insert(d, QStringLiteral("tTestRow"), QStringLiteral("RowSN"), fraction, {});
        if (!typed.isEmpty())
            d.exec(QStringLiteral("INSERT INTO tTestRow (RowSN, Sharh) VALUES (?, 'typed')"),
                   {QVariant::fromValue(Key::parse(typed).value())});
        d.begin();
        // Reserving writes no row to tTestRow. Only the insert further down shows that all five
        // serials were used up.
        const Key block = Keys::reserve(d, QStringLiteral("tTestRow"), QStringLiteral("RowSN"), fraction, 5);
        d.commit();
        QCOMPARE(block.toString(), first);
        QCOMPARE(Keys::insert(d, QStringLiteral("tTestRow"), QStringLiteral("RowSN"), fraction, {}).toString(), after);
    }

    void concurrentInsertsNeverShareAKey()
    {
        constexpr int perThread = 40;
        // Both workstations use the same fraction, .842, so the serial alone has to keep their
        // keys apart.
        Inserter a(m_db->server(), perThread), b(m_db->server(), perThread);
        a.start();
        b.start();
        // Each may take up to two minutes. Their error texts and key lists are read only after
        // both have ended.
        QVERIFY(a.wait(120000));
        QVERIFY(b.wait(120000));
        QVERIFY2(a.error.isEmpty(), qPrintable(a.error));
        QVERIFY2(b.error.isEmpty(), qPrintable(b.error));
        QSet<Key> all;
        for (const Key &k : a.keys + b.keys)
            all.insert(k);
        // The set drops duplicates, so 80 entries from two lists of 40 mean that no key was given
        // out twice. The row count then shows that each insert also reached the table.
        QCOMPARE(all.size(), 2 * perThread);
        QCOMPARE(countRows(m_db->main()), 2 * perThread);
    }

    void numbersRoundTripExactly_data()
    {
        QTest::addColumn<QString>("value");
        // With 16 significant digits this is close to the limit of a double, so a loss on the way
        // through a floating point column would show here first.
        QTest::newRow("money") << QStringLiteral("123456789012.3456");
        QTest::newRow("small") << QStringLiteral("0.0001");
        QTest::newRow("negative") << QStringLiteral("-98765.4321");
        QTest::newRow("quantity") << QStringLiteral("1.101");
    }
    void numbersRoundTripExactly()
    {
        QFETCH(QString, value);
        Database &d = m_db->main();
        const Decimal v = Decimal::parse(value).value();
        const Key k = Keys::insert(d, QStringLiteral("tTestRow"), QStringLiteral("RowSN"), Key::parse(u"0.101").value(),
                                   {{QStringLiteral("Mablagh"), QVariant::fromValue(v)}});
        const RecordSet rs =
            d.query(QStringLiteral("SELECT Mablagh FROM tTestRow WHERE RowSN = ?"), {QVariant::fromValue(k)});
        QCOMPARE(rs.rowCount(), 1);
        // The comparison is between Decimal values, so a difference of 0.0001 fails. The column
        // name is given in capitals because lookup in a RecordSet ignores case.
        QCOMPARE(rs.decimal(0, u"MABLAGH"), v);
    }

    void userTextNeverBecomesSql()
    {
        Database &d = m_db->main();
        // The quote and bracket would end a literal and the dashes would comment out the rest if
        // this text were pasted into the statement.
        const QString nasty = QStringLiteral("x'); DELETE FROM tTestRow; --");
        Keys::insert(d, QStringLiteral("tTestRow"), QStringLiteral("RowSN"), Key::parse(u"0.101").value(),
                     {{QStringLiteral("Sharh"), nasty}});
        // The text is bound twice, once when stored and once as the search value, and has to come
        // back unchanged from both.
        QCOMPARE(d.scalar(QStringLiteral("SELECT Sharh FROM tTestRow WHERE Sharh = ?"), {nasty}).toString(), nasty);
    }

    // A value is read as the type of the column it meets, whatever type the
    // caller's variable had: a number's digits against a text column, a
    // text's digits against a number column.
    void boundValueTakesTheColumnsType_data()
    {
        QTest::addColumn<QString>("column");
        QTest::addColumn<QVariant>("value");
        QTest::newRow("long against text") << QStringLiteral("Sharh") << QVariant(qlonglong(4711));
        QTest::newRow("int against text") << QStringLiteral("Sharh") << QVariant(int(4711));
        QTest::newRow("text against number") << QStringLiteral("Mablagh") << QVariant(QStringLiteral("4711"));
        QTest::newRow("long against number") << QStringLiteral("Mablagh") << QVariant(qlonglong(4711));
    }
    void boundValueTakesTheColumnsType()
    {
        QFETCH(QString, column);
        QFETCH(QVariant, value);
        Database &d = m_db->main();
        Keys::insert(d, QStringLiteral("tTestRow"), QStringLiteral("RowSN"), Key::parse(u"0.101").value(),
                     {{QStringLiteral("Sharh"), QStringLiteral("4711")},
                      {QStringLiteral("Mablagh"), QVariant::fromValue(Decimal::fromWhole(4711))}});
        // The column name is pasted in because a name cannot be bound. It decides what type the
        // bound value is compared as. Both columns hold 4711, so each data row must find the same
        // record.
        const RecordSet rs = d.query(QStringLiteral("SELECT Sharh FROM tTestRow WHERE %1 = ?").arg(column), {value});
        QCOMPARE(rs.rowCount(), 1);
        QCOMPARE(rs.text(0, u"Sharh"), QStringLiteral("4711"));
    }

    void sqlFunctionsAgreeOnBothEngines()
    {
        QCOMPARE(m_db->main().scalar(QStringLiteral("SELECT fnc_TestTwice(21)")).toLongLong(), 42);
        // Also from a connection whose home is a neighbour database.
        auto common = m_db->open(QStringLiteral("Common"));
        // The function has to be known on every connection, not just on the one to the main
        // database.
        QCOMPARE(common->scalar(QStringLiteral("SELECT fnc_TestTwice(5)")).toLongLong(), 10);
    }

    // A product of figures in a view is the program's: exact, rounded half
    // away from zero to four places, also where binary floating point falls
    // just below the half (SQLite).
    void productRoundsAsTheProgramDoes_data()
    {
        QTest::addColumn<QString>("left");
        QTest::addColumn<QString>("right");
        QTest::addColumn<QString>("expected");
        // 1.0001 * 0.5 is 0.50005, exactly half a step, and goes up to 0.5001. The next row
        // mirrors it below zero.
        QTest::newRow("half at the fifth place")
            << QStringLiteral("1.0001") << QStringLiteral("0.5") << QStringLiteral("0.5001");
        QTest::newRow("half below zero") << QStringLiteral("-1.0001") << QStringLiteral("0.5")
                                         << QStringLiteral("-0.5001");
        // The exact product is 218653634.12275, again a half at the fifth place but with many
        // digits before it, where a double has little precision left.
        QTest::newRow("quantity by unit price")
            << QStringLiteral("4260.4685") << QStringLiteral("51321.5") << QStringLiteral("218653634.1228");
        QTest::newRow("below the half") << QStringLiteral("2.0001") << QStringLiteral("0.2")
                                        << QStringLiteral("0.4000");
        QTest::newRow("large") << QStringLiteral("99999999.9999") << QStringLiteral("1")
                               << QStringLiteral("99999999.9999");
        QTest::newRow("null") << QString() << QStringLiteral("2") << QString();
    }
    void productRoundsAsTheProgramDoes()
    {
        QFETCH(QString, left);
        QFETCH(QString, right);
        QFETCH(QString, expected);
        // A null QString becomes SQL NULL. Other texts are bound as Decimal, so no factor passes
        // through a double on this side.
        const auto bind = [](const QString &text) {
            return text.isNull() ? QVariant() : QVariant::fromValue(Decimal::parse(text).value());
        };
        const QVariant got =
            m_db->main().scalar(QStringLiteral("SELECT fnc_Product4(?, ?)"), {bind(left), bind(right)});
        if (expected.isNull()) {
            QVERIFY(got.isNull());
            return;
        }
        // Comparing as Decimal ignores how the engine delivers the number, so 0.4 and 0.4000 are
        // equal.
        QCOMPARE(Decimal::fromVariant(got).value(), Decimal::parse(expected).value());
    }

    void upgradeKeepsDataAndRunsOnce()
    {
        Database &d = m_db->main();
        Keys::insert(d, QStringLiteral("tTestRow"), QStringLiteral("RowSN"), Key::parse(u"0.101").value(), {});
        // False means that nothing had to be upgraded. The row inserted before has to be still
        // there afterwards.
        QVERIFY(!SchemaLoader::upgrade(m_db->server())); // not a new site any more
        QCOMPARE(countRows(d), 1);
    }

    void nestedTransactionRollbackUndoesAll()
    {
        Database &d = m_db->main();
        {
            Transaction outer(d);
            Keys::insert(d, QStringLiteral("tTestRow"), QStringLiteral("RowSN"), Key::parse(u"0.101").value(), {});
            {
                Transaction inner(d);
                // This insert succeeds; it is the missing commit of the inner transaction that
                // undoes it.
                Keys::insert(d, QStringLiteral("tTestRow"), QStringLiteral("RowSN"), Key::parse(u"0.101").value(), {});
            } // inner not committed
            // The inner part was given up, so the outer commit must throw instead of storing half
            // of the work.
            QVERIFY_THROWS_EXCEPTION(DbError, outer.commit());
        }
        // Checked only after the block, when the destructor of outer has run and closed the
        // transaction.
        QCOMPARE(d.transactionDepth(), 0);
        QCOMPARE(countRows(d), 0);
    }
    // A connection that read a table through an index leaves SQLite the
    // statistics of it when it closes: the next one plans with them.
    void closingGathersTheStatisticsOfWhatWasRead()
    {
        if (m_db->isPostgres())
            QSKIP("the server gathers its own statistics");
        {
            // A connection of its own, because the end of this block has to close it while the one
            // in m_db stays open.
            const std::unique_ptr<Database> d = m_db->open();
            d->exec(QStringLiteral("CREATE INDEX ixTestRowSharh ON tTestRow (Sharh)"));
            fillRows(*d, 60);
            // Neither building the index nor inserting rows gathers statistics, so whatever is
            // found later comes from the close.
            QVERIFY(!hasStatistics(*d, QStringLiteral("tTestRow")));
            // This read looks for one text through the new index, and it is what makes the table
            // count as read.
            d->query(QStringLiteral("SELECT RowSN FROM tTestRow WHERE Sharh = ?"), {QStringLiteral("s3")});
        }
        const std::unique_ptr<Database> d = m_db->open();
        QVERIFY(hasStatistics(*d, QStringLiteral("tTestRow")));
    }

    // A large load leaves the statistics of the tables it filled at once.
    void aLoadGathersTheStatisticsOfItsTables()
    {
        Database &d = m_db->main();
        // The index comes before the rows on purpose. PostgreSQL updates reltuples when it builds
        // an index, so building it after the 60 inserts would set the estimate before afterLoad()
        // has run.
        d.exec(QStringLiteral("CREATE INDEX ixTestRowSharh ON tTestRow (Sharh)"));
        fillRows(d, 60);
        QVERIFY(!hasStatistics(d, QStringLiteral("tTestRow")));
        // The same connection sees the statistics straight away, with no close in between.
        statistics::afterLoad(d, {QStringLiteral("tTestRow")});
        QVERIFY(hasStatistics(d, QStringLiteral("tTestRow")));
    }

private:
    // Set from init() to cleanup(), so each test may use it without a null check.
    std::unique_ptr<testsupport::TestDb> m_db;
};

// Needs no display, as the macro sets up a QCoreApplication. The moc include after it is required
// because the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(TestDatabase)
#include "tst_database.moc"
