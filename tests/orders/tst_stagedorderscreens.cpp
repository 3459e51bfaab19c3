// The staged order screens driven offscreen as the demo users: each menu
// item opens its screen for the users who hold it, F1 shows its help page
// and closing ends its views and its date control; the buyer (104) writes a
// master order (a line without request row refused, a picked row bounded at
// 110 percent, a plan of stages whose durations come from the catalogue),
// makes it final and current again, and places a send-and-receive order
// under it (refused without master and stage; goods sent limited to the
// master's, goods received defaulting to the sent; final, permits of the
// goods received, printed); management (103) decides the flagged master,
// listed first while undecided, after which the buyer can no longer change
// the flag; the buyer corrects a temporary order's date; report 18 opens on
// every order, runs, keeps its chosen columns and saves its list to Excel.
// The database is read at each step.

#include "support/GridReading.h"
#include "support/PrintedPages.h"
#include "support/RequestStageFixture.h"
#include "support/ScriptedPrompts.h"
#include "support/Session.h"
#include "support/TestDb.h"
#include "support/UserActions.h"
#include "support/XlsxSheet.h"

#include "framework/CXDataView.h"
#include "framework/CXViewer.h"
#include "framework/Globals.h"
#include "framework/RegistrySettings.h"
#include "orders/OrderRules.h"
#include "orders/screens/frmEditSefareshDate_.h"
#include "orders/screens/frmSefaresh.h"
#include "orders/screens/frmTaeedeSefaresh.h"
#include "orders/screens/frmVSefareshM.h"
#include "framework/CXViewer.h"
#include "framework/frmShowHideCols.h"
#include "platform/rowkit/Grid.h"
#include "platform/rowkit/Values.h"
#include "reports/CReportMan.h"
#include "reports/ReportWindow.h"
#include "requests/RequestRules.h"
#include "requests/screens/frmSelectDarkhast.h"
#include "shell/HelpWindow.h"
#include "shell/mdlUserspj.h"
#include "shell/ScreenRegistry.h"
#include "shell/mdlPublic.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QLineEdit>
#include <QMdiArea>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTabWidget>
#include <QToolButton>
#include <QtTest>

using testsupport::ScriptedPrompts;

namespace {

// Wraps a key literal as the field values and query parameters below take it. The parse result is
// unwrapped with value() and not tested, so the text has to be a well-formed key such as 10.101.
QVariant kv(QStringView text)
{
    return QVariant::fromValue(Key::parse(text).value());
}
// Quantities are parsed from text so that 1.5 stays an exact decimal and is compared as one, with
// no detour through a double.
Decimal dec(QStringView text)
{
    return Decimal::parse(text).value();
}

// The fixture's approved request: rows 98021.101 (10) and 98022.101 (20).
const QString kRequest = QStringLiteral("9802.101");
// The row masterRoad picks. Its quantity of 10 is what the new line is expected to propose, and
// 110 percent of it gives the 11 that is saved.
const QString kRowA = QStringLiteral("98021.101");

// The row of a combo's list holding `key`; -1 when none does.
int indexOf(const QComboBox *combo, const QVariant &key)
{
    // Both sides are turned into keys before comparing, so the variant type the combo stores does
    // not matter. A key that cannot be read counts as zero and would match an entry without a key,
    // so a test expecting -1 should first make sure that its key is not null.
    for (int i = 0; i < combo->count(); ++i)
        if (Key::fromVariantOrZero(combo->itemData(i)) == Key::fromVariantOrZero(key))
            return i;
    return -1;
}

// Delivers the event straight to the widget. sendEvent is synchronous, so the box's reaction to
// the focus has happened on return, and no active window is needed when running offscreen. The
// event may live on the stack because sendEvent does not take ownership.
void focusIn(QWidget *w)
{
    QFocusEvent in(QEvent::FocusIn);
    QApplication::sendEvent(w, &in);
}

// The counterpart of focusIn, again handled before it returns.
void focusOut(QWidget *w)
{
    QFocusEvent out(QEvent::FocusOut);
    QApplication::sendEvent(w, &out);
}

} // namespace

// Qt Test runs the slots in the order they are declared, and here that order matters: masterRoad
// writes the master order whose key sendReceiveRoad and managementDecides build on. The database
// fixture is set up once for the whole run, so what one slot saves is there for the next. Moving
// or renaming slots is harmless as long as masterRoad stays ahead of those two.
class TestStagedOrderScreens : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    // Qt Test calls this after each test function and after each data row, also when a check
    // failed, so a screen left open by a failure does not reach the next test.
    void cleanup() { m_area.closeAllSubWindows(); }
    void menuItems_data();
    void menuItems();
    void masterRoad();
    void sendReceiveRoad();
    void managementDecides();
    void dateCorrected();
    void report18();

private:
    // Gives null when the item opens nothing or opens a window of another class, since
    // qobject_cast passes null through. Test the result before using it.
    template<class Form>
    Form *open(const QString &item)
    {
        return qobject_cast<Form *>(ScreenRegistry::open(item, &m_area));
    }
    // The unit is fixed at 1.101. The queries in dateCorrected and report18 filter on the same
    // unit, so a change here has to be made there too.
    void login(int user) { f.loginAtUnit(user, Key::parse(u"1.101").value()); }
    QVariant value(const QString &sql, const QVariantList &params = {}) { return f.value(sql, params); }

    // Initialised once in initTestCase and not between tests, which is what lets the orders of one
    // slot be used by a later one.
    testsupport::RequestStageFixture f;
    QMdiArea m_area;
    // Keys handed from masterRoad to the later slots. m_master is set as soon as the header is
    // saved, m_stage after both plan rows are, so a failure in between leaves the first valid and
    // the second not.
    QVariant m_master, m_stage;
};

void TestStagedOrderScreens::initTestCase()
{
    // The static part comes first and prepares the run under the test's name, then the fixture
    // object is initialised, and after that data can be added to it.
    testsupport::RequestStageFixture::initTestCase(QStringLiteral("tst_stagedorderscreens"));
    f.init();
    // Approved, so that the request picker opened in masterRoad has rows to offer.
    f.add({kRequest, int(requests::Approved), 2});
    m_area.show();
}

// Takes things down in the reverse order of initTestCase. The screens go first because their views
// still work on the fixture's database.
void TestStagedOrderScreens::cleanupTestCase()
{
    m_area.closeAllSubWindows();
    f.cleanup();
    testsupport::RequestStageFixture::cleanupTestCase();
}

// An empty help text means that F1 is expected to open no page. The form column is compared with
// the window's object name, which need not be its C++ class: two of these rows are opened as
// frmSefaresh further down.
void TestStagedOrderScreens::menuItems_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<int>("user");
    QTest::addColumn<QString>("form");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("help");
    QTest::newRow("master orders") << "mnuSefareshMarhaledar" << 104 << "frmSefareshMarhaledar"
                                   << "سفارش مرحله دار"
                                   << "Html\\Sefareshat Marhaledar.htm";
    QTest::newRow("send-and-receive orders") << "mnuSefareshEt" << 104 << "frmSefareshEt"
                                             << "سفارش خريد مرحله دار"
                                             << "Html\\Sefareshat Kharid.htm";
    QTest::newRow("stages") << "mnuMarahelSefaresh" << 104 << "frmMarahelSefaresh"
                            << "فرم مراحل سفارش"
                            << "Html\\Marahel Sefaresh.htm";
    QTest::newRow("management's decision") << "mnuTaeedeSefaresh" << 103 << "frmTaeedeSefaresh"
                                           << "تاييد سفارش خريد"
                                           << "";
    QTest::newRow("report 18") << "mnuR29SefareshM" << 104 << "frmVSefareshM"
                               << "گزارش سفارشات طبق سفارش مرحله دار"
                               << "Html\\Re Sefareshat Marhaledar.htm";
    QTest::newRow("date correction") << "mnuEditSefaresh" << 104 << "frmEditSefareshDate_"
                                     << "فرم اصلاح تاريخ سفارش"
                                     << "Html\\Eslah Date Sefaresh.htm";
}

// Runs once per row above and checks one screen from opening to closing. Nothing is saved here, so
// the rows do not depend on one another.
void TestStagedOrderScreens::menuItems()
{
    QFETCH(QString, item);
    QFETCH(int, user);
    QFETCH(QString, form);
    QFETCH(QString, caption);
    QFETCH(QString, help);
    // The login has to come before the rights are read and the screen is opened, as both go by the
    // current user.
    login(user);
    ScriptedPrompts prompts;
    // Checked apart from the opening, so that a missing right shows as such and not as a screen
    // that failed to open.
    QVERIFY(mdlUserspj::GetAccessBits(item) & 1);
    // A QPointer turns null when the widget is destroyed, so a screen that deletes itself is
    // noticed instead of leaving a dangling pointer.
    QPointer<QWidget> screen = ScreenRegistry::open(item, &m_area);
    QVERIFY(screen);
    QCOMPARE(screen->objectName(), form);
    QCOMPARE(screen->windowTitle(), caption);
    QCOMPARE(prompts.texts(), QStringList());
    const QList<CXDataView *> views = screen->findChildren<CXDataView *>();
    // The first view is the screen's own list, open to its users (the report
    // has a viewer only).
    QVERIFY(views.isEmpty() == (form == QStringLiteral("frmVSefareshM")));
    if (!views.isEmpty())
        QVERIFY(views.first()->CommandEnabled(rowkit::cmdEdit) || views.first()->CommandEnabled(rowkit::cmdNew));

    QTest::keyClick(screen, Qt::Key_F1);
    HelpWindow *page = testsupport::shownHelpWindow();
    // Holds in both directions: a page must appear when the row names one, and must not appear
    // when the row leaves it empty.
    QCOMPARE(page != nullptr, !help.isEmpty());
    if (page) {
        QCOMPARE(page->pageFile(), mdlPublic::HelpPagePath(help));
        page->close();
    }
    // Closing ends the views and hands the filter's date box back.
    auto *filter = screen->findChild<QLineEdit *>(QStringLiteral("txtFilter"));
    // The inner views are remembered by address. After closing, each CXDataView has to answer with
    // something else than the pointer noted here, which is how the end of the view is seen.
    QList<rowkit::CDataView *> before;
    for (CXDataView *v : views)
        before << v->DataView();
    // Without this, closing could delete the screen together with the views and the filter box
    // that the next checks still read.
    screen->setAttribute(Qt::WA_DeleteOnClose, false);
    QVERIFY(screen->close());
    for (int i = 0; i < views.size(); ++i)
        QVERIFY(views.at(i)->DataView() != before.at(i));
    if (filter)
        QVERIFY(!filter->validator());
    // Since closing no longer deletes the screen, it is done by hand. The parent widget owns the
    // screen, so deleting the parent takes the screen with it and leaves no empty frame in the
    // area.
    delete screen->parentWidget();
}

// Walks through a master order from the empty list to final and back. It has to end with the order
// current again, because sendReceiveRoad finds only current masters in its list, and with exactly
// one line, because later checks count on one.
void TestStagedOrderScreens::masterRoad()
{
    login(104);
    ScriptedPrompts prompts;
    // Opened on an empty list, the lines cannot be edited though the buyer
    // holds the right; a fetched master opens them.
    QVERIFY(mdlUserspj::HasAccess(orders::kLinesItem, 2));
    // The saved date, 1499/12/29, lies beyond the dates of the demo's orders, so the list opens
    // empty. It has to be stored before the screen is opened. The filter is then set back to
    // 1380/01/01 by hand to fetch the masters.
    RegistrySettings::SaveSetting(QStringLiteral("Setting"), QStringLiteral("frmSefareshMarhaledar"),
                                  QStringLiteral("14991229"));
    auto *form = open<frmSefaresh>(QStringLiteral("mnuSefareshMarhaledar"));
    QVERIFY(form);
    CXDataView *header = form->DataViewSefaresh;
    CXDataView *lines = form->DataViewSefareshHa;
    CXDataView *plan = form->DataViewSefareshXMarahel;
    QCOMPARE(header->DataRows(), 0);
    // With no master to belong to, editing lines is closed while the command for a new one stays
    // open.
    QVERIFY(!lines->CommandEnabled(rowkit::cmdEdit));
    QVERIFY(lines->CommandEnabled(rowkit::cmdNew));
    form->txtFilter->setText(QStringLiteral("13800101"));
    form->cmdFilter->click();
    QVERIFY(header->DataRows() > 0);
    QVERIFY(lines->CommandEnabled(rowkit::cmdEdit));
    // The same form class serves both kinds of order. As the master screen it has the view of
    // planned stages and no view of deliveries; sendReceiveRoad uses the deliveries view.
    QVERIFY(plan);
    QVERIFY(!form->DataViewZamanErsal);
    QCOMPARE(form->sstParent->currentIndex(), 1);

    // A new master, flagged for management.
    QVERIFY(header->RunCommand(rowkit::cmdNew));
    // The panel is not left while it is being edited.
    form->sstParent->setCurrentIndex(0);
    // The switch to page 0 was asked for while the new header is being edited, and the tab has to
    // be back on page 1.
    QCOMPARE(form->sstParent->currentIndex(), 1);
    header->Fields()(QStringLiteral("PeymankarID"))->SetValue(kv(u"10.101"));
    // The flag can still be set because nothing has been decided on this order. managementDecides
    // checks the opposite on the same order after the decision.
    QVERIFY(form->chkTaeedShavad && form->chkTaeedShavad->isEnabled());
    header->Fields()(QStringLiteral("TaeedShavad"))->SetValue(1);
    QVERIFY(header->RunCommand(rowkit::cmdSave));
    QCOMPARE(prompts.texts(), QStringList());
    // Read after the save, when the record carries its key. The tests that follow find the order
    // by it.
    m_master = header->CurrentRecord().value(u"SefareshSN");
    // NoeSefaresh tells the kinds apart: 1 for a master, 2 for the send-and-receive order of the
    // next test, 0 for the plain order in dateCorrected.
    QCOMPARE(value(QStringLiteral("SELECT NoeSefaresh FROM tSefaresh WHERE SefareshSN = ?"), {m_master}).toInt(), 1);

    // A line without request row is refused; a picked row is bounded at 110
    // percent of what it still has to order.
    QVERIFY(lines->RunCommand(rowkit::cmdNew));
    lines->Fields()(QStringLiteral("Tedad"))->SetValue(QVariant::fromValue(dec(u"1")));
    // The answer has to be queued before the save, since the refusal shows its message while
    // RunCommand is still running.
    prompts.answerButton(rowkit::Prompts::IdOk);
    QVERIFY(!lines->RunCommand(rowkit::cmdSave));
    QCOMPARE(prompts.texts(), QStringList{orders::kMasterByRequest});
    // Emptied so that the later comparisons with an empty list speak of new prompts alone.
    prompts.clear();
    // The refused line is still being edited. It is dropped here so that the next line starts from
    // a clean record.
    QVERIFY(lines->RunCommand(rowkit::cmdAbort));
    rowkit::Grid *grid = testsupport::gridWithColumn(form, QStringLiteral("انتخاب درخواست"));
    QVERIFY(grid);
    QVERIFY(lines->RunCommand(rowkit::cmdNew));
    // The function passed in is called with the window the cell opens and works it as a user
    // would. The cell has to be on the current row, which is the new line.
    QVERIFY(testsupport::pickInCell(
        grid, testsupport::currentRow(grid), QStringLiteral("انتخاب درخواست"), [](QWidget *window) {
            auto *picker = qobject_cast<frmSelectDarkhast *>(window);
            // A failing QVERIFY returns from the function it stands in, here the lambda. The test
            // body goes on after pickInCell, which is why its result is verified as well.
            QVERIFY(picker);
            testsupport::clickNamed(picker, QStringLiteral("cmdOk"));
            const rowkit::Grid *g = picker->Viewer->Grid();
            // Grid rows count the heading rows, DataRows does not. With one fixed row and three
            // data rows the loop visits rows 1 to 3.
            for (int r = g->FixedRows(); r < g->FixedRows() + picker->Viewer->DataRows(); ++r)
                if (Key::fromVariantOrZero(picker->Viewer->FieldValue(QStringLiteral("DarkhastHaSN"), r))
                    == Key::fromVariantOrZero(kv(kRowA))) {
                    // The select button takes the grid's current row, so the row is set before the
                    // click.
                    picker->Viewer->Grid()->SetRow(r);
                    testsupport::clickNamed(picker, QStringLiteral("cmdSelect"));
                    return;
                }
            // Reached when the wanted row is not in the list. Cancelling closes the picker so the
            // test can go on, and the quantity check below then fails.
            testsupport::clickNamed(picker, QStringLiteral("cmdCancel"));
        }));
    rowkit::Field *quantity = lines->Fields()(QStringLiteral("Tedad"));
    // Nothing has been ordered on this row yet, so the pick proposes its full 10.
    QCOMPARE(Decimal::fromVariantOrZero(quantity->Value()), Decimal::fromWhole(10));
    QCOMPARE(Decimal::fromVariantOrZero(lines->Fields()(QStringLiteral("DTedad"))->Value()), Decimal::fromWhole(10));
    // Exactly the bound: 10 and a tenth of it make 11. The save below must therefore pass without
    // a prompt.
    quantity->SetValue(QVariant::fromValue(dec(u"11")));
    // The row's goods, or one of its group chosen in the goods list when the
    // row names none, which brings its unit.
    if (rowkit::isEmptyValue(lines->Fields()(QStringLiteral("KalaID"))->Value())) {
        // MIN makes the choice the same on each run: the lowest key among the active goods of the
        // group the request row names.
        const QVariant goods =
            value(QStringLiteral("SELECT MIN(KalaSN) FROM vw_aKala WHERE ISActive = 1 AND GorooheKalaID ="
                                 " (SELECT GorooheKalaID FROM tDarkhastHa WHERE DarkhastHaSN = ?)"),
                  {kv(kRowA)});
        // An empty result would mean that the demo has no active goods in this group, and the save
        // below would fail for a reason hard to see.
        QVERIFY(!rowkit::isEmptyValue(goods));
        lines->Fields()(QStringLiteral("KalaID"))->SetValue(goods);
        // The unit is read from the row of the goods just chosen, so the two belong together.
        lines->Fields()(QStringLiteral("VahedeSanjeshID"))
            ->SetValue(value(QStringLiteral("SELECT VahedeSanjeshID FROM vw_aKala WHERE KalaSN = ?"), {goods}));
    }
    QVERIFY(lines->RunCommand(rowkit::cmdSave));
    QCOMPARE(prompts.texts(), QStringList());
    // Reads a single value, which is clear because the master has this one line and no other.
    QCOMPARE(Decimal::fromVariantOrZero(
                 value(QStringLiteral("SELECT Tedad FROM tSefareshHa WHERE SefareshID = ?"), {m_master})),
             dec(u"11"));

    // The plan: a stage without a standard duration proposes 0, another its
    // own.
    const QVariant noDuration =
        value(QStringLiteral("SELECT MIN(MarahelSefareshSN) FROM tMarahelSefaresh WHERE ModatStandard IS NULL"));
    const QVariant withDuration =
        value(QStringLiteral("SELECT MIN(MarahelSefareshSN) FROM tMarahelSefaresh WHERE ModatStandard = 30"));
    QVERIFY(form->dbcPlanStage);
    int place = 0;
    // Each pair is a stage and the duration its choice must propose. The place starts at 0 and is
    // raised before use, so the two stages are saved as 1 and 2.
    for (const auto &[stage, days] : {std::pair{noDuration, 0}, std::pair{withDuration, 30}}) {
        QVERIFY(plan->RunCommand(rowkit::cmdNew));
        const int i = indexOf(form->dbcPlanStage, stage);
        QVERIFY(i >= 0);
        form->dbcPlanStage->setCurrentIndex(i);
        // Qt emits activated when a user picks an entry, not when the index is set from code. It
        // is raised by hand so that the form reacts as to a real choice and fills in the duration.
        emit form->dbcPlanStage->activated(i);
        QCOMPARE(plan->Fields()(QStringLiteral("Modat"))->Value().toInt(), days);
        // The stage is written to the field after the proposed duration was checked, so that check
        // rests on the combo alone.
        plan->Fields()(QStringLiteral("MarahelSefareshID"))->SetValue(stage);
        plan->Fields()(QStringLiteral("Tartib"))->SetValue(++place);
        QVERIFY(plan->RunCommand(rowkit::cmdSave));
    }
    QCOMPARE(value(QStringLiteral("SELECT COUNT(*) FROM tSefareshXMarahel WHERE SefareshID = ?"), {m_master}).toInt(),
             2);
    // One of the two stages just planned for this master, kept for the order that sendReceiveRoad
    // places under it.
    m_stage = withDuration;

    // Final, then current again, by "JariNahaiee".
    QVERIFY(form->cmdNahaieeSefaresh->isEnabled());
    QCOMPARE(form->cmdNahaieeSefaresh->objectName(), QStringLiteral("cmdNahaiee"));
    form->cmdNahaieeSefaresh->click();
    // Res2f holds 4 once the order is final and 1 while it is current. The database is asked, not
    // the screen, so the click is known to have been saved.
    QCOMPARE(value(QStringLiteral("SELECT Res2f FROM tSefaresh WHERE SefareshSN = ?"), {m_master}).toInt(), 4);
    QVERIFY(form->cmdMovaghatSefaresh->isEnabled());
    QCOMPARE(form->cmdMovaghatSefaresh->text(), QStringLiteral("جاري"));
    // Besides testing the way back, this leaves the master current, which the next test needs.
    form->cmdMovaghatSefaresh->click();
    QCOMPARE(value(QStringLiteral("SELECT Res2f FROM tSefaresh WHERE SefareshSN = ?"), {m_master}).toInt(), 1);
    QCOMPARE(prompts.texts(), QStringList());
}

// Places an order under the master and stage left by masterRoad and follows it through lines,
// delivery, finalising, permits and print. Its line and delivery are reused in the later steps, so
// the order of the steps matters.
void TestStagedOrderScreens::sendReceiveRoad()
{
    // Stops at once when masterRoad did not get as far as saving a master, instead of failing
    // later on an empty key.
    QVERIFY(m_master.isValid());
    login(104);
    ScriptedPrompts prompts;
    auto *form = open<frmSefaresh>(QStringLiteral("mnuSefareshEt"));
    QVERIFY(form);
    CXDataView *header = form->DataViewSefaresh;
    CXDataView *lines = form->DataViewSefareshHa;

    // The masters offered: current ones only.
    QVERIFY(indexOf(form->dbcMarjaSefareshID, m_master) >= 0);
    const QVariant finalMaster =
        value(QStringLiteral("SELECT MIN(SefareshSN) FROM tSefaresh WHERE NoeSefaresh = 1 AND Res2f = 4"));
    // Without this, a demo holding no final master would let the next comparison pass while
    // proving nothing.
    QVERIFY(!finalMaster.isNull());
    QCOMPARE(indexOf(form->dbcMarjaSefareshID, finalMaster), -1);

    // Without master and stage: refused.
    QVERIFY(header->RunCommand(rowkit::cmdNew));
    header->Fields()(QStringLiteral("PeymankarID"))->SetValue(kv(u"10.101"));
    prompts.answerButton(rowkit::Prompts::IdOk);
    QVERIFY(!header->RunCommand(rowkit::cmdSave));
    QCOMPARE(prompts.texts(), QStringList{QStringLiteral("هر دو سفارش مرجع و مرحله سفارش بايد انتخاب شود")});
    prompts.clear();
    // The refused header is still open as a new record, so the two missing fields are filled in
    // and the same record is saved again.
    header->Fields()(QStringLiteral("MarjaSefareshID"))->SetValue(m_master);
    header->Fields()(QStringLiteral("MarahelSefareshID"))->SetValue(m_stage);
    QVERIFY(header->RunCommand(rowkit::cmdSave));
    const QVariant order = header->CurrentRecord().value(u"SefareshSN");
    QCOMPARE(value(QStringLiteral("SELECT NoeSefaresh FROM tSefaresh WHERE SefareshSN = ?"), {order}).toInt(), 2);

    // The goods sent: the master's goods only while the filter is ticked.
    QVERIFY(lines->RunCommand(rowkit::cmdNew));
    form->chkKala->setChecked(true);
    // The list is looked at after the box has received the focus, both here and after the tick is
    // taken away, as a user would see it on entering the box.
    focusIn(form->dbcKalaID);
    // One entry, because the master has one line.
    QCOMPARE(form->dbcKalaID->count(), 1);
    const QVariant goods = value(QStringLiteral("SELECT KalaID FROM tSefareshHa WHERE SefareshID = ?"), {m_master});
    QCOMPARE(Key::fromVariantOrZero(form->dbcKalaID->itemData(0)), Key::fromVariantOrZero(goods));
    form->chkKala->setChecked(false);
    focusIn(form->dbcKalaID);
    QVERIFY(form->dbcKalaID->count() > 1);
    // The goods received default to the goods sent.
    lines->Fields()(QStringLiteral("KalaID"))->SetValue(goods);
    // Entering the box of the goods received is what copies the goods sent, so KalaID has to be
    // filled before.
    focusIn(form->dbcKalaID1);
    QCOMPARE(Key::fromVariantOrZero(lines->Fields()(QStringLiteral("KalaID1"))->Value()),
             Key::fromVariantOrZero(goods));
    focusOut(form->dbcKalaID1);
    // 250 sent and a factor of 4 go with 1000 received. The two quantities differ on purpose of
    // the checks below: the permit must carry 1000, while 250 is looked for on the print.
    lines->Fields()(QStringLiteral("Tedad"))->SetValue(QVariant::fromValue(dec(u"250")));
    lines->Fields()(QStringLiteral("Tedad1"))->SetValue(QVariant::fromValue(dec(u"1000")));
    lines->Fields()(QStringLiteral("LossFactor"))->SetValue(QVariant::fromValue(dec(u"1.5")));
    lines->Fields()(QStringLiteral("SndRcvFactor"))->SetValue(QVariant::fromValue(dec(u"4")));
    QVERIFY(lines->RunCommand(rowkit::cmdSave));
    QCOMPARE(prompts.texts(), QStringList());
    const QVariant line = lines->CurrentRecord().value(u"SefareshHaSN");
    // The grid names the goods received and their unit, as it names those sent.
    // Both goods as their lists give them: "code - name".
    const QString goodsName = value(QStringLiteral("SELECT CAST(KalaCode AS VARCHAR(30)) || ' - ' || Dsc FROM vw_aKala"
                                                   " WHERE KalaSN = ?"),
                                    {goods})
                                  .toString();
    const QString unitName = value(QStringLiteral("SELECT v.Dsc FROM vw_aKala k INNER JOIN vw_aVahedeSanjesh v"
                                                  " ON v.VahedeSanjeshSN = k.VahedeSanjeshID WHERE k.KalaSN = ?"),
                                   {goods})
                                 .toString();
    // Two empty texts would also be equal, so the comparisons below mean something only when both
    // names are filled.
    QVERIFY(!goodsName.isEmpty() && !unitName.isEmpty());
    // Text() is what the user reads, whereas Value() used above is the key behind it.
    QCOMPARE(lines->Fields()(QStringLiteral("KalaID"))->Text(), goodsName);
    QCOMPARE(lines->Fields()(QStringLiteral("KalaID1"))->Text(), goodsName);
    QVERIFY(form->dbcKalaID->findText(goodsName) >= 0);
    QVERIFY(form->dbcKalaID1->findText(goodsName) >= 0);
    QCOMPARE(lines->Fields()(QStringLiteral("VahedeSanjeshID1"))->Text(), unitName);

    // A delivery, then final, permits of the goods received, and the print.
    CXDataView *plan = form->DataViewZamanErsal;
    QVERIFY(plan->RunCommand(rowkit::cmdNew));
    plan->Fields()(QStringLiteral("fDate"))->SetValue(f.today());
    plan->Fields()(QStringLiteral("tDate"))->SetValue(f.today());
    // The delivery covers the whole 1000 to be received, not the 250 sent.
    plan->Fields()(QStringLiteral("Meghdar"))->SetValue(QVariant::fromValue(dec(u"1000")));
    QVERIFY(plan->RunCommand(rowkit::cmdSave));
    form->cmdNahaieeSefaresh->click();
    QCOMPARE(value(QStringLiteral("SELECT Res2f FROM tSefaresh WHERE SefareshSN = ?"), {order}).toInt(), 4);
    QVERIFY(form->cmdDarjMojavezKharid->isEnabled());
    // The success message waits for OK, so the answer is queued before the click.
    prompts.answerButton(rowkit::Prompts::IdOk);
    form->cmdDarjMojavezKharid->click();
    QCOMPARE(prompts.texts(), QStringList{QStringLiteral("درج مجوزهاي خريد طبق سفارش با موفقيت انجام شد")});
    // The permit is found by the order line it was made from and must show the quantity received.
    QCOMPARE(Decimal::fromVariantOrZero(
                 value(QStringLiteral("SELECT Tedad1 FROM Anbar.aRadifeBarnameh WHERE SefareshHaID = ?"), {line})),
             dec(u"1000"));
    prompts.clear();

    reports::CReportMan man;
    man.mainDatabase = [this] { return &f.db().main(); };
    // Printing goes through the global report manager, so a local one working on the fixture's
    // database takes its place for this one command. No check stands between the swap and the
    // restore, as a failing check would return and leave the global pointing at a destroyed
    // object.
    reports::CReportMan *const programs = std::exchange(gReportMan, &man);
    lines->RunCommand(rowkit::cmdPrint);
    gReportMan = programs;
    QList<reports::ReportWindow *> windows;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *r = qobject_cast<reports::ReportWindow *>(w))
            windows.append(r);
    QCOMPARE(windows.size(), 1);
    // Takes ownership, so the window is deleted even when a later check returns early. It is
    // declared after man and is therefore destroyed before it.
    std::unique_ptr<reports::ReportWindow> printed(windows.first());
    // The report runs on after the command returns. QTRY_VERIFY keeps the event loop going until
    // it has finished or the time is up.
    QTRY_VERIFY(!printed->isRunning());
    const QStringList texts = testsupport::pageTexts(printed->Pages());
    const QString number =
        value(QStringLiteral("SELECT SefareshNO FROM tSefaresh WHERE SefareshSN = ?"), {order}).toString();
    QVERIFY(texts.contains(number));
    QVERIFY(texts.contains(QStringLiteral("250")));
    // As PDF: its text, and its page as pdftoppm draws it, inked as the
    // preview paints it.
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("order.pdf"));
    QString text, error;
    QVERIFY2(testsupport::pdfText(printed->Pages(), pdf, &text, &error), qPrintable(error));
    // An empty text is accepted, so the content is compared when text could be read from the PDF.
    // Errors are reported by the check above.
    QVERIFY(text.isEmpty() || (text.contains(number) && text.contains(QStringLiteral("250"))));
    QImage drawn;
    const QString differs = testsupport::pdfPageDiffers(printed->Pages(), pdf, &drawn);
    QVERIFY2(differs.isEmpty(), qPrintable(differs));
    // A missing picture is accepted where pdftoppm is not installed. Where it is found, a page
    // must have been drawn.
    if (!QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty())
        QVERIFY(!drawn.isNull());
}

// Decides the master as management, then opens it again as the buyer. It needs the master from
// masterRoad with its single line.
void TestStagedOrderScreens::managementDecides()
{
    QVERIFY(m_master.isValid());
    login(103);
    ScriptedPrompts prompts;
    auto *form = open<frmTaeedeSefaresh>(QStringLiteral("mnuTaeedeSefaresh"));
    QVERIFY(form);
    CXDataView *header = form->DataViewSefaresh;
    // Management decides on orders that others write: neither headers nor lines can be added here,
    // and headers cannot be deleted.
    QVERIFY(!header->CommandEnabled(rowkit::cmdNew));
    QVERIFY(!header->CommandEnabled(rowkit::cmdDelete));
    QVERIFY(!form->DataViewSefareshHa->CommandEnabled(rowkit::cmdNew));
    // Undecided ones first, the new master among them.
    const int row = header->GetKeyRow(m_master);
    QVERIFY(row >= 0);
    // Walks the rows above the new master and requires each to be undecided. One decided order
    // among them would mean that the sorting is wrong. CurrentRecord follows the grid's row, hence
    // the SetRow.
    for (int r = header->Grid()->FixedRows(); r < row; ++r) {
        header->Grid()->SetRow(r);
        QVERIFY(header->CurrentRecord().value(u"VaziateTaeed").isNull());
    }
    // The loop has moved the current row, so the master is selected again before its lines are
    // counted.
    QVERIFY(testsupport::selectRow(header, m_master));
    QCOMPARE(form->DataViewSefareshHa->DataRows(), 1);
    QVERIFY(header->RunCommand(rowkit::cmdEdit));
    // While deciding, the request for a decision itself cannot be changed.
    QVERIFY(!form->chkTaeedShavad->isEnabled());
    header->Fields()(QStringLiteral("VaziateTaeed"))->SetValue(int(orders::Buy));
    QVERIFY(header->RunCommand(rowkit::cmdSave));
    QCOMPARE(prompts.texts(), QStringList());
    QCOMPARE(value(QStringLiteral("SELECT VaziateTaeed FROM tSefaresh WHERE SefareshSN = ?"), {m_master}).toInt(),
             int(orders::Buy));
    // Management's screen is closed before the user changes, so the buyer does not meet a window
    // opened with other rights.
    m_area.closeAllSubWindows();

    // Decided: the buyer's master screen keeps the flag closed.
    login(104);
    auto *master = open<frmSefaresh>(QStringLiteral("mnuSefareshMarhaledar"));
    QVERIFY(master);
    QVERIFY(testsupport::selectRow(master->DataViewSefaresh, m_master));
    // Editing a decided master still starts; what is closed is the flag.
    QVERIFY(master->DataViewSefaresh->RunCommand(rowkit::cmdEdit));
    QVERIFY(!master->chkTaeedShavad->isEnabled());
    // Leaves the record as it was, and leaves no edit in progress for the closing in cleanup.
    QVERIFY(master->DataViewSefaresh->RunCommand(rowkit::cmdAbort));
}

// Moves the date of one of the demo's own orders, so it does not depend on the orders written by
// the earlier tests.
void TestStagedOrderScreens::dateCorrected()
{
    login(104);
    ScriptedPrompts prompts;
    // A temporary plain order of the buyer's unit, dated today.
    const QVariant order = value(QStringLiteral("SELECT MIN(SefareshSN) FROM tSefaresh WHERE KelvandarID = ?"
                                                " AND NoeSefaresh = 0 AND Res2f = 1"),
                                 {kv(u"1.101")});
    QVERIFY(!order.isNull());
    auto *form = open<frmEditSefareshDate_>(QStringLiteral("mnuEditSefaresh"));
    QVERIFY(form);
    CXDataView *view = form->DataViewSefaresh;
    QVERIFY(testsupport::selectRow(view, order));
    QVERIFY(view->RunCommand(rowkit::cmdEdit));
    // Keeps the current year and takes the second day of its first month: 14061223 becomes
    // 14060102.
    const QString date = f.today().left(4) + QStringLiteral("0102");
    view->Fields()(QStringLiteral("Date"))->SetValue(date);
    QVERIFY(view->RunCommand(rowkit::cmdSave));
    QCOMPARE(prompts.texts(), QStringList());
    QCOMPARE(value(QStringLiteral("SELECT Date FROM tSefaresh WHERE SefareshSN = ?"), {order}).toString(), date);
}

// Opens the report twice. The second opening proves that the hidden column was stored and not
// merely kept in the first window, and its list is the one saved to Excel.
void TestStagedOrderScreens::report18()
{
    login(104);
    ScriptedPrompts prompts;
    auto *form = open<frmVSefareshM>(QStringLiteral("mnuR29SefareshM"));
    QVERIFY(form);
    QVERIFY(form->optAll->isChecked());
    QVERIFY(!form->CmdPrint->isEnabled());
    QVERIFY(testsupport::clickNamedQuietly(form, QStringLiteral("cmdOk")));
    QCOMPARE(prompts.texts(), QStringList());
    // Every line of the unit's orders under a master, the demo's among them.
    const int lines = value(QStringLiteral("SELECT COUNT(*) FROM tSefareshHa h INNER JOIN tSefaresh o"
                                           " ON o.SefareshSN = h.SefareshID WHERE o.KelvandarID = ?"
                                           " AND o.MarjaSefareshID IS NOT NULL AND o.Date BETWEEN ? AND ?"),
                            {kv(u"1.101"), form->FromDate(), form->ToDate()})
                          .toInt();
    QVERIFY(lines > 0);
    // The expected count was taken with the form's own two dates, so both sides cover the same
    // period.
    QCOMPARE(form->Viewer->DataRows(), lines);
    // Returns those of the named columns that are hidden. The key column has to be present in the
    // grid but out of sight.
    QCOMPARE(testsupport::hiddenColumns(form->Viewer->Grid(), {QStringLiteral("SefareshSN")}),
             QStringList{QStringLiteral("SefareshSN")});
    // The lines not invoiced in full: fewer.
    form->optOpen->setChecked(true);
    QVERIFY(testsupport::clickNamedQuietly(form, QStringLiteral("cmdOk")));
    // Strictly fewer, so the demo needs at least one line in this period that the choice leaves
    // out.
    QVERIFY(form->Viewer->DataRows() < lines);

    // A column hidden is kept for the next time the report opens.
    rowkit::Grid *g = form->Viewer->Grid();
    g->SetColHidden(g->ColIndex(QStringLiteral("Amaliat")), true);
    frmShowHideCols::SaveColsSetting(g, form->chooserName());
    // The name the columns are saved under: the form's name, a backslash and 0. Changing it would
    // cut users off from the columns they have chosen.
    QCOMPARE(form->chooserName(), QStringLiteral("frmVSefareshM\\0"));
    m_area.closeAllSubWindows();
    // Windows deleted on closing are removed through a posted event. Sending these now makes sure
    // the first report is gone before the second opens; from here on g must not be used.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    form = open<frmVSefareshM>(QStringLiteral("mnuR29SefareshM"));
    QVERIFY2(testsupport::clickNamedQuietly(form, QStringLiteral("cmdOk")),
             qPrintable(prompts.texts().join(QStringLiteral("; "))));
    // Asking for a visible column as well shows that the one chosen was hidden and its neighbour
    // was left alone.
    QCOMPARE(testsupport::hiddenColumns(form->Viewer->Grid(), {QStringLiteral("Amaliat"), QStringLiteral("KalaDsc")}),
             QStringList{QStringLiteral("Amaliat")});

    // Excel, read back: right to left, the Persian captions and names intact.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("r18.xlsx"));
    // Two prompts are answered in turn: the file name, then the message that follows.
    prompts.answerText(path).answerButton(rowkit::Prompts::IdOk);
    QVERIFY(testsupport::clickNamed(form, QStringLiteral("cmdExcel")));
    const QList<QStringList> rows = testsupport::xlsxRows(path);
    // The reopened report is back on every order, so the full count applies again and not the
    // smaller one, plus one row of headings.
    QCOMPARE(rows.size(), lines + 1);
    QVERIFY(rows.at(0).contains(QStringLiteral("مرحله سفارش")));
    QVERIFY(rows.at(0).contains(QStringLiteral("مجموع فاكتور شده")));
    bool named = false;
    // One row with the supplier's Persian name is enough to show that the letters survived the
    // export.
    for (const QStringList &row : rows)
        named |= row.contains(QStringLiteral("شركت پلاستيك سازان شرق"));
    QVERIFY(named);
    QVERIFY(testsupport::xlsxRightToLeft(path));
}

// Supplies main() with the application object the widgets need. The moc file is included below
// because the class with Q_OBJECT is declared in this source file.
QTEST_MAIN(TestStagedOrderScreens)
#include "tst_stagedorderscreens.moc"
