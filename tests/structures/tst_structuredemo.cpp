// The demo's product structures as its road promises them, read through the
// functions the program uses: bottles, caps and products each with a
// temporary, a final and an acted-on version; final versions in date order,
// so that the version in force follows the execution dates; lines of raw
// materials from several groups; raw-material stock (final and temporary
// documents, at the contractor), receipts of this year and the production
// plan of this and next year for the structured goods; alert recipients;
// raw-material formulas in both statuses, whose stored percentages are their
// amounts'; labels on the warehouse's papers, one standard paper each, final
// and temporary, with values of parameters that have them; and who may
// change formulas and labels.

#include "support/TestDb.h"

#include "db/JalaliCalendar.h"
#include "db/StockAndNeed.h"
#include "platform/os/Clock.h"
#include "db/Rights.h"
#include "structures/LabelRules.h"
#include "structures/StructureCodes.h"
#include "structures/VersionInForce.h"
#include "structures/VersionRules.h"

#include <QtTest>

using namespace db;

namespace {

QVariant kv(QStringView text)
{
    return QVariant::fromValue(Key::parse(text).value());
}

const QString kBottle = QStringLiteral("بطري پت 500 سي سي شفاف");
const QString kPet = QStringLiteral("گرانول پت گريد بادي");
const QString kPp = QStringLiteral("گرانول پلي پروپيلن گريد تزريقي");

} // namespace

class TestStructureDemo : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void versionsInEveryState_data();
    void versionsInEveryState();
    void finalVersionsKeepTheirOrder();
    void versionInForceFollowsTheDates_data();
    void versionInForceFollowsTheDates();
    void linesOfRawMaterialsFromSeveralGroups();
    void stockReceiptsAndPlan();
    void alertRecipients();
    void formulasInBothStatuses();
    void labelsOnTheirPapers();
    void formulaAndLabelRights_data();
    void formulaAndLabelRights();

private:
    Key goods(const QString &name);
    // A figure of the need reports for one goods or group.
    Decimal figure(const stock::Fragment &f, bool byGroup, const QVariant &subject);

    std::unique_ptr<testsupport::TestDb> m_db;
    int m_year = 0;
    QString m_today;
};

void TestStructureDemo::initTestCase()
{
    m_db = std::make_unique<testsupport::TestDb>();
    const jalali::JDate today = jalali::fromQDate(os::Clock::today());
    m_year = today.year;
    m_today = jalali::compose8(today);
}

Key TestStructureDemo::goods(const QString &name)
{
    return m_db->main().query(QStringLiteral("SELECT KalaSN FROM Anbar.aKala WHERE Dsc = ?"), {name}).key(0, u"KalaSN");
}

Decimal TestStructureDemo::figure(const stock::Fragment &f, bool byGroup, const QVariant &subject)
{
    const QString outer = byGroup ? QStringLiteral("Anbar.aGorooheKala o WHERE o.GorooheKalaSN = ?")
                                  : QStringLiteral("Anbar.aKala o WHERE o.KalaSN = ?");
    const RecordSet rs = m_db->main().query(QStringLiteral("SELECT %1 AS Figure FROM %2").arg(f.text, outer),
                                            f.params + QVariantList{subject});
    return rs.decimal(0, u"Figure");
}

void TestStructureDemo::versionsInEveryState_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<int>("vaziat");
    QTest::addColumn<int>("isDone");
    for (const auto &[name, type] :
         {std::pair{"bottles", "7.101"}, std::pair{"caps", "8.101"}, std::pair{"products", "3.101"}}) {
        QTest::addRow("%s, temporary", name) << type << int(structures::Temporary) << int(structures::NotDone);
        QTest::addRow("%s, final", name) << type << int(structures::Final) << int(structures::NotDone);
        QTest::addRow("%s, acted on", name) << type << int(structures::Final) << int(structures::Done);
    }
}

void TestStructureDemo::versionsInEveryState()
{
    QFETCH(QString, type);
    QFETCH(int, vaziat);
    QFETCH(int, isDone);
    // Listed on the product screen under the type, as the last version of
    // its goods or once every version is shown.
    const RecordSet rs =
        m_db->main().query(QStringLiteral("SELECT s.SakhtarSN, s.UserID_Name, s.Vazn FROM tSakhtar s"
                                          " WHERE s.KalaID IN (SELECT KalaSN FROM vw_aKala WHERE NoeKalaID = ?)"
                                          " AND s.Vaziat = ? AND COALESCE(s.IsDone, 1) = ?"),
                           {kv(type), vaziat, isDone});
    QVERIFY(!rs.isEmpty());
    for (int r = 0; r < rs.rowCount(); ++r) {
        QVERIFY(rs.text(r, u"UserID_Name").contains(u'_'));
        QVERIFY(rs.decimal(r, u"Vazn") > Decimal());
    }
}

void TestStructureDemo::finalVersionsKeepTheirOrder()
{
    // Each final version passes the save check as it stands: no final
    // version of its goods with a higher number has an earlier date.
    Database &d = m_db->main();
    const RecordSet rs =
        d.query(QStringLiteral("SELECT SakhtarSN, KalaID, Noskheh, EjraDate FROM tSakhtar WHERE Vaziat = ?"),
                {int(structures::Final)});
    QVERIFY(!rs.isEmpty());
    for (int r = 0; r < rs.rowCount(); ++r) {
        const auto refusal =
            structures::saveCheck(d,
                                  {rs.key(r, u"SakhtarSN"), rs.key(r, u"KalaID"), int(rs.integer(r, u"Noskheh")),
                                   rs.text(r, u"EjraDate"), int(structures::Final)});
        QVERIFY2(!refusal, qPrintable(rs.text(r, u"EjraDate") + QLatin1Char(' ') + refusal.value_or(QString())));
    }
}

void TestStructureDemo::versionInForceFollowsTheDates_data()
{
    // The demo's 500 cc bottle: final 1 from the middle of Farvardin last
    // year, final 2 from Mehr, final 3 from the first day of this year, and
    // a temporary 4 of today.
    QTest::addColumn<int>("yearsBack");
    QTest::addColumn<QString>("monthDay");
    QTest::addColumn<int>("noskheh"); // 0: none in force
    QTest::newRow("before the first final") << 1 << "0114" << 0;
    QTest::newRow("on the first final's day") << 1 << "0115" << 1;
    QTest::newRow("between the first and the second") << 1 << "0630" << 1;
    QTest::newRow("after the second") << 1 << "1101" << 2;
    QTest::newRow("this year, the temporary ignored") << 0 << "" << 3;
}

void TestStructureDemo::versionInForceFollowsTheDates()
{
    QFETCH(int, yearsBack);
    QFETCH(QString, monthDay);
    QFETCH(int, noskheh);
    const QString date = monthDay.isEmpty() ? m_today : QString::number(m_year - yearsBack) + monthDay;
    Database &d = m_db->main();
    const Key bottle = goods(kBottle);
    const std::optional<Key> inForce = structures::versionInForce(d, bottle, date);
    QCOMPARE(inForce.has_value(), noskheh != 0);
    if (!inForce)
        return;
    QCOMPARE(int(d.scalar(QStringLiteral("SELECT Noskheh FROM tSakhtar WHERE SakhtarSN = ?"),
                          {QVariant::fromValue(*inForce)})
                     .toLongLong()),
             noskheh);
    // The weight a report reads is that version's.
    const stock::Fragment w = structures::vaznKalaSql(d, structures::Operand::column(QStringLiteral("o.KalaSN")),
                                                      structures::Operand::value(date));
    QCOMPARE(figure(w, false, QVariant::fromValue(bottle)).toString(),
             d.query(QStringLiteral("SELECT Vazn FROM tSakhtar WHERE SakhtarSN = ?"), {QVariant::fromValue(*inForce)})
                 .decimal(0, u"Vazn")
                 .toString());
}

void TestStructureDemo::linesOfRawMaterialsFromSeveralGroups()
{
    Database &d = m_db->main();
    // Every version has lines, every line a raw material.
    QCOMPARE(d.scalar(QStringLiteral("SELECT COUNT(*) FROM tSakhtar s WHERE NOT EXISTS"
                                     " (SELECT 1 FROM tSakhtarHa h WHERE h.SakhtarID = s.SakhtarSN)"))
                 .toInt(),
             0);
    QCOMPARE(
        d.scalar(QStringLiteral("SELECT COUNT(*) FROM tSakhtarHa h INNER JOIN vw_aKala k ON k.KalaSN = h.AvaliehKalaID"
                                " WHERE k.NoeKalaID <> ?"),
                 {kv(u"1.101")})
            .toInt(),
        0);
    // The group list of a line finds each material's group.
    QVERIFY(d.scalar(QStringLiteral("SELECT COUNT(DISTINCT k.GorooheKalaID) FROM tSakhtarHa h"
                                    " INNER JOIN vw_aKala k ON k.KalaSN = h.AvaliehKalaID"))
                .toInt()
            > 2);
    // An older version still shows a material out of use for a while.
    QVERIFY(
        d.scalar(QStringLiteral("SELECT COUNT(*) FROM tSakhtarHa h INNER JOIN vw_aKala k ON k.KalaSN = h.AvaliehKalaID"
                                " WHERE k.ISActive = 2"))
            .toInt()
        > 0);
}

void TestStructureDemo::stockReceiptsAndPlan()
{
    using namespace stockneed;
    Database &d = m_db->main();
    const QVariant pet = QVariant::fromValue(goods(kPet));
    const QVariant pp = QVariant::fromValue(goods(kPp));
    const QVariant granules = kv(u"11.101");
    const QString column = QStringLiteral("o.KalaSN"), group = QStringLiteral("o.GorooheKalaSN");

    const Decimal petFinal = figure(mojoodiAnbarVaziyat(d, m_today, column, stock::Documents::FinalOnly), false, pet);
    QVERIFY(petFinal > Decimal());
    // A temporary document is counted only with every document.
    QVERIFY(figure(mojoodiAnbarVaziyat(d, m_today, column, stock::Documents::Every), false, pet) != petFinal);
    QVERIFY(figure(mojoodiAnbarG(d, m_today, group), true, granules) > petFinal);
    // Part of the polypropylene is held at the contractor.
    const Decimal ppAll = figure(mojoodiAnbarVaziyat(d, m_today, column, stock::Documents::FinalOnly), false, pp);
    const Decimal ppThere =
        figure(mojoodiAnbarVaziyatVintaro(d, m_today, column, stock::Documents::FinalOnly), false, pp);
    QVERIFY(ppThere > Decimal());
    QVERIFY(ppThere < ppAll);
    QVERIFY(figure(mojoodiAnbarGVintaro(d, m_today, group), true, granules) >= ppThere);
    // Received this year, and more since last year began.
    const QString yearStart = QString::number(m_year) + QStringLiteral("0101");
    const Decimal thisYear = figure(sumResidAnbarMavad(d, column, yearStart, m_today), false, pet);
    QVERIFY(thisYear > Decimal());
    QVERIFY(
        figure(sumResidAnbarMavad(d, column, QString::number(m_year - 1) + QStringLiteral("0101"), m_today), false, pet)
        > thisYear);
    QVERIFY(figure(sumResidAnbarMavadG(d, group, yearStart, m_today), true, granules) >= thisYear);

    // The plan of this year and the next, of every goods with a structure.
    for (int year : {m_year, m_year + 1}) {
        QCOMPARE(d.scalar(QStringLiteral("SELECT COUNT(*) FROM tSakhtar s WHERE NOT EXISTS (SELECT 1 FROM"
                                         " vw_pNiazFromProductPlanning p WHERE p.KalaSN = s.KalaID AND p.PPYear = ?)"),
                          {year})
                     .toInt(),
                 0);
        const QVariant bottle = QVariant::fromValue(goods(kBottle));
        const Decimal need = figure(sumPPNiaz(d, column, year, 1, 12), false, bottle);
        QVERIFY(need > Decimal());
        QVERIFY(figure(sumPPNiaz(d, column, year, 1, 6), false, bottle) < need);
        QVERIFY(figure(sumPPNiazG(d, group, year, 1, 12), true, kv(u"21.101")) > need);
    }
}

void TestStructureDemo::alertRecipients()
{
    // Active and inactive recipients, each a user of the security database
    // with a department.
    const RecordSet rs = m_db->main().query(
        QStringLiteral("SELECT a.Active, u.UserName, d.DepName FROM tAlertSakhtarAccess_ a"
                       " LEFT JOIN vw_Users u ON u.UserId = a.UserID LEFT JOIN vw_Departeman d ON d.DepID = a.DepID"
                       " ORDER BY a.Active"));
    QVERIFY(rs.rowCount() > 1);
    QCOMPARE(rs.integer(0, u"Active"), 0);
    QCOMPARE(rs.integer(rs.rowCount() - 1, u"Active"), 1);
    for (int r = 0; r < rs.rowCount(); ++r) {
        QVERIFY(!rs.text(r, u"UserName").isEmpty());
        QVERIFY(!rs.text(r, u"DepName").isEmpty());
    }
}

void TestStructureDemo::formulasInBothStatuses()
{
    Database &d = m_db->main();
    QCOMPARE(d.scalar(QStringLiteral("SELECT COUNT(DISTINCT Vaziyat) FROM tSakhtarMavad")).toInt(), 2);
    // Every formula makes a raw material of raw materials, and has lines.
    QCOMPARE(
        d.scalar(QStringLiteral("SELECT COUNT(*) FROM tSakhtarMavad m INNER JOIN Anbar.aKala k ON k.KalaSN = m.KalaID"
                                " WHERE k.NoeKalaID <> ? OR NOT EXISTS"
                                " (SELECT 1 FROM tSakhtarMavadHa h WHERE h.SakhtarMavadID = m.SakhtarMavadSN)"),
                 {kv(u"1.101")})
            .toInt(),
        0);
    const RecordSet lines = d.query(QStringLiteral("SELECT Meghdar, Darsad FROM tSakhtarMavadHa"));
    bool sevenDecimals = false;
    for (int r = 0; r < lines.rowCount(); ++r) {
        QCOMPARE(structures::formulaPercent(lines.value(r, u"Meghdar")), std::optional(lines.decimal(r, u"Darsad")));
        sevenDecimals = sevenDecimals || lines.decimal(r, u"Darsad") == Decimal::parse(u"12.3457").value();
    }
    QVERIFY(sevenDecimals);
}

void TestStructureDemo::labelsOnTheirPapers()
{
    Database &d = m_db->main();
    QVERIFY(d.scalar(QStringLiteral("SELECT COUNT(*) FROM vw_aKalaEtiket")).toInt() > 1);
    QCOMPARE(d.scalar(QStringLiteral("SELECT COUNT(*) FROM vw_aIsActive")).toInt(), 3);
    // Papers from the paper list, one standard per label, labels final and
    // temporary.
    QCOMPARE(d.scalar(QStringLiteral("SELECT COUNT(*) FROM tSakhtarLabel p WHERE NOT EXISTS"
                                     " (SELECT 1 FROM vw_aKalaEtiket e WHERE e.KalaSN = p.GorooheKalaID)"))
                 .toInt(),
             0);
    const RecordSet labels =
        d.query(QStringLiteral("SELECT KalaID, SUM(Standard) AS s, MIN(Vaziyat) AS v FROM tSakhtarLabel"
                               " GROUP BY KalaID ORDER BY MIN(Vaziyat)"));
    QVERIFY(labels.rowCount() > 1);
    for (int r = 0; r < labels.rowCount(); ++r)
        QCOMPARE(labels.integer(r, u"s"), 1);
    QCOMPARE(labels.integer(0, u"v"), int(structures::Temporary));
    QCOMPARE(labels.integer(labels.rowCount() - 1, u"v"), int(structures::Final));
    QVERIFY(d.scalar(QStringLiteral("SELECT COUNT(*) FROM tSakhtarLabelHa")).toInt() > 0);
    // Front and back values, each of its own parameter; a parameter without
    // values.
    QCOMPARE(d.scalar(QStringLiteral("SELECT COUNT(DISTINCT OptJahat) FROM tLabelXParam")).toInt(), 2);
    QCOMPARE(d.scalar(QStringLiteral("SELECT COUNT(*) FROM tLabelXParam x INNER JOIN tLabelParamHa h"
                                     " ON h.LabelParamHaSN = x.LabelParamHaID WHERE h.LabelParamID <> x.LabelParamID"))
                 .toInt(),
             0);
    QVERIFY(d.scalar(QStringLiteral("SELECT COUNT(*) FROM tLabelParam p WHERE NOT EXISTS"
                                    " (SELECT 1 FROM tLabelParamHa h WHERE h.LabelParamID = p.LabelParamSN)"))
                .toInt()
            > 0);
}

void TestStructureDemo::formulaAndLabelRights_data()
{
    QTest::addColumn<int>("user");
    QTest::addColumn<QString>("item");
    QTest::addColumn<int>("bits");
    constexpr int E = Rights::Enabled, I = Rights::Insert, U = Rights::Update, D = Rights::Delete;
    QTest::newRow("clerk, formulas") << 126 << "tSakhtarMavad" << (E | I | U);
    QTest::newRow("clerk, papers") << 126 << "tSakhtarLabel" << (E | I | U | D);
    QTest::newRow("clerk, label menu") << 126 << "mnuSakhtareLabel" << E;
    QTest::newRow("viewer, values") << 127 << "tLabelXParam" << E;
    QTest::newRow("viewer, formula menu") << 127 << "mnuSakhtareMavad" << E;
}

void TestStructureDemo::formulaAndLabelRights()
{
    QFETCH(int, user);
    QFETCH(QString, item);
    QFETCH(int, bits);
    const Session session{user, 23, Key::parse(u"1.111").value()};
    for (const int bit : {Rights::Enabled, Rights::Insert, Rights::Update, Rights::Delete})
        QCOMPARE(Rights::holds(m_db->main(), session, item, bit), bool(bits & bit));
}

QTEST_GUILESS_MAIN(TestStructureDemo)
#include "tst_structuredemo.moc"
