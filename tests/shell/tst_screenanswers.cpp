// Every action a user takes on a screen gets its answer, walked in the real
// screens as the demo users: the command keys work wherever the focus is in
// the screen (a combo, the form tab of the purchase invoice); a text longer
// than its column is kept as typed and the save says so; an amount typed
// wrong shows in the list as typed, never as another number; the close box
// of a screen holding a row being typed asks what becomes of it; a value
// chosen into a row widens its column at once while the grid has room.

#include "support/RoadFixture.h"
#include "support/ScriptedPrompts.h"
#include "support/TestDb.h"
#include "support/UserActions.h"

#include "db/Database.h"
#include "platform/rowkit/Grid.h"
#include "shell/mdiMain.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QAbstractItemDelegate>
#include <QStyleOptionViewItem>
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
    void longTextIsNotCut_data();
    void longTextIsNotCut();
    void wrongAmountShowsAsTyped();
    void closeBoxAsks_data();
    void closeBoxAsks();
    void aValueWidensItsColumnAsItArrives();

private:
    // 101's draft screen with a new request begun for `kDepartment`.
    QWidget *newRequest();
    // 104's departments, a new row begun in their list; nullptr when a step
    // failed.
    rowkit::Grid *newDepartment(QWidget **screen);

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
    QWidget *screen =
        chooseMenu(*m_road->program().main(),
                   {QStringLiteral("درخواست"), QStringLiteral("درخواست خريد"), QStringLiteral("تنظيم درخواست")});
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

rowkit::Grid *TestScreenAnswers::newDepartment(QWidget **screen)
{
    if (!m_road->program().start(104))
        return nullptr;
    *screen = chooseMenu(*m_road->program().main(), {QStringLiteral("اطلاعات پايه"), QStringLiteral("واحدها")});
    rowkit::Grid *grid = *screen ? gridWithColumn(*screen, QStringLiteral("نام واحد")) : nullptr;
    return grid && clickNear(grid, QStringLiteral("جديد")) ? grid : nullptr;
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

// A name of 330 letters for a department whose column keeps 100, and a
// description of 600 for a request's 500: the box keeps every letter, the
// save refuses naming the field and its length, nothing is stored cut.
void TestScreenAnswers::longTextIsNotCut_data()
{
    QTest::addColumn<bool>("inCell");
    QTest::addColumn<int>("length");
    QTest::addColumn<QString>("refusal");
    QTest::newRow("a cell of the departments") << true << 330 << QStringLiteral("«نام واحد» بيش از 100 حرف است");
    QTest::newRow("a box of the request") << false << 600 << QStringLiteral("«توضيح» بيش از 500 حرف است");
}

void TestScreenAnswers::longTextIsNotCut()
{
    QFETCH(bool, inCell);
    QFETCH(int, length);
    QFETCH(QString, refusal);
    ScriptedPrompts prompts;
    const QString text = QString(length, QChar(0x0628)); // ب
    QWidget *screen = nullptr;
    QWidget *near = nullptr;
    if (inCell) {
        rowkit::Grid *grid = newDepartment(&screen);
        ROAD_STEP(grid);
        ROAD_STEP(typeInCell(grid, currentRow(grid), QStringLiteral("نام واحد"), text));
        QCOMPARE(cellText(grid, currentRow(grid), QStringLiteral("نام واحد")), text);
        near = grid;
    } else {
        screen = newRequest();
        ROAD_STEP(screen);
        ROAD_STEP(typeInto(screen, QStringLiteral("توضيحات"), text));
        QCOMPARE(shownIn(screen, QStringLiteral("توضيحات")), text);
        near = field(screen, QStringLiteral("تاريخ"));
    }
    prompts.answerButton(rowkit::Prompts::IdOk);
    ROAD_STEP(clickNear(near, QStringLiteral("ذخيره")));
    QCOMPARE(prompts.texts(), QStringList{refusal});
    const QString cut = text.left(length == 330 ? 100 : 500);
    QCOMPARE(m_road->value(QStringLiteral("SELECT COUNT(*) FROM tDeparteman WHERE DepName = ?"), {cut}).toInt(), 0);
    QCOMPARE(m_road->value(QStringLiteral("SELECT COUNT(*) FROM tDarkhast WHERE Tozih = ?"), {cut}).toInt(), 0);
    // The row is still there to be corrected.
    QVERIFY(commandNear(near, QStringLiteral("ذخيره")));
}

// "12ab" typed into the requested amount of a new cheque request: the
// request's row in the list above shows it as typed while the box does.
void TestScreenAnswers::wrongAmountShowsAsTyped()
{
    ScriptedPrompts prompts;
    ROAD_STEP(m_road->program().start(106));
    QWidget *screen = chooseMenu(*m_road->program().main(), {QStringLiteral("عمليات"), QStringLiteral("درخواست چك")});
    ROAD_STEP(screen && maximize(screen));
    rowkit::Grid *requests = gridWithColumn(screen, QStringLiteral("جهت تامين كننده"));
    ROAD_STEP(requests);
    ROAD_STEP(clickNear(requests, QStringLiteral("جديد")));
    const QString caption = QStringLiteral("مبلغ ريالي درخواست چك");
    ROAD_STEP(typeInto(screen, caption, QStringLiteral("12ab")));
    QCOMPARE(shownIn(screen, caption), QStringLiteral("12ab"));
    QCOMPARE(cellText(requests, currentRow(requests), caption), QStringLiteral("12ab"));
    // Corrected, the row shows the amount.
    ROAD_STEP(typeInto(screen, caption, QStringLiteral("1200")));
    QCOMPARE(cellText(requests, currentRow(requests), caption), QStringLiteral("1,200"));
    QCOMPARE(prompts.texts(), QStringList());
}

// The close box of a screen whose row is being typed (a new department in
// its cell, a new request in its form): the user is asked whether to save
// it; "stay" keeps the screen and the row as typed, "no" closes without
// storing, "yes" stores the row and closes.
void TestScreenAnswers::closeBoxAsks_data()
{
    QTest::addColumn<bool>("inCell");
    QTest::addColumn<bool>("typing"); // the cell's editor still open
    QTest::addColumn<bool>("maximized");
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("closes");
    QTest::addColumn<bool>("stored");
    for (int where : {0, 1, 2}) {
        const bool inCell = where < 2;
        const bool typing = where == 1;
        const char *place = where == 0 ? "a department's cell"
            : where == 1               ? "a department's cell being typed"
                                       : "a request's form";
        for (bool maximized : {false, true}) {
            const char *how = maximized ? "maximized" : "framed";
            QTest::addRow("%s, %s, stay", place, how)
                << inCell << typing << maximized << int(rowkit::Prompts::IdCancel) << false << false;
            QTest::addRow("%s, %s, discard", place, how)
                << inCell << typing << maximized << int(rowkit::Prompts::IdNo) << true << false;
            QTest::addRow("%s, %s, save", place, how)
                << inCell << typing << maximized << int(rowkit::Prompts::IdYes) << true << true;
        }
    }
}

void TestScreenAnswers::closeBoxAsks()
{
    QFETCH(bool, inCell);
    QFETCH(bool, typing);
    QFETCH(bool, maximized);
    QFETCH(int, answer);
    QFETCH(bool, closes);
    QFETCH(bool, stored);
    ScriptedPrompts prompts;
    // A name of its own for each case.
    const QString name = QStringLiteral("واحد بسته بندي ") + QString::fromUtf8(QTest::currentDataTag());
    const auto departments = [&] {
        return m_road->value(QStringLiteral("SELECT COUNT(*) FROM tDeparteman WHERE DepName = ?"), {name}).toInt();
    };
    const int requestsBefore = requestsOf(*m_road, 101);
    QPointer<QWidget> screen;
    if (inCell) {
        QWidget *opened = nullptr;
        rowkit::Grid *grid = newDepartment(&opened);
        screen = opened;
        ROAD_STEP(grid);
        if (typing) {
            // Typed into the cell, its editor left open.
            ROAD_STEP(clickCell(grid, currentRow(grid), QStringLiteral("نام واحد")));
            for (const QChar c : name)
                QTest::sendKeyEvent(QTest::KeyAction::Click, QApplication::focusWidget(), Qt::Key_unknown, QString(c),
                                    Qt::NoModifier);
            QVERIFY(grid->activeEditor());
        } else {
            ROAD_STEP(typeInCell(grid, currentRow(grid), QStringLiteral("نام واحد"), name));
        }
    } else {
        screen = newRequest();
        ROAD_STEP(screen);
    }
    if (maximized)
        ROAD_STEP(maximize(screen));
    prompts.answerButton(answer);
    ROAD_STEP(closeWindow(screen));
    QCOMPARE(prompts.texts(), QStringList{QStringLiteral("تغييرات اين رديف ذخيره شود؟")});
    QCOMPARE(waitUntil([&screen] { return !screen || !screen->isVisible(); }, 1000), closes);
    if (inCell)
        QCOMPARE(departments(), stored ? 1 : 0);
    else
        QCOMPARE(requestsOf(*m_road, 101), requestsBefore + (stored ? 1 : 0));
    if (!closes) {
        // The row is still there as typed, to be saved.
        if (inCell) {
            rowkit::Grid *grid = gridWithColumn(screen, QStringLiteral("نام واحد"));
            QVERIFY(grid);
            // In the cell, or in its editor still open.
            QCOMPARE(grid->activeEditor() ? shown(grid->activeEditor())
                                          : cellText(grid, currentRow(grid), QStringLiteral("نام واحد")),
                     name);
        } else {
            QCOMPARE(shownIn(screen, QStringLiteral("توضيحات")), QStringLiteral("خريد گرانول"));
        }
        QVERIFY(commandNear(inCell ? static_cast<QWidget *>(gridWithColumn(screen, QStringLiteral("نام واحد")))
                                   : field(screen, QStringLiteral("تاريخ")),
                            QStringLiteral("ذخيره")));
        // Closed again, the row dropped.
        prompts.answerButton(rowkit::Prompts::IdNo);
        ROAD_STEP(closeWindow(screen));
        QVERIFY(waitUntil([&screen] { return !screen || !screen->isVisible(); }, 1000));
    }
}

// 101 saves a new request and begins its first row: the goods chosen from
// the cell's list shows whole in its column as soon as it is chosen, while
// the grid has room to spare, not only once the next row begins.
void TestScreenAnswers::aValueWidensItsColumnAsItArrives()
{
    ScriptedPrompts prompts;
    QWidget *screen = newRequest();
    ROAD_STEP(screen);
    ROAD_STEP(clickNear(field(screen, QStringLiteral("تاريخ")), QStringLiteral("ذخيره")));
    rowkit::Grid *rows = gridWithColumn(screen, QStringLiteral("گروه كالا"));
    ROAD_STEP(rows);
    ROAD_STEP(clickNear(rows, QStringLiteral("جديد")));
    const int row = currentRow(rows);
    ROAD_STEP(chooseInCell(rows, row, QStringLiteral("گروه كالا"), QStringLiteral("مواد اوليه پليمري")));
    const QString goods = QStringLiteral("گرانول پلي اتيلن سنگين گريد تزريقي");
    ROAD_STEP(chooseInCell(rows, row, QStringLiteral("كالا"), goods));
    QCoreApplication::processEvents();
    QCOMPARE(cellText(rows, row, QStringLiteral("كالا")), goods);
    const int column = columnOf(rows, QStringLiteral("كالا"));
    QVERIFY(column >= 0);
    const QModelIndex cell = rows->model()->index(row, column);
    QStyleOptionViewItem option;
    option.initFrom(rows);
    option.font = rows->font();
    const int needed = rows->itemDelegateForIndex(cell)->sizeHint(option, cell).width();
    int used = 0;
    for (int c = 0; c < rows->model()->columnCount(); ++c)
        used += rows->isColumnHidden(c) ? 0 : rows->columnWidth(c);
    // The grid has room for the whole name: the column shows it whole.
    QVERIFY2(used - rows->columnWidth(column) + needed <= rows->viewport()->width(), "no room to spare");
    QVERIFY2(
        rows->columnWidth(column) >= needed,
        qPrintable(
            QStringLiteral("the goods column is %1 px, its name needs %2").arg(rows->columnWidth(column)).arg(needed)));
    QCOMPARE(prompts.texts(), QStringList());
}

QTEST_MAIN(TestScreenAnswers)
#include "tst_screenanswers.moc"
