// The price-list screens offscreen as the demo users. Entry screen: the menu
// items each user reaches, a new list numbered in its year with rows saved
// or refused by their margin, the buttons and masks by status, stage and
// scope, sending into the chain, the amendment of a final list, the store
// server's own lists, and the stores' taxable flag. Cartable: the stage
// buttons by stage, the road of a list from stage 10 to final and its
// amendment as the users of each stage, the gain or loss on the national
// stock with its row colour and sum, the temporary-only filter and the quick
// send. Stage editors: a stage and its users. Amendment permits: a new one
// by its issuer, a used one read-only.

#include "db/Decimal.h"
#include "framework/CXDataView.h"
#include "framework/Globals.h"
#include "framework/ShamsiD.h"
#include "framework/mdlTemplate.h"
#include "platform/os/Clock.h"
#include "platform/os/SiteSettings.h"
#include "platform/rowkit/Connection.h"
#include "shell/mdiMain.h"
#include "shell/mdlUserspj.h"
#include "suppliers/screens/frmGharardadKartable.h"
#include "suppliers/screens/frmGharardadPos.h"
#include "suppliers/screens/frmMojavezGharardad.h"
#include "suppliers/screens/frmStatus.h"
#include "suppliers/screens/frmStatusChanges.h"
#include "support/GridReading.h"
#include "support/MainWindowLogin.h"
#include "support/ScriptedPrompts.h"
#include "support/Session.h"
#include "support/TestDb.h"
#include "support/TestTables.h"

#include <QCheckBox>
#include <QPushButton>
#include <QScopeGuard>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// The text must be a well-formed key, because the parse result is unwrapped on the spot. It takes
// the literals of the tests and keys the screens or fixtureList have given back.
Key key(QStringView text)
{
    return Key::parse(text).value();
}
// Keys go into fields and SQL parameters as a Key inside a QVariant, not as text, so stored keys
// are set and compared by type.
QVariant kv(QStringView text)
{
    return QVariant::fromValue(key(text));
}

// The main connection is opened for this site, and the clean-up after each test is given the same
// one.
const Key kTehranSite = key(u"0.101");
// The question the tests expect from sending into the chain, changing the taxable flag and the
// quick send to the stores.
const QString kSure = QStringLiteral("آيا مطمئن هستيد؟");

// Demo lists: 1 final and amended, 2 consignment for two stores at stage 20,
// 3 booth not sent, 4 final with an unused permit (5 is the amendment of 1).
const QString kAmendedFinal = QStringLiteral("1.101"), kTwoStores = QStringLiteral("2.101"),
              kNotSent = QStringLiteral("3.101"), kFinalWithPermit = QStringLiteral("4.101");

} // namespace

// QtTest runs the slots in the order they are declared, and all of them write to the one database
// opened in initTestCase. The order therefore matters: stageEditors expects exactly three stages,
// while chainOfOneStage adds one and so stands last. A new test should put back the demo rows it
// changes or use lists of its own from fixtureList.
class TestPriceListScreens : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void menuItems_data();
    void menuItems();
    void showingRules_data();
    void showingRules();
    void newListWithRows_data();
    void newListWithRows();
    void aGoodsOncePerList();
    void rentOnlyForBooths_data();
    void rentOnlyForBooths();
    void sendingIntoTheChain();
    void amendingAFinalList_data();
    void amendingAFinalList();
    void storeServerListsItsOwn();
    void taxableFlag();
    void rowColumnsCaptioned_data();
    void rowColumnsCaptioned();
    void cartableStageButtons_data();
    void cartableStageButtons();
    void cartableRoadToFinalAndAmendment();
    void cartableGainOnNationalStock();
    void cartableTemporaryOnlyAndQuickSend();
    void stageEditors();
    void stageUserChangedInTheGrid_data();
    void stageUserChangedInTheGrid();
    void amendmentPermits();
    void chainOfOneStage();

private:
    // The entry screen with its date filter opened wide, or null when the menu item gives no such
    // screen; callers check the pointer before using it.
    frmGharardadPos *openScreen();
    // Reads one scalar as a number, so it also serves for single values such as GharardadNO,
    // Vaziyat and IsTaxable.
    int count(const QString &sql, const QVariantList &params = {});
    // A temporary firm-purchase list of 1420 made on the screen; its key.
    QString newList(frmGharardadPos *s);
    // A list put in directly: temporary at `stage` (empty: none) or final,
    // of supplier 6.101 from `azDate`, with rows of goods:salePrice; its key.
    QString fixtureList(const QString &stage, int vaziyat, const QString &azDate, const QList<QPair<int, int>> &rows);
    // The cartable with the same wide date filter, or null; it opens for whoever is logged in at
    // that moment.
    frmGharardadKartable *openCartable();
    // Number of fixture lists made so far. It is never reset, so keys and list numbers stay unique
    // across tests and data rows.
    int m_fixture = 0;

    // Held by pointer so that cleanupTestCase can destroy it at a chosen moment, after the main
    // connection is closed.
    std::unique_ptr<testsupport::TestDb> m_db;
    testsupport::MainWindowLogin m_window;
    // Holds the site settings file for the run; the directory goes with this object.
    QTemporaryDir m_siteDir;
};

void TestPriceListScreens::initTestCase()
{
    mdiMain::ShowLoginFormHook = nullptr;
    mdiMain::DirectLoginHook = nullptr;
    testsupport::isolateSettings(QStringLiteral("tst_pricelistscreens"));
    // Points the site settings at a file in the temporary directory. storeServerListsItsOwn later
    // writes to this same path, so it must be set before that test runs.
    os::SiteSettings::setPath(m_siteDir.filePath(QStringLiteral("Kelvandar.site.ini")));
    m_db = std::make_unique<testsupport::TestDb>();
    QVERIFY(testsupport::writeStartInfo(*m_db));
    // User 55 is the user of the main connection, so a test that never calls loginAs acts as 55.
    QVERIFY2(testsupport::openMainConnection(*m_db, 55, kTehranSite), qPrintable(gMainConnection->LastError()));
    // Several expected values hang on this day: the list dates 14200122 and 14201230, the 1420
    // number series and the permit date. Moving the clock means changing those checks too.
    os::Clock::setFakeNow(QDateTime(QDate(2041, 4, 10), QTime(10, 0))); // 1420/01/22
}

void TestPriceListScreens::cleanupTestCase()
{
    os::Clock::setFakeNow({});
    // Taken down in the reverse order of the set-up: the connection closes first and the database
    // behind it is destroyed last.
    testsupport::closeMainConnection();
    testsupport::removeStartInfo();
    m_db.reset();
}

// Runs before every test and every data row. cartableRoadToFinalAndAmendment also calls it by
// hand, to change users within one test.
void TestPriceListScreens::init()
{
    m_window.init();
}

// The counterpart of init, likewise run after every data row. It gets the database and the site
// because the next test starts again from the same main connection.
void TestPriceListScreens::cleanup()
{
    m_window.cleanup(*m_db, kTehranSite);
}

// Goes through the menu item as a user would, so it needs a login that reaches mnuGharardad. The
// cast gives null for a missing screen or one of another class.
frmGharardadPos *TestPriceListScreens::openScreen()
{
    auto *s = qobject_cast<frmGharardadPos *>(m_window.open(QStringLiteral("mnuGharardad")));
    if (s) {
        // Every list, not only this month's.
        s->txtDate->SetDateString(QStringLiteral("13900101"));
        // The date is set from code, so the filter is applied explicitly afterwards. 1390/01/01
        // lies before every fixture date in these tests, the earliest being in 1395.
        s->applyFilter();
    }
    return s;
}

// A null QVariant converts to 0, so an expected 0 cannot tell an empty result from a stored zero.
int TestPriceListScreens::count(const QString &sql, const QVariantList &params)
{
    return m_db->main().scalar(sql, params).toInt();
}

// Fills in only the description, the type and the supplier. Number, dates, version and user are
// left to the screen, and newListWithRows checks them. An empty string means that AddNew or Save
// failed.
QString TestPriceListScreens::newList(frmGharardadPos *s)
{
    CXDataView *h = s->dvGharardad;
    if (!h->AddNew())
        return {};
    rowkit::FieldCollection &f = h->Fields();
    f(QStringLiteral("Sharh"))->SetText(QStringLiteral("مصوبه آزمايشي صفحه"));
    // 1.111 is the firm purchase type, whose rows carry prices and the margin that newListWithRows
    // works with.
    f(QStringLiteral("NoeGharardadID"))->SetValue(kv(u"1.111"));
    f(QStringLiteral("TarafeGharardadID"))->SetValue(kv(u"3.101"));
    if (!h->Save())
        return {};
    // The saved row is still the current one, which is how the caller gets the key and can go
    // straight on to add rows to it.
    return h->CurrentKey();
}

void TestPriceListScreens::menuItems_data()
{
    QTest::addColumn<int>("user");
    QTest::addColumn<QStringList>("reached");

    // The data rows below pick from this list by position: 0 is the entry screen, 1 the cartable
    // and 4 the permits. Keep the order when adding an item.
    const QStringList all{QStringLiteral("mnuGharardad"), QStringLiteral("mnuGharardadKartable"),
                          QStringLiteral("mnuStatus"), QStringLiteral("mnuStatusChanges"),
                          QStringLiteral("mnuMojavezGharardad")};
    QTest::newRow("super user") << 55 << all;
    QTest::newRow("procurement expert") << 104 << QStringList{all.at(0), all.at(1)};
    QTest::newRow("confirmer: cartable only") << 102 << QStringList{all.at(1)};
    QTest::newRow("approver: cartable and permits") << 103 << QStringList{all.at(1), all.at(4)};
    QTest::newRow("no rights") << 107 << QStringList{};
}

// Checks each item both ways: one in the list must be reachable, enabled and open its own screen,
// and one outside it must not be reachable at all.
void TestPriceListScreens::menuItems()
{
    QFETCH(int, user);
    QFETCH(QStringList, reached);

    // User 55 already belongs to the main connection, so only the menus are set up; the others log
    // in first.
    if (user == 55) {
        m_window.superUserMenus();
    } else {
        m_window.loginAs(user);
    }
    const struct {
        const char *item;
        const QMetaObject *screen;
    } items[] = {{"mnuGharardad", &frmGharardadPos::staticMetaObject},
                 {"mnuGharardadKartable", &frmGharardadKartable::staticMetaObject},
                 {"mnuStatus", &frmStatus::staticMetaObject},
                 {"mnuStatusChanges", &frmStatusChanges::staticMetaObject},
                 {"mnuMojavezGharardad", &frmMojavezGharardad::staticMetaObject}};
    for (const auto &i : items) {
        const QString item = QString::fromLatin1(i.item);
        // Compared before the skip below, so an item that is reachable without being listed fails
        // here.
        QCOMPARE(testsupport::menuItemReachable(m_window.main(), item), reached.contains(item));
        if (!reached.contains(item))
            continue;
        QVERIFY2(m_window.main().menuControl(item)->isEnabled(), i.item);
        QWidget *screen = m_window.open(item);
        // Compares the exact class, so a screen derived from the expected one would not pass.
        QVERIFY2(screen && screen->metaObject() == i.screen, i.item);
        screen->close();
    }
}

// The masks are sets of access bits: 15 has all four low bits set and 8 only the highest of them.
// A final list expects 8 on both grids, and a temporary national list expects 15 on its rows but 8
// on its stores.
void TestPriceListScreens::showingRules_data()
{
    QTest::addColumn<QString>("list");
    QTest::addColumn<bool>("deletable");
    QTest::addColumn<bool>("sendable");      // send and the discount mark
    QTest::addColumn<bool>("rowsDeletable"); // delete-all
    QTest::addColumn<bool>("fromExcel");
    QTest::addColumn<int>("rowsMask");
    QTest::addColumn<int>("storesMask");

    QTest::newRow("final") << kAmendedFinal << false << false << false << false << 8 << 8;
    QTest::newRow("temporary in the chain, two stores") << kTwoStores << true << false << true << true << 15 << 15;
    QTest::newRow("temporary national, not sent") << kNotSent << true << true << true << true << 15 << 8;
    // A type the sheet import has no columns for ("قرارداد توليد").
    QTest::newRow("temporary of a type the import cannot read")
        << "type 4.111" << true << true << true << false << 15 << 8;
}

void TestPriceListScreens::showingRules()
{
    QFETCH(QString, list);
    QFETCH(bool, deletable);
    QFETCH(bool, sendable);
    QFETCH(bool, rowsDeletable);
    QFETCH(bool, fromExcel);
    QFETCH(int, rowsMask);
    QFETCH(int, storesMask);

    // "type 4.111" gives type 4.111 through mid(5). fixtureList makes firm purchase lists, so the
    // type is changed by an update afterwards, and all of it happens before the screen opens and
    // reads the lists.
    if (list.startsWith(u"type ")) {
        const QString type = list.mid(5);
        // The empty stage stores a null StatusId, so the list counts as not sent and its send
        // button is expected to be on.
        list = fixtureList(QString(), 1, QStringLiteral("13950101"), {});
        m_db->main().exec(QStringLiteral("UPDATE tGharardad SET NoeGharardadID = ? WHERE GharardadSN = ?"),
                          {kv(type), kv(list)});
    }
    m_window.loginAs(104);
    frmGharardadPos *s = openScreen();
    QVERIFY(s);
    s->dvGharardad->SetCurrentKey(list);
    // Makes sure the list was really found and is current; otherwise the checks below would read
    // the state of another row.
    QCOMPARE(s->dvGharardad->CurrentKey(), list);
    QCOMPARE(s->dvGharardad->CommandEnabled(rowkit::cmdDelete), deletable);
    QCOMPARE(s->cmdSendToKartable->isEnabled(), sendable);
    QCOMPARE(s->cmdvDiscount->isEnabled(), sendable);
    QCOMPARE(s->CmdDeleteAll->isEnabled(), rowsDeletable);
    // Rows come from Excel into a temporary list of a type the import reads.
    QCOMPARE(s->cmdFromExcel->isEnabled(), fromExcel);
    // The button is never hidden by these rules: it stays in view even for the final list, where
    // it is disabled.
    QVERIFY(s->cmdFromExcel->isVisible());
    QCOMPARE(s->DvGharardadHa->DataView()->EffectiveAccess(), rowsMask);
    QCOMPARE(s->dvKelvandar->DataView()->EffectiveAccess(), storesMask);

    // Only the fourth data row comes in here, with no import but deletable rows. The final list
    // has no import either, but its rows are not deletable, so it goes on to the column check.
    if (!fromExcel && rowsDeletable) {
        s->close();
        return; // another type leaves the columns as they were
    }
    // Columns by type: a firm purchase list shows prices and the margin, a
    // consignment or booth list the percentages.
    const bool firm = list == kAmendedFinal;
    // Only the hidden ones of the three named columns are compared. The final list must hide
    // PricePercent alone; the consignment and booth lists must hide Price and Margin and show
    // PricePercent.
    QCOMPARE(
        testsupport::hiddenColumns(s->DvGharardadHa->FlexGrid(),
                                   {QStringLiteral("Price"), QStringLiteral("Margin"), QStringLiteral("PricePercent")}),
        (firm ? QStringList{QStringLiteral("PricePercent")}
              : QStringList{QStringLiteral("Price"), QStringLiteral("Margin")}));
    s->close();
}

// The margin is the profit as a share of the consumer price. With a net price of 1040, a price of
// 1200 gives (1200 - 1040) / 1200 = 13.33 percent, which is above both limits and is saved without
// a word.
void TestPriceListScreens::newListWithRows_data()
{
    QTest::addColumn<QString>("salePrice");
    QTest::addColumn<int>("answer");      // to the warning; 0: none asked
    QTest::addColumn<QString>("message"); // what the save shows; empty: nothing
    QTest::addColumn<bool>("saved");

    // Net price 1000 - 50 + 90 = 1040; the demo refuses below 5 and asks below 10.
    QTest::newRow("13.33 passes") << "1200" << 0 << "" << true;
    // (1100 - 1040) / 1100 = 5.45 percent lies between the two limits, so the user decides.
    // Measured on the net price it would be 5.77, so the row name also tells which base is used.
    QTest::newRow("5.45 asked, yes") << "1100" << int(rowkit::Prompts::IdYes)
                                     << "حاشيه سود اين كالا كمتراز 10 است آيا ادامه مي دهيد؟" << true;
    QTest::newRow("5.45 asked, no") << "1100" << int(rowkit::Prompts::IdNo)
                                    << "حاشيه سود اين كالا كمتراز 10 است آيا ادامه مي دهيد؟" << false;
    // (1090 - 1040) / 1090 = 4.59 percent is below 5: a plain message to acknowledge, with no way
    // to go on.
    QTest::newRow("4.59 refused") << "1090" << int(rowkit::Prompts::IdOk) << "حاشيه سود اين كالا كمتر از 5 است"
                                  << false;
    // A margin on a price of 0 would divide by zero; the case has a message of its own instead of
    // the one for a low margin.
    QTest::newRow("no consumer price") << "0" << int(rowkit::Prompts::IdOk) << "قيمت مصرف كننده اين كالا وارد نشده است"
                                       << false;
}

// One pass through the entry screen: a new list, the values it is given by itself, then one row
// whose save passes, asks or is refused.
void TestPriceListScreens::newListWithRows()
{
    QFETCH(QString, salePrice);
    QFETCH(int, answer);
    QFETCH(QString, message);
    QFETCH(bool, saved);

    m_window.loginAs(104);
    frmGharardadPos *s = openScreen();
    QVERIFY(s);
    // Counted before the new list exists, because the expected number is the start of the series
    // plus the lists already in it. With three lists in 1420 the new one would be 20100003.
    // Fixture lists are dated in the 1390s and do not count.
    const int before = count(QStringLiteral("SELECT COUNT(*) FROM tGharardad WHERE AzDate LIKE '1420%'"));
    const QString list = newList(s);
    QVERIFY(!list.isEmpty());
    // The year's series: 1420 starts at 20100000.
    QCOMPARE(count(QStringLiteral("SELECT GharardadNO FROM tGharardad WHERE GharardadSN = ?"), {kv(list)}),
             20100000 + before);
    // A new list runs from today to the last day of its year. 1420 is a leap year in the Persian
    // calendar, so that is 12/30 and not 12/29.
    QCOMPARE(
        count(QStringLiteral("SELECT COUNT(*) FROM tGharardad WHERE GharardadSN = ? AND Vaziyat = 1"
                             " AND StatusId IS NULL AND Version = 1 AND AzDate = '14200122' AND TaDate = '14201230'"
                             " AND iUserid = 104"),
              {kv(list)}),
        1);
    // Sending is on before there are any rows; the press itself is what turns an empty list down,
    // as sendingIntoTheChain shows.
    QVERIFY(s->cmdSendToKartable->isEnabled());

    CXDataView *rows = s->DvGharardadHa;
    QVERIFY(rows->AddNew());
    rowkit::FieldCollection &f = rows->Fields();
    f(QStringLiteral("KalaID"))->SetValue(kv(u"1.101"));
    f(QStringLiteral("Price"))->SetText(QStringLiteral("1000"));
    f(QStringLiteral("Discount"))->SetText(QStringLiteral("50"));
    f(QStringLiteral("Vat"))->SetText(QStringLiteral("90"));
    f(QStringLiteral("SalePrice"))->SetText(salePrice);
    {
        testsupport::ScriptedPrompts prompts;
        // The answer is queued before the save because the prompt comes up inside that call. With
        // 0 nothing is queued, and the empty text list below proves that nothing was asked.
        if (answer)
            prompts.answerButton(answer);
        QCOMPARE(rows->Save(), saved);
        QCOMPARE(prompts.texts(), message.isEmpty() ? QStringList() : QStringList{message});
    }
    // A refused save leaves the new row in editing, so it has to be dropped before the screen can
    // close.
    if (!saved)
        QVERIFY(rows->Abort());
    // The flag doubles as the expected row count: 1 when saved, 0 when refused or answered with
    // No.
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM tGharardadHa WHERE GharardadId = ?"), {kv(list)}), int(saved));
    if (saved) {
        // The grid's net price is the check's.
        QCOMPARE(Decimal::fromVariantOrZero(rows->CurrentRecord().value(u"FinalPrice")), Decimal::fromWhole(1040));
        // The type is kept once the list has a row.
        QVERIFY(s->dvGharardad->Edit());
        // The lock is read from the field while the list is being edited; the abort that follows
        // leaves the list as it was.
        QVERIFY(s->dvGharardad->Fields()(QStringLiteral("NoeGharardadID"))->LockUpdate());
        QVERIFY(s->dvGharardad->Abort());
    }
    s->close();
}

// The goods a list holds cannot be given a second row.
void TestPriceListScreens::aGoodsOncePerList()
{
    m_window.loginAs(104);
    frmGharardadPos *s = openScreen();
    QVERIFY(s);
    const QString list = newList(s);
    QVERIFY(!list.isEmpty());
    CXDataView *rows = s->DvGharardadHa;
    // The first row is saved, the second is refused as a repeat, and the third shows that the grid
    // still takes other goods after the refusal and the abort.
    const char *const goodsOfRows[] = {"1.101", "1.101", "2.101"};
    for (int i = 0; i < 3; ++i) {
        const char *goods = goodsOfRows[i];
        QVERIFY(rows->AddNew());
        rowkit::FieldCollection &f = rows->Fields();
        f(QStringLiteral("KalaID"))->SetValue(kv(QString::fromLatin1(goods)));
        f(QStringLiteral("Price"))->SetText(QStringLiteral("1000"));
        // Against a price of 1000 this leaves a margin of 500 / 1500, or 33.3 percent, so no
        // margin question mixes with the message about repeated goods.
        f(QStringLiteral("SalePrice"))->SetText(QStringLiteral("1500"));
        testsupport::ScriptedPrompts prompts;
        // Queued in every round, though only the repeat is expected to use it. A prompt in another
        // round then shows up as a failed save instead of blocking the test.
        prompts.answerButton(rowkit::Prompts::IdOk);
        const bool again = i == 1; // the goods of the first row again
        QCOMPARE(rows->Save(), !again);
        if (again) {
            QCOMPARE(
                prompts.texts(),
                QStringList{QStringLiteral("اين كالا در اين قرارداد ثبت شده است؛ هر كالا يك بار در قرارداد مي آيد")});
            QVERIFY(rows->Abort());
        }
    }
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM tGharardadHa WHERE GharardadId = ?"), {kv(list)}), 2);
    s->close();
}

void TestPriceListScreens::rentOnlyForBooths_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<bool>("booth");

    QTest::newRow("firm purchase") << "1.111" << false;
    QTest::newRow("consignment") << "2.111" << false;
    QTest::newRow("booth") << "3.111" << true;
}

// The rent is typed before the type is chosen, so the test sees both the field being closed and
// the amount already in it being cleared.
void TestPriceListScreens::rentOnlyForBooths()
{
    QFETCH(QString, type);
    QFETCH(bool, booth);

    frmGharardadPos *s = openScreen();
    QVERIFY(s);
    CXDataView *h = s->dvGharardad;
    QVERIFY(h->AddNew());
    rowkit::Field *hire = h->Fields()(QStringLiteral("HireAmount"));
    hire->SetText(QStringLiteral("5000"));
    // No type yet: the rent is open.
    QVERIFY(hire->Component()->isEnabled());
    h->Fields()(QStringLiteral("NoeGharardadID"))->SetValue(kv(type));
    QCOMPARE(hire->Component()->isEnabled(), booth);
    // For a type other than a booth the typed 5000 must be gone. A null value reads as zero here,
    // so either an empty or a zero rent passes.
    QCOMPARE(Decimal::fromVariantOrZero(hire->Value()), booth ? Decimal::fromWhole(5000) : Decimal());
    QVERIFY(h->Abort());
    s->close();
}

// The same button pressed three times: without rows, with a row and No, and with Yes. The stage
// and the Cycle entries show which of the presses did something.
void TestPriceListScreens::sendingIntoTheChain()
{
    m_window.loginAs(104);
    frmGharardadPos *s = openScreen();
    QVERIFY(s);
    const QString list = newList(s);
    QVERIFY(!list.isEmpty());
    {
        // Without rows nothing is asked and nothing sent.
        testsupport::ScriptedPrompts prompts;
        prompts.answerButton(rowkit::Prompts::IdOk);
        s->cmdSendToKartable->click();
        // The complaint about missing rows is the only text, so the confirmation question was not
        // reached.
        QCOMPARE(prompts.texts(), QStringList{QStringLiteral("رديفهاي اين قرارداد تعريف نشده اند.")});
    }
    QCOMPARE(
        count(QStringLiteral("SELECT COUNT(*) FROM tGharardad WHERE GharardadSN = ? AND StatusId IS NULL"), {kv(list)}),
        1);
    QVERIFY(s->DvGharardadHa->AddNew());
    rowkit::FieldCollection &f = s->DvGharardadHa->Fields();
    f(QStringLiteral("KalaID"))->SetValue(kv(u"2.101"));
    f(QStringLiteral("Price"))->SetText(QStringLiteral("100"));
    // The margin is (200 - 100) / 200 = 50 percent, so this save asks nothing and needs no
    // scripted answer.
    f(QStringLiteral("SalePrice"))->SetText(QStringLiteral("200"));
    QVERIFY(s->DvGharardadHa->Save());
    {
        testsupport::ScriptedPrompts prompts;
        prompts.answerButton(rowkit::Prompts::IdNo);
        s->cmdSendToKartable->click();
        prompts.answerButton(rowkit::Prompts::IdYes);
        s->cmdSendToKartable->click();
        // Two questions also prove that No left the list unsent: a sent list has the button off,
        // and a click on a disabled button does nothing.
        QCOMPARE(prompts.texts(), (QStringList{kSure, kSure}));
    }
    // The first stage (code 10), once: the button is off afterwards.
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM tGharardad WHERE GharardadSN = ? AND StatusId = ?"),
                   {kv(list), kv(u"1.101")}),
             1);
    // One entry for the Yes; neither the refused press nor the No has left any.
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM Cycle WHERE GharardadID = ?"), {kv(list)}), 1);
    // The list remains current after sending, so the button checks below are about this list.
    QCOMPARE(s->dvGharardad->CurrentKey(), list);
    QVERIFY(!s->cmdSendToKartable->isEnabled());
    QVERIFY(!s->cmdvDiscount->isEnabled());
    QVERIFY(s->CmdDeleteAll->isEnabled());
    s->close();
}

// The No row must stay ahead of the last one. Both use the same list, and once it has been amended
// the expected 0 copies can no longer hold.
void TestPriceListScreens::amendingAFinalList_data()
{
    QTest::addColumn<QString>("list");
    QTest::addColumn<int>("answer");
    QTest::addColumn<QString>("message"); // after Yes; empty: No was answered
    QTest::addColumn<int>("copies");      // amendments of the list afterwards

    QTest::newRow("no") << kFinalWithPermit << int(rowkit::Prompts::IdNo) << "" << 0;
    QTest::newRow("already amended") << kAmendedFinal << int(rowkit::Prompts::IdYes)
                                     << "براي اين قرارداد قبلاً اصلاحيه صادر شده است." << 1;
    QTest::newRow("amended") << kFinalWithPermit << int(rowkit::Prompts::IdYes) << "اصلاحيه قرارداد با موفقيت انجام شد"
                             << 1;
}

// Starting an edit on a final list is what brings up the offer to amend it. Edit() therefore
// returns false in all three cases, even when the amendment is made.
void TestPriceListScreens::amendingAFinalList()
{
    QFETCH(QString, list);
    QFETCH(int, answer);
    QFETCH(QString, message);
    QFETCH(int, copies);

    m_window.loginAs(104);
    frmGharardadPos *s = openScreen();
    QVERIFY(s);
    s->dvGharardad->SetCurrentKey(list);
    QCOMPARE(s->dvGharardad->CurrentKey(), list);
    const QString question = QStringLiteral("اين قرارداد در وضعيت نهايي مي باشد") + u'\n'
        + QStringLiteral("آيا براي صدور قرارداد اصلاحي مطمئن هستيد؟");
    {
        testsupport::ScriptedPrompts prompts;
        prompts.answerButton(answer);
        // A second box follows only after Yes, reporting either success or an earlier amendment,
        // so only then is a second answer queued.
        if (!message.isEmpty())
            prompts.answerButton(rowkit::Prompts::IdOk);
        QVERIFY(!s->dvGharardad->Edit());
        QCOMPARE(prompts.texts(), (message.isEmpty() ? QStringList{question} : QStringList{question, message}));
    }
    // The edit itself never starts; the final list stays as it was.
    QCOMPARE(s->dvGharardad->State(), int(rowkit::stBrowse));
    // Amendments point to their original through ParentId. The already amended list keeps its one
    // demo amendment and gets no second.
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM tGharardad WHERE ParentId = ?"), {kv(list)}), copies);
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM tGharardad WHERE GharardadSN = ? AND Vaziyat = 2"), {kv(list)}),
             1);
    // The remaining checks are for the data row that really makes an amendment.
    if (list == kFinalWithPermit && copies == 1) {
        // The copy starts again as a temporary list that has not been sent, one version above its
        // original.
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM tGharardad WHERE ParentId = ? AND Version = 2"
                                      " AND Vaziyat = 1 AND StatusId IS NULL"),
                       {kv(list)}),
                 1);
        // The permit waiting for this list is now used up: it carries the date and the user of the
        // amendment.
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM AutomaticDemandsEdits WHERE GharardadId = ?"
                                      " AND EditDate <> '' AND EditUserId = 104"),
                       {kv(list)}),
                 1);
    }
    s->close();
}

// Turns this workstation into a store's server for one opening of the screen, reads what is
// listed, and puts the settings back before checking anything.
void TestPriceListScreens::storeServerListsItsOwn()
{
    // This workstation's server is a store's, not the central one.
    {
        // The block ends the life of the QSettings object, which writes the value to the file
        // before the screen opens and reads it.
        QSettings site(os::SiteSettings::path(), QSettings::IniFormat);
        site.setValue(QStringLiteral("PriceLists/CentralServer"), QStringLiteral("central-db.example"));
    }
    // A store is tied to its server by the name in res1f. Giving store 31.101 the name of the
    // server in use makes this workstation that store's own.
    m_db->main().exec(QStringLiteral("UPDATE tKelvandar SET res1f = ? WHERE KelvandarSN = ?"),
                      {gMainConnection->SQLServerName(), kv(u"31.101")});
    frmGharardadPos *s = openScreen();
    QVERIFY(s);
    // Only kept here and compared later. A failing QCOMPARE returns at once and would leave the
    // changed settings and store behind for the following tests.
    const int shown = s->dvGharardad->DataRows();
    {
        QSettings site(os::SiteSettings::path(), QSettings::IniFormat);
        site.remove(QStringLiteral("PriceLists/CentralServer"));
    }
    // The name the demo store had before, written back as a literal.
    m_db->main().exec(QStringLiteral("UPDATE tKelvandar SET res1f = ? WHERE KelvandarSN = ?"),
                      {QStringLiteral("pos-vanak"), kv(u"31.101")});
    // One list remains, the consignment list made for two stores.
    QCOMPARE(shown, 1);
    QCOMPARE(s->dvGharardad->CurrentKey(), kTwoStores);
    // Central again: every list.
    s->applyFilter();
    // Even the central server does not show production lists, so the count leaves them out as
    // well.
    QCOMPARE(s->dvGharardad->DataRows(),
             count(QStringLiteral("SELECT COUNT(*) FROM tGharardad WHERE IsProduction = 0")));
    s->close();
}

void TestPriceListScreens::taxableFlag()
{
    m_window.loginAs(104);
    frmGharardadPos *s = openScreen();
    QVERIFY(s);
    s->dvGharardad->SetCurrentKey(kAmendedFinal);
    CXDataView *rows = s->DvGharardadHa;
    QVERIFY(rows->DataRows() > 0);
    const QVariant goods = rows->CurrentRecord().value(u"KalaID");
    // Reads the database afresh at each call, so the check after the click sees the stored flag
    // and not what the screen shows.
    const auto stored = [&] {
        return count(QStringLiteral("SELECT IsTaxable FROM Pos.Product WHERE ProductId = ?"), {goods});
    };
    const int before = stored();
    // The caption names the state the press will set, not the present one: a taxable product
    // offers "غير مشمول" and a product that is not taxable offers "مشمول ماليات".
    QCOMPARE(s->cmdMashmool->text(), before ? QStringLiteral("غير مشمول") : QStringLiteral("مشمول ماليات"));
    {
        testsupport::ScriptedPrompts prompts;
        prompts.answerButton(rowkit::Prompts::IdYes);
        s->cmdMashmool->click();
        QCOMPARE(prompts.texts(), QStringList{kSure});
    }
    // The flag is 0 or 1, so 1 - before is the flipped value whichever state the demo product
    // starts in.
    QCOMPARE(stored(), 1 - before);
    QCOMPARE(s->cmdMashmool->text(), before ? QStringLiteral("مشمول ماليات") : QStringLiteral("غير مشمول"));
    s->close();
}

// Every column the rows grid shows reads its caption, never the column's
// name, on both screens that list the rows.
void TestPriceListScreens::rowColumnsCaptioned_data()
{
    QTest::addColumn<QString>("item");
    QTest::newRow("entry screen") << "mnuGharardad";
    QTest::newRow("cartable") << "mnuGharardadKartable";
}

void TestPriceListScreens::rowColumnsCaptioned()
{
    QFETCH(QString, item);
    m_window.superUserMenus();
    QWidget *screen = m_window.open(item);
    QVERIFY(screen);
    // Both screens call their rows view DvGharardadHa, but they are separate classes, so the cast
    // follows the menu item.
    CXDataView *rows = item == u"mnuGharardad" ? qobject_cast<frmGharardadPos *>(screen)->DvGharardadHa
                                               : qobject_cast<frmGharardadKartable *>(screen)->DvGharardadHa;
    rowkit::Grid *g = rows->FlexGrid();
    QStringList uncaptioned;
    int shown = 0;
    for (int c = g->FixedCols(); c < g->Cols(); ++c) {
        if (g->ColHidden(c))
            continue;
        ++shown;
        const QString heading = g->TextMatrix(0, c).trimmed();
        // Compared without regard to case, so a heading "price" over the column Price counts as
        // having no caption.
        if (heading.isEmpty() || heading.compare(g->ColKey(c), Qt::CaseInsensitive) == 0)
            uncaptioned << g->ColKey(c);
    }
    // Guards against passing for nothing: a grid without visible columns would have no column
    // lacking a caption either.
    QVERIFY(shown > 5);
    // Comparing the whole list names all the offending columns in one failure.
    QCOMPARE(uncaptioned, QStringList());
    screen->close();
}

// Writes straight to the tables, so none of the screen's checks or defaults apply and a list can
// start at any stage or already final. Each test takes goods of its own, so a price in one fixture
// does not become the previous price in another.
QString TestPriceListScreens::fixtureList(const QString &stage, int vaziyat, const QString &azDate,
                                          const QList<QPair<int, int>> &rows)
{
    // Keys counted down, and numbers outside every year's series: the
    // copies the procedures make take the next key and number up.
    const int n = ++m_fixture;
    // The first list gets key 899.999 and number 501, the second 898.999 and 502.
    const QString sn = QStringLiteral("%1.999").arg(900 - n);
    db::Database &d = m_db->main();
    // The end date is 12/29 of the starting year, a day that exists in leap years and others
    // alike. An empty stage is stored as null, meaning not sent.
    d.exec(QStringLiteral("INSERT INTO tGharardad (GharardadSN, GharardadNO, Sharh, NoeGharardadID, TarafeGharardadID,"
                          " AzDate, TaDate, LimitId, StatusId, Vaziyat) VALUES (?, ?, 'fixture', ?, ?, ?, ?, ?, ?, ?)"),
           {kv(sn), 500 + n, kv(u"1.111"), kv(u"6.101"), azDate, azDate.left(4) + QStringLiteral("1229"), kv(u"1.101"),
            stage.isEmpty() ? QVariant() : kv(stage), vaziyat});
    int r = 0;
    // The row key joins the list's number and the row's position: the second row of list 899.999
    // is 8992.999. Goods are given by number alone, so 9 becomes 9.101, and the purchase price is
    // fixed at 100.
    for (const auto &[goods, sale] : rows)
        d.exec(QStringLiteral("INSERT INTO tGharardadHa (GharardadHaSN, GharardadId, KalaID, Price, SalePrice)"
                              " VALUES (?, ?, ?, 100, ?)"),
               {kv(QStringLiteral("%1%2.999").arg(900 - n).arg(++r)), kv(sn), kv(QStringLiteral("%1.101").arg(goods)),
                sale});
    return sn;
}

frmGharardadKartable *TestPriceListScreens::openCartable()
{
    auto *s = qobject_cast<frmGharardadKartable *>(m_window.open(QStringLiteral("mnuGharardadKartable")));
    if (s) {
        s->txtDate->SetDateString(QStringLiteral("13900101"));
        s->applyFilter();
    }
    return s;
}

// The button captions carry the name of the neighbouring stage, so they also prove which stage a
// press would lead to. The first stage has no way back, and the end stage has no next one but can
// make the list final.
void TestPriceListScreens::cartableStageButtons_data()
{
    QTest::addColumn<QString>("stage");
    QTest::addColumn<QString>("next");     // caption; empty: hidden
    QTest::addColumn<QString>("previous"); // caption; empty: hidden
    QTest::addColumn<bool>("final");
    QTest::addColumn<int>("listsMask");

    QTest::newRow("first stage 10") << "1.101"
                                    << "ارسال به مدير تداركات"
                                    << "" << false << 8;
    QTest::newRow("middle stage 20") << "2.101"
                                     << "ارسال به مدير عامل"
                                     << "بازگشت به كارشناس تداركات" << false << 8;
    // At the end stage the mask is 10 and not 8: it has one access bit more on the lists than the
    // stages before it.
    QTest::newRow("end stage 30") << "3.101"
                                  << ""
                                  << "بازگشت به مدير تداركات" << true << 10;
}

void TestPriceListScreens::cartableStageButtons()
{
    QFETCH(QString, stage);
    QFETCH(QString, next);
    QFETCH(QString, previous);
    QFETCH(bool, final);
    QFETCH(int, listsMask);

    // Made before the cartable opens, so the list is there when the screen first reads its rows.
    const QString list = fixtureList(stage, 1, QStringLiteral("13990101"), {{7, 500}});
    frmGharardadKartable *s = openCartable(); // as 55, who acts at every stage
    QVERIFY(s);
    s->dvGharardad->SetCurrentKey(list);
    QCOMPARE(s->dvGharardad->CurrentKey(), list);
    // isVisibleTo asks whether the button itself is hidden, whatever the state of the windows
    // around the screen.
    QCOMPARE(s->cmdNextStatus->isVisibleTo(s), !next.isEmpty());
    if (!next.isEmpty())
        QCOMPARE(s->cmdNextStatus->text(), next);
    QCOMPARE(s->cmdPreStatus->isVisibleTo(s), !previous.isEmpty());
    if (!previous.isEmpty())
        QCOMPARE(s->cmdPreStatus->text(), previous);
    QCOMPARE(s->cmdFinal->isEnabled(), final);
    QCOMPARE(s->dvGharardad->DataView()->EffectiveAccess(), listsMask);
    // "نمايش" lists the lists again, whatever stage the current one is at.
    const int shown = s->dvGharardad->DataRows();
    s->cmdRefresh->click();
    // Refreshing while this list is current must not narrow the cartable down to the list's own
    // stage.
    QCOMPARE(s->dvGharardad->DataRows(), shown);
    s->dvGharardad->SetCurrentKey(list);
    QCOMPARE(s->dvGharardad->CurrentKey(), list);
    // The scope and stage columns stand out.
    rowkit::Grid *g = s->dvGharardad->FlexGrid();
    const int stageCol = g->ColIndex(QStringLiteral("StatusDsc"));
    QVERIFY(stageCol >= 0);
    // Read on the current row, which is this list's after it was made current again above.
    QCOMPARE(g->Cell(rowkit::cpBackColor, g->Row(), stageCol).value<QColor>(), QColor(245, 170, 141));
    s->close();
}

// Follows one list through the whole chain with the user of each stage: on, back with a reason, on
// again, final and then amended. Steps that are declined lie in between and must change nothing.
void TestPriceListScreens::cartableRoadToFinalAndAmendment()
{
    const QString list = fixtureList(QStringLiteral("1.101"), 1, QStringLiteral("13990201"), {{8, 700}});
    // True only when the list exists and stands at exactly this stage.
    const auto stageIs = [&](const char *stage) {
        return count(QStringLiteral("SELECT COUNT(*) FROM tGharardad WHERE GharardadSN = ? AND StatusId = ?"),
                     {kv(list), kv(QString::fromLatin1(stage))})
            == 1;
    };
    // Each demo user presses one button on the list, answering with `answer`
    // (and `reason` to the reason box when given).
    const auto act = [&](int user, QPushButton *frmGharardadKartable::*button, int answer,
                         const std::optional<QString> &reason = std::nullopt) {
        m_window.loginAs(user);
        frmGharardadKartable *s = openCartable();
        QVERIFY(s);
        s->dvGharardad->SetCurrentKey(list);
        QCOMPARE(s->dvGharardad->CurrentKey(), list);
        testsupport::ScriptedPrompts prompts;
        // There are three cases: no reason means a yes/no question, a null string cancels the
        // reason box, and any other text, even blanks, is typed into it.
        if (reason)
            reason->isNull() ? prompts.answerCancel() : prompts.answerText(*reason);
        else
            prompts.answerButton(answer);
        (s->*button)->click();
        // No answer may be left over, which proves that the button really brought up its prompt.
        QCOMPARE(prompts.pendingAnswers(), 0);
        s->close();
        // Changing users inside one test needs the same clean-up and set-up that QtTest does
        // between tests.
        cleanup();
        init();
    };

    // 102 acts at stage 20 only: the list at 10 is not in his cartable.
    m_window.loginAs(102);
    frmGharardadKartable *s = openCartable();
    QVERIFY(s);
    // GetKeyRow gives -1 for a list that is not in the grid. It is used because a missing list
    // cannot be made current.
    QCOMPARE(s->dvGharardad->GetKeyRow(kv(list)), -1);
    s->close();
    cleanup();
    init();

    act(104, &frmGharardadKartable::cmdNextStatus, rowkit::Prompts::IdNo);
    QVERIFY(stageIs("1.101"));
    act(104, &frmGharardadKartable::cmdNextStatus, rowkit::Prompts::IdYes);
    QVERIFY(stageIs("2.101"));
    // Back with a reason; a cancelled or empty reason leaves the list.
    act(102, &frmGharardadKartable::cmdPreStatus, 0, QString());
    act(102, &frmGharardadKartable::cmdPreStatus, 0, QStringLiteral("  "));
    QVERIFY(stageIs("2.101"));
    act(102, &frmGharardadKartable::cmdPreStatus, 0, QStringLiteral("قيمت مصرف كننده بالاست"));
    QVERIFY(stageIs("1.101"));
    // The entry holds the stage the list went back to, not the one it left, along with the user
    // and the reason.
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM Cycle WHERE GharardadID = ? AND StatusId = ? AND UserId = 102"
                                  " AND ReasonDsc = ?"),
                   {kv(list), kv(u"1.101"), QStringLiteral("قيمت مصرف كننده بالاست")}),
             1);
    act(104, &frmGharardadKartable::cmdNextStatus, rowkit::Prompts::IdYes);
    act(102, &frmGharardadKartable::cmdNextStatus, rowkit::Prompts::IdYes);
    QVERIFY(stageIs("3.101"));
    act(103, &frmGharardadKartable::cmdFinal, rowkit::Prompts::IdYes);
    QCOMPARE(count(QStringLiteral("SELECT Vaziyat FROM tGharardad WHERE GharardadSN = ?"), {kv(list)}), 2);
    // One entry for each step that took place: sent by 104, returned by 102, sent again by 104,
    // sent on by 102 and made final by 103. The declined and cancelled presses add none.
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM Cycle WHERE GharardadID = ?"), {kv(list)}), 5);

    // At the end stage 103 amends the final list.
    m_window.loginAs(103);
    s = openCartable();
    QVERIFY(s);
    s->dvGharardad->SetCurrentKey(list);
    QVERIFY(!s->cmdFinal->isEnabled());
    {
        testsupport::ScriptedPrompts prompts;
        prompts.answerButton(rowkit::Prompts::IdYes);
        prompts.answerButton(rowkit::Prompts::IdOk);
        // As on the entry screen, the edit itself is turned down and the amendment is made in its
        // place.
        QVERIFY(!s->dvGharardad->Edit());
        // value(1) gives an empty string when there was no second prompt, so that case fails the
        // comparison instead of reading past the end.
        QCOMPARE(prompts.texts().value(1), QStringLiteral("اصلاحيه قرارداد با موفقيت انجام شد"));
    }
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM tGharardad WHERE ParentId = ? AND Version = 2 AND Vaziyat = 1"),
                   {kv(list)}),
             1);
    s->close();
}

// The gain or loss is the change in consumer price times the stock of all stores. For goods 9 it
// is (900 - 1000) * stock, so a stock of 50 would give -5000.
void TestPriceListScreens::cartableGainOnNationalStock()
{
    // Goods 9: consumer price 1000 in the previous final list, 900 now; goods
    // 10 has no previous price.
    fixtureList(QString(), 2, QStringLiteral("13980101"), {{9, 1000}});
    const QString list = fixtureList(QStringLiteral("1.101"), 1, QStringLiteral("13980301"), {{9, 900}, {10, 400}});
    const Decimal stock = Decimal::fromVariantOrZero(m_db->main().scalar(
        QStringLiteral("SELECT SUM(Mojoodi) FROM Pos.StoreStock WHERE ProductId = ?"), {kv(u"9.101")}));
    // With no stock the loss would be zero, and the fallen price could not be told from goods
    // without a previous price.
    QVERIFY(stock > Decimal());

    frmGharardadKartable *s = openCartable();
    QVERIFY(s);
    s->dvGharardad->SetCurrentKey(list);
    CXDataView *rows = s->DvGharardadHa;
    QCOMPARE(rows->DataRows(), 2);
    rowkit::Grid *g = rows->FlexGrid();
    const int sood = g->ColIndex(QStringLiteral("Sood"));
    QVERIFY(sood >= 0);
    const Decimal loss = Decimal::fromWhole(-100) * stock;
    for (int r = 0; r < 2; ++r) {
        // The order of the two rows is not taken for granted; each is recognised by its goods.
        const bool fell =
            Key::fromVariantOrZero(testsupport::cellValue(g, r, QStringLiteral("KalaID"))) == key(u"9.101");
        QCOMPARE(Decimal::fromVariantOrZero(testsupport::cellValue(g, r, QStringLiteral("Sood"))),
                 fell ? loss : Decimal());
        // An invalid colour means that no rule colours the row, as expected where there is nothing
        // to compare with.
        QCOMPARE(g->RowRuleColor(r), fell ? QColor(245, 12, 141) : QColor());
    }
    QVERIFY(g->HasSumRow());
    // Goods 10 adds zero, so the sum equals the loss on goods 9 alone.
    QCOMPARE(g->SumRowValue(sood), loss);
    s->close();
}

void TestPriceListScreens::cartableTemporaryOnlyAndQuickSend()
{
    const QString final = fixtureList(QStringLiteral("3.101"), 2, QStringLiteral("13970101"), {{11, 100}});
    frmGharardadKartable *s = openCartable();
    QVERIFY(s);
    // Final lists are in the cartable by default, so its absence further down is due to the
    // filter.
    QVERIFY(s->dvGharardad->GetKeyRow(kv(final)) >= 0);
    s->chkVaziyat->setChecked(true);
    // The test lists again with the button after ticking the box and checks the filter only then.
    s->cmdRefresh->click();
    QCOMPARE(s->dvGharardad->GetKeyRow(kv(final)), -1);

    const int before = count(QStringLiteral("SELECT COUNT(*) FROM tReplicationRequest"));
    {
        testsupport::ScriptedPrompts prompts;
        // No ends the first press at the question. The second press needs two answers, Yes to the
        // question and OK to the notice that follows.
        prompts.answerButton(rowkit::Prompts::IdNo);
        s->cmdSendToStore->click();
        prompts.answerButton(rowkit::Prompts::IdYes);
        prompts.answerButton(rowkit::Prompts::IdOk);
        s->cmdSendToStore->click();
        QCOMPARE(
            prompts.texts(),
            (QStringList{kSure, kSure, QStringLiteral("تا چند لحظه ديگر اطلاعات براي كليه فروشگاهها ارسال خواهد شد")}));
    }
    // One request for the two presses, so the No has stored nothing.
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM tReplicationRequest")), before + 1);
    s->close();
}

// Builds a stage and its users on the two editor screens and removes them at the end. It depends
// on the demo chain of three stages being untouched when it starts.
void TestPriceListScreens::stageEditors()
{
    auto *stages = qobject_cast<frmStatus *>(m_window.open(QStringLiteral("mnuStatus")));
    QVERIFY(stages);
    CXDataView *v = stages->dvStatus;
    QCOMPARE(v->DataRows(), 3);
    QVERIFY(v->AddNew());
    v->Fields()(QStringLiteral("Code"))->SetText(QStringLiteral("25"));
    v->Fields()(QStringLiteral("Dsc"))->SetText(QStringLiteral("معاون بازرگاني"));
    QVERIFY(v->Save());
    const QVariant stage = v->CurrentRecord().value(u"StatusId");
    // A new stage is not the end unless marked, and the user who entered it is stored with it.
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM Status WHERE StatusId = ? AND Code = 25 AND EndStatus = 0"
                                  " AND IUserID = 55"),
                   {stage}),
             1);
    // Marked as the end, the stage takes the end from the stage that had it:
    // the chain keeps exactly one.
    QVERIFY(v->Edit());
    v->Fields()(QStringLiteral("EndStatus"))->SetValue(1);
    {
        testsupport::ScriptedPrompts prompts;
        // No prompt is expected; the answer is there so that an unwanted one shows in the compared
        // texts instead of blocking the save.
        prompts.answerButton(rowkit::Prompts::IdOk);
        QVERIFY(v->Save());
        QCOMPARE(prompts.texts(), QStringList());
    }
    // Checked in two steps: there is one end in the whole chain, and it is the new stage. The old
    // end lost its mark in the same save.
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM Status WHERE EndStatus = 1")), 1);
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM Status WHERE EndStatus = 1 AND StatusId = ?"), {stage}), 1);
    // Its mark taken away again is refused: no end would be left.
    QVERIFY(v->Edit());
    v->Fields()(QStringLiteral("EndStatus"))->SetValue(0);
    {
        testsupport::ScriptedPrompts prompts;
        prompts.answerButton(rowkit::Prompts::IdOk);
        QVERIFY(!v->Save());
        QCOMPARE(prompts.texts(),
                 QStringList{QStringLiteral("زنجيره مراحل يك مرحله پاياني لازم دارد؛ براي تغيير آن، مرحله ديگري را"
                                            " پاياني كنيد")});
    }
    // A refusal on the stored state ends the edit with the row as stored.
    v->Abort();
    // A second new stage of this site gets a key of its own.
    QVERIFY(v->AddNew());
    v->Fields()(QStringLiteral("Code"))->SetText(QStringLiteral("26"));
    v->Fields()(QStringLiteral("Dsc"))->SetText(QStringLiteral("مدير بازرگاني"));
    {
        testsupport::ScriptedPrompts prompts;
        prompts.answerButton(rowkit::Prompts::IdOk);
        QVERIFY(v->Save());
        QCOMPARE(prompts.texts(), QStringList());
    }
    const QVariant second = v->CurrentRecord().value(u"StatusId");
    QVERIFY(Key::fromVariant(second) != Key::fromVariant(stage));
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM Status WHERE Code IN (25, 26)")), 2);
    stages->close();

    auto *users = qobject_cast<frmStatusChanges *>(m_window.open(QStringLiteral("mnuStatusChanges")));
    QVERIFY(users);
    // The stage view drives the users view, so the stage is made current before its users are
    // counted or added.
    users->dvStatus->SetCurrentKey(Key::fromVariant(stage)->toString());
    QCOMPARE(users->dvStatus->CurrentKey(), Key::fromVariant(stage)->toString());
    CXDataView *u = users->DVStatusChanges;
    QCOMPARE(u->DataRows(), 0);
    // Two users at the stage, one row each.
    for (int user : {103, 104}) {
        QVERIFY(u->AddNew());
        u->Fields()(QStringLiteral("Userid"))->SetValue(user);
        testsupport::ScriptedPrompts prompts;
        prompts.answerButton(rowkit::Prompts::IdOk);
        // On failure the text of the prompt is printed, which gives the reason the save was
        // refused.
        QVERIFY2(u->Save(), qPrintable(prompts.texts().join(u'\n')));
    }
    QCOMPARE(u->DataRows(), 2);
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM StatusChanges WHERE StatusId = ? AND Userid IN (103, 104)"),
                   {stage}),
             2);
    users->close();
    // The stages go again: the chain is the demo's for what follows.
    m_db->main().exec(QStringLiteral("UPDATE Status SET EndStatus = 0 WHERE StatusId = ?"), {stage});
    // The new stage took the end mark from the stage with code 30, so it is given back after being
    // cleared on the new one.
    m_db->main().exec(QStringLiteral("UPDATE Status SET EndStatus = 1 WHERE Code = 30"));
    for (const QVariant &s : {stage, second}) {
        // The users of a stage refer to it, so they are deleted before the stage.
        m_db->main().exec(QStringLiteral("DELETE FROM StatusChanges WHERE StatusId = ?"), {s});
        m_db->main().exec(QStringLiteral("DELETE FROM Status WHERE StatusId = ?"), {s});
    }
}

void TestPriceListScreens::stageUserChangedInTheGrid_data()
{
    QTest::addColumn<int>("user");
    QTest::addColumn<bool>("allowed");
    QTest::newRow("super user") << 55 << true;
    // This user gets the rights on the menu item, the stages and their users, and then loses only
    // the update right on the users. A refusal can thus come from nothing else.
    QTest::newRow("every right on the stages but changing their users") << 104 << false;
}

// A stage's user named by mistake is changed to another in the grid.
void TestPriceListScreens::stageUserChangedInTheGrid()
{
    QFETCH(int, user);
    QFETCH(bool, allowed);
    db::Database &d = m_db->main();
    if (user != 55) {
        testsupport::addAccount(d, user, {"mnuStatusChanges", "Status", "StatusChanges"});
        testsupport::takeFlag(d, user, "StatusChanges", "Upd");
    }
    // Runs at every way out, including the return inside a failed check, so the rights given above
    // never reach the next test.
    const auto restore = qScopeGuard([&d, user] {
        if (user != 55)
            for (const char *item : {"mnuStatusChanges", "Status", "StatusChanges"})
                testsupport::removeRight(d, user, item);
    });
    // Picks an entry that is not yet user 105's, so changing it to 105 is a real change.
    const db::RecordSet row = d.query(QStringLiteral(
        "SELECT StatusChangesId, StatusId, Userid FROM StatusChanges WHERE Userid <> 105 ORDER BY StatusChangesId"));
    QVERIFY(!row.isEmpty());
    const QVariant id = row.value(0, u"StatusChangesId"), named = row.value(0, u"Userid");
    const QString stored = QStringLiteral("SELECT Userid FROM StatusChanges WHERE StatusChangesId = ?");

    if (user != 55)
        m_window.loginAs(user);
    auto *users = qobject_cast<frmStatusChanges *>(m_window.open(QStringLiteral("mnuStatusChanges")));
    QVERIFY(users);
    users->dvStatus->SetCurrentKey(Key::fromVariant(row.value(0, u"StatusId"))->toString());
    CXDataView *u = users->DVStatusChanges;
    u->SetCurrentKey(Key::fromVariant(id)->toString());
    QCOMPARE(u->CurrentKey(), Key::fromVariant(id)->toString());
    // Created before the edit with no answers queued, so any prompt from here on counts as
    // unexpected.
    testsupport::ScriptedPrompts prompts;
    if (!allowed) {
        QVERIFY(!u->Edit());
        // The refusal may show a message whose wording is not checked here; it is acknowledged so
        // that it does not count against the test.
        prompts.acknowledgeUnexpected();
        QCOMPARE(d.scalar(stored, {id}), named);
        users->close();
        return;
    }
    QVERIFY(u->Edit());
    u->Fields()(QStringLiteral("Userid"))->SetValue(105);
    QVERIFY2(u->Save(), qPrintable(prompts.texts().join(u'\n')));
    // The allowed change must go through without a single prompt.
    QVERIFY(!prompts.hadUnexpected());
    QCOMPARE(d.scalar(stored, {id}).toInt(), 105);
    users->close();
    // The entry goes back to its former user, since later tests share the same demo chain.
    d.exec(QStringLiteral("UPDATE StatusChanges SET Userid = ? WHERE StatusChangesId = ?"), {named, id});
}

// Permits by the user who issues them: an unused one is open to change, and a used one can only be
// viewed.
void TestPriceListScreens::amendmentPermits()
{
    m_window.loginAs(103);
    auto *s = qobject_cast<frmMojavezGharardad *>(m_window.open(QStringLiteral("mnuMojavezGharardad")));
    QVERIFY(s);
    CXDataView *v = s->dvMojavez;
    QVERIFY(v->AddNew());
    v->Fields()(QStringLiteral("GharardadId"))->SetValue(kv(kAmendedFinal));
    QVERIFY(v->Save());
    // Kept so that the second permit can be shown to have a key of its own.
    const QVariant permit = v->CurrentRecord().value(u"TableId");
    // Issued by the user, dated today; not used yet, so it stays his to change.
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM AutomaticDemandsEdits WHERE TableId = ? AND GharardadId = ?"
                                  " AND InsertUserid = 103 AND Mojavezdate = '14200122' AND EditDate = ''"),
                   {permit, kv(kAmendedFinal)}),
             1);
    QCOMPARE(v->DataView()->EffectiveAccess(), 15);
    // A second permit of the same site for the same list.
    QVERIFY(v->AddNew());
    v->Fields()(QStringLiteral("GharardadId"))->SetValue(kv(kAmendedFinal));
    {
        testsupport::ScriptedPrompts prompts;
        prompts.answerButton(rowkit::Prompts::IdOk);
        QVERIFY2(v->Save(), qPrintable(prompts.texts().join(u'\n')));
    }
    const QVariant second = v->CurrentRecord().value(u"TableId");
    QVERIFY(Key::fromVariant(second) != Key::fromVariant(permit));
    // An empty EditDate marks a permit as unused, so both new ones are still waiting.
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM AutomaticDemandsEdits WHERE GharardadId = ?"
                                  " AND InsertUserid = 103 AND EditDate = ''"),
                   {kv(kAmendedFinal)}),
             2);

    // The demo's used permit: neither changed nor deleted, a new one may
    // follow, and the list stays in view.
    const int shown = v->DataRows();
    // This is the key of a permit; the list kAmendedFinal has the same key text in another table.
    v->SetCurrentKey(QStringLiteral("1.101"));
    QCOMPARE(v->CurrentKey(), QStringLiteral("1.101"));
    // Insert and view are left while change and delete are gone, so a used permit does not stop a
    // new one from being added.
    QCOMPARE(v->DataView()->EffectiveAccess(), int(rowkit::accInsert | rowkit::accView));
    QVERIFY(!v->Edit());
    v->Refresh();
    QCOMPARE(v->DataRows(), shown);
    // The new row is started from the read-only one, which shows that insert works there; the
    // abort leaves nothing stored.
    QVERIFY(v->AddNew());
    QVERIFY(v->Abort());
    s->close();
}

// Keep this test last: it moves the end mark and adds a stage, and nothing in it puts the demo
// chain back.
void TestPriceListScreens::chainOfOneStage()
{
    // A chain whose only stage is both first and end, beside the demo's
    // (its code comes first, the demo's end stage gives up its mark).
    db::Database &d = m_db->main();
    // The chain has exactly one end, so the old one gives up its mark before the new stage is
    // inserted with it.
    d.exec(QStringLiteral("UPDATE Status SET EndStatus = 0 WHERE StatusId = ?"), {kv(u"3.101")});
    d.exec(QStringLiteral("INSERT INTO Status (StatusId, Code, Dsc, EndStatus) VALUES (?, 5, 'تاييد', 1)"),
           {kv(u"9.999")});
    // The cartable shows a user the stages he acts at, so 55 is entered for the new stage.
    d.exec(QStringLiteral("INSERT INTO StatusChanges (StatusChangesId, StatusId, Userid) VALUES (?, ?, 55)"),
           {kv(u"9.999"), kv(u"9.999")});
    const QString list = fixtureList(QStringLiteral("9.999"), 1, QStringLiteral("13960101"), {{12, 100}});
    frmGharardadKartable *s = openCartable();
    QVERIFY(s);
    s->dvGharardad->SetCurrentKey(list);
    QCOMPARE(s->dvGharardad->CurrentKey(), list);
    // The demo stages still follow code 5, but an end stage offers no next one; as the first by
    // code it has no previous one either.
    QVERIFY(!s->cmdNextStatus->isVisibleTo(s));
    QVERIFY(!s->cmdPreStatus->isVisibleTo(s));
    // Being the end is enough to make the list final, even with no stage before it.
    QVERIFY(s->cmdFinal->isEnabled());
    s->close();
}

// Supplies main() with the application object the widgets need. The moc file is included after it
// because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_MAIN(TestPriceListScreens)
#include "tst_pricelistscreens.moc"
