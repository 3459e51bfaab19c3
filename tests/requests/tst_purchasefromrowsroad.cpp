// Purchase requests made from warehouse-request rows driven offscreen by the
// demo users: drafting by picking (each kind of picked row, a second pick),
// sending, confirming, approving with the purchase step and closing a row;
// the order pickers through their protocol; procurement's follow-up list
// with its marks; the menu items. The database is compared after each step.

#include "support/RequestStageFixture.h"
#include "support/ScriptedPrompts.h"
#include "support/TestDb.h"

#include "db/Decimal.h"
#include "db/WriteGuards.h"
#include "framework/CXDataView.h"
#include "framework/CXViewer.h"
#include "framework/Globals.h"
#include "platform/rowkit/Connection.h"
#include "platform/rowkit/Grid.h"
#include "platform/rowkit/Prompts.h"
#include "requests/RequestRules.h"
#include "requests/frmDarkhastEjra.h"
#include "requests/frmDarkhastMake_.h"
#include "requests/frmDarkhastTaeed_.h"
#include "requests/frmDarkhastTasvib_.h"
#include "requests/frmSelectDarkhast.h"
#include "requests/frmSelectViewerDarkhast.h"
#include "shell/ScreenRegistry.h"
#include "shell/mdlPublic.h"
#include "shell/mdlUserspj.h"

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QPushButton>
#include <QTimer>
#include <QtTest>
#include <tuple>

using testsupport::ScriptedPrompts;
using namespace requests;

namespace {

QVariant k(QStringView text)
{
    return QVariant::fromValue(Key::parse(text).value());
}

// Runs `act` on the picker once it shows modally.
template<class Picker> void whenPickerShows(std::function<void(Picker *)> act)
{
    QTimer::singleShot(0, [act] {
        auto *picker = qobject_cast<Picker *>(QApplication::activeModalWidget());
        QVERIFY(picker);
        act(picker);
    });
}

// The grid row of a row key in a picker's list; -1 when not listed.
int rowOf(frmSelectDarkhast *picker, const QVariant &row)
{
    const rowkit::Grid *g = picker->Viewer->Grid();
    for (int r = g->FixedRows(); r < g->FixedRows() + picker->Viewer->DataRows(); ++r)
        if (Key::fromVariantOrZero(picker->Viewer->FieldValue(QStringLiteral("DarkhastHaSN"), r))
            == Key::fromVariantOrZero(row))
            return r;
    return -1;
}

} // namespace

class TestPurchaseFromRowsRoad : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void pickedRowFillsTheRow_data();
    void pickedRowFillsTheRow();
    void roadThroughTheStages();
    void orderPickerProtocol();
    void viewerOfARequestApprovedStraightFromSent();
    void followUpMasks_data();
    void followUpMasks();
    void followUpMarksSavedOrRefused_data();
    void followUpMarksSavedOrRefused();
    void menuOpensTheScreens_data();
    void menuOpensTheScreens();

private:
    // A new type-5 request of 101 with one row being added.
    frmDarkhastMake_ *newRequestWithRowBeingAdded();
    void pick(frmDarkhastMake_ *form, const QVariant &source);
    QVariant value(const QString &sql, const QVariantList &params = {}) { return f.value(sql, params); }
    // Logs in at the Tehran central unit, as the main window's login does.
    void login(int user)
    {
        f.loginAs(user);
        gKelvandarSN = Key::parse(u"1.101").value();
    }

    testsupport::RequestStageFixture f;
    QVariant m_left;   // what was left of the row last picked
};

void TestPurchaseFromRowsRoad::initTestCase()
{
    testsupport::RequestStageFixture::initTestCase(QStringLiteral("tst_purchasefromrowsroad"));
    f.init();
    // An approved request from the warehouse with a row of a group alone and
    // a row of goods whose group was left empty.
    db::Database &d = f.db().main();
    d.exec(QStringLiteral("INSERT INTO tDarkhast (DarkhastSN, DarkhastNO, DarkhastType, TKhadamatID, DepID, Date,"
                          " DarkhastKonandehID, Vaziat) VALUES (?, 99990001, 2, ?, ?, ?, 101, 4)"),
           {k(u"9901.101"), k(u"1.111"), k(u"2.101"), f.today()});
    const QVariant goods = d.scalar(QStringLiteral("SELECT MIN(KalaSN) FROM Anbar.aKala WHERE GorooheKalaID = ?"),
                                    {k(u"11.101")});
    const QString insert = QStringLiteral("INSERT INTO tDarkhastHa (DarkhastHaSN, DarkhastID, Radif, GorooheKalaID, KalaID,"
                                          " VahedeSanjeshID, Tedad, TedadTasvib) VALUES (?, ?, ?, ?, ?, ?, ?, ?)");
    d.exec(insert, {k(u"99011.101"), k(u"9901.101"), 1, k(u"12.101"), QVariant(), k(u"1.101"),
                    QVariant::fromValue(Decimal::fromWhole(70)), QVariant::fromValue(Decimal::fromWhole(70))});
    d.exec(insert, {k(u"99012.101"), k(u"9901.101"), 2, QVariant(), QVariant::fromValue(Key::fromVariantOrZero(goods)),
                    k(u"1.101"), QVariant::fromValue(Decimal::fromWhole(60)), QVariant::fromValue(Decimal::fromWhole(60))});
    // A purchase request approved straight from "sent", with order lines of
    // two orders on its first row.
    d.exec(QStringLiteral("INSERT INTO tDarkhast (DarkhastSN, DarkhastNO, DarkhastType, TKhadamatID, DepID, Date,"
                          " DarkhastKonandehID, TasvibKonandehID, Vaziat) VALUES (?, 99990002, 1, ?, ?, ?, 101, 103, 4)"),
           {k(u"9902.101"), k(u"1.111"), k(u"2.101"), f.today()});
    d.exec(insert, {k(u"99021.101"), k(u"9902.101"), 1, k(u"12.101"), QVariant(), k(u"1.101"),
                    QVariant::fromValue(Decimal::fromWhole(100)), QVariant::fromValue(Decimal::fromWhole(100))});
    d.exec(insert, {k(u"99022.101"), k(u"9902.101"), 2, k(u"12.101"), QVariant(), k(u"1.101"),
                    QVariant::fromValue(Decimal::fromWhole(50)), QVariant::fromValue(Decimal::fromWhole(50))});
    for (const auto &[order, line, quantity] : {std::tuple{u"9950.101", u"99501.101", 20}, {u"9951.101", u"99511.101", 30}}) {
        d.exec(QStringLiteral("INSERT INTO tSefaresh (SefareshSN, KelvandarID, Date) VALUES (?, ?, ?)"),
               {k(order), k(u"1.101"), f.today()});
        d.exec(QStringLiteral("INSERT INTO tSefareshHa (SefareshHaSN, SefareshID, DarkhastHaID, Tedad) VALUES (?, ?, ?, ?)"),
               {k(line), k(order), k(u"99021.101"), QVariant::fromValue(Decimal::fromWhole(quantity))});
    }
    // A large row, picked first and replaced, and taken by the road at last.
    d.exec(insert, {k(u"99013.101"), k(u"9901.101"), 3, k(u"12.101"), QVariant(), k(u"1.101"),
                    QVariant::fromValue(Decimal::fromWhole(1000)), QVariant::fromValue(Decimal::fromWhole(1000))});
}

void TestPurchaseFromRowsRoad::cleanupTestCase()
{
    f.cleanup();
    testsupport::RequestStageFixture::cleanupTestCase();
}

frmDarkhastMake_ *TestPurchaseFromRowsRoad::newRequestWithRowBeingAdded()
{
    login(101);
    auto *form = f.open<frmDarkhastMake_>();
    if (!form)
        return nullptr;
    CXDataView *kinds = form->DataViewTKhadamat;
    kinds->Grid()->SetRow(kinds->GetKeyRow(k(u"1.111")));
    CXDataView *header = form->DataViewDarkhast;
    if (!header->RunCommand(rowkit::cmdNew))
        return nullptr;
    header->Fields()(QStringLiteral("DepID"))->SetValue(k(u"2.101"));
    if (!header->RunCommand(rowkit::cmdSave) || !form->DataViewDarkhastHa->RunCommand(rowkit::cmdNew))
        return nullptr;
    return form;
}

void TestPurchaseFromRowsRoad::pick(frmDarkhastMake_ *form, const QVariant &source)
{
    m_left = QVariant();
    whenPickerShows<frmSelectDarkhast_>([this, source](frmSelectDarkhast_ *picker) {
        picker->cmdOk_Click();
        const int row = rowOf(picker, source);
        if (row < 0) {
            picker->cmdCancel_Click();
            return;
        }
        picker->Viewer->Grid()->SetRow(row);
        m_left = picker->Viewer->FieldValue(QStringLiteral("DarkhastJadid"), row);
        picker->cmdSelect_Click();
    });
    form->PickSourceRow();
    QCOMPARE(Key::fromVariantOrZero(form->DataViewDarkhastHa->Fields()(QStringLiteral("DarkhastHaID"))->Value()),
             Key::fromVariantOrZero(source));
}

void TestPurchaseFromRowsRoad::pickedRowFillsTheRow_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<bool>("goodsOpen");
    QTest::addColumn<bool>("unitOpen");
    QTest::newRow("group alone") << "99011.101" << true << true;
    QTest::newRow("goods and group") << "" << true << false;
    QTest::newRow("goods, no group") << "99012.101" << false << false;
}

void TestPurchaseFromRowsRoad::pickedRowFillsTheRow()
{
    QFETCH(QString, source);
    QFETCH(bool, goodsOpen);
    QFETCH(bool, unitOpen);
    // The demo's open warehouse row of group 11.101, when none is named.
    const QVariant from = source.isEmpty()
        ? QVariant::fromValue(Key::fromVariantOrZero(value(
              QStringLiteral("SELECT MIN(h.DarkhastHaSN) FROM tDarkhastHa h JOIN tDarkhast d ON d.DarkhastSN = h.DarkhastID"
                             " WHERE d.DarkhastType = 2 AND d.Vaziat = 4 AND h.GorooheKalaID = ? AND h.TavaghofeSefaresh = 0"),
              {k(u"11.101")})))
        : k(source);
    frmDarkhastMake_ *form = newRequestWithRowBeingAdded();
    QVERIFY(form);
    CXDataView *rows = form->DataViewDarkhastHa;
    rowkit::FieldCollection &fields = rows->Fields();

    // Without a pick the row is refused.
    ScriptedPrompts prompts;
    prompts.answerButton(rowkit::Prompts::IdOk);
    QVERIFY(!rows->RunCommand(rowkit::cmdSave));
    QCOMPARE(prompts.texts(), QStringList{QStringLiteral("درخواست انتخاب نشده است")});

    // A first pick, then a second one that replaces it.
    pick(form, k(u"99013.101"));
    pick(form, from);
    const db::RecordSet src = f.db().main().query(
        QStringLiteral("SELECT h.GorooheKalaID, h.KalaID, h.VahedeSanjeshID, h.TedadTasvib, k.GorooheKalaID AS KalaGroup"
                       " FROM tDarkhastHa h LEFT JOIN Anbar.aKala k ON k.KalaSN = h.KalaID WHERE h.DarkhastHaSN = ?"),
        {from});
    QCOMPARE(Key::fromVariantOrZero(fields(QStringLiteral("DarkhastHaID"))->Value()), Key::fromVariantOrZero(from));
    QCOMPARE(Decimal::fromVariantOrZero(fields(QStringLiteral("Tedad"))->Value()), Decimal::fromVariantOrZero(m_left));
    const Key group = src.value(0, u"GorooheKalaID").isNull() ? src.key(0, u"KalaGroup") : src.key(0, u"GorooheKalaID");
    QCOMPARE(Key::fromVariantOrZero(fields(QStringLiteral("GorooheKalaID"))->Value()), group);
    QCOMPARE(Key::fromVariantOrZero(fields(QStringLiteral("KalaID"))->Value()), src.key(0, u"KalaID"));
    QCOMPARE(form->dbcKalaID->isEnabled(), goodsOpen);
    QCOMPARE(form->dbcVahedeSanjeshID->isEnabled(), unitOpen);
    QVERIFY(!form->dbcGKalaID->isEnabled());

    // The quantity may exceed what is left.
    fields(QStringLiteral("Tedad"))->SetValue(QVariant::fromValue(Decimal::fromVariantOrZero(m_left) + Decimal::fromWhole(5)));
    if (!unitOpen || !src.value(0, u"VahedeSanjeshID").isNull()) {
        prompts.clear();
        QVERIFY2(rows->RunCommand(rowkit::cmdSave), qPrintable(prompts.texts().join(u" / ")));
        QCOMPARE(Key::fromVariantOrZero(value(QStringLiteral("SELECT DarkhastHaID FROM tDarkhastHa WHERE DarkhastHaSN = ?"),
                                              {rows->CurrentRecord().value(u"DarkhastHaSN")})),
                 Key::fromVariantOrZero(from));
        // The row shows the number of the request it came from.
        QCOMPARE(rows->CurrentRecord().text(u"DarkhastNo"),
                 value(QStringLiteral("SELECT d.DarkhastNO FROM tDarkhast d JOIN tDarkhastHa h ON h.DarkhastID = d.DarkhastSN"
                                      " WHERE h.DarkhastHaSN = ?"),
                       {from})
                     .toString());
    }
}

void TestPurchaseFromRowsRoad::roadThroughTheStages()
{
    const QVariant source = k(u"99013.101");
    frmDarkhastMake_ *make = newRequestWithRowBeingAdded();
    QVERIFY(make);
    QVERIFY(!make->cmdOldDarkhast->isVisibleTo(make));
    QVERIFY(!make->cmdDarkhastHaHaml->isVisibleTo(make));
    const QVariant request = make->DataViewDarkhast->CurrentRecord().value(u"DarkhastSN");
    // Numbered 1000 × yy + 500 + the department's part (code 120).
    const qint64 number = value(QStringLiteral("SELECT DarkhastNO FROM tDarkhast WHERE DarkhastSN = ?"), {request}).toLongLong();
    QCOMPARE(baseOfNumber(number), numberBase(mdlPublic::ServerShamsiYear().toInt(), PurchaseFromRows, 20));
    pick(make, source);
    ScriptedPrompts prompts;
    QVERIFY2(make->DataViewDarkhastHa->RunCommand(rowkit::cmdSave), qPrintable(prompts.texts().join(u" / ")));
    prompts.answerButton(rowkit::Prompts::IdYes);
    make->StatusButtonClick(StatusButton::Tanzim);
    QCOMPARE(value(QStringLiteral("SELECT Vaziat FROM tDarkhast WHERE DarkhastSN = ?"), {request}).toInt(), int(Sent));

    login(102);
    auto *taeed = f.open<frmDarkhastTaeed_>(Key::fromVariantOrZero(request).toString());
    QVERIFY(taeed);
    prompts.clear();
    prompts.answerButton(rowkit::Prompts::IdYes);
    taeed->StatusButtonClick(StatusButton::Taeed);
    QCOMPARE(value(QStringLiteral("SELECT Vaziat FROM tDarkhast WHERE DarkhastSN = ?"), {request}).toInt(), int(Confirmed));

    login(103);
    auto *tasvib = f.open<frmDarkhastTasvib_>(Key::fromVariantOrZero(request).toString());
    QVERIFY(tasvib);
    prompts.clear();
    prompts.answerButton(rowkit::Prompts::IdYes);
    tasvib->StatusButtonClick(StatusButton::Tasvib);
    QCOMPARE(prompts.texts(), QStringList{rule(StatusButton::Tasvib).question});
    QCOMPARE(value(QStringLiteral("SELECT Vaziat FROM tDarkhast WHERE DarkhastSN = ?"), {request}).toInt(), int(Approved));
    QCOMPARE(value(QStringLiteral("SELECT Res4f FROM tDarkhastHa WHERE DarkhastHaSN = ?"), {source}).toString(),
             QStringLiteral("1"));

    // Rows of type 5 close by "cmdCloseDarkhastHa_5"; "_1" alone does not.
    CXDataView *rows = tasvib->DataViewDarkhastHa;
    rows->Grid()->SetRow(rows->Grid()->FixedRows());
    QVERIFY(tasvib->cmdCloseDarkhastHa->isEnabled());
    const QVariant row = rows->CurrentRecord().value(u"DarkhastHaSN");
    f.db().main().exec(QStringLiteral("DELETE FROM Common.uGroupAccess WHERE UserGroupID = ? AND AccessID IN"
                                      " (SELECT AccessSN FROM Common.uAccess WHERE Name = ?)"),
                       {k(u"4.111"), QStringLiteral("cmdCloseDarkhastHa_5")});
    login(103);
    QVERIFY(mdlUserspj::HasAccess(QStringLiteral("cmdCloseDarkhastHa_1"), 8));
    tasvib = f.open<frmDarkhastTasvib_>(Key::fromVariantOrZero(request).toString());
    QVERIFY(tasvib);
    QVERIFY(!tasvib->cmdCloseDarkhastHa->isEnabled());
    QVERIFY(gMainConnection->CallSP(QStringLiteral("_sp_Close_DarkhastHa"), {row, 1, 103, 23}) != 0);
    QCOMPARE(value(QStringLiteral("SELECT TavaghofeSefaresh FROM tDarkhastHa WHERE DarkhastHaSN = ?"), {row}).toInt(), 0);
    f.db().main().exec(QStringLiteral("INSERT INTO Common.uGroupAccess (GroupAccessSN, UserGroupID, AccessID, Enable, Ins,"
                                      " Upd, Del) SELECT ?, ?, AccessSN, 1, 0, 0, 0 FROM Common.uAccess WHERE Name = ?"),
                       {k(u"9999.111"), k(u"4.111"), QStringLiteral("cmdCloseDarkhastHa_5")});
    login(103);
    QCOMPARE(gMainConnection->CallSP(QStringLiteral("_sp_Close_DarkhastHa"), {row, 1, 103, 23}), 0);
    QCOMPARE(value(QStringLiteral("SELECT TavaghofeSefaresh FROM tDarkhastHa WHERE DarkhastHaSN = ?"), {row}).toInt(), 1);
}

void TestPurchaseFromRowsRoad::orderPickerProtocol()
{
    login(104);
    // An order with a line on the demo's first approved purchase row.
    const QVariant line = value(QStringLiteral("SELECT MIN(DarkhastHaID) FROM tSefareshHa"));
    QVERIFY(line.isValid() && !line.isNull());

    // Pre-set, then cancelled: nothing comes back.
    {
        frmSelectDarkhast picker;
        picker.Load();
        picker.SelectDarkhast(Key());
        picker.SetSelectedSN(Key::fromVariantOrZero(line));
        whenPickerShows<frmSelectDarkhast>([](frmSelectDarkhast *p) { p->cmdCancel_Click(); });
        picker.exec();
        QVERIFY(picker.SelectedSN().isZero());
        QVERIFY(!picker.blnOk);
    }
    // Single mode: a double click takes nothing; "انتخاب" takes the row.
    {
        frmSelectDarkhast picker;
        picker.Load();
        picker.cmdOk_Click();
        QVERIFY(picker.Viewer->DataRows() > 0);
        rowkit::Grid *g = picker.Viewer->Grid();
        QVERIFY(!picker.vsFlx);
        g->SetRow(g->FixedRows());
        const QRect cell = g->visualRect(g->model()->index(0, 2));
        QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, cell.center());
        QVERIFY(!picker.blnOk);
        QVERIFY(picker.SelectedSN().isZero());
        picker.cmdSelect_Click();
        QVERIFY(picker.blnOk);
        QCOMPARE(picker.SelectedSN(),
                 Key::fromVariantOrZero(picker.Viewer->FieldValue(QStringLiteral("DarkhastHaSN"), g->FixedRows())));
    }
    // Group mode: a click ticks, a second click unticks, space ticks; a
    // double click takes.
    {
        frmSelectDarkhast picker;
        picker.blnGrp = true;
        picker.Load();
        picker.show();
        picker.cmdOk_Click();
        rowkit::Grid *g = picker.vsFlx;
        QVERIFY(g);
        const int sel = g->ColIndex(QStringLiteral("Sel"));
        QCOMPARE(sel, 1);
        const int first = g->FixedRows();
        const QRect cell = g->visualRect(g->model()->index(0, 3));
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, cell.center());
        QCOMPARE(g->TextMatrix(first, sel), QStringLiteral("1"));
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, cell.center());
        QCOMPARE(g->TextMatrix(first, sel), QStringLiteral("0"));
        g->SetRow(first);
        QTest::keyClick(g, Qt::Key_Space);
        QCOMPARE(g->TextMatrix(first, sel), QStringLiteral("1"));
        QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, cell.center());
        QVERIFY(picker.blnOk);
        QVERIFY(picker.isHidden());
    }
}

void TestPurchaseFromRowsRoad::viewerOfARequestApprovedStraightFromSent()
{
    login(104);
    frmSelectViewerDarkhast viewer;
    viewer.pDarkhastHaSN = Key::fromVariantOrZero(k(u"99022.101"));
    viewer.show();
    QCOMPARE(viewer.txtDarkhastNO->text(), QStringLiteral("99990002"));
    QCOMPARE(viewer.txtUser_Make->text(), QStringLiteral("علي رضايي"));
    QCOMPARE(viewer.txtUser_Taeed->text(), QString());
    QCOMPARE(viewer.txtUser_Tasvib->text(), QStringLiteral("حسين كريمي"));
    QCOMPARE(viewer.txtDep->text(), QStringLiteral("واحد توليد"));
    CXViewer *rows = viewer.DataViewSefareshHa_DarkhastHa;
    QCOMPARE(rows->DataRows(), 2);
    rowkit::Grid *g = rows->Grid();
    const int first = g->FixedRows();
    // Every order line of the row counts, across orders.
    QCOMPARE(Decimal::fromVariantOrZero(rows->FieldValue(QStringLiteral("SumSef"), first)), Decimal::fromWhole(50));
    QCOMPARE(Decimal::fromVariantOrZero(rows->FieldValue(QStringLiteral("SumSef"), first + 1)), Decimal());
    // The line's own row: current and red.
    QCOMPARE(g->Row(), first + 1);
    QCOMPARE(g->Cell(rowkit::cpBackColor, first + 1, g->FixedCols()).value<QColor>(), QColor(255, 0, 0));
    QVERIFY(g->Cell(rowkit::cpBackColor, first, g->FixedCols()).value<QColor>() != QColor(255, 0, 0));
}

void TestPurchaseFromRowsRoad::followUpMasks_data()
{
    QTest::addColumn<int>("user");
    QTest::addColumn<int>("mask");
    QTest::addColumn<bool>("marks");
    QTest::newRow("buyer, holder") << 104 << (8 | 2) << true;
    QTest::newRow("approver") << 103 << 8 << false;
}

void TestPurchaseFromRowsRoad::followUpMasks()
{
    QFETCH(int, user);
    QFETCH(int, mask);
    QFETCH(bool, marks);
    QCOMPARE(followUpMask(false, marks), mask);
    QCOMPARE(followUpMask(true, marks), 15);
    ScriptedPrompts prompts;
    login(user);
    auto *form = f.open<frmDarkhastEjra>();
    QVERIFY(form);
    QCOMPARE(prompts.texts(), QStringList());
    QCOMPARE(form->DataViewDarkhast->AccessRight(), mask);
    QCOMPARE(form->DataViewDarkhastHa->AccessRight(), mask);
    QCOMPARE(form->fraVaz->isEnabled(), marks);
    QCOMPARE(form->fraKha->isEnabled(), marks);
    // Only approved requests, but for the super user.
    if (user != 55)
        QVERIFY(form->DataViewDarkhast->SqlWhere().contains(QStringLiteral("Vaziat")));
}

void TestPurchaseFromRowsRoad::followUpMarksSavedOrRefused_data()
{
    QTest::addColumn<int>("user");
    QTest::addColumn<QString>("column");
    QTest::addColumn<bool>("saved");
    QTest::newRow("holder, action mark") << 104 << "Res2f" << true;
    QTest::newRow("holder, purchase status") << 104 << "Res4f" << true;
    QTest::newRow("holder, remarks") << 104 << "Tozih" << false;
    QTest::newRow("approver, action mark") << 103 << "Res2f" << false;
}

void TestPurchaseFromRowsRoad::followUpMarksSavedOrRefused()
{
    QFETCH(int, user);
    QFETCH(QString, column);
    QFETCH(bool, saved);
    // An approved purchase request's header, written through a data view as
    // the user: the database layer decides, whatever the screen offers.
    const QVariant request = value(QStringLiteral("SELECT MAX(DarkhastSN) FROM tDarkhast WHERE DarkhastType = 1 AND Vaziat = 4"));
    login(user);
    const QVariant next = column == u"Tozih" ? QVariant(QStringLiteral("پيگيري شد")) : QVariant(column == u"Res4f" ? "3" : "1");
    bool ok = true;
    try {
        db::WriteGuards::check(gMainConnection->db(),
                               db::GuardedWrite{db::GuardedWrite::Update, QStringLiteral("tDarkhast"),
                                                QStringLiteral("DarkhastSN"), request, {{column, next}}});
    } catch (const db::WriteRefusal &) {
        ok = false;
    }
    QCOMPARE(ok, saved);
}

void TestPurchaseFromRowsRoad::menuOpensTheScreens_data()
{
    QTest::addColumn<int>("user");
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("form");
    QTest::addColumn<QString>("caption");
    QTest::newRow("drafting") << 101 << "mnuRefDarkhastMake" << "frmDarkhastMake_"
                              << "تنظيم درخواست خريد كالا از درخواست هاي  كالا از انبار";
    QTest::newRow("confirmation") << 102 << "mnuRefDarkhastTaeed" << "frmDarkhastTaeed_"
                                  << "تاييد درخواست خريد كالا از درخواست هاي  كالا از انبار";
    QTest::newRow("approval") << 103 << "mnuRefDarkhastTasvib" << "frmDarkhastTasvib_"
                              << "تصويب درخواست خريد كالا از درخواست هاي  كالا از انبار";
    QTest::newRow("approved list") << 104 << "mnuRefDarkhastEjra" << "frmDarkhastKharidEjra_" << "";
    QTest::newRow("follow-up list") << 104 << "mnuDarkhast" << "frmDarkhastEjra" << "درخواست خريد كالا";
}

void TestPurchaseFromRowsRoad::menuOpensTheScreens()
{
    QFETCH(int, user);
    QFETCH(QString, item);
    QFETCH(QString, form);
    QFETCH(QString, caption);
    login(user);
    QVERIFY(mdlUserspj::HasAccess(item, 8));
    QMdiArea area;
    area.show();
    QWidget *screen = ScreenRegistry::open(item, &area);
    QVERIFY(screen);
    QCOMPARE(screen->objectName(), form);
    QCOMPARE(screen->windowTitle(), caption);
    area.closeAllSubWindows();
}

QTEST_MAIN(TestPurchaseFromRowsRoad)
#include "tst_purchasefromrowsroad.moc"
