// The screens of requests from the warehouse, transfer and production
// requests past drafting, driven offscreen by the demo users (the menu opens
// them: tst_warehousedraft): the confirmer corrects a row (the approved
// quantity follows), confirms, and on requests from the warehouse cancels
// with an empty reason; drafts and closed requests stay read-only; the
// approver lowers an approved quantity (never above the requested one),
// approves and closes a row, picks another allowed goods; a delivered request
// keeps its rows; the approved lists show anyone the approved requests alone,
// read-only, with the permit mark as stored.

#include "support/PrintedPages.h"
#include "support/RequestStageFixture.h"
#include "support/ScriptedPrompts.h"
#include "support/TestDb.h"

#include "framework/CXDataView.h"
#include "platform/rowkit/Prompts.h"
#include "reports/ReportWindow.h"
#include "requests/RequestRules.h"
#include "platform/rowkit/Grid.h"
#include "warehouse_requests/screens/frmDarkhastEnteghalEjra.h"
#include "warehouse_requests/screens/frmDarkhastEnteghalTaeed.h"
#include "warehouse_requests/screens/frmDarkhastEnteghalTasvib.h"
#include "warehouse_requests/screens/frmDarkhastKalaEjra.h"
#include "warehouse_requests/screens/frmDarkhastKalaTaeed.h"
#include "warehouse_requests/screens/frmDarkhastKalaTasvib_.h"
#include "warehouse_requests/screens/frmDarkhastTFAEjra.h"
#include "warehouse_requests/screens/frmDarkhastTFATaeed.h"
#include "warehouse_requests/screens/frmDarkhastTFATasvib.h"

#include <QComboBox>
#include <QGroupBox>
#include <QPushButton>
#include <QtTest>

using testsupport::ScriptedPrompts;
using namespace requests;

namespace {

// Wraps a key given as text in a QVariant, so that it can be bound to a placeholder of a query.
// The result of the parse is taken without a fallback, so the text must be a well-formed key.
QVariant kv(QStringView text)
{
    return QVariant::fromValue(Key::parse(text).value());
}

} // namespace

// Each test logs in as one demo user, looks up a request by type and status, opens the matching
// screen and then compares the enabled controls with what the database holds after each step. The
// status codes met here are 1 sent, 2 confirmed, 4 approved, 5 being drafted and 6 cancelled; the
// types are 2 from the warehouse, 3 transfer and 4 production. A confirmation moves a request from
// 1 to 2, an approval from 2 to 4.
class TestWarehouseStageScreens : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void confirmRoad_data();
    void confirmRoad();
    void confirmerCancelsWithoutReason();
    void draftsAndClosedAreReadOnly_data();
    void draftsAndClosedAreReadOnly();
    void approveRoad_data();
    void approveRoad();
    void approverPicksAllowedGoods();
    void deliveredRequestKeepsItsRows();
    void approvedLists_data();
    void approvedLists();

private:
    // Both openers return the common base class, which lets the data-driven tests treat the
    // screens of all three types alike.
    frmDarkhastStage *openConfirm(int type, const QString &request);
    frmDarkhastStage *openApprove(int type, const QString &request);
    QString cell(frmDarkhastStage *form, const QString &column);
    // Prints the form's request through its rows bar: the texts of the
    // printout, whose layout must be `layout`.
    QStringList printedTexts(frmDarkhastStage *form, const QString &layout);
    // The demo request of the type at the status with the lowest key.
    QString demoRequest(int type, int status);
    // One fixture serves the whole run. Tests write to its database, so they find their request by
    // its current status rather than by a fixed key.
    testsupport::RequestStageFixture f;
};

void TestWarehouseStageScreens::initTestCase()
{
    // Qt Test runs this slot once, before the first test. The init() and cleanup() of the fixture
    // are called by hand from the two once-only slots; Qt Test would call slots of those names on
    // this class around every test function.
    testsupport::RequestStageFixture::initTestCase(QStringLiteral("tst_warehousestagescreens"));
    f.init();
}

void TestWarehouseStageScreens::cleanupTestCase()
{
    // Torn down in the reverse order of the setup: first the fixture object, then its static part.
    f.cleanup();
    testsupport::RequestStageFixture::cleanupTestCase();
}

frmDarkhastStage *TestWarehouseStageScreens::openConfirm(int type, const QString &request)
{
    // Type 4, production, falls to the default branch, as does any type other than 2 and 3.
    switch (type) {
    case FromWarehouse: return f.open<frmDarkhastKalaTaeed>(request);
    case Transfer: return f.open<frmDarkhastEnteghalTaeed>(request);
    default: return f.open<frmDarkhastTFATaeed>(request);
    }
}

frmDarkhastStage *TestWarehouseStageScreens::openApprove(int type, const QString &request)
{
    switch (type) {
    case FromWarehouse: return f.open<frmDarkhastKalaTasvib_>(request);
    case Transfer: return f.open<frmDarkhastEnteghalTasvib>(request);
    default: return f.open<frmDarkhastTFATasvib>(request);
    }
}

QString TestWarehouseStageScreens::cell(frmDarkhastStage *form, const QString &column)
{
    rowkit::Grid *grid = form->DataViewDarkhast->FlexGrid();
    const int c = grid->ColIndex(column);
    return c < 0 ? QStringLiteral("<none>") : grid->TextMatrix(grid->Row(), c);
}

QStringList TestWarehouseStageScreens::printedTexts(frmDarkhastStage *form, const QString &layout)
{
    // A failure comes back as a one-item list holding a marker text, so a failed search for an
    // expected name can be told from a printout that merely lacks it.
    if (!form->DataViewDarkhastHa->RunCommand(rowkit::cmdPrint))
        return {QStringLiteral("<not printed>")};
    // The print command hands back no window, so the report is looked for among the top-level
    // widgets; if several are open, the last one found is taken.
    QPointer<reports::ReportWindow> window;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *r = qobject_cast<reports::ReportWindow *>(w))
            window = r;
    if (!window || window->layout().name != layout)
        return {QStringLiteral("<no window of %1>").arg(layout)};
    // qWait keeps the event loop turning while the report is being built; the pages are read only
    // once it has stopped running.
    while (window->isRunning())
        QTest::qWait(10);
    const QStringList texts = testsupport::pageTexts(window->Pages());
    // The window is deleted so that the next call in the same test cannot pick up this printout
    // instead of its own.
    delete window.data();
    return texts;
}

QString TestWarehouseStageScreens::demoRequest(int type, int status)
{
    // The lowest key makes the choice repeatable. MIN without a matching request still yields a
    // row, holding NULL, which fromVariantOrZero turns into a key instead of failing.
    return Key::fromVariantOrZero(f.value(QStringLiteral("SELECT MIN(DarkhastSN) FROM tDarkhast"
                                                         " WHERE DarkhastType = ? AND Vaziat = ?"),
                                          {type, status}))
        .toString();
}

void TestWarehouseStageScreens::confirmRoad_data()
{
    // Only requests from the warehouse can be cancelled by the confirmer, before and after the
    // confirmation; the other two types leave no button once confirmed.
    QTest::addColumn<int>("type");
    QTest::addColumn<QStringList>("atOne"); // the status buttons enabled at 1
    QTest::addColumn<QStringList>("atTwo");
    QTest::newRow("from the warehouse") << 2 << QStringList{"cmdEbtal", "cmdTaeed"} << QStringList{"cmdEbtal"};
    QTest::newRow("transfer") << 3 << QStringList{"cmdTaeed"} << QStringList();
    QTest::newRow("production") << 4 << QStringList{"cmdTaeed"} << QStringList();
}

void TestWarehouseStageScreens::confirmRoad()
{
    QFETCH(int, type);
    QFETCH(QStringList, atOne);
    QFETCH(QStringList, atTwo);
    f.loginAs(102);
    const QString sn = demoRequest(type, Sent);
    frmDarkhastStage *form = openConfirm(type, sn);
    QVERIFY(form);
    // List comparison is sensitive to order, so the expected names stand in the order in which
    // enabledButtons returns them.
    QCOMPARE(f.enabledButtons(form), atOne);
    CXDataView *header = form->DataViewDarkhast;
    CXDataView *rows = form->DataViewDarkhastHa;
    // The confirmer may change existing rows, but neither the header nor the set of rows.
    QVERIFY(!header->CommandEnabled(rowkit::cmdEdit));
    QVERIFY(!rows->CommandEnabled(rowkit::cmdNew));
    QVERIFY(!rows->CommandEnabled(rowkit::cmdDelete));

    // The confirmer lowers the first row: the approved quantity follows.
    const QVariant row = rows->CurrentRecord().value(u"DarkhastHaSN");
    QVERIFY(rows->RunCommand(rowkit::cmdEdit));
    rows->Fields()(QStringLiteral("Tedad"))->SetValue(QVariant::fromValue(Decimal::fromWhole(3)));
    ScriptedPrompts prompts;
    QVERIFY(rows->RunCommand(rowkit::cmdSave));
    // An empty list means that the save went through without showing any message.
    QCOMPARE(prompts.texts(), QStringList());
    // Only Tedad was set to 3, so the second 3 shows that the save carried the quantity over to
    // TedadTasvib. The casts drop the decimals to give a plain text to compare.
    QCOMPARE(f.value(QStringLiteral("SELECT CAST(Tedad AS INTEGER) || '/' || CAST(TedadTasvib AS INTEGER)"
                                    " FROM tDarkhastHa WHERE DarkhastHaSN = ?"),
                     {row})
                 .toString(),
             QStringLiteral("3/3"));

    // Confirmed: signed, and the rows are locked.
    prompts.answerButton(rowkit::Prompts::IdYes);
    form->StatusButtonClick(StatusButton::Taeed);
    // Status and signer in one text: 2 for confirmed, 102 for the user logged in above.
    QCOMPARE(
        f.value(QStringLiteral("SELECT Vaziat || '/' || TaeedKonandehID FROM tDarkhast WHERE DarkhastSN = ?"), {kv(sn)})
            .toString(),
        QStringLiteral("2/102"));
    QCOMPARE(f.enabledButtons(form), atTwo);
    QVERIFY(!rows->CommandEnabled(rowkit::cmdEdit));
}

void TestWarehouseStageScreens::confirmerCancelsWithoutReason()
{
    f.loginAs(102);
    const QString sn = demoRequest(FromWarehouse, Confirmed);
    frmDarkhastStage *form = openConfirm(FromWarehouse, sn);
    QVERIFY(form);
    QCOMPARE(f.enabledButtons(form), QStringList{QStringLiteral("cmdEbtal")});
    ScriptedPrompts prompts;
    // The answers are used in order: Yes to the question about cancelling, then Cancel at the
    // prompt for the reason. Dismissing the reason does not stop the cancellation.
    prompts.answerButton(rowkit::Prompts::IdYes).answerCancel();
    form->StatusButtonClick(StatusButton::Ebtal);
    // COALESCE makes a missing reason visible: an empty one gives "6/", a NULL would give
    // "6/NULL". The test demands the empty one.
    QCOMPARE(f.value(QStringLiteral("SELECT Vaziat || '/' || COALESCE(DalilEbtal, 'NULL') FROM tDarkhast"
                                    " WHERE DarkhastSN = ?"),
                     {kv(sn)})
                 .toString(),
             QStringLiteral("6/"));
    QCOMPARE(f.enabledButtons(form), QStringList());
}

void TestWarehouseStageScreens::draftsAndClosedAreReadOnly_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("status");
    QTest::newRow("2 being drafted") << 2 << 5;
    QTest::newRow("2 approved") << 2 << 4;
    QTest::newRow("3 cancelled") << 3 << 6;
    QTest::newRow("4 approved") << 4 << 4;
}

void TestWarehouseStageScreens::draftsAndClosedAreReadOnly()
{
    QFETCH(int, type);
    QFETCH(int, status);
    f.loginAs(102);
    frmDarkhastStage *form = openConfirm(type, demoRequest(type, status));
    // The confirmer can open these requests; what is refused is every change, seen in the missing
    // status buttons and the disabled edit commands.
    QVERIFY(form);
    QCOMPARE(f.enabledButtons(form), QStringList());
    QVERIFY(!form->DataViewDarkhastHa->CommandEnabled(rowkit::cmdEdit));
    QVERIFY(!form->DataViewDarkhast->CommandEnabled(rowkit::cmdEdit));
}

void TestWarehouseStageScreens::approveRoad_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("permit"); // the "مجوز" column
    QTest::addColumn<QString>("layout"); // of the print, company 23
    QTest::newRow("from the warehouse") << 2 << "صادر نشده"
                                        << "dsrDarkhastKala_";
    QTest::newRow("transfer") << 3 << "صادر نشده"
                              << "dsrDarkhastEnteghal";
    QTest::newRow("production") << 4 << "<none>"
                                << "dsrDarkhastTFA";
}

void TestWarehouseStageScreens::approveRoad()
{
    QFETCH(int, type);
    QFETCH(QString, permit);
    QFETCH(QString, layout);
    // The approver, user 103.
    f.loginAs(103);
    // Requests waiting for confirmation are not the approver's.
    QVERIFY(!openApprove(type, demoRequest(type, Sent)));
    const QString sn = demoRequest(type, Confirmed);
    frmDarkhastStage *form = openApprove(type, sn);
    QVERIFY(form);
    QCOMPARE(cell(form, QStringLiteral("Mojavez")), permit);
    // Unlike the confirmer, the approver can cancel requests of all three types.
    QCOMPARE(f.enabledButtons(form), (QStringList{"cmdEbtal", "cmdTasvib"}));
    CXDataView *rows = form->DataViewDarkhastHa;
    QVERIFY(!rows->CommandEnabled(rowkit::cmdNew));
    QVERIFY(!rows->CommandEnabled(rowkit::cmdDelete));

    // Above the requested quantity is refused; below it is kept.
    const QVariant row = rows->CurrentRecord().value(u"DarkhastHaSN");
    // The limits are taken from the row itself. With 5 requested, 6 is refused with one message, 4
    // is saved, and the quantities then read "5/4".
    const Decimal requested = Decimal::fromVariantOrZero(rows->CurrentRecord().value(u"Tedad"));
    ScriptedPrompts prompts;
    prompts.answerButton(rowkit::Prompts::IdOk);
    QVERIFY(rows->RunCommand(rowkit::cmdEdit));
    rows->Fields()(QStringLiteral("TedadTasvib"))->SetValue(QVariant::fromValue(requested + Decimal::fromWhole(1)));
    QVERIFY(!rows->RunCommand(rowkit::cmdSave));
    QCOMPARE(prompts.prompts().size(), 1);
    // The refused save leaves the row in editing, so the new value is set without a second edit
    // command.
    rows->Fields()(QStringLiteral("TedadTasvib"))->SetValue(QVariant::fromValue(requested - Decimal::fromWhole(1)));
    QVERIFY(rows->RunCommand(rowkit::cmdSave));
    // Read from the database both after the save and after the approval, to show that approving
    // does not put the requested quantity back.
    const auto quantities = [&] {
        return f
            .value(QStringLiteral("SELECT CAST(Tedad AS INTEGER) || '/' || CAST(TedadTasvib AS INTEGER)"
                                  " FROM tDarkhastHa WHERE DarkhastHaSN = ?"),
                   {row})
            .toString();
    };
    QCOMPARE(quantities(), QStringLiteral("%1/%2").arg(requested.wholePart()).arg(requested.wholePart() - 1));

    // Approved: the quantities stay, the rows lock, a row can be closed.
    prompts.clear();
    prompts.answerButton(rowkit::Prompts::IdYes);
    form->StatusButtonClick(StatusButton::Tasvib);
    QCOMPARE(f.value(QStringLiteral("SELECT Vaziat || '/' || TasvibKonandehID FROM tDarkhast WHERE DarkhastSN = ?"),
                     {kv(sn)})
                 .toString(),
             QStringLiteral("4/103"));
    QCOMPARE(quantities(), QStringLiteral("%1/%2").arg(requested.wholePart()).arg(requested.wholePart() - 1));
    QCOMPARE(f.enabledButtons(form), QStringList());
    QVERIFY(!rows->CommandEnabled(rowkit::cmdEdit));
    QVERIFY(form->cmdCloseDarkhastHa->isEnabled());
    // The name as printed: the one from the goods list, or the name kept in the row when the goods
    // are not found there.
    const QString goodsName = f.value(QStringLiteral("SELECT COALESCE(k.Dsc, h.KalaName) FROM tDarkhastHa h"
                                                     " LEFT OUTER JOIN vw_aKala k ON k.KalaSN = h.KalaID"
                                                     " WHERE h.DarkhastHaSN = ?"),
                                      {row})
                                  .toString();
    // Printed once before closing as well, so that the missing name later on can be put down to
    // the closing. contains() compares whole texts, so the name must stand alone in a text of the
    // printout.
    QVERIFY(printedTexts(form, layout).contains(goodsName));
    prompts.answerButton(rowkit::Prompts::IdYes);
    form->cmdCloseDarkhastHa->click();
    // TavaghofeSefaresh is the mark of a closed row; once it is set, the row cannot be closed
    // again.
    QCOMPARE(f.value(QStringLiteral("SELECT TavaghofeSefaresh FROM tDarkhastHa WHERE DarkhastHaSN = ?"), {row}).toInt(),
             1);
    QVERIFY(!form->cmdCloseDarkhastHa->isEnabled());

    // The print leaves the closed row out.
    QVERIFY(!printedTexts(form, layout).contains(goodsName));
}

void TestWarehouseStageScreens::approverPicksAllowedGoods()
{
    // An approved request of goods group 13, taken back to 2, with no
    // issue note of the warehouse against it.
    const QString sn = demoRequest(FromWarehouse, Approved);
    // Rows are locked at 4, as approveRoad shows, so the goods could not be changed there. The
    // status is set before the screen is opened, so that the form loads it.
    f.db().main().exec(QStringLiteral("UPDATE tDarkhast SET Vaziat = 2 WHERE DarkhastSN = ?"), {kv(sn)});
    f.db().main().exec(QStringLiteral("DELETE FROM Anbar.aRadifeSanad WHERE DarkhastHaID IN"
                                      " (SELECT DarkhastHaSN FROM tDarkhastHa WHERE DarkhastID = ?)"),
                       {kv(sn)});
    f.loginAs(103);
    frmDarkhastStage *form = openApprove(FromWarehouse, sn);
    QVERIFY(form);
    CXDataView *rows = form->DataViewDarkhastHa;
    const rowkit::Record current = rows->CurrentRecord();
    // The goods offered: the kind's allowed goods of the row's group.
    const int allowed =
        f.value(QStringLiteral("SELECT COUNT(*) FROM vw_aKala k WHERE k.IsActive = 1 AND k.GorooheKalaID = ?"
                               " AND EXISTS (SELECT 1 FROM tDarkhastXKala_ x WHERE x.KalaID = k.KalaSN"
                               " AND x.TKhadamatID = ?)"),
                {current.value(u"GorooheKalaID"), kv(u"1.111")})
            .toInt();
    // With a single allowed goods there would be nothing else to pick.
    QVERIFY(allowed > 1);
    QCOMPARE(form->dbcKalaID->count(), allowed);
    const QVariant other = form->dbcKalaID->itemData(form->dbcKalaID->count() - 1);
    // The last entry must differ from the goods already in the row, or the save below would prove
    // nothing.
    QVERIFY(Key::fromVariantOrZero(other) != Key::fromVariantOrZero(current.value(u"KalaID")));
    ScriptedPrompts prompts;
    QVERIFY(rows->RunCommand(rowkit::cmdEdit));
    rows->Fields()(QStringLiteral("KalaID"))->SetValue(other);
    QVERIFY(rows->RunCommand(rowkit::cmdSave));
    QCOMPARE(prompts.texts(), QStringList());
    const QVariant row = current.value(u"DarkhastHaSN");
    QCOMPARE(
        Key::fromVariantOrZero(f.value(QStringLiteral("SELECT KalaID FROM tDarkhastHa WHERE DarkhastHaSN = ?"), {row})),
        Key::fromVariantOrZero(other));
    // The row takes the unit of its new goods.
    QCOMPARE(Key::fromVariantOrZero(
                 f.value(QStringLiteral("SELECT VahedeSanjeshID FROM tDarkhastHa WHERE DarkhastHaSN = ?"), {row})),
             Key::fromVariantOrZero(
                 f.value(QStringLiteral("SELECT VahedeSanjeshID FROM Anbar.aKala WHERE KalaSN = ?"), {other})));
}

void TestWarehouseStageScreens::deliveredRequestKeepsItsRows()
{
    const QString sn = demoRequest(FromWarehouse, Approved);
    // Res4f holding '5' is what marks the request as delivered for this test.
    f.db().main().exec(QStringLiteral("UPDATE tDarkhast SET Res4f = '5' WHERE DarkhastSN = ?"), {kv(sn)});
    f.loginAs(103);
    frmDarkhastStage *form = openApprove(FromWarehouse, sn);
    QVERIFY(form);
    const QVariant row = form->DataViewDarkhastHa->CurrentRecord().value(u"DarkhastHaSN");
    // click() does nothing on a disabled button, so without this check an untouched row could come
    // from the button and not from the rule about deliveries.
    QVERIFY(form->cmdCloseDarkhastHa->isEnabled());
    ScriptedPrompts prompts;
    form->cmdCloseDarkhastHa->click();
    // The refusal is silent: neither a question nor a message appears, and the row stays open.
    QCOMPARE(prompts.texts(), QStringList());
    QCOMPARE(f.value(QStringLiteral("SELECT TavaghofeSefaresh FROM tDarkhastHa WHERE DarkhastHaSN = ?"), {row}).toInt(),
             0);
    // The mark is taken off again, so that later tests do not meet a delivered request.
    f.db().main().exec(QStringLiteral("UPDATE tDarkhast SET Res4f = NULL WHERE DarkhastSN = ?"), {kv(sn)});
}

void TestWarehouseStageScreens::approvedLists_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("permit"); // the "مجوز" column of a request marked "P-14"
    QTest::newRow("from the warehouse") << 2 << "P-14";
    QTest::newRow("transfer") << 3 << "P-14";
    QTest::newRow("production") << 4 << "<none>";
}

void TestWarehouseStageScreens::approvedLists()
{
    QFETCH(int, type);
    QFETCH(QString, permit);
    const QString approved = demoRequest(type, Approved);
    // Written before the list is opened, so that the form reads the mark with its data.
    f.db().main().exec(QStringLiteral("UPDATE tDarkhast SET Res3f = 'P-14' WHERE DarkhastSN = ?"), {kv(approved)});
    // A procurement expert with no request role reads them, and only them.
    f.loginAs(104);
    frmDarkhastStage *form = nullptr;
    switch (type) {
    // Opened without a request key, since this screen is a list; makeCurrent then tries to reach
    // single requests in it.
    case FromWarehouse: form = f.open<frmDarkhastKalaEjra>(); break;
    case Transfer: form = f.open<frmDarkhastEnteghalEjra>(); break;
    default: form = f.open<frmDarkhastTFAEjra>(); break;
    }
    QVERIFY(form);
    // Requests at these statuses must be out of reach in the list; a status without a demo request
    // is skipped.
    for (int status : {int(Sent), int(Confirmed), int(Cancelled)}) {
        const QString other = demoRequest(type, status);
        if (!other.isEmpty())
            QVERIFY2(!f.makeCurrent(form, other), qPrintable(other));
    }
    QVERIFY(f.makeCurrent(form, approved));
    // The column here is Res3f, the stored text itself, while the approval screens are read
    // through Mojavez.
    QCOMPARE(cell(form, QStringLiteral("Res3f")), permit);
    QCOMPARE(form->statusButtons.size(), 0);
    QCOMPARE(form->DataViewDarkhast->AccessRight(), 8);
    QCOMPARE(form->DataViewDarkhastHa->AccessRight(), 8);
    // Edit() is called directly, past the command bar, to show that the view itself refuses.
    QVERIFY(!form->DataViewDarkhastHa->Edit());
    QVERIFY(!form->fraVaziat->isEnabled());
}

// The Q_OBJECT class is defined in a source file, so its generated moc code has to be included
// after it, as done below.
QTEST_MAIN(TestWarehouseStageScreens)
#include "tst_warehousestagescreens.moc"
