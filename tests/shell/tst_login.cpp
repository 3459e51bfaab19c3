// Login: the login form driven as a user drives it, the location picker, the
// direct login from the command line, the re-selection of the unit, the
// refresh of the rights and what the activity log keeps of it all. Every
// case runs against a fresh demo site (README "Demo users": password 1234).

#include "support/ProgramProcess.h"
#include "support/ScreenTextChecks.h"
#include "support/ScriptedPrompts.h"
#include "support/Session.h"
#include "support/TestDb.h"

#include "framework/Globals.h"
#include "framework/mdlTemplate.h"
#include "platform/auth/CLoginAuth.h"
#include "platform/rowkit/Connection.h"
#include "shell/MainMenu.h"
#include "shell/frmAccess.h"
#include "shell/frmUserSystemLocation.h"
#include "shell/frmXLogin.h"
#include "shell/mdiMain.h"
#include "shell/mdlKelvandar.h"
#include "shell/mdlMain.h"
#include "shell/mdlUserspj.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTableView>
#include <QtTest>

using rowkit::Prompts::IdOk;
using testsupport::ScriptedPrompts;

namespace {

// These texts are compared character for character with what the program shows, so the Arabic
// forms of kaf and yeh in them must stay as they are.
const QString kWrongPassword = QStringLiteral("كلمه رمز اشتباه است");
const QString kNoLocation = QStringLiteral("اجازه كار با اين سيستم را نداريد");
const QString kNoConnection = QStringLiteral("خطا در اتصال");
const QString kCloseForms = QStringLiteral("ابتدا كليه فرمهاي باز را ببنديد");
// Written in sorted order, because shownControls() returns sorted names and the lists are compared
// position by position.
const QStringList kStartUpMenus = {QStringLiteral("mnuExit"), QStringLiteral("mnuLogin"),
                                   QStringLiteral("mnuSystemManage")};
const QStringList kBasicMenus = {QStringLiteral("mnuExit"),          QStringLiteral("mnuLogin"),
                                 QStringLiteral("mnuRefreshAccess"), QStringLiteral("mnuSelectCurrentSystem"),
                                 QStringLiteral("mnuSystemManage"),  QStringLiteral("mnuWindows")};
// The purchase-request menus of a drafter and of a buyer (who also keeps the
// departments, the unit's suppliers and the price lists with their cartable).
QStringList withMenus(QStringList menus, const QStringList &more)
{
    menus += more;
    // The additions come in no particular order, so the whole is sorted to match shownControls().
    // A name present in both lists stays in twice and would make the comparison fail.
    menus.sort();
    return menus;
}
// A drafter also drafts requests from the warehouse, transfer and production
// requests; a buyer also keeps the goods allowed per request kind.
const QStringList kDrafterMenus =
    withMenus(kBasicMenus,
              {"mnuOperation", "mnuDarkhastKol", "mnuDarkhastKharid", "mnuDarkhastMake", "mnuDarkhastKalaAzAnbar",
               "mnuTanzimDarkhastKala", "mnuDarkhastEnteghal", "mnuDarkhastEnteghalMake", "mnuDarkhastTFA",
               "mnuDarkhastTFATanzim", "mnuRefDarkhast", "mnuRefDarkhastMake", "mnuMojavezHa", "mnuMojavezEnteghal",
               "mnuMojavezEnteghalTanzim", "mnuMojavezTahvilAmani", "mnuMojavezTahvilAmaniTanzim"});
// Built while the file's constants are initialised, which happens in the order they are written,
// so kBasicMenus has to stay above.
const QStringList kBuyerMenus = withMenus(kBasicMenus,
                                          {"mnuDarkhastKol",
                                           "mnuDarkhastKharid",
                                           "mnuDarkhastEjra",
                                           "mnuBaseInfo",
                                           "mnuDeparteman",
                                           "mnuPeymankar2",
                                           "mnuOperation",
                                           "mnuPeymankar",
                                           "mnuLogCross",
                                           "mnuDarkhastKala",
                                           "mnuRefDarkhast",
                                           "mnuRefDarkhastEjra",
                                           "mnuDarkhast",
                                           "mnuDarkhastKalaAzAnbar",
                                           "mnuDarkhastKalaEjra",
                                           "mnuDarkhastEnteghal",
                                           "mnuDarkhastEnteghalEjra",
                                           "mnuDarkhastTFA",
                                           "mnuDarkhastTFAEjra",
                                           "mnuGharardad",
                                           "mnuGharardadKartable",
                                           "mnuMojavezHa",
                                           "mnuMojavezEnteghal",
                                           "mnuMojavezEnteghalEjra",
                                           "mnuMojavezTahvilAmani",
                                           "mnuMojavezTahvilAmaniEjra",
                                           "mnuIncomeType",
                                           "mnuInCome",
                                           "mnuNoneInCome",
                                           "mnuSefaresh",
                                           "mnuFactor",
                                           "mnuR17DarkhastKala",
                                           "mnuR22MojavezAmani",
                                           "mnuR38Darkhast",
                                           "mnuVDarkhastTFA",
                                           "mnuSefareshMarhaledar",
                                           "mnuSefareshEt",
                                           "mnuMarahelSefaresh",
                                           "mnuEditSefaresh",
                                           "mnuR29SefareshM",
                                           "mnutGharardadLocal",
                                           "mnuGozareshha",
                                           "mnuR01GharardadKala",
                                           "mnuR21KalaPaymankar",
                                           "mnuRptShenasnameh",
                                           "mnuRPeymankar",
                                           "mnuViewRpt",
                                           "mnuR07Darkhast",
                                           "mnuR08DarkhastVaziyat",
                                           "mnuR085MandehDarkhastHa",
                                           "mnuFactorEdited",
                                           "mnucashpayment",
                                           "mnuSanad",
                                           "mnuAccounting",
                                           "mnuMojoodiePeymankar",
                                           "mnuErsalDaryaft",
                                           "mnuVErsalDaryaft",
                                           "mnuVMojoodiPeymankar",
                                           "mnuRepConsume",
                                           "mnuRepTotalSefareshPaymenkar",
                                           "mnuRepDifDarbBotri",
                                           "mnuRepSefaresh2",
                                           "mnuRepSefareshRoz",
                                           "mnuNoeFactor",
                                           "mnuPeyFactor",
                                           "mnuContract",
                                           "mnuGharardadPersonel",
                                           "mnuR28Gharardad",
                                           "mnuR13FactorNotResid",
                                           "mnuR14MoghaieratFactorResid",
                                           "mnuR20GheymatKala",
                                           "mnuR21ResidKharid",
                                           "mnuDarkhastCheck",
                                           "mnuR40CompareFactorWithSanad",
                                           "mnuR03Factor",
                                           "mnuR21FactorView",
                                           "mnuR115DarkhastCheck",
                                           "mnuRFactors",
                                           "mnuRptChequePay",
                                           "mnuR11DarkhastCheck",
                                           "mnuR30AlertDarkhastCheck",
                                           "mnuSupplierBalance",
                                           "mnuR04SupplierBalance"});
// A marker and not a menu name: loginOutcomesPerDemoUser() replaces a list that holds just this
// text by everyMenuControl().
const QString kEveryMenu = QStringLiteral("*");

// The encoded form the program keeps of a password: upper-case hexadecimal of
// at least nonce and tag, never the typed text (which, being digits, can
// appear inside such a text by chance).
bool keptEncoded(const QString &text)
{
    // Eighty digits are forty bytes. A typed 1234 fails on its length alone, and lower-case
    // letters fail on the character class.
    static const QRegularExpression form(QStringLiteral("^[0-9A-F]{80,}$"));
    return form.match(text).hasMatch();
}

// What the picker does when it shows.
enum class Pick { None, Leave, First, Second };

// The names of the menu controls whose own visibility is on, sorted.
QStringList shownControls(const QList<QAction *> &actions)
{
    QStringList names;
    // Submenus are searched even when the action that opens them is hidden, so an entry that is
    // visible itself is listed although its parent is not. An action without an object name is
    // left out, but its submenu is still read.
    for (QAction *a : actions) {
        if (a->isVisible() && !a->objectName().isEmpty())
            names << a->objectName();
        if (a->menu())
            names << shownControls(a->menu()->actions());
    }
    // Each level sorts its own part; the sort of the outermost call orders the joined list.
    names.sort();
    return names;
}

QStringList everyMenuControl()
{
    // Taken from the menu's own table, so the expectation for the super user follows when an entry
    // is added there.
    QStringList names;
    for (const MainMenu::Entry &e : MainMenu::Entries())
        names << e.name;
    names.sort();
    return names;
}

// emptyInputIsRefusedBeforeAnyCheck() calls this again after init() to name another server, and
// Truncate then drops the first text. The local QFile closes on return, which flushes the text to
// disk.
void writeStartInfo(const QString &server)
{
    const QString ini = mdlKelvandar::StartInfoPath();
    QDir().mkpath(QFileInfo(ini).absolutePath());
    QFile f(ini);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(QStringLiteral("[Kelvandar]\nServerIP=%1\nServerPassword=\n").arg(server).toUtf8());
}

} // namespace

// A case begins with start(), which loads the main window, and logs in either through
// logInWithForm() or through the command line handed to start(). The outcome is read from the
// globals that the login fills, the shown menus, the answered prompts and Logs. The picker is
// modal and holds up its caller, so whenPickerShows() has to be called before the step that opens
// it.
class TestLogin : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    // First: later cases reach for an unreachable PostgreSQL server.
    void loginLoadsNoLibraryItDoesNotUse();
    void loginFormOpensByItself();
    void loginOutcomesPerDemoUser_data();
    void loginOutcomesPerDemoUser();
    void emptyInputIsRefusedBeforeAnyCheck_data();
    void emptyInputIsRefusedBeforeAnyCheck();
    void thirdFailureClosesTheForm();
    void pickerShowsTechnicalColumnsToTheSuperUserOnly_data();
    void pickerShowsTechnicalColumnsToTheSuperUserOnly();
    void failedLoginIsLoggedWithoutThePassword();
    void directLoginFromTheCommandLine_data();
    void directLoginFromTheCommandLine();
    void reselectionIsRefusedWhileAScreenIsOpen();
    void reselectionSwitchesTheUnit();
    void reselectionFromAViewOnlyLocationWritesAgain();
    void reselectionToAnUndescribedLocationFails();
    void refreshReplacesTheRights();
    void loginMenuItemOnlyExplains();

private:
    // Starts the main window as the program does, with no command line.
    void start(const QString &commandLine = QString());
    // Opens the login form, types and presses OK; the picker, when it shows,
    // does `pick`.
    void logInWithForm(const QString &user, const QString &password, Pick pick = Pick::None);
    // Arms the answer of the next picker.
    void whenPickerShows(Pick pick);
    int logRows(const QString &kind, const QString &field1Name = QString());

    std::unique_ptr<testsupport::TestDb> m_db;
    std::unique_ptr<mdiMain> m_main;
    // Turns null by itself when the form is deleted, which the cases read as the form having
    // closed.
    QPointer<frmXLogin> m_form;
    bool m_pickerShown = false;
    // -1 says that no picker was measured, whereas 0 would be a picker without rows.
    int m_pickerRows = -1;
    // Stays at (0, 0) when no picker shows, so the check for centring passes in that case too.
    QPoint m_pickerOffCentre; // from the main window's centre
    int m_pickerVisibleColumns = -1;
    // The captions of the picker's shown columns.
    QStringList m_pickerHeaders;
    // Filled by the hook that initTestCase() sets and expected to be empty in cleanup().
    QStringList m_endedWith;
};

void TestLogin::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    QCoreApplication::setApplicationVersion(mdlMain::ProgramVersion);
    gExeName = QStringLiteral("Kelvandar");
    // Turns the end of the program into an entry in a list, so a case in which the program ends
    // unexpectedly fails in cleanup().
    mdiMain::EndProgramHook = [this] { m_endedWith << QStringLiteral("ended"); };
    // A failed check in initTestCase() keeps QtTest from running the cases, which spares a series
    // of login failures that share this one cause.
    QVERIFY2(!auth::CLoginAuth::SiteKey().isEmpty(), "the tests have an auth key: the site's or their own");
}

void TestLogin::cleanupTestCase()
{
    // Removes the whole directory, so whatever else lies beside StartInfo.ini goes with it.
    QDir(QFileInfo(mdlKelvandar::StartInfoPath()).absolutePath()).removeRecursively();
}

// What a login sets lives in globals that outlast the main window, so they are put back to their
// logged-out values here. Otherwise a case that expects a failed login could find the user name of
// the case before it.
void TestLogin::init()
{
    QVERIFY(mdlTemplate::CreateTemplate());
    m_db = std::make_unique<testsupport::TestDb>();
    // Needs the new TestDb, whose server text goes into the file.
    writeStartInfo(m_db->server().serverText());
    gUserID = 0;
    gUserName.clear();
    gPassword.clear();
    gIsSuperUser = false;
    gIdentifier = Key();
    gCompanyID = 0;
    gCompanyName.clear();
    gKelvandarSN = Key();
    gKelvandarName.clear();
    gSystemLocationSN = Key();
    gLocationServerName.clear();
    gCompanyNoArg.clear();
    gServerName.clear();
    // The access rows are held apart from the globals above and have to be cleared on their own.
    mdlUserspj::ClearAccessRows();
    m_pickerShown = false;
    m_pickerRows = m_pickerVisibleColumns = -1;
    m_pickerOffCentre = QPoint();
    m_endedWith.clear();
}

// The window goes first, while the database it works on still exists. The check stands last
// because a failed QCOMPARE returns at once, and the releases above must have run by then.
void TestLogin::cleanup()
{
    m_main.reset();
    testsupport::endProgramProcess();
    m_db.reset();
    QCOMPARE(m_endedWith, QStringList());
}

void TestLogin::start(const QString &commandLine)
{
    // Assigned before Load() is called, because a command-line login can open the picker inside
    // Load(), and the poll set up by whenPickerShows() then reads m_main.
    m_main = std::make_unique<mdiMain>();
    // With a user and password on the command line the login has been tried by the time this
    // returns. Without them the form opens later, through tmrFirstForm.
    m_main->Load(commandLine);
    // Room for the picker, away from the screen's centre.
    m_main->setGeometry(10, 20, 780, 640);
    m_main->show();
}

void TestLogin::whenPickerShows(Pick pick)
{
    // The picker runs an event loop of its own while the code that opened it waits. A timer still
    // fires in that loop, so the picker can be measured and answered from there.
    auto *poll = new QTimer(this);
    poll->setInterval(5);
    connect(poll, &QTimer::timeout, this, [this, poll, pick] {
        // The cast gives null when no modal window is up and also when it is another kind of
        // window, such as a message; the poll then simply tries again at the next tick.
        auto *picker = qobject_cast<frmUserSystemLocation *>(QApplication::activeModalWidget());
        if (!picker)
            return;
        // Stopped before a button is clicked, since the click may process further events and a
        // second tick must not answer again. deleteLater() is used because the timer is still
        // delivering its signal.
        poll->stop();
        poll->deleteLater();
        m_pickerShown = true;
        // The measurements are taken before a button is pressed, as the picker may be gone
        // afterwards.
        m_pickerOffCentre = picker->frameGeometry().center() - m_main->frameGeometry().center();
        m_pickerRows = picker->picGrid->model()->rowCount();
        m_pickerVisibleColumns = 0;
        m_pickerHeaders.clear();
        for (int c = 0; c < picker->picGrid->model()->columnCount(); ++c) {
            m_pickerVisibleColumns += picker->picGrid->isColumnHidden(c) ? 0 : 1;
            if (!picker->picGrid->isColumnHidden(c))
                m_pickerHeaders << picker->picGrid->model()->headerData(c, Qt::Horizontal).toString();
        }
        // Leaving returns before a row is made current, so nothing is chosen.
        if (pick == Pick::Leave) {
            picker->cmdExit->click();
            return;
        }
        // As a click on the row's name.
        picker->picGrid->setCurrentIndex(picker->picGrid->model()->index(pick == Pick::Second ? 1 : 0, 1));
        // The button takes the current row, so the row is set first: row 1 for Pick::Second, row 0
        // for Pick::First.
        picker->cmdSelect->click();
    });
    poll->start();
}

// Clears the fields before typing, so it can be called again in the same window, as
// failedLoginIsLoggedWithoutThePassword() does. Whether the login succeeded is left to the caller,
// who can tell from m_form.
void TestLogin::logInWithForm(const QString &user, const QString &password, Pick pick)
{
    m_main->ShowLoginForm();
    m_form = m_main->findChild<frmXLogin *>();
    QVERIFY(m_form);
    QVERIFY(QTest::qWaitForWindowExposed(m_form));
    m_form->txtUserID->clear();
    m_form->txtPassword->clear();
    QTest::keyClicks(m_form->txtUserID, user);
    QTest::keyClicks(m_form->txtPassword, password);
    // Armed before OK is pressed, because the click does not return while the picker is open.
    if (pick != Pick::None)
        whenPickerShows(pick);
    QTest::mouseClick(m_form->cmdOK, Qt::LeftButton);
    // A form that closes is deleted by a deferred delete, which would wait for the event loop.
    // Sending those events now makes m_form null before the caller looks at it.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The second and third placeholders both take field1Name. When it is empty, '' = '' holds and each
// row of the kind counts; with mdiMain only the rows whose Field1Name is mdiMain count.
int TestLogin::logRows(const QString &kind, const QString &field1Name)
{
    return m_db->main()
        .scalar(QStringLiteral("SELECT COUNT(*) FROM Logs WHERE TableName = ? AND (? = '' OR Field1Name = ?)"),
                {kind, field1Name, field1Name})
        .toInt();
}

void TestLogin::loginFormOpensByItself()
{
    start();
    // The form is opened by a timer and not by Load() itself, so the case waits for it.
    QTRY_VERIFY(m_main->findChild<frmXLogin *>());
    frmXLogin *form = m_main->findChild<frmXLogin *>();
    QVERIFY(form->isVisible());
    QCOMPARE(form->windowTitle(), QStringLiteral("ورود كاربر"));
    QCOMPARE(shownControls(m_main->menuBar()->actions()), kStartUpMenus);

    // Centred on the main window.
    const QPoint offset = form->frameGeometry().center() - m_main->frameGeometry().center();
    // Centres are whole pixels and shift by rounding when a size is odd, so a small difference is
    // allowed: an offset of (1, -1) has length 2 and passes.
    QVERIFY2(offset.manhattanLength() <= 2,
             qPrintable(QStringLiteral("off by %1, %2").arg(offset.x()).arg(offset.y())));

    // Enter moves from the user number to the password; Enter there logs
    // in (either Enter key), as the OK button does.
    QVERIFY(QTest::qWaitForWindowActive(form));
    // Key events go to a field whether or not it has the focus, so the focus is checked separately
    // at both fields.
    QTRY_VERIFY(form->txtUserID->hasFocus());
    QTest::keyClick(form->txtUserID, Qt::Key_Return);
    QTRY_VERIFY(form->txtPassword->hasFocus());
    {
        // Each attempt has its own ScriptedPrompts, so texts() holds the message of that attempt
        // alone.
        ScriptedPrompts prompts;
        prompts.answerButton(IdOk);
        QTest::keyClick(form->txtPassword, Qt::Key_Enter); // nothing typed: refused
        QCOMPARE(prompts.texts(), QStringList{kWrongPassword});
    }
    QCOMPARE(form->FailedAttempts(), 1);
    QVERIFY(form->isVisible());
    {
        ScriptedPrompts prompts;
        prompts.answerButton(IdOk);
        QTest::keyClick(form->cmdOK, Qt::Key_Return); // the OK button too
        QCOMPARE(prompts.texts(), QStringList{kWrongPassword});
    }
    // The form survives a second failure. A third would close it, as thirdFailureClosesTheForm()
    // shows, and Escape would have nothing left to cancel.
    QCOMPARE(form->FailedAttempts(), 2);
    QVERIFY(form->isVisible());

    // Escape cancels: the form goes, the start-up menus stay.
    QPointer<frmXLogin> cancelled = form;
    QTest::keyClick(form->txtPassword, Qt::Key_Escape);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!cancelled);
    QCOMPARE(shownControls(m_main->menuBar()->actions()), kStartUpMenus);
}

// For a refused login the unit and the right are not compared, but the messages and the menus are.
// The menu lists have to be sorted, as shownControls() returns them that way.
void TestLogin::loginOutcomesPerDemoUser_data()
{
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("password");
    QTest::addColumn<int>("pick");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<bool>("loggedIn");
    QTest::addColumn<QString>("location");  // the chosen system location
    QTest::addColumn<QString>("unit");      // the current procurement unit's name
    QTest::addColumn<int>("accessRight");   // of the main connection
    QTest::addColumn<QStringList>("menus"); // shown menu controls; "*" every one

    const QString noLocation;
    const QString noUnit;
    const QString tehran = QStringLiteral("كلوندار مركزي تهران");
    using L = QStringList;
    // Carried as int, a type that QTest can fetch without further declaration; the case casts it
    // back to Pick.
    const int P0 = int(Pick::None), Leave = int(Pick::Leave), First = int(Pick::First), Second = int(Pick::Second);

    // The marker asks for the full menu, so this row fails if even one entry stays hidden from the
    // super user.
    QTest::newRow("super user, three locations, picks the first")
        << "55"
        << "1234" << First << L{} << true << "1.111" << tehran << 15 << L{kEveryMenu};
    QTest::newRow("drafter, one location: no picker, his group's menus")
        << "101"
        << "1234" << P0 << L{} << true << "1.111" << tehran << 15 << kDrafterMenus;
    // The menu list comes from a lambda called on the spot, because the additions have to be
    // sorted in among the basic menus before the comparison.
    QTest::newRow("accountant: group's menus and her own right")
        << "106"
        << "1234" << P0 << L{} << true << "1.111" << tehran << 15 << [&] {
               L m = kBasicMenus
                   + L{"mnuLog",
                       "mnuLogCross",
                       "mnuBaseInfo",
                       "mnuIncomeType",
                       "mnuOperation",
                       "mnuInCome",
                       "mnuNoneInCome",
                       "mnuFunFactor",
                       "mnuFactor",
                       "mnuFactorEdited",
                       "mnuFactorChanges",
                       "mnuSanad",
                       "mnuAccounting",
                       "mnuGozareshha",
                       "mnuR13FactorNotResid",
                       "mnuR14MoghaieratFactorResid",
                       "mnuR20GheymatKala",
                       "mnuR21ResidKharid",
                       "mnuTankhah",
                       "mnuFactorTankhah",
                       "mnuFactorTankhahKelvandar",
                       "mnuFactorTankhahKelvandar1",
                       "mnuDarkhastCheck",
                       "mnuR40CompareFactorWithSanad",
                       "mnuR03Factor",
                       "mnuR21FactorView",
                       "mnuR115DarkhastCheck",
                       "mnuRFactors",
                       "mnuRptChequePay",
                       "mnuR11DarkhastCheck",
                       "mnuR30AlertDarkhastCheck",
                       "mnuSupplierBalance",
                       "mnuR04SupplierBalance"};
               m.sort();
               return m;
           }();
    // The login succeeds, yet the list is shorter than kStartUpMenus: without rights even mnuExit
    // is hidden.
    QTest::newRow("group without rights: no menu at all")
        << "107"
        << "1234" << P0 << L{} << true << "1.111" << tehran << 15 << L{};
    // The same user and password as in the row after it, so the pick alone makes the difference
    // between a login and a failure.
    QTest::newRow("two locations, picks the second")
        << "109"
        << "1234" << Second << L{} << true << "3.111" << QStringLiteral("كلوندار كارخانه ساوه") << 15 << kBuyerMenus;
    // Leaving the picker counts as a failed login: a message, the start-up menus, and one failed
    // attempt on a form that stays open.
    QTest::newRow("two locations, leaves the picker")
        << "109"
        << "1234" << Leave << L{kNoConnection} << false << noLocation << noUnit << -1 << kStartUpMenus;
    // A message and a successful login go together here. The unit stays without a name, and the
    // right of the main connection is 8 where the other logins get 15. The leading and double
    // spaces are part of the message.
    QTest::newRow("view-only location (site identifier 0)")
        << "108"
        << "1234" << P0 << L{QStringLiteral(" سيستم  وجود ندارد")} << true << "4.111" << noUnit << 8 << [&] {
               L m = kBasicMenus + L{"mnuLog", "mnuOperation"};
               m.sort();
               return m;
           }();
    // The password is right, and the different message shows that the refusal comes from the
    // missing location.
    QTest::newRow("no location in this application")
        << "111"
        << "1234" << P0 << L{kNoLocation} << false << noLocation << noUnit << -1 << kStartUpMenus;
    QTest::newRow("wrong password") << "101"
                                    << "4321" << P0 << L{kWrongPassword} << false << noLocation << noUnit << -1
                                    << kStartUpMenus;
    // An unknown user and an inactive one get the same message as a wrong password, so the text
    // does not tell which of them it was.
    QTest::newRow("unknown user") << "999"
                                  << "1234" << P0 << L{kWrongPassword} << false << noLocation << noUnit << -1
                                  << kStartUpMenus;
    QTest::newRow("inactive user") << "112"
                                   << "1234" << P0 << L{kWrongPassword} << false << noLocation << noUnit << -1
                                   << kStartUpMenus;
    // The field accepts letters, so the number is judged at login: 10a is refused and not read as
    // 10.
    QTest::newRow("user number not a number")
        << "10a"
        << "1234" << P0 << L{kWrongPassword} << false << noLocation << noUnit << -1 << kStartUpMenus;
}

void TestLogin::loginOutcomesPerDemoUser()
{
    QFETCH(QString, user);
    QFETCH(QString, password);
    QFETCH(int, pick);
    QFETCH(QStringList, messages);
    QFETCH(bool, loggedIn);
    QFETCH(QString, location);
    QFETCH(QString, unit);
    QFETCH(int, accessRight);
    QFETCH(QStringList, menus);

    start();
    ScriptedPrompts prompts;
    // Queues one OK for each message the row expects, before the login that brings them up.
    for (qsizetype i = 0; i < messages.size(); ++i)
        prompts.answerButton(IdOk);
    // Counted before the login, so the last check can ask for exactly one row more.
    const int loginRows = logRows(QStringLiteral("Login"), QStringLiteral("mdiMain"));

    logInWithForm(user, password, Pick(pick));

    QCOMPARE(prompts.texts(), messages);
    // The picker has to show exactly when the row names a pick; a user with a single location gets
    // none.
    QCOMPARE(m_pickerShown, Pick(pick) != Pick::None);
    QVERIFY(m_pickerOffCentre.manhattanLength() <= 2); // centred on the main window
    QCOMPARE(shownControls(m_main->menuBar()->actions()),
             menus == QStringList{kEveryMenu} ? everyMenuControl() : menus);
    if (!loggedIn) {
        QVERIFY(m_form);
        QVERIFY(m_form->isVisible());
        // One refused login counts as one attempt, whichever step refused it.
        QCOMPARE(m_form->FailedAttempts(), 1);
        QVERIFY(!gIsSuperUser);
        QVERIFY(gUserName.isEmpty());
        // After a failure either nothing is kept or the encoded form is; the typed text would
        // match neither.
        QVERIFY(gPassword.isEmpty() || keptEncoded(gPassword));
        if (location.isEmpty())
            QVERIFY(!gMainConnection);
        return;
    }
    QVERIFY(!m_form); // unloaded
    QCOMPARE(gUserID, user.toInt());
    // The user number is held in two places, the global and the template, and they have to agree.
    QCOMPARE(mdlTemplate::UserID(), user.toInt());
    QCOMPARE(gIsSuperUser, user == u"55");
    // User 55 is the super user in this table: the mode is 0 for him and 1 for the others who log
    // in.
    QCOMPARE(gKeyFieldMode, user == u"55" ? 0 : 1);
    QVERIFY(!gUserName.isEmpty());
    QCOMPARE(gSystemLocationSN, Key::parse(location).value());
    QCOMPARE(gKelvandarName, unit);
    QVERIFY(gMainConnection);
    QCOMPARE(gMainConnection->AccessRight, accessRight);
    QVERIFY(!gCompanyName.isEmpty());
    QVERIFY(m_main->tmrCheckDate.isActive());
    QVERIFY(m_main->windowTitle().contains(gLocationServerName));
    QCOMPARE(m_main->panel(QStringLiteral("CurrentUser"))->text(), gUserName);
    // The password is kept only in its encoded form.
    QVERIFY(!gPassword.isEmpty());
    QVERIFY(keptEncoded(gPassword));
    // The hidden rights screen holds the rights and stays hidden.
    QVERIFY(frmAccess::instance());
    QVERIFY(frmAccess::instance()->isHidden());
    // Holds for user 107 as well, who is shown no menu: the rows are there even when they let him
    // see nothing.
    QVERIFY(frmAccess::instance()->picGrid->model()->rowCount() > 0);
    QCOMPARE(logRows(QStringLiteral("Login"), QStringLiteral("mdiMain")), loginRows + 1);
}

void TestLogin::emptyInputIsRefusedBeforeAnyCheck_data()
{
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("message");
    QTest::newRow("empty password") << "101"
                                    << "" << kWrongPassword;
    QTest::newRow("empty user") << ""
                                << "1234" << kWrongPassword;
    // Spaces alone count as no user number.
    QTest::newRow("blank user") << "   "
                                << "1234" << kWrongPassword;
    // The contrast: a filled-in form does reach for the databases.
    QTest::newRow("both given") << "101"
                                << "1234" << kNoConnection;
}

void TestLogin::emptyInputIsRefusedBeforeAnyCheck()
{
    QFETCH(QString, user);
    QFETCH(QString, password);
    QFETCH(QString, message);
    // No database can be reached: only a refusal made before any check
    // gives the password message.
    writeStartInfo(QStringLiteral("pg:127.0.0.1:1/unreachable"));
    // Comes after the file is rewritten, so the login finds the unreachable server and not the one
    // init() wrote.
    start();
    ScriptedPrompts prompts;
    prompts.answerButton(IdOk);
    logInWithForm(user, password);
    QCOMPARE(prompts.texts(), QStringList{message});
    // Each row counts as one failed attempt, including the one in which the databases could not be
    // reached.
    QCOMPARE(m_form->FailedAttempts(), 1);
    // Null in the refused rows because nothing was opened, and null in the last row because the
    // failed attempt leaves nothing behind.
    QVERIFY(!gSecurityConnection && !gCommonConnection);
}

void TestLogin::thirdFailureClosesTheForm()
{
    start();
    ScriptedPrompts prompts;
    // One ScriptedPrompts serves the three attempts, so its list of texts grows by one each time.
    // The form stays after attempts 1 and 2 and is gone after attempt 3.
    for (int attempt = 1; attempt <= 3; ++attempt) {
        prompts.answerButton(IdOk);
        if (attempt == 1) {
            logInWithForm(QStringLiteral("101"), QStringLiteral("0000"));
        } else {
            // Retyped in the form that stayed: the password comes back selected.
            QVERIFY(m_form);
            QCOMPARE(m_form->txtPassword->selectedText(), m_form->txtPassword->text());
            m_form->txtPassword->clear();
            // Types 0002 and then 0003, both wrong like the 0000 of the first attempt.
            QTest::keyClicks(m_form->txtPassword, QStringLiteral("000%1").arg(attempt));
            QTest::mouseClick(m_form->cmdOK, Qt::LeftButton);
            // Matters at the third attempt, where the form closes and m_form must already be null
            // at the check below.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        QCOMPARE(prompts.texts().size(), attempt);
        QCOMPARE(prompts.texts().last(), kWrongPassword);
        QCOMPARE(bool(m_form), attempt < 3);
    }
    QCOMPARE(shownControls(m_main->menuBar()->actions()), kStartUpMenus);
    QVERIFY(!m_main->findChild<frmXLogin *>());
}

void TestLogin::pickerShowsTechnicalColumnsToTheSuperUserOnly_data()
{
    QTest::addColumn<QString>("user");
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("columns");
    // The super user sees three locations with eleven columns each; the buyer sees his two
    // locations with three columns.
    QTest::newRow("super user") << "55" << 3 << 11;
    QTest::newRow("buyer at two locations") << "109" << 2 << 3;
}

void TestLogin::pickerShowsTechnicalColumnsToTheSuperUserOnly()
{
    QFETCH(QString, user);
    QFETCH(int, rows);
    QFETCH(int, columns);
    start();
    ScriptedPrompts prompts;
    // Leaving the picker brings up the connection message, so an answer is needed although the
    // case is about the picker.
    prompts.answerButton(IdOk);
    logInWithForm(user, QStringLiteral("1234"), Pick::Leave);
    QCOMPARE(m_pickerRows, rows);
    QCOMPARE(m_pickerVisibleColumns, columns);
    // Every column, the super user's too, is headed by a name he reads.
    for (const QString &header : std::as_const(m_pickerHeaders))
        QVERIFY2(!screenchecks::isIdentifier(header), qPrintable(header));
    QCOMPARE(prompts.texts(), QStringList{kNoConnection});
}

void TestLogin::failedLoginIsLoggedWithoutThePassword()
{
    start();
    ScriptedPrompts prompts;
    // This login succeeds, so both the right and the wrong password have been typed by the time
    // Logs is searched.
    logInWithForm(QStringLiteral("101"), QStringLiteral("1234"));
    QVERIFY(gMainConnection);

    prompts.answerButton(IdOk);
    // The text contains 9876, a run of digits that the search below can look for in every column.
    logInWithForm(QStringLiteral("101"), QStringLiteral("wrong-9876"));
    QCOMPARE(prompts.texts(), QStringList{kWrongPassword});

    const db::RecordSet rows =
        m_db->main().query(QStringLiteral("SELECT Status, Field1Value, Field2Name, Field2Value FROM Logs"
                                          " WHERE TableName = 'Login' AND Field1Name = 'LoginFailed'"));
    QCOMPARE(rows.rowCount(), 1);
    // Status 4 sets a failed login apart from the 1, 2 and 3 that the log of a data view uses for
    // new, edited and deleted rows.
    QCOMPARE(rows.integer(0, u"Status"), 4);
    QCOMPARE(rows.text(0, u"Field1Value"), QStringLiteral("101"));
    QCOMPARE(rows.text(0, u"Field2Value"), kWrongPassword);
    const db::RecordSet all = m_db->main().query(QStringLiteral("SELECT * FROM Logs"));
    for (int r = 0; r < all.rowCount(); ++r)
        for (int c = 0; c < all.columnCount(); ++c) {
            // The wrong password is looked for inside each value, the right one only as a whole
            // value, because 1234 may turn up by chance inside a longer number.
            QVERIFY(!all.value(r, c).toString().contains(QStringLiteral("9876")));
            QVERIFY(all.value(r, c).toString() != QStringLiteral("1234"));
        }
}

void TestLogin::directLoginFromTheCommandLine_data()
{
    QTest::addColumn<QString>("words");
    QTest::addColumn<int>("pick");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<QString>("location"); // empty: not logged in

    // The encoding takes the user number along with the password. The same text is therefore
    // accepted behind 104 and refused behind 101 in the rows below, though both users have the
    // password 1234.
    const QString coded = testsupport::encodedPassword(QStringLiteral("104"), QStringLiteral("1234"));
    QTest::newRow("user and encoded password")
        << QStringLiteral("104 ") + coded << int(Pick::None) << QStringList{} << "1.111";
    QTest::newRow("the typed password itself is refused")
        << QStringLiteral("104 1234") << int(Pick::None) << QStringList{kWrongPassword} << QString();
    QTest::newRow("another user's password text is refused")
        << QStringLiteral("101 ") + coded << int(Pick::None) << QStringList{kWrongPassword} << QString();
    // The super user has three locations, but with this third word the picker lists one. Its first
    // row is therefore 3.111 and not the 1.111 that he gets from the full list.
    QTest::newRow("company word limits the picker")
        << QStringLiteral("55 %1 %2")
               .arg(testsupport::encodedPassword(QStringLiteral("55"), QStringLiteral("1234")),
                    mdlTemplate::EncodeStr(QStringLiteral("2")))
        << int(Pick::First) << QStringList{} << "3.111";
}

void TestLogin::directLoginFromTheCommandLine()
{
    QFETCH(QString, words);
    QFETCH(int, pick);
    QFETCH(QStringList, messages);
    QFETCH(QString, location);

    ScriptedPrompts prompts;
    for (qsizetype i = 0; i < messages.size(); ++i)
        prompts.answerButton(IdOk);
    // Armed before start(), because the login runs inside it.
    if (Pick(pick) != Pick::None)
        whenPickerShows(Pick(pick));
    start(words);

    QCOMPARE(prompts.texts(), messages);
    // A command-line login schedules no login form, not even after it was refused.
    QVERIFY(!m_main->tmrFirstForm.isActive());
    QVERIFY(!m_main->findChild<frmXLogin *>());
    // Only the row with the company word names a pick, so the expected count is the 1 that remains
    // after the limit.
    if (Pick(pick) != Pick::None)
        QCOMPARE(m_pickerRows, 1);
    if (location.isEmpty()) {
        QCOMPARE(shownControls(m_main->menuBar()->actions()), kStartUpMenus);
        QVERIFY(!gMainConnection);
        return;
    }
    QCOMPARE(gSystemLocationSN, Key::parse(location).value());
    QVERIFY(gMainConnection);
    QVERIFY(shownControls(m_main->menuBar()->actions()).contains(QStringLiteral("mnuSelectCurrentSystem")));
    // An absolute count will do here, since init() gave the case a fresh database.
    QCOMPARE(logRows(QStringLiteral("Login"), QStringLiteral("mdiMain")), 1);
}

void TestLogin::reselectionIsRefusedWhileAScreenIsOpen()
{
    ScriptedPrompts unexpected;
    start(QStringLiteral("104 ") + testsupport::encodedPassword(QStringLiteral("104"), QStringLiteral("1234")));
    QVERIFY(gMainConnection);
    const int logins = logRows(QStringLiteral("Login"), QStringLiteral("mdiMain"));

    auto *screen = new QWidget;
    screen->setObjectName(QStringLiteral("frmPeymankar"));
    // The new subwindow wraps the widget and takes ownership of it, so deleting the subwindow
    // below removes both.
    QMdiSubWindow *sub = m_main->mdiArea()->addSubWindow(screen);
    sub->show();
    {
        ScriptedPrompts prompts;
        prompts.answerButton(IdOk);
        m_main->menuControl(QStringLiteral("mnuSelectCurrentSystem"))->trigger();
        QCOMPARE(prompts.texts(), QStringList{kCloseForms});
        // Only the bits under the mask are compared, so the other flags of the prompt do not
        // matter here.
        QCOMPARE(prompts.prompts().at(0).flags & 0xF0, int(rowkit::Prompts::Exclamation));
    }
    // The refusal comes before a login is written, so the count has not moved.
    QCOMPARE(logRows(QStringLiteral("Login"), QStringLiteral("mdiMain")), logins);

    // The screen closed, the unit is chosen again: one location, no picker.
    sub->close();
    // After close() the subwindow may exist until the event loop runs. Deleting it at once takes
    // it out of the MDI area before the menu is triggered again.
    delete sub;
    {
        ScriptedPrompts prompts;
        m_main->menuControl(QStringLiteral("mnuSelectCurrentSystem"))->trigger();
        QVERIFY(prompts.texts().isEmpty());
    }
    // Choosing the unit again is logged as a login of its own, even when the location stays the
    // same.
    QCOMPARE(logRows(QStringLiteral("Login"), QStringLiteral("mdiMain")), logins + 1);
    QCOMPARE(gUserID, 104);
    QVERIFY(shownControls(m_main->menuBar()->actions()).contains(QStringLiteral("mnuSelectCurrentSystem")));
}

void TestLogin::reselectionSwitchesTheUnit()
{
    ScriptedPrompts prompts;
    // User 109 has two locations, so the picker already shows during start() and has to be armed
    // here.
    whenPickerShows(Pick::First);
    start(QStringLiteral("109 ") + testsupport::encodedPassword(QStringLiteral("109"), QStringLiteral("1234")));
    QCOMPARE(gKelvandarName, QStringLiteral("كلوندار اداري قزوين"));
    QCOMPARE(gIdentifier, Key::parse(u"0.842").value());
    // Remembered in order to show at the end that the very same object is still in use.
    rowkit::Connection *main = gMainConnection;
    QVERIFY(main);

    // The first picker left the flag at true. Without the reset the check below would pass even if
    // no second picker appeared.
    m_pickerShown = false;
    whenPickerShows(Pick::Second);
    m_main->SelectKelvandar();
    QVERIFY(m_pickerShown);
    // The full list is offered again, not just the locations other than the current one.
    QCOMPARE(m_pickerRows, 2);
    QCOMPARE(gSystemLocationSN, Key::parse(u"3.111").value());
    QCOMPARE(gKelvandarName, QStringLiteral("كلوندار كارخانه ساوه"));
    QCOMPARE(gIdentifier, Key::parse(u"0.315").value());
    QCOMPARE(gCompanyName, QStringLiteral("شركت ظروف پلاستيكي سپهر البرز"));
    QCOMPARE(gMainConnection, main); // the same database: the connection is kept
    QVERIFY(m_main->windowTitle().contains(QStringLiteral("ساوه")));
}

void TestLogin::reselectionFromAViewOnlyLocationWritesAgain()
{
    ScriptedPrompts prompts;
    // Answers the message about the missing unit, which this location brings up although the login
    // succeeds.
    prompts.answerButton(IdOk);
    start(QStringLiteral("108 ") + testsupport::encodedPassword(QStringLiteral("108"), QStringLiteral("1234")));
    QCOMPARE(prompts.texts(), QStringList{QStringLiteral(" سيستم  وجود ندارد")});
    QVERIFY(gMainConnection);
    QCOMPARE(gMainConnection->AccessRight, 8);
    rowkit::Connection *main = gMainConnection;

    // He is given the central unit too and chooses it: the same database,
    // the connection is kept, and it writes again.
    m_db->open(QStringLiteral("Common"))
        ->exec(QStringLiteral("INSERT INTO uGroupUser (GroupUserSN, SystemLocationID, UserGroupID, UserID)"
                              " VALUES (?, ?, ?, 108)"),
               {QVariant::fromValue(Key::parse(u"90.111").value()), QVariant::fromValue(Key::parse(u"1.111").value()),
                QVariant::fromValue(Key::parse(u"2.111").value())});
    // With two locations the picker shows, which it did not when he had one. The new location
    // 1.111 is listed ahead of 4.111, hence Pick::First.
    whenPickerShows(Pick::First);
    m_main->SelectKelvandar();
    QCOMPARE(m_pickerRows, 2);
    QCOMPARE(gSystemLocationSN, Key::parse(u"1.111").value());
    QCOMPARE(gMainConnection, main);
    // The right goes from 8 to 15 on the same object: keeping the connection must not keep the
    // right of the location he left.
    QCOMPARE(gMainConnection->AccessRight, 15);
    QCOMPARE(gKelvandarName, QStringLiteral("كلوندار مركزي تهران"));
}

void TestLogin::reselectionToAnUndescribedLocationFails()
{
    ScriptedPrompts prompts;
    start(QStringLiteral("104 ") + testsupport::encodedPassword(QStringLiteral("104"), QStringLiteral("1234")));
    QVERIFY(gMainConnection);
    // Removes the descriptions while the user's location stays, so the reselection still finds
    // where to go but not how to connect. User 104 has one location, so no picker is armed.
    m_db->open(QStringLiteral("Common"))->exec(QStringLiteral("DELETE FROM uConnection"));

    // Two messages follow one another, first that the connection is not defined and then that
    // connecting failed, and each needs an answer.
    prompts.answerButton(IdOk).answerButton(IdOk);
    m_main->SelectKelvandar();
    QCOMPARE(prompts.texts(), (QStringList{QStringLiteral("Connections not defined"), kNoConnection}));
    // A reselection that fails does not fall back to the unit he had: the start-up menus return
    // and the user name is cleared.
    QCOMPARE(shownControls(m_main->menuBar()->actions()), kStartUpMenus);
    QVERIFY(gUserName.isEmpty());
}

void TestLogin::refreshReplacesTheRights()
{
    ScriptedPrompts prompts;
    start(QStringLiteral("101 ") + testsupport::encodedPassword(QStringLiteral("101"), QStringLiteral("1234")));
    // The starting point: mnuLog is not in this list, so its appearance further down comes from
    // the inserted right.
    QCOMPARE(shownControls(m_main->menuBar()->actions()), kDrafterMenus);
    // A connection of the test's own, held for the whole case and independent of
    // gCommonConnection.
    auto common = m_db->open(QStringLiteral("Common"));

    // A right granted meanwhile shows after "بازخواني دسترسي".
    common->exec(QStringLiteral("INSERT INTO uUserAccess (UserAccessSN, SystemLocationID, UserID, AccessID,"
                                " Enable, Ins, Upd, Del) SELECT ?, ?, ?, AccessSN, 1, 0, 0, 0 FROM uAccess"
                                " WHERE Name = 'mnuLog' AND SystemID = ?"),
                 {QVariant::fromValue(Key::parse(u"90.111").value()), QVariant::fromValue(Key::parse(u"1.111").value()),
                  101, QVariant::fromValue(Key::parse(u"1.111").value())});
    m_main->menuControl(QStringLiteral("mnuRefreshAccess"))->trigger();
    QVERIFY(shownControls(m_main->menuBar()->actions()).contains(QStringLiteral("mnuLog")));
    QVERIFY(!gCommonConnection); // open only while the refresh runs

    // A refresh that returns no rows leaves no rights at all.
    common->exec(QStringLiteral("DELETE FROM uUserAccess"));
    common->exec(QStringLiteral("DELETE FROM uGroupAccess"));
    // The rows of uUserAccess refer to uAccess through AccessID, so this table is emptied last.
    common->exec(QStringLiteral("DELETE FROM uAccess"));
    m_main->menuControl(QStringLiteral("mnuRefreshAccess"))->trigger();
    // Loaded without rows is different from not loaded: the rights count as known, and the ones
    // asked for below are 0.
    QVERIFY(mdlUserspj::AccessLoaded());
    QCOMPARE(mdlUserspj::GetAccessBits(QStringLiteral("tFilterName")), 0);
    QCOMPARE(mdlUserspj::GetAccessRight(QStringLiteral("mnuExit")), 0);
    // Even mnuExit is gone, just as for user 107, whose group has no rights.
    QCOMPARE(shownControls(m_main->menuBar()->actions()), QStringList());
    QCOMPARE(frmAccess::instance()->picGrid->model()->rowCount(), 0);
}

void TestLogin::loginMenuItemOnlyExplains()
{
    start();
    // Otherwise the form would open by itself, and the last check could not tell whether the menu
    // item had opened it.
    m_main->tmrFirstForm.stop();
    ScriptedPrompts prompts;
    prompts.answerButton(IdOk);
    m_main->mnuLogin->trigger();
    QCOMPARE(prompts.texts(), QStringList{QStringLiteral("اين منو بصورت موقت غيرفعال شده است")});
    QCOMPARE(prompts.prompts().at(0).title, QStringLiteral("توجه"));
    QVERIFY(!m_main->findChild<frmXLogin *>());
}

// The libraries a start and a login do not use stay unloaded, nor what they
// need in turn: PostgreSQL's client on a SQLite site, and those only an Excel
// or Word file needs. The program starts without them, and works on a
// machine where they are not installed until such a file is made.
void TestLogin::loginLoadsNoLibraryItDoesNotUse()
{
    // Opened first only to learn whether the system offers this file, then closed and opened again
    // after the login, because it lists what is mapped at the time of reading.
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly))
        QSKIP("the process's mapped libraries cannot be read here");
    maps.close();
    start();
    logInWithForm(QStringLiteral("101"), QStringLiteral("1234"));
    QVERIFY(gMainConnection);
    // Looked for as parts of each line. The leading slash ties a name to the start of the file
    // name, and without a version number at the end each installed version matches.
    QByteArrayList unused = {"/libxlsxwriter.so", "/libminizip.so", "/libfreexl.so"};
    // On a PostgreSQL site the client library is in use, so it is expected to be absent only with
    // SQLite.
    if (!m_db->isPostgres())
        unused << "/libpq.so";
    QVERIFY(maps.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = maps.readAll().split('\n');
    for (const QByteArray &line : lines)
        for (const QByteArray &library : unused)
            QVERIFY2(!line.contains(library), line.constData());
}

QTEST_MAIN(TestLogin)
#include "tst_login.moc"
