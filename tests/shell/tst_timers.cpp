// The main window's timers and the date check against the server's clock:
// the program ends when the date moved since login, a server date that
// differs is logged, and the program's clock follows the server through an
// offset while the workstation's own time is left alone.

#include "framework/Date_Module.h"
#include "framework/Globals.h"
#include "framework/mdlTemplate.h"
#include "platform/os/Clock.h"
#include "platform/rowkit/Connection.h"
#include "shell/mdiMain.h"
#include "support/ScriptedPrompts.h"
#include "support/TestDb.h"

#include <QtTest>

namespace {

const QString kDateMoved = QStringLiteral("تاريخ سيستم نسبت به لحظه ورود تغيير پيدا کرده است");
const QString kDateMovedTitle = QStringLiteral("خروج اضطراري از سيستم");
const QString kClockFailure = QStringLiteral("خطا در تنظيم اوليه تاريخ و ساعت");

// The database lives for the whole run, so rows logged by earlier data rows are still there.
// Callers take this count before and after a step and compare the two instead of expecting a fixed
// number.
int dateRows(db::Database &d)
{
    return d.scalar(QStringLiteral("SELECT COUNT(*) FROM Logs WHERE TableName = ?"), {QStringLiteral("Date")}).toInt();
}

} // namespace

// Each test gets a fresh main window and connection from init(), while one database serves them
// all. The timers' ticks are called by hand, under a fake workstation time, so the tests do not
// wait for the real intervals.
class TestTimers : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void timersAtStart_data();
    void timersAtStart();
    void dateMovedSinceLogin_data();
    void dateMovedSinceLogin();
    void serverDateThatDiffersIsLogged_data();
    void serverDateThatDiffersIsLogged();
    void unreadableServerAtLoginEndsTheProgram();
    void unreadableServerDuringATickChangesNothing();

private:
    // Logs in at the fake time `at`: the login date, the server clock, the
    // first check.
    void logInAt(const QDateTime &at);

    std::unique_ptr<testsupport::TestDb> m_db;
    std::unique_ptr<mdiMain> m_main;
    // Raised by EndProgramHook and set back to 0 in init(), so it holds the ends asked for within
    // the current data row.
    int m_ends = 0;
};

void TestTimers::initTestCase()
{
    mdiMain::ShowLoginFormHook = nullptr;
    mdiMain::DirectLoginHook = nullptr;
    // Ending the program becomes a count here, so the test process lives on and can check it. The
    // lambda captures this object, which is why cleanupTestCase() takes the hook away again.
    mdiMain::EndProgramHook = [this] { ++m_ends; };
    m_db = std::make_unique<testsupport::TestDb>();
}

void TestTimers::cleanupTestCase()
{
    mdiMain::EndProgramHook = nullptr;
    m_db.reset();
}

void TestTimers::init()
{
    // A plain owning pointer in a global: cleanup() deletes it after each test and sets it to
    // null.
    gMainConnection = new rowkit::Connection(m_db->server().serverText(), QStringLiteral("Kelvandar"),
                                             m_db->server().user, m_db->server().password);
    QVERIFY2(gMainConnection->OpenConnection(), qPrintable(gMainConnection->LastError()));
    gUserID = 55; // the user who logged in
    gMainConnection->SetSession(db::Session{gUserID, 23, Key()});
    gIdentifier = *Key::parse(u"0.101");
    // The cached server date and the clock offset are shared by the whole process. Both are
    // cleared before the window is made, so that a test starts with no knowledge of the server's
    // time.
    Date_Module::ResetServerDateCache();
    os::Clock::setServerOffsetSeconds(0);
    m_ends = 0;
    m_main = std::make_unique<mdiMain>();
    // This timer is already running with an interval of 0 when the window is built, so it would
    // fire as soon as events are processed. Stopping it keeps the start-up step out of these
    // tests.
    m_main->tmrFirstForm.stop();
}

void TestTimers::cleanup()
{
    // The window goes before the connection, because its date check reads the server through
    // gMainConnection.
    m_main.reset();
    delete gMainConnection;
    gMainConnection = nullptr;
    gIdentifier = Key();
    os::Clock::setFakeNow({});
    os::Clock::setServerOffsetSeconds(0);
    Date_Module::ResetServerDateCache();
}

// The order matters: the fake time must be set before today() is taken as the login date, and the
// server's clock is read before the first check. The check is called directly, with the login date
// and the current date still equal, so it does not end the program.
void TestTimers::logInAt(const QDateTime &at)
{
    os::Clock::setFakeNow(at);
    m_main->SetLoginDate(os::Clock::today());
    m_main->Init_Rst_DateTime();
    // A new window leaves this timer stopped. It is started here so that dateMovedSinceLogin() can
    // see the check stop it.
    m_main->tmrCheckDate.start();
    m_main->tmrCheckDate_Timer();
}

void TestTimers::timersAtStart_data()
{
    QTest::addColumn<QString>("timer");
    QTest::addColumn<int>("interval");
    QTest::addColumn<bool>("active");

    QTest::newRow("first form: no wait") << "tmrFirstForm" << 0 << true;
    QTest::newRow("date check") << "tmrCheckDate" << 16000 << false;
    QTest::newRow("rights refresh") << "tmrRefreshAccess" << 30000 << false;
    QTest::newRow("approvals alert") << "TimerAlertGharardad" << 0 << false;
    QTest::newRow("request alert") << "tmrDarkhastAlert" << 1000 << false;
}

void TestTimers::timersAtStart()
{
    QFETCH(QString, timer);
    QFETCH(int, interval);
    QFETCH(bool, active);

    // A window of its own is needed, because init() has already stopped tmrFirstForm on m_main and
    // that row expects it to be running.
    mdiMain w;
    const QTimer *t = nullptr;
    // The rows name timers by objectName, so this also checks those names. An unknown name leaves
    // the pointer null and fails before it is used.
    for (const QTimer *candidate :
         {&w.tmrFirstForm, &w.tmrCheckDate, &w.tmrRefreshAccess, &w.TimerAlertGharardad, &w.tmrDarkhastAlert})
        if (candidate->objectName() == timer)
            t = candidate;
    QVERIFY(t);
    QCOMPARE(t->interval(), interval);
    QCOMPARE(t->isActive(), active);
}

void TestTimers::dateMovedSinceLogin_data()
{
    QTest::addColumn<int>("loginDay"); // days from the server's date
    QTest::addColumn<QTime>("loginTime");
    QTest::addColumn<int>("laterDay");
    QTest::addColumn<QTime>("laterTime");
    QTest::addColumn<bool>("ends");

    QTest::newRow("later the same day") << 0 << QTime(9, 0) << 0 << QTime(17, 30) << false;
    // Sixteen seconds after 23:59:50 it is 00:00:06 on the next day. The elapsed time is tiny, but
    // the date is another one, and that alone ends the program.
    QTest::newRow("midnight passed") << 0 << QTime(23, 59, 50) << 1 << QTime(0, 0, 6) << true;
    QTest::newRow("date set back by the user") << 0 << QTime(11, 0) << -1 << QTime(11, 0, 16) << true;
    QTest::newRow("date set a month on") << 0 << QTime(11, 0) << 30 << QTime(11, 0, 16) << true;
    // Three hours back on the same date is accepted: the check compares dates, not times of day.
    QTest::newRow("time set back, same day") << 0 << QTime(11, 0) << 0 << QTime(8, 0) << false;
}

void TestTimers::dateMovedSinceLogin()
{
    QFETCH(int, loginDay);
    QFETCH(QTime, loginTime);
    QFETCH(int, laterDay);
    QFETCH(QTime, laterTime);
    QFETCH(bool, ends);

    // Days are counted from the server's own date, so at login the workstation and the server
    // agree and the later move is the one difference under test.
    const QDate server = m_db->main().serverNow().date();
    testsupport::ScriptedPrompts prompts;
    // The answer is queued just for the rows that end, since the other rows must show no message
    // at all.
    if (ends)
        prompts.answerButton(rowkit::Prompts::IdOk);
    logInAt(QDateTime(server.addDays(loginDay), loginTime));
    QCOMPARE(m_ends, 0);

    os::Clock::setFakeNow(QDateTime(server.addDays(laterDay), laterTime));
    m_main->tmrCheckDate_Timer();
    QCOMPARE(m_ends, ends ? 1 : 0);
    QCOMPARE(prompts.prompts().size(), ends ? 1 : 0);
    if (ends) {
        QCOMPARE(prompts.prompts().at(0).text, kDateMoved);
        QCOMPARE(prompts.prompts().at(0).title, kDateMovedTitle);
        QCOMPARE(prompts.prompts().at(0).flags, rowkit::Prompts::Critical | rowkit::Prompts::MsgBoxRtlReading);
        // The stopped timer keeps a later tick from showing the message and ending the program a
        // second time.
        QVERIFY(!m_main->tmrCheckDate.isActive());
    }
}

void TestTimers::serverDateThatDiffersIsLogged_data()
{
    QTest::addColumn<int>("daysOff"); // the workstation's date against the server's

    QTest::newRow("same date") << 0;
    QTest::newRow("a day behind") << -1;
    QTest::newRow("a day ahead") << 1;
    QTest::newRow("a year behind") << -365;
}

void TestTimers::serverDateThatDiffersIsLogged()
{
    QFETCH(int, daysOff);

    db::Database &d = m_db->main();
    const int before = dateRows(d);
    testsupport::ScriptedPrompts prompts; // a failing log write would show a message
    // The server's clock runs on during the test, so it is read before and after the login. The
    // offset measured in between must lie within these two readings.
    const QDateTime serverBefore = d.serverNow();
    const QDateTime workstation(serverBefore.date().addDays(daysOff), QTime(10, 0));
    logInAt(workstation);
    const QDateTime serverAfter = d.serverNow();

    QCOMPARE(m_ends, 0);
    QCOMPARE(dateRows(d), before + (daysOff != 0 ? 1 : 0));
    if (daysOff != 0) {
        // Earlier data rows leave their log rows behind, so the newest is sorted first and row 0
        // is the one just written.
        const db::RecordSet rs =
            d.query(QStringLiteral("SELECT Status, Field1Name, Field1Value, Field2Name FROM Logs WHERE TableName = ? "
                                   "ORDER BY LogSN DESC"),
                    {QStringLiteral("Date")});
        QCOMPARE(rs.integer(0, u"Status"), 4);
        QCOMPARE(rs.text(0, u"Field1Name"), QStringLiteral("SysDate"));
        QCOMPARE(rs.text(0, u"Field1Value"), mdlTemplate::ShamsiDate(workstation.date(), 3));
        // Field2Name carries the server's date itself here, while Field1Name carries a label.
        QCOMPARE(rs.text(0, u"Field2Name"), mdlTemplate::ShamsiDate(serverBefore.date(), 3));
    }

    // The program's clock follows the server through the offset; the
    // workstation's time itself is left as it was.
    const qint64 offset = os::Clock::serverOffsetSeconds();
    // For a day behind, with the server at 14:00:00 before and 14:00:02 after, the workstation
    // stands at 10:00 the day before. The offset must then be between 100800 and 100802 seconds.
    QVERIFY(offset >= workstation.secsTo(serverBefore));
    QVERIFY(offset <= workstation.secsTo(serverAfter));
    QCOMPARE(os::Clock::now(), workstation);

    // The next check finds the program's date and the server's equal (the
    // program's clock now shows the server's date): no second row.
    os::Clock::setFakeNow(workstation.addSecs(offset));
    // The fake time has just jumped by the offset, which may cross a date. Without a new login
    // date the next check would take that jump for a moved date and end the program.
    m_main->SetLoginDate(os::Clock::today());
    m_main->tmrCheckDate_Timer();
    QCOMPARE(dateRows(d), before + (daysOff != 0 ? 1 : 0));
    QCOMPARE(m_ends, 0);
}

void TestTimers::unreadableServerAtLoginEndsTheProgram()
{
    // The connection is closed before the server's clock is first read, so there is no earlier
    // offset to fall back on and the program cannot start.
    gMainConnection->Close();
    testsupport::ScriptedPrompts prompts;
    prompts.answerButton(rowkit::Prompts::IdOk);
    m_main->Init_Rst_DateTime();
    QCOMPARE(m_ends, 1);
    QCOMPARE(prompts.prompts().size(), 1);
    QCOMPARE(prompts.prompts().at(0).text, kClockFailure);
    QCOMPARE(prompts.prompts().at(0).title, QStringLiteral("خطا"));
    // The mask compares bits 4 to 7 alone, so other flags on this message do not matter, unlike
    // the exact comparison in dateMovedSinceLogin().
    QCOMPARE(prompts.prompts().at(0).flags & 0xF0, int(rowkit::Prompts::Critical));
}

// After a good login a failed read is tolerated: the offset already measured stays in use, and the
// user is neither told nor thrown out.
void TestTimers::unreadableServerDuringATickChangesNothing()
{
    const QDate server = m_db->main().serverNow().date();
    testsupport::ScriptedPrompts prompts;
    logInAt(QDateTime(server, QTime(12, 0)));
    const qint64 offset = os::Clock::serverOffsetSeconds();
    gMainConnection->Close();
    // Sixteen seconds later on the same date, so a moved date cannot be what the check reacts to.
    os::Clock::setFakeNow(QDateTime(server, QTime(12, 0, 16)));
    m_main->tmrCheckDate_Timer();
    QCOMPARE(m_ends, 0);
    QCOMPARE(os::Clock::serverOffsetSeconds(), offset);
    QVERIFY(prompts.prompts().isEmpty());
}

QTEST_MAIN(TestTimers)
#include "tst_timers.moc"
