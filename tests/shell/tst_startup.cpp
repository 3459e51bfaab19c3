// Start-up and shut-down: the program's name, the command-line words, the
// system object's creation, the main window before login, the two login
// paths, the orderly close and the single running copy.

#include "framework/Globals.h"
#include "framework/RegistrySettings.h"
#include "framework/StatusBarText.h"
#include "framework/mdlPJ.h"
#include "framework/mdlTemplate.h"
#include "platform/os/Clock.h"
#include "platform/os/SingleInstance.h"
#include "platform/rowkit/Connection.h"
#include "shell/frmSplash.h"
#include "shell/mdiMain.h"
#include "shell/mdlMain.h"
#include "support/ScriptedPrompts.h"
#include "support/TestDb.h"

#include <QLabel>
#include <QMenuBar>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QtTest>

namespace {

// Menu controls (named "mnu...") that a user can see: a control counts when
// it and every menu above it are visible.
QStringList visibleMenuControls(const QList<QAction *> &actions)
{
    QStringList names;
    for (QAction *a : actions) {
        // A hidden entry is skipped together with its submenu, so a visible item under a hidden
        // menu is not counted.
        if (!a->isVisible())
            continue;
        // An entry without such a name, for example a separator, is left out of the list, but its
        // submenu is still searched below.
        if (a->objectName().startsWith(QLatin1String("mnu")))
            names << a->objectName();
        if (a->menu())
            names << visibleMenuControls(a->menu()->actions());
    }
    return names;
}

// The log table may already hold rows of this kind, so callers take the count before and after the
// step under test and compare the two.
int countLogs(db::Database &d, const QString &kind)
{
    return d.scalar(QStringLiteral("SELECT COUNT(*) FROM Logs WHERE TableName = ?"), {kind}).toInt();
}

} // namespace

// Qt Test finds the private slots by name. It runs initTestCase once, and init and cleanup around
// every test and every data row, so each row starts with a fresh system object, empty call lists
// and the two login hooks in place.
class TestStartup : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void exeName_data();
    void exeName();

    void commandLineWords_data();
    void commandLineWords();
    void companyWordIsDecoded();

    void templateCreation_data();
    void templateCreation();
    void todayIsKeptInJalaliParts();

    void mainWindowBeforeLogin();
    void disableMenusHidesLaterMenus();
    void oneWordShowsTheLoginForm_data();
    void oneWordShowsTheLoginForm();
    void twoWordsLogInDirectly_data();
    void twoWordsLogInDirectly();
    void exitMenuClosesTheWindow();
    void theWindowReopensAsItWasLeft();
    void closingBeforeLoginWritesNoLogout();
    void closingAfterLoginWritesLogout();

    void secondCopyIsRefused();
    void splashShowsNameAndVersionAndClosesOnAKey();

private:
    // One entry, the window's object name, for each time a main window asks for the login form.
    QStringList m_loginFormCalls;
    // One entry for each direct login tried, holding the full list of words the window passed on.
    QList<QStringList> m_directLogins;
};

void TestStartup::initTestCase()
{
    // The coding keys a test site makes stay out of the user's own settings.
    QStandardPaths::setTestModeEnabled(true);
    // QTEST_MAIN supplies its own main function, so the version has to be set here.
    QCoreApplication::setApplicationVersion(mdlMain::ProgramVersion);
}

void TestStartup::init()
{
    QVERIFY(mdlTemplate::CreateTemplate());
    m_loginFormCalls.clear();
    m_directLogins.clear();
    // The hooks stand in for the real login steps, so no form opens and no login is tried. They
    // are static members shared by every main window and they capture this object, which is why
    // cleanup must take them away again.
    mdiMain::ShowLoginFormHook = [this](mdiMain &w) { m_loginFormCalls << w.objectName(); };
    mdiMain::DirectLoginHook = [this](mdiMain &, const QStringList &words) {
        // The answer false reports a failed login, which keeps the window in its state before
        // login. twoWordsLogInDirectly relies on this when it counts the menus.
        m_directLogins << words;
        return false;
    };
}

void TestStartup::cleanup()
{
    mdiMain::ShowLoginFormHook = nullptr;
    mdiMain::DirectLoginHook = nullptr;
    // The factory set by templateCreation refers to local variables that are gone once that test
    // returns. It must be replaced before the next init calls CreateTemplate.
    mdlTemplate::SetFactory({});
    mdlTemplate::DoneTemplate();
    os::Clock::setFakeNow({});
    // Only closingAfterLoginWritesLogout makes a connection; in the other tests the pointer is
    // null and delete does nothing. Clearing it afterwards keeps a later window from using a
    // deleted connection, and closingBeforeLoginWritesNoLogout checks that it is null.
    delete gMainConnection;
    gMainConnection = nullptr;
    gCompanyNoArg.clear();
}

void TestStartup::exeName_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("name");
    QTest::newRow("KelvandarExe") << QStringLiteral("/opt/kelvandar/KelvandarExe") << QStringLiteral("Kelvandar");
    QTest::newRow("Kelvandar") << QStringLiteral("/opt/kelvandar/Kelvandar") << QStringLiteral("Kelvandar");
    // The ending is matched in either case, while the remaining letters keep theirs: KELVANDAREXE
    // gives KELVANDAR, not Kelvandar.
    QTest::newRow("KELVANDAREXE") << QStringLiteral("/opt/KELVANDAREXE") << QStringLiteral("KELVANDAR");
    QTest::newRow("kelvandar.exe") << QStringLiteral("/usr/bin/kelvandar.exe") << QStringLiteral("kelvandar");
    // Both endings go, first .EXE and then Exe. The backslashes must count as folder separators on
    // every platform the test runs on.
    QTest::newRow("KelvandarExe.EXE, Windows folder")
        << QStringLiteral("C:\\Program Files\\Kelvandar\\KelvandarExe.EXE") << QStringLiteral("Kelvandar");
    QTest::newRow("plain program") << QStringLiteral("/usr/bin/kelvandar") << QStringLiteral("kelvandar");
}

void TestStartup::exeName()
{
    QFETCH(QString, path);
    QFETCH(QString, name);
    QCOMPARE(mdlMain::ExeNameFromPath(path), name);
}

void TestStartup::commandLineWords_data()
{
    QTest::addColumn<QString>("line");
    // The size of the list handed in. The count column is the number of words in the line, which
    // can be larger.
    QTest::addColumn<int>("slotCount");
    QTest::addColumn<int>("count");
    QTest::addColumn<QStringList>("words");

    using W = QStringList;
    QTest::newRow("empty line") << QString() << 3 << 0 << W{"", "", ""};
    QTest::newRow("blanks only") << QStringLiteral("   ") << 3 << 0 << W{"", "", ""};
    QTest::newRow("one word") << QStringLiteral("55") << 3 << 1 << W{"55", "", ""};
    QTest::newRow("two words, two blanks") << QStringLiteral("55  secret") << 3 << 2 << W{"55", "secret", ""};
    QTest::newRow("tab separates") << QStringLiteral("55\tsecret") << 3 << 2 << W{"55", "secret", ""};
    QTest::newRow("leading and trailing blanks")
        << QStringLiteral(" \t55 secret\t ") << 3 << 2 << W{"55", "secret", ""};
    // The result is 5 although only a, b and c fit. A caller must not use the returned count as an
    // index limit for its list.
    QTest::newRow("more words than slots") << QStringLiteral("a b c d e") << 3 << 5 << W{"a", "b", "c"};
    QTest::newRow("persian password") << QStringLiteral("12 رمز") << 2 << 2 << W{"12", QStringLiteral("رمز")};
}

void TestStartup::commandLineWords()
{
    QFETCH(QString, line);
    QFETCH(int, slotCount);
    QFETCH(int, count);
    QFETCH(QStringList, words);

    // The slots start with a filler word, so the comparison also proves that unused slots are
    // emptied. For the line "55" the list goes from three fillers to "55" and two empty strings.
    QStringList slotList(slotCount, QStringLiteral("stale"));
    QCOMPARE(mdlPJ::GetCommandLineWords(line, slotList), count);
    QCOMPARE(slotList, words);
}

void TestStartup::companyWordIsDecoded()
{
    // The coded word is made with the program's own coding, so the test depends on the round trip
    // and not on one fixed coded text.
    const QString coded = mdlTemplate::EncodeStr(QStringLiteral("7"));
    QStringList words(3);
    QCOMPARE(mdlPJ::GetCommandLineWords(QStringLiteral("55 secret ") + coded, words), 3);
    // The list keeps the third word in its coded form; only the global company number receives the
    // decoded one.
    QCOMPARE(words.at(2), coded);
    QCOMPARE(gCompanyNoArg, QStringLiteral("7"));

    // Fewer than three pieces leave the company word as it was.
    QCOMPARE(mdlPJ::GetCommandLineWords(QStringLiteral("55 secret"), words), 2);
    QCOMPARE(gCompanyNoArg, QStringLiteral("7"));
}

void TestStartup::templateCreation_data()
{
    QTest::addColumn<int>("failures"); // creations that fail before one succeeds
    QTest::addColumn<bool>("throws");
    QTest::addColumn<bool>("created");
    QTest::addColumn<QString>("error");

    QTest::newRow("first creation works") << 0 << false << true << QString();
    QTest::newRow("second creation works") << 1 << false << true << QString();
    // A creation that returns no object gives no reason, so the error text stays empty. In the
    // next row the text of the exception is handed back.
    QTest::newRow("no object twice") << 2 << false << false << QString();
    QTest::newRow("exception twice") << 2 << true << false << QStringLiteral("library missing");
}

void TestStartup::templateCreation()
{
    QFETCH(int, failures);
    QFETCH(bool, throws);
    QFETCH(bool, created);
    QFETCH(QString, error);

    // The object made by init has to go first, so that CreateTemplate must ask the factory set
    // below for a new one.
    mdlTemplate::DoneTemplate();
    int attempts = 0;
    mdlTemplate::SetFactory([&]() -> std::unique_ptr<rowkit::CSystem> {
        // The counter is raised after the comparison. With failures = 1 the first call sees 0 and
        // fails, and the second sees 1 and succeeds.
        if (attempts++ < failures) {
            if (throws)
                throw std::runtime_error("library missing");
            return nullptr;
        }
        return std::make_unique<rowkit::CSystem>();
    });

    testsupport::ScriptedPrompts prompts;
    // The answer is queued before the call because CreateTemplate asks its question while it runs.
    // This answer leads to the second attempt.
    if (failures > 0)
        prompts.answerButton(1);
    QString why;
    QCOMPARE(mdlTemplate::CreateTemplate(&why), created);
    QCOMPARE(mdlTemplate::gTemplate != nullptr, created);
    QCOMPARE(why, error);
    // Two attempts are the limit: with failures = 2 the factory is still called only twice, and
    // the question is asked once, after the first failure.
    QCOMPARE(attempts, failures > 0 ? 2 : 1);
    if (failures > 0) {
        QCOMPARE(prompts.prompts().size(), 1);
        QCOMPARE(prompts.prompts().at(0).text, QStringLiteral("Template not registered !?"));
        QCOMPARE(prompts.prompts().at(0).title, QStringLiteral("ERROR Registering Template"));
        QCOMPARE(prompts.prompts().at(0).flags, 16 | 1);
    } else {
        QVERIFY(prompts.prompts().isEmpty());
    }
}

void TestStartup::todayIsKeptInJalaliParts()
{
    mdlMain::SetToday(QDate(2026, 3, 21)); // 1 Farvardin 1405
    QCOMPARE(mdlMain::SysDate(), QDate(2026, 3, 21));
    QCOMPARE(mdlMain::SysDateShamsi(), QStringLiteral("14050101"));
    QCOMPARE(mdlMain::SysYear(), 1405);
    QCOMPARE(mdlMain::SysMonth(), 1);
    QCOMPARE(mdlMain::SysDay(), 1);
    // The year can be changed on its own after the date is set: 1404 replaces the 1405 worked out
    // from the date.
    mdlMain::SetSysYear(1404);
    QCOMPARE(mdlMain::SysYear(), 1404);
}

void TestStartup::mainWindowBeforeLogin()
{
    // The clock is set before the window exists, since both the date panel and LoginDate must show
    // this day.
    os::Clock::setFakeNow(QDateTime(QDate(2026, 12, 13), QTime(10, 0))); // 1405/09/22
    // These globals outlive a single test. Clearing them keeps the title check below independent
    // of what ran before.
    gUserName.clear();
    gServerName.clear();
    gLocationServerName.clear();
    mdiMain w;
    w.Load(QString());
    // A panel counts as visible only when the window around it is shown, so the panel checks need
    // this call.
    w.show();

    QStringList visible = visibleMenuControls(w.menuBar()->actions());
    // Sorted so that only the set of menus is compared, not their order on the bar.
    visible.sort();
    QCOMPARE(visible, (QStringList{"mnuExit", "mnuLogin", "mnuSystemManage"}));
    QCOMPARE(w.mnuExit->text(), QStringLiteral("خروج"));
    QCOMPARE(w.mnuLogin->text(), QStringLiteral("ورود كاربر"));
    QCOMPARE(w.mnuSystemManage->title(), QStringLiteral("مديريت سيستم"));

    QCOMPARE(w.layoutDirection(), Qt::RightToLeft);
    QCOMPARE(w.menuBar()->layoutDirection(), Qt::RightToLeft);
    QVERIFY(w.mdiArea());

    // Before the login no location or server is known: the program's name
    // alone, no empty quotes.
    QCOMPARE(w.windowTitle(), QStringLiteral("سيستم كلوندار"));
    QCOMPARE(w.panel(QStringLiteral("Date"))->text(), QStringLiteral("1405/09/22"));
    QCOMPARE(w.panel(QStringLiteral("Version"))->text(), QStringLiteral("نسخه : 5.1.87"));
    QVERIFY(w.panel(QStringLiteral("Alert"))->isVisible());
    // Not an empty box: it names what a click on it shows.
    QCOMPARE(w.panel(QStringLiteral("Alert"))->text(), QStringLiteral("هشدار قراردادهاي جديد"));
    // A message told in the status bar leaves every panel in sight.
    statusbar::tell(QStringLiteral("فاكتور 12 نهايي شد"));
    QCOMPARE(statusbar::told(), QStringLiteral("فاكتور 12 نهايي شد"));
    for (const char *key : {"CurrentUser", "CurrentStation", "Alert", "Date", "Version"})
        QVERIFY2(w.panel(QString::fromLatin1(key))->isVisible(), key);
    // The login date is kept as a Gregorian date, while the panel shows the same day in Jalali
    // form.
    QCOMPARE(w.LoginDate(), QDate(2026, 12, 13));
    QCOMPARE(mdlTemplate::gTemplate->CommandLibName, QStringLiteral("GButtons.GCommand"));
    QCOMPARE(mdlTemplate::gTemplate->ActiveReportClassName, QStringLiteral("DDActiveReports2"));
}

void TestStartup::disableMenusHidesLaterMenus()
{
    // The window is neither loaded nor shown here: an action carries its own visible flag, which
    // can be read without that.
    mdiMain w;
    QMenu *later = w.menuBar()->addMenu(QStringLiteral("اطلاعات پايه"));
    later->menuAction()->setObjectName(QStringLiteral("mnuBaseInfo"));
    // This entry sits inside a menu that stays visible, so DisableMenus has to hide single entries
    // as well as whole menus.
    QAction *item = w.mnuSystemManage->addAction(QStringLiteral("Log"));
    item->setObjectName(QStringLiteral("mnuLog"));

    w.DisableMenus();
    QVERIFY(!later->menuAction()->isVisible());
    QVERIFY(!item->isVisible());
    QVERIFY(w.mnuLogin->isVisible());
    QVERIFY(w.mnuSystemManage->menuAction()->isVisible());
    QVERIFY(w.mnuExit->isVisible());
}

void TestStartup::oneWordShowsTheLoginForm_data()
{
    QTest::addColumn<QString>("line");
    QTest::newRow("no words") << QString();
    QTest::newRow("one word") << QStringLiteral("55");
}

void TestStartup::oneWordShowsTheLoginForm()
{
    QFETCH(QString, line);
    mdiMain w;
    w.Load(line);
    w.show();
    // Showing the window does not ask for the form by itself; the timer can only fire once the
    // event loop runs.
    QVERIFY(m_loginFormCalls.isEmpty());
    // As soon as the window is up: the event loop's first pass, no waiting.
    QCoreApplication::processEvents();
    QCOMPARE(m_loginFormCalls.size(), 1);
    QVERIFY(m_directLogins.isEmpty());
    // The timer must stop after its first shot, or the login form would be asked for again and
    // again.
    QVERIFY(!w.tmrFirstForm.isActive());
}

void TestStartup::twoWordsLogInDirectly_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QStringList>("words");
    // The window always passes on five words; those missing from the line arrive as empty strings.
    QTest::newRow("user and password") << QStringLiteral("55 wrong-password")
                                       << QStringList{"55", "wrong-password", "", "", ""};
    QTest::newRow("every word") << QStringLiteral("55\tpw  C  x 127.0.0.1")
                                << QStringList{"55", "pw", "C", "x", "127.0.0.1"};
}

void TestStartup::twoWordsLogInDirectly()
{
    QFETCH(QString, line);
    QFETCH(QStringList, words);
    mdiMain w;
    w.Load(line);
    w.show();

    // The login has been tried before events are processed below, so it does not wait for the
    // first-form timer.
    QCOMPARE(m_directLogins.size(), 1);
    QCOMPARE(m_directLogins.at(0), words);
    // The first-form timer is stopped: the login form never comes.
    QVERIFY(!w.tmrFirstForm.isActive());
    QCoreApplication::processEvents();
    QVERIFY(m_loginFormCalls.isEmpty());
    // A failed direct login leaves the three start-up menus.
    QCOMPARE(visibleMenuControls(w.menuBar()->actions()).size(), 3);
}

void TestStartup::exitMenuClosesTheWindow()
{
    mdiMain w;
    w.Load(QString());
    w.show();
    // The spy must be attached before the menu is triggered, because the window closes within that
    // call and the signal would be missed.
    QSignalSpy unloaded(&w, &mdiMain::unloaded);
    w.mnuExit->trigger();
    QVERIFY(!w.isVisible());
    QCOMPARE(unloaded.size(), 1);
    QVERIFY(!mdlTemplate::gTemplate); // the system object is released
}

// The first start shows the main window maximized; later starts show it as
// the user left it when he last left the program.
void TestStartup::theWindowReopensAsItWasLeft()
{
    // A place stored by an earlier run would make the first start below look like a later one.
    RegistrySettings::DeleteSection(QStringLiteral("MainWindow"));
    // A start of the program: its system object, its window shown.
    const auto start = [] {
        auto w = std::make_unique<mdiMain>();
        // Leaving through the exit menu releases the system object, so the second and third starts
        // need a new one. The first start still has the one from init.
        if (!mdlTemplate::gTemplate)
            mdlTemplate::CreateTemplate();
        w->Load(QString());
        w->ShowAsLeft();
        return w;
    };
    const QRect moved(120, 90, 900, 600);
    auto w = start();
    // The window system applies size and state with a delay, so the test waits for the window and
    // retries its checks.
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    QTRY_VERIFY(w->isMaximized());
    // The user brings it down to a window of its own and leaves.
    w->showNormal();
    // The size is set after showNormal so that it belongs to the normal window and not to the
    // maximized one.
    w->setGeometry(moved);
    QTRY_COMPARE(w->geometry(), moved);
    w->mnuExit->trigger();

    // The old window is destroyed only after start has returned the new one. Its place must
    // therefore be stored when it closes, not when it is destroyed.
    w = start();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    QVERIFY(!w->isMaximized());
    QCOMPARE(w->geometry(), moved);
    // Maximized again when he leaves it.
    w->showMaximized();
    QTRY_VERIFY(w->isMaximized());
    w->mnuExit->trigger();

    w = start();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    QTRY_VERIFY(w->isMaximized());
}

void TestStartup::closingBeforeLoginWritesNoLogout()
{
    testsupport::TestDb db;
    const int before = countLogs(db.main(), QStringLiteral("Logout"));
    // The absence of a main connection is what stands for "not logged in" here.
    QVERIFY(!gMainConnection);
    {
        mdiMain w;
        w.Load(QString());
        w.show();
        QVERIFY(w.close());
    }
    QCOMPARE(countLogs(db.main(), QStringLiteral("Logout")), before);
}

void TestStartup::closingAfterLoginWritesLogout()
{
    testsupport::TestDb db;
    // An open main connection, a user number and a session stand for a finished login, so the test
    // needs no login form.
    gMainConnection = new rowkit::Connection(db.server().serverText(), QStringLiteral("Kelvandar"), db.server().user,
                                             db.server().password);
    QVERIFY2(gMainConnection->OpenConnection(), qPrintable(gMainConnection->LastError()));
    gUserID = 55; // the user who logged in
    gMainConnection->SetSession(db::Session{gUserID, 23, Key()});
    // cleanup does not restore this global, so the test keeps the old value and puts it back
    // itself.
    const Key identifier = gIdentifier;
    gIdentifier = *Key::parse(u"0.101");
    const int before = countLogs(db.main(), QStringLiteral("Logout"));
    QString caption;
    {
        testsupport::ScriptedPrompts prompts; // a failing write would show a message
        mdiMain w;
        w.Load(QString());
        w.show();
        // The title is read while the window still exists; it is compared with the log row after
        // the window is gone.
        caption = w.windowTitle();
        QVERIFY(w.close());
    }
    gIdentifier = identifier;
    QCOMPARE(countLogs(db.main(), QStringLiteral("Logout")), before + 1);
    const db::RecordSet rs = db.main().query(
        QStringLiteral("SELECT Status, Field1Name, Field1Value FROM Logs WHERE TableName = ? ORDER BY LogSN"),
        {QStringLiteral("Logout")});
    // The rows are ordered by LogSN and the table may hold older logouts, so the last row is taken
    // as the one just written.
    QCOMPARE(rs.integer(rs.rowCount() - 1, u"Status"), 4);
    QCOMPARE(rs.text(rs.rowCount() - 1, u"Field1Name"), QStringLiteral("mdiMain"));
    QCOMPARE(rs.text(rs.rowCount() - 1, u"Field1Value"), caption);
}

void TestStartup::secondCopyIsRefused()
{
    // A folder of its own keeps the test apart from a running copy of the program. Both objects
    // need the same name and folder to compete for one lock.
    QTemporaryDir dir;
    os::SingleInstance first(QStringLiteral("Kelvandar"), dir.path());
    os::SingleInstance second(QStringLiteral("Kelvandar"), dir.path());
    QVERIFY(first.tryLock());
    QVERIFY(!second.tryLock());
    // The lock can change hands: once the first copy lets go the second gets it, and then the
    // first is the one refused.
    first.release();
    QVERIFY(second.tryLock());
    QVERIFY(!first.tryLock());
}

void TestStartup::splashShowsNameAndVersionAndClosesOnAKey()
{
    frmSplash splash;
    QCOMPARE(splash.lblVersion->text(), QStringLiteral("نگارش : 5.1.87"));
    QCOMPARE(splash.lblProductName->text(), QStringLiteral("سيستم كلوندار"));
    splash.show();
    QVERIFY(splash.tmrSplash.isActive());
    QCOMPARE(splash.tmrSplash.interval(), 3000);
    // The key event is delivered within this call, so the splash must close at once, without
    // waiting for its three-second timer.
    QTest::keyClick(&splash, Qt::Key_Space);
    QVERIFY(!splash.isVisible());
}

// The class is declared in a .cpp file, so the generated meta-object code has to be included here,
// after the class.
QTEST_MAIN(TestStartup)
#include "tst_startup.moc"
