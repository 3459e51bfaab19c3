// The main window's menu tree: names, captions, shortcuts and places of the
// controls, the start-up menus, items without a registered screen, the
// window's own items and the two file dialogs.

#include "framework/Globals.h"
#include "framework/mdlTemplate.h"
#include "platform/rowkit/Prompts.h"
#include "shell/MainMenu.h"
#include "shell/ScreenRegistry.h"
#include "shell/mdiMain.h"
#include "support/ScriptedPrompts.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>
#include <QSet>
#include <QtTest>

using rowkit::Prompts::Kind;

namespace {

// Every control of the menu bar, depth first.
QList<QAction *> allControls(const QList<QAction *> &actions)
{
    // A menu is represented by its own action, which goes in before its children. Separators are
    // actions too and are included.
    QList<QAction *> all;
    for (QAction *a : actions) {
        all << a;
        if (a->menu())
            all << allControls(a->menu()->actions());
    }
    return all;
}

// Controls a user can see: the control and every menu above it visible.
QStringList visibleControls(const QList<QAction *> &actions)
{
    QStringList names;
    for (QAction *a : actions) {
        // Skipping a hidden control also skips its whole subtree, so a visible item under a hidden
        // menu is not reported. QAction::isVisible() on its own would not tell.
        if (!a->isVisible())
            continue;
        names << a->objectName();
        if (a->menu())
            names << visibleControls(a->menu()->actions());
    }
    return names;
}

// The menu a control stands in ("" for the menu bar).
QString parentMenuOf(mdiMain &w, QAction *control)
{
    // Looks at the direct children of each menu, so an item of a submenu yields the submenu and
    // not the menu above it. A control of the bar is in no menu's list and falls through to the
    // end.
    for (QAction *a : allControls(w.menuBar()->actions()))
        if (a->menu() && a->menu()->actions().contains(control))
            return a->objectName();
    return QString();
}

// A bare widget that serves wherever a test needs a screen or a preview and its content does not
// matter.
class EmptyScreen : public QWidget {};

} // namespace

// Checks the main window's menu tree against the MainMenu table, then the behaviour behind it:
// rights, screen registration, the window menu and the file dialogs. Most tests build their own
// mdiMain, but the login hooks and ScreenRegistry are shared by the whole process, so init() and
// cleanup() reset them between tests. Message boxes and file dialogs are answered from a
// ScriptedPrompts queue filled beforehand. The window menu is filled when it is about to show, so
// its entries have to be fetched through windowEntries() before one is triggered.
class TestMainMenu : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void everyControlHasItsOwnName();
    void screensAreToldApartByTheirItems();
    void menuBarOrder();
    void controls_data();
    void controls();
    void startUpShowsOnlyThreeControls();
    void itemsWithoutAScreenAreDisabled();
    void registeringAScreenEnablesItsItems();
    void windowItems_data();
    void windowItems();
    void openWindowsMenu();
    void closedPreviewGivesTheFrontBack_data();
    void closedPreviewGivesTheFrontBack();
    void fileDialogs_data();
    void fileDialogs();
    void firstDialogStartsFromItsLastName();
};

void TestMainMenu::init()
{
    // The hooks are static and would outlive the window of an earlier test, so they are cleared
    // before a new one is made.
    mdiMain::ShowLoginFormHook = nullptr;
    mdiMain::DirectLoginHook = nullptr;
}

void TestMainMenu::cleanup()
{
    // Undoes the registration made by registeringAScreenEnablesItsItems(), even when that test
    // stops halfway; otherwise later windows would find the log item enabled.
    ScreenRegistry::removeScreen(QStringLiteral("frmLogs"));
}

void TestMainMenu::everyControlHasItsOwnName()
{
    mdiMain w;
    QSet<QString> seen;
    for (QAction *a : allControls(w.menuBar()->actions())) {
        // The name is checked first because an empty one could not be looked up; the caption then
        // identifies the control in the failure message.
        QVERIFY2(!a->objectName().isEmpty(), qPrintable(a->text()));
        // Rights are looked up without regard to case.
        QVERIFY2(!seen.contains(a->objectName().toUpper()), qPrintable(a->objectName()));
        seen.insert(a->objectName().toUpper());
    }
    // Each control of the table stands in the window, and nothing else does.
    QCOMPARE(seen.size(), MainMenu::Entries().size());
    for (const MainMenu::Entry &e : MainMenu::Entries())
        QVERIFY2(w.menuControl(e.name), qPrintable(e.name));
}

// Two items of one menu that open different screens read differently,
// their report numbers aside ("03- " and "12- " are no names).
void TestMainMenu::screensAreToldApartByTheirItems()
{
    // Strips a leading report number with its dash and blanks, so "03- X" and "12- X" both become
    // "X" and are compared as the same name.
    static const QRegularExpression number(QStringLiteral("^\\s*\\d+\\s*-\\s*"));
    QHash<QString, QString> formOf; // menu and caption -> screen
    QString menu, submenu;
    for (const MainMenu::Entry &e : MainMenu::Entries()) {
        // The table is read as a flat list in which a heading precedes its items, so the last menu
        // and submenu seen tell where an item stands.
        if (e.kind == MainMenu::Kind::Menu)
            menu = e.name;
        else if (e.kind == MainMenu::Kind::Submenu)
            submenu = e.name;
        // Entries that open no screen, such as headings and separators, have nothing to be
        // confused with.
        if (e.form.isEmpty())
            continue;
        const QString name = QString(e.caption).remove(number).simplified();
        // The submenu counts only at level 2. An item that follows a submenu but stands in the
        // menu itself would otherwise be filed under that submenu, and a clash with its real
        // neighbours would be missed.
        const QString place = (e.level == 2 ? menu + u'/' + submenu : menu) + u'|' + name;
        const QString other = formOf.value(place);
        // The same caption may occur twice in one place as long as both items open the same
        // screen; a place not seen yet gives an empty string.
        QVERIFY2(other.isEmpty() || other == e.form,
                 qPrintable(QStringLiteral("\"%1\" opens %2 and %3").arg(name, other, e.form)));
        formOf.insert(place, e.form);
    }
}

void TestMainMenu::menuBarOrder()
{
    mdiMain w;
    QStringList bar;
    for (QAction *a : w.menuBar()->actions())
        bar << a->objectName();
    // The order is part of the check: the names are compared position by position as they stand on
    // the bar.
    QCOMPARE(bar,
             (QStringList{"mnuBaseInfo", "mnuDarkhastKol", "mnuMojavezHa", "mnuOperation", "mnuAccounting",
                          "mnuGozareshha", "mnuSystemManage", "mnuWindows", "mnuExit"}));
    // Exit is a plain command on the bar, so a click acts at once and opens no list.
    QVERIFY(!w.mnuExit->menu());
    // A new window has nothing in this menu yet, because its entries are created when the menu is
    // about to show.
    QVERIFY(w.menuControl(QStringLiteral("mnuWindows"))->menu()->actions().isEmpty());
}

void TestMainMenu::controls_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("shortcut");
    QTest::addColumn<QString>("parent");
    QTest::addColumn<bool>("separator");

    QTest::newRow("menu") << "mnuOperation" << QStringLiteral("عمليات") << ""
                          << "" << false;
    QTest::newRow("plain item") << "mnuKelvandar" << QStringLiteral("كلوندار") << ""
                                << "mnuBaseInfo" << false;
    // The captions are compared character by character, so trimming the blanks at the end would
    // fail this row.
    QTest::newRow("submenu keeps its trailing blanks")
        << "mnuDarkhastKalaAzAnbar" << QStringLiteral("درخواست از انبار        ") << ""
        << "mnuDarkhastKol" << false;
    QTest::newRow("submenu item") << "mnuDarkhastMake" << QStringLiteral("تنظيم درخواست") << ""
                                  << "mnuDarkhastKharid" << false;
    QTest::newRow("item with trailing blank") << "mnuMojavezTahvilAmaniTasvib" << QStringLiteral("تصويب مجوز ") << ""
                                              << "mnuMojavezTahvilAmani" << false;
    // The number in the caption is independent of the control's name: mnuR08 carries 07, and both
    // have to stay as they are.
    QTest::newRow("report number 07 twice")
        << "mnuR08DarkhastVaziyat" << QStringLiteral("07- وضعيت درخواستها و سفارشات") << ""
        << "mnuGozareshha" << false;
    // This caption spells the word with the Persian kaf, while mnuKelvandar above uses the Arabic
    // one. The two look alike but are different characters, so unifying the letters would break
    // one of the rows.
    QTest::newRow("kaf of two kinds") << "mnuR21FactorView" << QStringLiteral("21-گزارش فاکتورهاي کلوندار") << ""
                                      << "mnuGozareshha" << false;
    QTest::newRow("F4") << "mnuEditSefaresh" << QStringLiteral("اصلاح تاريخ سفارش") << "F4"
                        << "mnuBaseInfo" << false;
    QTest::newRow("Ctrl+K") << "mnuGharardadKartable" << QStringLiteral("كارتابل مصوبه ها") << "Ctrl+K"
                            << "mnuOperation" << false;
    QTest::newRow("Ctrl+G") << "mnuGharardad" << QStringLiteral("مصوبه ها") << "Ctrl+G"
                            << "mnuOperation" << false;
    QTest::newRow("Ctrl+M") << "mnutGharardadLocal" << QStringLiteral("مصوبه هاي محلي") << "Ctrl+M"
                            << "mnuOperation" << false;
    QTest::newRow("F8") << "mnuKalaSearch" << QStringLiteral("جستجوي كالا") << "F8"
                        << "mnuSystemManage" << false;
    QTest::newRow("latin caption") << "mnuMakeini"
                                   << "Make ini"
                                   << ""
                                   << "mnuSystemManage" << false;
    QTest::newRow("unit re-selection") << "mnuSelectCurrentSystem" << QStringLiteral("انتخاب كلوندار") << ""
                                       << "mnuOperation" << false;
    QTest::newRow("separator") << "mnu000"
                               << ""
                               << ""
                               << "mnuBaseInfo" << true;
    // The name reads like that of an item, but the control is a separator, and this row keeps it
    // one.
    QTest::newRow("separator with a handler's name") << "mnuPeymankarXKala"
                                                     << ""
                                                     << ""
                                                     << "mnuBaseInfo" << true;
    // The name begins with a capital M, unlike its neighbours, and is looked up here in just that
    // spelling.
    QTest::newRow("separator, capital M") << "Mnu01"
                                          << ""
                                          << ""
                                          << "mnuGozareshha" << true;
    QTest::newRow("exit on the bar") << "mnuExit" << QStringLiteral("خروج") << ""
                                     << "" << false;
}

void TestMainMenu::controls()
{
    QFETCH(QString, name);
    QFETCH(QString, caption);
    QFETCH(QString, shortcut);
    QFETCH(QString, parent);
    QFETCH(bool, separator);

    mdiMain w;
    QAction *a = w.menuControl(name);
    // Stops here if the name is unknown, since the lines below use the pointer.
    QVERIFY(a);
    QCOMPARE(a->isSeparator(), separator);
    // A separator shows no caption, so its text is left out of the comparison.
    if (!separator)
        QCOMPARE(a->text(), caption);
    QCOMPARE(a->shortcut(), QKeySequence(shortcut));
    // The place is found by searching the built menus, not by reading the table, so it tests where
    // the control really ended up.
    QCOMPARE(parentMenuOf(w, a), parent);
}

void TestMainMenu::startUpShowsOnlyThreeControls()
{
    mdiMain w;
    // As after a super user's login: every control visible.
    for (QAction *a : allControls(w.menuBar()->actions()))
        a->setVisible(true);
    // Hiding is tested from a state where everything is visible; on a new window a control might
    // be hidden already and prove nothing.
    w.DisableMenus();
    QStringList visible = visibleControls(w.menuBar()->actions());
    // Sorted because only the set matters here; the order of the bar has its own test.
    visible.sort();
    // mnuLogin is not on the bar, so it is reachable only because the menu holding it,
    // mnuSystemManage, stays visible too.
    QCOMPARE(visible, (QStringList{"mnuExit", "mnuLogin", "mnuSystemManage"}));
}

void TestMainMenu::itemsWithoutAScreenAreDisabled()
{
    // Done before the window is built, so that mnuLog has no screen when its state is first set.
    ScreenRegistry::removeScreen(QStringLiteral("frmLogs"));
    mdiMain w;
    for (const MainMenu::Entry &e : MainMenu::Entries()) {
        QAction *a = w.menuControl(e.name);
        // An entry without a form is handled by the window or is a heading or separator, so the
        // registry has no say over it. The others are enabled exactly when their screen is
        // registered.
        if (e.form.isEmpty())
            QVERIFY2(a->isEnabled(), qPrintable(e.name));
        else
            QCOMPARE(a->isEnabled(), ScreenRegistry::has(e.name));
    }
    // The registry is asked by menu item but filled by form: frmLogs was removed above, and it is
    // mnuLog that loses its screen.
    QVERIFY(!ScreenRegistry::has(QStringLiteral("mnuLog")));
    QVERIFY(!w.menuControl(QStringLiteral("mnuLog"))->isEnabled());
    QVERIFY(!ScreenRegistry::has(QStringLiteral("mnuLogin"))); // the window's own item
    QVERIFY(!ScreenRegistry::has(QStringLiteral("mnuNoSuchItem")));
}

void TestMainMenu::registeringAScreenEnablesItsItems()
{
    ScreenRegistry::removeScreen(QStringLiteral("frmLogs"));
    // The window exists before the screen is registered, which is the case ApplyScreenRegistry()
    // is there for.
    mdiMain w;
    QAction *log = w.menuControl(QStringLiteral("mnuLog"));
    QVERIFY(!log->isEnabled());
    // Registers a factory, not a widget; no screen is created by this test.
    ScreenRegistry::addScreen(QStringLiteral("frmLogs"), [] { return new EmptyScreen; });
    QVERIFY(ScreenRegistry::has(QStringLiteral("mnuLog")));
    // Registering alone does not touch a window that is already open; this call carries the new
    // state over to its items.
    w.ApplyScreenRegistry();
    QVERIFY(log->isEnabled());
    // Hidden and shown again by the rights, the item stays usable, and an
    // item without a screen stays disabled.
    QAction *orders = w.menuControl(QStringLiteral("mnuSefaresh"));
    ScreenRegistry::removeScreen(QStringLiteral("frmSefaresh"));
    // Visible and enabled are separate flags of an action. The rights change the first and the
    // registry the second, so hiding and showing an item must leave its enabled state alone.
    w.DisableMenus();
    QVERIFY(!log->isVisible());
    log->setVisible(true);
    orders->setVisible(true);
    QVERIFY(log->isEnabled());
    QVERIFY(!orders->isEnabled());
}

void TestMainMenu::windowItems_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("answer");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("title");
    QTest::addColumn<int>("flags");

    // The flags are later compared as a whole, so the icon, the right alignment and the
    // right-to-left reading must match together.
    const int warning = rowkit::Prompts::Exclamation | rowkit::Prompts::MsgBoxRight | rowkit::Prompts::MsgBoxRtlReading;
    QTest::newRow("login") << "mnuLogin" << 1 << QStringLiteral("اين منو بصورت موقت غيرفعال شده است")
                           << QStringLiteral("توجه") << warning;
    QTest::newRow("change password") << "mnuChangePassword" << 1 << QStringLiteral("اين منو بصورت موقت غيرفعال شده است")
                                     << QStringLiteral("توجه") << warning;
    // No screen stands behind it: the item says so instead of doing nothing.
    QTest::newRow("purchase ceiling") << "mnumaxPricePerInvoice" << 1
                                      << QStringLiteral("اين منو بصورت موقت غيرفعال شده است") << QStringLiteral("توجه")
                                      << warning;
    // Answered No, so the test goes no further than the question. Its flags are the button set
    // alone, with neither the icon nor the right-to-left bits of the warnings above.
    QTest::newRow("make ini, no") << "mnuMakeini" << int(rowkit::Prompts::IdNo)
                                  << QStringLiteral("آيا ميخواهيد فايل تنظيمي بسازيد؟") << QStringLiteral("ساخت ini")
                                  << int(rowkit::Prompts::YesNo);
}

void TestMainMenu::windowItems()
{
    QFETCH(QString, name);
    QFETCH(int, answer);
    QFETCH(QString, text);
    QFETCH(QString, title);
    QFETCH(int, flags);

    mdiMain w;
    testsupport::ScriptedPrompts prompts;
    // Queued before the trigger, because trigger() runs the handler at once and comes back only
    // when the box has been answered.
    prompts.answerButton(answer);
    w.menuControl(name)->trigger();
    // Exactly one box: none would mean the item did nothing, and a second would mean the handler
    // went on after the answer.
    QCOMPARE(prompts.prompts().size(), 1);
    QCOMPARE(prompts.prompts().at(0).text, text);
    QCOMPARE(prompts.prompts().at(0).title, title);
    QCOMPARE(prompts.prompts().at(0).flags, flags);
}

namespace {

// A screen in the main window's area, titled `title`.
QMdiSubWindow *openScreen(mdiMain &w, const QString &title)
{
    auto *screen = new EmptyScreen;
    screen->setWindowTitle(title);
    QMdiSubWindow *sub = w.mdiArea()->addSubWindow(screen);
    // Closing an MDI subwindow only hides it by default; with this attribute it is deleted and
    // leaves the area's list, which the tests wait for.
    sub->setAttribute(Qt::WA_DeleteOnClose);
    sub->show();
    // Makes the screen opened last the one in front, the state the callers rely on.
    w.mdiArea()->setActiveSubWindow(sub);
    return sub;
}

// The window menu as it shows: its entries' texts.
QStringList windowEntries(mdiMain &w)
{
    QMenu *menu = w.menuControl(QStringLiteral("mnuWindows"))->menu();
    // Sending the signal fills the menu as opening it would, without a popup that would wait for
    // the user. It may replace the earlier actions, so pointers kept from before should not be
    // used.
    emit menu->aboutToShow();
    QStringList texts;
    for (QAction *a : menu->actions())
        texts << (a->isSeparator() ? QStringLiteral("-") : a->text());
    return texts;
}

QAction *windowEntry(mdiMain &w, const QString &text)
{
    // Searches the menu as it was last filled and does not refill it, so windowEntries() has to
    // run first whenever the screens have changed.
    for (QAction *a : w.menuControl(QStringLiteral("mnuWindows"))->menu()->actions())
        if (a->text() == text)
            return a;
    return nullptr;
}

} // namespace

// The window menu lists the open screens (the one in front ticked) after
// the cascade, tile and close-all commands; an entry brings its screen to
// the front.
void TestMainMenu::openWindowsMenu()
{
    mdiMain w;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    const QStringList commands{QStringLiteral("آبشاري"), QStringLiteral("كاشي"), QStringLiteral("بستن همه")};
    // With no screen open there is no separator either, just the three commands.
    QCOMPARE(windowEntries(w), commands);
    QMdiSubWindow *a = openScreen(w, QStringLiteral("فرم الف"));
    openScreen(w, QStringLiteral("فرم ب"));
    // The entries are numbered from 1 in the order the screens were opened and follow a separator.
    QCOMPARE(windowEntries(w),
             QStringList(commands) << QStringLiteral("-") << QStringLiteral("1 فرم الف") << QStringLiteral("2 فرم ب"));
    // The second screen was opened last and is therefore in front, so its entry carries the tick.
    QVERIFY(windowEntry(w, QStringLiteral("2 فرم ب"))->isChecked());
    windowEntry(w, QStringLiteral("1 فرم الف"))->trigger();
    QCOMPARE(w.mdiArea()->activeSubWindow(), a);
    // Called for its effect only: it refills the menu after the change of the active screen,
    // before the next entries are looked up.
    windowEntries(w);
    windowEntry(w, QStringLiteral("كاشي"))->trigger();
    windowEntry(w, QStringLiteral("بستن همه"))->trigger();
    // Closed screens are deleted through deferred-delete events, which ordinary event processing
    // may put off while no outer event loop runs. They are delivered here explicitly.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QTRY_VERIFY(w.mdiArea()->subWindowList().isEmpty());
    // Once the last screen is gone the separator and the numbered entries must disappear again.
    QCOMPARE(windowEntries(w), commands);
}

// A print preview opened from a screen and closed again gives the front
// back to that screen, not to the first or the next one made, whether the
// screens stand side by side or maximized.
void TestMainMenu::closedPreviewGivesTheFrontBack_data()
{
    QTest::addColumn<bool>("maximized");
    QTest::addColumn<int>("from"); // the screen the preview is opened from
    // The index counts from 0, so 1 is the second screen. Neither the first screen nor the last
    // one made would be right in this row, which tells a real return apart from a default choice.
    QTest::newRow("the second of three") << false << 1;
    QTest::newRow("the last of three") << false << 2;
    QTest::newRow("the second of three, maximized") << true << 1;
}

void TestMainMenu::closedPreviewGivesTheFrontBack()
{
    QFETCH(bool, maximized);
    QFETCH(int, from);
    mdiMain w;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    const QStringList titles{QStringLiteral("فرم الف"), QStringLiteral("فرم ب"), QStringLiteral("فرم ج")};
    QList<QMdiSubWindow *> screens;
    for (const QString &title : titles) {
        // The last screen opened ends up in front, so the one under test has to be brought forward
        // separately.
        screens << openScreen(w, title);
        if (maximized)
            screens.last()->showMaximized();
    }
    // The user brings the screen forward from the window menu, then its
    // print command opens the preview as a report window does.
    windowEntries(w);
    // Menu numbers start at 1 while the list starts at 0: from = 1 looks for the entry "2 "
    // followed by the second title.
    windowEntry(w, QStringLiteral("%1 %2").arg(from + 1).arg(titles.at(from)))->trigger();
    // Makes sure the starting point is right, or the final check could pass or fail for another
    // reason.
    QCOMPARE(w.mdiArea()->activeSubWindow(), screens.at(from));
    auto *preview = new EmptyScreen;
    preview->setWindowTitle(QStringLiteral("پيش نمايش"));
    // Not made with openScreen(), which would activate it explicitly; here showing the preview has
    // to bring it to the front.
    QMdiSubWindow *sub = w.mdiArea()->addSubWindow(preview);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    maximized ? sub->showMaximized() : sub->show();
    // Waits until the preview is in front. Closing it earlier would not take the front away from
    // anything.
    QTRY_COMPARE(w.mdiArea()->activeSubWindow(), sub);
    sub->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Back to the three screens means the preview has really been removed and not just hidden.
    QTRY_COMPARE(w.mdiArea()->subWindowList().size(), 3);
    // Polled, because the activation may settle some events after the window has closed.
    QTRY_COMPARE(w.mdiArea()->activeSubWindow(), screens.at(from));
    // The returning screen must keep its state as well: still maximized in the maximized row, and
    // not enlarged in the others.
    QCOMPARE(screens.at(from)->isMaximized(), maximized);
}

void TestMainMenu::fileDialogs_data()
{
    QTest::addColumn<bool>("mm"); // GetFileName_MM, else GetFileName_PJ
    QTest::addColumn<bool>("open");
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QString>("defaultExt");
    QTest::addColumn<QString>("preset");
    QTest::addColumn<bool>("cancel");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("qtFilter");
    QTest::addColumn<QString>("result");

    const QString excel = QStringLiteral("Excel Files (*.xls)|*.xls|All Files (*.*)|*.*");
    // The expected Qt form of the filter above: label and pattern pairs are joined by ";;", and
    // the pattern *.* turns into *, which also matches names without a dot.
    const QString excelQt = QStringLiteral("Excel Files (*.xls);;All Files (*)");
    // The typed name has no extension, so "/tmp/list" with "xls" comes back as "/tmp/list.xls".
    QTest::newRow("save adds the default extension")
        << false << false << excel << "xls"
        << "" << false << "/tmp/list" << int(Kind::SaveFile) << excelQt << "/tmp/list.xls";
    // A name that already has an extension is left alone, even when it differs from the default:
    // list.txt does not become list.txt.xls.
    QTest::newRow("an extension given stays")
        << false << false << excel << "xls"
        << "" << false << "/tmp/list.txt" << int(Kind::SaveFile) << excelQt << "/tmp/list.txt";
    QTest::newRow("open") << false << true << excel << "xls"
                          << "" << false << "/tmp/in.xls" << int(Kind::OpenFile) << excelQt << "/tmp/in.xls";
    QTest::newRow("cancelled") << false << false << excel << "xls"
                               << "" << true << "" << int(Kind::SaveFile) << excelQt << "";
    // Three things at once: a label without a pattern of its own gets the patterns in brackets,
    // the semicolon becomes a blank, and the dot in ".xlsx" is not doubled, giving book.xlsx and
    // not book..xlsx.
    QTest::newRow("several patterns, dotted extension")
        << true << true << QStringLiteral("Excel|*.xls;*.xlsx") << ".xlsx"
        << "" << false << "/tmp/book" << int(Kind::OpenFile) << "Excel (*.xls *.xlsx)"
        << "/tmp/book.xlsx";
    // A filter without a bar is taken to be in Qt's form already and passes through unchanged.
    QTest::newRow("Qt filter as it is") << true << false << QStringLiteral("HTML (*.htm *.html)") << "htm"
                                        << "" << false << "/tmp/page" << int(Kind::SaveFile) << "HTML (*.htm *.html)"
                                        << "/tmp/page.htm";
    // Cancelling returns nothing, not the preset; a caller must be able to tell a cancelled dialog
    // from an accepted proposal.
    QTest::newRow("preset name, cancelled") << true << false << excel << "xls"
                                            << "/tmp/default.xls" << true << "" << int(Kind::SaveFile) << excelQt << "";
}

void TestMainMenu::fileDialogs()
{
    QFETCH(bool, mm);
    QFETCH(bool, open);
    QFETCH(QString, filter);
    QFETCH(QString, defaultExt);
    QFETCH(QString, preset);
    QFETCH(bool, cancel);
    QFETCH(QString, typed);
    QFETCH(int, kind);
    QFETCH(QString, qtFilter);
    QFETCH(QString, result);

    mdiMain w;
    testsupport::ScriptedPrompts prompts;
    if (cancel)
        prompts.answerCancel();
    else
        prompts.answerText(typed);
    // GetFileName_PJ takes no preset, so the row that has one goes through GetFileName_MM.
    const QString chosen =
        mm ? w.GetFileName_MM(filter, defaultExt, open, preset) : w.GetFileName_PJ(filter, defaultExt, open);
    QCOMPARE(chosen, result);
    QCOMPARE(prompts.prompts().size(), 1);
    QCOMPARE(int(prompts.prompts().at(0).kind), kind);
    QCOMPARE(prompts.prompts().at(0).filter, qtFilter);
    // A save without a name of its own proposes today's date as the name of
    // what no screen titles.
    const QRegularExpression dated(QStringLiteral("^1[34]\\d\\d-\\d\\d-\\d\\d\\.") + QString(defaultExt).remove(u'.')
                                   + u'$');
    // A proposal of its own is made only for a save without a preset. In the other cases the
    // dialog must show what the caller passed.
    if (open || !preset.isEmpty())
        QCOMPARE(prompts.prompts().at(0).defaultValue, preset);
    else
        QVERIFY2(dated.match(prompts.prompts().at(0).defaultValue).hasMatch(),
                 qPrintable(prompts.prompts().at(0).defaultValue));
}

// A save dialog opens in the folder saved into last, proposing the name of
// what is saved (never the last file's, which it would overwrite); an open
// dialog starts from the last name chosen.
void TestMainMenu::firstDialogStartsFromItsLastName()
{
    mdiMain w;
    testsupport::ScriptedPrompts prompts;
    // The answers are used in the order they are queued, one for each dialog below: a save, a
    // cancelled save and an open.
    prompts.answerText(QStringLiteral("/tmp/first")).answerCancel().answerText(QStringLiteral("/tmp/third.xls"));
    // The dialogs share one window, because what the first one remembers is tested through the
    // next two.
    QCOMPARE(w.GetFileName_PJ(QStringLiteral("Excel|*.xls"), QStringLiteral("xls"), false),
             QStringLiteral("/tmp/first.xls"));
    QCOMPARE(w.GetFileName_PJ(QStringLiteral("Excel|*.xls"), QStringLiteral("xls"), false), QString());
    w.GetFileName_PJ(QStringLiteral("Excel|*.xls"), QStringLiteral("xls"), true);
    // Prompts count from 0, so this is the second save: it opens in the folder of /tmp/first.xls
    // although the caller named none.
    QCOMPARE(prompts.prompts().at(1).folder, QStringLiteral("/tmp"));
    // The folder is carried over but the file name is not, so accepting the proposal cannot
    // replace the file saved before.
    QVERIFY(!prompts.prompts().at(1).defaultValue.contains(QStringLiteral("first")));
    // A cancelled dialog leaves no name behind.
    QCOMPARE(prompts.prompts().at(2).defaultValue, QString());
}

// Supplies main(); as the test class is defined in this source file, its .moc has to be included
// below.
QTEST_MAIN(TestMainMenu)
#include "tst_mainmenu.moc"
