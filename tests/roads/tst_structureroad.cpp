// The road of structures and moulds, walked by the demo users in the real
// screens and only through what a user can do. 126 (structure clerk) gives
// the 4 litre white polyethylene bottle, planned but with no final
// structure, a new version: its weight typed, its raw materials entered in
// the lines grid (each material chosen from its group's list, with its
// percent), then made final in its "وضعيت" cell; it is the version in force
// from then on. He registers a blow mould for it (the warehouse has
// already listed the mould as goods: SQL stands in for it) with the bottle
// and its daily capacity. The allocation runs from its screen over this
// year's plan; its three result screens are shown and the new mould takes
// the bottle's whole need, its materials by the new version. With the
// calculation and its material list still open, he lowers the mould's daily
// capacity in the register, calculates again and reads the material list
// again with "بازخواني": it shows what the new calculation allocated and the
// kilograms that quantity needs. The need report
// lists the bottle by the new version's materials, and prints the list. Each step ends with what the user looks at and the rows stored.

#include "support/RoadFixture.h"
#include "support/ScriptedPrompts.h"
#include "support/Session.h"
#include "support/TestDb.h"
#include "support/UserActions.h"

#include "db/Database.h"
#include "db/Decimal.h"
#include "db/JalaliCalendar.h"
#include "db/ServerToday.h"
#include "db/neighbours/DemoRows.h"
#include "framework/Globals.h"
#include "platform/rowkit/Connection.h"
#include "platform/os/Clock.h"
#include "platform/reporting/DocumentText.h"
#include "platform/rowkit/Grid.h"
#include "platform/rowkit/Prompts.h"
#include "reports/ReportWindow.h"
#include "shell/mdiMain.h"
#include "structures/VersionInForce.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QSet>
#include <QtTest>
#include <algorithm>
#include <iterator>

using namespace testsupport;

namespace {

const QString kBottle = QStringLiteral("بطري پلي اتيلن 4 ليتري سفيد");
const QString kMould = QStringLiteral("قالب بادي بطري پلي اتيلن 4 ليتري");

// The new version's raw materials: group, material, percent of the weight.
struct MaterialLine {
    const char16_t *group, *material, *percent;
};
const MaterialLine kLines[] = {
    {u"مواد اوليه پليمري", u"گرانول پلي اتيلن سنگين گريد بادي", u"95.5"},
    {u"مستربچ و رنگ", u"مستربچ سفيد پايه پلي اتيلن", u"4.5"},
};

QString thisYear()
{
    return QString::number(jalali::fromQDate(os::Clock::today()).year);
}

} // namespace

class TestStructureRoad : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void cleanup();

    void versionOfTheBottle();
    void mouldWithItsGoods();
    void allocationAndItsResults();
    void capacityChangedAndMaterialsReadAgain();
    void needReportPrinted();

private:
    QVariant value(const QString &sql, const QVariantList &params = {}) { return m_road->value(sql, params); }
    // The result screen a command of the calculation brought forward, its
    // list shown with "تاييد".
    QWidget *resultShown(QWidget *calculation, const QString &command);
    // Fails unless the bottle's rows of a need list show the new version:
    // its materials with their percents.
    void showsTheNewVersion(QWidget *list);

    std::unique_ptr<RoadFixture> m_road;
    QVariant m_version, m_mould, m_bottle;
};

void TestStructureRoad::initTestCase()
{
    m_road = std::make_unique<RoadFixture>(QStringLiteral("tst_structureroad"));
    m_bottle = value(QStringLiteral("SELECT KalaSN FROM vw_aKala WHERE Dsc = ?"), {kBottle});
    QVERIFY(!m_bottle.isNull());
}

void TestStructureRoad::cleanupTestCase()
{
    m_road.reset();
}

void TestStructureRoad::cleanup()
{
    m_road->stepEnded();
}

void TestStructureRoad::versionOfTheBottle()
{
    ScriptedPrompts prompts;
    ROAD_STEP(m_road->program().start(126));
    QWidget *screen =
        chooseMenu(*m_road->program().main(),
                   {QStringLiteral("عمليات"), QStringLiteral("عمليات قالبها"), QStringLiteral("ساختار ظروف")});
    ROAD_STEP(screen);
    // A new version of the bottle, from the first day of this year.
    rowkit::Grid *versions = gridWithColumn(screen, QStringLiteral("وزن"));
    ROAD_STEP(versions);
    ROAD_STEP(clickNear(versions, QStringLiteral("جديد")));
    const int row = currentRow(versions);
    ROAD_STEP(chooseInCell(versions, row, QStringLiteral("شرح كالا"), kBottle));
    ROAD_STEP(typeInCell(versions, row, QStringLiteral("وزن"), QStringLiteral("148.5")));
    ROAD_STEP(typeInCell(versions, row, QStringLiteral("تاريخ اجرا"), thisYear() + QStringLiteral("0101")));
    ROAD_STEP(clickNear(versions, QStringLiteral("ذخيره")));
    QVERIFY2(prompts.texts().isEmpty(), qPrintable(prompts.texts().join(u'|')));
    keepPicture(screen, QStringLiteral("version"));
    m_version = value(QStringLiteral("SELECT s.SakhtarSN FROM tSakhtar s INNER JOIN vw_aKala k ON k.KalaSN = s.KalaID"
                                     " WHERE k.Dsc = ? AND s.Vazn = ?"),
                      {kBottle, QVariant::fromValue(Decimal::parse(u"148.5").value())});
    QVERIFY2(m_version.isValid() && !m_version.isNull(), "the version is stored");
    const QString number = cellText(versions, currentRow(versions), QStringLiteral("نسخه"));
    QCOMPARE(number, value(QStringLiteral("SELECT Noskheh FROM tSakhtar WHERE SakhtarSN = ?"), {m_version}).toString());

    const db::RecordSet stored = m_road->db().main().query(
        QStringLiteral("SELECT Vaziat, IsDone, EjraDate, Vazn, UserID_Name FROM tSakhtar WHERE SakhtarSN = ?"),
        {m_version});
    QCOMPARE(stored.rowCount(), 1);
    QCOMPARE(stored.integer(0, u"Vaziat"), 1);
    QCOMPARE(stored.integer(0, u"IsDone"), 1);
    QCOMPARE(stored.text(0, u"EjraDate"), thisYear() + QStringLiteral("0101"));
    QCOMPARE(stored.decimal(0, u"Vazn"), Decimal::parse(u"148.5").value());
    QVERIFY(stored.text(0, u"UserID_Name").startsWith(QLatin1String("126_")));

    // Its raw materials, each chosen from the list of its group.
    rowkit::Grid *lines = gridWithColumn(screen, QStringLiteral("ماده اوليه"));
    ROAD_STEP(lines);
    for (const MaterialLine &l : kLines) {
        ROAD_STEP(clickNear(lines, QStringLiteral("جديد")));
        const int line = currentRow(lines);
        ROAD_STEP(chooseInCell(lines, line, QStringLiteral("گروه مواد"), QString::fromUtf16(l.group)));
        ROAD_STEP(chooseInCell(lines, line, QStringLiteral("ماده اوليه"), QString::fromUtf16(l.material)));
        ROAD_STEP(typeInCell(lines, line, QStringLiteral("مقدار(درصد)"), QString::fromUtf16(l.percent)));
        ROAD_STEP(clickNear(lines, QStringLiteral("ذخيره")));
        QVERIFY2(prompts.texts().isEmpty(), qPrintable(prompts.texts().join(u'|')));
        const int shown = rowWith(lines, QStringLiteral("ماده اوليه"), QString::fromUtf16(l.material));
        QVERIFY2(shown >= 0, "the line is listed");
        QCOMPARE(cellText(lines, shown, QStringLiteral("گروه مواد")), QString::fromUtf16(l.group));
    }
    keepPicture(screen, QStringLiteral("version-lines"));
    const db::RecordSet materials = m_road->db().main().query(
        QStringLiteral("SELECT k.Dsc, h.Meghdar FROM tSakhtarHa h INNER JOIN vw_aKala k ON k.KalaSN = h.AvaliehKalaID"
                       " WHERE h.SakhtarID = ? ORDER BY h.Meghdar DESC"),
        {m_version});
    QCOMPARE(materials.rowCount(), int(std::size(kLines)));
    for (int i = 0; i < materials.rowCount(); ++i) {
        QCOMPARE(materials.text(i, u"Dsc"), QString::fromUtf16(kLines[i].material));
        QCOMPARE(materials.decimal(i, u"Meghdar"), Decimal::parse(kLines[i].percent).value());
    }

    // Made final in its "وضعيت" cell: from then on its lines are closed to
    // him, and it is the bottle's version in force.
    const int version = currentRow(versions);
    QCOMPARE(cellText(versions, version, QStringLiteral("شرح كالا")), kBottle);
    QCOMPARE(cellText(versions, version, QStringLiteral("نسخه")), number);
    ROAD_STEP(chooseInCell(versions, version, QStringLiteral("وضعيت"), QStringLiteral("نهايي")));
    ROAD_STEP(clickNear(versions, QStringLiteral("ذخيره")));
    QVERIFY2(prompts.texts().isEmpty(), qPrintable(prompts.texts().join(u'|')));
    keepPicture(screen, QStringLiteral("version-final"));
    QCOMPARE(cellText(versions, version, QStringLiteral("وضعيت")), QStringLiteral("نهايي"));
    QCOMPARE(value(QStringLiteral("SELECT Vaziat FROM tSakhtar WHERE SakhtarSN = ?"), {m_version}).toInt(), 4);
    QVERIFY(!commandNear(lines, QStringLiteral("جديد"), false)->isEnabled());
    QCOMPARE(structures::versionInForce(m_road->db().main(), Key::fromVariantOrZero(m_bottle), db::clockToday())
                 .value_or(Key()),
             Key::fromVariantOrZero(m_version));
    m_road->program().close();
}

void TestStructureRoad::mouldWithItsGoods()
{
    // The warehouse lists the new mould among its goods, as it does the
    // others': its own system, stood in for here.
    const db::RecordSet like = m_road->db().main().query(
        QStringLiteral("SELECT k.KalaCode, k.VahedeSanjeshID, k.GorooheKalaID, k.NoeKalaID FROM Anbar.aKala k"
                       " INNER JOIN tGhaleb g ON g.KalaID = k.KalaSN ORDER BY k.KalaCode DESC LIMIT 1"));
    QCOMPARE(like.rowCount(), 1);
    m_road->db().main().exec(
        QStringLiteral("INSERT INTO Anbar.aKala (KalaSN, KalaCode, Dsc, VahedeSanjeshID, GorooheKalaID, NoeKalaID,"
                       " NoeAmaliat, Moshakhasat, ManbaeTahiyeh, IsActive) VALUES (?, ?, ?, ?, ?, ?, 1, '', 1, 1)"),
        {demo::key(59801, 101), like.value(0, u"KalaCode").toLongLong() + 1, kMould, like.value(0, u"VahedeSanjeshID"),
         like.value(0, u"GorooheKalaID"), like.value(0, u"NoeKalaID")});

    ScriptedPrompts prompts;
    ROAD_STEP(m_road->program().start(126));
    QWidget *screen =
        chooseMenu(*m_road->program().main(),
                   {QStringLiteral("عمليات"), QStringLiteral("عمليات قالبها"), QStringLiteral("اطلاعات قالبها")});
    ROAD_STEP(screen);
    // A new blow mould under "مشخصات قالب": its goods and cavities.
    ROAD_STEP(chooseTab(screen, QStringLiteral("ليست قالبها")));
    rowkit::Grid *moulds = gridWithColumn(screen, QStringLiteral("شماره پلاك"));
    ROAD_STEP(moulds);
    const int before = rowCount(moulds);
    ROAD_STEP(chooseTab(screen, QStringLiteral("مشخصات قالب")));
    ROAD_STEP(clickNear(field(screen, QStringLiteral("نام قالب")), QStringLiteral("جديد")));
    ROAD_STEP(chooseIn(screen, QStringLiteral("نام قالب"), kMould));
    ROAD_STEP(typeInto(screen, QStringLiteral("تعداد كويته ها"), QStringLiteral("2")));
    ROAD_STEP(clickNear(field(screen, QStringLiteral("نام قالب")), QStringLiteral("ذخيره")));
    QVERIFY2(prompts.texts().isEmpty(), qPrintable(prompts.texts().join(u'|')));
    keepPicture(screen, QStringLiteral("mould"));
    const QString plate = shownIn(screen, QStringLiteral("شماره پلاك"));
    QVERIFY2(!plate.isEmpty(), "the plate number shows after the first save");

    // The bottle it makes, 3 000 a day.
    ROAD_STEP(chooseTab(screen, QStringLiteral("مشخصات محصول توليدي")));
    rowkit::Grid *goods = gridWithColumn(screen, QStringLiteral("ظرفيت توليد"));
    ROAD_STEP(goods);
    ROAD_STEP(clickNear(goods, QStringLiteral("جديد")));
    const int line = currentRow(goods);
    ROAD_STEP(chooseInCell(goods, line, QStringLiteral("كالا"), kBottle));
    ROAD_STEP(typeInCell(goods, line, QStringLiteral("ظرفيت توليد"), QStringLiteral("3000")));
    ROAD_STEP(clickNear(goods, QStringLiteral("ذخيره")));
    QVERIFY2(prompts.texts().isEmpty(), qPrintable(prompts.texts().join(u'|')));
    keepPicture(screen, QStringLiteral("mould-goods"));

    ROAD_STEP(chooseTab(screen, QStringLiteral("ليست قالبها")));
    QCOMPARE(rowCount(moulds), before + 1);
    QVERIFY(rowWith(moulds, QStringLiteral("شماره پلاك"), plate) >= 0);
    const db::RecordSet stored = m_road->db().main().query(
        QStringLiteral(
            "SELECT g.Technology, g.Kaviteh, g.CreatorID, t.ZarfiateTolid, k.Dsc AS Goods FROM tGhaleb g"
            " INNER JOIN tTolidateGhaleb t ON t.GhalebID = g.GhalebSN INNER JOIN vw_aKala k ON k.KalaSN = t.KalaID"
            " WHERE g.PlaqueNo = ?"),
        {plate.toLongLong()});
    QCOMPARE(stored.rowCount(), 1);
    QCOMPARE(stored.integer(0, u"Technology"), 0);
    QCOMPARE(stored.integer(0, u"Kaviteh"), 2);
    QCOMPARE(stored.integer(0, u"CreatorID"), 126);
    QCOMPARE(stored.decimal(0, u"ZarfiateTolid"), Decimal::fromWhole(3000));
    QCOMPARE(stored.text(0, u"Goods"), kBottle);
    m_mould = value(QStringLiteral("SELECT GhalebSN FROM tGhaleb WHERE PlaqueNo = ?"), {plate.toLongLong()});
    m_road->program().close();
}

QWidget *TestStructureRoad::resultShown(QWidget *calculation, const QString &caption)
{
    if (!click(calculation, caption))
        return nullptr;
    QWidget *result = m_road->program().activeScreen();
    if (!result || result == calculation || !click(result, QStringLiteral("تاييد")))
        return nullptr;
    return result;
}

void TestStructureRoad::showsTheNewVersion(QWidget *list)
{
    rowkit::Grid *grid = gridWithColumn(list, QStringLiteral("شرح مواد"));
    ROAD_STEP(grid);
    const QStringList goods = columnTexts(grid, QStringLiteral("شرح كالا"));
    const QStringList materials = columnTexts(grid, QStringLiteral("شرح مواد"));
    const QStringList percents = columnTexts(grid, QStringLiteral("درصد"));
    const QStringList weights = columnTexts(grid, QStringLiteral("وزن"));
    QSet<QString> shown;
    for (int r = 0; r < goods.size(); ++r) {
        if (goods.at(r) != kBottle)
            continue;
        const auto line = std::find_if(std::begin(kLines), std::end(kLines), [&](const MaterialLine &l) {
            return QString::fromUtf16(l.material) == materials.at(r);
        });
        QVERIFY2(line != std::end(kLines), qPrintable(materials.at(r)));
        QCOMPARE(Decimal::parse(percents.at(r)), Decimal::parse(line->percent));
        QCOMPARE(Decimal::parse(weights.at(r)), Decimal::parse(u"148.5"));
        shown << materials.at(r);
    }
    QCOMPARE(shown.size(), int(std::size(kLines)));
}

void TestStructureRoad::allocationAndItsResults()
{
    ScriptedPrompts prompts;
    ROAD_STEP(m_road->program().start(126));
    QWidget *screen =
        chooseMenu(*m_road->program().main(),
                   {QStringLiteral("عمليات"), QStringLiteral("عمليات قالبها"), QStringLiteral("محاسبه تخصيص قالب")});
    ROAD_STEP(screen);
    // This year, every month, bottles and caps: the calculation's defaults.
    QCOMPARE(shownIn(screen, QStringLiteral("سال :")), thisYear());
    ROAD_STEP(click(screen, QStringLiteral("محاسبه تخصيص قالب")));
    QVERIFY2(prompts.texts().isEmpty(), qPrintable(prompts.texts().join(u'|')));
    keepPicture(screen, QStringLiteral("calculated"));

    // The plan need against what the moulds make: the bottle among them.
    QWidget *need = resultShown(screen, QStringLiteral("مقايسه نياز برنامه با ظرفيت قابل اجرا"));
    ROAD_STEP(need);
    keepPicture(need, QStringLiteral("plan-need"));
    rowkit::Grid *needList = qobject_cast<rowkit::Grid *>(need->findChild<rowkit::Grid *>());
    ROAD_STEP(needList);
    QVERIFY2(rowCount(needList) > 0, "the plan need is listed");

    // Each mould's capacity and share: the new mould takes part.
    QWidget *capacity = resultShown(screen, QStringLiteral("ظرفيت قالب"));
    ROAD_STEP(capacity);
    keepPicture(capacity, QStringLiteral("capacity"));

    // The raw materials by the version in force: the bottle's new version.
    QWidget *materials = resultShown(screen, QStringLiteral("محاسبه نياز مواد"));
    ROAD_STEP(materials);
    keepPicture(materials, QStringLiteral("materials"));
    showsTheNewVersion(materials);
    if (QTest::currentTestFailed())
        return;
    QVERIFY2(prompts.texts().isEmpty(), qPrintable(prompts.texts().join(u'|')));

    // The results kept for the result screens: the new mould took the
    // bottle's whole need, month by month.
    db::Database &session = gMainConnection->db();
    const Decimal taken = Decimal::fromVariantOrZero(
        session.scalar(QStringLiteral("SELECT SUM(TakhsisGhaleb) FROM Z_tmp_T3 WHERE GhalebSN = ? AND PPYear = ?"),
                       {m_mould, thisYear().toInt()}));
    QVERIFY(taken > Decimal());
    QCOMPARE(taken,
             Decimal::fromVariantOrZero(
                 session.scalar(QStringLiteral("SELECT SUM(TakhsisKala) FROM Z_tmp_T1 WHERE KalaSN = ? AND PPYear = ?"),
                                {m_bottle, thisYear().toInt()})));
    m_road->program().close();
}

namespace {

// A number as a list shows it ("1,234", "0" or empty).
Decimal shownNumber(const QString &text)
{
    return Decimal::parse(QString(text).remove(u',').trimmed()).value_or(Decimal());
}

} // namespace

void TestStructureRoad::capacityChangedAndMaterialsReadAgain()
{
    ScriptedPrompts prompts;
    ROAD_STEP(m_road->program().start(126));
    mdiMain &main = *m_road->program().main();
    QWidget *calculation = chooseMenu(
        main, {QStringLiteral("عمليات"), QStringLiteral("عمليات قالبها"), QStringLiteral("محاسبه تخصيص قالب")});
    ROAD_STEP(calculation);
    ROAD_STEP(click(calculation, QStringLiteral("محاسبه تخصيص قالب")));
    QWidget *materials = resultShown(calculation, QStringLiteral("محاسبه نياز مواد"));
    ROAD_STEP(materials);
    rowkit::Grid *list = gridWithColumn(materials, QStringLiteral("شرح مواد"));
    ROAD_STEP(list);
    // The bottle's rows: month, what the moulds take on, each material's
    // kilograms.
    const auto bottleRows = [&] {
        QStringList rows;
        const QStringList goods = columnTexts(list, QStringLiteral("شرح كالا"));
        const QStringList months = columnTexts(list, QStringLiteral("ماه"));
        const QStringList taken = columnTexts(list, QStringLiteral("تخصيص كالا"));
        const QStringList material = columnTexts(list, QStringLiteral("شرح مواد"));
        const QStringList kilograms = columnTexts(list, QStringLiteral("نياز مواد"));
        for (int r = 0; r < goods.size(); ++r)
            if (goods.at(r) == kBottle)
                rows << QStringLiteral("%1|%2|%3|%4").arg(months.at(r), taken.at(r), material.at(r), kilograms.at(r));
        return rows;
    };
    const QStringList before = bottleRows();
    QVERIFY(!before.isEmpty());

    // The register: the new mould's bottle made at 100 a day.
    QWidget *register_ =
        chooseMenu(main, {QStringLiteral("عمليات"), QStringLiteral("عمليات قالبها"), QStringLiteral("اطلاعات قالبها")});
    ROAD_STEP(register_);
    ROAD_STEP(chooseTab(register_, QStringLiteral("ليست قالبها")));
    rowkit::Grid *moulds = gridWithColumn(register_, QStringLiteral("شماره پلاك"));
    ROAD_STEP(moulds);
    const QString plate =
        value(QStringLiteral("SELECT PlaqueNo FROM tGhaleb WHERE GhalebSN = ?"), {m_mould}).toString();
    ROAD_STEP(clickCell(moulds, rowWith(moulds, QStringLiteral("شماره پلاك"), plate), QStringLiteral("شماره پلاك")));
    ROAD_STEP(chooseTab(register_, QStringLiteral("مشخصات محصول توليدي")));
    rowkit::Grid *goods = gridWithColumn(register_, QStringLiteral("ظرفيت توليد"));
    ROAD_STEP(goods);
    ROAD_STEP(typeInCell(goods, rowWith(goods, QStringLiteral("كالا"), kBottle), QStringLiteral("ظرفيت توليد"),
                         QStringLiteral("100")));
    ROAD_STEP(clickNear(goods, QStringLiteral("ذخيره")));
    QVERIFY2(prompts.texts().isEmpty(), qPrintable(prompts.texts().join(u'|')));
    QCOMPARE(Decimal::fromVariantOrZero(
                 value(QStringLiteral("SELECT ZarfiateTolid FROM tTolidateGhaleb WHERE GhalebID = ?"), {m_mould})),
             Decimal::fromWhole(100));

    // Calculated again, and the material list read again.
    ROAD_STEP(click(calculation, QStringLiteral("محاسبه تخصيص قالب")));
    ROAD_STEP(click(materials, QStringLiteral("بازخواني")));
    keepPicture(materials, QStringLiteral("materials-again"));
    QVERIFY2(prompts.texts().isEmpty(), qPrintable(prompts.texts().join(u'|')));
    const QStringList after = bottleRows();
    QCOMPARE(after.size(), before.size());
    QVERIFY2(after != before, "the list shows the new allocation");

    // Each row as the new results hold it: the month's quantity the moulds
    // now take on, and its kilograms by the version's percent and weight.
    db::Database &session = gMainConnection->db();
    for (const QString &row : after) {
        const QStringList cells = row.split(u'|');
        const Decimal taken = Decimal::fromVariantOrZero(session.scalar(
            QStringLiteral("SELECT TakhsisKala FROM Z_tmp_T1 WHERE KalaSN = ? AND PPYear = ? AND Mah = ?"),
            {m_bottle, thisYear().toInt(), cells.at(0).toInt()}));
        QCOMPARE(shownNumber(cells.at(1)), taken);
        const auto line = std::find_if(std::begin(kLines), std::end(kLines), [&](const MaterialLine &l) {
            return QString::fromUtf16(l.material) == cells.at(2);
        });
        QVERIFY2(line != std::end(kLines), qPrintable(cells.at(2)));
        const Decimal kilograms = Decimal::mulDiv(taken * Decimal::parse(line->percent).value(),
                                                  Decimal::parse(u"148.5").value(), Decimal(100000))
                                      .rounded(0);
        QCOMPARE(shownNumber(cells.at(3)), kilograms);
    }
    m_road->program().close();
}

void TestStructureRoad::needReportPrinted()
{
    ScriptedPrompts prompts;
    ROAD_STEP(m_road->program().start(126));
    QWidget *screen = chooseMenu(
        *m_road->program().main(),
        {QStringLiteral("عمليات"), QStringLiteral("عمليات قالبها"), QStringLiteral("گزارش نياز مواد اوليه")});
    ROAD_STEP(screen);
    ROAD_STEP(click(screen, QStringLiteral("تاييد")));
    keepPicture(screen, QStringLiteral("need-report"));
    showsTheNewVersion(screen);
    if (QTest::currentTestFailed())
        return;
    ROAD_STEP(click(screen, QStringLiteral("چاپ گزارش")));
    auto *print = qobject_cast<reports::ReportWindow *>(m_road->program().activeScreen());
    QVERIFY2(print, "the list is previewed");
    QVERIFY(waitUntil([print] { return !print->isRunning(); }, 20000));
    QVERIFY2(print->lastError().isEmpty(), qPrintable(print->lastError()));
    keepPicture(print, QStringLiteral("need-print"));
    const QString printed = reporting::documentText(print->Pages());
    QVERIFY2(printed.contains(kBottle), qPrintable(kBottle));
    for (const MaterialLine &l : kLines)
        QVERIFY2(printed.contains(QString::fromUtf16(l.material)), qPrintable(QString::fromUtf16(l.material)));
    QVERIFY2(prompts.texts().isEmpty(), qPrintable(prompts.texts().join(u'|')));
    m_road->program().close();
}

QTEST_MAIN(TestStructureRoad)
#include "tst_structureroad.moc"
