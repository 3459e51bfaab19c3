// The supplier screens offscreen as the demo users: the access each user
// gets on each screen, the menu items, the delete refusals, the whole road
// from a new supplier on the base-data screen to a buyer's contact data,
// services and capacity on the unit's screen, the Excel file and the
// supplier card as PDF; the kind of unit a party is; a party added and
// deleted by the accountant, and kept while a document names it.

#include "framework/CXDataView.h"
#include "framework/Globals.h"
#include "framework/mdlTemplate.h"
#include "platform/reporting/Document.h"
#include "platform/reporting/PagePainter.h"
#include "platform/rowkit/Connection.h"
#include "reports/CReportMan.h"
#include "reports/ReportWindow.h"
#include "shell/HelpWindow.h"
#include "shell/mdiMain.h"
#include "shell/mdlPublic.h"
#include "shell/mdlUserspj.h"
#include "suppliers/screens/frmPeymankar.h"
#include "suppliers/screens/frmPeymankar3.h"
#include "suppliers/screens/frmPeymankarShared.h"
#include "suppliers/screens/frmTarafeSanad.h"
#include "support/MainWindowLogin.h"
#include "support/ScriptedPrompts.h"
#include "support/Session.h"
#include "support/TestDb.h"
#include "support/XlsxSheet.h"

#include <QApplication>
#include <QComboBox>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Keys are written here as the text the screens show, such as "10.101", where 101 is the fraction
// that kTehranSite also carries. The text must be a well-formed key, because the parse result is
// unwrapped without a check.
Key key(QStringView text)
{
    return Key::parse(text).value();
}
// Wraps the key in a QVariant as a Key, not as text, so that it can be bound to a query parameter
// or given to a field's SetValue.
QVariant keyValue(QStringView text)
{
    return QVariant::fromValue(key(text));
}

// The site the main connection is opened for. Keys made through that connection carry its
// fraction, which the new-supplier test checks on the row it saves.
const Key kTehranSite = Key::parse(u"0.101").value();
// The whole message of a refused supplier save. It is compared for equality, so a change of
// wording on the screen must be repeated here.
const QString kRefused = QStringLiteral("شما اجازه تغيير مشخصات تامين كنندگان را نداريد");

// "Field=text" entries typed into the current row.
void type(CXDataView *view, const QStringList &entries)
{
    // Each entry is cut at its first "=": "Zarfiat=250" sets field Zarfiat to "250", "MasoolName="
    // sets an empty text, and a further "=" would stay in the value.
    for (const QString &e : entries) {
        rowkit::Field *f = view->Fields()(e.section(u'=', 0, 0));
        // A field that is not found fails the running test, but the macro returns from this helper
        // alone: the entries after it are not typed and the caller goes on.
        QVERIFY2(f, qPrintable(e));
        f->SetText(e.section(u'=', 1));
    }
}

} // namespace

// Qt Test runs the private slots in the order they are declared, and a slot with a _data partner
// once for each row. The database and the report manager are made once in initTestCase and shared
// by the tests, so a test that changes rights or rows has to think of those declared after it.
class TestSupplierScreens : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void accessByUser_data();
    void accessByUser();
    void menuItems_data();
    void menuItems();
    void referencedRowIsNotDeleted_data();
    void referencedRowIsNotDeleted();
    void fromNewSupplierToTheBuyersScreen();
    void excelOfTheUnitsSuppliers();
    void supplierCardAsPdf();
    void unitKindOfAParty();
    void partyAddedAndDeleted();
    void helpKeyAndClosing_data();
    void helpKeyAndClosing();

private:
    // Takes the first value of the query as an int. A null or invalid result reads as 0, the same
    // as a count of no rows.
    int count(const QString &sql, const QVariantList &params = {});
    void setRight(int group, const QString &item, int enable, int ins, int upd, int del);

    // Declared first and so destroyed last, after the window helper and the report manager that
    // work on it.
    std::unique_ptr<testsupport::TestDb> m_db;
    testsupport::MainWindowLogin m_window;
    // Owned here only until a login puts another report manager in its place; cleanupTestCase
    // sorts out which of the two cases applies.
    std::unique_ptr<reports::CReportMan> m_man;
    // Counts up for each right written, so that two calls of setRight do not produce the same
    // GroupAccessSN. The first one used is 9001.
    qint64 m_rightSerial = 9000; // past the demo's rights
};

void TestSupplierScreens::initTestCase()
{
    mdiMain::ShowLoginFormHook = nullptr;
    mdiMain::DirectLoginHook = nullptr;
    testsupport::isolateSettings(QStringLiteral("tst_supplierscreens"));
    m_db = std::make_unique<testsupport::TestDb>();
    // A failure in this slot makes Qt Test skip the test functions, so the tests may rely on what
    // is set up here.
    QVERIFY(testsupport::writeStartInfo(*m_db));
    // User 55, the super user, is on this connection from the start. Tests for that user need no
    // login; the others go through m_window.loginAs.
    QVERIFY2(testsupport::openMainConnection(*m_db, 55, kTehranSite), qPrintable(gMainConnection->LastError()));
    m_man = std::make_unique<reports::CReportMan>();
    // The database is looked up through m_db at each call, not captured, so the report manager
    // must not be asked for it once m_db is reset.
    m_man->mainDatabase = [this] { return &m_db->main(); };
    gReportMan = m_man.get();

    // Every right on the suppliers for the accountants (106), the view right
    // for the storekeepers (105); neither is the super user.
    setRight(7, QStringLiteral("tPeymankar"), 1, 1, 1, 1);
    // View without insert, update or delete. Together with the line above it gives accessByUser
    // two groups that differ in their table rights but are expected to get the same mask on a
    // screen.
    setRight(6, QStringLiteral("tPeymankar"), 1, 0, 0, 0);
    // A department naming a party that no supplier names.
    m_db->main().exec(QStringLiteral("INSERT INTO tDeparteman (DepID, DepName, Res1f) VALUES (?, ?, ?)"),
                      {keyValue(u"99.101"), QStringLiteral("واحد پروژه ها"), keyValue(u"16.101")});
}

void TestSupplierScreens::cleanupTestCase()
{
    // A login replaces the report manager set here with the shell's own and
    // deletes this one: then only the shell's is left, released at shut-down.
    if (gReportMan == m_man.get())
        gReportMan = nullptr;
    else
        (void)m_man.release();
    // Goes before the database, which its mainDatabase function dereferences. After a release the
    // pointer is already null and this does nothing.
    m_man.reset();
    // The main connection is closed while the test database still exists; m_db is reset last for
    // that reason.
    testsupport::closeMainConnection();
    testsupport::removeStartInfo();
    m_db.reset();
}

void TestSupplierScreens::init()
{
    m_window.init();
}

void TestSupplierScreens::cleanup()
{
    // Runs after each test function and each data row, also after a failed one, so a login made in
    // one row is dealt with here and not in the test body.
    m_window.cleanup(*m_db, kTehranSite);
}

// Replaces a group's right on one item: the old row is deleted and a new one inserted, so repeated
// calls leave one row per group and item. Flags are 1 or 0. It writes straight to the tables,
// which lets a test change rights under a screen that is already open.
void TestSupplierScreens::setRight(int group, const QString &item, int enable, int ins, int upd, int del)
{
    db::Database &d = m_db->main();
    // The item must exist in Common.uAccess under exactly this name, since its AccessSN is what
    // ties the right to the item.
    const QVariant access = d.scalar(QStringLiteral("SELECT AccessSN FROM Common.uAccess WHERE Name = ?"), {item});
    // The group's key is its number as the whole part plus 1110 units of fraction. Group 7
    // therefore becomes 7 * Key::One + 1110, and the serial of the new row below is built the same
    // way.
    const QVariant groupKey = QVariant::fromValue(Key::fromUnits(qint64(group) * Key::One + 1110));
    d.exec(QStringLiteral("DELETE FROM Common.uGroupAccess WHERE UserGroupID = ? AND AccessID = ?"),
           {groupKey, access});
    const qint64 serial = ++m_rightSerial;
    d.exec(
        QStringLiteral("INSERT INTO Common.uGroupAccess (GroupAccessSN, UserGroupID, AccessID, Enable, Ins, Upd, Del)"
                       " VALUES (?, ?, ?, ?, ?, ?, ?)"),
        {QVariant::fromValue(Key::fromUnits(serial * Key::One + 1110)), groupKey, access, enable, ins, upd, del});
}

int TestSupplierScreens::count(const QString &sql, const QVariantList &params)
{
    return m_db->main().scalar(sql, params).toInt();
}

// The mask is the sum of the rights the screen should end up with: 15 is 8+4+2+1, and 10 is 8+2,
// view and update without insert or delete. The rows show that the table right is not the last
// word: user 106 holds every right on tPeymankar and still gets just 8 on the base-data screen.
void TestSupplierScreens::accessByUser_data()
{
    QTest::addColumn<int>("user");
    QTest::addColumn<QString>("screen");
    QTest::addColumn<int>("mask"); // 8 view, 1 insert, 2 update, 4 delete

    QTest::newRow("base data, super user") << 55 << "frmPeymankar3" << 15;
    QTest::newRow("base data, every right on the table") << 106 << "frmPeymankar3" << 8;
    QTest::newRow("base data, view only") << 105 << "frmPeymankar3" << 8;
    QTest::newRow("unit's suppliers, super user") << 55 << "frmPeymankar" << 10;
    QTest::newRow("unit's suppliers, every right on the table") << 106 << "frmPeymankar" << 10;
    QTest::newRow("unit's suppliers, view only") << 105 << "frmPeymankar" << 8;
    QTest::newRow("parties, super user") << 55 << "frmTarafeSanad" << 15;
    QTest::newRow("parties, every right") << 106 << "frmTarafeSanad" << 15;
    QTest::newRow("parties, view right") << 104 << "frmTarafeSanad" << 8;
    QTest::newRow("parties, no right") << 107 << "frmTarafeSanad" << 8;
}

// Builds the screens directly instead of through the menu, so that access can be measured for
// users whose menu does not offer the screen, such as 106 on frmPeymankar.
void TestSupplierScreens::accessByUser()
{
    QFETCH(int, user);
    QFETCH(QString, screen);
    QFETCH(int, mask);

    // User 55 already holds the connection opened in initTestCase.
    if (user != 55)
        m_window.loginAs(user);
    std::unique_ptr<QWidget> form;
    CXDataView *view = nullptr;
    if (screen == u"frmPeymankar3") {
        auto *s = new frmPeymankar3;
        view = s->DataViewPeymankar;
        form.reset(s);
    } else if (screen == u"frmPeymankar") {
        auto *s = new frmPeymankar;
        view = s->DataViewPeymankar;
        form.reset(s);
    } else {
        auto *s = new frmTarafeSanad;
        view = s->DataViewTarafeSanad;
        form.reset(s);
    }
    // The unique_ptr is the sole owner. With delete-on-close left on, a close would free the form
    // and the pointer would free it a second time.
    form->setAttribute(Qt::WA_DeleteOnClose, false);
    // Checks the computed mask first, then below whether AddNew and Edit act on it, since a right
    // mask alone would not prove that the commands obey it.
    QCOMPARE(view->DataView()->EffectiveAccess(), mask);
    QVERIFY(view->DataRows() > 0);
    // With mask 10, bit 1 is not set and AddNew must return false; with 15 it must return true.
    QCOMPARE(view->AddNew(), (mask & rowkit::accInsert) != 0);
    // An accepted AddNew leaves the view in a new row. It has to be given up before Edit is tried,
    // or Edit would be measured from the wrong state.
    if (view->State() != rowkit::stBrowse)
        QVERIFY(view->Abort());
    QCOMPARE(view->Edit(), (mask & rowkit::accUpdate) != 0);
    if (view->State() != rowkit::stBrowse)
        QVERIFY(view->Abort());
}

// Which of three menu items each user reaches. The accountant has every right on tPeymankar from
// initTestCase and still reaches neither supplier screen: reaching an item is a matter apart from
// the table right.
void TestSupplierScreens::menuItems_data()
{
    QTest::addColumn<int>("user");
    QTest::addColumn<QStringList>("reached");

    const QStringList all{QStringLiteral("mnuPeymankar2"), QStringLiteral("mnuPeymankar"),
                          QStringLiteral("mnuLogCross")};
    QTest::newRow("super user") << 55 << all;
    QTest::newRow("procurement expert") << 104 << all;
    QTest::newRow("accountant") << 106 << QStringList{QStringLiteral("mnuLogCross")};
    QTest::newRow("no rights") << 107 << QStringList{};
}

void TestSupplierScreens::menuItems()
{
    QFETCH(int, user);
    QFETCH(QStringList, reached);

    if (user == 55) {
        // The super user keeps the connection of initTestCase.
        m_window.superUserMenus();
    } else {
        m_window.loginAs(user);
    }
    // Pairs each item with the screen class it must open. Note that mnuLogCross leads to
    // frmTarafeSanad, the parties.
    const struct {
        const char *item;
        const QMetaObject *screen;
    } items[] = {{"mnuPeymankar2", &frmPeymankar3::staticMetaObject},
                 {"mnuPeymankar", &frmPeymankar::staticMetaObject},
                 {"mnuLogCross", &frmTarafeSanad::staticMetaObject}};
    for (const auto &i : items) {
        const QString item = QString::fromLatin1(i.item);
        // Compared in both directions: an item shown to a user who should not have it fails just
        // as a missing one does.
        QCOMPARE(testsupport::menuItemReachable(m_window.main(), item), reached.contains(item));
        if (!reached.contains(item))
            continue;
        // A hidden item is disabled too; one shown opens its screen.
        QVERIFY2(m_window.main().menuControl(item)->isEnabled(), i.item);
        QWidget *screen = m_window.open(item);
        // Comparing meta-objects asks for exactly this class, where a qobject_cast would also
        // accept a class derived from it.
        QVERIFY2(screen && screen->metaObject() == i.screen, i.item);
        screen->close();
    }
}

// Each row names a record that another table still uses and the word by which the refusal must
// name that user. The department row depends on the tDeparteman record added in initTestCase;
// without it, nothing would hold party 16.101 back.
void TestSupplierScreens::referencedRowIsNotDeleted_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("supplier"); // the supplier made current first; empty: none
    QTest::addColumn<QString>("rowKey");   // the row to delete, in the last view
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("keyColumn");
    QTest::addColumn<QString>("referrer");

    QTest::newRow("supplier with links") << "mnuPeymankar2"
                                         << ""
                                         << "3.101"
                                         << "tPeymankar"
                                         << "PeymankarSN"
                                         << "تامين كننده واحد كلونداري";
    QTest::newRow("link with services") << "mnuPeymankar2"
                                        << "11.101"
                                        << "8.101"
                                        << "tKelvandarXPeymankar"
                                        << "KelvandarXPeymankarSN"
                                        << "خدمات تامين كننده";
    QTest::newRow("link with capacity") << "mnuPeymankar2"
                                        << "10.101"
                                        << "7.101"
                                        << "tKelvandarXPeymankar"
                                        << "KelvandarXPeymankarSN"
                                        << "ظرفيت توليد";
    QTest::newRow("party of a supplier") << "mnuLogCross"
                                         << ""
                                         << "3.101"
                                         << "Anbar.aTarafeSanad"
                                         << "TarafeSanadSN"
                                         << "تامين كننده";
    QTest::newRow("party of a department") << "mnuLogCross"
                                           << ""
                                           << "16.101"
                                           << "Anbar.aTarafeSanad"
                                           << "TarafeSanadSN"
                                           << "واحد";
}

void TestSupplierScreens::referencedRowIsNotDeleted()
{
    QFETCH(QString, item);
    QFETCH(QString, supplier);
    QFETCH(QString, rowKey);
    QFETCH(QString, table);
    QFETCH(QString, keyColumn);
    QFETCH(QString, referrer);

    QWidget *screen = m_window.open(item);
    QVERIFY(screen);
    // The view whose row is deleted: the suppliers, the links of one supplier, or the parties.
    CXDataView *v = nullptr;
    if (auto *s = qobject_cast<frmPeymankar3 *>(screen)) {
        v = s->DataViewPeymankar;
        if (!supplier.isEmpty()) {
            // The link grid follows the current supplier, so the supplier has to be made current
            // before a link can be found. For the row "link with services" that is supplier 11.101
            // first, then link 8.101.
            v->SetCurrentKey(supplier);
            QCOMPARE(v->CurrentKey(), supplier);
            v = s->DataViewKelvandarXPeymankar;
        }
    } else {
        v = qobject_cast<frmTarafeSanad *>(screen)->DataViewTarafeSanad;
    }
    v->SetCurrentKey(rowKey);
    // Makes sure that the wanted row was found. Otherwise the delete below would be tried on
    // whichever row happened to be current.
    QCOMPARE(v->CurrentKey(), rowKey);

    testsupport::ScriptedPrompts prompts;
    // One OK, for the refusal itself. The exact list of texts below shows that no confirmation
    // question is asked for a row that is in use.
    prompts.answerButton(rowkit::Prompts::IdOk);
    QVERIFY(!v->RunCommand(rowkit::cmdDelete));
    QCOMPARE(prompts.texts(),
             QStringList{QStringLiteral("اين رديف در «%1» به كار رفته است و حذف نمي شود").arg(referrer)});
    // Table and column names cannot be bound as parameters, so they are put into the text; they
    // come from the data rows above. The key itself is bound.
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = ?").arg(table, keyColumn), {keyValue(rowKey)}),
             1);
    screen->close();
}

// One long road in which each step builds on the rows of the one before: supplier and links on the
// base-data screen, then a login as buyer 104, contact data, a refused save, and services and
// capacity on the unit's screen. Moving a block means checking which row is current and which
// rights are in force at that point.
void TestSupplierScreens::fromNewSupplierToTheBuyersScreen()
{
    // The super user records a supplier with a party and links it to
    // Tehran (active) and Qazvin (inactive).
    auto *base = qobject_cast<frmPeymankar3 *>(m_window.open(QStringLiteral("mnuPeymankar2")));
    QVERIFY(base);
    CXDataView *sv = base->DataViewPeymankar;
    QVERIFY(sv->AddNew());
    type(sv,
         {QStringLiteral("PeymankarNo=3001"), QStringLiteral("Sharh=شركت آزمايشي البرز"),
          QStringLiteral("MasoolName=بهرام")});
    // References are set as key values, while plain fields go through type as text.
    sv->Fields()(QStringLiteral("TarafeSanadID"))->SetValue(keyValue(u"10.101"));
    sv->Fields()(QStringLiteral("IsPeymankar"))->SetValue(1);
    // AddNew itself puts today's date in Res1f; it is there before the save, and the count below
    // shows that it is stored too.
    QCOMPARE(sv->Fields()(QStringLiteral("Res1f"))->Value().toString(), peymankarscreens::today8());
    QVERIFY(sv->Save());
    // Read after the save and used as the supplier's identity in the rest of the test, also on the
    // second screen.
    const QVariant supplier = sv->CurrentRecord().value(u"PeymankarSN");
    QCOMPARE(Key::fromVariant(supplier)->fraction(), key(u"0.101"));
    QCOMPARE(count(QStringLiteral(
                       "SELECT COUNT(*) FROM tPeymankar WHERE PeymankarSN = ? AND TarafeSanadID = ? AND Res1f = ?"),
                   {supplier, keyValue(u"10.101"), peymankarscreens::today8()}),
             1);

    // Only the unit is set on the new links. That they carry this supplier in PeymankarID comes
    // from the current row of the supplier grid, and the count below proves it.
    CXDataView *lv = base->DataViewKelvandarXPeymankar;
    QVERIFY(lv->AddNew());
    QCOMPARE(lv->Fields()(QStringLiteral("Res2f"))->Value().toInt(), 1); // a new link starts active
    lv->Fields()(QStringLiteral("KelvandarID"))->SetValue(keyValue(u"1.101"));
    QVERIFY(lv->Save());
    QVERIFY(lv->AddNew());
    lv->Fields()(QStringLiteral("KelvandarID"))->SetValue(keyValue(u"2.101"));
    // Overrides the default of 1 before the save, so that the two links differ: 1 for Tehran, 2
    // for Qazvin.
    lv->Fields()(QStringLiteral("Res2f"))->SetValue(2);
    QVERIFY(lv->Save());
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM tKelvandarXPeymankar WHERE PeymankarID = ? AND"
                                  " ((KelvandarID = ? AND Res2f = 1) OR (KelvandarID = ? AND Res2f = 2))"),
                   {supplier, keyValue(u"1.101"), keyValue(u"2.101")}),
             2);
    // Closed before the login below changes the user.
    base->close();

    // A buyer of Tehran opens the unit's suppliers from the menu.
    m_window.loginAs(104);
    auto *screen = qobject_cast<frmPeymankar *>(m_window.open(QStringLiteral("mnuPeymankar")));
    QVERIFY(screen);
    CXDataView *v = screen->DataViewPeymankar;
    // The query has no condition on Res2f, so the screen must list active and inactive links of
    // the unit alike.
    QCOMPARE(
        v->DataRows(),
        count(QStringLiteral("SELECT COUNT(*) FROM tKelvandarXPeymankar WHERE KelvandarID = ?"), {keyValue(u"1.101")}));
    // GetKeyRow gives a row position from 0 up, and -1 for a key that the view does not hold.
    QVERIFY(v->GetKeyRow(supplier) >= 0);
    QCOMPARE(v->GetKeyRow(keyValue(u"6.101")), -1); // linked to Qazvin only
    QVERIFY(v->GetKeyRow(keyValue(u"5.101")) >= 0); // inactive in Tehran: still one of its suppliers

    // Contact data reach the supplier and its party.
    v->SetCurrentKey(Key::fromVariant(supplier)->toString());
    QVERIFY(v->Edit());
    type(v,
         {QStringLiteral("MasoolFamily=نادري"), QStringLiteral("Telephone=021-77001122"),
          QStringLiteral("Daftar=تهران، خيابان ملت")});
    {
        // No answer is scripted: this save must go through without asking or telling the user
        // anything.
        testsupport::ScriptedPrompts prompts;
        QVERIFY(v->Save());
        QCOMPARE(prompts.prompts().size(), 0);
    }
    QCOMPARE(v->State(), int(rowkit::stBrowse));
    // Sharh is part of the condition to show that a save from the unit's screen leaves the name
    // given on the base-data screen as it was.
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM tPeymankar WHERE PeymankarSN = ? AND MasoolFamily = ?"
                                  " AND Telephone = ? AND Daftar = ? AND Sharh = ?"),
                   {supplier, QStringLiteral("نادري"), QStringLiteral("021-77001122"),
                    QStringLiteral("تهران، خيابان ملت"), QStringLiteral("شركت آزمايشي البرز")}),
             1);
    // Reads one column of party 10.101 straight from the table. The column name goes into the
    // query text, so it must stay a literal from this test.
    const auto party = [this](const char *column) {
        return m_db->main().scalar(QStringLiteral("SELECT %1 FROM Anbar.aTarafeSanad WHERE TarafeSanadSN = ?")
                                       .arg(QString::fromLatin1(column)),
                                   {keyValue(u"10.101")});
    };
    // The party has one field for the contact: first name, a blank, family name. "بهرام" was typed
    // on the base-data screen and "نادري" here, which gives "بهرام نادري".
    QCOMPARE(party("Masool").toString(), QStringLiteral("بهرام نادري"));
    QCOMPARE(party("Telephone").toString(), QStringLiteral("021-77001122"));
    QCOMPARE(party("AddressDaftar").toString(), QStringLiteral("تهران، خيابان ملت"));

    // An empty contact name reaches the party as one blank.
    QVERIFY(v->Edit());
    // Both parts empty leave just the separating blank: "" + " " + "" is " ", not an empty text
    // and not null.
    type(v, {QStringLiteral("MasoolName="), QStringLiteral("MasoolFamily=")});
    QVERIFY(v->Save());
    QCOMPARE(party("Masool").toString(), QStringLiteral(" "));

    // A supplier without a party keeps what was typed.
    v->SetCurrentKey(QStringLiteral("15.101"));
    QVERIFY(v->Edit());
    type(v, {QStringLiteral("Mobile=09180000015")});
    QVERIFY(v->Save());
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM tPeymankar WHERE PeymankarSN = ? AND Mobile = ?"),
                   {keyValue(u"15.101"), QStringLiteral("09180000015")}),
             1);

    // Without the update right (taken away while the screen is open) the
    // save is refused, told, and the stored row shown again.
    setRight(5, QStringLiteral("tPeymankar"), 1, 0, 0, 0);
    QVERIFY(v->Edit());
    type(v, {QStringLiteral("Mobile=09189999999")});
    {
        testsupport::ScriptedPrompts prompts;
        prompts.answerButton(rowkit::Prompts::IdOk);
        // The outcome is judged by the message, the view's state and the stored row, not by the
        // return value.
        v->Save();
        QCOMPARE(prompts.texts(), QStringList{kRefused});
    }
    // Gives the update right back, as the steps that follow still work as this user.
    setRight(5, QStringLiteral("tPeymankar"), 1, 0, 1, 0);
    QCOMPARE(v->State(), int(rowkit::stBrowse));
    // The typed 09189999999 must be gone from the view as well as absent from the table, so that
    // the user does not take a refused value for a saved one.
    QCOMPARE(v->Fields()(QStringLiteral("Mobile"))->Value().toString(), QStringLiteral("09180000015"));
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM tPeymankar WHERE Mobile = ?"), {QStringLiteral("09189999999")}),
             0);

    // A service and a capacity on the new supplier's Tehran link.
    v->SetCurrentKey(Key::fromVariant(supplier)->toString());
    CXDataView *links = screen->DataViewKelvandarXPeymankar;
    // Both links are listed, Tehran and Qazvin, although the buyer works for Tehran.
    QCOMPARE(links->DataRows(), 2);
    const QVariant tehranLink = m_db->main().scalar(
        QStringLiteral(
            "SELECT KelvandarXPeymankarSN FROM tKelvandarXPeymankar WHERE PeymankarID = ? AND KelvandarID = ?"),
        {supplier, keyValue(u"1.101")});
    // New services and capacities attach to the current link. Without this line they might be
    // stored under the Qazvin link and the counts below would be 0.
    links->SetCurrentKey(Key::fromVariant(tehranLink)->toString());
    CXDataView *services = screen->DataViewPeymankarXPKhadamat;
    QVERIFY(services->AddNew());
    services->Fields()(QStringLiteral("PKhadamatID"))->SetValue(keyValue(u"1.111"));
    QVERIFY(services->Save());
    CXDataView *capacity = screen->DataViewZarfiateTolid;
    QVERIFY(capacity->AddNew());
    QCOMPARE(capacity->Fields()(QStringLiteral("StartDate"))->Value().toString(), peymankarscreens::today8());
    capacity->Fields()(QStringLiteral("KalaID"))->SetValue(keyValue(u"1.101"));
    type(capacity, {QStringLiteral("Zarfiat=250")});
    QVERIFY(capacity->Save());
    // A service row names both the link and the supplier. The test sets neither, so this shows
    // that the screen fills in both.
    QCOMPARE(count(QStringLiteral(
                       "SELECT COUNT(*) FROM tPeymankarXPKhadamat WHERE KelvandarXPeymankarID = ? AND PeymankarID = ?"),
                   {tehranLink, supplier}),
             1);
    QCOMPARE(
        count(QStringLiteral("SELECT COUNT(*) FROM tZarfiateTolid WHERE KelvandarXPeymankarID = ? AND PeymankarID = ?"
                             " AND StartDate = ?"),
              {tehranLink, supplier, peymankarscreens::today8()}),
        1);

    // A capacity entered by mistake is deleted again; while the delete right
    // is taken away (the screen still open), the delete is refused.
    QVERIFY(capacity->AddNew());
    capacity->Fields()(QStringLiteral("KalaID"))->SetValue(keyValue(u"1.101"));
    type(capacity, {QStringLiteral("Zarfiat=999")});
    QVERIFY(capacity->Save());
    // Told apart from the capacity of 250 saved above by its amount of 999.
    const QString mistaken =
        QStringLiteral("SELECT COUNT(*) FROM tZarfiateTolid WHERE PeymankarID = ? AND Zarfiat = 999");
    QCOMPARE(count(mistaken, {supplier}), 1);
    // Takes only the delete right away, with view, insert and update kept, so the refusal can come
    // from nothing else.
    setRight(5, QStringLiteral("tZarfiateTolid"), 1, 1, 1, 0);
    {
        testsupport::ScriptedPrompts prompts;
        // Yes for the question whether to delete, OK for the refusal that follows it.
        prompts.answerButton(rowkit::Prompts::IdYes).answerButton(rowkit::Prompts::IdOk);
        QVERIFY(!capacity->Delete());
        QVERIFY(prompts.texts().contains(QStringLiteral("شما مجاز به اين كار نيستيد")));
    }
    // Counted in the table, since a grid could still show, or have dropped, a row regardless of
    // what was stored.
    QCOMPARE(count(mistaken, {supplier}), 1);
    setRight(5, QStringLiteral("tZarfiateTolid"), 1, 1, 1, 1);
    {
        testsupport::ScriptedPrompts prompts;
        prompts.answerButton(rowkit::Prompts::IdYes);
        QVERIFY(capacity->Delete());
        QVERIFY(!prompts.hadUnexpected());
    }
    QCOMPARE(count(mistaken, {supplier}), 0);
    screen->close();

    // The buyer looks at the parties but changes none.
    auto *parties = qobject_cast<frmTarafeSanad *>(m_window.open(QStringLiteral("mnuLogCross")));
    QVERIFY(parties);
    CXDataView *pv = parties->DataViewTarafeSanad;
    QVERIFY(pv->DataRows() > 0);
    QVERIFY(!pv->AddNew());
    QVERIFY(!pv->Edit());
    QVERIFY(!pv->Delete());
    parties->close();
}

// Exports the grid through the screen's own button, then reads the file back: first the cells,
// then the sheet's XML for its direction, which a list of cell texts cannot show.
void TestSupplierScreens::excelOfTheUnitsSuppliers()
{
    auto *screen = qobject_cast<frmPeymankar *>(m_window.open(QStringLiteral("mnuPeymankar")));
    QVERIFY(screen);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("suppliers.xlsx"));
    {
        testsupport::ScriptedPrompts prompts;
        // The text answers the question for a file name, the OK closes the message that names the
        // saved path.
        prompts.answerText(path).answerButton(rowkit::Prompts::IdOk);
        screen->cmdExcel->click();
        QVERIFY(prompts.texts().last().startsWith(QStringLiteral("فايل در مسير زير ذخيره شد")));
        QCOMPARE(prompts.prompts().last().title, QStringLiteral("EXCEL"));
    }
    const QList<QStringList> rows = testsupport::xlsxRows(path);
    // With 12 suppliers in the grid the file must hold 13 rows. Comparing with the view instead of
    // a fixed number keeps the test independent of suppliers added by earlier tests.
    QCOMPARE(rows.size(), screen->DataViewPeymankar->DataRows() + 1); // the heading row first
    QVERIFY(rows.at(0).contains(QStringLiteral("عنوان")));
    bool named = false;
    for (const QStringList &r : rows)
        named = named || r.contains(QStringLiteral("شركت كارتن سازي پارس"));
    QVERIFY(named);
    QProcess unzip;
    // The option -p writes the one named part of the archive to standard output, so nothing is
    // unpacked to disk.
    unzip.start(QStringLiteral("unzip"), {QStringLiteral("-p"), path, QStringLiteral("xl/worksheets/sheet1.xml")});
    if (!unzip.waitForFinished() || unzip.exitCode() != 0)
        QSKIP("unzip is not installed");
    QVERIFY(QString::fromUtf8(unzip.readAllStandardOutput()).contains(QStringLiteral("rightToLeft=\"1\"")));
    screen->close();
}

// The accountant gives a company unit its kind from the combo's list; a kind
// the list does not hold is refused.
void TestSupplierScreens::unitKindOfAParty()
{
    m_window.loginAs(106);
    auto *parties = qobject_cast<frmTarafeSanad *>(m_window.open(QStringLiteral("mnuLogCross")));
    QVERIFY(parties);
    CXDataView *pv = parties->DataViewTarafeSanad;
    pv->SetCurrentKey(QStringLiteral("14.101")); // 2003, the repair unit
    QCOMPARE(pv->CurrentKey(), QStringLiteral("14.101"));
    // The starting kind, 2.101, differs from the 4.101 chosen below; otherwise a save that did
    // nothing would pass.
    QCOMPARE(pv->CurrentRecord().value(u"NoeVahedID").value<Key>(), key(u"2.101"));
    QVERIFY(pv->Edit());
    // The combo is taken from the field after Edit, so the choice goes the way of a user's choice
    // in the grid and not through SetValue.
    auto *kinds = qobject_cast<QComboBox *>(pv->Fields()(QStringLiteral("NoeVahedID"))->Component());
    QVERIFY(kinds);
    for (const QString &kind : {QStringLiteral("كارخانه"), QStringLiteral("واحد خدماتي"), QStringLiteral("فروشگاه"),
                                QStringLiteral("دفتر مركزي")})
        QVERIFY2(kinds->findText(kind) >= 0, qPrintable(kind));
    kinds->setCurrentIndex(kinds->findText(QStringLiteral("دفتر مركزي")));
    QVERIFY(pv->Save());
    // Reads the stored kind past the screen, to tell what was saved from what the grid shows.
    const auto kindOf = [this] {
        return m_db->main()
            .query(QStringLiteral("SELECT NoeVahedID FROM Anbar.aTarafeSanad WHERE TarafeSanadSN = ?"),
                   {keyValue(u"14.101")})
            .key(0, u"NoeVahedID");
    };
    QCOMPARE(kindOf(), key(u"4.101"));

    QVERIFY(pv->Edit());
    // The combo cannot offer 99.101, so it is set on the field directly to reach the check made at
    // the save.
    pv->Fields()(QStringLiteral("NoeVahedID"))->SetValue(keyValue(u"99.101"));
    {
        testsupport::ScriptedPrompts prompts;
        prompts.answerButton(rowkit::Prompts::IdOk);
        QVERIFY(!pv->Save());
        QCOMPARE(prompts.texts(), QStringList{QStringLiteral("اين نوع واحد در اطلاعات پايه وجود ندارد")});
    }
    // The refused row is read again as stored.
    QCOMPARE(pv->State(), int(rowkit::stBrowse));
    // Back to 4.101, the last kind stored, and not to the 99.101 that was refused.
    QCOMPARE(pv->CurrentRecord().value(u"NoeVahedID").value<Key>(), key(u"4.101"));
    QCOMPARE(kindOf(), key(u"4.101"));
    parties->close();
}

// The accountant, who holds every right on the parties, adds one in the
// grid and deletes it again; while a permit or a store's daily sales name
// it, it is kept.
void TestSupplierScreens::partyAddedAndDeleted()
{
    m_window.loginAs(106);
    auto *parties = qobject_cast<frmTarafeSanad *>(m_window.open(QStringLiteral("mnuLogCross")));
    QVERIFY(parties);
    CXDataView *pv = parties->DataViewTarafeSanad;
    const QString stored = QStringLiteral("SELECT COUNT(*) FROM Anbar.aTarafeSanad WHERE TarafeSanadCode = 9901");
    // One object for the whole test, so its texts add up: none after adding and saving, 1 after
    // the first refusal, 2 after the second. It is in place before the first command to catch a
    // prompt from there too.
    testsupport::ScriptedPrompts prompts;
    // Goes through RunCommand, the way of the grid's own commands, for adding, saving and deleting
    // alike.
    QVERIFY(pv->RunCommand(rowkit::cmdNew));
    type(pv, {QStringLiteral("TarafeSanadCode=9901"), QStringLiteral("Dsc=طرف سند آزمايشي")});
    QVERIFY(pv->RunCommand(rowkit::cmdSave));
    QCOMPARE(count(stored), 1);
    const QVariant party = pv->CurrentRecord().value(u"TarafeSanadSN");

    // While a permit names it as its receiving party, it is kept.
    db::Database &d = m_db->main();
    const QVariant permit = d.scalar(QStringLiteral("SELECT MIN(MojavezSN) FROM tMojavez"));
    QVERIFY(!permit.isNull());
    // The permit's own party is kept aside, because the permit belongs to the demo data and gets
    // it back below.
    const QVariant receiving =
        d.scalar(QStringLiteral("SELECT TarafeSanadID FROM tMojavez WHERE MojavezSN = ?"), {permit});
    d.exec(QStringLiteral("UPDATE tMojavez SET TarafeSanadID = ? WHERE MojavezSN = ?"), {party, permit});
    // Two answers at once: one for the refusal over the permit, one for the refusal over the daily
    // sales further down.
    prompts.answerButton(rowkit::Prompts::IdOk).answerButton(rowkit::Prompts::IdOk);
    QVERIFY(!pv->RunCommand(rowkit::cmdDelete));
    QCOMPARE(prompts.texts().size(), 1);
    QVERIFY(prompts.texts().constFirst().endsWith(QStringLiteral("به كار رفته است و حذف نمي شود")));
    QCOMPARE(count(stored), 1);
    // Has to come before the sales row is tried, or the permit would still be the reason for the
    // next refusal.
    d.exec(QStringLiteral("UPDATE tMojavez SET TarafeSanadID = ? WHERE MojavezSN = ?"), {receiving, permit});

    // While a store's daily sales name it, it is kept too.
    const QVariant store = d.scalar(QStringLiteral("SELECT MIN(Identifier) FROM Pos.Store"));
    QVERIFY(!store.isNull());
    d.exec(QStringLiteral("INSERT INTO Pos.SupplierDailySale (Identifier, SaleDate, TarafeSanadId, NetPrice, BuyPrice)"
                          " VALUES (?, '14030105', ?, 1000, 800)"),
           {store, party});
    QVERIFY(!pv->RunCommand(rowkit::cmdDelete));
    QCOMPARE(prompts.texts().size(), 2);
    QCOMPARE(prompts.texts().constLast(),
             QStringLiteral("اين رديف در «فروش روزانه تامين كنندگان» به كار رفته است و حذف نمي شود"));
    QCOMPARE(count(stored), 1);
    // Removes the last reference. The delete that follows must succeed, which shows that the
    // refusals came from the references and not from the user's rights.
    d.exec(QStringLiteral("DELETE FROM Pos.SupplierDailySale WHERE TarafeSanadId = ?"), {party});

    // Only now is there a question to answer: a row in use is refused at once, a free one is
    // deleted after a Yes.
    prompts.answerButton(rowkit::Prompts::IdYes);
    QVERIFY(pv->RunCommand(rowkit::cmdDelete));
    QCOMPARE(count(stored), 0);
    QVERIFY(!prompts.hadUnexpected());
    parties->close();
}

// Prints one supplier's card and checks it at three levels: the finished report document, the text
// drawn from the PDF, and the page size of its picture. The last two need outside tools and are
// skipped without them.
void TestSupplierScreens::supplierCardAsPdf()
{
    // A party whose name is not the supplier's, to tell the two apart.
    m_db->main().exec(QStringLiteral("UPDATE tPeymankar SET TarafeSanadID = ? WHERE PeymankarSN = ?"),
                      {keyValue(u"11.101"), keyValue(u"4.101")});
    auto *screen = qobject_cast<frmPeymankar3 *>(m_window.open(QStringLiteral("mnuPeymankar2")));
    QVERIFY(screen);
    CXDataView *v = screen->DataViewPeymankar;
    v->SetCurrentKey(QStringLiteral("4.101"));
    // The card is printed for the current row, so a key that was not found would print some other
    // supplier.
    QCOMPARE(v->CurrentKey(), QStringLiteral("4.101"));
    v->RunCommand(rowkit::cmdPrint);
    reports::ReportWindow *w = nullptr;
    // The print command hands back no window, so it is looked for among all widgets of the
    // application; with several report windows, the last one found counts.
    for (QWidget *top : QApplication::allWidgets())
        if (auto *r = qobject_cast<reports::ReportWindow *>(top))
            w = r;
    QVERIFY(w);
    // The report may still be running when the command returns. This waits, with events being
    // handled, before its error and pages are read.
    QTRY_VERIFY(!w->isRunning());
    QVERIFY2(w->lastError().isEmpty(), qPrintable(w->lastError()));
    const reporting::Document &doc = w->Pages();
    // Columns that the report names but its data do not have are gathered in the document; the
    // list of them is shown when the check fails.
    QVERIFY2(doc.unknownColumns.isEmpty(), qPrintable(doc.unknownColumns.join(u',')));
    QCOMPARE(doc.pageCount(), 1);

    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("card.pdf"));
    QString error;
    QVERIFY2(reporting::writePdf(doc, pdf, &error), qPrintable(error));
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty()
        || QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty())
        QSKIP("poppler-utils are not installed");
    QProcess text;
    // The option -raw keeps the text in the order it was written in the PDF, and "-" sends it to
    // standard output.
    text.start(QStringLiteral("pdftotext"), {QStringLiteral("-raw"), pdf, QStringLiteral("-")});
    QVERIFY(text.waitForFinished());
    const QString printed = QString::fromUtf8(text.readAllStandardOutput());
    const QString today = peymankarscreens::today8();
    // The date is expected with a two-digit year and slashes: 14030105 gives 03/01/05, from the
    // digits at positions 2, 4 and 6.
    for (const QString &expected : {QStringLiteral("1004"), QStringLiteral("021-55667788"),
                                    today.mid(2, 2) + u'/' + today.mid(4, 2) + u'/' + today.mid(6, 2)})
        QVERIFY2(printed.contains(expected), qPrintable(expected + QStringLiteral(" in ") + printed));
    // Persian comes out of the PDF one joined letter form at a time, in
    // reading order: compare the letters alone, forms folded to letters.
    QString letters;
    // The KC normal form turns the joined letter forms into plain letters. Blanks, marks and signs
    // are then dropped, which is why the expected words below are written without blanks.
    for (const QChar c : printed.normalized(QString::NormalizationForm_KC))
        if (c.isLetterOrNumber())
            letters += c;
    // The first and third entries are two different names, the supplier's and its party's. Both
    // must be printed, which is why the supplier was given this party at the start.
    for (const QString &words : {QStringLiteral("شركتكارتنسازيپارس"), QStringLiteral("حميدنوروزي"),
                                 QStringLiteral("فروشگاههايزنجيرهايرفاه"), QStringLiteral("تهرانجادهقديمكرج")})
        QVERIFY2(letters.contains(words), qPrintable(words));

    // A5 portrait: 148 x 210 mm, at 72 pixels an inch 420 x 595.
    QProcess image;
    // With -singlefile the page number is left out of the name, so the picture is card.png
    // exactly.
    image.start(QStringLiteral("pdftoppm"),
                {QStringLiteral("-r"), QStringLiteral("72"), QStringLiteral("-png"), QStringLiteral("-singlefile"), pdf,
                 dir.filePath(QStringLiteral("card"))});
    QVERIFY(image.waitForFinished());
    const QImage png(dir.filePath(QStringLiteral("card.png")));
    QVERIFY(!png.isNull());
    // 148 mm / 25.4 * 72 is 419.5 and 210 mm / 25.4 * 72 is 595.3. Two pixels either way allow for
    // rounding, while a page lying on its side would fail.
    QVERIFY2(qAbs(png.width() - 420) <= 2 && qAbs(png.height() - 595) <= 2,
             qPrintable(QStringLiteral("%1 x %2").arg(png.width()).arg(png.height())));
    w->close();
    screen->close();
}

// The help page expected for each menu item, as the relative path that HelpPagePath takes. Two
// items may share a page, as the price lists and their cartable do.
void TestSupplierScreens::helpKeyAndClosing_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("help"); // empty: F1 opens nothing
    QTest::newRow("units") << "mnuKelvandar"
                           << "Html\\Kelvandar.htm";
    QTest::newRow("suppliers and parties") << "mnuPeymankar2"
                                           << "Html\\Taraf Sanad Mali Pymankaran.htm";
    QTest::newRow("unit's suppliers") << "mnuPeymankar"
                                      << "Html\\Paymankaran.htm";
    QTest::newRow("departments") << "mnuDeparteman"
                                 << "Html\\Vaheds.htm";
    QTest::newRow("price lists") << "mnuGharardad"
                                 << "Html\\Gharardad.htm";
    QTest::newRow("price-list cartable") << "mnuGharardadKartable"
                                         << "Html\\Gharardad.htm";
    QTest::newRow("approval stages, no help") << "mnuStatus"
                                              << "";
    QTest::newRow("staff report, no help") << "mnuLogCross"
                                           << "";
}

void TestSupplierScreens::helpKeyAndClosing()
{
    QFETCH(QString, item);
    QFETCH(QString, help);
    m_window.superUserMenus();
    // A QPointer turns null when its widget is deleted, which is what lets the check after the
    // close tell a closed screen from a destroyed one.
    QPointer<QWidget> screen = m_window.open(item);
    QVERIFY(screen);
    // Keeps the screen alive after the close, as its views are still looked at then. The test has
    // to delete it itself at the end.
    screen->setAttribute(Qt::WA_DeleteOnClose, false);

    QTest::keyClick(screen, Qt::Key_F1);
    HelpWindow *page = testsupport::shownHelpWindow();
    // Checks both cases at once: a page must appear where one is named, and none where the text is
    // empty.
    QCOMPARE(page != nullptr, !help.isEmpty());
    if (page) {
        QCOMPARE(page->pageFile(), mdlPublic::HelpPagePath(help));
        page->close();
    }

    // Closing ends every view of the screen, while the screen itself stays.
    const QList<CXDataView *> views = screen->findChildren<CXDataView *>();
    QVERIFY(!views.isEmpty());
    // The inner data views are noted before the close. Afterwards they serve as addresses to
    // compare and are not dereferenced, since closing may have freed them.
    QList<rowkit::CDataView *> open;
    for (CXDataView *v : views)
        open << v->DataView();
    QVERIFY(screen->close());
    QVERIFY(screen);
    // A view that was ended no longer points at the data view it had while open; the failure text
    // names the one that still does.
    for (int i = 0; i < views.size(); ++i)
        QVERIFY2(views.at(i)->DataView() != open.at(i), qPrintable(views.at(i)->objectName()));
    // Deleting the parent widget takes the screen with it, as Qt deletes children along with their
    // parent. Deleting the screen alone would leave the parent behind.
    delete screen->parentWidget();
}

// Makes the application object and runs the slots. The moc include below is needed because the
// Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestSupplierScreens)
#include "tst_supplierscreens.moc"
