// The plain purchase order screen driven offscreen by the buyer (104): the
// menu item; an order saved without a number and a line taken from a picked
// request row; the checks of a line's save; the group insert; the delivery
// plan copied from the request row, and refused a second time; final,
// purchase permits, temporary again, and the reopening refused to a buyer
// without its item, and refused once its permits are registered;
// SearchSefaresh; the lines view's print; request-row keys typed into the
// "انتخاب درخواست" cell, taken only when the picker offers them; the check of a
// header save counting the order's saved lines for a user who adds none. The
// database is read at each step.

#include "support/GridReading.h"
#include "support/PrintedPages.h"
#include "support/RequestStageFixture.h"
#include "support/ScriptedPrompts.h"
#include "support/TestDb.h"
#include "support/UserActions.h"
#include "support/UserGroups.h"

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
#include <QLineEdit>
#include <QMdiArea>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

using testsupport::ScriptedPrompts;

namespace {

QVariant kv(QStringView text)
{
    return QVariant::fromValue(Key::parse(text).value());
}
QVariant dv(int whole)
{
    return QVariant::fromValue(Decimal::fromWhole(whole));
}

// The fixture's approved request: rows 98011.101 (10) and 98012.101 (20).
const QString kRequest = QStringLiteral("9801.101");
const QString kRowA = QStringLiteral("98011.101");
const QString kRowB = QStringLiteral("98012.101");
// Holds every right on order headers, lines and plans, and no order item.
constexpr int kPlainBuyer = 107;
// Changes and deletes order lines but adds none (no entry line in the grid).
constexpr int kLineEditor = 106;
// Request rows typed into the pick cell: open ones, one closed by the
// approver, one of a confirmed and one of a cancelled request.
const QString kOpenRow = QStringLiteral("98041.101");
const QString kClosedRow = QStringLiteral("98031.101");
const QString kConfirmedRow = QStringLiteral("98061.101");
const QString kCancelledRow = QStringLiteral("98071.101");
const QString kOrderedRow = QStringLiteral("98081.101");
// The row of the one-line order of kLineEditor's case.
const QString kSingleRow = QStringLiteral("98051.101");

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
    void cleanup()
    {
        // A case that failed half-way may leave a row in edit: closing asks
        // about it, and no window may wait for an answer.
        ScriptedPrompts prompts;
        m_area.closeAllSubWindows();
        prompts.acknowledgeUnexpected();
    }
    void menuItem();
    void orderRoad();
    void reopenNeedsItsItem();
    void typedRequestRow_data();
    void typedRequestRow();
    void savedLinesCount();

private:
    frmSefaresh *open()
    {
        return qobject_cast<frmSefaresh *>(ScreenRegistry::open(QStringLiteral("mnuSefaresh"), &m_area));
    }
    void login(int user) { f.loginAtUnit(user, Key::parse(u"1.101").value()); }
    // The current line's "انتخاب درخواست" cell, opened for editing.
    void openRequestCell(frmSefaresh *form);
    void pick(frmSefaresh *form, const QString &row);
    // Types `text` into the current line's "انتخاب درخواست" cell and leaves it
    // with Enter, as a user does.
    void typeRequestRow(frmSefaresh *form, const QString &text);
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
    testsupport::addUserGroup(d, 9801, kPlainBuyer, QStringLiteral("test"));
    int serial = 98000;
    for (const char *item : {"mnuSefaresh", "tSefaresh", "tSefareshHa", "tZamanBandieErsal"}) {
        const int no =
            d.scalar(QStringLiteral("SELECT AccessNO FROM Common.uAccess WHERE Name = ?"), {QString::fromLatin1(item)})
                .toInt();
        QVERIFY(no > 0);
        demo::insertGroupRight(d, ++serial, 9801, no, demo::All);
    }
    // The line editor's group: the order screen, headers, lines but their insert.
    testsupport::addUserGroup(d, 9802, kLineEditor, QStringLiteral("test lines"));
    for (const auto &[item, bits] :
         {std::pair<const char *, int>{"mnuSefaresh", demo::All}, std::pair<const char *, int>{"tSefaresh", demo::All},
          std::pair<const char *, int>{"tSefareshHa", demo::E | demo::U | demo::D}})
        demo::insertGroupRight(d, ++serial, 9802, demo::accessItemNo(d, item), bits);

    f.add({QStringLiteral("9803.101"), int(requests::Approved), 1});
    d.exec(QStringLiteral("UPDATE tDarkhastHa SET TavaghofeSefaresh = 1 WHERE DarkhastHaSN = ?"), {kv(kClosedRow)});
    f.add({QStringLiteral("9804.101"), int(requests::Approved), 2});
    f.add({QStringLiteral("9805.101"), int(requests::Approved), 1});
    f.add({QStringLiteral("9806.101"), int(requests::Confirmed), 1});
    f.add({QStringLiteral("9807.101"), int(requests::Cancelled), 1});
    // A row of 10 ordered in full on an order of its own.
    f.add({QStringLiteral("9808.101"), int(requests::Approved), 1});
    d.exec(QStringLiteral("INSERT INTO tSefaresh (SefareshSN, SefareshNO, KelvandarID, Date, NoeSefaresh, Res2f)"
                          " VALUES (?, '98080', ?, ?, 0, 4)"),
           {kv(u"98080.101"), kv(u"1.101"), f.today()});
    d.exec(
        QStringLiteral("INSERT INTO tSefareshHa (SefareshHaSN, SefareshID, DarkhastHaID, Tedad) VALUES (?, ?, ?, 10)"),
        {kv(u"98080.101"), kv(u"98080.101"), kv(kOrderedRow)});
    m_area.show();
}

void TestOrderScreen::cleanupTestCase()
{
    m_area.closeAllSubWindows();
    f.cleanup();
    testsupport::RequestStageFixture::cleanupTestCase();
}

void TestOrderScreen::openRequestCell(frmSefaresh *form)
{
    CXDataView *lines = form->DataViewSefareshHa;
    rowkit::Grid *g = lines->FlexGrid();
    form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form));
    const QModelIndex cell =
        g->model()->index(lines->CurrentRow(), g->modelColOf(g->ColIndex(QStringLiteral("DarkhastHaID"))));
    g->setCurrentIndex(cell);
    g->edit(cell);
}

void TestOrderScreen::pick(frmSefaresh *form, const QString &row)
{
    openRequestCell(form);
    rowkit::Grid *g = form->DataViewSefareshHa->FlexGrid();
    QToolButton *button = g->activeEditor() ? g->activeEditor()->findChild<QToolButton *>() : nullptr;
    QVERIFY(button);
    QCOMPARE(button->text(), QStringLiteral("..."));
    testsupport::clickPick(button, [row](QWidget *window) {
        auto *picker = qobject_cast<frmSelectDarkhast *>(window);
        QVERIFY(picker);
        testsupport::clickNamed(picker, QStringLiteral("cmdOk"));
        const int r = rowOf(picker, row);
        if (r < 0) {
            testsupport::clickNamed(picker, QStringLiteral("cmdCancel"));
            return;
        }
        picker->Viewer->Grid()->SetRow(r);
        testsupport::clickNamed(picker, QStringLiteral("cmdSelect"));
    });
}

void TestOrderScreen::typeRequestRow(frmSefaresh *form, const QString &text)
{
    openRequestCell(form);
    rowkit::Grid *g = form->DataViewSefareshHa->FlexGrid();
    QLineEdit *box = g->activeEditor() ? g->activeEditor()->findChild<QLineEdit *>() : nullptr;
    QVERIFY(box);
    box->setFocus();
    QTest::keyClicks(box, text);
    QTest::keyClick(box, Qt::Key_Return);
    QTRY_VERIFY(!g->activeEditor());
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
    const QString number =
        value(QStringLiteral("SELECT SefareshNO FROM tSefaresh WHERE SefareshSN = ?"), {m_order}).toString();
    // The unit's next number of the year, after the demo's orders.
    QCOMPARE(number, QString::number(*expected));
    QVERIFY(number.startsWith(QStringLiteral("1") + f.today().mid(2, 2)));
    QCOMPARE(
        value(QStringLiteral("SELECT MamooreKharidName FROM tSefaresh WHERE SefareshSN = ?"), {m_order}).toString(),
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
    // The picked row's goods group shows by its name, never by its key.
    const QString group = value(QStringLiteral("SELECT g.Dsc FROM tDarkhastHa h INNER JOIN vw_aGorooheKala g"
                                               " ON g.GorooheKalaSN = h.GorooheKalaID WHERE h.DarkhastHaSN = ?"),
                                {kv(kRowA)})
                              .toString();
    QVERIFY(!group.isEmpty());
    QCOMPARE(lines->Fields()(QStringLiteral("GorooheKalaID"))->Value().toString(), group);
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
        testsupport::clickNamed(picker, QStringLiteral("cmdOk"));
        const int r = rowOf(picker, kRowB);
        QVERIFY(r >= 0);
        QCOMPARE(rowOf(picker, kRowA), -1); // already on the order
        picker->ToggleTick(r);
        testsupport::clickNamed(picker, QStringLiteral("cmdSelect"));
    });
    form->cmdGroupInsert->click();
    QCOMPARE(prompts.texts(), QStringList());
    QCOMPARE(Decimal::fromVariantOrZero(
                 value(QStringLiteral("SELECT Tedad FROM tSefareshHa WHERE SefareshID = ? AND DarkhastHaID = ?"),
                       {m_order, kv(kRowB)})),
             Decimal::fromWhole(20));
    QCOMPARE(lines->DataRows(), 2);

    // The delivery plan of line A from its request row; a second copy is
    // refused.
    const QVariant lineA =
        value(QStringLiteral("SELECT SefareshHaSN FROM tSefareshHa WHERE DarkhastHaID = ? AND SefareshID = ?"),
              {kv(kRowA), m_order});
    QVERIFY(testsupport::selectRow(lines, lineA));
    QVERIFY(form->cmdDarjHaml->isEnabled());
    form->cmdDarjHaml->click();
    QCOMPARE(form->DataViewZamanErsal->DataRows(), 1);
    QCOMPARE(value(QStringLiteral("SELECT fDate FROM tZamanBandieErsal WHERE SefareshHaID = ?"), {lineA}).toString(),
             f.today());
    prompts.answerButton(rowkit::Prompts::IdOk);
    form->cmdDarjHaml->click();
    QCOMPARE(prompts.texts(), QStringList{QStringLiteral("براي اين رديف سفارش قبلا زمانبندي ارسال ثبت شده است")});
    prompts.clear();

    // Final, temporary again and final; then its purchase permits, after
    // which it is not made temporary (the permits copied its lines).
    QVERIFY(form->cmdNahaieeSefaresh->isEnabled());
    QVERIFY(!form->cmdDarjMojavezKharid->isEnabled());
    form->cmdNahaieeSefaresh->click();
    QCOMPARE(value(QStringLiteral("SELECT Res2f FROM tSefaresh WHERE SefareshSN = ?"), {m_order}).toInt(), 4);
    QVERIFY(!form->cmdNahaieeSefaresh->isEnabled());
    QVERIFY(form->cmdMovaghatSefaresh->isEnabled());
    QVERIFY(!lines->CommandEnabled(rowkit::cmdNew));
    QVERIFY(!form->cmdGroupInsert->isEnabled());
    form->cmdMovaghatSefaresh->click();
    QCOMPARE(value(QStringLiteral("SELECT Res2f FROM tSefaresh WHERE SefareshSN = ?"), {m_order}).toInt(), 1);
    QVERIFY(form->cmdNahaieeSefaresh->isEnabled());
    QCOMPARE(prompts.texts(), QStringList());
    form->cmdNahaieeSefaresh->click();
    QCOMPARE(value(QStringLiteral("SELECT Res2f FROM tSefaresh WHERE SefareshSN = ?"), {m_order}).toInt(), 4);
    QVERIFY(form->cmdDarjMojavezKharid->isEnabled());
    prompts.answerButton(rowkit::Prompts::IdOk);
    form->cmdDarjMojavezKharid->click();
    QCOMPARE(prompts.texts(), QStringList{QStringLiteral("درج مجوزهاي خريد طبق سفارش با موفقيت انجام شد")});
    QCOMPARE(
        value(QStringLiteral("SELECT COUNT(*) FROM Anbar.aRadifeBarnameh WHERE SefareshHaID = ?"), {lineA}).toInt(), 1);
    prompts.clear();
    prompts.answerButton(rowkit::Prompts::IdOk);
    form->cmdMovaghatSefaresh->click();
    QCOMPARE(prompts.texts(), QStringList{QStringLiteral("مجوزهاي خريد اين سفارش ثبت شده است و سفارش موقت نمي شود")});
    QCOMPARE(value(QStringLiteral("SELECT Res2f FROM tSefaresh WHERE SefareshSN = ?"), {m_order}).toInt(), 4);
    prompts.clear();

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
    for (const QString &t :
         {QStringLiteral("10"), QStringLiteral("20"), f.today().mid(4, 2) + u'/' + f.today().mid(6, 2)})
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

void TestOrderScreen::typedRequestRow_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("taken");
    QTest::newRow("a row the picker offers") << kOpenRow << true;
    QTest::newRow("a row the approver closed") << kClosedRow << false;
    QTest::newRow("a row of a request not yet approved") << kConfirmedRow << false;
    QTest::newRow("a row of a cancelled request") << kCancelledRow << false;
    QTest::newRow("a row ordered in full") << kOrderedRow << false;
    QTest::newRow("no such row") << QStringLiteral("123456.101") << false;
}

void TestOrderScreen::typedRequestRow()
{
    QFETCH(QString, typed);
    QFETCH(bool, taken);
    login(104);
    ScriptedPrompts prompts;
    frmSefaresh *form = open();
    QVERIFY(form);
    CXDataView *header = form->DataViewSefaresh;
    CXDataView *lines = form->DataViewSefareshHa;
    QVERIFY(header->RunCommand(rowkit::cmdNew));
    header->Fields()(QStringLiteral("PeymankarID"))
        ->SetValue(value(
            QStringLiteral("SELECT MIN(PeymankarID) FROM tKelvandarXPeymankar WHERE KelvandarID = ? AND Res2f = 1"),
            {kv(u"1.101")}));
    QVERIFY(header->RunCommand(rowkit::cmdSave));
    const QVariant order = header->CurrentRecord().value(u"SefareshSN");

    QVERIFY(lines->RunCommand(rowkit::cmdNew));
    typeRequestRow(form, typed);
    rowkit::Field *pickField = lines->Fields()(QStringLiteral("DarkhastHaID"));
    QCOMPARE(Key::fromVariantOrZero(pickField->Value()), taken ? Key::fromVariantOrZero(kv(typed)) : Key());
    rowkit::Grid *g = lines->FlexGrid();
    QCOMPARE(g->HasCellError(lines->CurrentRow(), g->modelColOf(g->ColIndex(QStringLiteral("DarkhastHaID")))), !taken);
    lines->Fields()(QStringLiteral("Tedad"))->SetValue(dv(1));
    prompts.answerButton(rowkit::Prompts::IdOk);
    QCOMPARE(lines->RunCommand(rowkit::cmdSave), taken);
    QCOMPARE(prompts.texts(),
             taken ? QStringList() : QStringList{QStringLiteral("«انتخاب درخواست»: «%1» در فهرست نيست").arg(typed)});
    QCOMPARE(value(QStringLiteral("SELECT COUNT(*) FROM tSefareshHa WHERE SefareshID = ?"), {order}).toInt(),
             taken ? 1 : 0);
    if (!taken)
        QVERIFY(lines->RunCommand(rowkit::cmdAbort));
}

void TestOrderScreen::savedLinesCount()
{
    // A temporary order of one line from a request row, kept by a user who
    // adds no lines: the lines grid shows that line and no entry line. Put
    // under a master and its stage, the header's save is refused on the
    // screen, the row still in edit.
    db::Database &d = f.db().main();
    const QVariant order = kv(u"98090.101");
    d.exec(QStringLiteral("INSERT INTO tSefaresh (SefareshSN, SefareshNO, KelvandarID, Date, NoeSefaresh, Res2f)"
                          " VALUES (?, '98090', ?, ?, 0, 1)"),
           {order, kv(u"1.101"), f.today()});
    d.exec(
        QStringLiteral("INSERT INTO tSefareshHa (SefareshHaSN, SefareshID, DarkhastHaID, Tedad) VALUES (?, ?, ?, 5)"),
        {kv(u"98090.101"), order, kv(kSingleRow)});
    const db::RecordSet master =
        d.query(QStringLiteral("SELECT x.SefareshID, x.MarahelSefareshID FROM tSefareshXMarahel x"
                               " INNER JOIN tSefaresh m ON m.SefareshSN = x.SefareshID"
                               " WHERE m.KelvandarID = ? AND m.NoeSefaresh = 1 LIMIT 1"),
                {kv(u"1.101")});
    QCOMPARE(master.rowCount(), 1);

    login(kLineEditor);
    ScriptedPrompts prompts;
    frmSefaresh *form = open();
    QVERIFY(form);
    CXDataView *header = form->DataViewSefaresh;
    QVERIFY(testsupport::selectRow(header, order));
    const rowkit::Grid *lines = form->DataViewSefareshHa->FlexGrid();
    QCOMPARE(form->DataViewSefareshHa->DataRows(), 1);
    QCOMPARE(lines->Rows(), lines->FixedRows() + 1);
    QVERIFY(header->RunCommand(rowkit::cmdEdit));
    header->Fields()(QStringLiteral("MarjaSefareshID"))->SetValue(master.value(0, u"SefareshID"));
    header->Fields()(QStringLiteral("MarahelSefareshID"))->SetValue(master.value(0, u"MarahelSefareshID"));
    prompts.answerButton(rowkit::Prompts::IdOk);
    QVERIFY(!header->RunCommand(rowkit::cmdSave));
    QCOMPARE(prompts.texts(), QStringList{orders::kRemoveLinesFirst});
    QCOMPARE(header->State(), 2);
    QVERIFY(header->RunCommand(rowkit::cmdAbort));
    QVERIFY(value(QStringLiteral("SELECT MarjaSefareshID FROM tSefaresh WHERE SefareshSN = ?"), {order}).isNull());
}

QTEST_MAIN(TestOrderScreen)
#include "tst_orderscreen.moc"
