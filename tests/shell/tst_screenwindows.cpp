// The screens as windows of the main window, driven as a user drives them
// with the keyboard and the window menu ("فرم هاي باز"), on the demo site:
// Ctrl+F4 closes the screen the user is in wherever the focus stands in it
// (and asks first about a row being typed), Ctrl+Tab and Ctrl+Shift+Tab
// move among the screens in the menu's order; with every screen of the
// menu open at once each one is titled, the window menu lists no more than
// fits and offers the rest through "فرم هاي ديگر ...", and "بستن همه"
// closes them all.

#include "support/LoggedIn.h"
#include "support/ModalCloser.h"
#include "support/ScriptedPrompts.h"
#include "support/Session.h"
#include "support/TestDb.h"
#include "support/UserActions.h"

#include "platform/rowkit/Grid.h"
#include "shell/MainMenu.h"
#include "shell/ScreenRegistry.h"
#include "shell/SubWindows.h"
#include "shell/WindowMenu.h"
#include "shell/mdiMain.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QtTest>

using namespace testsupport;

namespace {

constexpr int kSuperUser = 55;
// The longest the test waits for the desktop's answer (a window brought
// forward, the focus moved); each wait ends as soon as the answer is there.
constexpr int kLongWait = 20000;

const QString kDepartments = QStringLiteral("mnuDeparteman");
const QString kRequests = QStringLiteral("mnuDarkhastMake");
const QString kGoods = QStringLiteral("mnuKala");

QMdiArea *areaOf(mdiMain *main)
{
    return main->mdiArea();
}

QWidget *front(mdiMain *main)
{
    QMdiSubWindow *sub = areaOf(main)->activeSubWindow();
    return sub ? sub->widget() : nullptr;
}

// Where a key lands: the widget with the focus (the main window when none
// has it).
QWidget *focused(mdiMain *main)
{
    QWidget *w = QApplication::focusWidget();
    return w ? w : main;
}

void press(mdiMain *main, Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    QTest::keyClick(focused(main), key, modifiers);
    QCoreApplication::processEvents();
}

// The window menu as the user opens it: its entries.
QList<QAction *> windowMenuEntries(mdiMain *main)
{
    QMenu *menu = main->menuControl(QStringLiteral("mnuWindows"))->menu();
    emit menu->aboutToShow();
    return menu->actions();
}

QAction *windowMenuEntry(mdiMain *main, const QString &text)
{
    for (QAction *a : windowMenuEntries(main))
        if (a->text() == text)
            return a;
    return nullptr;
}

// The menu items of the main menu that open a screen the logged-in user
// may open.
QStringList screenItems(mdiMain *main)
{
    QStringList items;
    for (const MainMenu::Entry &e : MainMenu::Entries()) {
        QAction *a = main->menuControl(e.name);
        if (!e.form.isEmpty() && ScreenRegistry::has(e.name) && a && a->isVisible() && a->isEnabled())
            items << e.name;
    }
    return items;
}

} // namespace

class TestScreenWindows : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void ctrlF4ClosesTheScreenInFront_data();
    void ctrlF4ClosesTheScreenInFront();
    void ctrlF4AsksAboutARowBeingTyped();
    void ctrlTabMovesAmongTheScreens();
    void everyScreenOpenAtOnce();

private:
    // The screens of `items` opened from the menu one after the other.
    QList<QPointer<QWidget>> openScreens(const QStringList &items);

    std::unique_ptr<LoggedIn> m_site;
    mdiMain *m_main = nullptr;
};

void TestScreenWindows::initTestCase()
{
    m_site = std::make_unique<LoggedIn>(QStringLiteral("tst_screenwindows"));
}

void TestScreenWindows::cleanupTestCase()
{
    m_site.reset();
}

void TestScreenWindows::init()
{
    QVERIFY(m_site->loginAs(kSuperUser));
    m_main = m_site->main();
    m_main->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_main, kLongWait));
}

void TestScreenWindows::cleanup()
{
    m_site->closeWindow();
    m_main = nullptr;
}

QList<QPointer<QWidget>> TestScreenWindows::openScreens(const QStringList &items)
{
    QList<QPointer<QWidget>> screens;
    for (const QString &item : items) {
        QWidget *screen = openMenuItem(*m_main, item);
        if (!screen) {
            QTest::qFail(qPrintable(item + QStringLiteral(" opened no screen")), __FILE__, __LINE__);
            return {};
        }
        screens << screen;
    }
    QCoreApplication::processEvents();
    return screens;
}

void TestScreenWindows::ctrlF4ClosesTheScreenInFront_data()
{
    QTest::addColumn<QString>("focus");
    QTest::newRow("the focus in its list") << "list";
    QTest::newRow("the focus in a box") << "box";
}

// Three screens open; in the one in front (the purchase request's) the
// user presses Ctrl+F4 where the focus stands: that screen closes, the one
// he was in before comes forward, the first stays.
void TestScreenWindows::ctrlF4ClosesTheScreenInFront()
{
    QFETCH(QString, focus);
    ScriptedPrompts prompts;
    const QList<QPointer<QWidget>> screens = openScreens({kDepartments, kGoods, kRequests});
    QVERIFY(!QTest::currentTestFailed());
    QPointer<QWidget> request = screens.at(2);
    QCOMPARE(front(m_main), request.data());
    QWidget *target = nullptr;
    if (focus == u"list")
        target = request->findChild<rowkit::Grid *>();
    else
        for (QWidget *w : request->findChildren<QLineEdit *>()) {
            if (!qobject_cast<QComboBox *>(w->parentWidget()) && w->isVisible() && w->isEnabled()) {
                target = w;
                break;
            }
        }
    QVERIFY2(target, qPrintable(focus));
    target->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY_WITH_TIMEOUT(target->hasFocus(), kLongWait);

    press(m_main, Qt::Key_F4, Qt::ControlModifier);
    QTRY_VERIFY2_WITH_TIMEOUT(request.isNull() || !request->isVisible(), "Ctrl+F4 left the screen open", kLongWait);
    QCOMPARE(front(m_main), screens.at(1).data());
    QVERIFY(screens.at(0) && screens.at(0)->isVisible());
    QCOMPARE(prompts.texts(), QStringList());
}

// A department's name typed into a new row: Ctrl+F4 asks what becomes of
// it; "stay" keeps the screen and the row.
void TestScreenWindows::ctrlF4AsksAboutARowBeingTyped()
{
    ScriptedPrompts prompts;
    QPointer<QWidget> screen = openScreens({kDepartments}).value(0);
    QVERIFY(screen);
    rowkit::Grid *grid = gridWithColumn(screen, QStringLiteral("نام واحد"));
    QVERIFY(grid);
    QVERIFY(clickNear(grid, QStringLiteral("جديد")));
    QVERIFY(typeInCell(grid, currentRow(grid), QStringLiteral("نام واحد"), QStringLiteral("واحد آزمايش")));
    prompts.answerButton(rowkit::Prompts::IdCancel);
    press(m_main, Qt::Key_F4, Qt::ControlModifier);
    QCOMPARE(prompts.texts(), QStringList{QStringLiteral("تغييرات اين رديف ذخيره شود؟")});
    QVERIFY(screen && screen->isVisible());
    QCOMPARE(cellText(grid, currentRow(grid), QStringLiteral("نام واحد")), QStringLiteral("واحد آزمايش"));
    // Asked again, the row dropped: it closes.
    prompts.answerButton(rowkit::Prompts::IdNo);
    press(m_main, Qt::Key_F4, Qt::ControlModifier);
    QTRY_VERIFY_WITH_TIMEOUT(screen.isNull() || !screen->isVisible(), kLongWait);
}

// Ctrl+Tab brings forward the screen after the one in front, in the order
// the window menu lists them, round the end; Ctrl+Shift+Tab the one
// before. The focus goes into the screen brought forward.
void TestScreenWindows::ctrlTabMovesAmongTheScreens()
{
    ScriptedPrompts prompts;
    const QList<QPointer<QWidget>> screens = openScreens({kDepartments, kGoods, kRequests});
    QVERIFY(!QTest::currentTestFailed());
    QCOMPARE(front(m_main), screens.at(2).data());
    const struct {
        Qt::KeyboardModifiers modifiers;
        int comesForward;
    } steps[] = {
        {Qt::ControlModifier, 0},
        {Qt::ControlModifier, 1},
        {Qt::ControlModifier | Qt::ShiftModifier, 0},
        {Qt::ControlModifier | Qt::ShiftModifier, 2},
    };
    for (const auto &step : steps) {
        press(m_main, Qt::Key_Tab, step.modifiers);
        QTRY_COMPARE_WITH_TIMEOUT(front(m_main), screens.at(step.comesForward).data(), kLongWait);
        QTRY_VERIFY_WITH_TIMEOUT(screens.at(step.comesForward)->isAncestorOf(QApplication::focusWidget()), kLongWait);
    }
    QCOMPARE(prompts.texts(), QStringList());
}

// Every screen of the menu open at once, as a user who never closes one
// ends his day: each carries its title; the window menu lists no more
// than kListed of them, fits the screen, and offers the rest through
// "فرم هاي ديگر ..."; "بستن همه" closes them all.
void TestScreenWindows::everyScreenOpenAtOnce()
{
    ScriptedPrompts prompts;
    // A dialog a screen puts up while it opens is closed.
    ModalCloser dismiss;
    const QStringList items = screenItems(m_main);
    QVERIFY(items.size() > 50);
    QStringList untitled;
    for (const QString &item : items) {
        QWidget *screen = openMenuItem(*m_main, item);
        QVERIFY2(screen, qPrintable(item));
        QMdiSubWindow *sub = SubWindows::of(screen);
        QVERIFY2(sub, qPrintable(item));
        if (sub->windowTitle().trimmed().isEmpty())
            untitled << item + u' ' + screen->objectName();
    }
    QCoreApplication::processEvents();
    dismiss.stop();
    prompts.acknowledgeUnexpected();
    QVERIFY2(untitled.isEmpty(), qPrintable(QStringLiteral("untitled: ") + untitled.join(QStringLiteral(", "))));

    QList<QMdiSubWindow *> open;
    for (QMdiSubWindow *sub : areaOf(m_main)->subWindowList(QMdiArea::CreationOrder))
        if (sub->isVisible() || sub->isMinimized())
            open << sub;
    QVERIFY(open.size() > WindowMenu::kListed);

    // The menu: its three commands, the listed screens (the one in front
    // among them, ticked) and the entry for the rest; on the screen.
    const QList<QAction *> entries = windowMenuEntries(m_main);
    QStringList screensListed;
    QAction *more = nullptr;
    int ticked = 0;
    for (QAction *a : entries) {
        if (a->isSeparator() || a->text() == u"آبشاري" || a->text() == u"كاشي" || a->text() == u"بستن همه")
            continue;
        if (a->text() == WindowMenu::moreCaption()) {
            more = a;
            continue;
        }
        screensListed << a->text();
        ticked += a->isChecked() ? 1 : 0;
    }
    QCOMPARE(screensListed.size(), WindowMenu::kListed);
    QCOMPARE(ticked, 1);
    QVERIFY(more);
    QMenu *menu = m_main->menuControl(QStringLiteral("mnuWindows"))->menu();
    const QRect desk = m_main->screen()->availableGeometry();
    QVERIFY2(menu->sizeHint().width() <= desk.width() && menu->sizeHint().height() <= desk.height(),
             qPrintable(QStringLiteral("the window menu is %1×%2 on a screen of %3×%4")
                            .arg(menu->sizeHint().width())
                            .arg(menu->sizeHint().height())
                            .arg(desk.width())
                            .arg(desk.height())));

    // "فرم هاي ديگر ..." lists them all; the user takes the second.
    QStringList listed;
    WhenModalShows pick([&listed](QWidget *window) {
        auto *list = window->findChild<QListWidget *>();
        if (!list)
            return;
        for (int i = 0; i < list->count(); ++i)
            listed << list->item(i)->text();
        list->setCurrentRow(1);
        click(window, QStringLiteral("انتخاب"));
    });
    more->trigger();
    QVERIFY(pick.isDone());
    QCOMPARE(listed.size(), open.size());
    QCOMPARE(areaOf(m_main)->activeSubWindow(), open.at(1));

    // "بستن همه" from the menu.
    windowMenuEntry(m_main, QStringLiteral("بستن همه"))->trigger();
    const auto shown = [this] {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        int count = 0;
        for (QMdiSubWindow *sub : areaOf(m_main)->subWindowList())
            count += sub->isVisible() ? 1 : 0;
        return count;
    };
    QTRY_COMPARE_WITH_TIMEOUT(shown(), 0, kLongWait);
    QStringList left;
    for (QMdiSubWindow *sub : areaOf(m_main)->subWindowList())
        if (sub->isVisible())
            left << sub->windowTitle();
    QVERIFY2(left.isEmpty(), qPrintable(left.join(QStringLiteral(", "))));
    prompts.acknowledgeUnexpected();
}

QTEST_MAIN(TestScreenWindows)
#include "tst_screenwindows.moc"
