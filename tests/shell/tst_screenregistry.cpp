// Opening screens from the main menu through the screen registry: one
// instance or a new one per click, mode values before and after showing, the
// "Form" log row and the sub-window.

#include "framework/Globals.h"
#include "framework/RegistrySettings.h"
#include "framework/ScreenPanes.h"
#include "framework/mdlTemplate.h"
#include "platform/rowkit/Connection.h"
#include "shell/ScreenRegistry.h"
#include "shell/SubWindows.h"
#include "shell/mdiMain.h"
#include "support/ScriptedPrompts.h"
#include "support/Session.h"
#include "support/TestDb.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScrollBar>
#include <QSplitter>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTableView>
#include <QtTest>

namespace {

Key key(QStringView text)
{
    // The result is unwrapped without a check, so pass only literals that parse, such as "7.101".
    return Key::parse(text).value();
}

// A screen with every mode member the menu sets; it notes the members as
// they stood when it first showed.
class ModeScreen : public QWidget {
    Q_OBJECT
    Q_PROPERTY(Key curDrakhastSN MEMBER curDrakhastSN)
    Q_PROPERTY(Key curTKhadamatSN MEMBER curTKhadamatSN)
    Q_PROPERTY(int intDepID MEMBER intDepID)
    Q_PROPERTY(Key NoeFactorId MEMBER NoeFactorId)
    Q_PROPERTY(int IsNoneInCome MEMBER IsNoneInCome)
    Q_PROPERTY(int SelectedTab MEMBER SelectedTab)
public:
    explicit ModeScreen(const QString &caption) { setWindowTitle(caption); }

    // The start values differ from what the tests expect the menu to set. If a test expects a zero
    // key, 7.101 left in place shows that the menu skipped the member.
    Key curDrakhastSN = key(u"7.101");
    Key curTKhadamatSN = key(u"7.101");
    // Starts at 7 because the delivery screen test expects 0; a default of 0 would pass even if
    // nothing were assigned.
    int intDepID = 7;
    Key NoeFactorId;
    // The tests expect 0 for income and 1 for other income, so 7 reveals a value that was not set.
    int IsNoneInCome = 7;
    // The tabs tested are 0, 1 and 2, so -1 at first show proves that the tab had not been chosen
    // yet.
    int SelectedTab = -1;

    QVariantMap atShow; // member -> value when first shown
    QString captionAtShow;

protected:
    // The show event runs inside the call that shows the widget, so whatever the menu assigns
    // after that call cannot reach the copy.
    void showEvent(QShowEvent *event) override
    {
        // The filled map doubles as the "already shown" mark: hiding and showing the screen again
        // leaves the first values in place.
        if (atShow.isEmpty()) {
            // Members are read by property name. A name without a matching Q_PROPERTY would give
            // an invalid QVariant, so keep this list in step with the declarations above.
            for (const char *m :
                 {"curDrakhastSN", "curTKhadamatSN", "intDepID", "NoeFactorId", "IsNoneInCome", "SelectedTab"})
                atShow.insert(QString::fromLatin1(m), property(m));
            captionAtShow = windowTitle();
        }
        QWidget::showEvent(event);
    }
};

// How a screen holds its lists.
enum class Holding {
    Column,   // under its fields
    Tab,      // in a tab, beside a tab of fields, under a frame that stretches
    Splitter, // two lists, one above the other, a splitter between them
    Header,   // a panel of many fields above the list, sharing the height with it
};

// A screen as the program's screens are made: a column of fields, and its
// lists made only when it first shows (as it loads its rows).
class LoadingScreen : public ModeScreen {
public:
    // Builds just the fields. The layout is kept in m_layout so that showEvent() can append the
    // lists later, once the sub-window is already being shown.
    explicit LoadingScreen(Holding holding = Holding::Column)
        : ModeScreen(QStringLiteral("صفحه frmDarkhastTahvil")), m_holding(holding)
    {
        auto *fields = new QFormLayout;
        for (int i = 0; i < 6; ++i)
            fields->addRow(QStringLiteral("فيلد %1").arg(i), new QLineEdit(this));
        m_layout = new QVBoxLayout(this);
        m_layout->addLayout(fields);
    }
    // In order of creation, and empty until the first show; showEvent() also uses that emptiness
    // to build the lists once.
    QList<QTableView *> lists;

protected:
    void showEvent(QShowEvent *event) override
    {
        // Without this guard a second show, for example after a restore, would add another set of
        // lists.
        if (lists.isEmpty()) {
            switch (m_holding) {
            case Holding::Column: m_layout->addWidget(makeList(this)); break;
            case Holding::Tab: {
                auto *frame = new QGroupBox(QStringLiteral("شرح"), this);
                (new QVBoxLayout(frame))->addWidget(new QLineEdit(frame));
                frame->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
                // The frame gets stretch 1 and the tabs below get none, so spare height goes to
                // the frame. This is the hard case for the list, which has to get its rows all the
                // same.
                m_layout->addWidget(frame, 1);
                auto *tabs = new QTabWidget(this);
                // Added first, so this tab is in front and its list is visible when the test
                // measures it.
                tabs->addTab(makeList(tabs), QStringLiteral("رديفها"));
                tabs->addTab(new QLineEdit(tabs), QStringLiteral("توضيحات"));
                m_layout->addWidget(tabs);
                break;
            }
            case Holding::Splitter: {
                auto *split = new QSplitter(Qt::Vertical, this);
                split->addWidget(makeList(split));
                split->addWidget(makeList(split));
                // The sizes act as weights: of 720 pixels the upper list would get about 600 and
                // the lower about 120. The lower list is the one likely to come out too short.
                split->setSizes({300, 60});
                m_layout->addWidget(split);
                break;
            }
            case Holding::Header: {
                auto *panel = new QWidget;
                auto *fields = new QFormLayout(panel);
                // Thirty rows make the panel tall enough to compete with the list for the height
                // of a small window, which is why it goes into a scrolling pane.
                for (int i = 0; i < 30; ++i)
                    fields->addRow(QStringLiteral("مشخصه %1").arg(i), new QLineEdit(panel));
                m_layout->addWidget(
                    screenpanes::headerOverGrid(screenpanes::scrolling(panel, Qt::Vertical), makeList(this), this), 1);
                break;
            }
            }
        }
        // Called last, so the lists already exist when the base class takes its copy of the
        // members.
        ModeScreen::showEvent(event);
    }

private:
    // The model is a child of the view and is destroyed with it. Its 30 rows do not affect the
    // measurement, which uses the viewport height and not the row count.
    QTableView *makeList(QWidget *parent)
    {
        auto *list = new QTableView(parent);
        list->setModel(new QStandardItemModel(30, 4, list));
        lists << list;
        return list;
    }

    Holding m_holding;
    QVBoxLayout *m_layout;
};

// init() registers these names and cleanup() removes them, so a test may replace the factory of a
// listed form without undoing it. A form outside the list would stay registered for later tests.
const QStringList kForms = {"frmDarkhastKalaTaeed", "frmDarkhastTahvil",    "frmFactorPOS", "frmInCome",
                            "frmAnbarCodes",        "frmEditSefareshDate_", "frmSefaresh"};

// Counts over the whole table, including rows written by earlier tests, so callers compare the
// count before and after and do not expect a fixed number.
int formRows(db::Database &d, const QString &form)
{
    return d
        .scalar(QStringLiteral("SELECT COUNT(*) FROM Logs WHERE TableName = ? AND Field1Name = ?"),
                {QStringLiteral("Form"), form})
        .toInt();
}

} // namespace

// Lets Holding pass through the QVariant cells of a test data table. The macro specialises a Qt
// template, so it has to stand at global scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(Holding)

class TestScreenRegistry : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    // Qt Test runs init() and cleanup() around each data row as well as each plain test, so every
    // row starts with a new main window.
    void init();
    void cleanup();

    void singleInstanceIsBroughtForward();
    void closedScreenOpensAnew();
    void newInstancePerClick_data();
    void newInstancePerClick();
    void modeValuesBeforeShowing_data();
    void modeValuesBeforeShowing();
    void tabIsSetAfterShowingOnTheOpenScreen();
    void formLogRow_data();
    void formLogRow();
    void unregisteredItemIsDisabledAndOpensNothing();
    void aListScreenOpensAtAWorkingSizeInsideTheArea();
    void openingAScreenKeepsTheOthersMaximized();
    void aListMadeAsTheScreenShowsHasRoomForItsRows_data();
    void aListMadeAsTheScreenShowsHasRoomForItsRows();
    void aFormOfFieldsOpensAtItsOwnSizeOverAMaximizedScreen();
    void aScreenReopensAtTheSizeItsUserLeftIt();

private:
    // Takes a menu item name such as "mnuKala", not a form name such as "frmAnbarCodes".
    ModeScreen *open(const QString &item);

    std::unique_ptr<testsupport::TestDb> m_db;
    std::unique_ptr<mdiMain> m_main;
};

void TestScreenRegistry::initTestCase()
{
    // Both hooks are static, so they are cleared once here, before init() creates the first main
    // window.
    mdiMain::ShowLoginFormHook = nullptr;
    mdiMain::DirectLoginHook = nullptr;
    m_db = std::make_unique<testsupport::TestDb>();
    // A raw global pointer owned by this test: cleanupTestCase() deletes it and sets it back to
    // null.
    gMainConnection = new rowkit::Connection(m_db->server().serverText(), QStringLiteral("Kelvandar"),
                                             m_db->server().user, m_db->server().password);
    QVERIFY2(gMainConnection->OpenConnection(), qPrintable(gMainConnection->LastError()));
    gUserID = 55; // the user who logged in
    // The session carries the same user number as gUserID. Change them together, and also the
    // actAs(55) call that restores this user in the reopening test.
    gMainConnection->SetSession(db::Session{gUserID, 23, Key()});
    gIdentifier = key(u"0.101");
}

// The connection is deleted before the test database whose server it uses. By now cleanup() has
// already destroyed the last main window.
void TestScreenRegistry::cleanupTestCase()
{
    delete gMainConnection;
    gMainConnection = nullptr;
    gIdentifier = Key();
    m_db.reset();
}

void TestScreenRegistry::init()
{
    for (const QString &form : kForms) {
        const QString caption = QStringLiteral("صفحه ") + form;
        // The caption is captured by value because the factory runs at a later click, when the
        // loop's string is gone.
        ScreenRegistry::addScreen(form, [caption] { return new ModeScreen(caption); });
    }
    // The goods codes screen holds a list.
    ScreenRegistry::addScreen(QStringLiteral("frmAnbarCodes"), [] {
        auto *screen = new ModeScreen(QStringLiteral("صفحه frmAnbarCodes"));
        // No layout is needed: the table only has to be a child of the screen for it to count as
        // one that holds a list.
        new QTableView(screen);
        return screen;
    });
    // Without this, a size left by an earlier test, such as 700x500, could be used in place of the
    // working size that the size tests expect.
    RegistrySettings::DeleteSection(QStringLiteral("ScreenSize"));
    m_main = std::make_unique<mdiMain>();
    // Stopped before any events are processed, so that the timer cannot fire in the middle of a
    // test.
    m_main->tmrFirstForm.stop();
    // A fixed size gives the size tests a known area; the test with data rows resizes the window
    // again itself.
    m_main->resize(1600, 1000);
    m_main->show();
}

void TestScreenRegistry::cleanup()
{
    // The window goes first, taking its open screens with it, and the factories are removed after
    // that.
    m_main.reset();
    for (const QString &form : kForms)
        ScreenRegistry::removeScreen(form);
}

// Returns null if the item is unknown or disabled, if no sub-window is active, or if the active
// one holds something other than a ModeScreen. Callers therefore check the result before using it.
ModeScreen *TestScreenRegistry::open(const QString &item)
{
    QAction *a = m_main->menuControl(item);
    if (!a || !a->isEnabled())
        return nullptr;
    a->trigger();
    QMdiSubWindow *active = m_main->mdiArea()->activeSubWindow();
    // LoadingScreen has no Q_OBJECT of its own, so it passes this cast as a ModeScreen.
    return active ? qobject_cast<ModeScreen *>(active->widget()) : nullptr;
}

void TestScreenRegistry::singleInstanceIsBroughtForward()
{
    ModeScreen *first = open(QStringLiteral("mnuTaeedDarkhastKala"));
    QVERIFY(first);
    // The area wraps a screen in a QMdiSubWindow, which becomes the screen's parent; the cast
    // fails if the screen opened as a window of its own.
    QMdiSubWindow *frame = qobject_cast<QMdiSubWindow *>(first->parentWidget());
    QVERIFY(frame);
    QCOMPARE(frame->mdiArea(), m_main->mdiArea());

    ModeScreen *other = open(QStringLiteral("mnuDarkhastTahvil"));
    QVERIFY(other && other != first);
    QCOMPARE(m_main->mdiArea()->activeSubWindow()->widget(), other);

    // The pointer must be the same one as before, and the count of two below shows that no hidden
    // third screen was made.
    QCOMPARE(open(QStringLiteral("mnuTaeedDarkhastKala")), first);
    QCOMPARE(m_main->mdiArea()->subWindowList().size(), 2);
    // The registry is asked by form name here, while open() was given the menu item.
    QCOMPARE(ScreenRegistry::openInstance(QStringLiteral("frmDarkhastKalaTaeed")), first);
}

void TestScreenRegistry::aListScreenOpensAtAWorkingSizeInsideTheArea()
{
    const QSize room = m_main->mdiArea()->viewport()->size();
    ModeScreen *screen = open(QStringLiteral("mnuKala"));
    QVERIFY(screen);
    QMdiSubWindow *frame = SubWindows::of(screen);
    // Two thirds in whole pixels: in an area of 1500x900 the frame must be at least 1000x600.
    QVERIFY2(frame->width() >= room.width() * 2 / 3 && frame->height() >= room.height() * 2 / 3,
             qPrintable(QStringLiteral("%1x%2 in %3x%4")
                            .arg(frame->width())
                            .arg(frame->height())
                            .arg(room.width())
                            .arg(room.height())));
    // Sub-window geometry is relative to the viewport, so the area starts at 0,0 and not at its
    // place on the desktop.
    QVERIFY(QRect(QPoint(0, 0), room).contains(frame->geometry()));
}

void TestScreenRegistry::openingAScreenKeepsTheOthersMaximized()
{
    ModeScreen *first = open(QStringLiteral("mnuTaeedDarkhastKala"));
    QVERIFY(first);
    SubWindows::of(first)->showMaximized();
    // Its menu item asks for the normal size; the area stays maximized.
    ModeScreen *second = open(QStringLiteral("mnuKala"));
    QVERIFY(second);
    QVERIFY(SubWindows::of(second)->isMaximized());
    // Switching back checks the other direction: opening the second screen must not have dropped
    // the first one to its normal size.
    m_main->mdiArea()->setActiveSubWindow(SubWindows::of(first));
    QVERIFY(SubWindows::of(first)->isMaximized());
}

void TestScreenRegistry::aListMadeAsTheScreenShowsHasRoomForItsRows_data()
{
    QTest::addColumn<QSize>("window");
    QTest::addColumn<Holding>("holding");
    // Two window sizes times four ways of holding lists give eight rows, named like "small screen,
    // list in a tab".
    for (const auto &[name, size] :
         {std::pair{"large screen", QSize(1920, 1080)}, std::pair{"small screen", QSize(1366, 768)}}) {
        QTest::addRow("%s, list under fields", name) << size << Holding::Column;
        QTest::addRow("%s, list in a tab", name) << size << Holding::Tab;
        QTest::addRow("%s, two lists split", name) << size << Holding::Splitter;
        QTest::addRow("%s, list under a tall panel", name) << size << Holding::Header;
    }
}

void TestScreenRegistry::aListMadeAsTheScreenShowsHasRoomForItsRows()
{
    QFETCH(QSize, window);
    QFETCH(Holding, holding);
    // Resized before the screen opens, because the opening size depends on the room in the area at
    // that moment.
    m_main->resize(window);
    ScreenRegistry::addScreen(QStringLiteral("frmDarkhastTahvil"), [holding] { return new LoadingScreen(holding); });
    // A static cast is enough because the factory just registered builds LoadingScreen objects; a
    // null from open() stays null and is caught below.
    auto *screen = static_cast<LoadingScreen *>(open(QStringLiteral("mnuDarkhastTahvil")));
    QVERIFY(screen && !screen->lists.isEmpty());
    QCoreApplication::processEvents(); // the lists take their place in the layout
    for (QTableView *list : std::as_const(screen->lists)) {
        // A list on a tab that is not in front has no settled height to measure.
        if (!list->isVisible())
            continue;
        // Whole rows only: a viewport of 200 pixels with rows of 30 counts as 6.
        const int rows = list->viewport()->height() / list->verticalHeader()->defaultSectionSize();
        QVERIFY2(rows >= SubWindows::kLeastRows, qPrintable(QString::number(rows)));
    }
    // Wholly inside the area: the area never has to be scrolled to it.
    const QRect room = m_main->mdiArea()->viewport()->rect();
    const QRect at = SubWindows::of(screen)->geometry();
    QVERIFY2(room.contains(at),
             qPrintable(QStringLiteral("%1x%2 at %3,%4 in %5x%6")
                            .arg(at.width())
                            .arg(at.height())
                            .arg(at.x())
                            .arg(at.y())
                            .arg(room.width())
                            .arg(room.height())));
    // A visible scroll bar would mean that the area regards some sub-window as reaching past its
    // edge.
    QVERIFY(!m_main->mdiArea()->verticalScrollBar()->isVisible());
    // Nothing in it is squeezed below its least size.
    QVERIFY(screen->width() >= screen->minimumSizeHint().width());
    QVERIFY(screen->height() >= screen->minimumSizeHint().height());
}

void TestScreenRegistry::aFormOfFieldsOpensAtItsOwnSizeOverAMaximizedScreen()
{
    ModeScreen *list = open(QStringLiteral("mnuKala"));
    QVERIFY(list);
    SubWindows::of(list)->showMaximized();
    // Replaces the stub for this test with a form of two fields and no table, so nothing in it
    // calls for the large working size.
    ScreenRegistry::addScreen(QStringLiteral("frmDarkhastTahvil"), [] {
        auto *form = new ModeScreen(QStringLiteral("صفحه frmDarkhastTahvil"));
        auto *fields = new QFormLayout(form);
        fields->addRow(QStringLiteral("از تاريخ"), new QLineEdit(form));
        fields->addRow(QStringLiteral("تا تاريخ"), new QLineEdit(form));
        return form;
    });
    ModeScreen *form = open(QStringLiteral("mnuDarkhastTahvil"));
    QVERIFY(form);
    QMdiSubWindow *frame = SubWindows::of(form);
    QVERIFY(!frame->isMaximized());
    const QSize room = m_main->mdiArea()->viewport()->size();
    QVERIFY2(frame->width() < room.width() / 2 && frame->height() < room.height() / 2,
             qPrintable(QStringLiteral("%1x%2").arg(frame->width()).arg(frame->height())));
    // Centred in the area.
    const QPoint middle = frame->geometry().center();
    // Two pixels of slack cover rounding: a frame at x 0 and 100 wide has its centre at 49, while
    // half of 100 is 50.
    QVERIFY(std::abs(middle.x() - room.width() / 2) <= 2 && std::abs(middle.y() - room.height() / 2) <= 2);
    QVERIFY(SubWindows::of(list)->isMaximized());
}

void TestScreenRegistry::aScreenReopensAtTheSizeItsUserLeftIt()
{
    // A QPointer turns null when the screen is destroyed, which lets the test wait for the real
    // end of the screen and not just for its hiding.
    QPointer<ModeScreen> screen = open(QStringLiteral("mnuKala"));
    QVERIFY(screen);
    const QSize working = SubWindows::of(screen)->size();
    SubWindows::of(screen)->resize(700, 500);
    screen->close();
    // Deletion may come after close() returns, so this polls while events run. Opening again too
    // early could find the old screen.
    QTRY_VERIFY(screen.isNull());
    screen = open(QStringLiteral("mnuKala"));
    QCOMPARE(SubWindows::of(screen)->size(), QSize(700, 500));
    screen->close();
    QTRY_VERIFY(screen.isNull());

    // Another user starts from the working size.
    testsupport::actAs(101);
    screen = open(QStringLiteral("mnuKala"));
    // Switched back before the comparison, because a failing QCOMPARE leaves the function at once
    // and later tests would run as user 101.
    testsupport::actAs(55);
    QCOMPARE(SubWindows::of(screen)->size(), working);
}

void TestScreenRegistry::closedScreenOpensAnew()
{
    QPointer<ModeScreen> first = open(QStringLiteral("mnuTaeedDarkhastKala"));
    QVERIFY(first);
    first->close(); // the screen unloads itself
    QTRY_VERIFY(first.isNull());
    // The frame has to go as well as the screen, or an empty sub-window would stay in the area and
    // spoil the count below.
    QTRY_VERIFY(m_main->mdiArea()->subWindowList().isEmpty());
    QVERIFY(!ScreenRegistry::openInstance(QStringLiteral("frmDarkhastKalaTaeed")));

    ModeScreen *second = open(QStringLiteral("mnuTaeedDarkhastKala"));
    QVERIFY(second);
    QCOMPARE(m_main->mdiArea()->subWindowList().size(), 1);
}

void TestScreenRegistry::newInstancePerClick_data()
{
    QTest::addColumn<QStringList>("clicks");
    QTest::addColumn<int>("screens");

    QTest::newRow("invoices twice") << QStringList{"mnuFactor", "mnuFactor"} << 2;
    // Both items open frmFactorPOS, and three clicks must still give three screens.
    QTest::newRow("both invoice modes") << QStringList{"mnuFactor", "mnuFunFactor", "mnuFactor"} << 3;
    QTest::newRow("income twice: one screen") << QStringList{"mnuInCome", "mnuInCome"} << 1;
    QTest::newRow("other income twice: two screens") << QStringList{"mnuNoneInCome", "mnuNoneInCome"} << 2;
    // Both items use frmInCome. The first click opens the other income, the second opens income
    // beside it, and the third brings income forward, which makes two.
    QTest::newRow("income beside the other income") << QStringList{"mnuNoneInCome", "mnuInCome", "mnuInCome"} << 2;
}

void TestScreenRegistry::newInstancePerClick()
{
    QFETCH(QStringList, clicks);
    QFETCH(int, screens);
    // A click that opens nothing, or leaves no ModeScreen active, fails here and not merely in the
    // final count.
    for (const QString &item : clicks)
        QVERIFY(open(item));
    QCOMPARE(m_main->mdiArea()->subWindowList().size(), screens);
}

void TestScreenRegistry::modeValuesBeforeShowing_data()
{
    QTest::addColumn<QString>("item");
    // Members left out of the map are not checked, so a row lists just those that matter for its
    // item.
    QTest::addColumn<QVariantMap>("values"); // as the screen first showed
    QTest::addColumn<QString>("caption");

    const QVariant zero = QVariant::fromValue(Key());
    QTest::newRow("stage screen starts with no request")
        << "mnuTaeedDarkhastKala" << QVariantMap{{"curDrakhastSN", zero}, {"curTKhadamatSN", zero}}
        << QStringLiteral("صفحه frmDarkhastKalaTaeed");
    QTest::newRow("delivery screen") << "mnuDarkhastTahvil"
                                     << QVariantMap{{"curDrakhastSN", zero}, {"curTKhadamatSN", zero}, {"intDepID", 0}}
                                     << QStringLiteral("صفحه frmDarkhastTahvil");
    QTest::newRow("store invoices") << "mnuFactor" << QVariantMap{{"NoeFactorId", QVariant::fromValue(key(u"1.842"))}}
                                    << QStringLiteral("صفحه frmFactorPOS");
    QTest::newRow("cash petty-cash invoices")
        << "mnuFunFactor" << QVariantMap{{"NoeFactorId", QVariant::fromValue(key(u"2.842"))}}
        << QStringLiteral("صفحه frmFactorPOS");
    QTest::newRow("income") << "mnuInCome" << QVariantMap{{"IsNoneInCome", 0}} << QStringLiteral("صفحه frmInCome");
    // The caption is compared as it stood at first show, so the menu must set it before showing
    // the screen.
    QTest::newRow("other income takes the item's caption") << "mnuNoneInCome" << QVariantMap{{"IsNoneInCome", 1}}
                                                           << QStringLiteral("درآمدهاي غيرعملياتي هاي خارج از درآمد");
    QTest::newRow("tab comes after showing")
        << "mnuKala" << QVariantMap{{"SelectedTab", -1}} << QStringLiteral("صفحه frmAnbarCodes");
}

void TestScreenRegistry::modeValuesBeforeShowing()
{
    QFETCH(QString, item);
    QFETCH(QVariantMap, values);
    QFETCH(QString, caption);

    ModeScreen *screen = open(item);
    QVERIFY(screen);
    // The member's name is the failure message, since the loop would otherwise not tell which
    // value was wrong.
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        QVERIFY2(screen->atShow.value(it.key()) == it.value(), qPrintable(it.key()));
    QCOMPARE(screen->captionAtShow, caption);
}

void TestScreenRegistry::tabIsSetAfterShowingOnTheOpenScreen()
{
    ModeScreen *codes = open(QStringLiteral("mnuKala"));
    QVERIFY(codes);
    // Three items share one screen and differ in the tab they choose: 2, then 1, then 0. Reading
    // the member after open() sees the value set after showing.
    QCOMPARE(codes->SelectedTab, 2);
    QCOMPARE(open(QStringLiteral("mnuVahedeSanjesh")), codes);
    QCOMPARE(codes->SelectedTab, 1);
    QCOMPARE(open(QStringLiteral("mnuTarafeSanad")), codes);
    QCOMPARE(codes->SelectedTab, 0);
}

void TestScreenRegistry::formLogRow_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("form");
    QTest::addColumn<bool>("logged");

    QTest::newRow("stage screen") << "mnuTaeedDarkhastKala"
                                  << "frmDarkhastKalaTaeed" << true;
    QTest::newRow("store invoices: no row") << "mnuFactor"
                                            << "frmFactorPOS" << false;
    // The same form as the row above but logged, so logging depends on the menu item and not on
    // the form.
    QTest::newRow("cash petty-cash invoices") << "mnuFunFactor"
                                              << "frmFactorPOS" << true;
    QTest::newRow("income: no row") << "mnuInCome"
                                    << "frmInCome" << false;
    QTest::newRow("order date correction: show only") << "mnuEditSefaresh"
                                                      << "frmEditSefareshDate_" << false;
}

void TestScreenRegistry::formLogRow()
{
    QFETCH(QString, item);
    QFETCH(QString, form);
    QFETCH(bool, logged);

    testsupport::ScriptedPrompts prompts; // a failing write would show a message
    db::Database &d = m_db->main();
    // Counted before the click because earlier tests opened the same forms and their rows are
    // still in the shared database.
    const int before = formRows(d, form);
    ModeScreen *screen = open(item);
    QVERIFY(screen);
    QCOMPARE(formRows(d, form), before + (logged ? 1 : 0));
    if (logged) {
        // Newest first, so row 0 is the one this click wrote even when older rows for the form
        // exist.
        const db::RecordSet rs = d.query(
            QStringLiteral("SELECT PrimaryKey, Status, Field1Value FROM Logs WHERE TableName = ? AND Field1Name = ? "
                           "ORDER BY LogSN DESC"),
            {QStringLiteral("Form"), form});
        QCOMPARE(rs.integer(0, u"Status"), 4);
        // The expected key is zero. A text that does not parse becomes key 1, so it fails the
        // comparison and is not mistaken for zero.
        QCOMPARE(Key::parse(rs.text(0, u"PrimaryKey")).value_or(key(u"1")), Key());
        QCOMPARE(rs.text(0, u"Field1Value"), screen->windowTitle());
    }
}

void TestScreenRegistry::unregisteredItemIsDisabledAndOpensNothing()
{
    ScreenRegistry::removeScreen(QStringLiteral("frmSefaresh"));
    // The menu was built while the form was still registered, so it has to be brought up to date
    // after the removal.
    m_main->ApplyScreenRegistry();
    QAction *orders = m_main->menuControl(QStringLiteral("mnuSefaresh"));
    QVERIFY(!orders->isEnabled());
    QVERIFY(!ScreenRegistry::has(QStringLiteral("mnuSefaresh")));
    // Called directly, because a disabled action would hide whether OpenScreen() itself refuses
    // the item.
    QVERIFY(!m_main->OpenScreen(QStringLiteral("mnuSefaresh")));
    QVERIFY(m_main->mdiArea()->subWindowList().isEmpty());
}

// Supplies main() with a QApplication, which widgets need. The moc file is included below because
// the Q_OBJECT classes are defined in this source file.
QTEST_MAIN(TestScreenRegistry)
#include "tst_screenregistry.moc"
