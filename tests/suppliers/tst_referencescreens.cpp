// The procurement reference screens opened from the main menu: procurement
// units and their kinds, the code tables, the warehouse code tables, the
// goods search, the departments (a new one keyed without a proposed key) and
// the commissions' entry line and their percentages changed in place; the
// kinds and a unit's kinds changed and deleted in their grids by whoever
// holds the rights; driven offscreen through their data views.

#include "db/Decimal.h"
#include "framework/CXDataView.h"
#include "framework/FieldDictionary.h"
#include "framework/Globals.h"
#include "platform/rowkit/Connection.h"
#include "platform/rowkit/Values.h"
#include "shell/ScreenRegistry.h"
#include "shell/mdiMain.h"
#include "shell/mdlUserspj.h"
#include "suppliers/screens/frmAnbarCodes.h"
#include "suppliers/screens/frmCodes.h"
#include "suppliers/screens/frmDeparteman.h"
#include "suppliers/screens/frmKhadamtXKala.h"
#include "suppliers/screens/frmNoeAmaliat.h"
#include "suppliers/screens/frmPKhadamat.h"
#include "suppliers/screens/frmPoorsant.h"
#include "suppliers/screens/frmKalaSearch.h"
#include "platform/rowkit/ComboSearch.h"
#include "suppliers/screens/frmKelvandar.h"
#include "support/ScriptedPrompts.h"
#include "support/Session.h"
#include "support/TestDb.h"
#include "support/Typing.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QCompleter>
#include <QFileInfo>
#include <QPushButton>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTabWidget>
#include <QToolButton>
#include <QtTest>

namespace {

// Unwraps the parse result directly, so the text must be a well-formed key: digits, a point and
// the fraction that marks where the key came from, as in 19.101 or 0.842.
Key key(QStringView text)
{
    return Key::parse(text).value();
}
// Wraps the key as a Key inside the variant, neither as text nor as a floating number, so the same
// helper serves for bound SQL parameters and for SetValue() on a field.
QVariant keyValue(QStringView text)
{
    return QVariant::fromValue(key(text));
}

// The view a test works on: the units of frmKelvandar, the one view of the
// other screens.
CXDataView *mainView(QWidget *screen)
{
    // Each cast gives null for a screen of another class, so the first match wins, and a null
    // screen falls through to the null at the end. A screen class added to the data-driven tests
    // needs its own branch here, or their check of the view fails. frmPKhadamat has no branch
    // because its test builds that screen itself and takes the view from it.
    if (auto *s = qobject_cast<frmKelvandar *>(screen))
        return s->DataViewKelvandar;
    if (auto *s = qobject_cast<frmCodes *>(screen))
        return s->DataViewCodes;
    if (auto *s = qobject_cast<frmAnbarCodes *>(screen))
        return s->DataViewAnbarCodes;
    if (auto *s = qobject_cast<frmKalaSearch *>(screen))
        return s->DataView;
    if (auto *s = qobject_cast<frmDeparteman *>(screen))
        return s->DataViewDeparteman;
    if (auto *s = qobject_cast<frmNoeAmaliat *>(screen))
        return s->DataViewNoeAmaliat;
    if (auto *s = qobject_cast<frmKhadamtXKala *>(screen))
        return s->DataViewDas;
    if (auto *s = qobject_cast<frmPoorsant *>(screen))
        return s->DataView;
    return nullptr;
}

// "Field=text" entries typed into the current row.
void type(CXDataView *view, const QStringList &entries)
{
    // Splits at the first equals sign, so the text may hold further ones: "DepID=5.101" sets the
    // field DepID to the text 5.101. The field converts the text itself, which is why keys of
    // related rows are set with SetValue() and a Key instead.
    for (const QString &e : entries) {
        rowkit::Field *f = view->Fields()(e.section(u'=', 0, 0));
        // The check returns from this helper alone. The calling test is marked as failed but runs
        // on, so later failures of the same test may just follow from this one.
        QVERIFY2(f, qPrintable(e));
        f->SetText(e.section(u'=', 1));
    }
}

// The screens' masks as a user other than the super user holds them: per
// item, "Enabled", "Ins", "Upd", "Del" as 0 or 1.
void limitRights(const QMap<QString, QStringList> &rights)
{
    // Changes the globals and the masks but makes no login, so the super user's connection stays
    // in use. Call it before the screen under test is built. cleanup() takes it back through
    // ClearAccessRows() and actAs(55).
    gUserID = 104;
    gIsSuperUser = false;
    db::RecordSet rows({QStringLiteral("Name"), QStringLiteral("Enabled"), QStringLiteral("Ins"), QStringLiteral("Upd"),
                        QStringLiteral("Del")});
    // The list of each item must hold four entries in the order of the columns above; {"1", "1",
    // "0", "0"} means the user may open and add, but neither change nor delete.
    for (auto it = rights.cbegin(); it != rights.cend(); ++it)
        rows.appendRow({it.key(), it->at(0), it->at(1), it->at(2), it->at(3)});
    mdlUserspj::SetAccessRows(rows);
}

} // namespace

// One database serves the whole run, while each test gets a new main window from init(). Qt runs
// the slots in the order they are declared, and some tests leave rows behind: departments, a
// commission, a unit's kind. The fixed row counts of opensWithDemoRowsAndCaptions() therefore need
// it to stay ahead of those tests, and a test added later should compare with a count taken at its
// own start or remove what it enters.
class TestReferenceScreens : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void opensWithDemoRowsAndCaptions_data();
    void opensWithDemoRowsAndCaptions();
    void insertEditDelete_data();
    void insertEditDelete();
    void unitKindsFollowTheUnit();
    void referencedRowIsNotDeleted_data();
    void referencedRowIsNotDeleted();
    void duplicateIdentifierIsRefused();
    void tabSwitchRefusedDuringEdit();
    void codesTabWithoutViewRightHasNoGrid();
    void goodsPerKindOnlyForTheSuperUser();
    void superUserMarksGoodsOfAKindDisabled();
    void supplierServicesScreenTakesTheSiteIdentifier();
    void warehouseCodesAreViewOnly();
    void goodsSearch_data();
    void goodsSearch();
    void goodsSearchListsTheGoodsNames();
    void goodsSearchOffersNamesAsTheUserTypes();
    void goodsSearchSavesTheGridAsExcel();
    void newDepartmentTakesTheNextKey_data();
    void newDepartmentTakesTheNextKey();
    void commissionEntryLine_data();
    void commissionEntryLine();
    void commissionChangedInPlace_data();
    void commissionChangedInPlace();
    void kindsChangedAndDeletedInTheirGrids_data();
    void kindsChangedAndDeletedInTheirGrids();

private:
    QWidget *open(const QString &item);
    int count(const QString &sql, const QVariantList &params = {});
    void loginAs(int user);

    // Must outlive the main connection, which is opened on it; cleanupTestCase() closes the
    // connection first and then resets this.
    std::unique_ptr<testsupport::TestDb> m_db;
    // Rebuilt for each test, so screens and menus left by one test do not reach the next. A test
    // that changes rights which the window should reflect builds it once more after the change.
    std::unique_ptr<mdiMain> m_main;
    // Number of goods after initTestCase() has added its own three; the goods screen is expected
    // to list this many.
    int m_goods = 0;
    // Tells cleanup() that loginAs() was called and the super user's connection has to be opened
    // again.
    bool m_loggedIn = false;
};

// The order counts: the settings are isolated before anything may read them, the start info is
// written from the database just made, and the connection is opened after that. The goods go in
// last, through the test's own database handle and not through a screen.
void TestReferenceScreens::initTestCase()
{
    // Both hooks are static members of mdiMain, so clearing them once here holds for the windows
    // that init() makes later.
    mdiMain::ShowLoginFormHook = nullptr;
    mdiMain::DirectLoginHook = nullptr;
    testsupport::isolateSettings(QStringLiteral("tst_referencescreens"));
    m_db = std::make_unique<testsupport::TestDb>();
    QVERIFY(testsupport::writeStartInfo(*m_db));
    // The super user at the Qazvin site (identifier 0.842).
    QVERIFY2(testsupport::openMainConnection(*m_db, 55, key(u"0.842")), qPrintable(gMainConnection->LastError()));

    // Goods for the search: a name with an apostrophe, the pattern
    // characters and Latin letters; one written with ي/ك; one written with
    // ی/ک as a Persian keyboard types them.
    db::Database &d = m_db->main();
    // The new goods borrow their unit of measure and kind from good 1.101 of the demo data, so
    // those columns refer to rows that exist. The demo data must keep that good.
    const db::RecordSet any = d.query(
        QStringLiteral("SELECT VahedeSanjeshID, NoeKalaID FROM Anbar.aKala WHERE KalaSN = ?"), {keyValue(u"1.101")});
    const QList<std::pair<QString, QString>> goods{{QStringLiteral("9001.101"), QStringLiteral("O'Ring 50% tire_x")},
                                                   {QStringLiteral("9002.101"), QStringLiteral("قالب كيك سيليكوني")},
                                                   {QStringLiteral("9003.101"), QStringLiteral("سینی استیل کوچک")}};
    // Counts up over the list: 9001.101 gets code 990001, 9002.101 gets 990002 and 9003.101 gets
    // 990003. The search by code expects 990001 to be the first good, so a new good belongs at the
    // end of the list.
    int code = 990001;
    for (const auto &[sn, dsc] : goods)
        d.exec(
            QStringLiteral("INSERT INTO Anbar.aKala (KalaSN, KalaCode, Dsc, VahedeSanjeshID, GorooheKalaID, NoeKalaID) "
                           "VALUES (?, ?, ?, ?, ?, ?)"),
            {keyValue(sn), code++, dsc, any.value(0, u"VahedeSanjeshID"), keyValue(u"41.101"),
             any.value(0, u"NoeKalaID")});
    // Counted after the inserts so that the three goods are included.
    m_goods = count(QStringLiteral("SELECT COUNT(*) FROM Anbar.aKala"));
}

void TestReferenceScreens::cleanupTestCase()
{
    // The connection goes first, while the database it works on still exists.
    testsupport::closeMainConnection();
    testsupport::removeStartInfo();
    m_db.reset();
}

void TestReferenceScreens::init()
{
    m_main = std::make_unique<mdiMain>();
    // Stopped before the window is shown, so that its timeout cannot act in the middle of a test.
    m_main->tmrFirstForm.stop();
    m_main->show();
}

// The window, with the screens opened in it, is destroyed while the test's rights still hold; the
// masks, the connection and the user are put back after that. Qt runs this after a failed test
// too, so tests need not restore the user themselves.
void TestReferenceScreens::cleanup()
{
    m_main.reset();
    // Back to the super user, also after a test that failed as another user.
    mdlUserspj::ClearAccessRows();
    // Tests that changed just the user globals or the masks kept the super user's connection, so
    // it is opened again after a login alone.
    if (m_loggedIn) {
        m_loggedIn = false;
        QVERIFY2(testsupport::openMainConnection(*m_db, 55, key(u"0.842")), qPrintable(gMainConnection->LastError()));
    }
    testsupport::actAs(55);
}

// A real login, as the login form makes it (password 1234).
void TestReferenceScreens::loginAs(int user)
{
    // Set before the attempt, so that cleanup() also restores the connection when the login fails
    // halfway.
    m_loggedIn = true;
    // The helper gives back the reason as text, and an empty text means that the login succeeded.
    const QString failure = testsupport::loginDemoUser(user);
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
}

// Goes through the menu item of the current main window, so the screen is made as a user would get
// it. Asking again while the screen is open gives the same instance, which the tab tests rely on.
// The result can be null, so callers check it or the cast made from it.
QWidget *TestReferenceScreens::open(const QString &item)
{
    return testsupport::openMenuItem(*m_main, item);
}

// Reads the first value of the result as an integer, so it also serves for a single numeric column
// such as Disabled. It asks the database directly, which lets a test compare what a view shows
// with what is stored.
int TestReferenceScreens::count(const QString &sql, const QVariantList &params)
{
    return m_db->main().scalar(sql, params).toInt();
}

// A negative row count is a placeholder that the test replaces by a count taken when it runs, for
// tables whose size depends on other demo data or on the goods added by initTestCase(). The other
// counts are fixed numbers of demo rows.
void TestReferenceScreens::opensWithDemoRowsAndCaptions_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("table");
    QTest::addColumn<int>("rows");             // -1: every goods, -2: every unit, -3: every goods-per-kind row
    QTest::addColumn<QStringList>("captions"); // "Field=caption"

    QTest::newRow("units") << "mnuKelvandar"
                           << "tKelvandar" << 6
                           << QStringList{"KelvandarNO=كد كلوندار", "Sharh=نام كلوندار", "Identifier=كد مشخصه",
                                          "res2f=دپارتمان"};
    QTest::newRow("supplier services") << "mnuPKhadamat"
                                       << "tPKhadamat" << 3
                                       << QStringList{"PKhadamatSN=كد نوع خدمات", "Sharh=خدمات پيمانكاران"};
    QTest::newRow("cost types") << "mnuHazineh"
                                << "tHazineh" << 5 << QStringList{"Sharh=نوع هزينه", "Res2f=وضعيت", "IN_Factor=فاكتور"};
    QTest::newRow("duty types") << "mnuAvarez"
                                << "tNoeAvarez" << 2
                                << QStringList{"Sharh=نوع عوارض", "rial=تاثير در ريال انبار؟", "Moin=حساب معين"};
    QTest::newRow("contract parameters") << "mnuGarardadParam"
                                         << "tGharardadParam" << 2 << QStringList{"Sharh=پارامتر قرارداد"};
    QTest::newRow("contract types") << "mnuNoeGharardad"
                                    << "tNoeGharardad" << 5 << QStringList{"Sharh=نوع قرارداد", "Res2f=گروه سرجمع"};
    QTest::newRow("units of measure") << "mnuVahedeSanjesh"
                                      << "aVahedeSanjesh" << -2 << QStringList{"VahedeSanjeshCode=كد واحد سنجش"};
    QTest::newRow("goods") << "mnuKala"
                           << "aKala" << -1 << QStringList{"KalaCode=كد كالا"};
    // The caption of DepCode begins with the Persian kaf, U+06A9, while the other captions here
    // use the Arabic one. The two look alike on screen but compare as different, so the letter is
    // written as an escape to keep it from being "corrected" to match its neighbours.
    QTest::newRow("departments") << "mnuDeparteman"
                                 << "tDeparteman" << 4
                                 << QStringList{"Depname=نام واحد", QStringLiteral("DepCode=\u06A9د واحد"),
                                                "TarafeSanad=طرف سند"};
    QTest::newRow("operation types") << "mnuNoeAmaliat"
                                     << "tNoeAmaliat" << 3
                                     << QStringList{"NoeAmaliatCode=كد عمليات", "Sharh=عمليات", "res2f=وضعيت"};
    QTest::newRow("goods per kind") << "mnuKhadamtXKala"
                                    << "tTKhadamatXKala" << -3
                                    << QStringList{"GorooheKalaID=گروه كالا", "KalaCode=كد كالا", "Disabled=غير فعال"};
    QTest::newRow("commissions") << "mnupoorsant"
                                 << "PoorsantPercent" << 1 << QStringList{"P1=زير 50 درصد", "P5=بالاي 100 درصد"};
    // No rows are expected, although goods exist: the grid stays empty until something is
    // searched.
    QTest::newRow("goods search") << "mnuKalaSearch"
                                  << "_vw_KalaSearch" << 0
                                  << QStringList{"KalaCode=كد كالا", "Dsc=شرح كالا", "NoeMahsoolDsc=نوع محصول"};
}

void TestReferenceScreens::opensWithDemoRowsAndCaptions()
{
    QFETCH(QString, item);
    QFETCH(QString, table);
    QFETCH(int, rows);
    QFETCH(QStringList, captions);

    QWidget *screen = open(item);
    QVERIFY(screen);
    CXDataView *view = mainView(screen);
    QVERIFY(view);
    QCOMPARE(view->TableName(), table);
    // Turns the placeholders into real counts: -1 into the goods counted by initTestCase(), -2 and
    // -3 into the rows now in their tables.
    if (rows == -1)
        rows = m_goods;
    else if (rows == -2)
        rows = count(QStringLiteral("SELECT COUNT(*) FROM Anbar.aVahedeSanjesh"));
    else if (rows == -3)
        rows = count(QStringLiteral("SELECT COUNT(*) FROM tTKhadamatXKala"));
    QCOMPARE(view->DataRows(), rows);
    // Each entry is split at its first equals sign into the field's name and the caption expected
    // for it.
    for (const QString &c : captions) {
        rowkit::Field *f = view->Fields()(c.section(u'=', 0, 0));
        QVERIFY2(f, qPrintable(c));
        QCOMPARE(f->Caption(), c.section(u'=', 1));
    }
}

void TestReferenceScreens::insertEditDelete_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<QString>("fraction");
    QTest::addColumn<QString>("editField");

    // Units take .101 whatever the site, the kinds the site identifier, the
    // code tables .111.
    QTest::newRow("unit") << "mnuKelvandar" << QStringList{"KelvandarNO=7", "Sharh=كلوندار آزمايشي", "Identifier=0.777"}
                          << "0.101"
                          << "Sharh";
    QTest::newRow("supplier service") << "mnuPKhadamat" << QStringList{"Sharh=نصب"} << "0.111"
                                      << "Sharh";
    QTest::newRow("cost type") << "mnuHazineh" << QStringList{"Sharh=هزينه گمرك"} << "0.111"
                               << "Sharh";
    QTest::newRow("duty type") << "mnuAvarez" << QStringList{"Sharh=عوارض گمركي", "Darsad=4"} << "0.111"
                               << "Sharh";
    QTest::newRow("contract parameter") << "mnuGarardadParam" << QStringList{"Sharh=رنگ"} << "0.111"
                                        << "Sharh";
    QTest::newRow("contract type") << "mnuNoeGharardad" << QStringList{"Sharh=قرارداد خدمات"} << "0.111"
                                   << "Sharh";
    // A department's key is typed: none is proposed.
    QTest::newRow("department") << "mnuDeparteman" << QStringList{"DepID=5.101", "Depname=واحد كيفيت"} << "0.101"
                                << "DepName";
    QTest::newRow("operation type") << "mnuNoeAmaliat" << QStringList{"NoeAmaliatCode=4", "Sharh=بازسازي"} << "0.842"
                                    << "Sharh";
}

// Takes one row through its whole life on the screen: added, changed, deleted. Because the row is
// gone at the end, later tests can still expect fixed counts, such as the six units in
// duplicateIdentifierIsRefused().
void TestReferenceScreens::insertEditDelete()
{
    QFETCH(QString, item);
    QFETCH(QStringList, entries);
    QFETCH(QString, fraction);
    QFETCH(QString, editField);

    QWidget *screen = open(item);
    CXDataView *view = mainView(screen);
    QVERIFY(view);
    const QString table = view->TableName();
    const QString keyColumn = view->KeyColumn();
    const int before = view->DataRows();

    QVERIFY(view->AddNew());
    type(view, entries);
    QVERIFY(view->Save());
    // The key is read after the save, when it is settled whether it was typed or given by the
    // screen. Just its fraction is compared, since the whole part depends on the rows already
    // there: for the department typed as 5.101 the fraction is 0.101.
    const Key newKey = Key::fromVariantOrZero(view->CurrentRecord().value(keyColumn));
    QCOMPARE(newKey.fraction(), key(fraction));
    QCOMPARE(view->DataRows(), before + 1);

    QVERIFY(view->Edit());
    type(view, {editField + QStringLiteral("=نام تازه")});
    QVERIFY(view->Save());
    // Read from the table and not from the view, so the check proves that the change was stored.
    // Table and column names are put into the text because they cannot be bound; the key is bound.
    QCOMPARE(m_db->main()
                 .scalar(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?").arg(editField, table, keyColumn),
                         {QVariant::fromValue(newKey)})
                 .toString(),
             QStringLiteral("نام تازه"));

    testsupport::ScriptedPrompts prompts;
    // Delete() asks before it removes the row and waits for the reply, so the Yes has to be queued
    // beforehand.
    prompts.answerButton(rowkit::Prompts::IdYes);
    QVERIFY(view->Delete());
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = ?").arg(table, keyColumn),
                   {QVariant::fromValue(newKey)}),
             0);
    screen->close();
}

// Covers the three views of the unit screen together: the kinds of a unit follow the current unit,
// and the list of all kinds stands beside them. The link and the kind entered here stay in the
// database, so later tests must not expect the demo counts of those two tables.
void TestReferenceScreens::unitKindsFollowTheUnit()
{
    auto *screen = qobject_cast<frmKelvandar *>(open(QStringLiteral("mnuKelvandar")));
    QVERIFY(screen);
    QCOMPARE(screen->SSTab1->currentIndex(), 1);
    CXDataView *units = screen->DataViewKelvandar;
    CXDataView *links = screen->DataViewKelvandarXTKhadamat;
    // Choosing the unit is what fills the view of its kinds; unit 19.101 has two of them in the
    // demo data.
    units->SetCurrentKey(QStringLiteral("19.101"));
    QCOMPARE(links->DataRows(), 2);

    QVERIFY(links->AddNew());
    // Just the kind is given. The unit is never set, so the KelvandarID of 19.101 checked below
    // must come from the unit chosen above.
    links->Fields()(QStringLiteral("TKhadamatID"))->SetValue(keyValue(u"1.111"));
    QVERIFY(links->Save());
    const rowkit::Record saved = links->CurrentRecord();
    QCOMPARE(Key::fromVariantOrZero(saved.value(u"KelvandarXTKhadamatSN")).fraction(), key(u"0.842"));
    QCOMPARE(Key::fromVariantOrZero(saved.value(u"KelvandarID")), key(u"19.101"));
    QCOMPARE(links->DataRows(), 3);

    // A new kind takes the site identifier.
    CXDataView *kinds = screen->DataViewTKhadamat;
    // Every kind (the subsystems' demos add their own).
    QCOMPARE(kinds->DataRows(), m_db->main().scalar(QStringLiteral("SELECT COUNT(*) FROM tTKhadamat")).toInt());
    QVERIFY(kinds->AddNew());
    type(kinds, {QStringLiteral("Sharh=مجوز برگشت")});
    QVERIFY(kinds->Save());
    QCOMPARE(Key::fromVariantOrZero(kinds->CurrentRecord().value(u"TKhadamatSN")).fraction(), key(u"0.842"));
    // Res2f was not typed, so the 1 shows a value that the view fills in for a new kind.
    QCOMPARE(kinds->CurrentRecord().value(u"Res2f").toInt(), 1);
    screen->close();
}

void TestReferenceScreens::referencedRowIsNotDeleted_data()
{
    QTest::addColumn<QString>("view"); // "units" or "kinds"
    QTest::addColumn<QString>("rowKey");
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("keyColumn");
    QTest::addColumn<QString>("referrer"); // the caption of the table the message names

    // The unit has entered price lists, is linked to suppliers and pays
    // some in cash: the cash-payment suppliers are found first.
    QTest::newRow("unit with kinds, suppliers and price lists") << "units"
                                                                << "1.101"
                                                                << "tKelvandar"
                                                                << "KelvandarSN"
                                                                << "تامين كننده پرداخت نقدي";
    QTest::newRow("kind handled by a unit") << "kinds"
                                            << "5.111"
                                            << "tTKhadamat"
                                            << "TKhadamatSN"
                                            << "خدمات واحد كلونداري";
    QTest::newRow("kind with goods and requests") << "kinds"
                                                  << "2.111"
                                                  << "tTKhadamat"
                                                  << "TKhadamatSN"
                                                  << "درخواست";
    // Named by the first table that refers to it.
    QTest::newRow("department of a unit") << "departments"
                                          << "1.101"
                                          << "tDeparteman"
                                          << "DepID"
                                          << "دريافت كنندگان هشدار ساختار ظروف";
}

// Tries to delete a row that others refer to and expects a message naming the referring table, a
// view back in browse state and the row still stored.
void TestReferenceScreens::referencedRowIsNotDeleted()
{
    QFETCH(QString, view);
    QFETCH(QString, rowKey);
    QFETCH(QString, table);
    QFETCH(QString, keyColumn);
    QFETCH(QString, referrer);

    // Units and kinds are two views of one screen; departments have a screen of their own.
    QWidget *screen = open(view == u"departments" ? QStringLiteral("mnuDeparteman") : QStringLiteral("mnuKelvandar"));
    QVERIFY(screen);
    auto *units = qobject_cast<frmKelvandar *>(screen);
    // For the departments the cast gave null, so mainView() finds the view. Otherwise the data row
    // chooses between the two views of the unit screen.
    CXDataView *v = !units ? mainView(screen) : view == u"units" ? units->DataViewKelvandar : units->DataViewTKhadamat;
    v->SetCurrentKey(rowKey);
    // Makes sure that the wanted row was found. Without this check the delete could be tried on
    // whichever row happened to be current.
    QCOMPARE(v->CurrentKey(), rowKey);

    testsupport::ScriptedPrompts prompts;
    prompts.answerButton(rowkit::Prompts::IdOk);
    // Sent as the command and not as a direct Delete(), so the command's own path is tested; it
    // returns false for a refusal.
    QVERIFY(!v->RunCommand(rowkit::cmdDelete));
    // The list must hold this one text, so the refusal comes in place of a question whether to
    // delete, not after it.
    QCOMPARE(prompts.texts(),
             QStringList{QStringLiteral("اين رديف در «%1» به كار رفته است و حذف نمي شود").arg(referrer)});
    QCOMPARE(v->State(), int(rowkit::stBrowse));
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = ?").arg(table, keyColumn), {keyValue(rowKey)}),
             1);
    screen->close();
}

void TestReferenceScreens::duplicateIdentifierIsRefused()
{
    auto *screen = qobject_cast<frmKelvandar *>(open(QStringLiteral("mnuKelvandar")));
    QVERIFY(screen);
    CXDataView *units = screen->DataViewKelvandar;
    QVERIFY(units->AddNew());
    // Identifier 0.842 already belongs to a unit of the demo data, while number 8 and the name are
    // given so that the identifier is what the save objects to.
    type(units, {QStringLiteral("KelvandarNO=8"), QStringLiteral("Sharh=تكراري"), QStringLiteral("Identifier=0.842")});
    testsupport::ScriptedPrompts prompts;
    prompts.answerButton(rowkit::Prompts::IdOk);
    QVERIFY(!units->Save());
    QCOMPARE(prompts.texts(), QStringList{QStringLiteral("كد مشخصه: اين كد مشخصه براي واحد ديگري ثبت شده است")});
    // One row means that the earlier holder of the identifier is still there and the new unit was
    // not stored.
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM tKelvandar WHERE Identifier = ?"), {keyValue(u"0.842")}), 1);
    // Abort drops the refused row without trying to save it again.
    QVERIFY(units->Abort());
    // Still the single message from Save(): Abort() asked nothing and showed nothing. The row
    // count below then returns to the six demo units.
    QCOMPARE(prompts.prompts().size(), 1);
    QVERIFY(!prompts.hadUnexpected());
    QCOMPARE(units->State(), int(rowkit::stBrowse));
    QCOMPARE(units->DataRows(), 6);
    screen->close();
}

// The code tables share one view, and the chosen tab decides which table it works on: tab 1 is
// tHazineh, tab 3 is tGharardadParam. Changing the tab with a row half entered would pull the
// table from under that row, so the screen has to put the tab back.
void TestReferenceScreens::tabSwitchRefusedDuringEdit()
{
    auto *screen = qobject_cast<frmCodes *>(open(QStringLiteral("mnuHazineh")));
    QVERIFY(screen);
    QCOMPARE(screen->SelectedTab(), 1);
    QCOMPARE(screen->windowTitle(), QStringLiteral("انوع هزينه هاي پرداختي"));

    QVERIFY(screen->DataViewCodes->AddNew());
    type(screen->DataViewCodes, {QStringLiteral("Sharh=نيمه كاره")});
    // The change of tab is handled before this call returns, so the index can be checked at once:
    // it is 1 again, and the view still holds the new row of tHazineh.
    screen->sstBase->setCurrentIndex(3);
    QCOMPARE(screen->sstBase->currentIndex(), 1);
    QCOMPARE(screen->SelectedTab(), 1);
    QCOMPARE(screen->DataViewCodes->TableName(), QStringLiteral("tHazineh"));
    QCOMPARE(screen->DataViewCodes->State(), int(rowkit::stNew));

    // The menu choosing another tab is refused the same way.
    QVERIFY(open(QStringLiteral("mnuAvarez")) == screen);
    QCOMPARE(screen->SelectedTab(), 1);

    // With the row dropped nothing holds the tab any more, and the same switch that was refused
    // before now goes through.
    QVERIFY(screen->DataViewCodes->Abort());
    screen->sstBase->setCurrentIndex(3);
    QCOMPARE(screen->SelectedTab(), 3);
    QCOMPARE(screen->DataViewCodes->TableName(), QStringLiteral("tGharardadParam"));
    screen->close();
}

// Opening a menu item and seeing the table behind it are separate rights. Here both menu items are
// granted, but of the two tables just tNoeAvarez, so the cost tab comes up with its grid hidden
// and no rows.
void TestReferenceScreens::codesTabWithoutViewRightHasNoGrid()
{
    // A user who may open the menu items and see the duty types, not the costs.
    db::RecordSet rights({QStringLiteral("Name"), QStringLiteral("Enabled"), QStringLiteral("Ins"),
                          QStringLiteral("Upd"), QStringLiteral("Del")});
    for (const QString &item :
         {QStringLiteral("mnuHazineh"), QStringLiteral("mnuAvarez"), QStringLiteral("tNoeAvarez")})
        rights.appendRow({item, QStringLiteral("1"), QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0")});
    // The user and the masks are set before the window is built again, since the window made by
    // init() was built with the super user's rights.
    testsupport::actAs(101);
    mdlUserspj::SetAccessRows(rights);
    m_main = std::make_unique<mdiMain>();
    m_main->tmrFirstForm.stop();
    m_main->show();
    auto *screen = qobject_cast<frmCodes *>(open(QStringLiteral("mnuHazineh")));
    QVERIFY(screen);
    QVERIFY(screen->picGrid->isHidden());
    QCOMPARE(screen->DataViewCodes->DataRows(), 0);
    // The same screen moves to the duty types, where the view right exists: the grid comes back
    // with its two rows. Adding is still refused, because the Ins mark of the table is 0.
    QVERIFY(open(QStringLiteral("mnuAvarez")) == screen);
    QVERIFY(!screen->picGrid->isHidden());
    QCOMPARE(screen->DataViewCodes->DataRows(), 2);
    QVERIFY(!screen->DataViewCodes->AddNew());
    screen->close();
}

void TestReferenceScreens::goodsPerKindOnlyForTheSuperUser()
{
    auto *screen = qobject_cast<frmKhadamtXKala *>(open(QStringLiteral("mnuKhadamtXKala")));
    QVERIFY(screen);
    CXDataView *v = screen->DataViewDas;
    const int before = count(QStringLiteral("SELECT COUNT(*) FROM tTKhadamatXKala"));
    QVERIFY(v->AddNew());
    v->Fields()(QStringLiteral("TKhadamatID"))->SetValue(keyValue(u"4.111"));
    // One of the goods added by initTestCase(). The row entered here stays, so the second half of
    // the test expects one more than before.
    v->Fields()(QStringLiteral("KalaID"))->SetValue(keyValue(u"9001.101"));
    QVERIFY(v->Save());
    QCOMPARE(Key::fromVariantOrZero(v->CurrentRecord().value(u"TKhadamatXKalaSN")).fraction(), key(u"0.842"));
    QCOMPARE(v->DataRows(), before + 1);
    screen->close();
    // The closed screen goes away through the event loop, so the test waits until it is no longer
    // registered. Opening too early could bring back the super user's instance, and the refusals
    // below would not be tested.
    QTRY_VERIFY(!ScreenRegistry::openInstance(QStringLiteral("frmKhadamtXKala")));

    // Anybody else only sees the rows.
    testsupport::actAs(101);
    // The other user is in force just while the screen opens, and the super user is back before
    // the checks. The refusals below thus show that the screen settles its rights when it is made
    // and does not ask again for each command.
    screen = qobject_cast<frmKhadamtXKala *>(open(QStringLiteral("mnuKhadamtXKala")));
    testsupport::actAs(55);
    QVERIFY(screen);
    QCOMPARE(screen->DataViewDas->DataRows(), before + 1);
    QVERIFY(!screen->DataViewDas->AddNew());
    QVERIFY(!screen->DataViewDas->Edit());
    QVERIFY(!screen->DataViewDas->Delete());
    screen->close();
}

// The super user marks a row of the grid "غير فعال" and saves: the mark is
// stored, and clearing it again is stored too.
void TestReferenceScreens::superUserMarksGoodsOfAKindDisabled()
{
    auto *screen = qobject_cast<frmKhadamtXKala *>(open(QStringLiteral("mnuKhadamtXKala")));
    QVERIFY(screen);
    CXDataView *v = screen->DataViewDas;
    QVERIFY(v->DataRows() > 0);
    const QVariant row = v->CurrentRecord().value(u"TKhadamatXKalaSN");
    // Reads the mark from the table each time it is called, for the row whose key was taken above;
    // count() serves here to read a number, not to count rows.
    const auto stored = [&] {
        return count(QStringLiteral("SELECT Disabled FROM tTKhadamatXKala WHERE TKhadamatXKalaSN = ?"), {row});
    };
    const int before = stored();
    // Writes the opposite mark first and then the one found: a row stored with 0 goes to 1 and
    // back to 0. Both directions are tested, and the row ends as it began.
    for (const int mark : {1 - before, before}) {
        QVERIFY(v->Edit());
        v->Fields()(QStringLiteral("Disabled"))->SetValue(mark);
        testsupport::ScriptedPrompts prompts;
        // The reply lets a message close if the save is refused, and the text of that message then
        // becomes the failure text of the check below.
        prompts.answerButton(rowkit::Prompts::IdOk);
        const bool saved = v->Save();
        QVERIFY2(saved, qPrintable(prompts.texts().join(u'\n')));
        QCOMPARE(stored(), mark);
    }
    screen->close();
}

void TestReferenceScreens::supplierServicesScreenTakesTheSiteIdentifier()
{
    // Built directly, not through the menu. It differs from what mnuPKhadamat opens over the same
    // table: the caption comes from the dictionary, and a new key takes the site's fraction 0.842
    // where the menu's screen gives 0.111.
    frmPKhadamat screen;
    CXDataView *v = screen.DataViewPKhadamat;
    QCOMPARE(v->DataRows(), 3);
    QCOMPARE(v->Fields()(QStringLiteral("Sharh"))->Caption(), QStringLiteral("شرح خدمات")); // the dictionary's
    QVERIFY(v->AddNew());
    type(v, {QStringLiteral("Sharh=تعمير قالب")});
    QVERIFY(v->Save());
    QCOMPARE(Key::fromVariantOrZero(v->CurrentRecord().value(u"PKhadamatSN")).fraction(), key(u"0.842"));
    testsupport::ScriptedPrompts prompts;
    prompts.answerButton(rowkit::Prompts::IdYes);
    // Removes the row again, which brings the view back to its three demo rows.
    QVERIFY(v->Delete());
    QCOMPARE(v->DataRows(), 3);
}

// The test runs as the super user, so the three refusals come from the screen itself and not from
// a lack of rights.
void TestReferenceScreens::warehouseCodesAreViewOnly()
{
    auto *screen = qobject_cast<frmAnbarCodes *>(open(QStringLiteral("mnuTarafeSanad")));
    QVERIFY(screen);
    QCOMPARE(screen->SelectedTab(), 0);
    QCOMPARE(screen->DataViewAnbarCodes->TableName(), QStringLiteral("aTarafeSanad"));
    QVERIFY(screen->DataViewAnbarCodes->DataRows() > 0);
    QVERIFY(!screen->DataViewAnbarCodes->AddNew());
    QVERIFY(!screen->DataViewAnbarCodes->Edit());
    QVERIFY(!screen->DataViewAnbarCodes->Delete());
    screen->close();
}

// Each row pairs a text to search with an SQL condition that selects the same goods independently
// of the screen. The conditions name good 9001.101 where the text is aimed at its punctuation or
// its Latin letters.
void TestReferenceScreens::goodsSearch_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("matches"); // SQL condition on Anbar goods k and group g giving the expected rows

    QTest::newRow("by code") << "990001"
                             << "k.KalaCode = 990001";
    QTest::newRow("by a piece of the code") << "11000"
                                            << "CAST(k.KalaCode AS VARCHAR(30)) LIKE '%11000%'";
    QTest::newRow("by name") << "O'Ring"
                             << "k.KalaSN = 9001.101";
    QTest::newRow("Latin in another case") << "o'RING"
                                           << "k.KalaSN = 9001.101";
    QTest::newRow("apostrophe alone") << "'"
                                      << "k.KalaSN = 9001.101";
    // In the name "O'Ring 50% tire_x" the typed percent sign covers the piece " 50% " between Ring
    // and tire, so it works as a pattern and not as the character itself.
    QTest::newRow("percent stands for any text") << "ring%tire"
                                                 << "k.KalaSN = 9001.101";
    // The underscore covers the single blank between Ring and 50.
    QTest::newRow("underscore stands for one character") << "g_50"
                                                         << "k.KalaSN = 9001.101";
    QTest::newRow("typed ی/ک, stored ي/ك") << "کیک سیلیکونی"
                                           << "k.KalaSN = 9002.101";
    QTest::newRow("typed ي/ك, stored ی/ک") << "سيني استيل كوچك"
                                           << "k.KalaSN = 9003.101";
    // The text may stand in the name of the group or of the good, so the condition has to ask for
    // both; a good is found even if its own name does not hold the words.
    QTest::newRow("by group name") << "لوازم برقي"
                                   << "g.Dsc LIKE '%لوازم برقي%' OR k.Dsc LIKE '%لوازم برقي%'";
    QTest::newRow("empty lists every goods") << ""
                                             << "1 = 1";
}

void TestReferenceScreens::goodsSearch()
{
    QFETCH(QString, text);
    QFETCH(QString, matches);

    auto *screen = qobject_cast<frmKalaSearch *>(open(QStringLiteral("mnuKalaSearch")));
    QVERIFY(screen);
    QCOMPARE(screen->DataView->DataRows(), 0);

    // The text is set in the edit line of the combo and Return is sent there, so the search runs
    // as it does for a user.
    screen->dbcKakaSearch->lineEdit()->setText(text);
    QTest::keyClick(screen->dbcKakaSearch->lineEdit(), Qt::Key_Return);

    // The condition is the whole of the WHERE clause, so one with an OR needs no brackets.
    // Anything added to this query with AND would require them.
    const int expected = count(QStringLiteral("SELECT COUNT(*) FROM Anbar.aKala k JOIN Anbar.aGorooheKala g "
                                              "ON g.GorooheKalaSN = k.GorooheKalaID WHERE ")
                               + matches);
    // A condition that finds nothing would let the comparison below pass with zero on both sides.
    QVERIFY(expected > 0);
    QCOMPARE(screen->DataView->DataRows(), expected);
    screen->close();
}

// The search combo lists the names of the goods to pick from.
void TestReferenceScreens::goodsSearchListsTheGoodsNames()
{
    auto *screen = qobject_cast<frmKalaSearch *>(open(QStringLiteral("mnuKalaSearch")));
    QVERIFY(screen);
    // Goods sharing a name give one entry, and goods without a name give none, so distinct names
    // are counted here and not goods.
    QCOMPARE(screen->dbcKakaSearch->count(),
             count(QStringLiteral("SELECT COUNT(DISTINCT Dsc) FROM Anbar.aKala WHERE Dsc IS NOT NULL")));
    for (const QString &name : {QStringLiteral("O'Ring 50% tire_x"), QStringLiteral("سینی استیل کوچک")})
        QVERIFY2(screen->dbcKakaSearch->findText(name, Qt::MatchExactly) >= 0, qPrintable(name));
    QVERIFY(screen->dbcKakaSearch->currentText().isEmpty());
    // A name picked from the list is searched as typed.
    screen->dbcKakaSearch->setCurrentIndex(screen->dbcKakaSearch->findText(QStringLiteral("O'Ring 50% tire_x")));
    QTest::keyClick(screen->dbcKakaSearch->lineEdit(), Qt::Key_Return);
    QCOMPARE(screen->DataView->DataRows(), 1);
    screen->close();
}

// More names than a combo holds whole: they are offered as the user types,
// and what Enter searches is the text in the box, whether a name is offered
// for it or not; a name marked with the arrows or clicked is put in the box
// first.
void TestReferenceScreens::goodsSearchOffersNamesAsTheUserTypes()
{
    // Adds enough goods to push the combo over its limit for a full list, then goes through the
    // ways to end a search: Return on typed text, a name chosen with the arrows, a name clicked,
    // and leaving the box.
    db::Database &d = m_db->main();
    // Just past the limit. The counts below need at least 599 and fewer than 1200 names: 599 is
    // looked up by itself, and name 1200 would add a twelfth match for 12. The limit must
    // therefore lie between 499 and 1099, or the expected names have to change.
    const int many = rowkit::ComboSearch::wholeListLimit() + 100;
    // Numbers run from 1 to the count wanted. Number 12 becomes key 800012.101 with code 880000012
    // and the number at the end of its name. Unit, group and kind are copied from the first good,
    // so they refer to existing rows.
    d.exec(
        QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                       "INSERT INTO Anbar.aKala (KalaSN, KalaCode, Dsc, VahedeSanjeshID, GorooheKalaID, NoeKalaID)"
                       " SELECT 800000 + i + 0.101, 880000000 + i, 'كالاي جستجو ' || CAST(i AS VARCHAR(10)),"
                       " g.VahedeSanjeshID, g.GorooheKalaID, g.NoeKalaID FROM n,"
                       " (SELECT VahedeSanjeshID, GorooheKalaID, NoeKalaID FROM Anbar.aKala ORDER BY KalaSN LIMIT 1) g")
            .arg(many));
    // Set up right after the insert, so the goods are removed even when a check below fails and
    // leaves the test early. The range of codes covers 880000001 to 880999999, well beyond the
    // number added.
    const auto removeThem = qScopeGuard([&d] {
        d.exec(QStringLiteral("DELETE FROM Anbar.aKala WHERE KalaCode > 880000000 AND KalaCode < 881000000"));
    });
    // Sorted as text, so 12 comes before 120 and 120 before 121. The names offered go through the
    // same sort where several are compared, which keeps the order in the popup out of the test.
    const auto names = [](std::initializer_list<int> numbers) {
        QStringList out;
        for (int i : numbers)
            out << QStringLiteral("كالاي جستجو %1").arg(i);
        out.sort();
        return out;
    };
    const auto sorted = [](QStringList list) {
        list.sort();
        return list;
    };

    auto *screen = qobject_cast<frmKalaSearch *>(open(QStringLiteral("mnuKalaSearch")));
    QVERIFY(screen);
    QComboBox *box = screen->dbcKakaSearch;
    QVERIFY(rowkit::ComboSearch::isSearched(box));
    // In this mode the combo holds no more than the names it offers at one time, unlike the full
    // list checked in goodsSearchListsTheGoodsNames().
    QVERIFY(box->count() <= rowkit::ComboSearch::kOffered);
    QVERIFY(box->currentText().isEmpty());
    QCOMPARE(screen->DataView->DataRows(), 0);
    QLineEdit *edit = box->lineEdit();
    QAbstractItemView *popup = edit->completer()->popup();
    box->setFocus();

    // Typed with the Persian keyboard's letters: the names holding the text.
    testsupport::typeKeys(box, QStringLiteral("جستجو 12"));
    QCOMPARE(sorted(testsupport::offered(box)), names({12, 120, 121, 122, 123, 124, 125, 126, 127, 128, 129}));
    // Enter with no name marked searches the text typed.
    QTest::keyClick(popup, Qt::Key_Return);
    QVERIFY(!popup->isVisible());
    QCOMPARE(edit->text(), QStringLiteral("جستجو 12"));
    QCOMPARE(screen->DataView->DataRows(), 11);

    // A text no name holds: nothing is offered, and Enter searches it (here
    // a piece of the goods' code).
    edit->clear();
    testsupport::typeKeys(box, QStringLiteral("88000059"));
    QVERIFY(testsupport::offered(box).isEmpty());
    QTest::keyClick(edit, Qt::Key_Return);
    QCOMPARE(edit->text(), QStringLiteral("88000059"));
    // Codes 880000590 to 880000599 contain the typed digits, which makes ten goods.
    QCOMPARE(screen->DataView->DataRows(), 10);

    // The arrows mark a name, Enter puts it in the box and searches it.
    edit->clear();
    testsupport::typeKeys(box, QStringLiteral("جستجو 45"));
    QCOMPARE(testsupport::offered(box).size(), 11);
    QTest::keyClick(popup, Qt::Key_Down);
    QTest::keyClick(popup, Qt::Key_Down);
    // Taken before Return closes the popup. Which name two presses of Down reach depends on the
    // order offered, so the test accepts any of the eleven and then follows the one that was
    // marked.
    const QString marked = popup->currentIndex().data().toString();
    QVERIFY(names({45, 450, 451, 452, 453, 454, 455, 456, 457, 458, 459}).contains(marked));
    QTest::keyClick(popup, Qt::Key_Return);
    QVERIFY(!popup->isVisible());
    QCOMPARE(edit->text(), marked);
    QCOMPARE(screen->DataView->DataRows(), 1);
    QCOMPARE(screen->DataView->CurrentRecord().value(u"Dsc").toString(), marked);

    // A name clicked is put in the box; Enter searches it.
    edit->clear();
    testsupport::typeKeys(box, QStringLiteral("جستجو 599"));
    QCOMPARE(testsupport::offered(box), names({599}));
    // Item views take mouse events on their viewport, so the click goes there, to the middle of
    // the first and only name offered.
    QTest::mouseClick(popup->viewport(), Qt::LeftButton, {}, popup->visualRect(popup->model()->index(0, 0)).center());
    QVERIFY(!popup->isVisible());
    QCOMPARE(edit->text(), names({599}).first());
    QTest::keyClick(edit, Qt::Key_Return);
    QCOMPARE(screen->DataView->DataRows(), 1);
    // Name 599 belongs to code 880000000 + 599, so the right good was found and not merely one
    // row.
    QCOMPARE(screen->DataView->CurrentRecord().value(u"KalaCode").toLongLong(), 880000599LL);

    // Leaving the box keeps what was typed.
    edit->clear();
    testsupport::typeKeys(box, QStringLiteral("جستجو 7"));
    // Losing the focus is simulated by sending the event to the combo, since offscreen there is no
    // other window to move to. Several names hold the text, 7 and 70 among them, and none of them
    // may replace it.
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(box, &out);
    QCOMPARE(edit->text(), QStringLiteral("جستجو 7"));
    screen->close();
}

void TestReferenceScreens::goodsSearchSavesTheGridAsExcel()
{
    auto *screen = qobject_cast<frmKalaSearch *>(open(QStringLiteral("mnuKalaSearch")));
    QVERIFY(screen);
    // Calls the search directly; the search box has tests of its own, and here one row in the grid
    // is all that is needed.
    screen->Search(QStringLiteral("O'Ring"));
    QCOMPARE(screen->DataView->DataRows(), 1);

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("kala.xlsx"));
    {
        testsupport::ScriptedPrompts prompts;
        // The replies are used in the order the prompts appear: first the path for the file, then
        // OK for the message that it was saved.
        prompts.answerText(path).answerButton(rowkit::Prompts::IdOk);
        screen->cmdExcel->click();
        QVERIFY(prompts.texts().last().startsWith(QStringLiteral("فايل در مسير زير ذخيره شد")));
        QVERIFY(prompts.texts().last().contains(path));
        QCOMPARE(prompts.prompts().last().title, QStringLiteral("EXCEL"));
    }
    // The size is also 0 for a file that does not exist, so this one check covers both cases. The
    // temporary directory removes the file when the test ends.
    QVERIFY(QFileInfo(path).size() > 0);
    {
        // Cancelling the dialog saves nothing and says nothing.
        testsupport::ScriptedPrompts prompts;
        prompts.answerCancel();
        screen->cmdExcel->click();
        // The one prompt is the file dialog itself. Each block has its own prompts object, so the
        // count does not include those of the block above.
        QCOMPARE(prompts.prompts().size(), 1);
    }
    screen->close();
}

void TestReferenceScreens::newDepartmentTakesTheNextKey_data()
{
    QTest::addColumn<int>("user");
    QTest::addColumn<QString>("typed"); // the key typed; empty: none
    QTest::addColumn<QString>("name");

    QTest::newRow("procurement expert, key not shown") << 104 << ""
                                                       << "واحد كنترل كيفيت";
    QTest::newRow("super user, key left empty") << 55 << ""
                                                << "واحد انبارها";
    QTest::newRow("super user types the key") << 55 << "27.101"
                                              << "واحد فروش";
}

// Adds a department through the buttons and the grid, as different users. The departments stay in
// the database, which is why the count is compared with one taken in the same run.
void TestReferenceScreens::newDepartmentTakesTheNextKey()
{
    QFETCH(int, user);
    QFETCH(QString, typed);
    QFETCH(QString, name);
    // The super user's connection is already open; another user gets a real login, so the save
    // runs under that user's own connection. The rights are checked first, so that a gap in the
    // demo data shows up here and not as a failed save.
    if (user != 55) {
        loginAs(user);
        QCOMPARE(mdlUserspj::GetAccessRight(QStringLiteral("tDeparteman")), 15);
        QVERIFY(mdlUserspj::HasAccess(QStringLiteral("mnuDeparteman"), 8));
    }
    auto *form = new frmDeparteman;
    form->show();
    CXDataView *view = form->DataViewDeparteman;
    rowkit::Grid *grid = view->Grid();
    const int keyColumn = grid->ColIndex(QStringLiteral("DepID"));
    // Both sides must agree: the key column is there and visible for the super user, and absent or
    // hidden for the other one.
    QCOMPARE(keyColumn >= 0 && !grid->ColHidden(keyColumn), user == 55);
    const int before = count(QStringLiteral("SELECT COUNT(*) FROM tDeparteman"));

    // New proposes no key; the name (and the super user's key) typed into
    // the grid; Save.
    auto *newButton = form->picCommands->findChild<QToolButton *>(QStringLiteral("cmdNew"));
    auto *saveButton = form->picCommands->findChild<QToolButton *>(QStringLiteral("cmdSave"));
    QVERIFY(newButton && saveButton);
    QTest::mouseClick(newButton, Qt::LeftButton);
    QCOMPARE(view->State(), int(rowkit::stNew));
    QVERIFY(rowkit::isEmptyValue(view->Fields()(QStringLiteral("DepID"))->Value()));
    const int row = view->CurrentRow();
    // ColIndex() gives the column of the grid and modelColOf() turns it into that of the model;
    // the two may differ, so an index built from the grid's column alone could write to the wrong
    // field.
    QVERIFY(grid->model()->setData(
        grid->model()->index(row, grid->modelColOf(grid->ColIndex(QStringLiteral("Depname")))), name));
    if (!typed.isEmpty())
        QVERIFY(grid->model()->setData(grid->model()->index(row, grid->modelColOf(keyColumn)), typed));
    testsupport::ScriptedPrompts prompts;
    QTest::mouseClick(saveButton, Qt::LeftButton);
    // An empty list: the save must go through without a message or question, even with the key
    // left empty.
    QCOMPARE(prompts.texts(), QStringList());
    QCOMPARE(view->State(), int(rowkit::stBrowse));

    const Key saved = Key::fromVariantOrZero(view->CurrentRecord().value(u"DepID"));
    // With no key typed, the save has to supply one whose fraction is 0.101, although the site is
    // 0.842. A typed key such as 27.101 must be kept as it stands.
    if (typed.isEmpty())
        QCOMPARE(saved.fraction(), key(u"0.101"));
    else
        QCOMPARE(saved, key(typed));
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM tDeparteman")), before + 1);
    QCOMPARE(
        m_db->main()
            .scalar(QStringLiteral("SELECT DepName FROM tDeparteman WHERE DepID = ?"), {QVariant::fromValue(saved)})
            .toString(),
        name);
    form->close();
}

void TestReferenceScreens::commissionEntryLine_data()
{
    QTest::addColumn<QStringList>("rights"); // on PoorsantPercent: Enabled, Ins, Upd, Del; empty: the super user
    QTest::addColumn<bool>("added");

    QTest::newRow("super user") << QStringList{} << true;
    QTest::newRow("may only change") << QStringList{"1", "0", "1", "0"} << false;
}

// Checks the line below the last row, where a new commission is begun. With the right to add,
// typing there starts a new row that can be saved; without it, the cell takes nothing and the
// table stays as it was.
void TestReferenceScreens::commissionEntryLine()
{
    QFETCH(QStringList, rights);
    QFETCH(bool, added);
    // The globals and masks have to be set before the form is made below, since it is built under
    // the rights in force at that moment.
    if (!rights.isEmpty()) {
        gUserID = 104;
        gIsSuperUser = false;
        db::RecordSet rows({QStringLiteral("Name"), QStringLiteral("Enabled"), QStringLiteral("Ins"),
                            QStringLiteral("Upd"), QStringLiteral("Del")});
        rows.appendRow({QStringLiteral("PoorsantPercent"), rights.at(0), rights.at(1), rights.at(2), rights.at(3)});
        mdlUserspj::SetAccessRows(rows);
    }
    auto *form = new frmPoorsant;
    form->show();
    CXDataView *view = form->DataView;
    // No New on the bar: a row begins on the grid's entry line, or nowhere.
    QVERIFY(!form->PicCmd->findChild<QToolButton *>(QStringLiteral("cmdNew")));
    rowkit::Grid *grid = view->Grid();
    QCOMPARE(grid->ColIndex(QStringLiteral("PoorsantPercentSN")) < 0
                 || grid->ColHidden(grid->ColIndex(QStringLiteral("PoorsantPercentSN"))),
             true);
    const int before = view->DataRows();
    const int stored = count(QStringLiteral("SELECT COUNT(*) FROM PoorsantPercent"));
    // Rows count from 0, so the index equal to the number of data rows is the line after the last
    // one; with a single stored commission that is row 1.
    const QModelIndex entry = grid->model()->index(before, grid->modelColOf(grid->ColIndex(QStringLiteral("P1"))));
    QCOMPARE(bool(grid->model()->flags(entry) & Qt::ItemIsEditable), added);
    // Writing the value is itself what begins the new row; no command comes before it. The return
    // value must agree with the editable flag checked above.
    QCOMPARE(grid->model()->setData(entry, QStringLiteral("2.5")), added);
    if (!added) {
        QCOMPARE(view->State(), int(rowkit::stBrowse));
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM PoorsantPercent")), stored);
        form->close();
        return;
    }
    QCOMPARE(view->State(), int(rowkit::stNew));
    testsupport::ScriptedPrompts prompts;
    QTest::mouseClick(form->PicCmd->findChild<QToolButton *>(QStringLiteral("cmdSave")), Qt::LeftButton);
    QCOMPARE(prompts.texts(), QStringList());
    QCOMPARE(view->DataRows(), before + 1);
    const Key saved = Key::fromVariantOrZero(view->CurrentRecord().value(u"PoorsantPercentSN"));
    // The site's identifier is the fraction of the new key, here compared with the global and not
    // with a literal.
    QCOMPARE(saved.fraction(), gIdentifier);
    // Compared as decimals, so the check on 2.5 is exact and does not depend on rounding.
    QCOMPARE(m_db->main()
                 .query(QStringLiteral("SELECT P1 FROM PoorsantPercent WHERE PoorsantPercentSN = ?"),
                        {QVariant::fromValue(saved)})
                 .decimal(0, u"P1"),
             Decimal::parse(u"2.5").value());
    form->close();
}

void TestReferenceScreens::commissionChangedInPlace_data()
{
    QTest::addColumn<QStringList>("rights"); // on PoorsantPercent; empty: the super user
    QTest::addColumn<bool>("changed");

    QTest::newRow("super user") << QStringList{} << true;
    QTest::newRow("may only add") << QStringList{"1", "1", "0", "0"} << false;
}

// A percentage of the stored row typed over in the grid and saved.
void TestReferenceScreens::commissionChangedInPlace()
{
    QFETCH(QStringList, rights);
    QFETCH(bool, changed);
    if (!rights.isEmpty())
        limitRights({{QStringLiteral("PoorsantPercent"), rights}});
    const QString p3 = QStringLiteral("SELECT P3 FROM PoorsantPercent WHERE PoorsantPercentSN = ?");
    // Read from the table before the form exists: it is the expected value where the change is
    // refused, and the value put back at the end.
    const Decimal before = m_db->main().query(p3, {keyValue(u"1.101")}).decimal(0, u"P3");
    auto *form = new frmPoorsant;
    form->show();
    CXDataView *view = form->DataView;
    view->SetCurrentKey(QStringLiteral("1.101"));
    // Confirms that the stored row was found, so that the cell below belongs to commission 1.101
    // and not to a row added by commissionEntryLine().
    QCOMPARE(view->CurrentKey(), QStringLiteral("1.101"));
    rowkit::Grid *grid = view->Grid();
    const QModelIndex cell =
        grid->model()->index(view->CurrentRow(), grid->modelColOf(grid->ColIndex(QStringLiteral("P3"))));
    QCOMPARE(bool(grid->model()->flags(cell) & Qt::ItemIsEditable), changed);
    QCOMPARE(grid->model()->setData(cell, QStringLiteral("1.2")), changed);
    if (changed) {
        // Typing into the cell opened the row for editing; Edit() was never called.
        QCOMPARE(view->State(), int(rowkit::stEdit));
        testsupport::ScriptedPrompts prompts;
        QTest::mouseClick(form->PicCmd->findChild<QToolButton *>(QStringLiteral("cmdSave")), Qt::LeftButton);
        QCOMPARE(prompts.texts(), QStringList());
        QCOMPARE(view->State(), int(rowkit::stBrowse));
    }
    QCOMPARE(m_db->main().query(p3, {keyValue(u"1.101")}).decimal(0, u"P3"),
             changed ? Decimal::parse(u"1.2").value() : before);
    // Puts the percentage back, because the database is shared with the other tests.
    m_db->main().exec(QStringLiteral("UPDATE PoorsantPercent SET P3 = ? WHERE PoorsantPercentSN = ?"),
                      {QVariant::fromValue(before), keyValue(u"1.101")});
    form->close();
}

void TestReferenceScreens::kindsChangedAndDeletedInTheirGrids_data()
{
    QTest::addColumn<QString>("view");       // "kinds" or "unit kinds"
    QTest::addColumn<QStringList>("rights"); // on the view's table; empty: the super user
    QTest::addColumn<bool>("allowed");

    // Gives four rows: each of the two views once as the super user and once with the right to add
    // but not to change or delete.
    for (const char *view : {"kinds", "unit kinds"}) {
        QTest::addRow("%s, super user", view) << view << QStringList{} << true;
        QTest::addRow("%s, may only add", view) << view << QStringList{"1", "1", "0", "0"} << false;
    }
}

// A kind, or a unit's kind, entered, then changed in the grid and deleted
// again as entered by mistake.
void TestReferenceScreens::kindsChangedAndDeletedInTheirGrids()
{
    QFETCH(QString, view);
    QFETCH(QStringList, rights);
    QFETCH(bool, allowed);
    // Chooses the table, the key column and the view together; from here on both variants run
    // through the same steps.
    const bool kinds = view == u"kinds";
    const QString table = kinds ? QStringLiteral("tTKhadamat") : QStringLiteral("tKelvandarXTKhadamat");
    const QString keyColumn = kinds ? QStringLiteral("TKhadamatSN") : QStringLiteral("KelvandarXTKhadamatSN");
    const QStringList all{"1", "1", "1", "1"};
    // Just the table under test is limited and the other two keep full rights, so a refusal can
    // come from no other table. tKelvandar must stay open because the unit has to be chosen first.
    if (!rights.isEmpty())
        limitRights({{QStringLiteral("tKelvandar"), all},
                     {QStringLiteral("tTKhadamat"), kinds ? rights : all},
                     {QStringLiteral("tKelvandarXTKhadamat"), kinds ? all : rights}});
    // The limited user's masks on the super user's connection: the screen
    // made as its menu item makes it.
    frmKelvandar *screen = nullptr;
    if (rights.isEmpty()) {
        screen = qobject_cast<frmKelvandar *>(open(QStringLiteral("mnuKelvandar")));
    } else {
        screen = new frmKelvandar;
        screen->show();
    }
    QVERIFY(screen);
    CXDataView *v = kinds ? screen->DataViewTKhadamat : screen->DataViewKelvandarXTKhadamat;
    // A unit's kind is entered for the current unit, so the unit comes first.
    if (!kinds)
        screen->DataViewKelvandar->SetCurrentKey(QStringLiteral("19.101"));
    // Works for the limited user too, whose Ins mark is 1; that gives the refused case a row of
    // its own to try the change and the delete on.
    QVERIFY(v->AddNew());
    if (kinds)
        type(v, {QStringLiteral("Sharh=نوع اشتباه")});
    else
        v->Fields()(QStringLiteral("TKhadamatID"))->SetValue(keyValue(u"1.111"));
    QVERIFY(v->Save());
    // Kept as the key of the row for the later queries and for the clean-up, which must still find
    // it after the view has moved on.
    const QVariant entered = v->CurrentRecord().value(keyColumn);
    const QString stored = QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
                               .arg(kinds ? QStringLiteral("Sharh") : QStringLiteral("TKhadamatID"), table, keyColumn);
    // Removes the row on every way out, including a failed check and the refused case, where the
    // screen may not delete it. After a successful delete it finds nothing to remove. It holds
    // references, so the names it uses have to be declared before it.
    const auto cleanUp = qScopeGuard(
        [&] { m_db->main().exec(QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(table, keyColumn), {entered}); });

    testsupport::ScriptedPrompts prompts;
    if (!allowed) {
        QVERIFY(!v->Edit());
        QVERIFY(!v->Delete());
        // No reply was scripted for the two refusals, so whatever they showed is acknowledged here
        // before the prompts object goes away.
        prompts.acknowledgeUnexpected();
        // The row must still be stored; refusing in the view alone would not be enough.
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = ?").arg(table, keyColumn), {entered}), 1);
        screen->close();
        return;
    }
    QVERIFY(v->Edit());
    // A kind has a name to type over, while a unit's kind is nothing but a link, so there the
    // change is to point it at another kind, from 1.111 to 2.111.
    if (kinds)
        type(v, {QStringLiteral("Sharh=مجوز مرجوعي")});
    else
        v->Fields()(QStringLiteral("TKhadamatID"))->SetValue(keyValue(u"2.111"));
    QVERIFY(v->Save());
    QVERIFY(!prompts.hadUnexpected());
    const QVariant now = m_db->main().scalar(stored, {entered});
    if (kinds)
        QCOMPARE(now.toString(), QStringLiteral("مجوز مرجوعي"));
    else
        QCOMPARE(Key::fromVariantOrZero(now), key(u"2.111"));

    // Queued after the change was checked, so that the Yes can answer nothing but the question
    // asked by Delete().
    prompts.answerButton(rowkit::Prompts::IdYes);
    QVERIFY(v->Delete());
    QVERIFY(!prompts.hadUnexpected());
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = ?").arg(table, keyColumn), {entered}), 0);
    screen->close();
}

// Supplies main() with the application object that the widgets need. The class with its Q_OBJECT
// is defined in a source file and not in a header, so the generated moc code has to be included
// below it.
QTEST_MAIN(TestReferenceScreens)
#include "tst_referencescreens.moc"
