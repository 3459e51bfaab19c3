// Rows written as they are made (db::BulkWriter, what long calculations
// write their results through), on both engines: every row arrives as
// given, texts with the copy format's own separators included, across many
// statements or pieces; a row the engine refuses, a last row left short and
// a writer dropped on the way each end in a failure that leaves nothing
// written and the connection usable for the next statement.

#include "support/TestDb.h"

#include "db/BulkInsert.h"
#include "db/Database.h"
#include "db/Decimal.h"

#include <QtTest>
#include <deque>

using namespace db;

namespace {

const QString kTable = QStringLiteral("tTestBulk");
const QStringList kColumns{QStringLiteral("Radif"), QStringLiteral("Mablagh"), QStringLiteral("Sharh")};

// Row i's text: every third one empty (NULL), the others with a tab, a line
// break, a backslash and what the copy format reads as NULL.
QString textOf(int i)
{
    if (i % 3 == 0)
        return {};
    return QStringLiteral("رديف\t%1\\N و\nكالاي ي\\%2\r").arg(i).arg(QString(i % 50, u'ك'));
}

// Row i's amount, in ten-thousandths: negative, with fractions.
qint64 unitsOf(int i)
{
    return (i % 2 ? -1 : 1) * (qint64(i) * 12345 + i % 10000);
}

} // namespace

class TestBulkWriter : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        m_site = std::make_unique<testsupport::TestDb>(false);
        m_site->main().exec(QStringLiteral("CREATE TABLE %1 (Radif INTEGER NOT NULL, Mablagh NUMERIC(19,4),"
                                           " Sharh VARCHAR(300))")
                                .arg(kTable));
    }
    void cleanupTestCase() { m_site.reset(); }
    void cleanup() { m_site->main().exec(QStringLiteral("DELETE FROM %1").arg(kTable)); }

    void writesEveryRow_data()
    {
        QTest::addColumn<int>("rows");
        QTest::newRow("one") << 1;
        QTest::newRow("one statement's worth and one") << 167;
        QTest::newRow("many statements and pieces") << 3001;
    }
    void writesEveryRow()
    {
        QFETCH(int, rows);
        Database &d = m_site->main();
        std::deque<QString> texts;
        {
            Transaction tx(d);
            BulkWriter w(d, kTable, kColumns);
            for (int i = 1; i <= rows; ++i) {
                texts.push_back(textOf(i));
                w.add(BulkValue::whole(i));
                w.add(i % 5 == 0 ? BulkValue::null() : BulkValue::of(Decimal::fromUnits(unitsOf(i))));
                w.add(texts.back().isNull() ? BulkValue::null() : BulkValue::of(texts.back()));
            }
            w.finish();
            tx.commit();
        }
        const RecordSet rs = d.query(QStringLiteral("SELECT Radif, Mablagh, Sharh FROM %1 ORDER BY Radif").arg(kTable));
        QCOMPARE(rs.rowCount(), rows);
        for (int r = 0; r < rows; ++r) {
            const int i = r + 1;
            QCOMPARE(rs.integer(r, u"Radif"), i);
            if (i % 5 == 0)
                QVERIFY(rs.value(r, u"Mablagh").isNull());
            else
                QCOMPARE(Decimal::fromVariantOrZero(rs.value(r, u"Mablagh")).units(), unitsOf(i));
            if (i % 3 == 0)
                QVERIFY(rs.value(r, u"Sharh").isNull());
            else
                QCOMPARE(rs.text(r, u"Sharh"), textOf(i));
        }
    }

    // Each failure comes after rows enough for several statements or pieces
    // to have gone to the engine already.
    void failureLeavesNothing_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("a row the engine refuses") << QStringLiteral("refused");
        QTest::newRow("the last row short") << QStringLiteral("short");
        QTest::newRow("dropped unfinished") << QStringLiteral("dropped");
    }
    void failureLeavesNothing()
    {
        QFETCH(QString, how);
        Database &d = m_site->main();
        const QString text = QString(200, u'ي');
        bool failed = false;
        try {
            Transaction tx(d);
            BulkWriter w(d, kTable, kColumns);
            for (int i = 1; i <= 3000; ++i) {
                w.add(how == QLatin1String("refused") && i == 2500 ? BulkValue::null() : BulkValue::whole(i));
                w.add(BulkValue::of(Decimal::fromUnits(unitsOf(i))));
                w.add(BulkValue::of(text));
            }
            if (how == QLatin1String("short"))
                w.add(BulkValue::whole(1));
            if (how == QLatin1String("dropped"))
                throw DbError(QStringLiteral("محاسبه نيمه كاره ماند"));
            w.finish();
            tx.commit();
        } catch (const DbError &) {
            failed = true;
        }
        QVERIFY(failed);
        QCOMPARE(d.scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(kTable)).toInt(), 0);
        // The connection takes the next statements, a transaction included.
        Transaction tx(d);
        d.exec(QStringLiteral("INSERT INTO %1 (Radif) VALUES (?)").arg(kTable), {7});
        tx.commit();
        QCOMPARE(d.scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(kTable)).toInt(), 1);
    }

private:
    std::unique_ptr<testsupport::TestDb> m_site;
};

QTEST_GUILESS_MAIN(TestBulkWriter)
#include "tst_bulkwriter.moc"
