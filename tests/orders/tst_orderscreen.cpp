// The plain purchase order screen driven offscreen by the buyer (104): the
// menu item; an order saved without a number and a line taken from a picked
// request row; the checks of a line's save; the group insert; the delivery
// plan copied from the request row, and refused a second time; final,
// purchase permits, temporary again, and the reopening refused to a buyer
// without its item; SearchSefaresh; the lines view's print. The database is
// read at each step.

#include "support/GridReading.h"
#include "support/PrintedPages.h"
#include "support/RequestStageFixture.h"
#include "support/ScriptedPrompts.h"
#include "support/TestDb.h"

#include "db/neighbours/DemoRows.h"
#include "framework/CXDataView.h"
#include "framework/CXViewer.h"
#include "db/Numbering.h"
#include "framework/Globals.h"
#include "orders/OrderRules.h"
#include "orders/screens/frmSefaresh.h"
#include "platform/rowkit/Grid.h"
#include "reports/CReportMan.h"
#include "reports/ReportWindow.h"
#include "requests/RequestRules.h"
#include "requests/screens/frmSelectDarkhast.h"
#include "shell/ScreenRegistry.h"
#include "shell/mdlUserspj.h"

#include <QApplication>
#include <QMdiArea>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

using testsupport::ScriptedPrompts;

namespace {

QVariant kv(QStringView text) { return QVariant::fromValue(Key::parse(text).value()); }
QVariant dv(int whole) { return QVariant::fromValue(Decimal::fromWhole(whole)); }

// The fixture's approved request: rows 98011.101 (10) and 98012.101 (20).
const QString kRequest = QStringLiteral("9801.101");
const QString kRowA = QStringLiteral("98011.101");
const QString kRowB = QStringLiteral("98012.101");
// Holds every right on order headers, lines and plans, and no order item.
constexpr int kPlainBuyer = 107;

// Runs `act` on the picker once it shows modally.
void whenPickerShows(std::function<void(frmSelectDarkhast *)> act)
{
    QTimer::singleShot(0, [act] {
        auto *picker = qobject_cast<frmSelectDarkhast *>(QApplication::activeModalWidget());
        QVERIFY(picker);
        act(picker);
    });
}

int rowOf(frmSelectDarkhast *picker, const QString &row)
{
    const rowkit::Grid *g = picker->Viewer->Grid();
    for (int r = g->FixedRows(); r < g->FixedRows() + picker->Viewer->DataRows(); ++r)
        if (Key::fromVariantOrZero(picker->Viewer->FieldValue(QStringLiteral("DarkhastHaSN"), r))
            == Key::fromVariantOrZero(kv(row)))
            return r;
    return -1;
}

} // namespace

class TestOrderScreen : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void cleanup() { m_area.closeAllSubWindows(); }
    void menuItem();
    void orderRoad();
    void reopenNeedsItsItem();

private:
    frmSefaresh *open()
    {
        return qobject_cast<frmSefaresh *>(ScreenRegistry::open(QStringLiteral("mnuSefaresh"), &m_area));
    }
    void login(int user) { f.loginAtUnit(user, Key::parse(u"1.101").value()); }
    void pick(frmSefaresh *form, const QString &row);
    QVariant value(const QString &sql, const QVariantList &params = {}) { return f.value(sql, params); }

    testsupport::RequestStageFixture f;
    QMdiArea m_area;
    QVariant m_order;
};

void TestOrderScreen::initTestCase()
{
    testsupport::RequestStageFixture::initTestCase(QStringLiteral("tst_orderscreen"));
    f.init();
    f.add({kRequest, int(requests::Approved), 2});
    db::Database &d = f.db().main();
    const QVariant anbar = d.scalar(QStringLiteral("SELECT MIN(AnbarSN) FROM vw_aAnbar"));
    d.exec(QStringLiteral("INSERT INTO tDarkhastHaHaml (DarkhastHaHamlSN, DarkhastHaID, HamlDate, HamlTedad, AnbarID)"
                          " VALUES (?, ?, ?, ?, ?)"),
           {kv(u"98011.101"), kv(kRowA), f.today(), dv(10), anbar});
    // The plain buyer's own group at the central unit.
    demo::insert(d, QStringLiteral("Common.uUserGroup"),
                 {QStringLiteral("UserGroupSN"), QStringLiteral("SystemID"), QStringLiteral("UserGroupNO"),
                  QStringLiteral("Sharh")},
                 {demo::key(9801, 111), demo::key(1, 111), 9801, QStringLiteral("test")});
    demo::insert(d, QStringLiteral("Common.uSystemLocationGroup"),
                 {QStringLiteral("SystemLocationGroupSN"), QStringLiteral("SystemLocationID"), QStringLiteral("UserGroupID")},
                 {demo::key(9801, 111), demo::key(1, 111), demo::key(9801, 111)});
    demo::insert(d, QStringLiteral("Common.uGroupUser"),
                 {QStringLiteral("GroupUserSN"), QStringLiteral("SystemLocationID"), QStringLiteral("UserGroupID"),
                  QStringLiteral("UserID")},
                 {demo::key(9801, 111), demo::key(1, 111), demo::key(9801, 111), kPlainBuyer});
    int serial = 98000;
    for (const char *item : {"mnuSefaresh", "tSefaresh", "tSefareshHa", "tZamanBandieErsal"}) {
        const int no = d.scalar(QStringLiteral("SELECT AccessNO FROM Common.uAccess WHERE Name = ?"),
                                {QString::fromLatin1(item)})
                           .toInt();
        QVERIFY(no > 0);
        demo::insertGroupRight(d, ++serial, 9801, no, demo::All);
    }
    m_area.show();
}

void TestOrderScreen::cleanupTestCase()
{
    m_area.closeAllSubWindows();
    f.cleanup();
    testsupport::RequestStageFixture::cleanupTestCase();
}

void TestOrderScreen::pick(frmSefaresh *form, const QString &row)
{
    CXDataView *lines = form->DataViewSefareshHa;
    rowkit::Grid *g = lines->FlexGrid();
    form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form));
    const QModelIndex cell = g->model()->index(lines->CurrentRow(), g->modelColOf(g->ColIndex(QStringLiteral("DarkhastHaID"))));
    g->setCurrentIndex(cell);
    g->edit(cell);
    QToolButton *button = g->activeEditor() ? g->activeEditor()->findChild<QToolButton *>() : nullptr;
    QVERIFY(button);
    QCOMPARE(button->text(), QStringLiteral("..."));
    whenPickerShows([row](frmSelectDarkhast *picker) {
        picker->cmdOk_Click();
        const int r = rowOf(picker, row);
        if (r < 0) {
            picker->cmdCancel_Click();
            return;
        }
        picker->Viewer->Grid()->SetRow(r);
        picker->cmdSelect_Click();
    });
    QTest::mouseClick(button, Qt::LeftButton);
}

void TestOrderScreen::menuItem()
{
    login(104);
    ScriptedPrompts prompts;
    QVERIFY(mdlUserspj::GetAccessBits(QStringLiteral("mnuSefaresh")) & 1);
    frmSefaresh *form = open();
    QVERIFY(form);
    QCOMPARE(form->objectName(), QStringLiteral("frmSefaresh"));
    QCOMPARE(form->windowTitle(), QStringLiteral("سفارش خريد"));
    QVERIFY(form->DataViewSefaresh->CommandEnabled(rowkit::cmdNew));
    QCOMPARE(prompts.texts(), QStringList());
}

void TestOrderScreen::orderRoad()
{
    login(104);
    ScriptedPrompts prompts;
    frmSefaresh *form = open();
    QVERIFY(form);
    CXDataView *header = form->DataViewSefaresh;
    CXDataView *lines = form->DataViewSefareshHa;

    // A new order without a number, of a supplier active for the unit.
    const QVariant supplier = value(QStringLiteral("SELECT MIN(PeymankarID) FROM tKelvandarXPeymankar"
                                                   " WHERE KelvandarID = ? AND Res2f = 1"),
                                    {kv(u"1.101")});
    const db::Numbering::Scope scope = orders::numberScope(Key::parse(u"1.101").value());
    const auto expected = db::Numbering::nextFree(
        f.db().main(), orders::numberSeries(Key::parse(u"1.101").value(), f.today().left(4).toInt()), &scope);
    QVERIFY(expected);
    QVERIFY(header->RunCommand(rowkit::cmdNew));
    header->Fields()(QStringLiteral("PeymankarID"))->SetValue(supplier);
    QVERIFY(header->RunCommand(rowkit::cmdSave));
    m_order = header->CurrentRecord().value(u"SefareshSN");
    const QString number = value(QStringLiteral("SELECT SefareshNO FROM tSefaresh WHERE SefareshSN = ?"), {m_order}).toString();
    // The unit's next number of the year, after the demo's orders.
    QCOMPARE(number, QString::number(*expected));
    QVERIFY(number.startsWith(QStringLiteral("1") + f.today().mid(2, 2)));
    QCOMPARE(value(QStringLiteral("SELECT MamooreKharidName FROM tSefaresh WHERE SefareshSN = ?"), {m_order}).toString(),
             gUserName);

    // A line without a request row is refused; a picked row's whole
    // quantity is proposed and saved.
    QVERIFY(lines->RunCommand(rowkit::cmdNew));
    lines->Fields()(QStringLiteral("Tedad"))->SetValue(dv(1));
    prompts.answerButton(rowkit::Prompts::IdOk);
    QVERIFY(!lines->RunCommand(rowkit::cmdSave));
    QCOMPARE(prompts.texts(), QStringList{QStringLiteral(" سفارش خريد بايد طبق درخواست باشد.")});
    prompts.clear();
    pick(form, kRowA);
    QCOMPARE(Decimal::fromVariantOrZero(lines->Fields()(QStringLiteral("Tedad"))->Value()), Decimal::fromWhole(10));
    QVERIFY(lines->RunCommand(rowkit::cmdSave));
    QCOMPARE(prompts.texts(), QStringList());
    QCOMPARE(value(QStringLiteral("SELECT COUNT(*) FROM tSefareshHa WHERE SefareshID = ? AND DarkhastHaID = ?"),
                   {m_order, kv(kRowA)})
                 .toInt(),
             1);

    // Over 110 percent of row B (20): refused with the room left.
    QVERIFY(lines->RunCommand(rowkit::cmdNew));
    pick(form, kRowB);
    lines->Fields()(QStringLiteral("Tedad"))->SetValue(QVariant::fromValue(Decimal::parse(u"22.5").value()));
    prompts.answerButton(rowkit::Prompts::IdOk);
    QVERIFY(!lines->RunCommand(rowkit::cmdSave));
    QCOMPARE(prompts.texts().size(), 1);
    QVERIFY(prompts.texts().at(0).endsWith(QStringLiteral("حداكثر سفارش ممكن : 22")));
    QVERIFY(lines->RunCommand(rowkit::cmdAbort));
    prompts.clear();

    // The group insert takes the ticked row B whole.
    whenPickerShows([](frmSelectDarkhast *picker) {
        picker->cmdOk_Click();
        const int r = rowOf(picker, kRowB);
        QVERIFY(r >= 0);
        QCOMPARE(rowOf(picker, kRowA), -1);   // already on the order
        picker->ToggleTick(r);
        picker->cmdSelect_Click();
    });
    form->cmdGroupInsert->click();
    QCOMPARE(prompts.texts(), QStringList());
    QCOMPARE(Decimal::fromVariantOrZero(value(QStringLiteral("SELECT Tedad FROM tSefareshHa WHERE SefareshID = ? AND DarkhastHaID = ?"),
                                              {m_order, kv(kRowB)})),
             Decimal::fromWhole(20));
    QCOMPARE(lines->DataRows(), 2);

    // The delivery plan of line A from its request row; a second copy is
    // refused.
    const QVariant lineA = value(QStringLiteral("SELECT SefareshHaSN FROM tSefareshHa WHERE DarkhastHaID = ? AND SefareshID = ?"),
                                 {kv(kRowA), m_order});
    QVERIFY(testsupport::selectRow(lines, lineA));
    QVERIFY(form->cmdDarjHaml->isEnabled());
    form->cmdDarjHaml->click();
    QCOMPARE(form->DataViewZamanErsal->DataRows(), 1);
    QCOMPARE(value(QStringLiteral("SELECT fDate FROM tZamanBandieErsal WHERE SefareshHaID = ?"), {lineA}).toString(), f.today());
    prompts.answerButton(rowkit::Prompts::IdOk);
    form->cmdDarjHaml->click();
    QCOMPARE(prompts.texts(), QStringList{QStringLiteral("براي اين رديف سفارش قبلا زمانبندي ارسال ثبت شده است")});
    prompts.clear();

    // Final, then its purchase permits, then temporary again.
    QVERIFY(form->cmdNahaieeSefaresh->isEnabled());
    QVERIFY(!form->cmdDarjMojavezKharid->isEnabled());
    form->cmdNahaieeSefaresh->click();
    QCOMPARE(value(QStringLiteral("SELECT Res2f FROM tSefaresh WHERE SefareshSN = ?"), {m_order}).toInt(), 4);
    QVERIFY(!form->cmdNahaieeSefaresh->isEnabled());
    QVERIFY(form->cmdMovaghatSefaresh->isEnabled());
    QVERIFY(!lines->CommandEnabled(rowkit::cmdNew));
    QVERIFY(!form->cmdGroupInsert->isEnabled());
    QVERIFY(form->cmdDarjMojavezKharid->isEnabled());
    prompts.answerButton(rowkit::Prompts::IdOk);
    form->cmdDarjMojavezKharid->click();
    QCOMPARE(prompts.texts(), QStringList{QStringLiteral("درج مجوزهاي خريد طبق سفارش با موفقيت انجام شد")});
    QCOMPARE(value(QStringLiteral("SELECT COUNT(*) FROM Anbar.aRadifeBarnameh WHERE SefareshHaID = ?"), {lineA}).toInt(), 1);
    prompts.clear();
    form->cmdMovaghatSefaresh->click();
    QCOMPARE(value(QStringLiteral("SELECT Res2f FROM tSefaresh WHERE SefareshSN = ?"), {m_order}).toInt(), 1);
    QVERIFY(form->cmdNahaieeSefaresh->isEnabled());
    QCOMPARE(prompts.texts(), QStringList());

    // SearchSefaresh: the order found; a key the list lacks is told.
    header->Grid()->SetRow(header->Grid()->FixedRows());
    form->pSearchSefareshSN = Key::fromVariantOrZero(m_order).toString();
    form->SearchSefaresh();
    QCOMPARE(Key::fromVariantOrZero(header->CurrentRecord().value(u"SefareshSN")), Key::fromVariantOrZero(m_order));
    prompts.answerButton(rowkit::Prompts::IdOk);
    form->pSearchSefareshSN = QStringLiteral("987654.101");
    form->SearchSefaresh();
    QCOMPARE(prompts.texts(), QStringList{QStringLiteral("سفارش پيدا نشد.")});
    QCOMPARE(prompts.prompts().at(0).title, QStringLiteral("توجه"));
    QCOMPARE(Key::fromVariantOrZero(header->CurrentRecord().value(u"SefareshSN")), Key::fromVariantOrZero(m_order));

    // Final again, for the next case.
    form->cmdNahaieeSefaresh->click();
    QCOMPARE(value(QStringLiteral("SELECT Res2f FROM tSefaresh WHERE SefareshSN = ?"), {m_order}).toInt(), 4);

    // The lines view prints the order form, not its grid.
    prompts.clear();
    reports::CReportMan man;
    man.mainDatabase = [this] { return &f.db().main(); };
    reports::CReportMan *const programs = std::exchange(gReportMan, &man);
    lines->RunCommand(rowkit::cmdPrint);
    gReportMan = programs;
    QCOMPARE(prompts.texts(), QStringList());
    QList<reports::ReportWindow *> windows;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *r = qobject_cast<reports::ReportWindow *>(w))
            windows.append(r);
    QCOMPARE(windows.size(), 1);
    std::unique_ptr<reports::ReportWindow> printed(windows.first());
    QCOMPARE(printed->layout().name, QStringLiteral("dsrSefareshPlastic_3"));
    QTRY_VERIFY(!printed->isRunning());
    const QStringList texts = testsupport::pageTexts(printed->Pages());
    QVERIFY(texts.contains(number));
    // Both lines, and line A's plan by its month and day.
    for (const QString &t : {QStringLiteral("10"), QStringLiteral("20"), f.today().mid(4, 2) + u'/' + f.today().mid(6, 2)})
        QVERIFY2(texts.contains(t), qPrintable(t));
}

void TestOrderScreen::reopenNeedsItsItem()
{
    QVERIFY(m_order.isValid());
    login(kPlainBuyer);
    ScriptedPrompts prompts;
    frmSefaresh *form = open();
    QVERIFY(form);
    CXDataView *header = form->DataViewSefaresh;
    QVERIFY(testsupport::selectRow(header, m_order));
    QCOMPARE(header->CurrentRecord().value(u"Res2f").toInt(), 4);
    QVERIFY(!form->cmdMovaghatSefaresh->isEnabled());
    QVERIFY(!form->cmdDarjMojavezKharid->isEnabled());
    QVERIFY(!header->CommandEnabled(rowkit::cmdEdit));
    // Even when the button is pressed through its handler.
    prompts.answerButton(rowkit::Prompts::IdOk);
    form->cmdMovaghatSefaresh_Click();
    QCOMPARE(prompts.texts(), QStringList{QStringLiteral("شما مجاز به موقت كردن اين سفارش نيستيد")});
    QCOMPARE(value(QStringLiteral("SELECT Res2f FROM tSefaresh WHERE SefareshSN = ?"), {m_order}).toInt(), 4);
}

QTEST_MAIN(TestOrderScreen)
#include "tst_orderscreen.moc"
