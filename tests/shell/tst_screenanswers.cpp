// Every action a user takes on a screen gets its answer, walked in the real
// screens as the demo users: the command keys work wherever the focus is in
// the screen (a combo, the form tab of the purchase invoice).

#include "support/RoadFixture.h"
#include "support/ScriptedPrompts.h"
#include "support/TestDb.h"
#include "support/UserActions.h"

#include "db/Database.h"
#include "platform/rowkit/Grid.h"
#include "shell/mdiMain.h"

#include <QComboBox>
#include <QLineEdit>
#include <QtTest>

using namespace testsupport;

namespace {

const QString kKind = QStringLiteral("درخواست خريد داخلي");
const QString kDepartment = QStringLiteral("واحد تداركات");

int requestsOf(RoadFixture &road, int user)
{
    return road.value(QStringLiteral("SELECT COUNT(*) FROM tDarkhast WHERE DarkhastKonandehID = ?"), {user}).toInt();
}

} // namespace

class TestScreenAnswers : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void cleanup();

    void keysWhereverTheFocusIs_data();
    void keysWhereverTheFocusIs();
    void keysOnTheInvoiceFormTab_data();
    void keysOnTheInvoiceFormTab();

private:
    // 101's draft screen with a new request begun for `kDepartment`.
    QWidget *newRequest();

    std::unique_ptr<RoadFixture> m_road;
};

void TestScreenAnswers::initTestCase()
{
    m_road = std::make_unique<RoadFixture>(QStringLiteral("tst_screenanswers"));
}

void TestScreenAnswers::cleanupTestCase()
{
    m_road.reset();
}

void TestScreenAnswers::cleanup()
{
    m_road->stepEnded();
}

QWidget *TestScreenAnswers::newRequest()
{
    if (!m_road->program().start(101))
        return nullptr;
    QWidget *screen = chooseMenu(*m_road->program().main(), {QStringLiteral("درخواست"), QStringLiteral("درخواست خريد"),
                                                            QStringLiteral("تنظيم درخواست")});
    if (!screen)
        return nullptr;
    rowkit::Grid *kinds = gridWithColumn(screen, QStringLiteral("نوع درخواست"));
    if (!kinds || !clickCell(kinds, rowWith(kinds, QStringLiteral("نوع درخواست"), kKind), QStringLiteral("نوع درخواست"))
        || !chooseTab(screen, QStringLiteral("ايجاد و تغيير يك درخواست")))
        return nullptr;
    QWidget *details = field(screen, QStringLiteral("تاريخ"));
    if (!details || !clickNear(details, QStringLiteral("جديد"))
        || !chooseIn(screen, QStringLiteral("واحد درخواست كننده"), kDepartment)
        || !typeInto(screen, QStringLiteral("توضيحات"), QStringLiteral("خريد گرانول")))
        return nullptr;
    return screen;
}

// A key pressed while a combo of the request has the focus: the combo's
// list would take it for a search.
void TestScreenAnswers::keysWhereverTheFocusIs_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<bool>("saved");
    QTest::newRow("Ctrl+S saves") << int(Qt::Key_S) << int(Qt::ControlModifier) << true;
    QTest::newRow("Esc cancels") << int(Qt::Key_Escape) << int(Qt::NoModifier) << false;
}

void TestScreenAnswers::keysWhereverTheFocusIs()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(bool, saved);
    ScriptedPrompts prompts;
    const int before = requestsOf(*m_road, 101);
    QWidget *screen = newRequest();
    ROAD_STEP(screen);
    auto *department = qobject_cast<QComboBox *>(field(screen, QStringLiteral("واحد درخواست كننده")));
    ROAD_STEP(department);
    QTest::mouseClick(department, Qt::LeftButton);
    QTest::keyClick(department->view()->isVisible() ? static_cast<QWidget *>(department->view()) : department,
                    Qt::Key_Escape);
    QVERIFY(department->hasFocus());
    QTest::keyClick(department, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QCOMPARE(prompts.texts(), QStringList());
    QCOMPARE(requestsOf(*m_road, 101), before + (saved ? 1 : 0));
    QCOMPARE(shownIn(screen, QStringLiteral("توضيحات")) == QStringLiteral("خريد گرانول"), saved);
    if (saved)
        QVERIFY(!shownIn(screen, QStringLiteral("شماره درخواست")).isEmpty());
    // The row is no longer being entered: "جديد" is offered again.
    QVERIFY(commandNear(field(screen, QStringLiteral("تاريخ")), QStringLiteral("جديد")));
}

// The purchase invoice's header is typed on its form tab, its command bar
// stands on the list tab: Ctrl+S in a box of the form saves the header,
// here refused with the save's own message.
void TestScreenAnswers::keysOnTheInvoiceFormTab_data()
{
    QTest::addColumn<QString>("caption");
    QTest::newRow("in a box") << QStringLiteral("شماره فاكتور");
    QTest::newRow("in a combo") << QStringLiteral("نوع فاکتور");
}

void TestScreenAnswers::keysOnTheInvoiceFormTab()
{
    QFETCH(QString, caption);
    ScriptedPrompts prompts;
    ROAD_STEP(m_road->program().start(104));
    QWidget *report = chooseMenu(*m_road->program().main(),
                                 {QStringLiteral("گزارش ها"), QStringLiteral("10- گزارش فاكتورهاي رسيد نشده")});
    ROAD_STEP(report);
    ROAD_STEP(tick(report, QStringLiteral("هر دو")));
    ROAD_STEP(click(report, QStringLiteral("تاييد")));
    rowkit::Grid *found = gridWithColumn(report, QStringLiteral("شماره فاكتور"));
    ROAD_STEP(found && rowCount(found) > 0);
    ROAD_STEP(clickCell(found, 0, QStringLiteral("شماره فاكتور")));
    ROAD_STEP(click(report, QStringLiteral("رجوع به فاكتور")));
    QWidget *screen = windowTitled(QStringLiteral("فاكتورهاي خريد"));
    ROAD_STEP(screen);
    ROAD_STEP(chooseTab(screen, QStringLiteral("ليست فاكتورها")));
    rowkit::Grid *invoices = gridWithColumn(screen, QStringLiteral("شماره فاكتور"));
    ROAD_STEP(invoices);
    ROAD_STEP(clickNear(invoices, QStringLiteral("جديد")));
    ROAD_STEP(chooseTab(screen, QStringLiteral("فاكتور")));
    ROAD_STEP(typeInto(screen, QStringLiteral("شماره فاكتور"), QStringLiteral("KB-1")));
    QWidget *box = field(screen, caption);
    ROAD_STEP(box);
    QTest::mouseClick(box, Qt::LeftButton);
    if (auto *combo = qobject_cast<QComboBox *>(box); combo && combo->view()->isVisible())
        QTest::keyClick(combo->view(), Qt::Key_Escape);
    prompts.answerButton(rowkit::Prompts::IdOk);
    QTest::keyClick(box, Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(prompts.texts(), QStringList{QStringLiteral(" تاريخ فاکتور وارد نشده است.")});
}

QTEST_MAIN(TestScreenAnswers)
#include "tst_screenanswers.moc"
