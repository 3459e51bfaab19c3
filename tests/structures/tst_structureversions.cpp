// Structure versions below the screens: the save check of execution dates
// (by itself and inside the insert and update procedures), version numbers
// and the copy, who may change a version and its lines (through the
// procedures and through a data view's writes, stale ones included), the
// acted-on mark, the version in force and the weights it gives, and the
// version views.

#include "support/TestDb.h"
#include "support/Workstation.h"

#include "db/Bind.h"
#include "db/Keys.h"
#include "db/Procedures.h"
#include "platform/rowkit/RowWriter.h"
#include "structures/VersionInForce.h"
#include "structures/VersionRules.h"

#include <QtTest>

using namespace db;
using namespace structures;

namespace {

// Turns literal key text into a bindable value holding a Key. The parsed result is unwrapped
// without a check, so the text must be a well-formed key.
QVariant kv(QStringView text)
{
    return QVariant::fromValue(Key::parse(text).value());
}
// Decimals are built from text rather than from a double, so a value such as 40.25 reaches the
// database exactly and can be compared as text afterwards.
QVariant dec(const char *text)
{
    return QVariant::fromValue(Decimal::parse(QString::fromLatin1(text)).value());
}

// Handed to Keys::insert for the rows the fixture writes itself, which returns the key the row
// got. goodsOfVersionsAndLines also sends it as the key of its new rows.
const Key kFraction = Key::parse(u"0.999").value();
// The rights behind these users decide the expected results. The super user may change and delete
// final versions; the clerk edits temporary versions and their lines, deletes no version but may
// copy a final one; the viewer changes nothing, yet may mark a final version as acted on.
constexpr int kSuper = 55, kClerk = 126, kViewer = 127;

// A version of a case: number, execution date, status.
struct V {
    // In the saveCheck rows 0 stands for a version not stored yet; another number there names an
    // existing version that is saved again.
    int noskheh;
    // Eight digits with the year first, so the order of the texts is the order of the dates.
    QString date;
    // 1 is temporary and 4 is final. codesTheProceduresKeep expects 2 to be refused.
    int vaziat;
};

// Inserts and updates through this target go to the two procedures named here. whoMayChange also
// deletes a version through it, and no procedure is given for that.
const rowkit::RowWriter::Target kVersions{QStringLiteral("tSakhtar"),
                                          QStringLiteral("SakhtarSN"),
                                          QStringLiteral("__SP_tSakhtar_Insert"),
                                          QStringLiteral("__SP_tSakhtar_Update"),
                                          QString(),
                                          {}};
// The versions' table written without their procedures.
const rowkit::RowWriter::Target kPlainVersions{
    QStringLiteral("tSakhtar"), QStringLiteral("SakhtarSN"), QString(), QString(), QString(), {}};
// Lines name no procedure at all, so where the cases below expect a line's write to be refused,
// the refusal has to come from somewhere other than a procedure of its own.
const rowkit::RowWriter::Target kLines{
    QStringLiteral("tSakhtarHa"), QStringLiteral("SakhtarHaSN"), QString(), QString(), QString(), {}};

} // namespace

// QTest::addColumn and QFETCH carry values by their metatype, so the struct and its list must be
// declared. The macro specialises a Qt template and has to stand outside the unnamed namespace.
Q_DECLARE_METATYPE(V)
Q_DECLARE_METATYPE(QList<V>)

class TestStructureVersions : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs this once before the cases and then calls the slots in the order they are
    // declared, each _data slot supplying the rows of the slot that shares its name. The cases
    // share one database and do not clean up; taking fresh goods is what keeps their versions
    // apart.
    void initTestCase();
    void saveCheck_data();
    void saveCheck();
    void numbersAndCopy();
    void whoMayChange_data();
    void whoMayChange();
    void staleDataView();
    void onlyThroughTheProcedures_data();
    void onlyThroughTheProcedures();
    void codesTheProceduresKeep_data();
    void codesTheProceduresKeep();
    void goodsOfVersionsAndLines_data();
    void goodsOfVersionsAndLines();
    void actedOn_data();
    void actedOn();
    void versionInForceAndWeights_data();
    void versionInForceAndWeights();
    void versionViews();
    void twoWorkstations();

private:
    // A goods no other case uses.
    Key freshGoods();
    // A stored version (the fixture's own INSERT, past the procedures).
    Key addVersion(Key goods, const V &v, const QVariant &isDone = 1, const char *vazn = "0",
                   const char *taghrib = "0");
    Key addLine(Key version, Key material, const char *meghdar);
    // The session stays on the shared connection after a case ends, until another one is set. A
    // case whose result depends on the user must therefore set one before it writes.
    void actAs(int user) { m_db->main().setSession(Session{user, 23, Key::parse(u"1.111").value()}); }
    QVariantMap versionValues(Key key);

    // Created in initTestCase and shared by the cases. main() is the connection they work on,
    // while twoWorkstations has further ones opened through server().
    std::unique_ptr<testsupport::TestDb> m_db;
    // Works as a queue: freshGoods takes from the front, and a case that needs a raw material only
    // looks at the front without taking it.
    QList<Key> m_goods;
    // The goods of the weight cases and its versions by number.
    Key m_weighed;
    // Filled once in initTestCase and only read afterwards, so the weight cases do not depend on
    // the order they run in.
    QHash<int, Key> m_weighedVersions;
};

void TestStructureVersions::initTestCase()
{
    m_db = std::make_unique<testsupport::TestDb>();
    // Goods of the demo without versions.
    const RecordSet rs = m_db->main().query(QStringLiteral("SELECT k.KalaSN FROM Anbar.aKala k WHERE NOT EXISTS"
                                                           " (SELECT 1 FROM tSakhtar s WHERE s.KalaID = k.KalaSN)"
                                                           " ORDER BY k.KalaCode"));
    for (int i = 0; i < rs.rowCount(); ++i)
        m_goods << rs.key(i, u"KalaSN");
    // A full run on PostgreSQL takes 49 goods: one here, one for each row of most data tables and
    // seven in twoWorkstations. A new case or row that calls freshGoods adds to that. When this
    // check fails, Qt Test runs none of the cases.
    QVERIFY(m_goods.size() > 60);

    // Four versions lay out the cases of versionInForceAndWeights. 1 is final from 14050101, 3 is
    // temporary from 14050201, and 2 and 4 are both final from 14050301, so the number has to
    // decide between them. Their weights all differ, so a wrong choice shows in the result; 99
    // would mean that the temporary version was taken.
    m_weighed = freshGoods();
    m_weighedVersions.insert(1, addVersion(m_weighed, {1, QStringLiteral("14050101"), 4}, 1, "10", "10.5"));
    // Marked as acted on, unlike version 4 of the same date; the mark must not put it ahead of the
    // higher number.
    m_weighedVersions.insert(2, addVersion(m_weighed, {2, QStringLiteral("14050301"), 4}, 4, "20", "21"));
    m_weighedVersions.insert(3, addVersion(m_weighed, {3, QStringLiteral("14050201"), 1}, 1, "99", "99"));
    m_weighedVersions.insert(4, addVersion(m_weighed, {4, QStringLiteral("14050301"), 4}, 1, "30", "31"));
}

Key TestStructureVersions::freshGoods()
{
    // Removing the entry is what makes the goods unique to the caller. The list must not be empty,
    // which the size check in initTestCase covers.
    return m_goods.takeFirst();
}

// Stores the row as given, so a case can set up numbers with gaps, dates out of order or a final
// status whatever the session's user may do. A null isDone is stored as NULL. The fixed stamp
// 55_test lets a case tell a stamp written by a procedure from the fixture's own.
Key TestStructureVersions::addVersion(Key goods, const V &v, const QVariant &isDone, const char *vazn,
                                      const char *taghrib)
{
    return Keys::insert(m_db->main(), QStringLiteral("tSakhtar"), QStringLiteral("SakhtarSN"), kFraction,
                        {{QStringLiteral("KalaID"), kv(goods)},
                         {QStringLiteral("Noskheh"), v.noskheh},
                         {QStringLiteral("EjraDate"), v.date},
                         {QStringLiteral("Vazn"), dec(vazn)},
                         {QStringLiteral("Taghrib"), dec(taghrib)},
                         {QStringLiteral("Vaziat"), v.vaziat},
                         {QStringLiteral("IsDone"), isDone},
                         {QStringLiteral("UserID_Name"), QStringLiteral("55_test")},
                         {QStringLiteral("DateSabt"), QStringLiteral("14050101")}});
}

// Adds a raw material with its amount to a version and returns the line's key. Like addVersion it
// does not depend on the logged-in user, so lines can also be put under a final version.
Key TestStructureVersions::addLine(Key version, Key material, const char *meghdar)
{
    return Keys::insert(m_db->main(), QStringLiteral("tSakhtarHa"), QStringLiteral("SakhtarHaSN"), kFraction,
                        {{QStringLiteral("SakhtarID"), kv(version)},
                         {QStringLiteral("AvaliehKalaID"), kv(material)},
                         {QStringLiteral("Meghdar"), dec(meghdar)}});
}

// Reads a whole version as column name to value, the form the procedures and RowWriter take. Cases
// change a few entries and send the map back, or compare two maps to show that nothing changed.
// The version must exist, since the first row is read without a look at the row count.
QVariantMap TestStructureVersions::versionValues(Key key)
{
    const RecordSet rs =
        m_db->main().query(QStringLiteral("SELECT SakhtarSN, NoeSakhtar, KalaID, Noskheh, EjraDate, Vazn,"
                                          " Taghrib, Vaziat, UserID_Name, DateSabt, IsDone"
                                          " FROM tSakhtar WHERE SakhtarSN = ?"),
                           {kv(key)});
    QVariantMap m;
    // These names have to match the columns of the SELECT above. A column left out here would be
    // missing from the saves built on this map and from the before and after comparison.
    for (const QString &c : QStringList{"SakhtarSN", "NoeSakhtar", "KalaID", "Noskheh", "EjraDate", "Vazn", "Taghrib",
                                        "Vaziat", "UserID_Name", "DateSabt", "IsDone"})
        m.insert(c, rs.value(0, c));
    return m;
}

void TestStructureVersions::saveCheck_data()
{
    QTest::addColumn<QList<V>>("stored");
    QTest::addColumn<V>("saved"); // number 0: a new version
    QTest::addColumn<QString>("refusal");
    // The three dates rise, d1 before d2 before d3, and a final version's date may not fall as the
    // numbers go up. Equal dates are accepted.
    const QString d1 = QStringLiteral("14050101"), d2 = QStringLiteral("14050201"), d3 = QStringLiteral("14050301");
    QTest::newRow("equal dates, new version after a final") << QList<V>{{1, d1, 4}} << V{0, d1, 4} << QString();
    QTest::newRow("equal dates, earlier version made final") << QList<V>{{2, d1, 4}} << V{1, d1, 4} << QString();
    // A new version has no number yet, so this conflict is found by date alone: 14050101 is
    // earlier than the final of 14050201. It has a message of its own, unlike the rows below where
    // an existing number stands out of order.
    QTest::newRow("new final earlier than an existing final")
        << QList<V>{{1, d2, 4}} << V{0, d1, 4} << kMsgLaterFinalExists;
    QTest::newRow("new final later than an existing final") << QList<V>{{1, d2, 4}} << V{0, d3, 4} << QString();
    // Version 3 with 14050201 would follow final version 2 with 14050301, so the date would fall
    // while the number rises. Final version 1 with 14050101 does not stand in the way.
    QTest::newRow("version 3 dated before final 2")
        << QList<V>{{1, d1, 4}, {2, d3, 4}} << V{3, d2, 4} << kMsgDateOutOfOrder;
    // The same rule from the other side: the lower number, 1, would get 14050301, later than the
    // 14050201 of final version 2.
    QTest::newRow("version 1 dated after final 2") << QList<V>{{2, d2, 4}} << V{1, d3, 4} << kMsgDateOutOfOrder;
    QTest::newRow("version 2 between finals 1 and 3") << QList<V>{{1, d1, 4}, {3, d3, 4}} << V{2, d2, 4} << QString();
    // The saved version's own status decides here. 14050101 before a final of 14050301 is refused
    // for a final, as above, but accepted for a temporary one.
    QTest::newRow("temporary versions are not checked") << QList<V>{{1, d3, 4}} << V{0, d1, 1} << QString();
    QTest::newRow("other temporary versions do not count")
        << QList<V>{{1, d1, 4}, {2, d3, 1}} << V{3, d2, 4} << QString();
    // Unlike the order of dates, an empty date is refused for a temporary version as well.
    QTest::newRow("empty date, temporary") << QList<V>{} << V{0, QString(), 1} << kMsgDateRequired;
    QTest::newRow("empty date, final") << QList<V>{} << V{0, QString(), 4} << kMsgDateRequired;
}

// Each row is judged twice, first by the C++ check called directly and then by the insert or
// update procedure, and both must give the same message. The direct check stores nothing, so the
// procedure starts from the same rows.
void TestStructureVersions::saveCheck()
{
    QFETCH(QList<V>, stored);
    QFETCH(V, saved);
    QFETCH(QString, refusal);
    Database &d = m_db->main();
    const Key goods = freshGoods();
    for (const V &v : stored)
        addVersion(goods, v);
    // An existing version is saved from temporary; a new one is inserted.
    const Key own = saved.noskheh ? addVersion(goods, {saved.noskheh, QStringLiteral("14000101"), 1}) : Key();

    // The check returns a message or nothing; nothing is turned into an empty string so that it
    // compares with the empty refusal of the accepted rows.
    const auto check = structures::saveCheck(d, {own, goods, saved.noskheh, saved.date, saved.vaziat});
    QCOMPARE(check.value_or(QString()), refusal);

    // The procedures run the same check again, as the super user.
    actAs(kSuper);
    QVariantMap values{{QStringLiteral("KalaID"), kv(goods)},
                       {QStringLiteral("EjraDate"), saved.date},
                       {QStringLiteral("Vaziat"), saved.vaziat},
                       {QStringLiteral("Noskheh"), saved.noskheh}};
    // A new version still sends a key, but 0.101 is not the one it is stored under; numbersAndCopy
    // reads the stored key from the procedure's output.
    values.insert(QStringLiteral("SakhtarSN"), saved.noskheh ? kv(own) : kv(u"0.101"));
    const ProcedureResult r = Procedures::call(
        d, saved.noskheh ? QStringLiteral("__SP_tSakhtar_Update") : QStringLiteral("__SP_tSakhtar_Insert"), values);
    QCOMPARE(r.ok ? QString() : r.error, refusal);
    const int finals =
        int(d.scalar(QStringLiteral("SELECT COUNT(*) FROM tSakhtar WHERE KalaID = ? AND Vaziat = 4"), {kv(goods)})
                .toLongLong());
    const int storedFinals =
        int(std::count_if(stored.cbegin(), stored.cend(), [](const V &v) { return v.vaziat == 4; }));
    // An accepted final adds one to the finals stored beforehand, while a refusal or a temporary
    // save adds none. For version 2 between finals 1 and 3 that gives 2 + 1 = 3; for version 3
    // dated before final 2 the count stays at 2.
    QCOMPARE(finals, storedFinals + (refusal.isEmpty() && saved.vaziat == 4 ? 1 : 0));
}

void TestStructureVersions::numbersAndCopy()
{
    Database &d = m_db->main();
    // The raw material is the next goods in the queue, looked at but not taken. It must be read
    // after freshGoods, or it would be the same goods as the version's.
    const Key goods = freshGoods(), material = m_goods.first();
    actAs(kClerk);
    // Numbers run on from the goods' highest, whatever number is sent.
    addVersion(goods, {4, QStringLiteral("14050101"), 4});
    QList<int> numbers;
    Key last;
    for (int i = 0; i < 2; ++i) {
        const ProcedureResult r = Procedures::call(d, QStringLiteral("__SP_tSakhtar_Insert"),
                                                   {{QStringLiteral("SakhtarSN"), kv(u"0.101")},
                                                    {QStringLiteral("KalaID"), kv(goods)},
                                                    {QStringLiteral("Noskheh"), 9},
                                                    {QStringLiteral("EjraDate"), QStringLiteral("14050601")},
                                                    {QStringLiteral("Vazn"), QStringLiteral("12.5")},
                                                    {QStringLiteral("UserID_Name"), QStringLiteral("55_مدير سيستم")}});
        QVERIFY2(r.ok, qPrintable(r.error));
        // The procedure gives back the key the row was stored under in place of the 0.101 that was
        // sent.
        last = Key::fromVariant(r.output(u"SakhtarSN")).value();
        numbers << versionValues(last).value(QStringLiteral("Noskheh")).toInt();
    }
    // The highest stored number is 4, so the two inserts get 5 and 6 although both sent 9.
    QCOMPARE(numbers, QList<int>({5, 6}));
    QVariantMap row = versionValues(last);
    QCOMPARE(row.value(QStringLiteral("Vaziat")).toInt(), 1);
    QCOMPARE(row.value(QStringLiteral("IsDone")).toInt(), 1);
    // The stamp is the logged-in user's, never the one sent.
    QVERIFY(row.value(QStringLiteral("UserID_Name")).toString().startsWith(QLatin1String("126_")));

    // The copy of a final version: the goods' next number, temporary, its
    // lines copied, a key above the source's, entered by the logged-in user.
    const Key source = addVersion(goods, {7, QStringLiteral("14050701"), 4}, 4, "30", "31");
    addLine(source, material, "60");
    addLine(source, m_goods.at(1), "40.25");
    const ProcedureResult copy = Procedures::call(
        d, QStringLiteral("__SP_CopyVersion"),
        {{QStringLiteral("SakhtarSN"), kv(source)}, {QStringLiteral("UserID_Name"), QStringLiteral("55_مدير سيستم")}});
    QVERIFY2(copy.ok, qPrintable(copy.error));
    const Key copied = Key::fromVariant(copy.output(u"NewSakhtarSN")).value();
    // The order of the keys is part of what is checked here: the copy must sort after its source.
    QVERIFY(copied > source);
    row = versionValues(copied);
    QCOMPARE(row.value(QStringLiteral("Noskheh")).toInt(), 8);
    QCOMPARE(row.value(QStringLiteral("Vaziat")).toInt(), 1);
    QCOMPARE(row.value(QStringLiteral("IsDone")).toInt(), 1);
    QCOMPARE(row.value(QStringLiteral("EjraDate")).toString(), QStringLiteral("14050701"));
    QCOMPARE(Decimal::fromVariantOrZero(row.value(QStringLiteral("Vazn"))).toString(), QStringLiteral("30"));
    QVERIFY(row.value(QStringLiteral("UserID_Name")).toString().startsWith(QLatin1String("126_")));
    const RecordSet lines = d.query(QStringLiteral("SELECT AvaliehKalaID, Meghdar FROM tSakhtarHa WHERE SakhtarID = ?"
                                                   " ORDER BY Meghdar"),
                                    {kv(copied)});
    // Sorted by amount, 40.25 comes first and 60 second, so row 1 is the line that was added first
    // with material.
    QCOMPARE(lines.rowCount(), 2);
    QCOMPARE(lines.decimal(0, u"Meghdar").toString(), QStringLiteral("40.25"));
    QCOMPARE(lines.key(1, u"AvaliehKalaID"), material);
    // A version that is gone cannot be copied.
    QVERIFY(!Procedures::call(d, QStringLiteral("__SP_CopyVersion"), {{QStringLiteral("SakhtarSN"), kv(u"999999.999")}})
                 .ok);
}

void TestStructureVersions::whoMayChange_data()
{
    QTest::addColumn<int>("user");
    QTest::addColumn<int>("vaziat");
    // version edit, version delete, line new, line edit, line delete, copy
    QTest::addColumn<QList<bool>>("allowed");
    QTest::newRow("clerk, temporary") << kClerk << 1 << QList<bool>{true, false, true, true, true, true};
    // A copy of a final version is allowed because it leaves the source alone and makes a new
    // temporary version, as numbersAndCopy shows.
    QTest::newRow("clerk, final") << kClerk << 4 << QList<bool>{false, false, false, false, false, true};
    QTest::newRow("viewer, temporary") << kViewer << 1 << QList<bool>{false, false, false, false, false, false};
    QTest::newRow("super user, final") << kSuper << 4 << QList<bool>{true, true, true, true, true, true};
    QTest::newRow("nobody logged in") << 0 << 1 << QList<bool>{false, false, false, false, false, false};
}

// Tries six writes as one user on one version and collects whether each succeeded. The version and
// its line are stored before the user is set, and the whole list is compared at the end, so a
// failure does not stop the later writes.
void TestStructureVersions::whoMayChange()
{
    QFETCH(int, user);
    QFETCH(int, vaziat);
    QFETCH(QList<bool>, allowed);
    Database &d = m_db->main();
    const Key goods = freshGoods(), material = m_goods.first();
    const Key version = addVersion(goods, {1, QStringLiteral("14050101"), vaziat});
    const Key line = addLine(version, material, "50");
    d.setSession(Session{user, 23, Key::parse(u"1.111").value()});

    // An update passes the changed columns, their values as read and the whole row with the change
    // in it. The whole row is needed because the update runs through the version's procedure.
    QVariantMap values = versionValues(version);
    values.insert(QStringLiteral("Vazn"), QStringLiteral("7"));
    const QVariantMap original{{QStringLiteral("Vazn"), versionValues(version).value(QStringLiteral("Vazn"))}};
    QList<bool> got;
    got << rowkit::RowWriter::update(d, kVersions, kv(version), {{QStringLiteral("Vazn"), QStringLiteral("7")}},
                                     original, values)
               .ok;
    // A delete is tried on a version of its own, so the lines' cases still
    // find theirs.
    const Key other = addVersion(goods, {2, QStringLiteral("14050101"), vaziat});
    got << rowkit::RowWriter::remove(d, kVersions, kv(other), {}).ok;
    got << rowkit::RowWriter::insert(d, kLines,
                                     {{QStringLiteral("SakhtarHaSN"), kv(u"0.101")},
                                      {QStringLiteral("SakhtarID"), kv(version)},
                                      {QStringLiteral("AvaliehKalaID"), kv(material)},
                                      {QStringLiteral("Meghdar"), QStringLiteral("10")}})
               .ok;
    // The original amount equals the stored 50, so a refusal here comes from the user's rights or
    // the version's status and not from a stale value.
    got << rowkit::RowWriter::update(d, kLines, kv(line), {{QStringLiteral("Meghdar"), QStringLiteral("45")}},
                                     {{QStringLiteral("Meghdar"), QVariant::fromValue(Decimal::fromWhole(50))}}, {})
               .ok;
    // Comes last of the line writes because the edit before it needs the same line.
    got << rowkit::RowWriter::remove(d, kLines, kv(line), {}).ok;
    got << Procedures::call(d, QStringLiteral("__SP_CopyVersion"), {{QStringLiteral("SakhtarSN"), kv(version)}}).ok;
    QCOMPARE(got, allowed);
    // What was refused left the version as it was.
    if (!allowed.first())
        QCOMPARE(Decimal::fromVariantOrZero(versionValues(version).value(QStringLiteral("Vazn"))).toString(),
                 QStringLiteral("0"));
}

void TestStructureVersions::staleDataView()
{
    Database &d = m_db->main();
    const Key goods = freshGoods(), material = m_goods.first();
    const Key version = addVersion(goods, {1, QStringLiteral("14050101"), 1});
    // The clerk's screen read the version while temporary; meanwhile it was
    // made final elsewhere.
    const QVariantMap read = versionValues(version);
    // Written straight to the table so that the map read above keeps status 1 while the stored row
    // has 4.
    d.exec(QStringLiteral("UPDATE tSakhtar SET Vaziat = 4 WHERE SakhtarSN = ?"), {kv(version)});
    actAs(kClerk);
    QVariantMap values = read;
    values.insert(QStringLiteral("Vazn"), QStringLiteral("9"));
    const rowkit::RowWriter::Result edit =
        rowkit::RowWriter::update(d, kVersions, kv(version), {{QStringLiteral("Vazn"), QStringLiteral("9")}},
                                  {{QStringLiteral("Vazn"), read.value(QStringLiteral("Vazn"))}}, values);
    QVERIFY(!edit.ok);
    // The weight, the one column being changed, still has the value that was read; the difference
    // lies in the status alone. The result must be reported as stale, not merely as failed.
    QVERIFY(edit.stale);
    // The values of a line carry no status of the version, so this refusal has to rest on the
    // stored one, which is final by now.
    const rowkit::RowWriter::Result line =
        rowkit::RowWriter::insert(d, kLines,
                                  {{QStringLiteral("SakhtarHaSN"), kv(u"0.101")},
                                   {QStringLiteral("SakhtarID"), kv(version)},
                                   {QStringLiteral("AvaliehKalaID"), kv(material)},
                                   {QStringLiteral("Meghdar"), QStringLiteral("10")}});
    QVERIFY(!line.ok);
    QCOMPARE(d.scalar(QStringLiteral("SELECT COUNT(*) FROM tSakhtarHa WHERE SakhtarID = ?"), {kv(version)}).toInt(), 0);
    // A procedure called with the status the screen showed gets the same answer.
    values.insert(QStringLiteral("Vaziat"), 1);
    // The row sent says temporary, which a clerk may edit, but the stored version is final. The
    // procedure must judge by the stored status, not by the one its caller claims.
    QCOMPARE(Procedures::call(d, QStringLiteral("__SP_tSakhtar_Update"), values).ok, false);
    // A line names its raw material, also for the super user.
    actAs(kSuper);
    // A temporary version and the super user leave the missing raw material as the one reason to
    // refuse the line.
    const Key temporary = addVersion(goods, {2, QStringLiteral("14050101"), 1});
    QVERIFY(!rowkit::RowWriter::insert(d, kLines,
                                       {{QStringLiteral("SakhtarHaSN"), kv(u"0.101")},
                                        {QStringLiteral("SakhtarID"), kv(temporary)},
                                        {QStringLiteral("Meghdar"), QStringLiteral("10")}})
                 .ok);
}

// A version is numbered, stamped and judged by its procedures: a save that
// names none is refused, even the super user's, and nothing changes.
void TestStructureVersions::onlyThroughTheProcedures_data()
{
    QTest::addColumn<QString>("column"); // empty: an insert
    QTest::addColumn<QVariant>("value");
    QTest::newRow("a new version") << QString() << QVariant();
    QTest::newRow("its number") << QStringLiteral("Noskheh") << QVariant(99);
    QTest::newRow("its registration day") << QStringLiteral("DateSabt") << QVariant(QStringLiteral("13000101"));
    QTest::newRow("made final") << QStringLiteral("Vaziat") << QVariant(4);
    QTest::newRow("marked acted on") << QStringLiteral("IsDone") << QVariant(4);
}

void TestStructureVersions::onlyThroughTheProcedures()
{
    QFETCH(QString, column);
    QFETCH(QVariant, value);
    Database &d = m_db->main();
    const Key goods = freshGoods();
    const Key version = addVersion(goods, {1, QStringLiteral("14050101"), 1});
    const QVariantMap before = versionValues(version);
    actAs(kSuper);
    rowkit::RowWriter::Result r;
    if (column.isEmpty()) {
        // A new key and the free number 2 keep the insert from failing as a duplicate of version
        // 1, so the refusal must be the one about the procedures.
        QVariantMap values = before;
        values.insert(QStringLiteral("SakhtarSN"), kv(u"0.101"));
        values.insert(QStringLiteral("Noskheh"), 2);
        r = rowkit::RowWriter::insert(d, kPlainVersions, values);
    } else {
        QVariantMap values = before;
        values.insert(column, value);
        // The original value is the stored one, so the update is not stale.
        r = rowkit::RowWriter::update(d, kPlainVersions, kv(version), {{column, value}},
                                      {{column, before.value(column)}}, values);
    }
    QVERIFY(!r.ok);
    // The exact message matters, since a failure for some other reason would also leave the row
    // unchanged and pass the checks below.
    QCOMPARE(r.error, QStringLiteral("نسخه ساختار تنها با ذخيره صفحه ساختار ثبت مي شود"));
    QCOMPARE(versionValues(version), before);
    // Shows that the refused insert added no second version; comparing the first version's row
    // would not reveal one.
    QCOMPARE(d.scalar(QStringLiteral("SELECT COUNT(*) FROM tSakhtar WHERE KalaID = ?"), {kv(goods)}).toInt(), 1);
}

void TestStructureVersions::codesTheProceduresKeep_data()
{
    QTest::addColumn<int>("user");
    QTest::addColumn<int>("storedVaziat");
    QTest::addColumn<QVariant>("storedIsDone");
    QTest::addColumn<int>("vaziat");
    QTest::addColumn<int>("isDone");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<int>("isDoneAfter");
    QTest::newRow("reserved status 2") << kSuper << 1 << QVariant(1) << 2 << 1 << false << 1;
    QTest::newRow("reserved acted-on 3") << kSuper << 4 << QVariant(1) << 4 << 3 << false << 1;
    QTest::newRow("acted on, temporary") << kSuper << 1 << QVariant(1) << 1 << 4 << false << 1;
    // Both codes change in one save. The next row makes the same version final without the mark
    // and is accepted, so the refusal here is due to the mark.
    QTest::newRow("clerk marks acted on by editing") << kClerk << 1 << QVariant(1) << 4 << 4 << false << 1;
    QTest::newRow("clerk makes final") << kClerk << 1 << QVariant(1) << 4 << 1 << true << 1;
    // The save sends 4 for the mark and is accepted, yet 1 is stored: a temporary version cannot
    // stay acted on, so going back to temporary resets it.
    QTest::newRow("back to temporary clears acted on") << kSuper << 4 << QVariant(4) << 1 << 4 << true << 1;
    // The mark starts as NULL here, so the procedure has to cope with a stored value that was
    // never set.
    QTest::newRow("super user marks acted on") << kSuper << 4 << QVariant() << 4 << 4 << true << 4;
}

void TestStructureVersions::codesTheProceduresKeep()
{
    QFETCH(int, user);
    QFETCH(int, storedVaziat);
    QFETCH(QVariant, storedIsDone);
    QFETCH(int, vaziat);
    QFETCH(int, isDone);
    QFETCH(bool, ok);
    QFETCH(int, isDoneAfter);
    Database &d = m_db->main();
    const Key version = addVersion(freshGoods(), {1, QStringLiteral("14050101"), storedVaziat}, storedIsDone);
    actAs(user);
    // The row is sent back whole with two codes replaced, so the outcome depends on those codes
    // and the user and not on a missing column.
    QVariantMap values = versionValues(version);
    values.insert(QStringLiteral("Vaziat"), vaziat);
    values.insert(QStringLiteral("IsDone"), isDone);
    const ProcedureResult r = Procedures::call(d, QStringLiteral("__SP_tSakhtar_Update"), values);
    QCOMPARE(r.ok, ok);
    const QVariantMap after = versionValues(version);
    QCOMPARE(after.value(QStringLiteral("Vaziat")).toInt(), ok ? vaziat : storedVaziat);
    // A refused save is checked by its status alone; isDoneAfter counts for the accepted rows.
    if (ok)
        QCOMPARE(after.value(QStringLiteral("IsDone")).toInt(), isDoneAfter);
}

// The goods a new version, and the raw material a new line, are saved with
// on the structure screen: goods of the warehouse, the line's not finally
// inactive (its list offers them), and others typed in.
void TestStructureVersions::goodsOfVersionsAndLines_data()
{
    QTest::addColumn<QString>("write"); // version or line
    QTest::addColumn<QString>("goods"); // a query giving it
    QTest::addColumn<QString>("error");
    const QString none = QStringLiteral("SELECT 99999.101");
    QTest::newRow("a version of a bottle") << "version"
                                           << "SELECT MIN(KalaSN) FROM vw_aKala WHERE NoeKalaID = 7.101" << QString();
    QTest::newRow("a version of no goods")
        << "version" << none << QStringLiteral("اين كالا در اطلاعات انبار وجود ندارد");
    QTest::newRow("a line of an active raw material")
        << "line"
        << "SELECT MIN(KalaSN) FROM vw_aKala WHERE NoeKalaID = 1.101 AND IsActive = 1" << QString();
    // Activity 2 is still accepted for a line, while 3, the final one, is refused with the same
    // message as goods that do not exist.
    QTest::newRow("a line of a temporarily inactive goods")
        << "line"
        << "SELECT MIN(KalaSN) FROM vw_aKala WHERE IsActive = 2" << QString();
    const QString notOffered = QStringLiteral("اين ماده اوليه در اطلاعات انبار نيست يا غير فعال نهايي است");
    QTest::newRow("a line of a finally inactive goods")
        << "line"
        << "SELECT MIN(KalaSN) FROM vw_aKala WHERE IsActive = 3" << notOffered;
    QTest::newRow("a line of no goods") << "line" << none << notOffered;
}

void TestStructureVersions::goodsOfVersionsAndLines()
{
    QFETCH(QString, write);
    QFETCH(QString, goods);
    QFETCH(QString, error);
    Database &d = m_db->main();
    const QVariant g = d.scalar(goods);
    // MIN over no rows gives NULL, so this stops the case when the demo data has no goods of the
    // kind asked for, instead of testing a write without goods.
    QVERIFY(!g.isNull());
    actAs(kClerk);
    rowkit::RowWriter::Result r;
    if (write == u"version")
        r = rowkit::RowWriter::insert(d, kVersions,
                                      {{QStringLiteral("SakhtarSN"), kv(kFraction)},
                                       {QStringLiteral("KalaID"), g},
                                       {QStringLiteral("EjraDate"), QStringLiteral("14050101")},
                                       {QStringLiteral("Vaziat"), 1}});
    else
        r = rowkit::RowWriter::insert(d, kLines,
                                      {{QStringLiteral("SakhtarHaSN"), kv(kFraction)},
                                       {QStringLiteral("SakhtarID"),
                                        kv(addVersion(freshGoods(), {1, QStringLiteral("14050101"), 1}, QVariant(1)))},
                                       {QStringLiteral("AvaliehKalaID"), g},
                                       {QStringLiteral("Meghdar"), 40}});
    // The session is cleared before the comparison because a failing QCOMPARE returns at once and
    // would leave the clerk logged in for the cases that follow.
    d.setSession(Session{});
    QCOMPARE(r.ok ? QString() : r.error, error);
}

void TestStructureVersions::actedOn_data()
{
    QTest::addColumn<int>("user");
    QTest::addColumn<int>("vaziat");
    QTest::addColumn<QVariant>("isDone");
    QTest::addColumn<bool>("ok");
    // The viewer may not edit a version but may mark it, so this step asks for the right to view
    // and not for the right to change.
    QTest::newRow("final, not acted on") << kViewer << 4 << QVariant(1) << true;
    QTest::newRow("final, NULL counts as not acted on") << kClerk << 4 << QVariant() << true;
    QTest::newRow("final, acted on already") << kSuper << 4 << QVariant(4) << false;
    QTest::newRow("temporary") << kSuper << 1 << QVariant(1) << false;
    QTest::newRow("a user without the view right") << 107 << 4 << QVariant(1) << false;
}

void TestStructureVersions::actedOn()
{
    QFETCH(int, user);
    QFETCH(int, vaziat);
    QFETCH(QVariant, isDone);
    QFETCH(bool, ok);
    Database &d = m_db->main();
    const Key version = addVersion(freshGoods(), {1, QStringLiteral("14050101"), vaziat}, isDone);
    actAs(user);
    const ProcedureResult r =
        Procedures::call(d, QStringLiteral("__SP_tSakhtar_IsDone"), {{QStringLiteral("SakhtarSN"), kv(version)}});
    QCOMPARE(r.ok, ok);
    // Both sides are brought to int so that the integer type a driver returns does not matter.
    // NULL is kept apart, because toInt would turn it into 0 and hide a change from NULL to a
    // number.
    const QVariant after = versionValues(version).value(QStringLiteral("IsDone"));
    if (ok)
        QCOMPARE(after.toInt(), 4);
    else
        QCOMPARE(after.isNull() ? QVariant() : QVariant(after.toInt()),
                 isDone.isNull() ? QVariant() : QVariant(isDone.toInt()));
}

void TestStructureVersions::versionInForceAndWeights_data()
{
    QTest::addColumn<QString>("date");
    QTest::addColumn<int>("noskheh"); // 0: none in force
    QTest::addColumn<QString>("vazn");
    QTest::addColumn<QString>("taghrib");
    QTest::newRow("before the first final") << "14041229" << 0 << ""
                                            << "";
    QTest::newRow("on the first final's date") << "14050101" << 1 << "10"
                                               << "10.5";
    // 14050215 lies after the temporary version 3 of 14050201 and before the finals of 14050301,
    // so version 1 stays in force.
    QTest::newRow("a temporary version is ignored") << "14050215" << 1 << "10"
                                                    << "10.5";
    // A version is in force from its own date on. Versions 2 and 4 both start on this day and 4
    // wins by its number, giving the weights 30 and 31.
    QTest::newRow("equal dates: the higher number") << "14050301" << 4 << "30"
                                                    << "31";
    QTest::newRow("after every final") << "14051230" << 4 << "30"
                                       << "31";
}

// Asks the same question in two ways: versionInForce gives the version's key for one goods, and
// the two SQL fragments give its weights inside a larger query. Both have to agree on which
// version is in force.
void TestStructureVersions::versionInForceAndWeights()
{
    QFETCH(QString, date);
    QFETCH(int, noskheh);
    QFETCH(QString, vazn);
    QFETCH(QString, taghrib);
    const Key goods = m_weighed;
    Database &d = m_db->main();
    const std::optional<Key> inForce = versionInForce(d, goods, date);
    QCOMPARE(inForce.has_value(), noskheh != 0);
    if (noskheh)
        QCOMPARE(*inForce, m_weighedVersions.value(noskheh));

    // The weights over a column, as a report's query reads them.
    const Fragment w = vaznKalaSql(d, Operand::column(QStringLiteral("o.KalaSN")), Operand::value(date));
    const Fragment t = vaznKalaTaghribSql(d, Operand::column(QStringLiteral("o.KalaSN")), Operand::value(date));
    // The placeholders are filled by position, so the parameters must follow the order of the
    // text: those of the first weight, those of the second, then the goods. arg with both texts at
    // once replaces them in one pass, so a percent sign and digit inside the first text would not
    // be taken for a place marker.
    const RecordSet rs = d.query(
        QStringLiteral("SELECT %1 AS Vazn, %2 AS Taghrib FROM Anbar.aKala o WHERE o.KalaSN = ?").arg(w.text, t.text),
        w.params + t.params + QVariantList{kv(goods)});
    // A goods with no version in force gives NULL weights rather than 0. They are turned into an
    // empty string to match the data row for that date.
    QCOMPARE(rs.value(0, u"Vazn").isNull() ? QString() : rs.decimal(0, u"Vazn").toString(), vazn);
    QCOMPARE(rs.value(0, u"Taghrib").isNull() ? QString() : rs.decimal(0, u"Taghrib").toString(), taghrib);
}

void TestStructureVersions::versionViews()
{
    Database &d = m_db->main();
    const Key a = freshGoods(), b = freshGoods();
    addVersion(a, {1, QStringLiteral("14050101"), 4});
    // Temporary and above a final version: the view goes by the highest number whatever the
    // status, unlike the version in force.
    const Key topA = addVersion(a, {2, QStringLiteral("14050201"), 1});
    const Key onlyB = addVersion(b, {1, QStringLiteral("14050101"), 1});
    const RecordSet top = d.query(QStringLiteral("SELECT SakhtarSN FROM tSakhtar WHERE KalaID IN (?, ?)"
                                                 " AND SakhtarSN IN (SELECT * FROM __vw_MaxNoskheh_SakhtarSN)"
                                                 " ORDER BY SakhtarSN"),
                                  {kv(a), kv(b)});
    QCOMPARE(top.rowCount(), 2);
    // Relies on keys rising in the order of insertion, since the rows are sorted by key and topA
    // was stored before onlyB.
    QCOMPARE(top.key(0, u"SakhtarSN"), topA);
    QCOMPARE(top.key(1, u"SakhtarSN"), onlyB);
    const RecordSet named =
        d.query(QStringLiteral("SELECT v.KalaNoskheh, k.KalaCode, k.Dsc FROM _vw_Sakhtar v"
                               " INNER JOIN vw_aKala k ON k.KalaSN = v.KalaID WHERE v.SakhtarSN = ?"),
                {kv(topA)});
    // The expected name is built from the code and description read in the same row, so it does
    // not depend on which goods the queue gave.
    QCOMPARE(named.text(0, u"KalaNoskheh"),
             QStringLiteral("%1 - %2 - نسخه 2").arg(named.text(0, u"KalaCode"), named.text(0, u"Dsc")));
}

void TestStructureVersions::twoWorkstations()
{
    // Skipped before any goods are taken or further connections are asked for.
    if (!m_db->isPostgres())
        QSKIP("SQLite writes one transaction at a time");
    Database &d = m_db->main();
    const Session super{kSuper, 23, Key::parse(u"1.111").value()};

    // Versions of one goods saved at once get distinct numbers.
    const Key goods = freshGoods();
    constexpr int perWorkstation = 10;
    // Runs on the workstation's own connection, which is why the session is set on it here. A
    // failure goes back through error for the test to check after both workstations are done.
    const auto insertVersion = [&](Database &w, int, QString &error) {
        w.setSession(super);
        const ProcedureResult r = Procedures::call(w, QStringLiteral("__SP_tSakhtar_Insert"),
                                                   {{QStringLiteral("SakhtarSN"), kv(u"0.101")},
                                                    {QStringLiteral("KalaID"), kv(goods)},
                                                    {QStringLiteral("EjraDate"), QStringLiteral("14050101")}});
        if (!r.ok)
            error = r.error;
    };
    const QString error = testsupport::runTogether(m_db->server(), 2, perWorkstation, insertVersion);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    const RecordSet numbers = d.query(QStringLiteral("SELECT COUNT(DISTINCT Noskheh) AS d, MIN(Noskheh) AS lo,"
                                                     " MAX(Noskheh) AS hi FROM tSakhtar WHERE KalaID = ?"),
                                      {kv(goods)});
    // Two workstations with 10 inserts each make 20 versions. 20 distinct numbers with a lowest of
    // 1 and a highest of 20 mean that none was given twice and none was left out.
    QCOMPARE(numbers.integer(0, u"d"), 2 * perWorkstation);
    QCOMPARE(numbers.integer(0, u"lo"), 1);
    QCOMPARE(numbers.integer(0, u"hi"), 2 * perWorkstation);

    // Two finals that contradict each other, saved at once: version 1 dated
    // after version 2. Whichever comes second is refused.
    constexpr int rounds = 6;
    QList<Key> contested;
    QList<std::pair<Key, Key>> pairs;
    for (int i = 0; i < rounds; ++i) {
        const Key g = freshGoods();
        contested << g;
        // Both versions start temporary with the same date, so neither stands in the other's way
        // until a workstation makes one of them final.
        pairs.append(
            {addVersion(g, {1, QStringLiteral("14050101"), 1}), addVersion(g, {2, QStringLiteral("14050101"), 1})});
    }
    // Atomic because both workstations count in it at the same time.
    QAtomicInt refused;
    // Each workstation takes the version of the pair not yet taken.
    QAtomicInt taken[rounds];
    const auto makeFinal = [&](Database &w, int round, QString &error) {
        w.setSession(super);
        // fetchAndAddRelaxed returns the value before the addition, so in each round the first to
        // arrive sees 0 and takes version 1, and the other sees 1 and takes version 2.
        const bool first = taken[round].fetchAndAddRelaxed(1) == 0;
        const Key version = first ? pairs.at(round).first : pairs.at(round).second;
        const ProcedureResult r = Procedures::call(
            w, QStringLiteral("__SP_tSakhtar_Update"),
            {{QStringLiteral("SakhtarSN"), kv(version)},
             {QStringLiteral("KalaID"), kv(contested.at(round))},
             {QStringLiteral("EjraDate"), first ? QStringLiteral("14050301") : QStringLiteral("14050201")},
             {QStringLiteral("Vaziat"), 4}});
        if (r.ok)
            return;
        // This refusal is the expected outcome and is counted; another error fails the test.
        if (r.error == kMsgDateOutOfOrder)
            refused.ref();
        else
            error = r.error;
    };
    const QString finals = testsupport::runTogether(m_db->server(), 2, rounds, makeFinal);
    QVERIFY2(finals.isEmpty(), qPrintable(finals));
    // One refusal in each of the 6 rounds. Fewer would mean that both saves of a pair passed the
    // check without seeing each other.
    QCOMPARE(refused.loadRelaxed(), rounds);
    for (const Key &g : std::as_const(contested))
        QCOMPARE(
            d.scalar(QStringLiteral("SELECT COUNT(*) FROM tSakhtar WHERE KalaID = ? AND Vaziat = 4"), {kv(g)}).toInt(),
            1);
}

// The tests need no window, so the main function is built on QCoreApplication. The moc file is
// included below because the class with Q_OBJECT is defined in this source file and not in a
// header.
QTEST_GUILESS_MAIN(TestStructureVersions)
#include "tst_structureversions.moc"
