// The production contracts screen and report 17 driven offscreen as demo
// users on the demo's four contracts (330 open and common, 331 void in
// ZURURAZUDURIROZA, 332 terminated in REVOVOZIVIROZ, 333 closed and
// received in full): the menu item, the report's filters and grid, "رجوع به
// قرارداد" (found, and hidden by the sub-unit condition), its Excel read
// back and its print; on the contract screen a contract with rows,
// parameters, schedules and duties, the unit-wage check, the totals, the
// type lock, and a receipt linked through the picker with over-linking
// refused.

#include "db/Decimal.h"
#include "db/neighbours/DemoRows.h"
#include "framework/CXDataView.h"
#include "framework/CXViewer.h"
#include "framework/Globals.h"
#include "suppliers/screens/frmSelectResidFactor.h"
#include "platform/rowkit/Connection.h"
#include "platform/rowkit/DateCtrl.h"
#include "platform/rowkit/Grid.h"
#include "reports/rptPrintGrid.h"
#include "shell/HelpWindow.h"
#include "shell/mdiMain.h"
#include "shell/mdlPublic.h"
#include "shell/mdlUserspj.h"
#include "suppliers/screens/frmGharardad.h"
#include "suppliers/screens/frmVGharardad.h"
#include "support/LoggedIn.h"
#include "support/MenuScreens.h"
#include "support/PrintedPages.h"
#include "support/ScriptedPrompts.h"
#include "support/Session.h"
#include "support/TestDb.h"
#include "support/UserActions.h"
#include "support/XlsxSheet.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QtTest>

using namespace db;
using testsupport::ScriptedPrompts;

namespace {

// Turns a key's text, such as "58001.101", into the variant that SQL parameters and key fields
// take. The parse result is unwrapped with no fallback, so callers pass well-formed constant keys.
QVariant kv(QStringView text)
{
    return QVariant::fromValue(Key::parse(text).value());
}
// The way back from kv. Keys from grid cells, list items and records are all brought to one text
// form here, so that the cases can compare them as plain strings.
QString keyText(const QVariant &v)
{
    return Key::fromVariantOrZero(v).toString();
}

// Keys of the demo contracts 330, 331, 332 and 333, in that order. They are kept as text because
// they are compared through keyText, and go through kv where a key value is needed.
const QString kOpen = QStringLiteral("58001.101"), kVoid = QStringLiteral("58002.101"),
              kTerminated = QStringLiteral("58003.101"), kClosed = QStringLiteral("58004.101");

// The contract keys the report lists, in its order.
QStringList listedContracts(CXViewer *viewer)
{
    QStringList keys;
    // Here r is a grid row, so it starts after the fixed heading rows. Taking the keys from top to
    // bottom lets a comparison with a list check the report's sorting as well as its content.
    for (int r = viewer->Grid()->FixedRows(); r < viewer->Grid()->FixedRows() + viewer->DataRows(); ++r)
        keys << keyText(viewer->FieldValue(QStringLiteral("GharardadSN"), r));
    return keys;
}

// How many of the four demo production contracts the screen's list holds
// (other subsystems' demos add contracts of their own).
int demoContractsListed(CXDataView *contracts)
{
    const QStringList demo{kOpen, kVoid, kTerminated, kClosed};
    int count = 0;
    // The data view numbers its records from 1, unlike the viewer above, which is read by grid
    // row.
    for (int r = 1; r <= contracts->DataRows(); ++r)
        count += demo.contains(keyText(contracts->FieldValue(QStringLiteral("GharardadSN"), r))) ? 1 : 0;
    return count;
}

} // namespace

// The cases share one site and one demo database for the whole run, so a case that writes also
// undoes it at its end: later cases count and list the same contracts. Each case logs in for
// itself.
class TestProductionScreens : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void cleanup();
    void menuItem();
    void helpPages_data();
    void helpPages();
    void reportFilters_data();
    void reportFilters();
    void backToTheContract();
    void hiddenBySubUnit_data();
    void hiddenBySubUnit();
    void reportExcelAndPrint();
    void contractWithEveryChild();
    void receiptLinkedThroughThePicker();
    void contractPaidByChequeRequests_data();
    void contractPaidByChequeRequests();

private:
    // Gives null when the menu item opened no window or one of another class.
    frmVGharardad *report();
    // Reads one value straight from the main database, past the screens, so a check on it proves
    // what was written and not merely what is displayed.
    QVariant stored(const QString &sql, const QVariantList &params = {})
    {
        return m_site->db().main().scalar(sql, params);
    }

    // Holds the database, the login and the main window. It is made in initTestCase and released
    // in cleanupTestCase, so it can be used in all the cases between them.
    std::unique_ptr<testsupport::LoggedIn> m_site;
};

void TestProductionScreens::initTestCase()
{
    m_site = std::make_unique<testsupport::LoggedIn>(QStringLiteral("tst_productionscreens"));
    // Without the four demo contracts the expected lists below mean nothing. A failure in
    // initTestCase makes Qt Test skip all the cases, so a missing demo is reported once, here.
    QCOMPARE(stored(QStringLiteral(
                        "SELECT COUNT(*) FROM tGharardad WHERE IsProduction = 1 AND GharardadNO BETWEEN 330 AND 333"))
                 .toInt(),
             4);
}

void TestProductionScreens::cleanupTestCase()
{
    m_site.reset();
}

// Qt Test calls this after each case and each data row, also after a failed one, so the next login
// does not start on top of the previous user's window.
void TestProductionScreens::cleanup()
{
    m_site->closeWindow();
}

frmVGharardad *TestProductionScreens::report()
{
    // Opens the report by its menu item's name, the way a user reaches it, so a login must come
    // first.
    return qobject_cast<frmVGharardad *>(m_site->open(QStringLiteral("mnuR28Gharardad")));
}

void TestProductionScreens::menuItem()
{
    // The other cases log in as this user too. Its rights come from user group 5, the group whose
    // rights hiddenBySubUnit takes away.
    QVERIFY(m_site->loginAs(104));
    testsupport::checkMenuOpensScreen(QStringLiteral("mnuR28Gharardad"), QStringLiteral("frmVGharardad"),
                                      QStringLiteral("گزارش قراردادها"));
}

void TestProductionScreens::helpPages_data()
{
    QTest::addColumn<bool>("report");
    QTest::addColumn<QString>("page");
    // The page is given relative to the help folder, and HelpPagePath completes it before the
    // comparison.
    QTest::newRow("report 17") << true << "Html\\Re Gharardad.htm";
    QTest::newRow("contract screen") << false << "Html\\Gharardad.htm";
}

void TestProductionScreens::helpPages()
{
    QFETCH(bool, report);
    QFETCH(QString, page);
    QVERIFY(m_site->loginAs(104));
    ScriptedPrompts prompts;
    // The fetched bool hides the method of the same name, hence this->report(). The casts give
    // both branches of the conditional one type, which two different screen classes would not have
    // by themselves.
    QWidget *screen = report ? static_cast<QWidget *>(this->report())
                             : static_cast<QWidget *>(frmGharardad::DefaultInstance(m_site->main()->mdiArea()));
    QVERIFY(screen);
    QTest::keyClick(screen, Qt::Key_F1);
    HelpWindow *shown = testsupport::shownHelpWindow();
    QVERIFY(shown);
    QCOMPARE(shown->pageFile(), mdlPublic::HelpPagePath(page));
    // Closed so that the next data row's search for a shown help window cannot find this one.
    shown->close();
}

void TestProductionScreens::reportFilters_data()
{
    QTest::addColumn<QString>("receipts");  // the option checked
    QTest::addColumn<QString>("type");      // a type selected, or none
    QTest::addColumn<QString>("fromGoods"); // goods codes of the range boxes, or none
    QTest::addColumn<QString>("toGoods");
    QTest::addColumn<QString>("fromDay"); // month and day of this year the range starts on, or the default
    // Compared as an ordered list, so the keys must stand in the report's order: the open
    // contract, the closed one, the void one, then the terminated one.
    QTest::addColumn<QStringList>("expected");
    // These words are not goods codes. The test looks up the real code for each of them in the
    // database.
    const QString masterbatch = QStringLiteral("masterbatch"), granule = QStringLiteral("granule");
    QTest::newRow("both, every type") << "optBoth"
                                      << ""
                                      << ""
                                      << ""
                                      << "" << QStringList{kOpen, kClosed, kVoid, kTerminated};
    QTest::newRow("received in full") << "optReceived"
                                      << ""
                                      << ""
                                      << ""
                                      << "" << QStringList{kClosed};
    // Together with the row above this splits the four contracts in two: void and terminated
    // contracts count as not received.
    QTest::newRow("not yet received") << "optNotReceived"
                                      << ""
                                      << ""
                                      << ""
                                      << "" << QStringList{kOpen, kVoid, kTerminated};
    QTest::newRow("the parts type") << "optBoth"
                                    << "58001.111"
                                    << ""
                                    << ""
                                    << "" << QStringList{kVoid, kTerminated};
    // The same goods are put in both range boxes, which narrows the range to one item. This row
    // and the next share out the four contracts with no overlap.
    QTest::newRow("goods range of the masterbatch alone")
        << "optBoth"
        << "" << masterbatch << masterbatch << "" << QStringList{kClosed};
    QTest::newRow("goods range of the granule alone")
        << "optBoth"
        << "" << granule << granule << "" << QStringList{kOpen, kVoid, kTerminated};
    // The start date alone counts: the open contract runs to the year's end
    // but started the day before.
    QTest::newRow("from the day after the open one started") << "optBoth"
                                                             << ""
                                                             << ""
                                                             << ""
                                                             << "0112" << QStringList{kClosed, kVoid, kTerminated};
}

void TestProductionScreens::reportFilters()
{
    QFETCH(QString, receipts);
    QFETCH(QString, type);
    QFETCH(QString, fromGoods);
    QFETCH(QString, toGoods);
    QFETCH(QString, fromDay);
    QFETCH(QStringList, expected);
    QVERIFY(m_site->loginAs(104));
    ScriptedPrompts prompts;
    frmVGharardad *form = report();
    QVERIFY(form);
    // Checks the default before a choice is made, so the "both" rows also cover a report run
    // without touching the options.
    QVERIFY(form->optBoth->isChecked());
    // The data row holds the radio button's object name, so a renamed button must be renamed in
    // the data too.
    form->findChild<QRadioButton *>(receipts)->setChecked(true);
    // With an empty type nothing is selected in the list, and the expected lists show that this
    // means every type and not none.
    if (!type.isEmpty())
        for (int i = 0; i < form->lstAnbar->count(); ++i)
            if (keyText(form->lstAnbar->item(i)->data(Qt::UserRole)) == type)
                form->lstAnbar->item(i)->setSelected(true);
    // The goods of the demo's receipt rows, by their codes.
    const auto codeOf = [this](const QString &which) {
        // Goes from the word to a receipt row and from there to the goods' code, so the test does
        // not depend on the codes the demo gives its goods. Any word but "granule" stands for the
        // masterbatch row.
        const QString row = which == u"granule" ? QStringLiteral("52001.101") : QStringLiteral("52002.101");
        return stored(QStringLiteral(
                          "SELECT k.KalaCode FROM Anbar.aKala k INNER JOIN Anbar.aRadifeSanad r ON r.KalaID = k.KalaSN"
                          " WHERE r.RadifeSanadSN = ?"),
                      {kv(row)})
            .toString();
    };
    // An empty word leaves the box as the form set it up. A failed QVERIFY returns from the lambda
    // alone: the case is marked as failed but goes on to its next line.
    const auto choose = [&](QComboBox *box, const QString &which) {
        if (which.isEmpty())
            return;
        // findData matches the item's data, not its text, and gives -1 when the code is not
        // offered.
        const int i = box->findData(codeOf(which));
        QVERIFY(i >= 0);
        box->setCurrentIndex(i);
    };
    choose(form->dbcFKala, fromGoods);
    choose(form->dbcTKala, toGoods);
    // Takes the year from the form's own end date and adds the month and day, so "0112" in the
    // year 1405 becomes 14050112. The open contract started the day before, on 0111, and so drops
    // out.
    if (!fromDay.isEmpty())
        form->FDateCtrl->SetValue(form->ToDate().left(4) + fromDay);
    QVERIFY(testsupport::clickNamedQuietly(form, QStringLiteral("cmdOk")));
    // The report must run without a message. An unexpected one would show up in this list with its
    // text.
    QCOMPARE(prompts.texts(), QStringList());
    QCOMPARE(listedContracts(form->Viewer), expected);
    rowkit::Grid *g = form->Viewer->Grid();
    // Hidden, yet still part of the grid: listedContracts, for example, reads GharardadSN from it.
    // The column name is passed as the failure message so that the offending one can be told.
    for (const char *hidden : {"GharardadSN", "KelvandarID", "NoeGharardadID", "PeymankarSN", "GharardadHaSN", "KalaID",
                               "Vaziyat", "AzDate", "TaDate"})
        QVERIFY2(g->ColHidden(g->ColIndex(QString::fromLatin1(hidden))), hidden);
    QCOMPARE(g->TextMatrix(0, g->ColIndex(QStringLiteral("Mandeh"))), QStringLiteral("مانده"));
    // The way back to a contract needs a row to start from. Each data row above expects at least
    // one contract, so the button is expected to be enabled in all of them.
    QCOMPARE(form->cmdRojooFactor->isEnabled(), !expected.isEmpty());
}

void TestProductionScreens::backToTheContract()
{
    QVERIFY(m_site->loginAs(104));
    ScriptedPrompts prompts;
    frmVGharardad *form = report();
    QVERIFY(testsupport::clickNamedQuietly(form, QStringLiteral("cmdOk")));
    // The position counts from 0 among the data rows, so the fixed rows are added for the grid
    // row. The terminated contract is fourth in the list: position 3, which is grid row 4 under
    // one heading row.
    const int row = listedContracts(form->Viewer).indexOf(kTerminated);
    QVERIFY(row >= 0);
    form->Viewer->Grid()->SetRow(form->Viewer->Grid()->FixedRows() + row);
    QTest::mouseClick(form->cmdRojooFactor, Qt::LeftButton);
    QCOMPARE(prompts.texts(), QStringList());
    // The jump must leave the contract screen as the active window. The cast gives null if the
    // report is still in front.
    auto *screen = qobject_cast<frmGharardad *>(m_site->main()->mdiArea()->activeSubWindow()->widget());
    QVERIFY(screen);
    QCOMPARE(keyText(screen->DataViewGharardad->CurrentRecord().value(u"GharardadSN")), kTerminated);
    // The jump also chooses the tabs, on the outer control and on the inner one.
    QCOMPARE(screen->sstBase->currentIndex(), 4);
    QCOMPARE(screen->sstChild2->currentIndex(), 2);
    // The contract's children follow it.
    QCOMPARE(screen->DataViewGharardadHa->DataRows(), 1);
    QCOMPARE(screen->DataViewZamanbandiePardakht->DataRows(), 1);
    QCOMPARE(screen->DataViewAvarezeGharardad->DataRows(), 1);
    QCOMPARE(screen->DataViewGharardadXParam->DataRows(), 1);
    QCOMPARE(screen->DataViewZamanbandieTahvil->DataRows(), 1);
    // No warehouse receipt is linked to the terminated contract, so this list is empty while the
    // others hold one record each.
    QCOMPARE(screen->DataViewGharardadHaXSanad->DataRows(), 0);
    // Every production contract, and no price list.
    QCOMPARE(demoContractsListed(screen->DataViewGharardad), 4);
}

void TestProductionScreens::hiddenBySubUnit_data()
{
    // The buyers' view rights on the two sub-unit items (they hold both).
    QTest::addColumn<bool>("zururazud");
    QTest::addColumn<bool>("revovoziv");
    QTest::addColumn<QStringList>("listed");
    QTest::addColumn<QString>("newSubUnit");
    // The sub-unit narrows the list only when the user holds exactly one of the two rights; with
    // both or neither all four contracts show. The open and the closed contract belong to no
    // single sub-unit and stay in every row.
    QTest::newRow("both") << true << true << QStringList{kOpen, kClosed, kVoid, kTerminated} << "";
    QTest::newRow("ZururazudUriroza alone")
        << true << false << QStringList{kOpen, kClosed, kVoid} << "ZURURAZUDURIROZA";
    QTest::newRow("RevovozivIroz alone") << false << true << QStringList{kOpen, kClosed, kTerminated}
                                         << "REVOVOZIVIROZ";
    QTest::newRow("neither: every contract") << false << false << QStringList{kOpen, kClosed, kVoid, kTerminated} << "";
}

void TestProductionScreens::hiddenBySubUnit()
{
    QFETCH(bool, zururazud);
    QFETCH(bool, revovoziv);
    QFETCH(QStringList, listed);
    QFETCH(QString, newSubUnit);
    Database &d = m_site->db().main();
    // The rights taken away for the case, put back afterwards.
    QList<std::pair<int, int>> removed; // right serial, item
    for (const auto &[item, kept] : {std::pair{"ZururazudUriroza", zururazud}, std::pair{"RevovozivIroz", revovoziv}}) {
        if (kept)
            continue;
        // The item's number is looked up by its name, since the rights table refers to items by
        // key.
        const int no = demo::accessItemNo(d, item);
        const QVariant right = d.scalar(QStringLiteral("SELECT GroupAccessSN FROM Common.uGroupAccess"
                                                       " WHERE UserGroupID = ? AND AccessID = ?"),
                                        {demo::key(5, 111), demo::key(no, 111)});
        // The group must hold the right to begin with, otherwise deleting it would change nothing
        // and the case would prove nothing.
        QVERIFY(right.isValid() && !right.isNull());
        d.exec(QStringLiteral("DELETE FROM Common.uGroupAccess WHERE GroupAccessSN = ?"), {right});
        // insertGroupRight takes the serial as a whole number. The integer division drops the
        // key's decimals: 58001.101, held as 580011010 units, would give 58001.
        removed.append({int(Key::fromVariantOrZero(right).units() / 10000), no});
    }
    // Runs however the function is left, also through a failed check, so that the next row and
    // case find the group's rights complete. The window is closed before the rights return. It is
    // set up before the login, which must see the reduced rights.
    const auto restore = qScopeGuard([&] {
        m_site->closeWindow();
        for (const auto &[serial, no] : removed)
            demo::insertGroupRight(d, serial, 5, no, demo::E);
    });
    QVERIFY(m_site->loginAs(104));
    ScriptedPrompts prompts;
    frmVGharardad *form = report();
    QVERIFY(testsupport::clickNamedQuietly(form, QStringLiteral("cmdOk")));
    QCOMPARE(listedContracts(form->Viewer), listed);
    frmGharardad *screen = frmGharardad::DefaultInstance(m_site->main()->mdiArea());
    // The contract screen must hide the same contracts as the report, so both are held against the
    // one expected list.
    QCOMPARE(demoContractsListed(screen->DataViewGharardad), int(listed.size()));
    // Only these two belong to a sub-unit. At most one of them is hidden in a data row, which is
    // why exactly one message is expected below.
    for (const QString &contract : {kVoid, kTerminated}) {
        // Clearing drops the message left by a hidden contract in the previous turn. With only the
        // second right, the void contract is searched first and leaves one, which would spoil the
        // check for the terminated contract.
        if (listed.contains(contract))
            prompts.clear();
        else
            prompts.answerButton(rowkit::Prompts::IdOk);
        // The search takes its key from this field, so it is set before the call.
        screen->pSearchGharardadSN = kv(contract);
        screen->SearchGharardad();
        if (listed.contains(contract)) {
            QCOMPARE(prompts.texts(), QStringList());
            QCOMPARE(keyText(screen->DataViewGharardad->CurrentRecord().value(u"GharardadSN")), contract);
        } else {
            QCOMPARE(prompts.texts(), QStringList{QStringLiteral("قرارداد پيدا نشد.")});
            QCOMPARE(prompts.prompts().at(0).title, QStringLiteral("توجه"));
        }
    }
    // A new contract is of the user's one sub-unit, else of none.
    QVERIFY(screen->DataViewGharardad->AddNew());
    QCOMPARE(screen->DataViewGharardad->Fields()(QStringLiteral("res1f"))->Value().toString(), newSubUnit);
    // The new contract was only needed for its default values. Dropping it leaves the database as
    // it was.
    QVERIFY(screen->DataViewGharardad->Abort());
}

void TestProductionScreens::reportExcelAndPrint()
{
    QVERIFY(m_site->loginAs(104));
    ScriptedPrompts prompts;
    frmVGharardad *form = report();
    QVERIFY(testsupport::clickNamedQuietly(form, QStringLiteral("cmdOk")));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("contracts.xlsx"));
    // The answers are queued before the click because the prompts open and are answered while it
    // runs: first the file name, then OK to the message that follows.
    prompts.answerText(path).answerButton(rowkit::Prompts::IdOk);
    QVERIFY(testsupport::clickNamed(form, QStringLiteral("cmdExcel")));
    const QList<QStringList> rows = testsupport::xlsxRows(path);
    // One heading row and at least the four contracts.
    QVERIFY(rows.size() >= 5);
    QVERIFY(rows.at(0).contains(QStringLiteral("شماره قرارداد")));
    QVERIFY(rows.at(0).contains(QStringLiteral("مانده")));
    // All cells are joined into one text, so the checks depend on no column position and a failure
    // prints the whole sheet.
    QString all;
    for (const QStringList &r : rows)
        all += r.join(u'|') + u'\n';
    for (const char16_t *text : {u"توليد گرانول سفارشي", u"مستربچ رنگي", u"فسخ شده", u"330"})
        QVERIFY2(all.contains(QString::fromUtf16(text)), qPrintable(all));

    QVERIFY(form->CmdPrint->isEnabled());
    reports::rptPrintGrid *print = form->PrintGrid();
    QVERIFY(print);
    // The report is built in the background. Its pages may be read only once it has stopped
    // running and has some, so the test waits up to 20 seconds.
    QVERIFY(QTest::qWaitFor([print] { return !print->isRunning() && print->pages(); }, 20000));
    QVERIFY(testsupport::itemWithText(print->Pages(), QStringLiteral("مستربچ رنگي")));
    QString text, error;
    const QString pdf = dir.filePath(QStringLiteral("contracts.pdf"));
    QVERIFY2(testsupport::pdfText(print->Pages(), pdf, &text, &error), qPrintable(error));
    // The text may come back empty although the PDF was written, and the check is then passed
    // over. The page image below is treated alike when it is null.
    if (!text.isEmpty())
        QVERIFY2(text.contains(QStringLiteral("333")), qPrintable(text));
    const QImage page = testsupport::pdfPageImage(pdf);
    if (!page.isNull())
        QVERIFY(testsupport::inkedPixels(page) > 0);
    print->close();
}

// Builds one contract through the screen, each part resting on the one saved before it: the
// header, a goods row, then the children of both. The deletion at the end is a check and also
// takes the contract out of the shared database.
void TestProductionScreens::contractWithEveryChild()
{
    QVERIFY(m_site->loginAs(104));
    frmGharardad *screen = frmGharardad::DefaultInstance(m_site->main()->mdiArea());
    CXDataView *header = screen->DataViewGharardad;
    ScriptedPrompts prompts;
    // The amounts shown beside the panel are hidden while a contract is
    // entered, and show the saved ones afterwards.
    QVERIFY(!screen->ms1->isHidden());
    QVERIFY(header->AddNew());
    QVERIFY(screen->ms1->isHidden() && screen->ms2->isHidden());
    // A reference to the header's own fields, so it follows the screen's state and is used again
    // after the save, when the contract is edited.
    rowkit::FieldCollection &f = header->Fields();
    QCOMPARE(f(QStringLiteral("Vaziyat"))->Value().toInt(), 1);
    // Outside the demo's 330 to 333, so the saved contract can be found again by this number.
    f(QStringLiteral("GharardadNO"))->SetText(QStringLiteral("339"));
    f(QStringLiteral("Sharh"))->SetText(QStringLiteral("قرارداد آزمون"));
    f(QStringLiteral("NoeGharardadID"))->SetValue(kv(u"4.111"));
    f(QStringLiteral("TarafeGharardadID"))->SetValue(kv(u"2.101"));
    f(QStringLiteral("AzDate"))->SetValue(QStringLiteral("14050201"));
    f(QStringLiteral("TaDate"))->SetValue(QStringLiteral("14051229"));
    // Leaving the total sets the payable amount.
    f(QStringLiteral("Takhfif"))->SetText(QStringLiteral("250000"));
    auto *total = qobject_cast<QLineEdit *>(f(QStringLiteral("JameKol"))->Component());
    QVERIFY(total);
    f(QStringLiteral("JameKol"))->SetText(QStringLiteral("1000000"));
    // QLineEdit emits this signal when the user presses Enter or leaves the box, not when its text
    // is set from code, so the test emits it itself.
    emit total->editingFinished();
    QCOMPARE(Decimal::fromVariantOrZero(f(QStringLiteral("Mablagh"))->Value()).toString(), QStringLiteral("750000"));
    QVERIFY2(header->Save(), qPrintable(prompts.texts().join(u';')));
    QVERIFY(!screen->ms1->isHidden());
    QCOMPARE(screen->ms1->text(), QStringLiteral("1,000,000"));
    QCOMPARE(screen->ms2->text(), QStringLiteral("750,000"));
    // The key is given to the contract during the save, so it is read back by number. It then
    // identifies the contract in all the checks below.
    const QVariant contract = stored(QStringLiteral("SELECT GharardadSN FROM tGharardad WHERE GharardadNO = 339"));
    QVERIFY(contract.isValid() && !contract.isNull());
    // The test never sets this field: the screen itself has to mark the contract as a production
    // one.
    QCOMPARE(stored(QStringLiteral("SELECT IsProduction FROM tGharardad WHERE GharardadSN = ?"), {contract}).toInt(),
             1);
    QCOMPARE(Decimal::fromVariantOrZero(
                 stored(QStringLiteral("SELECT Mablagh FROM tGharardad WHERE GharardadSN = ?"), {contract}))
                 .toString(),
             QStringLiteral("750000"));

    // A row without a unit wage is refused; with one it is saved.
    CXDataView *rows = screen->DataViewGharardadHa;
    const QVariant granule =
        stored(QStringLiteral("SELECT KalaID FROM Anbar.aRadifeSanad WHERE RadifeSanadSN = 52001.101"));
    QVERIFY(rows->AddNew());
    rows->Fields()(QStringLiteral("KalaID"))->SetValue(granule);
    rows->Fields()(QStringLiteral("Tedad"))->SetText(QStringLiteral("100"));
    // Queued for the refusal's message, which appears during the save.
    prompts.answerButton(rowkit::Prompts::IdOk);
    QVERIFY(!rows->Save());
    QCOMPARE(prompts.texts(), QStringList{QStringLiteral("فيلد بهاي واحد خالي ميباشد")});
    QCOMPARE(prompts.prompts().at(0).title, QStringLiteral("خطا"));
    QCOMPARE(stored(QStringLiteral("SELECT COUNT(*) FROM tGharardadHa WHERE GharardadId = ?"), {contract}).toInt(), 0);
    // The refused row stays open for entry with its goods and amount, so adding the wage and
    // saving again is enough.
    rows->Fields()(QStringLiteral("Ojrat"))->SetText(QStringLiteral("15000"));
    QVERIFY2(rows->Save(), qPrintable(prompts.texts().join(u';')));
    QCOMPARE(stored(QStringLiteral("SELECT COUNT(*) FROM tGharardadHa WHERE GharardadId = ?"), {contract}).toInt(), 1);
    // The goods are written, and the saved row shows them as the list does.
    QCOMPARE(Key::fromVariantOrZero(
                 stored(QStringLiteral("SELECT KalaID FROM tGharardadHa WHERE GharardadId = ?"), {contract})),
             Key::fromVariantOrZero(granule));
    // The expected cell text is put together from the code and the description, as the list shows
    // goods, instead of being written out here.
    const QString goods =
        stored(QStringLiteral("SELECT CAST(KalaCode AS VARCHAR(30)) || ' - ' || Dsc FROM vw_aKala WHERE KalaSN = ?"),
               {granule})
            .toString();
    QVERIFY(!goods.isEmpty());
    {
        rowkit::Grid *g = rows->FlexGrid();
        // The current row is a record number, and gridRowOf turns it into the grid's row.
        QCOMPARE(g->TextMatrix(g->gridRowOf(rows->CurrentRow()), g->ColIndex(QStringLiteral("Kala"))), goods);
    }

    // Parameters, schedules and duties.
    const auto addChild = [&](CXDataView *dv, const QList<std::pair<QString, QVariant>> &values) {
        QVERIFY(dv->AddNew());
        for (const auto &[column, value] : values)
            dv->Fields()(column)->SetValue(value);
        QVERIFY2(dv->Save(), qPrintable(prompts.texts().join(u';')));
        QCOMPARE(dv->DataRows(), 1);
    };
    addChild(screen->DataViewGharardadXParam,
             {{QStringLiteral("GharardadParamID"), kv(u"1.111")}, {QStringLiteral("Meghdar"), QStringLiteral("12")}});
    addChild(screen->DataViewZamanbandiePardakht,
             {{QStringLiteral("HazinehID"), kv(u"1.111")},
              {QStringLiteral("Date"), QStringLiteral("14050601")},
              {QStringLiteral("NahvehPardakht"), 1},
              {QStringLiteral("Mablagh"), QStringLiteral("750000")}});
    addChild(screen->DataViewAvarezeGharardad,
             {{QStringLiteral("NoeAvarezID"), kv(u"1.111")}, {QStringLiteral("Mablagh"), QStringLiteral("45000")}});
    // The last two children hang from the goods row and not from the contract, so they need the
    // row saved above.
    addChild(screen->DataViewGharardadHaXParam,
             {{QStringLiteral("GharardadParamID"), kv(u"2.111")}, {QStringLiteral("Meghdar"), QStringLiteral("4")}});
    addChild(
        screen->DataViewZamanbandieTahvil,
        {{QStringLiteral("Dately"), QStringLiteral("14050701")}, {QStringLiteral("Tedad"), QStringLiteral("100")}});
    // These three tables refer to the contract by its key, so one query serves them all. The
    // delivery schedule refers to the goods row and has to be reached through a join.
    for (const char *table : {"tGharardadXParam", "tZamanbandiePardakht", "tAvarezeGharardad"})
        QCOMPARE(stored(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE GharardadID = ?").arg(QLatin1String(table)),
                        {contract})
                     .toInt(),
                 1);

    // With a row, the type is locked while the contract is edited.
    QVERIFY(header->Edit());
    QVERIFY(!f(QStringLiteral("NoeGharardadID"))->Component()->isEnabled());
    // Edit mode must be left before the contract can be deleted below.
    QVERIFY(header->Abort());

    // The contract goes with all its children.
    prompts.answerButton(rowkit::Prompts::IdYes);
    // Delete is called only when DeleteRecord returns false, so one of the two has to succeed. The
    // answer queued above confirms the deletion.
    QVERIFY(header->DeleteRecord() || header->Delete());
    QCOMPARE(stored(QStringLiteral("SELECT COUNT(*) FROM tGharardad WHERE GharardadSN = ?"), {contract}).toInt(), 0);
    QCOMPARE(stored(QStringLiteral("SELECT COUNT(*) FROM tZamanbandieTahvil t INNER JOIN tGharardadHa h"
                                   " ON h.GharardadHaSN = t.GharardadHaID WHERE h.GharardadId = ?"),
                    {contract})
                 .toInt(),
             0);
}

void TestProductionScreens::receiptLinkedThroughThePicker()
{
    // The void contract's granule row, of the parts type (sum group 3): the
    // receipt row's 2000 are all left in that group, whatever the invoices
    // (group 1) and the open contract (group 2) took of it.
    QVERIFY(m_site->loginAs(104));
    frmGharardad *screen = frmGharardad::DefaultInstance(m_site->main()->mdiArea());
    screen->pSearchGharardadSN = kv(kVoid);
    ScriptedPrompts prompts;
    screen->SearchGharardad();
    CXDataView *links = screen->DataViewGharardadHaXSanad;
    QCOMPARE(links->DataRows(), 0);
    // With no link in the list there is nothing to edit.
    QVERIFY(!links->CommandEnabled(rowkit::cmdEdit));
    // The receipts tab lies inside the contract tab, so the outer one is chosen first.
    QVERIFY(testsupport::chooseTab(screen, QStringLiteral("اطلاعات قرارداد")));
    QVERIFY(testsupport::chooseTab(screen, QStringLiteral("رسيدهاي انبار")));
    rowkit::Grid *grid = testsupport::gridWithColumn(screen, QStringLiteral("شماره سند"));
    QVERIFY(grid);
    // The new record becomes the grid's current row, the row in whose cell the picker is opened
    // next.
    QVERIFY(links->AddNew());
    QString title;
    // The lambda is handed the window the cell opens and has to close it, by choosing a row or by
    // cancelling. With any other window the title stays empty, and the comparison after it fails.
    QVERIFY(testsupport::pickInCell(
        grid, testsupport::currentRow(grid), QStringLiteral("شماره سند"), [&title](QWidget *window) {
            auto *picker = qobject_cast<frmSelectResidFactor *>(window);
            if (!picker)
                return;
            title = picker->windowTitle();
            rowkit::Grid *g = picker->Viewer->Grid();
            for (int r = g->FixedRows(); r < g->FixedRows() + picker->Viewer->DataRows(); ++r)
                if (keyText(picker->Viewer->FieldValue(QStringLiteral("RadifeSanadSN"), r)) == u"52001.101") {
                    g->SetRow(r);
                    testsupport::clickNamed(picker, QStringLiteral("cmdSelect"));
                    return;
                }
            // Reached when the receipt row is not offered. Cancelling lets the test go on to the
            // check of RadifeSanadID, which then fails.
            testsupport::clickNamed(picker, QStringLiteral("cmdCancel"));
        }));
    QCOMPARE(title, QStringLiteral("انتخاب رسيد انبار"));
    rowkit::FieldCollection &f = links->Fields();
    QCOMPARE(keyText(f(QStringLiteral("RadifeSanadID"))->Value()), QStringLiteral("52001.101"));
    // The picker proposes all that is left of the receipt row in the group, here the full 2000.
    QCOMPARE(Decimal::fromVariantOrZero(f(QStringLiteral("Meghdar"))->Value()).toString(), QStringLiteral("2000"));
    // Another workstation ties 1000 of the row meanwhile: the 2000 proposed
    // is now over what is left, and refused.
    m_site->db().main().exec(QStringLiteral(
        "INSERT INTO tGharardadHaXSanad (GharardadHaXSanadSN, GharardadHaID, RadifeSanadID, Meghdar, Res2f)"
        " VALUES (58999.101, 58003.101, 52001.101, 1000, '3')"));
    prompts.answerButton(rowkit::Prompts::IdOk);
    QVERIFY(!links->Save());
    QVERIFY2(prompts.texts().join(u';').contains(QStringLiteral("مانده قابل تخصيص اين رديف رسيد: 1000")),
             qPrintable(prompts.texts().join(u';')));
    // Exactly what is left must be accepted, so the limit itself is still allowed.
    f(QStringLiteral("Meghdar"))->SetText(QStringLiteral("1000"));
    QVERIFY2(links->Save(), qPrintable(prompts.texts().join(u';')));
    // The screen writes the sum group itself. The demo gives a contract's goods row the same key
    // as the contract, so kVoid can be used for the row here.
    QCOMPARE(stored(QStringLiteral("SELECT Res2f FROM tGharardadHaXSanad WHERE GharardadHaID = ? AND Meghdar = 1000"),
                    {kv(kVoid)})
                 .toString(),
             QStringLiteral("3"));
    // Leaves only the demo's own two links, so both the link saved here and the one inserted past
    // the screen are gone for later cases.
    m_site->db().main().exec(QStringLiteral(
        "DELETE FROM tGharardadHaXSanad WHERE GharardadHaXSanadSN <> 58001.101 AND GharardadHaXSanadSN <> 58004.101"));
}

// The buyer on the demo's production contract 365 (500,000,000), which
// the live cheque requests ask 390,000,000 of (362's cheque written): what
// they took from it stays while they live.
void TestProductionScreens::contractPaidByChequeRequests_data()
{
    QTest::addColumn<QString>("column");
    // A variant because the columns differ: amounts are given as text, the state as a number and
    // the supplier as a key.
    QTest::addColumn<QVariant>("value");
    // Only a part of the message, since the check looks for it inside the prompt's text.
    QTest::addColumn<QString>("refusal"); // empty: saved
    // 380,000,000 is less than the 390,000,000 already asked and is refused. The next row sets
    // exactly 390,000,000, which must pass, so the two rows pin the limit.
    QTest::newRow("total lowered below what is asked")
        << "JameKol" << QVariant(QStringLiteral("380000000")) << QStringLiteral("كمتر مي شود");
    QTest::newRow("total lowered to what is asked") << "JameKol" << QVariant(QStringLiteral("390000000")) << QString();
    QTest::newRow("voided") << "Vaziyat" << QVariant(2) << QStringLiteral("قرارداد باطل نمي شود");
    QTest::newRow("moved to another supplier")
        << "TarafeGharardadID" << kv(u"2.101") << QStringLiteral("طرف قرارداد و نوع آن تغيير نمي كند");
}

void TestProductionScreens::contractPaidByChequeRequests()
{
    QFETCH(QString, column);
    QFETCH(QVariant, value);
    QFETCH(QString, refusal);
    const QString contract = QStringLiteral("64001.101");
    const QString readBack = QStringLiteral("SELECT JameKol, Mablagh, Vaziyat, TarafeGharardadID FROM tGharardad"
                                            " WHERE GharardadSN = ?");
    // Reads the four guarded columns from the database as text. Taken before the edit and after a
    // refusal, the two readings show that nothing was written.
    const auto row = [&] {
        const RecordSet rs = m_site->db().main().query(readBack, {kv(contract)});
        QStringList out;
        for (int c = 0; c < rs.columnCount(); ++c)
            out << rs.value(0, c).toString();
        return out;
    };
    const QStringList before = row();
    QVERIFY(m_site->loginAs(104));
    frmGharardad *screen = frmGharardad::DefaultInstance(m_site->main()->mdiArea());
    CXDataView *header = screen->DataViewGharardad;
    ScriptedPrompts prompts;
    // Answers the message of a refusal, so it must be queued before the save.
    prompts.answerButton(rowkit::Prompts::IdOk);
    header->SetCurrentKey(contract);
    // Makes sure the screen really stands on this contract before it is edited, otherwise the case
    // would change another one.
    QCOMPARE(keyText(header->CurrentRecord().value(u"GharardadSN")), contract);
    QVERIFY(header->Edit());
    rowkit::FieldCollection &f = header->Fields();
    // The total has to go through its edit box, because leaving the box is what recalculates the
    // payable amount. The other columns have no such step and are set directly.
    if (column == u"JameKol") {
        auto *total = qobject_cast<QLineEdit *>(f(column)->Component());
        QVERIFY(total);
        f(column)->SetText(value.toString());
        emit total->editingFinished();
    } else {
        f(column)->SetValue(value);
    }
    const bool saved = header->Save();
    if (refusal.isEmpty()) {
        QVERIFY2(saved, qPrintable(prompts.texts().join(u';')));
        // This contract has no discount, so the payable amount equals the new total.
        QCOMPARE(Decimal::fromVariantOrZero(
                     stored(QStringLiteral("SELECT Mablagh FROM tGharardad WHERE GharardadSN = ?"), {kv(contract)}))
                     .toString(),
                 value.toString());
        // The saved row has changed the demo contract. Both amounts go back to 500,000,000, which
        // the other data rows and their limit rely on.
        m_site->db().main().exec(
            QStringLiteral("UPDATE tGharardad SET JameKol = 500000000, Mablagh = 500000000 WHERE GharardadSN = ?"),
            {kv(contract)});
        return;
    }
    QVERIFY(!saved);
    QVERIFY2(prompts.texts().join(u';').contains(refusal), qPrintable(prompts.texts().join(u';')));
    // A refused save leaves the record in edit mode, so the change is dropped before the database
    // is compared with the first reading.
    header->Abort();
    QCOMPARE(row(), before);
}

// Supplies a main function that creates the application object the widgets need and runs the
// private slots. The moc file is included after it because the Q_OBJECT class is defined in this
// source file and not in a header.
QTEST_MAIN(TestProductionScreens)
#include "tst_productionscreens.moc"
