// The mould register's writes below its screen, on both engines, as the
// register's data views make them: a mould's maker is one its list offers
// (a supplier active in the user's unit), judged when it is written and not
// again when other columns change; the list and the write take the same
// suppliers; a mould names a goods of the warehouse, its contractor periods
// suppliers, its data sheets a mould status (which then stays), its
// goods rows goods with a capacity not below zero; only a user with the
// register's rights writes it.

#include "support/TestDb.h"
#include "support/Workstation.h"

#include "platform/rowkit/RowWriter.h"
#include "structures/MouldRules.h"

#include <QtTest>

using namespace db;

namespace {

// Takes the key as text, for binding; the text has to parse as a key.
QVariant kv(QStringView text)
{
    return QVariant::fromValue(Key::parse(text).value());
}

// The clerk may write the register and the viewer may not, so a refusal of the clerk comes from a
// rule on the data and not from rights.
constexpr int kClerk = 126, kViewer = 127, kCompany = 23;
// The session names the unit as 1.111, while a supplier's link and the maker list name it as
// 1.101.
const Key kTehran = Key::parse(u"1.111").value();

// The names are copied into QStrings, so a caller may pass pointers into a temporary. The 0.101 at
// the end is also what the inserts below give as the key of a new row.
rowkit::RowWriter::Target target(const char *table, const char *key)
{
    return {QString::fromLatin1(table), QString::fromLatin1(key), {}, {}, {}, Key::parse(u"0.101").value()};
}
const rowkit::RowWriter::Target kMoulds = target("tGhaleb", "GhalebSN");

// The messages are compared word for word, so a new wording in the rules has to be entered here
// too.
const QString kNotOffered = QStringLiteral("سازنده قالب بايد از تامين كنندگان فعال اين واحد باشد");
const QString kNoGoods = QStringLiteral("اين كالا در اطلاعات انبار وجود ندارد");
const QString kNoRight = QStringLiteral("شما مجاز به تغيير اطلاعات قالبها نيستيد");

} // namespace

class TestMouldGuards : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void maker_data();
    void maker();
    void makerListAndWriteAgree();
    void rows_data();
    void rows();
    void aStatusInUseStays();
    void aSupplierNamedMeanwhileStays_data();
    void aSupplierNamedMeanwhileStays();

private:
    // Valid from initTestCase until cleanupTestCase lets the database go.
    Database &d() { return m_db->main(); }
    // Gives the error text of the write, empty when it was accepted.
    QString as(int user, const std::function<rowkit::RowWriter::Result()> &write);
    // A supplier of the case's own, linked to `unit` with `status` (none:
    // not linked).
    QVariant supplier(const QString &unit, int status);
    QVariant mould(const QVariant &maker);

    std::unique_ptr<testsupport::TestDb> m_db;
    // Shared by supplier() and mould(), and raised by each call, so no key comes twice in the
    // whole run and the tests need no clearing between them.
    int m_serial = 0;
};

void TestMouldGuards::initTestCase()
{
    m_db = std::make_unique<testsupport::TestDb>();
}

void TestMouldGuards::cleanupTestCase()
{
    m_db.reset();
}

// The session is set for the one write and emptied again, so the rows a test prepares afterwards
// are not written as that user. Whatever the function does besides the write, such as calling
// mould(), also runs in the user's session.
QString TestMouldGuards::as(int user, const std::function<rowkit::RowWriter::Result()> &write)
{
    d().setSession(Session{user, kCompany, kTehran});
    const rowkit::RowWriter::Result r = write();
    d().setSession(Session{});
    return r.ok ? QString() : r.error;
}

// Inserts with plain SQL and not through RowWriter, so a case can set up links that the register
// would not offer. The first call gives the key 60001.999 and the number 60001.
QVariant TestMouldGuards::supplier(const QString &unit, int status)
{
    const QVariant key = kv(QStringLiteral("%1.999").arg(60000 + ++m_serial));
    d().exec(QStringLiteral("INSERT INTO tPeymankar (PeymankarSN, PeymankarNo, Sharh) VALUES (?, ?, 'سازنده آزمايشي')"),
             {key, 60000 + m_serial});
    // Without a unit the status has no effect. The link row takes the supplier's key as its own
    // key too. Status 1 is active, 2 inactive.
    if (!unit.isEmpty())
        d().exec(
            QStringLiteral("INSERT INTO tKelvandarXPeymankar (KelvandarXPeymankarSN, KelvandarID, PeymankarID, Res2f)"
                           " VALUES (?, ?, ?, ?)"),
            {key, kv(unit), key, status});
    return key;
}

// Plain SQL again: this is how a mould can come to hold a maker that is inactive, which the
// register's own write would refuse. A null maker leaves the mould without one. The goods is one
// the warehouse view holds, so it cannot be the cause of a refusal.
QVariant TestMouldGuards::mould(const QVariant &maker)
{
    const QVariant key = kv(QStringLiteral("%1.999").arg(61000 + ++m_serial));
    d().exec(
        QStringLiteral(
            "INSERT INTO tGhaleb (GhalebSN, KalaID, SazandehID) VALUES (?, (SELECT MIN(KalaSN) FROM vw_aKala), ?)"),
        {key, maker});
    return key;
}

// The maker a mould is written with (new, or changed), by its link to the
// clerk's unit (Tehran); and a stored maker, since made inactive, when
// another column of the mould changes.
void TestMouldGuards::maker_data()
{
    QTest::addColumn<QString>("write"); // new, maker, other column
    QTest::addColumn<QString>("unit");  // the maker's link; empty: none
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("error");

    // A new mould and a changed maker go through the same four links with the same answers, so
    // neither way in can be laxer than the other.
    for (const char *write : {"new", "maker"}) {
        QTest::addRow("%s: active in the unit", write) << write << "1.101" << 1 << QString();
        QTest::addRow("%s: inactive in the unit", write) << write << "1.101" << 2 << kNotOffered;
        QTest::addRow("%s: active in another unit only", write) << write << "2.101" << 1 << kNotOffered;
        QTest::addRow("%s: linked to no unit", write) << write << QString() << 1 << kNotOffered;
    }
    // The same inactive link that is refused above passes here, because the maker is not among the
    // changed columns.
    QTest::newRow("another column of a mould whose maker went inactive") << "other column"
                                                                         << "1.101" << 2 << QString();
}

// Makes the supplier first, outside the clerk's session, and then does the one write the row asks
// for.
void TestMouldGuards::maker()
{
    QFETCH(QString, write);
    QFETCH(QString, unit);
    QFETCH(int, status);
    QFETCH(QString, error);

    const QVariant maker = supplier(unit, status);
    const QString told = as(kClerk, [&] {
        if (write == u"new")
            return rowkit::RowWriter::insert(
                d(), kMoulds,
                {{QStringLiteral("GhalebSN"), kv(u"0.101")},
                 {QStringLiteral("KalaID"), d().scalar(QStringLiteral("SELECT MIN(KalaSN) FROM vw_aKala"))},
                 {QStringLiteral("SazandehID"), maker}});
        // For a changed maker the mould starts with none. For the other column it already holds
        // the inactive maker.
        const QVariant m = mould(write == u"maker" ? QVariant() : maker);
        const QVariantMap changed = write == u"maker" ? QVariantMap{{QStringLiteral("SazandehID"), maker}}
                                                      : QVariantMap{{QStringLiteral("Kaviteh"), 8}};
        // The original values are null for each changed column: mould() sets no Kaviteh, and a
        // mould whose maker is to change was made without one.
        QVariantMap original;
        for (auto it = changed.cbegin(); it != changed.cend(); ++it)
            original.insert(it.key(), QVariant());
        return rowkit::RowWriter::update(d(), kMoulds, m, changed, original, changed);
    });
    QCOMPARE(told, error);
}

// Every supplier the register's maker list offers the clerk is taken as a
// maker, and no other.
void TestMouldGuards::makerListAndWriteAgree()
{
    // One supplier active in the unit, one inactive there and one active elsewhere, so both
    // answers occur whatever suppliers the database came with.
    supplier(QStringLiteral("1.101"), 1);
    supplier(QStringLiteral("1.101"), 2);
    supplier(QStringLiteral("19.101"), 1);
    // The condition is put into a CASE and not a WHERE, so that the suppliers not offered are read
    // as well and can be tried as makers.
    const suppliers::Condition offered =
        structures::mouldMakers(QStringLiteral("PeymankarSN"), Key::parse(u"1.101").value());
    const RecordSet all = d().query(QStringLiteral("SELECT PeymankarSN, CASE WHEN %1 THEN 1 ELSE 0 END AS Offered"
                                                   " FROM tPeymankar ORDER BY PeymankarSN")
                                        .arg(offered.sql),
                                    offered.params);
    QVERIFY(all.rowCount() > 10);
    int taken = 0;
    for (int r = 0; r < all.rowCount(); ++r) {
        // A fresh mould for each supplier: the original maker is then null every time, and an
        // accepted write does not affect the next one.
        const QVariant m = mould(QVariant());
        const QString told = as(kClerk, [&] {
            const QVariantMap changed{{QStringLiteral("SazandehID"), QVariant::fromValue(all.key(r, u"PeymankarSN"))}};
            return rowkit::RowWriter::update(d(), kMoulds, m, changed, {{QStringLiteral("SazandehID"), QVariant()}},
                                             changed);
        });
        const bool listed = all.integer(r, u"Offered") == 1;
        // Checks both directions: a listed supplier that is refused fails, and so does an unlisted
        // one that is taken. The key is printed to show which supplier it was.
        QVERIFY2(told.isEmpty() == listed, qPrintable(all.key(r, u"PeymankarSN").toString()));
        taken += listed;
    }
    // If all or none were offered, the comparison above would say little.
    QVERIFY(taken > 0 && taken < all.rowCount());
}

// The rows under a mould, as the register's lower grids save them: the
// clerk, and the viewer who may only look.
void TestMouldGuards::rows_data()
{
    QTest::addColumn<int>("user");
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("value"); // a query giving it
    QTest::addColumn<QString>("error");

    const QString anyGoods = QStringLiteral("SELECT MIN(KalaSN) FROM vw_aKala");
    // A key for which no goods, supplier or status is expected, so one query serves all three
    // kinds of missing row.
    const QString none = QStringLiteral("SELECT 99999.101");
    const QString aSupplier = QStringLiteral("SELECT MIN(PeymankarSN) FROM tPeymankar");
    const QString aStatus = QStringLiteral("SELECT MIN(GhalebVaziatSN) FROM tGhalebVaziat");
    QTest::newRow("a goods row") << kClerk << "tTolidateGhaleb"
                                 << "TolidateGhalebSN"
                                 << "KalaID" << anyGoods << QString();
    // KalaID is the column under test here, so the row gets no other goods.
    QTest::newRow("a goods row of no goods") << kClerk << "tTolidateGhaleb"
                                             << "TolidateGhalebSN"
                                             << "KalaID" << none << kNoGoods;
    // The same message tst_mouldallocation expects when a capacity below zero is written.
    QTest::newRow("a capacity below zero") << kClerk << "tTolidateGhaleb"
                                           << "TolidateGhalebSN"
                                           << "ZarfiateTolid"
                                           << "SELECT -1" << QStringLiteral("ظرفيت توليد نبايد كمتر از 0 باشد");
    QTest::newRow("a contractor period") << kClerk << "tGhalebXPeymankar"
                                         << "GhalebXPeymankarSN"
                                         << "PeymankarID" << aSupplier << QString();
    // Tries TPeymankarID, while the accepted row above uses PeymankarID: a period has two columns
    // that name a supplier.
    QTest::newRow("a contractor period of no supplier")
        << kClerk << "tGhalebXPeymankar"
        << "GhalebXPeymankarSN"
        << "TPeymankarID" << none << QStringLiteral("اين پيمانكار در اطلاعات تامين كنندگان وجود ندارد");
    QTest::newRow("a data sheet") << kClerk << "tGhalebXSpec"
                                  << "GhalebSpecSN"
                                  << "GhalebVaziatID" << aStatus << QString();
    QTest::newRow("a data sheet of no status")
        << kClerk << "tGhalebXSpec"
        << "GhalebSpecSN"
        << "GhalebVaziatID" << none << QStringLiteral("اين وضعيت قالب تعريف نشده است");
    // MacType holds plain text and names no other row, so this shows that the clerk's right is
    // enough for this table.
    QTest::newRow("a machine condition") << kClerk << "tGhalebXSituation"
                                         << "SituationSN"
                                         << "MacType"
                                         << "SELECT 'پرس'" << QString();
    // The four tables under a mould. Each has to refuse the viewer by itself, as the lower grids
    // save to them directly.
    const struct {
        const char *table, *key;
    } lower[] = {{"tTolidateGhaleb", "TolidateGhalebSN"},
                 {"tGhalebXPeymankar", "GhalebXPeymankarSN"},
                 {"tGhalebXSpec", "GhalebSpecSN"},
                 {"tGhalebXSituation", "SituationSN"}};
    for (const auto &l : lower)
        QTest::addRow("%s by the viewer", l.table) << kViewer << l.table << l.key << QString() << QString() << kNoRight;
    // The goods is a valid one, so only the missing right can refuse the row.
    QTest::newRow("a mould by the viewer") << kViewer << "tGhaleb"
                                           << "GhalebSN"
                                           << "KalaID" << anyGoods << kNoRight;
    QTest::newRow("a mould of no goods") << kClerk << "tGhaleb"
                                         << "GhalebSN"
                                         << "KalaID" << none << kNoGoods;
    // The status list is a table of its own, not under a mould, and asks for the same right.
    QTest::newRow("a mould status by the viewer") << kViewer << "tGhalebVaziat"
                                                  << "GhalebVaziatSN"
                                                  << "GhalebVaziatDsc"
                                                  << "SELECT 'آزمايشي'" << kNoRight;
}

void TestMouldGuards::rows()
{
    QFETCH(int, user);
    QFETCH(QString, table);
    QFETCH(QString, key);
    QFETCH(QString, column);
    QFETCH(QString, value);
    QFETCH(QString, error);

    QVariantMap values{{key, kv(u"0.101")}};
    // A row under a mould needs an existing one, made here before the user's session begins. The
    // two tables left out do not belong to a mould.
    if (table != u"tGhaleb" && table != u"tGhalebVaziat") {
        values.insert(QStringLiteral("GhalebID"), mould(QVariant()));
        // When the case is about another column, or the viewer's right, the goods row still gets a
        // valid goods, so that a missing goods cannot be what refuses it.
        if (table == u"tTolidateGhaleb" && column != u"KalaID")
            values.insert(QStringLiteral("KalaID"), d().scalar(QStringLiteral("SELECT MIN(KalaSN) FROM vw_aKala")));
    }
    // The value comes from a query, so the cases need not know any key in the database.
    if (!column.isEmpty())
        values.insert(column, d().scalar(value));
    // The temporary byte arrays live until the end of this statement, which is long enough because
    // target() copies the names.
    const rowkit::RowWriter::Target t = target(table.toLatin1().constData(), key.toLatin1().constData());
    QCOMPARE(as(user, [&] { return rowkit::RowWriter::insert(d(), t, values); }), error);
}

// A mould status a data sheet names is not deleted on the status
// screen; once the data sheet is gone it is.
void TestMouldGuards::aStatusInUseStays()
{
    // Fixed keys are enough, since this test runs once and has no data rows.
    const QVariant status = kv(u"62001.999"), spec = kv(u"62002.999");
    d().exec(
        QStringLiteral(
            "INSERT INTO tGhalebVaziat (GhalebVaziatSN, GhalebVaziatCode, GhalebVaziatDsc) VALUES (?, 91, 'آزمايشي')"),
        {status});
    d().exec(QStringLiteral("INSERT INTO tGhalebXSpec (GhalebSpecSN, GhalebID, GhalebVaziatID) VALUES (?, ?, ?)"),
             {spec, mould(QVariant()), status});
    const rowkit::RowWriter::Target statuses = target("tGhalebVaziat", "GhalebVaziatSN");
    // Set by hand and not by as(), because the test looks at the failure itself, of which as()
    // would return only the text.
    d().setSession(Session{kClerk, kCompany, kTehran});
    const rowkit::RowWriter::Result kept = rowkit::RowWriter::remove(d(), statuses, status, {});
    QVERIFY(!kept.ok);
    QVERIFY(kept.failure);
    // The failure has to say that the row is in use and by which table, not merely that the delete
    // failed.
    QCOMPARE(int(kept.failure->kind()), int(DbError::Kind::Referenced));
    // Compared without regard to case, because PostgreSQL folds unquoted names to lower case.
    QCOMPARE(kept.failure->table().compare(QLatin1String("tGhalebXSpec"), Qt::CaseInsensitive), 0);
    // With the data sheet gone, the same delete by the same user has to pass, which shows that the
    // reference alone stopped it.
    d().exec(QStringLiteral("DELETE FROM tGhalebXSpec WHERE GhalebSpecSN = ?"), {spec});
    const rowkit::RowWriter::Result removed = rowkit::RowWriter::remove(d(), statuses, status, {});
    d().setSession(Session{});
    QVERIFY2(removed.ok, qPrintable(removed.error));
}

// Two workstations: the clerk names a supplier in a new contractor period
// (or as a new mould's maker) and has not committed when the super user
// deletes that supplier (with its unit link first). The delete waits for
// the clerk's write, then finds the supplier in use and is refused: no row
// names a supplier that is gone.
void TestMouldGuards::aSupplierNamedMeanwhileStays_data()
{
    QTest::addColumn<QString>("names"); // period, maker
    QTest::newRow("a contractor period") << "period";
    QTest::newRow("a new mould's maker") << "maker";
}

void TestMouldGuards::aSupplierNamedMeanwhileStays()
{
    QFETCH(QString, names);
    if (d().engine() != Engine::PostgreSQL)
        QSKIP("SQLite writes one transaction at a time");
    // Active in the clerk's unit, so the clerk's write is allowed as a maker too and nothing but
    // the delete stands against it.
    const QVariant named = supplier(QStringLiteral("1.101"), 1);
    // Looked up now, because the super user has to delete the link before the supplier itself.
    const QVariant link = d().scalar(
        QStringLiteral("SELECT KelvandarXPeymankarSN FROM tKelvandarXPeymankar WHERE PeymankarID = ?"), {named});
    // Made before the two writes begin, so that the contractor period has a mould to belong to.
    const QVariant holder = mould(QVariant());
    // Carries the clerk's result out of the function, since what writeWhileHeld returns is the
    // other side's answer.
    QString written;
    const QString told = testsupport::writeWhileHeld(
        d(), m_db->server(),
        [&](Database &m) {
            // Each side works on its own Database, so each sets its own session.
            m.setSession(Session{kClerk, kCompany, kTehran});
            const rowkit::RowWriter::Result r = names == u"period"
                ? rowkit::RowWriter::insert(m, target("tGhalebXPeymankar", "GhalebXPeymankarSN"),
                                            {{QStringLiteral("GhalebXPeymankarSN"), kv(u"0.101")},
                                             {QStringLiteral("GhalebID"), holder},
                                             {QStringLiteral("PeymankarID"), named},
                                             {QStringLiteral("AzDate"), QStringLiteral("14030101")}})
                : rowkit::RowWriter::insert(
                    m, kMoulds,
                    {{QStringLiteral("GhalebSN"), kv(u"0.101")},
                     {QStringLiteral("KalaID"), m.scalar(QStringLiteral("SELECT MIN(KalaSN) FROM vw_aKala"))},
                     {QStringLiteral("SazandehID"), named}});
            written = r.ok ? QString() : r.error;
        },
        [&](Database &w) {
            // The super user is used so that the answer depends on the supplier being in use and
            // not on a missing right.
            w.setSession(Session{kSuperUserId, kCompany, kTehran});
            const rowkit::RowWriter::Target links = target("tKelvandarXPeymankar", "KelvandarXPeymankarSN");
            const rowkit::RowWriter::Target suppliers = target("tPeymankar", "PeymankarSN");
            // The prefix in the text tells a refusal of the link from a refusal of the supplier
            // when the test prints it.
            const rowkit::RowWriter::Result unlinked = rowkit::RowWriter::remove(w, links, link, {});
            if (!unlinked.ok)
                return QStringLiteral("link: ") + unlinked.error;
            const rowkit::RowWriter::Result r = rowkit::RowWriter::remove(w, suppliers, named, {});
            return r.ok ? QString() : r.error;
        });
    // The clerk's write has to have succeeded; otherwise nothing would name the supplier and the
    // delete could rightly pass.
    QCOMPARE(written, QString());
    QVERIFY2(!told.isEmpty(), "the supplier was deleted under the clerk's write");
    // The refusal is also checked in the table: the supplier is still there.
    QCOMPARE(d().scalar(QStringLiteral("SELECT COUNT(*) FROM tPeymankar WHERE PeymankarSN = ?"), {named}).toInt(), 1);
    // Counts over the whole table and not just the new row, so a period pointing at a missing
    // supplier is found however it came about. The next check does the same for the makers of
    // moulds, and both run for either case.
    QCOMPARE(
        d().scalar(QStringLiteral("SELECT COUNT(*) FROM tGhalebXPeymankar x WHERE x.PeymankarID IS NOT NULL AND NOT"
                                  " EXISTS (SELECT 1 FROM tPeymankar p WHERE p.PeymankarSN = x.PeymankarID)"))
            .toInt(),
        0);
    QCOMPARE(d().scalar(QStringLiteral("SELECT COUNT(*) FROM tGhaleb g WHERE g.SazandehID IS NOT NULL AND NOT EXISTS"
                                       " (SELECT 1 FROM tPeymankar p WHERE p.PeymankarSN = g.SazandehID)"))
                 .toInt(),
             0);
}

QTEST_GUILESS_MAIN(TestMouldGuards)
#include "tst_mouldguards.moc"
