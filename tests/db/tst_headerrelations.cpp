// Every declared line, link, plan and detail table and its header: a write
// to a child row takes the header's lock in the write layer, and a header
// column its lines were judged against is held while lines exist.

#include "support/TestDb.h"

#include "db/HeaderRelations.h"
#include "db/Session.h"
#include "db/WriteGuards.h"

#include <QtTest>

using namespace db;
using Relation = HeaderRelations::Relation;

namespace {

QString named(const Relation &r)
{
    return QStringLiteral("%1 -> %2").arg(r.child, r.header);
}

// A value other than `stored`, of its kind.
QVariant otherThan(const QVariant &stored)
{
    if (const auto k = Key::fromVariant(stored); k && stored.typeId() != QMetaType::QString)
        return QVariant::fromValue(Key::fromUnits(k->units() + 10000));
    if (stored.isNull() || !stored.isValid())
        return QStringLiteral("1");
    return stored.toString() + QStringLiteral("9");
}

} // namespace

class TestHeaderRelations : public QObject {
    Q_OBJECT

    std::unique_ptr<testsupport::TestDb> m_db;

private slots:
    void initTestCase()
    {
        m_db = std::make_unique<testsupport::TestDb>();
        m_db->main().setSession(Session{kSuperUserId, 23, Key::parse(u"1.111").value()});
    }

    void relationsAreDeclared() { QVERIFY(!HeaderRelations::all().isEmpty()); }

    // A header with lines refuses a change of a judged column in the write
    // layer, before any guard of its own, with its message.
    void judgedColumnsHeldWhileLinesExist_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("column");
        const QList<Relation> &all = HeaderRelations::all();
        for (int i = 0; i < all.size(); ++i)
            for (const QString &c : all.at(i).judged)
                QTest::newRow(qPrintable(named(all.at(i)) + u'.' + c)) << i << c;
        if (all.isEmpty())
            QTest::newRow("none") << -1 << QString();
    }
    void judgedColumnsHeldWhileLinesExist()
    {
        QFETCH(int, index);
        QFETCH(QString, column);
        if (index < 0)
            QSKIP("no relation declares judged columns");
        const Relation r = HeaderRelations::all().at(index);
        Database &d = m_db->main();
        const RecordSet header =
            d.query(QStringLiteral("SELECT h.%1, h.%2 FROM %3 h WHERE EXISTS (SELECT 1 FROM %4 c WHERE c.%5 = h.%1)"
                                   " ORDER BY h.%1 LIMIT 1")
                        .arg(r.headerKey, column, r.header, r.child, r.link));
        if (header.isEmpty())
            QSKIP("the demo holds no header with lines of this table");
        GuardedWrite w;
        w.op = GuardedWrite::Update;
        w.table = r.header;
        w.keyColumn = r.headerKey;
        w.key = header.value(0, 0);
        w.values.insert(column, otherThan(header.value(0, 1)));
        try {
            Transaction t(d);
            HeaderRelations::check(d, w);
            QFAIL("a judged column changed under the lines");
        } catch (const WriteRefusal &e) {
            if (!r.judgedMessage.isEmpty())
                QCOMPARE(e.message(), r.judgedMessage);
        }
        // The value as it is stored (a screen writes back what it read) passes.
        w.values.insert(column, header.value(0, 1));
        Transaction t(d);
        HeaderRelations::check(d, w);
    }

    // On a server: while one workstation holds a document's header (a status
    // move under way), another's write to one of its lines waits for it.
    void childWriteWaitsForTheHeader_data()
    {
        QTest::addColumn<int>("index");
        const QList<Relation> &all = HeaderRelations::all();
        for (int i = 0; i < all.size(); ++i)
            QTest::newRow(qPrintable(named(all.at(i)))) << i;
        if (all.isEmpty())
            QTest::newRow("none") << -1;
    }
    void childWriteWaitsForTheHeader()
    {
        QFETCH(int, index);
        if (index < 0)
            QSKIP("no relation is declared");
        if (!m_db->isPostgres())
            QSKIP("SQLite writes one transaction at a time");
        const Relation r = HeaderRelations::all().at(index);
        Database &d = m_db->main();
        const RecordSet line = d.query(QStringLiteral("SELECT %1, %2 FROM %3 WHERE %2 IS NOT NULL ORDER BY %1 LIMIT 1")
                                           .arg(r.childKey, r.link, r.child));
        if (line.isEmpty())
            QSKIP("the demo holds no line of this table");
        auto other = m_db->open();
        other->setSession(Session{kSuperUserId, 23, Key::parse(u"1.111").value()});
        Transaction holding(d);
        d.query(QStringLiteral("SELECT %1 FROM %2 WHERE %1 = ? FOR UPDATE").arg(r.headerKey, r.header),
                {line.value(0, 1)});
        GuardedWrite w;
        w.op = GuardedWrite::Update;
        w.table = r.child;
        w.keyColumn = r.childKey;
        w.key = line.value(0, 0);
        bool waited = false;
        try {
            Transaction t(*other);
            other->exec(QStringLiteral("SET LOCAL lock_timeout = 300"));
            // The relation alone: some lines are written by procedures only,
            // which hold their header through it as the data views do.
            HeaderRelations::check(*other, w);
        } catch (const DbError &e) {
            waited = e.isHeldElsewhere();
        }
        QVERIFY2(waited, "the line's write went ahead while its header was held");
    }
};

QTEST_GUILESS_MAIN(TestHeaderRelations)
#include "tst_headerrelations.moc"
