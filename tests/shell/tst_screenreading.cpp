// What users read on the screens: every screen of the main menu, opened by
// the super user logged into the demo site's Tehran unit, read tab by tab (with what each combo's
// list offers) as the super user reads it and as every other user does
// (ScreenTextChecks.h): no English name as a caption, no record's key
// (save the super user's key columns, each under a caption), no date without its slashes, no
// amount ungrouped. Then what only shows once the user acts: a cheque
// request's invoices, an order line's request, a message without a title of
// its own, the main window's caption, what an export proposes and writes.

#include "support/LoggedIn.h"
#include "support/RoadFixture.h"
#include "support/ScreenTextChecks.h"
#include "support/ScriptedPrompts.h"
#include "support/Session.h"
#include "support/TestDb.h"
#include "support/UserActions.h"
#include "support/XlsxSheet.h"

#include "db/Database.h"
#include "db/RecordSet.h"
#include "db/ServerInfo.h"
#include "framework/Globals.h"
#include "framework/mdlTemplate.h"
#include "platform/os/Clock.h"
#include "platform/rowkit/Grid.h"
#include "shell/MainMenu.h"
#include "shell/ScreenRegistry.h"
#include "shell/mdiMain.h"

#include <QApplication>
#include <QComboBox>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPointer>
#include <QRegularExpression>
#include <QAbstractButton>
#include <QSysInfo>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

using namespace testsupport;

namespace {

constexpr int kSuperUser = 55;

// The faults of a screen in every tab of its tab controls.
QStringList faultsInEveryTab(QWidget *screen)
{
    QStringList faults = screenchecks::textFaults(screen);
    const auto add = [&faults](const QStringList &more) {
        for (const QString &f : more)
            if (!faults.contains(f))
                faults << f;
    };
    for (QTabWidget *tabs : screen->findChildren<QTabWidget *>()) {
        if (!tabs->isVisible())
            continue;
        const int front = tabs->currentIndex();
        for (int i = 0; i < tabs->count(); ++i) {
            if (i == front || !tabs->isTabEnabled(i) || !tabs->isTabVisible(i))
                continue;
            tabs->setCurrentIndex(i);
            QCoreApplication::processEvents();
            add(screenchecks::textFaults(screen));
        }
        tabs->setCurrentIndex(front);
    }
    return faults;
}

// Opens the menu item's screen as the super user does, closing a dialog it
// puts up while it opens; the screen, else nullptr.
QWidget *openClosingDialogs(mdiMain &main, const QString &item)
{
    QTimer dismiss;
    dismiss.setInterval(50);
    QObject::connect(&dismiss, &QTimer::timeout, [] {
        if (QWidget *modal = QApplication::activeModalWidget())
            modal->close();
    });
    dismiss.start();
    ScriptedPrompts prompts;
    QWidget *screen = openMenuItem(main, item);
    QCoreApplication::processEvents();
    dismiss.stop();
    prompts.acknowledgeUnexpected();
    return screen;
}

} // namespace

class TestScreenReading : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void cleanup();

    void comboListsAreRead();
    void everyMenuScreen_data();
    void everyMenuScreen();
    void chequeRequestInvoices();
    void orderLineRequests();
    void registrantByName_data();
    void registrantByName();
    void usersRights();
    void untitledMessage();
    void mainWindowCaption();
    void exportProposesItsTitle_data();
    void exportProposesItsTitle();
    void closeBoxAsks_data();
    void closeBoxAsks();

private:
    std::unique_ptr<RoadFixture> m_road;
    mdiMain *m_main = nullptr;
};

void TestScreenReading::initTestCase()
{
    m_road = std::make_unique<RoadFixture>(QStringLiteral("tst_screenreading"));
    ScriptedPrompts prompts;
    QVERIFY(m_road->program().start(kSuperUser));
    prompts.acknowledgeUnexpected();
    m_main = m_road->program().main();
}

void TestScreenReading::cleanupTestCase()
{
    gKeyFieldMode = 0;
    m_main = nullptr;
    m_road->program().close();
    m_road.reset();
}

// Every window a screen left open is closed; a question about unsaved rows
// gets the box's dismiss answer.
void TestScreenReading::cleanup()
{
    gKeyFieldMode = 0;
    if (m_main)
        testsupport::closeScreensOf(*m_main);
}

// The check reads what a combo's list offers, not only its current entry.
void TestScreenReading::comboListsAreRead()
{
    QWidget window;
    window.setObjectName(QStringLiteral("frmPlanted"));
    window.setWindowTitle(QStringLiteral("فهرست"));
    window.setWindowIcon(QApplication::windowIcon());
    auto *combo = new QComboBox(&window);
    combo->setObjectName(QStringLiteral("dbcFactor"));
    combo->addItems({QStringLiteral("شماره فاكتور: 12 - 1405/02/19"), QStringLiteral("شماره فاكتور: 13 - 14050219")});
    combo->setCurrentIndex(0);
    window.show();
    QCOMPARE(screenchecks::textFaults(&window),
             QStringList{QStringLiteral(
                 "QComboBox dbcFactor entry 1: the date \"شماره فاكتور: 13 - 14050219\" is not yyyy/mm/dd")});
}

void TestScreenReading::everyMenuScreen_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<int>("keyFieldMode");
    for (const MainMenu::Entry &e : MainMenu::Entries()) {
        QAction *a = m_main ? m_main->menuControl(e.name) : nullptr;
        if (e.form.isEmpty() || !ScreenRegistry::has(e.name) || !a || !a->isVisible() || !a->isEnabled())
            continue;
        QTest::addRow("%s %s as the super user", qPrintable(e.name), qPrintable(e.form)) << e.name << 0;
        QTest::addRow("%s %s as others", qPrintable(e.name), qPrintable(e.form)) << e.name << 1;
    }
}

void TestScreenReading::everyMenuScreen()
{
    QFETCH(QString, item);
    QFETCH(int, keyFieldMode);
    QVERIFY(m_main);
    gKeyFieldMode = keyFieldMode;
    QWidget *screen = openClosingDialogs(*m_main, item);
    QVERIFY2(screen, qPrintable(item));
    ScriptedPrompts prompts;

    const QString form = screen->objectName();
    QStringList faults;
    for (const QString &fault : faultsInEveryTab(screen)) {
        // The super user alone is shown the key columns, each under a
        // caption he reads: a key under an empty header is a fault.
        if (keyFieldMode == 0 && fault.contains(QStringLiteral(": shows the key "))
            && !fault.contains(QStringLiteral(" column \"\": ")))
            continue;
        if (!screenchecks::excused(form, fault))
            faults << fault;
    }
    QVERIFY2(faults.isEmpty(), qPrintable(form + QStringLiteral(": ") + faults.join(QStringLiteral("; "))));
}

// The invoices of the cheque requests' lines, and the list of a line's
// invoice, read with their dates as yyyy/mm/dd.
void TestScreenReading::chequeRequestInvoices()
{
    ScriptedPrompts prompts;
    QWidget *screen = openMenuItem(*m_main, QStringLiteral("mnuDarkhastCheck"));
    QVERIFY(screen);
    // Every request of the year.
    QVERIFY(typeInto(screen, QStringLiteral("از تاريخ:"), QStringLiteral("1405/01/01")));
    QVERIFY(click(screen, QStringLiteral("انتخاب")));
    rowkit::Grid *requests = gridWithColumn(screen, QStringLiteral("جهت تامين كننده"));
    rowkit::Grid *lines = gridWithColumn(screen, QStringLiteral("فاكتور"));
    QVERIFY(requests && lines);
    static const QRegularExpression slashed(QStringLiteral("^شماره فاكتور: \\S+ - 1[34]\\d\\d/\\d\\d/\\d\\d$"));
    int invoices = 0, offered = 0;
    for (int r = 0; r < rowCount(requests); ++r) {
        QVERIFY(clickCell(requests, r, QStringLiteral("جهت تامين كننده")));
        for (const QString &text : columnTexts(lines, QStringLiteral("فاكتور"))) {
            if (text.isEmpty())
                continue;
            ++invoices;
            QVERIFY2(slashed.match(text).hasMatch(), qPrintable(text));
        }
    }
    QVERIFY(invoices > 0);
    // The list of a new line of a draft: the supplier's invoices left to
    // request.
    for (int r = 0; r < rowCount(requests) && offered == 0; ++r) {
        QVERIFY(clickCell(requests, r, QStringLiteral("جهت تامين كننده")));
        if (!commandNear(lines, QStringLiteral("جديد"), false)->isEnabled())
            continue;
        QVERIFY(clickNear(lines, QStringLiteral("جديد")));
        for (const QString &entry : cellListEntries(lines, currentRow(lines), QStringLiteral("فاكتور"))) {
            QVERIFY2(slashed.match(entry).hasMatch(), qPrintable(entry));
            ++offered;
        }
        pressKey(QApplication::focusWidget(), Qt::Key_Escape);
        pressKey(lines, Qt::Key_Escape);
    }
    QVERIFY(offered > 0);
    prompts.acknowledgeUnexpected();
}

// An order's lines show the request each orders by its number, never by
// the key of the request row picked in "انتخاب درخواست".
void TestScreenReading::orderLineRequests()
{
    gKeyFieldMode = 1;
    ScriptedPrompts prompts;
    QWidget *screen = openMenuItem(*m_main, QStringLiteral("mnuSefaresh"));
    QVERIFY(screen);
    rowkit::Grid *orders = gridWithColumn(screen, QStringLiteral("شماره سفارش"));
    QVERIFY(orders);
    const int order = rowWith(orders, QStringLiteral("شماره سفارش"), QStringLiteral("1050001"));
    QVERIFY(order >= 0);
    QVERIFY(clickCell(orders, order, QStringLiteral("شماره سفارش")));
    rowkit::Grid *lines = gridWithColumn(screen, QStringLiteral("انتخاب درخواست"));
    QVERIFY(lines);
    QVERIFY(rowCount(lines) > 0);
    for (int r = 0; r < rowCount(lines); ++r) {
        if (cellText(lines, r, QStringLiteral("مقدار سفارشي")).isEmpty())
            continue; // the entry line
        QCOMPARE(cellText(lines, r, QStringLiteral("انتخاب درخواست")), QString());
        QVERIFY(!cellText(lines, r, QStringLiteral("شماره درخواست")).isEmpty());
    }
    QCOMPARE(screenchecks::textFaults(screen), QStringList());
    prompts.acknowledgeUnexpected();
}

// Who registered an order, a send-and-receive note and its lines, a store
// invoice is kept as the user's number and name ("104_زهرا محمدي"); the
// lists show the name the users know, a report of the notes' lines too.
void TestScreenReading::registrantByName_data()
{
    QTest::addColumn<QString>("item");
    // A first day typed before the rows show: the frame that holds the box
    // (empty: the screen), the box's label, the day and the command run.
    QTest::addColumn<QString>("frame");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("run");
    QTest::newRow("orders") << QStringLiteral("mnuSefaresh") << QString() << QString() << QString() << QString();
    QTest::newRow("send-and-receive notes")
        << QStringLiteral("mnuErsalDaryaft") << QString() << QString() << QString() << QString();
    QTest::newRow("the report of their lines")
        << QStringLiteral("mnuVErsalDaryaft") << QStringLiteral("تاريخ ارسال/ دريافت") << QStringLiteral("از")
        << QStringLiteral("1390/01/01") << QStringLiteral("تاييد");
    QTest::newRow("store invoices") << QStringLiteral("mnuFactor") << QString() << QStringLiteral("نمايش از تاريخ:")
                                    << QStringLiteral("1390/01/01") << QStringLiteral("نمايش");
}

void TestScreenReading::registrantByName()
{
    QFETCH(QString, item);
    QFETCH(QString, frame);
    QFETCH(QString, label);
    QFETCH(QString, from);
    QFETCH(QString, run);
    gKeyFieldMode = 1;
    ScriptedPrompts prompts;
    QWidget *screen = openMenuItem(*m_main, item);
    QVERIFY(screen);
    if (!from.isEmpty()) {
        QWidget *scope = frame.isEmpty() ? screen : field(screen, frame);
        QVERIFY(scope);
        QVERIFY(typeInto(scope, label, from));
        QVERIFY(click(screen, run));
    }
    QStringList users;
    const db::RecordSet names = m_road->db().main().query(QStringLiteral("SELECT UserName FROM Common.tUsers"));
    for (int r = 0; r < names.rowCount(); ++r)
        users << names.text(r, u"UserName");
    const QString caption = QStringLiteral("ثبت كننده");
    int shown = 0;
    for (rowkit::Grid *g : screen->findChildren<rowkit::Grid *>()) {
        if (!g->isVisible() || columnOf(g, caption) < 0)
            continue;
        for (const QString &text : columnTexts(g, caption)) {
            if (text.isEmpty())
                continue; // the entry line
            ++shown;
            QVERIFY2(users.contains(text), qPrintable(text));
        }
    }
    // A screen of one document at a time shows it in a box.
    if (shown == 0) {
        const QString text = shownIn(screen, caption);
        if (!text.isEmpty()) {
            ++shown;
            QVERIFY2(users.contains(text), qPrintable(text));
        }
    }
    QVERIFY2(shown > 0, "no registrant shown");
    prompts.acknowledgeUnexpected();
}

// The administrator's list of every user's rights, opened from its menu:
// Persian captions, each right by its description.
void TestScreenReading::usersRights()
{
    ScriptedPrompts prompts;
    QWidget *screen = chooseMenu(*m_main, {QStringLiteral("مديريت سيستم"), QStringLiteral("مشاهده دسترسي كاربران")});
    QVERIFY(screen);
    rowkit::Grid *rights = gridWithColumn(screen, QStringLiteral("دسترسي"));
    QVERIFY(rights);
    QVERIFY(rowCount(rights) > 0);
    QVERIFY(rowWith(rights, QStringLiteral("دسترسي"), QStringLiteral("ثبت وضعيت اقدام درخواست خريد")) >= 0);
    QCOMPARE(screenchecks::textFaults(screen), QStringList());
}

// A message put without a title carries the program's name, not the name
// of its file: the invoice list of a status authorisation opened before a
// store is chosen.
void TestScreenReading::untitledMessage()
{
    ScriptedPrompts prompts;
    QWidget *screen = chooseMenu(*m_main, {QStringLiteral("اطلاعات پايه"), QStringLiteral("تغيير وضعيت فاكتورها")});
    QVERIFY(screen);
    rowkit::Grid *grid = gridWithColumn(screen, QStringLiteral("فاكتور"));
    QVERIFY(grid);
    prompts.answerButton(rowkit::Prompts::IdOk);
    QVERIFY(clickNear(grid, QStringLiteral("جديد")));
    QVERIFY(clickCell(grid, currentRow(grid), QStringLiteral("فاكتور")));
    pressKey(grid, Qt::Key_F2);
    QCOMPARE(prompts.texts(), QStringList{QStringLiteral("فروشگاه را انتخاب نماييد")});
    QCOMPARE(prompts.prompts().at(0).title, QStringLiteral("سيستم كلوندار"));
}

// The main window names the location and the server, never the folder the
// databases are kept in.
void TestScreenReading::mainWindowCaption()
{
    const db::ServerInfo &server = m_road->db().server();
    const QString name = server.engine == db::Engine::SQLite ? QSysInfo::machineHostName() : server.host;
    QVERIFY(m_main->windowTitle().startsWith(QStringLiteral(" سيستم كلوندار - ")));
    QVERIFY2(m_main->windowTitle().endsWith(QStringLiteral(" - سرور : '") + name + u'\''),
             qPrintable(m_main->windowTitle()));
    QVERIFY(!m_main->windowTitle().contains(u'/'));
}

// A list saved as a workbook from its screen: the save dialog proposes the
// screen's title and today's date, and the sheet heads the columns with
// their captions as read, without the blanks that pad some of them.
void TestScreenReading::exportProposesItsTitle_data()
{
    QTest::addColumn<QStringList>("menu");
    QTest::addColumn<QString>("run");
    QTest::addColumn<QString>("button");
    QTest::newRow("a report's list") << QStringList{QStringLiteral("گزارش ها"),
                                                    QStringLiteral("11- گزارش مغايرت بين فاكتور و رسيد")}
                                     << QStringLiteral("تاييد") << QStringLiteral("EXCEL");
    QTest::newRow("the cheques ready to hand over")
        << QStringList{QStringLiteral("گزارش ها"), QStringLiteral("06 - گزارش ليست چكهاي آماده براي تحويل")}
        << QStringLiteral("نمايش") << QStringLiteral("Excel");
    QTest::newRow("the users' rights") << QStringList{QStringLiteral("مديريت سيستم"),
                                                      QStringLiteral("مشاهده دسترسي كاربران")}
                                       << QString() << QStringLiteral("Report to EXCEL");
}

void TestScreenReading::exportProposesItsTitle()
{
    QFETCH(QStringList, menu);
    QFETCH(QString, run);
    QFETCH(QString, button);
    ScriptedPrompts prompts;
    QWidget *screen = chooseMenu(*m_main, menu);
    QVERIFY(screen);
    // A report lists what its filter finds first.
    if (!run.isEmpty())
        QVERIFY(click(screen, run));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("list.xlsx"));
    prompts.answerText(path).answerButton(rowkit::Prompts::IdOk);
    QVERIFY(click(screen, button));
    QVERIFY(!prompts.prompts().isEmpty());
    const QList<QStringList> rows = xlsxRows(path);
    QVERIFY(!rows.isEmpty());
    for (const QString &caption : rows.at(0)) {
        for (const QString &line : caption.split(u'\n'))
            QVERIFY2(line == line.simplified(), qPrintable(u'«' + caption + u'»'));
    }
    const rowkit::Prompts::Prompt &dialog = prompts.prompts().at(0);
    QCOMPARE(int(dialog.kind), int(rowkit::Prompts::Kind::SaveFile));
    const QString today = mdlTemplate::ShamsiDate(os::Clock::today(), 3).replace(u'/', u'-');
    QCOMPARE(dialog.defaultValue, screen->windowTitle().simplified() + u' ' + today + QStringLiteral(".xlsx"));
    QVERIFY(!dialog.defaultValue.contains(QStringLiteral("Documents")));
}

// Every menu screen that offers a new row: a row begun, its window's close
// box asks what becomes of it; "stay" keeps the screen open, "no" closes it.
void TestScreenReading::closeBoxAsks_data()
{
    QTest::addColumn<QString>("item");
    for (const MainMenu::Entry &e : MainMenu::Entries()) {
        QAction *a = m_main ? m_main->menuControl(e.name) : nullptr;
        if (e.form.isEmpty() || !ScreenRegistry::has(e.name) || !a || !a->isVisible() || !a->isEnabled())
            continue;
        QTest::addRow("%s %s", qPrintable(e.name), qPrintable(e.form)) << e.name;
    }
}

void TestScreenReading::closeBoxAsks()
{
    QFETCH(QString, item);
    QVERIFY(m_main);
    QPointer<QWidget> screen = openClosingDialogs(*m_main, item);
    QVERIFY2(screen, qPrintable(item));
    ScriptedPrompts prompts;
    if (!qobject_cast<QMdiSubWindow *>(screen->parentWidget()))
        QSKIP("a dialog of its own, not a window of the work area");
    const auto shownButton = [](QWidget *scope, const QString &caption) -> QAbstractButton * {
        for (QAbstractButton *b : scope->findChildren<QAbstractButton *>())
            if (b->text().remove(u'&').trimmed() == caption && b->isVisible() && b->isEnabled())
                return b;
        return nullptr;
    };
    QAbstractButton *add = shownButton(screen, QStringLiteral("جديد"));
    if (!add)
        QSKIP("no new row offered here");
    const qsizetype asked = prompts.prompts().size();
    QVERIFY(click(add));
    if (prompts.prompts().size() > asked) {
        prompts.acknowledgeUnexpected();
        QSKIP("the screen says why no row can be begun here");
    }
    if (!shownButton(add->parentWidget(), QStringLiteral("ذخيره")))
        QSKIP("no row is being entered");
    prompts.answerButton(rowkit::Prompts::IdCancel);
    QVERIFY(closeWindow(screen));
    QCOMPARE(prompts.texts().mid(asked), QStringList{QStringLiteral("تغييرات اين رديف ذخيره شود؟")});
    QVERIFY(screen && screen->isVisible());
    prompts.answerButton(rowkit::Prompts::IdNo);
    QVERIFY(closeWindow(screen));
    QVERIFY(waitUntil([&screen] { return !screen || !screen->isVisible(); }, 1000));
}

QTEST_MAIN(TestScreenReading)
#include "tst_screenreading.moc"
