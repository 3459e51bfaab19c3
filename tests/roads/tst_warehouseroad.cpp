// The road of the requests the warehouse answers, walked by the demo users
// in the real screens and only through what a user can do: a request from
// the warehouse, a transfer request and a production request, each drafted
// by 101, confirmed by 102, approved by 103 with a lower quantity and then
// found in its approved list by 104; 105 (storekeeper) marks the request
// from the warehouse delivered from his own menu; 103 registers the
// approved transfer permit of the transfer request. Each step ends with what
// the user looks at and the rows stored.

#include "support/RoadFixture.h"
#include "support/ScriptedPrompts.h"
#include "support/Session.h"
#include "support/TestDb.h"
#include "support/UserActions.h"

#include "db/Database.h"
#include "db/Decimal.h"
#include "platform/rowkit/Grid.h"
#include "platform/rowkit/Prompts.h"
#include "shell/mdiMain.h"

#include <QDir>
#include <QLocale>
#include <QMap>
#include <QtTest>

using namespace testsupport;
using rowkit::Prompts::IdOk;
using rowkit::Prompts::IdYes;

namespace {

// First step of each menu path in this file; the submenu and the screen's own item follow it.
const QString kRequestMenu = QStringLiteral("درخواست");

// A quantity as the grids show it ("10,000").
QString grouped(int n)
{
    // The locale is fixed to English so the expected text does not change with the machine's own
    // settings: 10000 gives "10,000" and 60 stays "60".
    return QLocale(QLocale::English).toString(n);
}

} // namespace

// The slots build on each other and QtTest runs them in the order they are declared here, with all
// rows of one slot before the next slot starts. So the three requests are drafted, then the three
// confirmed, then approved and read back, and the last two slots each carry one of them further.
// Moving a slot up, or running a later one alone, leaves it without the request it needs.
class TestWarehouseRoad : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    // QtTest calls this after each slot and after each data row of a slot, also when the step
    // failed and returned early, so the fixture hears of the end of every step.
    void cleanup();

    // QtTest pairs a slot with its table by the "_data" suffix. The four stages share one table so
    // that a row has the same name in each of them; that name is the key to its request number.
    void drafted_data() { roads(); }
    void drafted();
    void confirmed_data() { roads(); }
    void confirmed();
    void approved_data() { roads(); }
    void approved();
    void inTheApprovedList_data() { roads(); }
    void inTheApprovedList();
    void deliveredByTheStorekeeper();
    void transferPermitRegistered();

private:
    // The three requests: the submenu of their type, its four screens
    // (draft, confirm, approve, approved list), the kind and department,
    // the header's boxes and their entries, the row's goods, the quantity
    // asked and the one approved.
    static void roads();
    // The stage screen of `item` under `submenu` at the request of the kind
    // numbered `number`, its first tab in front.
    QWidget *requestOnStageScreen(const QString &submenu, const QString &item, const QString &kind,
                                  const QString &number);
    // The same for the current row's request.
    QWidget *roadRequestOn(const QString &item);

    // Made once for the whole class and not per slot, because a request stored by one step has to
    // be found by the next.
    std::unique_ptr<RoadFixture> m_road;
    // The number each road's request took, by the row's name.
    QMap<QString, QString> m_requestNo;
};

void TestWarehouseRoad::roads()
{
    // The value stored in DarkhastType. The queries below look a request up by its number together
    // with this type, not by the number alone.
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("submenu");
    // The order counts: drafted() opens items[0], confirmed() items[1], approved() items[2] and
    // inTheApprovedList() items[3].
    QTest::addColumn<QStringList>("items");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("department");
    // Runs in parallel with "entries": boxes[i] is filled with entries[i], so both lists need the
    // same length. Both are empty where the header has no more to fill than the department and the
    // remark.
    QTest::addColumn<QStringList>("boxes");
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<QString>("group");
    QTest::addColumn<QString>("goods");
    QTest::addColumn<int>("asked");
    // Lower than the quantity asked in each row, 50 of 60, 5 of 6 and 8000 of 10000, so a screen
    // or a column that mixed up the two quantities would fail the comparison.
    QTest::addColumn<int>("approvedQuantity");

    // deliveredByTheStorekeeper() finds this request by the row's name and repeats its kind,
    // department, goods and approved 50 as literals; a change here has to be made there too.
    QTest::newRow("from the warehouse") << 2 << QStringLiteral("درخواست از انبار")
                                        << QStringList{QStringLiteral("تنظيم درخواست"), QStringLiteral("تاييد درخواست"),
                                                       QStringLiteral("تصويب درخواست"),
                                                       QStringLiteral("درخواستهاي تصويب شده")}
                                        << QStringLiteral("درخواست خريد داخلي") << QStringLiteral("واحد تداركات")
                                        << QStringList() << QStringList() << QStringLiteral("مواد شيميايي")
                                        << QStringLiteral("گليسيرين درجه يك") << 60 << 50;
    // transferPermitRegistered() depends on this row in the same way: its name, submenu, approval
    // screen, kind, goods, the approved 5 and the type 3 in its query.
    QTest::newRow("transfer") << 3 << QStringLiteral("درخواست انتقال كالا")
                              << QStringList{QStringLiteral("تنظيم درخواست انتقال"),
                                             QStringLiteral("تاييد درخواست انتقال"),
                                             QStringLiteral("تصويب درخواست انتقال"),
                                             QStringLiteral("درخواستهاي انتقال تصويب شده")}
                              << QStringLiteral("درخواست انتقال بين انبارها") << QStringLiteral("واحد تداركات")
                              << QStringList{QStringLiteral("انبار متقاضي"), QStringLiteral("از انبار")}
                              << QStringList{QStringLiteral("انبار قطعات يدكي"), QStringLiteral("انبار مواد اوليه")}
                              << QStringLiteral("قطعات يدكي ماشين آلات") << QStringLiteral("بلبرينگ دستگاه بادي") << 6
                              << 5;
    // The one row with quantities over a thousand, so it is the one that shows the grids'
    // grouping: typed as 10000 and 8000, read back as "10,000" and "8,000".
    QTest::newRow("production") << 4 << QStringLiteral("درخواست توليد از انبار")
                                << QStringList{QStringLiteral("تنظيم درخواست"), QStringLiteral("تاييد درخواست"),
                                               QStringLiteral("تصويب درخواست"),
                                               QStringLiteral("درخواستهاي تصويب شده توليد")}
                                << QStringLiteral("درخواست توليد") << QStringLiteral("واحد توليد")
                                << QStringList{QStringLiteral("كارخانه"), QStringLiteral("از انبار")}
                                << QStringList{QStringLiteral("كارخانه قزوين"), QStringLiteral("انبار بطري و درب")}
                                << QStringLiteral("درب") << QStringLiteral("درب پيچي 28 ميلي متر سفيد") << 10000
                                << 8000;
}

void TestWarehouseRoad::initTestCase()
{
    m_road = std::make_unique<RoadFixture>(QStringLiteral("tst_warehouseroad"));
}

void TestWarehouseRoad::cleanupTestCase()
{
    m_road.reset();
}

void TestWarehouseRoad::cleanup()
{
    m_road->stepEnded();
}

void TestWarehouseRoad::drafted()
{
    QFETCH(int, type);
    QFETCH(QString, submenu);
    QFETCH(QStringList, items);
    QFETCH(QString, kind);
    QFETCH(QString, department);
    QFETCH(QStringList, boxes);
    QFETCH(QStringList, entries);
    QFETCH(QString, group);
    QFETCH(QString, goods);
    QFETCH(int, asked);
    // Gathers the text of each prompt raised during the step. Comparing that list with the
    // expected one therefore also catches a message nobody asked for, such as an error on saving.
    ScriptedPrompts prompts;
    ROAD_STEP(m_road->program().start(101));
    QWidget *screen = chooseMenu(*m_road->program().main(), {kRequestMenu, submenu, items[0]});
    ROAD_STEP(screen);
    rowkit::Grid *kinds = gridWithColumn(screen, QStringLiteral("نوع درخواست"));
    ROAD_STEP(kinds);
    // The kind is picked in this list before the details tab is opened; the header filled in below
    // has no entry for it.
    ROAD_STEP(clickCell(kinds, rowWith(kinds, QStringLiteral("نوع درخواست"), kind), QStringLiteral("نوع درخواست")));
    ROAD_STEP(chooseTab(screen, QStringLiteral("ايجاد و تغيير يك درخواست")));
    // The date box serves only as an anchor. The header and the grid of goods each have a "جديد"
    // and a "ذخيره", and clickNear() takes the one close to the widget it is given.
    QWidget *details = field(screen, QStringLiteral("تاريخ"));
    ROAD_STEP(details);
    ROAD_STEP(clickNear(details, QStringLiteral("جديد")));
    ROAD_STEP(chooseIn(screen, QStringLiteral("واحد درخواست كننده"), department));
    for (int i = 0; i < boxes.size(); ++i)
        ROAD_STEP(chooseIn(screen, boxes[i], entries[i]));
    ROAD_STEP(typeInto(screen, QStringLiteral("توضيحات"), QStringLiteral("درخواست مسير انبار")));
    keepPicture(screen, QStringLiteral("draft-header-%1").arg(type));
    ROAD_STEP(clickNear(details, QStringLiteral("ذخيره")));
    QCOMPARE(prompts.texts(), QStringList());
    const QString number = shownIn(screen, QStringLiteral("شماره درخواست"));
    QVERIFY2(!number.isEmpty(), "the new request shows its number");
    // Kept as soon as the header is saved, under the name of the data row. The later slots run
    // with the same row names and so find the number of their own request.
    m_requestNo[QString::fromLatin1(QTest::currentDataTag())] = number;

    rowkit::Grid *rows = gridWithColumn(screen, QStringLiteral("گروه كالا"));
    ROAD_STEP(rows);
    // The goods come after the header is saved because each row in tDarkhastHa points to its
    // request through DarkhastID.
    ROAD_STEP(clickNear(rows, QStringLiteral("جديد")));
    const int row = currentRow(rows);
    ROAD_STEP(chooseInCell(rows, row, QStringLiteral("گروه كالا"), group));
    ROAD_STEP(chooseInCell(rows, row, QStringLiteral("كالا"), goods));
    ROAD_STEP(typeInCell(rows, row, QStringLiteral("مقدار درخواستي"), QString::number(asked)));
    keepPicture(screen, QStringLiteral("draft-row-%1").arg(type));
    ROAD_STEP(clickNear(rows, QStringLiteral("ذخيره")));
    QCOMPARE(prompts.texts(), QStringList());
    QCOMPARE(cellText(rows, 0, QStringLiteral("كالا")), goods);
    QCOMPARE(cellText(rows, 0, QStringLiteral("مقدار درخواستي")), grouped(asked));

    // A request from the warehouse is drafted first and sent to the
    // confirmer with "تنظيم شد"; the other two wait for him once saved.
    if (type == 2) {
        // The answer is set before the click, since the question comes up while the click is still
        // being handled.
        prompts.answerButton(IdYes);
        ROAD_STEP(click(screen, QStringLiteral("تنظيم شد")));
        QCOMPARE(prompts.texts(), QStringList{QStringLiteral("آيا درخواست براي شخص تاييد كننده ارسال شود؟")});
    }
    // The join gives one record for each goods row of the request, so a count of 1 also shows that
    // the row was stored once.
    const db::RecordSet stored = m_road->db().main().query(
        QStringLiteral(
            "SELECT d.Vaziat, d.DarkhastType, d.DarkhastKonandehID, h.Tedad, k.Dsc AS Kala"
            " FROM tDarkhast d INNER JOIN tDarkhastHa h ON h.DarkhastID = d.DarkhastSN"
            " INNER JOIN Anbar.aKala k ON k.KalaSN = h.KalaID WHERE d.DarkhastNO = ? AND d.DarkhastType = ?"),
        {number.toLongLong(), type});
    QCOMPARE(stored.rowCount(), 1);
    // The state is 1 for all three types, also for the one just sent to the confirmer. The later
    // steps expect 2 after the confirmation and 4 after the approval.
    QCOMPARE(stored.integer(0, u"Vaziat"), 1);
    QCOMPARE(stored.integer(0, u"DarkhastKonandehID"), 101);
    QCOMPARE(stored.decimal(0, u"Tedad"), Decimal::fromWhole(asked));
    QCOMPARE(stored.text(0, u"Kala"), goods);
}

// Goes the way a user does: the menu, the kind, the number in the list, then the details tab. It
// gives nullptr at the first step that fails, which the caller has to check. The program must
// already be started as the user whose menu holds the screen.
QWidget *TestWarehouseRoad::requestOnStageScreen(const QString &submenu, const QString &item, const QString &kind,
                                                 const QString &number)
{
    QWidget *screen = chooseMenu(*m_road->program().main(), {kRequestMenu, submenu, item});
    if (!screen)
        return nullptr;
    rowkit::Grid *kinds = gridWithColumn(screen, QStringLiteral("نوع درخواست"));
    if (!kinds || !clickCell(kinds, rowWith(kinds, QStringLiteral("نوع درخواست"), kind), QStringLiteral("نوع درخواست")))
        return nullptr;
    rowkit::Grid *list = gridWithColumn(screen, QStringLiteral("شماره"));
    if (!list || !clickCell(list, rowWith(list, QStringLiteral("شماره"), number), QStringLiteral("شماره")))
        return nullptr;
    return chooseTab(screen, QStringLiteral("ايجاد و تغيير يك درخواست")) ? screen : nullptr;
}

// QFETCH reads the current data row, so this works only inside a slot whose table comes from
// roads(). The two slots without a table pass their own texts instead.
QWidget *TestWarehouseRoad::roadRequestOn(const QString &item)
{
    QFETCH(QString, submenu);
    QFETCH(QString, kind);
    const QString number = m_requestNo.value(QString::fromLatin1(QTest::currentDataTag()));
    if (number.isEmpty()) {
        // QVERIFY2 returns without a value and cannot be used in a function that returns a
        // pointer. qFail records the failure, and the nullptr then stops the caller.
        QTest::qFail("the draft step ran", __FILE__, __LINE__);
        return nullptr;
    }
    return requestOnStageScreen(submenu, item, kind, number);
}

void TestWarehouseRoad::confirmed()
{
    QFETCH(int, type);
    QFETCH(QStringList, items);
    ScriptedPrompts prompts;
    ROAD_STEP(m_road->program().start(102));
    QWidget *screen = roadRequestOn(items[1]);
    ROAD_STEP(screen);
    const QString number = m_requestNo.value(QString::fromLatin1(QTest::currentDataTag()));
    // Makes sure the right request is open before it is confirmed.
    QCOMPARE(shownIn(screen, QStringLiteral("شماره درخواست")), number);
    prompts.answerButton(IdYes);
    ROAD_STEP(click(screen, QStringLiteral("تاييد")));
    QCOMPARE(prompts.texts(), QStringList{QStringLiteral("آيا درخواست تاييد شود ؟")});
    // State and confirmer are joined into one text so a single comparison covers both. If either
    // were NULL the whole text would be NULL, and it could not match "2/102".
    QCOMPARE(
        m_road
            ->value(
                QStringLiteral(
                    "SELECT Vaziat || '/' || TaeedKonandehID FROM tDarkhast WHERE DarkhastNO = ? AND DarkhastType = ?"),
                {number.toLongLong(), type})
            .toString(),
        QStringLiteral("2/102"));
}

void TestWarehouseRoad::approved()
{
    QFETCH(int, type);
    QFETCH(QStringList, items);
    QFETCH(int, asked);
    QFETCH(int, approvedQuantity);
    ScriptedPrompts prompts;
    ROAD_STEP(m_road->program().start(103));
    QWidget *screen = roadRequestOn(items[2]);
    ROAD_STEP(screen);
    rowkit::Grid *rows = gridWithColumn(screen, QStringLiteral("مقدار تصويبي"));
    ROAD_STEP(rows);
    // Row 0 is the request's only row, as the draft step entered just one. The quantity is saved
    // before "تصويب" is clicked, so the approval finds it stored.
    ROAD_STEP(typeInCell(rows, 0, QStringLiteral("مقدار تصويبي"), QString::number(approvedQuantity)));
    ROAD_STEP(clickNear(rows, QStringLiteral("ذخيره")));
    QCOMPARE(prompts.texts(), QStringList());
    prompts.answerButton(IdYes);
    ROAD_STEP(click(screen, QStringLiteral("تصويب")));
    QCOMPARE(prompts.texts(), QStringList{QStringLiteral("آيا درخواست تصويب شود ؟")});
    const db::RecordSet stored = m_road->db().main().query(
        QStringLiteral(
            "SELECT d.Vaziat, d.TasvibKonandehID, h.Tedad, h.TedadTasvib FROM tDarkhast d"
            " INNER JOIN tDarkhastHa h ON h.DarkhastID = d.DarkhastSN WHERE d.DarkhastNO = ? AND d.DarkhastType = ?"),
        {m_requestNo.value(QString::fromLatin1(QTest::currentDataTag())).toLongLong(), type});
    QCOMPARE(stored.rowCount(), 1);
    QCOMPARE(stored.integer(0, u"Vaziat"), 4);
    QCOMPARE(stored.integer(0, u"TasvibKonandehID"), 103);
    // Approval leaves the quantity asked as it was; the lower one stands beside it in TedadTasvib.
    QCOMPARE(stored.decimal(0, u"Tedad"), Decimal::fromWhole(asked));
    QCOMPARE(stored.decimal(0, u"TedadTasvib"), Decimal::fromWhole(approvedQuantity));
}

void TestWarehouseRoad::inTheApprovedList()
{
    QFETCH(QStringList, items);
    QFETCH(QString, goods);
    QFETCH(int, approvedQuantity);
    ScriptedPrompts prompts;
    ROAD_STEP(m_road->program().start(104));
    QWidget *screen = roadRequestOn(items[3]);
    ROAD_STEP(screen);
    keepPicture(screen, QStringLiteral("approved-list-%1").arg(QString::fromLatin1(QTest::currentDataTag())));
    rowkit::Grid *rows = gridWithColumn(screen, QStringLiteral("مقدار تصويبي"));
    ROAD_STEP(rows);
    // The goods are listed under another caption here than in the draft screen's grid.
    QCOMPARE(cellText(rows, 0, QStringLiteral("كالاي كد شده")), goods);
    QCOMPARE(cellText(rows, 0, QStringLiteral("مقدار تصويبي")), grouped(approvedQuantity));
    QCOMPARE(prompts.texts(), QStringList());
}

void TestWarehouseRoad::deliveredByTheStorekeeper()
{
    const QString number = m_requestNo.value(QStringLiteral("from the warehouse"));
    QVERIFY2(!number.isEmpty(), "the request from the warehouse was approved");
    ScriptedPrompts prompts;
    ROAD_STEP(m_road->program().start(105));
    QWidget *screen = chooseMenu(*m_road->program().main(),
                                 {kRequestMenu, QStringLiteral("درخواست از انبار"), QStringLiteral("تحويل از انبار")});
    ROAD_STEP(screen);
    keepPicture(screen, QStringLiteral("delivery"));
    rowkit::Grid *kinds = gridWithColumn(screen, QStringLiteral("نوع درخواست"));
    ROAD_STEP(kinds);
    // This screen narrows by kind and then by department before it lists requests, one step more
    // than requestOnStageScreen() takes, so the path is walked here.
    ROAD_STEP(clickCell(kinds, rowWith(kinds, QStringLiteral("نوع درخواست"), QStringLiteral("درخواست خريد داخلي")),
                        QStringLiteral("نوع درخواست")));
    rowkit::Grid *departments = gridWithColumn(screen, QStringLiteral("واحد متقاضي"));
    ROAD_STEP(departments);
    ROAD_STEP(clickCell(departments,
                        rowWith(departments, QStringLiteral("واحد متقاضي"), QStringLiteral("واحد تداركات")),
                        QStringLiteral("واحد متقاضي")));
    rowkit::Grid *requestsList = gridWithColumn(screen, QStringLiteral("وضعيت تحويل"));
    ROAD_STEP(requestsList);
    const int row = rowWith(requestsList, QStringLiteral("شماره"), number);
    ROAD_STEP(row >= 0);
    QCOMPARE(cellText(requestsList, row, QStringLiteral("وضعيت تحويل")), QStringLiteral("تحويل نشده"));
    ROAD_STEP(clickCell(requestsList, row, QStringLiteral("شماره")));
    rowkit::Grid *rows = gridWithColumn(screen, QStringLiteral("تعداد تصويبي"));
    ROAD_STEP(rows);
    // The kaf in this caption is the Persian letter (U+06A9), while the other captions here use
    // the Arabic one (U+0643). They look alike but do not compare equal, so the caption must not
    // be retyped to match the others.
    QCOMPARE(cellText(rows, 0, QStringLiteral("شرح کالا")), QStringLiteral("گليسيرين درجه يك"));
    QCOMPARE(cellText(rows, 0, QStringLiteral("تعداد تصويبي")), QStringLiteral("50"));
    prompts.answerButton(IdYes);
    ROAD_STEP(click(screen, QStringLiteral("تحويل شد")));
    QCOMPARE(prompts.texts(), QStringList{QStringLiteral("آيا درخواست تحويل شود؟")});
    // Looked up again by number instead of reusing the earlier row, so the check holds even if the
    // list is in another order after the delivery.
    const int after = rowWith(requestsList, QStringLiteral("شماره"), number);
    ROAD_STEP(after >= 0);
    QCOMPARE(cellText(requestsList, after, QStringLiteral("وضعيت تحويل")), QStringLiteral("تحويل شد"));
    // Compared as trimmed text, so padding around the stored value does not matter.
    QCOMPARE(m_road
                 ->value(QStringLiteral("SELECT Res4f FROM tDarkhast WHERE DarkhastNO = ? AND DarkhastType = 2"),
                         {number.toLongLong()})
                 .toString()
                 .trimmed(),
             QStringLiteral("5"));
}

void TestWarehouseRoad::transferPermitRegistered()
{
    const QString number = m_requestNo.value(QStringLiteral("transfer"));
    QVERIFY2(!number.isEmpty(), "the transfer request was approved");
    ScriptedPrompts prompts;
    ROAD_STEP(m_road->program().start(103));
    // The approval screen is opened once more: the request is still found there after its
    // approval, and the permit command is on that screen.
    QWidget *screen =
        requestOnStageScreen(QStringLiteral("درخواست انتقال كالا"), QStringLiteral("تصويب درخواست انتقال"),
                             QStringLiteral("درخواست انتقال بين انبارها"), number);
    ROAD_STEP(screen);
    // The prompt only reports the result, so it is answered with OK and not with Yes.
    prompts.answerButton(IdOk);
    ROAD_STEP(click(screen, QStringLiteral("درج مجوز انتقال از انبار به انبار")));
    QCOMPARE(prompts.texts(), QStringList{QStringLiteral("درج مجوزهاي انتقال از انبار به انبار با موفقيت انجام شد")});
    keepPicture(screen, QStringLiteral("transfer-permit"));

    // The permit stands approved with the request's approved row.
    const db::RecordSet permit = m_road->db().main().query(
        QStringLiteral(
            "SELECT p.Vaziat, p.TasvibKonandehID, h.TedadTasvib, k.Dsc AS Kala FROM tMojavez p"
            " INNER JOIN tMojavezHa h ON h.MojavezID = p.MojavezSN INNER JOIN Anbar.aKala k ON k.KalaSN = h.KalaID"
            " WHERE p.DarkhastID = (SELECT DarkhastSN FROM tDarkhast WHERE DarkhastNO = ? AND DarkhastType = 3)"),
        {number.toLongLong()});
    QCOMPARE(permit.rowCount(), 1);
    QCOMPARE(permit.integer(0, u"Vaziat"), 4);
    QCOMPARE(permit.integer(0, u"TasvibKonandehID"), 103);
    QCOMPARE(permit.text(0, u"Kala"), QStringLiteral("بلبرينگ دستگاه بادي"));
    // The permit carries the 5 approved, not the 6 asked for.
    QCOMPARE(permit.decimal(0, u"TedadTasvib"), Decimal::fromWhole(5));
    // A second registration is refused.
    prompts.answerButton(IdOk);
    click(screen, QStringLiteral("درج مجوز انتقال از انبار به انبار"));
    // The texts add up over the whole step, so the success message and the refusal make 2. The
    // refusal's wording is left open; it only has to differ from the success message.
    QCOMPARE(prompts.texts().size(), 2);
    QVERIFY2(prompts.texts().at(1) != prompts.texts().at(0), qPrintable(prompts.texts().join(u'|')));
}

QTEST_MAIN(TestWarehouseRoad)
#include "tst_warehouseroad.moc"
