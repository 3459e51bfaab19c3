// The purchase invoice screens driven offscreen as demo users on the demo's
// types, invoices and receipt: the types and special-suppliers menu items
// and what they write; the purchase invoice screen opened and positioned
// as the invoice reports do, the header's save messages, a line taken from
// an order line (and a cancelled pick), the columns a type shows, the
// operations mode, a receipt linked through the picker, finalising with
// the child grids locked and the way back to temporary; the header's and
// lines' changes in the activity log, and the duties grid printed.

#include "db/Decimal.h"
#include "db/ServerToday.h"
#include "framework/CXDataView.h"
#include "framework/CXViewer.h"
#include "framework/Globals.h"
#include "invoices/screens/FrmPeyXFactor.h"
#include "invoices/screens/frmFactor.h"
#include "invoices/screens/frmNoeFactor.h"
#include "suppliers/screens/frmSelectResidFactor.h"
#include "orders/screens/frmSelectSefaresh.h"
#include "platform/rowkit/Connection.h"
#include "platform/rowkit/DataView.h"
#include "platform/rowkit/Prompts.h"
#include "platform/rowkit/Grid.h"
#include "platform/rowkit/Values.h"
#include "shell/mdiMain.h"
#include "shell/mdlUserspj.h"
#include "support/LoggedIn.h"
#include "support/MenuScreens.h"
#include "support/PrintedPages.h"
#include "support/ScriptedPrompts.h"
#include "support/Session.h"
#include "support/TestDb.h"
#include "support/TestTables.h"
#include "support/UserActions.h"
#include "db/neighbours/DemoRows.h"
#include "reports/ReportWindow.h"

#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

using namespace db;

namespace {

// Turns a key literal such as "52002.101" into the QVariant that bound SQL parameters and
// pSearchFactorSN take. The text must be a valid key, since the parse result is unwrapped without
// a check.
QVariant kv(QStringView text)
{
    return QVariant::fromValue(Key::parse(text).value());
}

// The demo: invoices 52001 (final), 52002 (temporary, granule line 52002
// linked 600 of receipt row 52001's 2000), 52003 (services, one line in
// operations mode).
const QString kFinal = QStringLiteral("52001.101"), kTemporary = QStringLiteral("52002.101"),
              kServices = QStringLiteral("52003.101");
// A temporary invoice of the services type without lines, made here.
const QString kWithoutLines = QStringLiteral("52010.101");

// Finds the grid row of a viewer whose `column` holds `key`, or -1 when there is none, so callers
// check for row > 0 before SetRow. Both sides are compared as keys, not as text, so the way a cell
// formats its number does not matter.
int rowOfKey(CXViewer *viewer, const QString &column, const QString &key)
{
    // Data rows start below the fixed ones: with one fixed row and five data rows the loop runs
    // over 1 to 5, the same numbering that FieldValue and SetRow take.
    const rowkit::Grid *g = viewer->Grid();
    for (int r = g->FixedRows(); r < g->FixedRows() + viewer->DataRows(); ++r)
        if (Key::fromVariantOrZero(viewer->FieldValue(column, r)) == Key::fromVariantOrZero(kv(key)))
            return r;
    return -1;
}

// The grid row of the invoice line `key`: the lines come in no fixed order.
int lineRow(CXDataView *lines, const QString &key)
{
    // The search text is the key's own toString(), not the literal as passed, so it has the form a
    // key is normally written in. The result goes straight into SetRow by the callers, so the line
    // must exist in the current invoice.
    rowkit::Grid *g = lines->Grid();
    return g->FindRow(Key::parse(key).value().toString(), -1, g->ColIndex(QStringLiteral("FactorHaSN")), false, true);
}

} // namespace

// Drives the screens through one logged-in site and one database shared by all the tests. QtTest
// runs the slots in the order declared here, and some rows written by one test are still there for
// the next, such as the order line's invoice line and the relinked receipt. A test that changes a
// flag, a right or a state others depend on puts it back at its end, so take care when moving or
// adding slots.
class TestPurchaseScreens : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    // QtTest calls this after each test function and after each data row, also when one has
    // failed, so the next one starts with its own login and newly opened screens.
    void cleanup() { m_site->closeWindow(); }
    void menuItems_data();
    void menuItems();
    void typesWithoutStoreModes();
    void typeDeletedWithItsUnitRows();
    void specialSupplierSavedTwice();
    void openedAndPositionedAsReportsDo();
    void headerSaveMessages();
    void lineFromAnOrderLine();
    void columnsOfTheType();
    void operationsMode();
    void receiptLinkedThroughThePicker();
    void finalisedLockedAndReturned();
    void refusalTitles_data();
    void refusalTitles();
    void subUnitOfTheUser();
    void changesInTheActivityLog_data();
    void changesInTheActivityLog();
    void dutiesGridPrinted();
    void invoiceFormsPrinted_data();
    void invoiceFormsPrinted();

private:
    // Opens the purchase invoice screen on one invoice; needs a successful loginAs first.
    frmFactor *invoiceScreen(const QString &invoice);
    // Reads one value straight from the main database, past the screens, so a check sees what was
    // really written and not what a grid still shows.
    QVariant stored(const QString &sql, const QVariantList &params = {})
    {
        return m_site->db().main().scalar(sql, params);
    }

    // Created in initTestCase and released in cleanupTestCase; the tests in between only borrow
    // its database, main window and screens.
    std::unique_ptr<testsupport::LoggedIn> m_site;
    // The server's date as text with the year in its first four characters; the rows made in
    // initTestCase take their year from it.
    QString m_today;
};

// Adds three things to the demo data before the first login: an order line to pick from, an
// invoice outside the listed year and an invoice without lines. Their keys, 52009, 52008 and
// 52010, are used again by name in later tests.
void TestPurchaseScreens::initTestCase()
{
    m_site = std::make_unique<testsupport::LoggedIn>(QStringLiteral("tst_purchasescreens"));
    Database &d = m_site->db().main();
    // Taken from the database server and not from this machine, so the rows below fall in the same
    // year as the server's own date.
    m_today = db::serverToday(d);
    // A final order of the petrochemical supplier with a line of 40 of the
    // masterbatch, and an invoice of last year the list does not show.
    const QVariant goods = d.scalar(QStringLiteral("SELECT KalaID FROM tFactorHa WHERE FactorHaSN = 52001.101"));
    // Dated the first day of the server's current year: the year's four digits followed by "0101".
    d.exec(QStringLiteral(
               "INSERT INTO tSefaresh (SefareshSN, SefareshNO, KelvandarID, PeymankarID, Date, Res2f, NoeSefaresh)"
               " VALUES (52009.101, 52009, 1.101, 2.101, ?, 4, 0)"),
           {m_today.left(4) + QStringLiteral("0101")});
    d.exec(QStringLiteral(
        "INSERT INTO tSefareshHa (SefareshHaSN, SefareshID, KalaID, Tedad, VahedeSanjeshID)"
        " SELECT 52009.101, 52009.101, KalaID, 40, VahedeSanjeshID FROM tFactorHa WHERE FactorHaSN = 52001.101"));
    Q_UNUSED(goods);
    // The year is reduced as a number and the day appended as text: a server date beginning with
    // 1403 gives 1402 and so "14020601". openedAndPositionedAsReportsDo searches for this invoice
    // and must not find it.
    d.exec(QStringLiteral(
               "INSERT INTO tFactor (FactorSN, KelvandarID, NoeFactorID, FactorNO, Date, SaderKonandehID, Res4f,"
               " darsadehazineh) VALUES (52008.101, 1.101, 52001.101, 'OLD-1', ?, 2.101, '1', 0)"),
           {QString::number(m_today.left(4).toInt() - 1) + QStringLiteral("0601")});
    // Copies the header of the services invoice under a new key and number, so type, supplier and
    // unit are the same and the lack of lines is what differs. The state is set to '1', temporary,
    // whatever the source row has.
    d.exec(QStringLiteral(
               "INSERT INTO tFactor (FactorSN, KelvandarID, NoeFactorID, FactorNO, Date, SaderKonandehID, Res4f,"
               " darsadehazineh) SELECT ?, KelvandarID, NoeFactorID, 'EMPTY-1', Date, SaderKonandehID, '1',"
               " darsadehazineh FROM tFactor WHERE FactorSN = ?"),
           {kv(kWithoutLines), kv(kServices)});
}

void TestPurchaseScreens::cleanupTestCase()
{
    m_site.reset();
}

// Positions the screen as a caller elsewhere in the program would: the key is put into
// pSearchFactorSN first, because SearchFactor takes no argument. DefaultInstance hands back the
// same screen on a second call, so the pointer belongs to the main window's side and is not
// deleted here. For an invoice outside the list a message appears, and the test must have an
// answer scripted.
frmFactor *TestPurchaseScreens::invoiceScreen(const QString &invoice)
{
    frmFactor *screen = frmFactor::DefaultInstance(m_site->main()->mdiArea());
    screen->pSearchFactorSN = kv(invoice);
    screen->SearchFactor();
    return screen;
}

// The second caption begins with a space, which belongs to the expected text.
void TestPurchaseScreens::menuItems_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("form");
    QTest::addColumn<QString>("caption");
    QTest::newRow("invoice types") << "mnuNoeFactor"
                                   << "frmNoeFactor"
                                   << "فرم انواع فاکتور";
    QTest::newRow("special suppliers") << "mnuPeyFactor"
                                       << "FrmPeyXFactor"
                                       << " تعيين پيمانكاران خاص - مقايسه مجموع فاكتور و رسيد انبار";
}

void TestPurchaseScreens::menuItems()
{
    QFETCH(QString, item);
    QFETCH(QString, form);
    QFETCH(QString, caption);
    QVERIFY(m_site->loginAs(104));
    testsupport::checkMenuOpensScreen(item, form, caption);
}

// Collects the keys of the types listed and checks that the two store types are left out, then
// looks at the unit rows under one type and at the buyer's lack of the edit right.
void TestPurchaseScreens::typesWithoutStoreModes()
{
    QVERIFY(m_site->loginAs(104));
    auto *screen = qobject_cast<frmNoeFactor *>(m_site->open(QStringLiteral("mnuNoeFactor")));
    QVERIFY(screen);
    CXDataView *types = screen->DataViewNoeFactor;
    QStringList keys;
    for (int r = 1; r <= types->DataRows(); ++r)
        keys << Key::fromVariantOrZero(types->FieldValue(QStringLiteral("NoeFactorSN"), r)).toString();
    QVERIFY(!keys.contains(QStringLiteral("1.842")) && !keys.contains(QStringLiteral("2.842")));
    // Also guards the check above, which an empty list would pass. The position in `keys` serves
    // as a row number below: index 0 was read from row 1, hence the + 1.
    QVERIFY(keys.contains(QStringLiteral("52003.101")));
    // The sundries type: disabled in Tehran, enabled in Qazvin.
    types->Grid()->SetRow(int(keys.indexOf(QStringLiteral("52003.101"))) + 1);
    // The units view follows the current type, so it is read only after SetRow has moved to the
    // sundries type.
    CXDataView *units = screen->DataViewNoeFactorXKelvandar;
    QCOMPARE(units->DataRows(), 2);
    // The buyer sees the types and changes none.
    QVERIFY(!types->Edit());
}

// A type entered by mistake and enabled in Tehran: the buyer, who only sees
// the types, is offered no delete; given the rights on the types and their
// unit rows, he deletes its unit row and then the type.
void TestPurchaseScreens::typeDeletedWithItsUnitRows()
{
    // The type and its unit row are written by SQL under the same key, 990.101, which therefore
    // fits both deletes and both counts below.
    db::Database &db = m_site->db().main();
    db.exec(QStringLiteral("INSERT INTO tNoeFactor (NoeFactorSN, Code, Sharh) VALUES (?, '990', ?)"),
            {kv(u"990.101"), QStringLiteral("نوع اشتباه")});
    db.exec(QStringLiteral(
                "INSERT INTO tNoeFactorXKelvandar (NoeFactorXKelvandarSN, NoeFactorID, KelvandarID) VALUES (?, ?, ?)"),
            {kv(u"990.101"), kv(u"990.101"), kv(u"1.101")});
    // Each statement passed in must have exactly one placeholder, which is bound to 990.101.
    const auto count = [this](const char *sql) { return stored(QString::fromLatin1(sql), {kv(u"990.101")}).toInt(); };
    // Opens the types screen and moves to type 990.101, so that the units view shows its unit row.
    // Returns null if the menu item opened no such screen; the callers check for that before using
    // it.
    const auto openAtTheType = [this] {
        auto *screen = qobject_cast<frmNoeFactor *>(m_site->open(QStringLiteral("mnuNoeFactor")));
        if (!screen)
            return screen;
        CXDataView *types = screen->DataViewNoeFactor;
        for (int r = 1; r <= types->DataRows(); ++r)
            if (Key::fromVariantOrZero(types->FieldValue(QStringLiteral("NoeFactorSN"), r))
                == Key::parse(u"990.101").value())
                types->Grid()->SetRow(r);
        return screen;
    };

    QVERIFY(m_site->loginAs(104));
    frmNoeFactor *screen = openAtTheType();
    QVERIFY(screen);
    QCOMPARE(screen->DataViewNoeFactorXKelvandar->DataRows(), 1);
    // The refusal is checked three ways: the view does not offer the delete right, a direct
    // Delete() call returns false, and the row is still in the table.
    QVERIFY(!(screen->DataViewNoeFactorXKelvandar->DataView()->EffectiveAccess() & rowkit::accDelete));
    QVERIFY(!screen->DataViewNoeFactorXKelvandar->Delete());
    QCOMPARE(count("SELECT COUNT(*) FROM tNoeFactorXKelvandar WHERE NoeFactorID = ?"), 1);

    // The rights are added before the second login, and the screen is opened again after it, so
    // the checks below run on a screen opened with the new rights and not on the earlier pointer.
    testsupport::addAccount(db, 104, {"tNoeFactor", "tNoeFactorXKelvandar"});
    QVERIFY(m_site->loginAs(104));
    screen = openAtTheType();
    QVERIFY(screen);
    CXDataView *units = screen->DataViewNoeFactorXKelvandar;
    QCOMPARE(units->DataRows(), 1);
    {
        testsupport::ScriptedPrompts prompts;
        // One "yes" for each of the two deletes below. The unit row goes first, as it refers to
        // the type; the type follows once nothing under it is left.
        prompts.answerButton(rowkit::Prompts::IdYes).answerButton(rowkit::Prompts::IdYes);
        QVERIFY(units->Delete());
        QCOMPARE(count("SELECT COUNT(*) FROM tNoeFactorXKelvandar WHERE NoeFactorID = ?"), 0);
        QVERIFY(screen->DataViewNoeFactor->Delete());
        QVERIFY(!prompts.hadUnexpected());
    }
    QCOMPARE(count("SELECT COUNT(*) FROM tNoeFactor WHERE NoeFactorSN = ?"), 0);
    // Takes the two rights away again, so that user 104 is once more a buyer who only sees the
    // types.
    testsupport::removeRight(db, 104, "tNoeFactor");
    testsupport::removeRight(db, 104, "tNoeFactorXKelvandar");
}

// Saves the same supplier link twice with the same value and expects a history row for each save.
// The second save writes 1 over 1, so the history counts saves and not changes: from n rows it
// goes to n + 1 and n + 2.
void TestPurchaseScreens::specialSupplierSavedTwice()
{
    QVERIFY(m_site->loginAs(104));
    auto *screen = qobject_cast<FrmPeyXFactor *>(m_site->open(QStringLiteral("mnuPeyFactor")));
    QVERIFY(screen);
    CXDataView *links = screen->DataViewPeymankar;
    rowkit::Grid *g = links->Grid();
    const int col = g->ColIndex(QStringLiteral("KelvandarXPeymankarSn"));
    int row = -1;
    for (int r = 1; r <= links->DataRows(); ++r)
        if (Key::fromVariantOrZero(links->FieldValue(QStringLiteral("KelvandarXPeymankarSn"), r))
            == Key::parse(u"2.101").value())
            row = r;
    Q_UNUSED(col);
    QVERIFY(row > 0);
    // Counts in the table each time it is called, so it can be compared before and after each
    // save.
    const auto history = [&] {
        return stored(QStringLiteral("SELECT COUNT(*) FROM T_PeymankarHistory WHERE KelvandarXPeymankarID = 2.101"))
            .toInt();
    };
    const int before = history();
    for (int save = 1; save <= 2; ++save) {
        // The row is selected anew in each round, so the test does not depend on where the cursor
        // stands after a save.
        g->SetRow(row);
        QVERIFY(links->Edit());
        links->Fields()(QStringLiteral("res3f"))->SetValue(1);
        QVERIFY(links->Save());
        QCOMPARE(history(), before + save);
    }
    QCOMPARE(
        stored(QStringLiteral("SELECT res3f FROM tKelvandarXPeymankar WHERE KelvandarXPeymankarSN = 2.101")).toInt(),
        1);
    // The history grid on the screen must have kept up with the table without the screen being
    // opened again.
    QCOMPARE(screen->DataViewHistory->DataRows(), before + 2);
    // Neither added nor removed here.
    QVERIFY(!links->AddNew());
    // Back to 0, because refusalTitles needs this supplier to be compared with the receipts again.
    m_site->db().main().exec(
        QStringLiteral("UPDATE tKelvandarXPeymankar SET res3f = 0 WHERE KelvandarXPeymankarSN = 2.101"));
}

void TestPurchaseScreens::openedAndPositionedAsReportsDo()
{
    testsupport::ScriptedPrompts unexpected;
    QVERIFY(m_site->loginAs(104));
    frmFactor *screen = invoiceScreen(kTemporary);
    QCOMPARE(screen->windowTitle(), QStringLiteral("فاكتورهاي خريد"));
    // Asking again must give the screen already open and not a second one.
    QCOMPARE(frmFactor::DefaultInstance(m_site->main()->mdiArea()), screen);
    QCOMPARE(Key::fromVariantOrZero(screen->DataViewFactor->CurrentRecord().value(u"FactorSN")),
             Key::parse(kTemporary).value());
    // Only purchase invoices of the unit: no store invoice.
    for (int r = 1; r <= screen->DataViewFactor->DataRows(); ++r)
        QVERIFY(Key::fromVariantOrZero(screen->DataViewFactor->FieldValue(QStringLiteral("NoeFactorID"), r)).units()
                    % 10000
                != 8420);
    // Invoice 52008.101 exists in the table but is of last year, so the search ends in one
    // message.
    testsupport::ScriptedPrompts prompts;
    prompts.answerButton(rowkit::Prompts::IdOk);
    screen->pSearchFactorSN = kv(u"52008.101");
    screen->SearchFactor();
    QCOMPARE(prompts.texts(), QStringList{QStringLiteral("فاكتور پيدا نشد.")});
    QCOMPARE(prompts.prompts().at(0).title, QStringLiteral("توجه"));
    // A failed search leaves the screen on the invoice it was on, and does not move to the first
    // row or to none.
    QCOMPARE(Key::fromVariantOrZero(screen->DataViewFactor->CurrentRecord().value(u"FactorSN")),
             Key::parse(kTemporary).value());
}

// Empties two required header fields and expects a single Save() to report both, in this order,
// instead of stopping at the first. Two answers are scripted for that reason. The leading spaces
// are part of the compared messages.
void TestPurchaseScreens::headerSaveMessages()
{
    QVERIFY(m_site->loginAs(104));
    frmFactor *screen = invoiceScreen(kTemporary);
    CXDataView *header = screen->DataViewFactor;
    QVERIFY(header->Edit());
    header->Fields()(QStringLiteral("Date"))->SetText(QString());
    header->Fields()(QStringLiteral("darsadehazineh"))->SetText(QString());
    testsupport::ScriptedPrompts prompts;
    prompts.answerButton(rowkit::Prompts::IdOk).answerButton(rowkit::Prompts::IdOk);
    QVERIFY(!header->Save());
    QCOMPARE(prompts.texts(),
             (QStringList{QStringLiteral(" تاريخ فاکتور وارد نشده است."),
                          QStringLiteral(" ثبت درصد هزينه اجباري ميباشد.")}));
    // The refused save leaves the edit open; it is given up here, so the emptied date and
    // percentage never reach the invoice.
    QVERIFY(header->Abort());
}

// Adds a line to the temporary invoice through the order picker, once cancelled and once chosen,
// then changes the quantity and saves. The line stays in the invoice afterwards, so later tests
// must not count on the demo's single line there.
void TestPurchaseScreens::lineFromAnOrderLine()
{
    QVERIFY(m_site->loginAs(104));
    frmFactor *screen = invoiceScreen(kTemporary);
    CXDataView *lines = screen->DataViewFactorHa;
    QVERIFY(lines);
    const int before = lines->DataRows();
    // The tab is chosen before the grid is looked up and clicked, as the picker is opened by way
    // of the visible cell. The grid is found by a column heading that the lines have.
    QVERIFY(testsupport::chooseTab(screen, QStringLiteral("رديف فاکتور")));
    rowkit::Grid *grid = testsupport::gridWithColumn(screen, QStringLiteral("شماره سفارش"));
    QVERIFY(grid);
    QVERIFY(lines->AddNew());
    const int line = testsupport::currentRow(grid);
    // "انصراف" leaves the new line as it was.
    QVERIFY(testsupport::pickInCell(grid, line, QStringLiteral("شماره سفارش"), [](QWidget *picker) {
        testsupport::clickNamed(picker, QStringLiteral("cmdCancel"));
    }));
    QVERIFY(rowkit::isEmptyValue(lines->Fields()(QStringLiteral("SefareshHaID"))->Value()));
    // A QVERIFY that fails inside this function records the failure but returns only from the
    // function itself, not from the test. The checks on the fields afterwards are what show that
    // the pick reached the line.
    QVERIFY(testsupport::pickInCell(grid, line, QStringLiteral("شماره سفارش"), [](QWidget *window) {
        auto *picker = qobject_cast<frmSelectSefaresh *>(window);
        QVERIFY(picker);
        const int row = rowOfKey(picker->Viewer, QStringLiteral("SefareshHaSN"), QStringLiteral("52009.101"));
        QVERIFY(row > 0);
        picker->Viewer->Grid()->SetRow(row);
        testsupport::clickNamed(picker, QStringLiteral("cmdSelect"));
    }));
    rowkit::FieldCollection &f = lines->Fields();
    // The pick fills in both the link to the order line and the quantity, here the full 40, since
    // nothing had been invoiced against this order before.
    QCOMPARE(Key::fromVariantOrZero(f(QStringLiteral("SefareshHaID"))->Value()), Key::parse(u"52009.101").value());
    QCOMPARE(Decimal::fromVariantOrZero(f(QStringLiteral("Tedad"))->Value()).toString(), QStringLiteral("40"));
    // Raised beyond the order's remainder, priced: amount = 50 x 1 000.
    f(QStringLiteral("Tedad"))->SetText(QStringLiteral("50"));
    f(QStringLiteral("Fee"))->SetText(QStringLiteral("1000"));
    // MIN makes the query give one definite operation out of those with Res2f = 1, whatever their
    // number.
    f(QStringLiteral("NoeAmaliatID"))
        ->SetValue(stored(QStringLiteral("SELECT MIN(NoeAmaliatSN) FROM tNoeAmaliat WHERE Res2f = 1")));
    testsupport::ScriptedPrompts unexpected;
    QVERIFY(lines->Save());
    // The save goes through although 50 is more than the 40 ordered.
    QCOMPARE(lines->DataRows(), before + 1);
    const RecordSet saved = m_site->db().main().query(
        QStringLiteral("SELECT Tedad, GheymateVahed FROM tFactorHa WHERE SefareshHaID = 52009.101"));
    // GheymateVahed holds the amount of the whole line and not the price of one: the price went
    // into Fee, and 50 x 1000 gives the 50000 expected here.
    QCOMPARE(saved.decimal(0, u"Tedad").toString(), QStringLiteral("50"));
    QCOMPARE(saved.decimal(0, u"GheymateVahed").toString(), QStringLiteral("50000"));
}

// Shows that the columns follow the type of the current invoice. The same grid is checked on a
// services invoice and then, after a move within the open screen, on a goods invoice, where both
// columns must have swapped.
void TestPurchaseScreens::columnsOfTheType()
{
    QVERIFY(m_site->loginAs(104));
    frmFactor *screen = invoiceScreen(kServices);
    rowkit::Grid *g = screen->DataViewFactorHa->FlexGrid();
    // Services take no orders and allow a free goods name.
    QVERIFY(g->ColHidden(g->ColIndex(QStringLiteral("SefareshNo"))));
    QVERIFY(!g->ColHidden(g->ColIndex(QStringLiteral("KalaName"))));
    screen->pSearchFactorSN = kv(kTemporary);
    screen->SearchFactor();
    QVERIFY(!g->ColHidden(g->ColIndex(QStringLiteral("SefareshNo"))));
    QVERIFY(g->ColHidden(g->ColIndex(QStringLiteral("KalaName"))));
}

void TestPurchaseScreens::operationsMode()
{
    QVERIFY(m_site->loginAs(104));
    frmFactor *screen = invoiceScreen(kTemporary);
    CXDataView *lines = screen->DataViewFactorHa;
    // The line is found by its key because lineFromAnOrderLine has added another one to this
    // invoice.
    lines->Grid()->SetRow(lineRow(lines, QStringLiteral("52002.101")));
    // Remembered before the edit, since the first option button empties the field and the second
    // must bring back this very value.
    const QVariant operation = lines->CurrentRecord().value(u"NoeAmaliatID");
    QVERIFY(lines->Edit());
    rowkit::FieldCollection &f = lines->Fields();
    // Switching to this option clears the operation and the amount of the line being edited, so
    // the edit has to be open before the click.
    screen->optTedad->click();
    QVERIFY(rowkit::isEmptyValue(f(QStringLiteral("NoeAmaliatID"))->Value()));
    QVERIFY(rowkit::isEmptyValue(f(QStringLiteral("GheymateVahed"))->Value()));
    // Switching back restores both from before the first click, without anything being typed: the
    // operation kept above and the amount of 285000000.
    screen->optTak->click();
    QCOMPARE(Key::fromVariantOrZero(f(QStringLiteral("NoeAmaliatID"))->Value()), Key::fromVariantOrZero(operation));
    QCOMPARE(Decimal::fromVariantOrZero(f(QStringLiteral("GheymateVahed"))->Value()).toString(),
             QStringLiteral("285000000"));
    // Nothing of this is stored; receiptLinkedThroughThePicker goes on with the same line.
    QVERIFY(lines->Abort());
}

void TestPurchaseScreens::receiptLinkedThroughThePicker()
{
    QVERIFY(m_site->loginAs(104));
    frmFactor *screen = invoiceScreen(kTemporary);
    // The receipt links shown are those of the current line, so the line is selected before they
    // are counted.
    screen->DataViewFactorHa->Grid()->SetRow(lineRow(screen->DataViewFactorHa, QStringLiteral("52002.101")));
    CXDataView *links = screen->DataViewXSanad;
    QCOMPARE(links->DataRows(), 1);
    // The link of 600 is deleted and the row picked again: all 2000 left.
    QVERIFY(links->DeleteRecord() || links->Delete());
    QVERIFY(testsupport::chooseTab(screen, QStringLiteral("رديف فاکتور")));
    // The warehouse name column tells the links' grid from the lines' grid, which is on the same
    // tab.
    rowkit::Grid *grid = testsupport::gridWithColumn(screen, QStringLiteral("نام انبار"));
    QVERIFY(grid);
    QVERIFY(links->AddNew());
    QVERIFY(testsupport::pickInCell(grid, testsupport::currentRow(grid), QStringLiteral("شماره"), [](QWidget *window) {
        auto *picker = qobject_cast<frmSelectResidFactor *>(window);
        QVERIFY(picker);
        QCOMPARE(picker->windowTitle(), QStringLiteral("انتخاب رسيد انبار"));
        const int row = rowOfKey(picker->Viewer, QStringLiteral("RadifeSanadSN"), QStringLiteral("52001.101"));
        QVERIFY(row > 0);
        picker->Viewer->Grid()->SetRow(row);
        testsupport::clickNamed(picker, QStringLiteral("cmdSelect"));
    }));
    // The picker offers what is not yet linked. With the old link of 600 still counted it would be
    // 2000 - 600 = 1400; as that link was deleted first, the whole 2000 is proposed.
    QCOMPARE(Decimal::fromVariantOrZero(links->Fields()(QStringLiteral("Meghdar"))->Value()).toString(),
             QStringLiteral("2000"));
    // Lowered to half, to show that the quantity entered is stored and not the one proposed.
    links->Fields()(QStringLiteral("Meghdar"))->SetText(QStringLiteral("1000"));
    testsupport::ScriptedPrompts unexpected;
    QVERIFY(links->Save());
    // kTemporary is the invoice's key, but the line has the same one, 52002.101, so it can be
    // bound as FactorHaID here. The new link of 1000 stays in place.
    QCOMPARE(Decimal::fromVariantOrZero(stored(QStringLiteral("SELECT Meghdar FROM tFactorHaXSanad WHERE FactorHaID = ?"
                                                              " AND RadifeSanadID = 52001.101"),
                                               {kv(kTemporary)}))
                 .toString(),
             QStringLiteral("1000"));
}

void TestPurchaseScreens::finalisedLockedAndReturned()
{
    // An invoice of the services type in Tehran: lines required, receipts
    // not; its one line compared with no links differs, so the supplier is
    // first made special for the unit.
    m_site->db().main().exec(
        QStringLiteral("UPDATE tKelvandarXPeymankar SET res3f = 1 WHERE KelvandarXPeymankarSN = 2.101"));
    // The flag on the supplier is set before the login and the opening of the screen, so it is in
    // force when the finalising compares quantities.
    QVERIFY(m_site->loginAs(104));
    frmFactor *screen = invoiceScreen(kServices);
    // On a temporary invoice the finalise button is enabled and the way back is not.
    QVERIFY(screen->cmdNahaei->isEnabled());
    QVERIFY(!screen->cmdMovaghat->isEnabled());
    testsupport::ScriptedPrompts unexpected;
    QTest::mouseClick(screen->cmdNahaei, Qt::LeftButton);
    QCOMPARE(stored(QStringLiteral("SELECT Res4f FROM tFactor WHERE FactorSN = ?"), {kv(kServices)}).toString(),
             QStringLiteral("4"));
    QVERIFY(!screen->cmdNahaei->isEnabled());
    // Final: the buyer changes neither the header nor its children, and may
    // not take it back.
    QVERIFY(!screen->cmdMovaghat->isEnabled());
    // The lock is checked on both levels: no new line may be added and the header may not be
    // edited.
    QVERIFY(!screen->DataViewFactorHa->AddNew());
    QVERIFY(!screen->DataViewFactor->Edit());
    m_site->closeWindow();

    // Another user, who does have the right to return a final invoice. The first user's window is
    // closed before this login, so `screen` must be fetched again.
    QVERIFY(m_site->loginAs(55));
    screen = invoiceScreen(kServices);
    QVERIFY(screen->cmdMovaghat->isEnabled());
    QTest::mouseClick(screen->cmdMovaghat, Qt::LeftButton);
    // The invoice ends as it began, in state '1'. refusalTitles needs this, as it tries to
    // finalise the same one.
    QCOMPARE(stored(QStringLiteral("SELECT Res4f FROM tFactor WHERE FactorSN = ?"), {kv(kServices)}).toString(),
             QStringLiteral("1"));
    // The supplier is compared again from here on, without which refusalTitles would not get its
    // message about differing quantities.
    m_site->db().main().exec(
        QStringLiteral("UPDATE tKelvandarXPeymankar SET res3f = 0 WHERE KelvandarXPeymankarSN = 2.101"));
}

void TestPurchaseScreens::refusalTitles_data()
{
    QTest::addColumn<QString>("invoice");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("screenTitle"); // under the screen's own title, else under the finalising error's
    // The services invoice's one line has no receipt links, and its
    // supplier is compared in the unit.
    QTest::newRow("quantities differ from the receipts")
        << kServices << "مقدار وارد شده در رديفهاي فاكتور برابر با مقدار وارده شده در اسناد انبار نيست" << true;
    // This check has nothing to compare with receipts; the invoice made in initTestCase fails for
    // want of a line.
    QTest::newRow("no lines") << kWithoutLines << "اين فاكتور بايد رديف داشته باشد" << false;
}

// Tries to finalise an invoice that may not be final and checks the one message, its title and
// that the state stays as it was. The title depends on the kind of refusal, as the data rows tell.
void TestPurchaseScreens::refusalTitles()
{
    QFETCH(QString, invoice);
    QFETCH(QString, message);
    QFETCH(bool, screenTitle);
    QVERIFY(m_site->loginAs(104));
    frmFactor *screen = invoiceScreen(invoice);
    // The button is enabled even though the invoice will be refused: the conditions are examined
    // on the click, not when the screen is positioned.
    QVERIFY(screen->cmdNahaei->isEnabled());
    testsupport::ScriptedPrompts prompts;
    prompts.answerButton(rowkit::Prompts::IdOk);
    QTest::mouseClick(screen->cmdNahaei, Qt::LeftButton);
    QCOMPARE(prompts.prompts().size(), 1);
    // Spaces around the message are ignored here, unlike in headerSaveMessages.
    QCOMPARE(prompts.texts().at(0).trimmed(), message);
    QCOMPARE(prompts.prompts().at(0).title, screenTitle ? screen->windowTitle() : QStringLiteral("خطا در نهايي كردن"));
    QCOMPARE(stored(QStringLiteral("SELECT Res4f FROM tFactor WHERE FactorSN = ?"), {kv(invoice)}).toString(),
             QStringLiteral("1"));
}

void TestPurchaseScreens::subUnitOfTheUser()
{
    // The accountants get the view right on "RevovozivIroz" alone: 106 sees
    // the common invoices and that sub-unit's, and new ones are of it.
    Database &d = m_site->db().main();
    // Three cases arise: the final invoice belongs to a sub-unit the user has no right on, the
    // services invoice to the one he has, and the temporary invoice to none, which makes it
    // common.
    d.exec(QStringLiteral("UPDATE tFactor SET Res1f = 'ZURURAZUDURIROZA' WHERE FactorSN = ?"), {kv(kFinal)});
    d.exec(QStringLiteral("UPDATE tFactor SET Res1f = 'REVOVOZIVIROZ' WHERE FactorSN = ?"), {kv(kServices)});
    demo::insertGroupRight(d, 53999, 7, demo::accessItemNo(d, "RevovozivIroz"), demo::E);
    // The login comes after the right is inserted and the invoices are marked, so the list is
    // built with both in force.
    QVERIFY(m_site->loginAs(106));
    // Opened without a search, as the whole list is under test and not a position in it.
    frmFactor *screen = frmFactor::DefaultInstance(m_site->main()->mdiArea());
    CXDataView *header = screen->DataViewFactor;
    QStringList seen;
    for (int r = 1; r <= header->DataRows(); ++r)
        seen << Key::fromVariantOrZero(header->FieldValue(QStringLiteral("FactorSN"), r)).toString();
    QVERIFY(seen.contains(kTemporary));
    QVERIFY(seen.contains(kServices));
    QVERIFY(!seen.contains(kFinal));
    QVERIFY(header->AddNew());
    // The new header carries the user's sub-unit before anything is entered.
    QCOMPARE(header->Fields()(QStringLiteral("Res1f"))->Value().toString(), QStringLiteral("REVOVOZIVIROZ"));
    QVERIFY(header->Abort());
    // Removes the right inserted above by its key and then clears both marks, so the invoices are
    // common again for the tests that follow.
    d.exec(QStringLiteral("DELETE FROM Common.uGroupAccess WHERE GroupAccessSN = 53999.111"));
    d.exec(QStringLiteral("UPDATE tFactor SET Res1f = NULL WHERE FactorSN IN (?, ?)"), {kv(kFinal), kv(kServices)});
}

void TestPurchaseScreens::changesInTheActivityLog_data()
{
    QTest::addColumn<bool>("line");    // the lines view, else the header
    QTest::addColumn<bool>("refused"); // the save is refused: nothing logged
    QTest::newRow("header saved") << false << false;
    QTest::newRow("header refused") << false << true;
    QTest::newRow("line saved") << true << false;
    QTest::newRow("line refused") << true << true;
}

// An edit is logged once with the key and the watched value as they were
// before it; a refused save leaves no row.
void TestPurchaseScreens::changesInTheActivityLog()
{
    QFETCH(bool, line);
    QFETCH(bool, refused);
    QVERIFY(m_site->loginAs(104));
    frmFactor *screen = invoiceScreen(kTemporary);
    CXDataView *view = line ? screen->DataViewFactorHa : screen->DataViewFactor;
    // Table, key column and watched field go together for each view. The watched field is the one
    // the log must name, whichever field the edit changes.
    const QString table = line ? QStringLiteral("tFactorHa") : QStringLiteral("tFactor");
    const QString keyColumn = line ? QStringLiteral("FactorHaSN") : QStringLiteral("FactorSN");
    const QString watched = line ? QStringLiteral("KalaID") : QStringLiteral("FactorNO");
    Database &d = m_site->db().main();
    // Emptied first, so the counts below cover this one edit and nothing from earlier tests.
    d.exec(QStringLiteral("DELETE FROM Logs WHERE TableName IN ('tFactor', 'tFactorHa')"));
    // Any line will do, since the expected key and value are read from the record itself.
    if (line)
        view->Grid()->SetRow(1);
    // Kept as a copy from before Edit(), because the log must show the old values and the fields
    // will have changed by then.
    const rowkit::Record before = view->CurrentRecord();
    QVERIFY(view->Edit());
    rowkit::FieldCollection &f = view->Fields();
    testsupport::ScriptedPrompts prompts;
    if (refused) {
        prompts.answerButton(rowkit::Prompts::IdOk);
        // A line without a unit and a header without a date are both refused with one message,
        // hence the single answer.
        f(line ? QStringLiteral("VahedeSanjeshID") : QStringLiteral("Date"))->SetValue(QVariant());
    } else if (line) {
        // Changes a field other than the watched KalaID, so the row shows that the log names the
        // watched field even if it was not the one edited.
        f(QStringLiteral("Res5f"))->SetText(QStringLiteral("ثبت در گزارش فعاليت"));
    } else {
        f(QStringLiteral("FactorNO"))->SetText(QStringLiteral("PF-LOG"));
    }
    QCOMPARE(view->Save(), !refused);
    if (refused)
        QVERIFY(view->Abort());
    QVERIFY(!prompts.hadUnexpected());
    const RecordSet logs =
        d.query(QStringLiteral("SELECT TableName, PrimaryKey, Status, Field1Name, Field1Value FROM Logs"
                               " WHERE TableName IN ('tFactor', 'tFactorHa')"));
    if (!refused) {
        QCOMPARE(logs.rowCount(), 1);
        QCOMPARE(logs.text(0, u"TableName"), table);
        QCOMPARE(logs.text(0, u"PrimaryKey"), Key::fromVariantOrZero(before.value(keyColumn)).toString());
        QCOMPARE(int(logs.integer(0, u"Status")), 2);
        QCOMPARE(logs.text(0, u"Field1Name"), watched);
        // The value before the edit: for the header the old invoice number and not "PF-LOG".
        // KalaID is a key, so it is brought to the key's text form before comparing.
        const QVariant was = before.value(watched);
        QCOMPARE(logs.text(0, u"Field1Value"), line ? Key::fromVariantOrZero(was).toString() : was.toString());
    } else {
        QCOMPARE(logs.rowCount(), 0);
    }
    // Only a saved header has changed the invoice number, so only then is the old one put back.
    if (!line && !refused)
        d.exec(QStringLiteral("UPDATE tFactor SET FactorNO = ? WHERE FactorSN = ?"),
               {before.value(u"FactorNO"), kv(kTemporary)});
}

// The duties keep the grid print of their view: type and amount as the
// grid shows them, read back from the PDF.
void TestPurchaseScreens::dutiesGridPrinted()
{
    Database &d = m_site->db().main();
    // Two duties of different types are added to the temporary invoice before the screen opens;
    // they are the only ones it has, as the row count below requires.
    const QString insert = QStringLiteral(
        "INSERT INTO tAvarezeFactor (AvarezeFactorSN, FactorID, NoeAvarezID, Mablagh) VALUES (?, ?, ?, ?)");
    d.exec(insert,
           {kv(u"51001.101"), kv(kTemporary), kv(u"1.111"), QVariant::fromValue(Decimal::parse(u"123456").value())});
    d.exec(insert,
           {kv(u"51002.101"), kv(kTemporary), kv(u"2.111"), QVariant::fromValue(Decimal::parse(u"7890").value())});
    QVERIFY(m_site->loginAs(104));
    frmFactor *screen = invoiceScreen(kTemporary);
    screen->SSTab2->setCurrentIndex(0);
    QVERIFY(screen->DataViewAvarez);
    QCOMPARE(screen->DataViewAvarez->DataRows(), 2);
    // Searched within the duties' page only, since a button of the same name may be on other pages
    // of the screen.
    auto *print = screen->SSTab2->widget(0)->findChild<QToolButton *>(QStringLiteral("cmdPrint"));
    QVERIFY(print && print->isVisible() && print->isEnabled());
    testsupport::ScriptedPrompts unexpected;
    QTest::mouseClick(print, Qt::LeftButton);
    // Deleted right after the click and before the checks that follow, so a failure there leaves
    // no duties behind. The print must still show both amounts, as it takes them from the grid.
    d.exec(QStringLiteral("DELETE FROM tAvarezeFactor WHERE AvarezeFactorSN IN (51001.101, 51002.101)"));
    // The grid print opens among the main window's sub-windows.
    const QList<reports::ReportWindow *> windows = m_site->main()->findChildren<reports::ReportWindow *>();
    QCOMPARE(windows.size(), 1);
    reports::ReportWindow *printed = windows.first();
    // The report runs on while events are processed, so the pages are read only once it has
    // stopped, with 20 seconds as the limit.
    QVERIFY(QTest::qWaitFor([printed] { return !printed->isRunning(); }, 20000));
    QVERIFY(!unexpected.hadUnexpected());
    QTemporaryDir dir;
    QString text, error;
    // Two outcomes are told apart: a false result fails the test with the error text, while
    // success with an empty text means the tool is missing and the test is skipped.
    QVERIFY2(testsupport::pdfText(printed->Pages(), dir.filePath(QStringLiteral("duties.pdf")), &text, &error),
             qPrintable(error));
    if (text.isEmpty())
        QSKIP("pdftotext is not installed");
    // Letters and digits only: pdftotext writes Persian in presentation forms.
    const auto letters = [](const QString &t) {
        // Form KC turns presentation forms back into the base letters; dropping all but letters
        // and digits then removes spaces, line breaks and separators. So "123,456" becomes
        // "123456".
        QString out;
        for (const QChar c : t.normalized(QString::NormalizationForm_KC))
            if (c.isLetterOrNumber())
                out += c;
        return out;
    };
    // The page text and the expected texts go through the same function; otherwise "7,890" could
    // not be found in a text that no longer has commas.
    const QString flat = letters(text);
    for (const QString &shown :
         {QStringLiteral("123,456"), QStringLiteral("7,890"),
          d.scalar(QStringLiteral("SELECT Sharh FROM tNoeAvarez WHERE NoeAvarezSN = 1.111")).toString(),
          d.scalar(QStringLiteral("SELECT Sharh FROM tNoeAvarez WHERE NoeAvarezSN = 2.111")).toString()})
        QVERIFY2(flat.contains(letters(shown)), qPrintable(shown + QStringLiteral(" in ") + text));
}

// The lines' print shows the invoice form, the side costs' print the form
// with duties and costs, each of the screen's current invoice.
void TestPurchaseScreens::invoiceFormsPrinted_data()
{
    QTest::addColumn<bool>("costs");
    QTest::addColumn<QString>("layout");
    QTest::addColumn<QString>("tag");
    QTest::newRow("lines") << false << "dsr_Factors_Full"
                           << "چاپ فرم فاكتور";
    QTest::newRow("side costs") << true << "dsrDCH_Factors"
                                << " چاپ فرم فاكتور- هزينه ها";
}

// Prints by the view's own command and checks which report opens and that it ran without an error.
// A final invoice is used, so printing must work on a locked one too.
void TestPurchaseScreens::invoiceFormsPrinted()
{
    QFETCH(bool, costs);
    QFETCH(QString, layout);
    QFETCH(QString, tag);
    QVERIFY(m_site->loginAs(104));
    frmFactor *screen = invoiceScreen(kFinal);
    // Brings the page of the chosen view to the front first: 1 for the side costs, 2 for the
    // lines.
    screen->SSTab2->setCurrentIndex(costs ? 1 : 2);
    CXDataView *view = costs ? screen->DataViewHazineh : screen->DataViewFactorHa;
    QVERIFY(view);
    testsupport::ScriptedPrompts unexpected;
    view->RunCommand(rowkit::cmdPrint);
    QVERIFY(!unexpected.hadUnexpected());
    const QList<reports::ReportWindow *> windows = m_site->main()->findChildren<reports::ReportWindow *>();
    // Exactly one report window may exist, which also relies on cleanup() having closed the one
    // from the previous data row.
    QCOMPARE(windows.size(), 1);
    reports::ReportWindow *printed = windows.first();
    QCOMPARE(printed->layout().name, layout);
    QCOMPARE(printed->Tag, tag);
    QVERIFY(printed->maximised);
    QVERIFY(QTest::qWaitFor([printed] { return !printed->isRunning(); }, 20000));
    // Asked only after the run has ended, as an error may come up at any point of it.
    QVERIFY2(printed->lastError().isEmpty(), qPrintable(printed->lastError()));
    // The number is read from the table and looked for in the printed pages, which ties the report
    // to this invoice and not just to the right form.
    const QString number =
        stored(QStringLiteral("SELECT FactorNO FROM tFactor WHERE FactorSN = ?"), {kv(kFinal)}).toString();
    QVERIFY(testsupport::pageTexts(printed->Pages()).contains(number));
}

// Supplies main() with an application object and runs the slots. The .moc file is included below
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestPurchaseScreens)
#include "tst_purchasescreens.moc"
