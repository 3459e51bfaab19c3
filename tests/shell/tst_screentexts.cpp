// What a user reads on the screens: the text check finds English
// identifiers as captions, keys, ungrouped amounts and unslashed dates on a
// planted window, and finds none on demo screens opened from the menu by the
// super user.

#include "support/MainWindowLogin.h"
#include "support/ScreenTextChecks.h"
#include "support/ScriptedPrompts.h"
#include "support/Session.h"
#include "support/TestDb.h"

#include "framework/Globals.h"
#include "platform/rowkit/Connection.h"
#include "reports/CReportMan.h"
#include "shell/mdiMain.h"

#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <QtTest>

using namespace testsupport;

namespace {

// Tries the screenchecks functions on single texts, on a small window whose list of faults is
// known in full, and on screens opened from the menu that must give none. The first two show that
// the checks notice what they should, which gives an empty list from the third its meaning. The
// database, the connection and the report manager live for the whole run, while m_window is set up
// and cleaned for each test. This site key is used both to open the connection and to clean up
// after a test.
const Key kTehranSite = Key::parse(u"0.101").value();

} // namespace

class TestScreenTexts : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void findsWhatUsersShouldNotRead_data();
    void findsWhatUsersShouldNotRead();
    void plantedWindow();
    void demoScreens_data();
    void demoScreens();

private:
    std::unique_ptr<TestDb> m_db;
    MainWindowLogin m_window;
    std::unique_ptr<reports::CReportMan> m_man;
};

void TestScreenTexts::initTestCase()
{
    mdiMain::ShowLoginFormHook = nullptr;
    mdiMain::DirectLoginHook = nullptr;
    // Done before the start info is written and any window opens, so that this run works with
    // settings under its own name.
    isolateSettings(QStringLiteral("tst_screentexts"));
    m_db = std::make_unique<TestDb>();
    QVERIFY(writeStartInfo(*m_db));
    // Opens the shared gMainConnection as user 55; closeMainConnection() ends it in
    // cleanupTestCase().
    QVERIFY2(openMainConnection(*m_db, 55, kTehranSite), qPrintable(gMainConnection->LastError()));
    m_man = std::make_unique<reports::CReportMan>();
    // The database is looked up at each call through this object, so the manager must not be used
    // once m_db is reset.
    m_man->mainDatabase = [this] { return &m_db->main(); };
    // The global only borrows the pointer; m_man remains the owner, and cleanupTestCase() has to
    // clear the global before deleting the manager.
    gReportMan = m_man.get();
}

void TestScreenTexts::cleanupTestCase()
{
    // The manager is deleted here only while the global still points to it. Otherwise release()
    // gives up ownership without deleting, and the reset() below does nothing.
    if (gReportMan == m_man.get())
        gReportMan = nullptr;
    else
        (void)m_man.release();
    m_man.reset();
    closeMainConnection();
    removeStartInfo();
    // Last, because both the report manager's callback and the main connection depend on this
    // database.
    m_db.reset();
}

void TestScreenTexts::init()
{
    m_window.init();
    // Follows m_window.init(), since it works on the window prepared there; the demo screens are
    // opened from these menus.
    m_window.superUserMenus();
}

void TestScreenTexts::cleanup()
{
    m_window.cleanup(*m_db, kTehranSite);
}

// The five flags are independent, as one text can fall under several checks: "14050818" is both an
// ungrouped number and a compact date.
void TestScreenTexts::findsWhatUsersShouldNotRead_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("identifier");
    QTest::addColumn<bool>("key");
    QTest::addColumn<bool>("ungrouped");
    QTest::addColumn<bool>("date");
    QTest::addColumn<bool>("numberedName");
    QTest::newRow("column name") << "DarkhastNo" << true << false << false << false << false;
    QTest::newRow("layout name") << "dsrDarkhastA4_" << true << false << false << false << false;
    QTest::newRow("persian caption") << "شماره درخواست" << false << false << false << false << false;
    QTest::newRow("number alone") << "1405" << false << false << true << false << false;
    QTest::newRow("key") << "52003.101" << false << true << true << false << false; // a key is told first
    QTest::newRow("key in a caption") << "شماره سيستم 68002.101" << false << true << false << false << false;
    QTest::newRow("grouped amount") << "120,000,000" << false << false << false << false << false;
    QTest::newRow("grouped amount with fraction") << "1,234.567" << false << false << false << false << false;
    QTest::newRow("amount") << "120000000" << false << false << true << false << false;
    QTest::newRow("amount with fraction") << "4500.5" << false << false << true << false << false;
    // Three digits have no thousands to separate, so 450 is fine as it stands, while 1405 above is
    // not.
    QTest::newRow("small amount") << "450" << false << false << false << false << false;
    QTest::newRow("compact date") << "14050818" << false << false << true << true << false;
    QTest::newRow("two-digit year") << "05/09/23" << false << false << false << true << false;
    QTest::newRow("slashed date") << "1405/09/23" << false << false << false << false << false;
    // Eight digits like a compact date, but month 13 and day 99 do not exist, so it counts just as
    // an ungrouped number.
    QTest::newRow("not a date") << "14051399" << false << false << true << false << false;
    // A date is found inside a longer text, while the ungrouped number check stays false because
    // the text as a whole is not a number.
    QTest::newRow("compact date inside a text")
        << "شماره فاكتور: 12 - 14050219" << false << false << false << true << false;
    QTest::newRow("user's number and name") << "104_زهرا محمدي" << false << false << false << false << true;
    QTest::newRow("a user's name") << "زهرا محمدي" << false << false << false << false << false;
    QTest::newRow("a code with an underscore") << "rpt_1" << true << false << false << false << false;
    QTest::newRow("slashed date inside a text")
        << "شماره فاكتور: 12 - 1405/02/19" << false << false << false << false << false;
}

// Each text goes through all five checks. QCOMPARE stops at the first mismatch, so a failing row
// may hide further differences.
void TestScreenTexts::findsWhatUsersShouldNotRead()
{
    QFETCH(QString, text);
    QFETCH(bool, identifier);
    QFETCH(bool, key);
    QFETCH(bool, ungrouped);
    QFETCH(bool, date);
    QFETCH(bool, numberedName);
    QCOMPARE(screenchecks::isIdentifier(text), identifier);
    QCOMPARE(screenchecks::showsKey(text), key);
    QCOMPARE(screenchecks::isUngroupedNumber(text), ungrouped);
    QCOMPARE(screenchecks::isCompactOrShortDate(text), date);
    QCOMPARE(screenchecks::isNumberedName(text), numberedName);
}

// Each kind of fault on a small window, named by its widget; what reads
// well next to it is not reported.
void TestScreenTexts::plantedWindow()
{
    // Has no parent at first; addSubWindow() below takes it over, and the area on the stack then
    // destroys the whole tree at the end of the test.
    auto *window = new QWidget;
    window->setObjectName(QStringLiteral("frmPlanted"));
    window->setWindowTitle(QStringLiteral("rptPublic"));
    // A plain red square, so the window has an icon but not the program's own, which must be
    // reported too.
    QPixmap foreign(16, 16);
    foreign.fill(Qt::red);
    window->setWindowIcon(QIcon(foreign));
    auto *layout = new QVBoxLayout(window);
    auto *english = new QLabel(QStringLiteral("Telephone"));
    english->setObjectName(QStringLiteral("lblEnglish"));
    // Left without an object name because nothing about it should be reported.
    auto *persian = new QLabel(QStringLiteral("تلفن"));
    auto *system = new QLabel(QStringLiteral("شماره سيستم 68002.101"));
    system->setObjectName(QStringLiteral("lblSystem"));
    // Has no object name either, so its fault is expected as "QPushButton in frmPlanted", named
    // after the window.
    auto *button = new QPushButton(QStringLiteral("cmdOK"));
    auto *keyBox = new QLineEdit(QStringLiteral("52003.101"));
    keyBox->setObjectName(QStringLiteral("txtKey"));
    auto *grid = new QTableWidget(2, 3);
    grid->setObjectName(QStringLiteral("grdLines"));
    grid->setHorizontalHeaderLabels({QStringLiteral("SalePrice"), QStringLiteral("مبلغ"), QStringLiteral("كد كالا")});
    // Filled row by row: "120000000" has index 1 and lands in row 0 under the amount header.
    // "120000" and "20010" land under the goods code header, where missing separators are no
    // fault.
    const QStringList cells{"1,200", "120000000", "120000", "2,500", "3,400,000", "20010"};
    for (int i = 0; i < cells.size(); ++i)
        grid->setItem(i / 3, i % 3, new QTableWidgetItem(cells.at(i)));
    // The list type is written out because the widgets have different pointer types and none could
    // be deduced. Adding them to the layout makes them children of the window.
    for (QWidget *w : std::initializer_list<QWidget *>{english, persian, system, button, keyBox, grid})
        layout->addWidget(w);
    QMdiArea area;
    QMdiSubWindow *sub = area.addSubWindow(window);
    area.show();
    sub->show();

    const QStringList faults = screenchecks::textFaults(window);
    const QStringList expected{
        "QWidget frmPlanted: window title \"rptPublic\" is an English identifier",
        "QWidget frmPlanted: the window does not carry the program's icon",
        "QLabel lblEnglish: label \"Telephone\" is an English identifier",
        "QLabel lblSystem: shows the key \"شماره سيستم 68002.101\"",
        "QPushButton in frmPlanted: button \"cmdOK\" is an English identifier",
        "QLineEdit txtKey: shows the key \"52003.101\"",
        "QTableWidget grdLines: column 0 header \"SalePrice\" is an English identifier",
        "QTableWidget grdLines row 0 column \"مبلغ\": \"120000000\" under \"مبلغ\" is not grouped",
    };
    // Looks for each expected text wherever it stands, so the order of the report does not matter;
    // a failure prints the full list found.
    for (const QString &e : expected)
        QVERIFY2(faults.contains(e), qPrintable(e + QStringLiteral("\nfound:\n") + faults.join(u'\n')));
    // The loop above proves that nothing is missing, and the equal count proves that nothing extra
    // was reported, such as the Persian label or a grouped amount.
    QCOMPARE(faults.size(), expected.size());
}

// Screens of the demo as the super user opens them: the cheque requests, a
// report and the mould plan.
void TestScreenTexts::demoScreens_data()
{
    QTest::addColumn<QString>("item");
    QTest::newRow("cheque requests") << QStringLiteral("mnuDarkhastCheck");
    QTest::newRow("supplier list report") << QStringLiteral("mnuRPeymankar");
    QTest::newRow("mould allocation") << QStringLiteral("mnuTakhsisGhaleb");
}

void TestScreenTexts::demoScreens()
{
    QFETCH(QString, item);
    // Created before the screen opens and kept to the end of the test, so that it covers prompts
    // raised while the screen loads.
    ScriptedPrompts prompts;
    QWidget *screen = m_window.open(item);
    QVERIFY2(screen, qPrintable(item));
    // Lets queued events run first, so that texts filled in after showing are checked as well.
    QCoreApplication::processEvents();
    const QStringList faults = screenchecks::textFaults(screen);
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
}

// Each test class has its own main(), so these sources build as separate test programs.
QTEST_MAIN(TestScreenTexts)
#include "tst_screentexts.moc"
