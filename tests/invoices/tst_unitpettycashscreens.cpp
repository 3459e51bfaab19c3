// The unit petty-cash screens driven offscreen as the demo's petty-cash user
// (an accountant): the two menu items; each family's list without the
// other's invoices; a unit invoice entered from its header, a line picked
// from an order, a receipt linked, one cost-centre row (a second refused),
// made final with a holder after the holder dialog was once closed, and
// taken back with "موقت گردد"; an expense invoice saved with another
// party's contract after the warning, and its line refused without an
// expense detail.

#include "db/ServerToday.h"
#include "framework/CXDataView.h"
#include "framework/CXViewer.h"
#include "framework/Globals.h"
#include "invoices/screens/frmFactorTankhahKelvandar.h"
#include "invoices/screens/frmFactorTankhahKelvandar1.h"
#include "invoices/screens/frmFundDlg.h"
#include "suppliers/screens/frmSelectResidFactor.h"
#include "orders/screens/frmSelectSefaresh.h"
#include "platform/rowkit/Grid.h"
#include "platform/rowkit/Values.h"
#include "shell/mdiMain.h"
#include "shell/mdlUserspj.h"
#include "reports/ReportWindow.h"
#include "support/LoggedIn.h"
#include "support/MenuScreens.h"
#include "support/PrintedPages.h"
#include "support/ScriptedPrompts.h"
#include "support/Session.h"
#include "support/TestDb.h"
#include "support/UserActions.h"

#include <QComboBox>
#include <QPushButton>
#include <QtTest>

using namespace db;

namespace {

// Turns key text into the QVariant form the field collections take in SetValue. The parse result
// is unwrapped without a test, so the text has to be a well-formed key literal such as "2.101",
// serial 2 in the fraction .101.
QVariant kv(QStringView text)
{
    return QVariant::fromValue(Key::parse(text).value());
}

// Each test function here logs in as this user before opening a screen, so the rights the cases
// meet are this user's.
constexpr int kAccountant = 106;

// Walks the data rows from 1 to DataRows() and makes the first row holding the key the current
// one. Both sides are compared as Key values, so the type in which a column delivers its key does
// not matter. The data row number goes to SetRow unchanged, which relies on data row 1 being grid
// row 1. Without a match it returns false and leaves the current row alone, so callers wrap it in
// QVERIFY.
bool goTo(CXDataView *view, const QString &column, const QString &key)
{
    for (int r = 1; r <= view->DataRows(); ++r)
        if (Key::fromVariantOrZero(view->FieldValue(column, r)) == Key::parse(key).value()) {
            view->Grid()->SetRow(r);
            return true;
        }
    return false;
}

// Collects a column's keys as text for the failure messages of the picker checks, to show what the
// picker did offer. A viewer's rows are addressed by grid row, so the loop starts after the fixed
// rows: with 1 fixed row and 3 data rows it reads rows 1, 2 and 3.
QStringList keysOf(CXViewer *viewer, const QString &column)
{
    QStringList keys;
    const rowkit::Grid *g = viewer->Grid();
    for (int r = g->FixedRows(); r < g->FixedRows() + viewer->DataRows(); ++r)
        keys << Key::fromVariantOrZero(viewer->FieldValue(column, r)).toString();
    return keys;
}

// Finds a key in a viewer and returns its grid row, fixed rows counted in, so the result can go
// straight to SetRow. It gives -1 when the key is not listed; callers test for a row above 0
// before they use it.
int rowOfKey(CXViewer *viewer, const QString &column, const QString &key)
{
    const rowkit::Grid *g = viewer->Grid();
    for (int r = g->FixedRows(); r < g->FixedRows() + viewer->DataRows(); ++r)
        if (Key::fromVariantOrZero(viewer->FieldValue(column, r)) == Key::parse(key).value())
            return r;
    return -1;
}

} // namespace

class TestUnitPettyCashScreens : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    // Qt Test calls this after each test function and after each data row, failed ones included,
    // so the next row logs in and opens its screen without the former window.
    void cleanup() { m_site->closeWindow(); }
    void menuItems_data();
    void menuItems();
    void eachFamilyListsItsOwn_data();
    void eachFamilyListsItsOwn();
    void unitInvoiceFinalisedWithAHolderAndBack();
    void expenseInvoiceContractAndLine();
    void invoicePrinted_data();
    void invoicePrinted();

private:
    // Reads one value back from the table itself instead of from the screen, which is how the
    // cases prove that a save or a status change reached the database. The value comes as trimmed
    // text, so statuses and counts are compared with literals such as "4"; NULL becomes an empty
    // text.
    QString stored(const QString &sql, const QVariantList &params = {})
    {
        return m_site->db().main().scalar(sql, params).toString().trimmed();
    }
    // The date comes from the database server, not from the clock of the machine that runs the
    // test.
    QString today() { return db::serverToday(m_site->db().main()); }

    // Made in initTestCase and released in cleanupTestCase, so it is set whenever a test function
    // or cleanup() uses it.
    std::unique_ptr<testsupport::LoggedIn> m_site;
};

void TestUnitPettyCashScreens::initTestCase()
{
    m_site = std::make_unique<testsupport::LoggedIn>(QStringLiteral("tst_unitpettycashscreens"));
}

void TestUnitPettyCashScreens::cleanupTestCase()
{
    m_site.reset();
}

// Each row pairs a menu item with the form name and the caption the opened screen has to show. Qt
// Test converts plain literals to QString for QString columns and reads them as UTF-8, which the
// Persian captions need.
void TestUnitPettyCashScreens::menuItems_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("form");
    QTest::addColumn<QString>("caption");
    QTest::newRow("unit petty-cash invoices") << "mnuFactorTankhahKelvandar"
                                              << "frmFactorTankhahKelvandar"
                                              << "فاكتورهاي تنخواه كلوندار";
    QTest::newRow("unit expense petty-cash invoices") << "mnuFactorTankhahKelvandar1"
                                                      << "frmFactorTankhahKelvandar1"
                                                      << "فاكتورهاي تنخواه هزينه اي كلوندار";
}

void TestUnitPettyCashScreens::menuItems()
{
    QFETCH(QString, item);
    QFETCH(QString, form);
    QFETCH(QString, caption);
    QVERIFY(m_site->loginAs(kAccountant));
    testsupport::checkMenuOpensScreen(item, form, caption);
}

// The two rows mirror each other: the invoice one family must list is the one the other must not.
// The family is the value of tFactor.Res2f, 2 for the unit invoices and 3 for the expense ones.
void TestUnitPettyCashScreens::eachFamilyListsItsOwn_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("family");
    QTest::addColumn<QString>("own");
    QTest::addColumn<QString>("other");
    QTest::addColumn<QString>("code"); // the accounting side's code column of the lines
    QTest::addColumn<QString>("text"); // what it shows on the own invoice's line
    QTest::newRow("unit") << "mnuFactorTankhahKelvandar"
                          << "2"
                          << "TU-70002"
                          << "TE-70004"
                          << "MahalEsteghrar"
                          << "انبار مركزي";
    QTest::newRow("expense") << "mnuFactorTankhahKelvandar1"
                             << "3"
                             << "TE-70004"
                             << "TU-70002"
                             << "Hazine"
                             << "هزينه اياب و ذهاب";
}

void TestUnitPettyCashScreens::eachFamilyListsItsOwn()
{
    QFETCH(QString, item);
    QFETCH(QString, family);
    QFETCH(QString, own);
    QFETCH(QString, other);
    QFETCH(QString, code);
    QFETCH(QString, text);
    QVERIFY(m_site->loginAs(kAccountant));
    // Both screens are reached through their common base frmFactorFrame, so one body serves both
    // rows. The cast gives null if the menu item opened nothing or a form of another kind, and the
    // check below stops there.
    auto *screen = qobject_cast<frmFactorFrame *>(m_site->open(item));
    QVERIFY(screen);
    CXDataView *headers = screen->DataViewFactor;
    QStringList numbers;
    // Every listed header is checked against its stored family, so a stray invoice of the other
    // family fails here even if it is not the one named in the data.
    for (int r = 1; r <= headers->DataRows(); ++r) {
        numbers << headers->FieldValue(QStringLiteral("FactorNO"), r).toString();
        QCOMPARE(stored(QStringLiteral("SELECT Res2f FROM tFactor WHERE FactorSN = ?"),
                        {headers->FieldValue(QStringLiteral("FactorSN"), r)}),
                 family);
    }
    // The own invoice has to be present because an empty list would pass both the loop above and
    // the check on the other number.
    QVERIFY2(numbers.contains(own), qPrintable(numbers.join(u' ')));
    QVERIFY(!numbers.contains(other));
    // The line names its code by the accounting side's text.
    QVERIFY(goTo(headers, QStringLiteral("FactorSN"), own.section(u'-', 1) + QStringLiteral(".101")));
    // The lines shown belong to the header that goTo made current. Its key is built from the
    // invoice number: "TU-70002" gives "70002" after the dash, and with the fraction added
    // "70002.101".
    QCOMPARE(screen->DataViewFactorHa->DataRows(), 1);
    QCOMPARE(screen->DataViewFactorHa->FieldText(code, 1).trimmed(), text);
    QCOMPARE(screen->DataViewCost->DataRows(), 1);
    QVERIFY(screen->DataViewCost);
    QVERIFY(!screen->cmdSumResid->isVisible());
    // Opened on the list and the lines.
    QCOMPARE(screen->SSTab1->currentIndex(), 0);
    QCOMPARE(screen->SSTab2->currentIndex(), 2);
}

// Runs as one long case because each step needs the one before: the saved header gives the invoice
// key, the line hangs on that key, the receipt link and the allocation hang on the line, and
// finalising needs the allocation.
void TestUnitPettyCashScreens::unitInvoiceFinalisedWithAHolderAndBack()
{
    QVERIFY(m_site->loginAs(kAccountant));
    auto *screen = qobject_cast<frmFactorTankhahKelvandar *>(m_site->open(QStringLiteral("mnuFactorTankhahKelvandar")));
    QVERIFY(screen);
    QCOMPARE(screen->cmdNahaei->text(), QStringLiteral("نهايي گردد"));
    // The status commands stand on the invoice's own tab.
    QVERIFY(testsupport::chooseTab(screen, screen->SSTab1->tabText(1)));
    // The header: the raw-materials type asks for orders and receipts.
    CXDataView *headers = screen->DataViewFactor;
    QVERIFY(headers->AddNew());
    // The collection is used after AddNew, so the values set through it go to the new row.
    rowkit::FieldCollection &h = headers->Fields();
    h(QStringLiteral("FactorNO"))->SetValue(QStringLiteral("TU-T1"));
    h(QStringLiteral("Date"))->SetValue(today());
    h(QStringLiteral("SaderKonandehID"))->SetValue(kv(u"2.101"));
    h(QStringLiteral("NoeFactorID"))->SetValue(kv(u"52001.101"));
    {
        // No answer is scripted, since this save should ask nothing. The braces end the object
        // before the next ScriptedPrompts is made.
        testsupport::ScriptedPrompts unexpected;
        QVERIFY(headers->Save());
    }
    // The test never sets a key, so the saved row is found by the number typed above. That number
    // must not occur in the demo data.
    const QVariant invoice =
        m_site->db().main().scalar(QStringLiteral("SELECT FactorSN FROM tFactor WHERE FactorNO = 'TU-T1'"));
    // Res2f is not among the fields filled in above, yet the row has to carry 2, the family by
    // which the unit screen's invoices are told apart.
    QCOMPARE(stored(QStringLiteral("SELECT Res2f FROM tFactor WHERE FactorSN = ?"), {invoice}), QStringLiteral("2"));
    // The new invoice is made the current row again, because the lines entered next belong to the
    // current header.
    QVERIFY(goTo(headers, QStringLiteral("FactorSN"), Key::fromVariantOrZero(invoice).toString()));

    // A line picked from the supplier's open order line.
    CXDataView *lines = screen->DataViewFactorHa;
    QVERIFY(testsupport::chooseTab(screen, screen->SSTab2->tabText(2)));
    // The grid is looked up by the caption of one of its columns, here the order number, since the
    // screen holds several grids.
    rowkit::Grid *lineGrid = testsupport::gridWithColumn(screen, QStringLiteral("شماره سفارش"));
    QVERIFY(lineGrid);
    QVERIFY(lines->AddNew());
    // The open order line of the goods the demo receipt row 52001 holds.
    const QString goods =
        Key::fromVariantOrZero(m_site->db().main().scalar(QStringLiteral(
                                   "SELECT KalaID FROM Anbar.aRadifeSanad WHERE RadifeSanadSN = 52001.101")))
            .toString();
    // The callback gets the picker window while pickInCell is still running. A failed QVERIFY
    // inside it leaves just the callback, not the test function, so the fields the picker should
    // have filled are checked again after the call.
    QVERIFY(testsupport::pickInCell(
        lineGrid, testsupport::currentRow(lineGrid), QStringLiteral("شماره سفارش"), [goods](QWidget *window) {
            auto *picker = qobject_cast<frmSelectSefaresh *>(window);
            QVERIFY(picker);
            const int row = rowOfKey(picker->Viewer, QStringLiteral("KalaID"), goods);
            QVERIFY2(row > 0, qPrintable(goods + u' ' + keysOf(picker->Viewer, QStringLiteral("KalaID")).join(u' ')));
            picker->Viewer->Grid()->SetRow(row);
            testsupport::clickNamed(picker, QStringLiteral("cmdSelect"));
        }));
    rowkit::FieldCollection &l = lines->Fields();
    // A zero key would mean that no order line came back from the picker. The goods must have
    // arrived along with the order line, since the test does not enter them itself.
    QVERIFY(!Key::fromVariantOrZero(l(QStringLiteral("SefareshHaID"))->Value()).isZero());
    QCOMPARE(Key::fromVariantOrZero(l(QStringLiteral("KalaID"))->Value()).toString(), goods);
    // The quantity 5 comes back in the receipt link and in the cost-centre row below; finalising
    // compares the allocated quantity with this one.
    l(QStringLiteral("Tedad"))->SetText(QStringLiteral("5"));
    l(QStringLiteral("Fee"))->SetText(QStringLiteral("1000"));
    {
        testsupport::ScriptedPrompts unexpected;
        QVERIFY(lines->Save());
    }
    // The invoice has a single line at this point, so the lookup by invoice is unambiguous.
    const QVariant line =
        m_site->db().main().scalar(QStringLiteral("SELECT FactorHaSN FROM tFactorHa WHERE FactorID = ?"), {invoice});
    QVERIFY(!line.isNull());

    // A receipt row linked through the picker.
    CXDataView *links = screen->DataViewXSanad;
    rowkit::Grid *linkGrid = testsupport::gridWithColumn(screen, QStringLiteral("نام انبار"));
    QVERIFY(linkGrid);
    QVERIFY(links->AddNew());
    QVERIFY(testsupport::pickInCell(
        linkGrid, testsupport::currentRow(linkGrid), QStringLiteral("شماره"), [](QWidget *window) {
            auto *picker = qobject_cast<frmSelectResidFactor *>(window);
            QVERIFY(picker);
            // Receipt row 52001.101 is the one whose goods decided which order line was picked, so
            // the invoice line and the receipt name the same goods.
            const int row = rowOfKey(picker->Viewer, QStringLiteral("RadifeSanadSN"), QStringLiteral("52001.101"));
            QVERIFY2(row > 0, qPrintable(keysOf(picker->Viewer, QStringLiteral("RadifeSanadSN")).join(u' ')));
            picker->Viewer->Grid()->SetRow(row);
            testsupport::clickNamed(picker, QStringLiteral("cmdSelect"));
        }));
    links->Fields()(QStringLiteral("Meghdar"))->SetText(QStringLiteral("5"));
    {
        testsupport::ScriptedPrompts unexpected;
        QVERIFY(links->Save());
    }
    QCOMPARE(stored(QStringLiteral("SELECT COUNT(*) FROM tFactorHaXSanad WHERE FactorHaID = ?"), {line}),
             QStringLiteral("1"));

    // Finalising before the allocation is refused; then one cost-centre
    // row, and a second is not offered.
    {
        // Nothing is in tReceiver for the line yet, so this first attempt must fail with the
        // allocation message. Comparing the whole list of texts also proves that no second prompt
        // followed.
        testsupport::ScriptedPrompts prompts;
        prompts.answerButton(rowkit::Prompts::IdOk);
        QVERIFY(testsupport::clickNamed(screen, QStringLiteral("cmdNahaei")));
        QCOMPARE(prompts.texts(),
                 QStringList{QStringLiteral(
                     "مركز ارزش وارد نشده يا تعداد درمركز ارزش با تعداد در رديف فاكتور همخواني ندارد!")});
        QCOMPARE(prompts.prompts().at(0).title, QStringLiteral("خطا در نهايي كردن"));
    }
    CXDataView *costs = screen->DataViewCost;
    QVERIFY(costs->AddNew());
    // The cost centre is read from the view instead of written as a literal, so the test does not
    // depend on a particular key in the demo data.
    costs->Fields()(QStringLiteral("CostCenterID"))
        ->SetValue(m_site->db().main().scalar(QStringLiteral("SELECT MIN(CostID) FROM vw_Cost")));
    costs->Fields()(QStringLiteral("qnty"))->SetText(QStringLiteral("5"));
    {
        testsupport::ScriptedPrompts unexpected;
        QVERIFY(costs->Save());
    }
    // With one allocation row stored, AddNew has to return false; the count then confirms that the
    // table still holds the single row.
    QVERIFY(!costs->AddNew());
    QCOMPARE(stored(QStringLiteral("SELECT COUNT(*) FROM tReceiver WHERE FactorHaID = ?"), {line}),
             QStringLiteral("1"));
    // Numbered by the server in the site's fraction, never the bare site key.
    const Key allocationKey = Key::fromVariantOrZero(
        m_site->db().main().scalar(QStringLiteral("SELECT ReceiverID FROM tReceiver WHERE FactorHaID = ?"), {line}));
    QVERIFY(allocationKey.serial() > 0);
    QCOMPARE(allocationKey.fraction(), Key::fromVariantOrZero(QVariant::fromValue(gIdentifier)).fraction());

    // The holder dialog closed: a warning, still temporary.
    {
        // The prompt answer and the dialog handler are both prepared before the click, because a
        // modal dialog runs its own event loop and the click does not return until the dialog is
        // gone.
        testsupport::ScriptedPrompts prompts;
        prompts.answerButton(rowkit::Prompts::IdOk);
        testsupport::WhenModalShows holder([](QWidget *window) {
            auto *dialog = qobject_cast<frmFundDlg *>(window);
            QVERIFY(dialog);
            dialog->close();
        });
        QVERIFY(testsupport::clickNamed(screen, QStringLiteral("cmdNahaei")));
        // Shows that the dialog really appeared; otherwise the checks inside the handler would not
        // have run at all.
        QVERIFY(holder.isDone());
        QCOMPARE(prompts.texts(), QStringList{QStringLiteral("تنخواه دار انتخاب نشده است")});
        QCOMPARE(prompts.prompts().at(0).title, QStringLiteral("هشدار"));
    }
    // Res4f holds the status of the invoice: 1 while temporary, 4 once final.
    QCOMPARE(stored(QStringLiteral("SELECT Res4f FROM tFactor WHERE FactorSN = ?"), {invoice}), QStringLiteral("1"));
    // The unit's holder confirmed: final with its fund, locked.
    const QVariant fund =
        m_site->db().main().scalar(QStringLiteral("SELECT MIN(FundId) FROM vwFundKelvandar WHERE KelvandarID = 1.101"));
    {
        testsupport::ScriptedPrompts unexpected;
        testsupport::WhenModalShows holder([fund](QWidget *window) {
            auto *dialog = qobject_cast<frmFundDlg *>(window);
            QVERIFY(dialog);
            // Searches the combo box from its last entry down. If the fund is missing, or the box
            // is empty, i ends at -1 and the check after the loop fails before an index is set.
            int i = dialog->dbcFund->count() - 1;
            while (i >= 0 && Key::fromVariantOrZero(dialog->dbcFund->itemData(i)) != Key::fromVariantOrZero(fund))
                --i;
            QVERIFY(i >= 0);
            dialog->dbcFund->setCurrentIndex(i);
            dialog->cmdOk->click();
        });
        QVERIFY(testsupport::clickNamed(screen, QStringLiteral("cmdNahaei")));
        QVERIFY(holder.isDone());
    }
    QCOMPARE(stored(QStringLiteral("SELECT Res4f FROM tFactor WHERE FactorSN = ?"), {invoice}), QStringLiteral("4"));
    QCOMPARE(Key::fromVariantOrZero(m_site->db().main().scalar(
                 QStringLiteral("SELECT FundId FROM tFactor WHERE FactorSN = ?"), {invoice})),
             Key::fromVariantOrZero(fund));
    // The two status buttons change places on a final invoice, and the lock shows in Edit and
    // AddNew returning false for the header and the lines.
    QVERIFY(!screen->cmdNahaei->isEnabled());
    QVERIFY(screen->cmdMovaghat->isEnabled());
    QVERIFY(!headers->Edit());
    QVERIFY(!lines->AddNew());
    // "موقت گردد": back to temporary without a question.
    {
        testsupport::ScriptedPrompts unexpected;
        QVERIFY(testsupport::clickNamed(screen, QStringLiteral("cmdMovaghat")));
    }
    QCOMPARE(stored(QStringLiteral("SELECT Res4f FROM tFactor WHERE FactorSN = ?"), {invoice}), QStringLiteral("1"));
    QVERIFY(screen->cmdNahaei->isEnabled());
}

void TestUnitPettyCashScreens::expenseInvoiceContractAndLine()
{
    QVERIFY(m_site->loginAs(kAccountant));
    auto *screen =
        qobject_cast<frmFactorTankhahKelvandar1 *>(m_site->open(QStringLiteral("mnuFactorTankhahKelvandar1")));
    QVERIFY(screen);
    CXDataView *headers = screen->DataViewFactor;
    QVERIFY(goTo(headers, QStringLiteral("FactorSN"), QStringLiteral("70004.101")));
    // Picks a contract whose party is not 2.101. MIN over no rows gives NULL, so the check below
    // tells missing demo data apart from a failure of the screen.
    const QVariant contract = m_site->db().main().scalar(
        QStringLiteral("SELECT MIN(GharardadSN) FROM tGharardad WHERE TarafeGharardadID <> 2.101"));
    QVERIFY(!contract.isNull());
    QVERIFY(headers->Edit());
    headers->Fields()(QStringLiteral("GharardadID"))->SetValue(contract);
    {
        testsupport::ScriptedPrompts prompts;
        // The message is a warning and not a refusal: after OK the save has to succeed, and the
        // contract is read back from the table to prove it.
        prompts.answerButton(rowkit::Prompts::IdOk);
        QVERIFY(headers->Save());
        QCOMPARE(prompts.texts(), QStringList{QStringLiteral("صادركننده فاكتور با طرف قرارداد يكسان نيست")});
        QCOMPARE(prompts.prompts().at(0).title, QStringLiteral("اخطار"));
    }
    QCOMPARE(Key::fromVariantOrZero(m_site->db().main().scalar(
                 QStringLiteral("SELECT GharardadID FROM tFactor WHERE FactorSN = 70004.101"))),
             Key::fromVariantOrZero(contract));

    // A line without an expense detail is refused.
    CXDataView *lines = screen->DataViewFactorHa;
    // Kept so that the end of the case can show that the refused line left no row behind.
    const int before = lines->DataRows();
    QVERIFY(lines->AddNew());
    // The goods and the measuring unit come from the same row and so fit each other, which leaves
    // the missing expense detail as the reason for the refusal.
    const RecordSet item = m_site->db().main().query(
        QStringLiteral("SELECT KalaSN, VahedeSanjeshID FROM Anbar.aKala ORDER BY KalaSN LIMIT 1"));
    rowkit::FieldCollection &l = lines->Fields();
    l(QStringLiteral("KalaID"))->SetValue(item.value(0, u"KalaSN"));
    l(QStringLiteral("VahedeSanjeshID"))->SetValue(item.value(0, u"VahedeSanjeshID"));
    l(QStringLiteral("Tedad"))->SetText(QStringLiteral("1"));
    l(QStringLiteral("GheymateVahed"))->SetText(QStringLiteral("50000"));
    {
        testsupport::ScriptedPrompts prompts;
        prompts.answerButton(rowkit::Prompts::IdOk);
        QVERIFY(!lines->Save());
        QCOMPARE(prompts.texts(), QStringList{QStringLiteral("انتخاب مممشخصات هزينه اجباري است.")});
        QCOMPARE(prompts.prompts().at(0).title, QStringLiteral("خطا"));
    }
    // The refused row is still being entered. Aborting drops it, so the row count returns to its
    // former value and the screen is not closed with an unsaved line.
    lines->RunCommand(rowkit::cmdAbort);
    QCOMPARE(lines->DataRows(), before);
}

void TestUnitPettyCashScreens::invoicePrinted_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("invoice");
    QTest::addColumn<QString>("number");
    QTest::newRow("unit") << "mnuFactorTankhahKelvandar"
                          << "70001.101"
                          << "TU-70001";
    QTest::newRow("expense") << "mnuFactorTankhahKelvandar1"
                             << "70003.101"
                             << "TE-70003";
}

// The lines' print shows the invoice form of the current invoice.
void TestUnitPettyCashScreens::invoicePrinted()
{
    QFETCH(QString, item);
    QFETCH(QString, invoice);
    QFETCH(QString, number);
    QVERIFY(m_site->loginAs(kAccountant));
    auto *screen = qobject_cast<frmFactorFrame *>(m_site->open(item));
    QVERIFY(screen);
    // The print command takes no invoice argument; it works on the current header, so the row is
    // chosen first.
    QVERIFY(goTo(screen->DataViewFactor, QStringLiteral("FactorSN"), invoice));
    testsupport::ScriptedPrompts unexpected;
    screen->DataViewFactorHa->RunCommand(rowkit::cmdPrint);
    QVERIFY(!unexpected.hadUnexpected());
    // Report windows are looked up as children of the main window. Exactly one is expected, so a
    // window left over from an earlier data row would fail the size check.
    const QList<reports::ReportWindow *> windows = m_site->main()->findChildren<reports::ReportWindow *>();
    QCOMPARE(windows.size(), 1);
    reports::ReportWindow *printed = windows.first();
    QCOMPARE(printed->layout().name, QStringLiteral("dsr_Factors_Full"));
    // The report is produced while the event loop runs, so the test keeps the loop going for up to
    // 20 seconds. The error text and the pages are read after that, when the run has ended.
    QVERIFY(QTest::qWaitFor([printed] { return !printed->isRunning(); }, 20000));
    QVERIFY2(printed->lastError().isEmpty(), qPrintable(printed->lastError()));
    QVERIFY(testsupport::pageTexts(printed->Pages()).contains(number));
}

QTEST_MAIN(TestUnitPettyCashScreens)
#include "tst_unitpettycashscreens.moc"
