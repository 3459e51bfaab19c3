// The purchase request stage screens driven offscreen by the demo users:
// drafting, sending and taking back, confirming, approving with a changed
// approved quantity, closing a row, cancelling; the status buttons each user
// sees; the rights of the lists; goods picked in the rows grid with the
// mouse or the keyboard; what a drafted row needs of its goods and unit; and
// the approval header without New. The database is compared after every step.

#include "support/GridReading.h"
#include "support/ScriptedPrompts.h"
#include "support/Session.h"
#include "support/RequestStageFixture.h"
#include "support/TestDb.h"
#include "support/UserActions.h"

#include "framework/CXDataView.h"
#include "framework/Date_Module.h"
#include "framework/Globals.h"
#include "framework/mdlTemplate.h"
#include "platform/os/Clock.h"
#include "platform/rowkit/Connection.h"
#include "requests/RequestRules.h"
#include "platform/rowkit/Values.h"
#include "requests/screens/frmDarkhastKharidEjra.h"
#include "requests/screens/frmDarkhastMake.h"
#include "requests/screens/frmDarkhastTaeed.h"
#include "requests/screens/frmDarkhastTasvib.h"
#include "warehouse_requests/screens/frmDarkhastKalaMake_.h"
#include "warehouse_requests/screens/frmDarkhastKalaTaeed.h"
#include "shell/ScreenRegistry.h"
#include "shell/mdlKelvandar.h"
#include "shell/mdlPublic.h"
#include "shell/mdlUserspj.h"

#include <QComboBox>
#include <QGroupBox>
#include <QMdiArea>
#include <QAbstractItemView>
#include <QPushButton>
#include <QToolButton>
#include <QtTest>

using testsupport::ScriptedPrompts;
using namespace requests;

namespace {

// Takes the parsed value without checking that the text parsed, so pass only well-formed literals
// such as u"1.111".
Key key(QStringView text) { return Key::parse(text).value(); }
// Wraps the key in a variant, the form that SQL parameters, field values and GetKeyRow all take
// here.
QVariant keyValue(QStringView text) { return QVariant::fromValue(key(text)); }

// Clicks into the cell of the row being entered under the column `key`, and
// opens it, as the user does; the cell open before it is confirmed with
// Enter first, which leaves its box.
bool enterCell(CXDataView *rows, const char *key)
{
    // openCell finds a column by its caption, so the column key is translated first. The row is
    // the view's current one: a New or Edit must already have put the view on the row to be
    // entered.
    rowkit::Grid *grid = rows->FlexGrid();
    return testsupport::openCell(grid, rows->CurrentRow(), testsupport::columnCaption(grid, QString::fromLatin1(key)));
}

// Column keys of the rows grid, for enterCell only. Values are set through the row's fields
// instead, under the names GorooheKalaID and KalaID.
constexpr const char *kGroupCell = "aGorooheKala_GorooheKalaID";
constexpr const char *kGoodsCell = "aKala_KalaID";

} // namespace

// Each slot plays one scenario. It stores the requests and rights it needs, logs a user in, opens
// a screen, queues the answers to the coming prompts, clicks, and then compares both the screen
// and the database. Storing comes before opening because the screen shows what it has read by
// then. A slot ending in _data supplies the rows for the slot of the same name, which runs once
// per row.
class TestDarkhastStage : public QObject {
    Q_OBJECT

private slots:
    // Qt Test finds these four by name. The TestCase pair runs once around the whole class; init
    // and cleanup run around every test function, and around every data row of it.
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void draftingRoad();
    void statusButtons_data();
    void statusButtons();
    void confirmApproveAndCloseARow();
    void approvedDirectlyFromSent();
    void cancellation_data();
    void cancellation();
    void staleStatusIsRefusedAndShownAsStored();
    void listsFilterDepartmentAndKindApart();
    void approvedListShowsOnlyApprovedToOrdinaryUsers();
    void superUserCorrectsTheStatusOnTheApprovedList();
    void goodsCascadeOfADraftRow();
    void goodsRuleOfADraftRow_data();
    void goodsRuleOfADraftRow();
    void goodsPickedInTheRowsGrid_data();
    void goodsPickedInTheRowsGrid();
    void approvalOffersNoNewRequest();
    void rowsBarPrintsTheRequest();
    void menuOpensTheScreens_data();
    void menuOpensTheScreens();
    void statusBarsShareOneOrder_data();
    void statusBarsShareOneOrder();

private:
    QVariant firstGoodsOf(QStringView group);

    // One object serves the whole run, so anything a test must find fresh has to go through its
    // init() and cleanup().
    testsupport::RequestStageFixture f;
};

// Gives the key of the active goods with the lowest KalaCode in a group; the ordering makes the
// pick the same on every run. The group must hold at least one active goods, because row 0 is
// read.
QVariant TestDarkhastStage::firstGoodsOf(QStringView group)
{
    const db::RecordSet rs = f.db().main().query(
        QStringLiteral("SELECT KalaSN FROM Anbar.aKala WHERE GorooheKalaID = ? AND IsActive = 1 ORDER BY KalaCode"),
        {keyValue(group)});
    return QVariant::fromValue(rs.key(0, u"KalaSN"));
}

void TestDarkhastStage::initTestCase()
{
    testsupport::RequestStageFixture::initTestCase(QStringLiteral("tst_darkhaststage"));
}

void TestDarkhastStage::cleanupTestCase()
{
    testsupport::RequestStageFixture::cleanupTestCase();
}

void TestDarkhastStage::init()
{
    f.init();
}

void TestDarkhastStage::cleanup()
{
    f.cleanup();
}

// User 101 takes one request from New to sent and back, so Vaziat goes 5, 1, 5. The refusals on
// the way (a date after today, no rows, a row without a group) are each checked to leave the
// stored data as it was.
void TestDarkhastStage::draftingRoad()
{
    f.loginAs(101);
    auto *form = f.open<frmDarkhastMake>(QString());
    QVERIFY(form);
    CXDataView *kinds = form->DataViewTKhadamat;
    // The kind is chosen before New is run. Moving the grid's row must also move the view's
    // current record, which the next check confirms.
    kinds->Grid()->SetRow(kinds->GetKeyRow(keyValue(u"1.111")));
    QCOMPARE(Key::fromVariantOrZero(kinds->CurrentRecord().value(u"TKhadamatSN")), key(u"1.111"));

    // A new request is numbered from the server's year, the type and the
    // department's code (110 -> 10).
    CXDataView *header = form->DataViewDarkhast;
    // Nothing is queued yet: the first save has to pass without a prompt, as the empty text list
    // below shows.
    ScriptedPrompts prompts;
    QVERIFY(header->RunCommand(rowkit::cmdNew));
    // The department is the only field the test sets. The status, drafter, type and date compared
    // further down must therefore have been filled in for the new request.
    header->Fields()(QStringLiteral("DepID"))->SetValue(keyValue(u"1.101"));
    QVERIFY(header->RunCommand(rowkit::cmdSave));
    QCOMPARE(prompts.texts(), QStringList());
    const Key sn = Key::fromVariantOrZero(header->CurrentRecord().value(u"DarkhastSN"));
    // fromVariantOrZero turns a missing key into zero, so this stops the test before a zero key is
    // used in the queries that follow.
    QVERIFY(!sn.isZero());
    const qint64 base = numberBase(mdlPublic::ServerShamsiYear().toInt(), Purchase, 10);
    const qint64 number = f.value(QStringLiteral("SELECT DarkhastNO FROM tDarkhast WHERE DarkhastSN = ?"),
                                {QVariant::fromValue(sn)}).toLongLong();
    // Only the base is compared, not the whole number, so the result does not depend on the serial
    // the request received within that base.
    QCOMPARE(baseOfNumber(number), base);
    // Four columns are joined into one string, so one comparison covers them: status 5, drafter
    // 101, type 1 and today's date. A NULL in one of them would make the whole string NULL and
    // fail the comparison.
    QCOMPARE(f.value(QStringLiteral("SELECT Vaziat || '/' || DarkhastKonandehID || '/' || DarkhastType || '/' || Date"
                                  " FROM tDarkhast WHERE DarkhastSN = ?"),
                   {QVariant::fromValue(sn)}).toString(),
             QStringLiteral("5/101/1/") + f.today());

    // A date after today is refused and nothing changes.
    QVERIFY(header->RunCommand(rowkit::cmdEdit));
    // One day ahead is the smallest step past today, so the limit itself is tested.
    header->Fields()(QStringLiteral("Date"))->SetValue(Date_Module::ShamsiAddDays(f.today(), 1, QStringLiteral("LONG")));
    prompts.answerButton(rowkit::Prompts::IdOk);
    QVERIFY(!header->RunCommand(rowkit::cmdSave));
    QCOMPARE(prompts.texts().value(0), QStringLiteral("تاريخ درخواست از تاريخ روز جلوتر است"));
    // The refused save leaves the header in edit with tomorrow's date in it. Abort drops that edit
    // before the stored date is compared and the rows are worked on.
    QVERIFY(header->RunCommand(rowkit::cmdAbort));
    QCOMPARE(f.value(QStringLiteral("SELECT Date FROM tDarkhast WHERE DarkhastSN = ?"), {QVariant::fromValue(sn)}).toString(),
             f.today());

    // Without rows it cannot be sent.
    prompts.clear();
    // Answers are queued before the click that needs them, because the prompt comes up while the
    // click is being handled. The clear() before it lets the text list be compared exactly with
    // this step's prompts.
    prompts.answerButton(rowkit::Prompts::IdOk);
    QVERIFY(form->cmdTanzim->isEnabled());
    // clickStatus returns true although the request is not sent, so its result says nothing about
    // the status. The prompt's text is what shows the refusal.
    QVERIFY(f.clickStatus(form, StatusButton::Tanzim));
    QCOMPARE(prompts.texts(), QStringList{QStringLiteral("اين درخواست رديف ندارد")});

    // A row without a goods group is refused and nothing is written. A row
    // with its group and goods is kept, its approved quantity following the
    // requested one at every save.
    CXDataView *rows = form->DataViewDarkhastHa;
    // Counts the stored rows anew at each call, so the same lambda serves before and after the
    // saves.
    const auto rowsOf = [&] {
        return f.value(QStringLiteral("SELECT COUNT(*) FROM tDarkhastHa WHERE DarkhastID = ?"), {QVariant::fromValue(sn)})
            .toInt();
    };
    prompts.clear();
    prompts.answerButton(rowkit::Prompts::IdOk);
    QVERIFY(rows->RunCommand(rowkit::cmdNew));
    // Only the quantity is given, so the missing group is what the save must complain about. 12.5
    // also checks that a fraction survives storing.
    rows->Fields()(QStringLiteral("Tedad"))->SetValue(QVariant::fromValue(Decimal::parse(u"12.5").value()));
    QVERIFY(!rows->RunCommand(rowkit::cmdSave));
    QCOMPARE(prompts.texts(), QStringList{QStringLiteral("گروه كالا انتخاب نشده است")});
    // The refused row is still being entered, which is why the group and goods are filled in next
    // without a second New. Its quantity of 12.5 is kept and turns up in the stored first row.
    QCOMPARE(rows->State(), int(rowkit::stNew));
    QCOMPARE(rowsOf(), 0);
    rows->Fields()(QStringLiteral("GorooheKalaID"))->SetValue(keyValue(u"11.101"));
    rows->Fields()(QStringLiteral("KalaID"))->SetValue(firstGoodsOf(u"11.101"));
    QVERIFY(rows->RunCommand(rowkit::cmdSave));
    QVERIFY(rows->RunCommand(rowkit::cmdNew));
    rows->Fields()(QStringLiteral("GorooheKalaID"))->SetValue(keyValue(u"12.101"));
    rows->Fields()(QStringLiteral("KalaID"))->SetValue(firstGoodsOf(u"12.101"));
    rows->Fields()(QStringLiteral("Tedad"))->SetValue(QVariant::fromValue(Decimal::fromWhole(3)));
    QVERIFY(rows->RunCommand(rowkit::cmdSave));
    QCOMPARE(rowsOf(), 2);
    // Edit works on the row just saved, the second one. Its quantity goes from 3 to 7, and the
    // approved quantity must become 7 as well; a copy made only when the row was new would still
    // say 3.
    QVERIFY(rows->RunCommand(rowkit::cmdEdit));
    rows->Fields()(QStringLiteral("Tedad"))->SetValue(QVariant::fromValue(Decimal::fromWhole(7)));
    QVERIFY(rows->RunCommand(rowkit::cmdSave));
    const db::RecordSet stored = f.db().main().query(
        QStringLiteral("SELECT Radif, Tedad, TedadTasvib FROM tDarkhastHa WHERE DarkhastID = ? ORDER BY Radif"),
        {QVariant::fromValue(sn)});
    // Ordering by Radif fixes which row is which: index 0 is the 12.5 row, index 1 the row changed
    // to 7. The numbers 1 and 2 must have been given by the screen or the database, since the test
    // never sets Radif.
    QCOMPARE(stored.rowCount(), 2);
    QCOMPARE(stored.integer(0, u"Radif"), 1);
    QCOMPARE(stored.integer(1, u"Radif"), 2);
    QCOMPARE(stored.decimal(0, u"Tedad"), Decimal::parse(u"12.5").value());
    QCOMPARE(stored.decimal(0, u"TedadTasvib"), stored.decimal(0, u"Tedad"));
    QCOMPARE(stored.decimal(1, u"TedadTasvib"), Decimal::fromWhole(7));

    // "تنظيم شد" sends it; "تنظيم" takes it back.
    prompts.clear();
    prompts.answerButton(rowkit::Prompts::IdYes);
    QVERIFY(f.clickStatus(form, StatusButton::Tanzim));
    // The expected text comes from the button's own rule, so this checks that the click asked that
    // button's question, whatever its wording.
    QCOMPARE(prompts.texts(), QStringList{rule(StatusButton::Tanzim).question});
    QCOMPARE(f.value(QStringLiteral("SELECT Vaziat FROM tDarkhast WHERE DarkhastSN = ?"), {QVariant::fromValue(sn)}).toInt(), 1);
    // Sending also stamps DarkhastKonandehDate with today's date.
    QCOMPARE(f.value(QStringLiteral("SELECT DarkhastKonandehDate FROM tDarkhast WHERE DarkhastSN = ?"),
                   {QVariant::fromValue(sn)}).toString(), f.today());
    QCOMPARE(f.enabledButtons(form), QStringList{QStringLiteral("cmdRet")});
    QVERIFY(!header->CommandEnabled(rowkit::cmdEdit) || form->CurrentStatus() == 1);

    prompts.clear();
    prompts.answerButton(rowkit::Prompts::IdYes);
    // Taking back is the reverse step: the status returns to 5 and cmdTanzim is again the only
    // enabled button, so the request could be sent a second time.
    QVERIFY(f.clickStatus(form, StatusButton::Ret));
    QCOMPARE(f.value(QStringLiteral("SELECT Vaziat FROM tDarkhast WHERE DarkhastSN = ?"), {QVariant::fromValue(sn)}).toInt(), 5);
    QCOMPARE(f.enabledButtons(form), QStringList{QStringLiteral("cmdTanzim")});

    // "تنظيم" on a request that is not sent does nothing and asks nothing:
    // no click reaches it (the command is disabled), a call made anyway is
    // refused by the screen's own check.
    prompts.clear();
    form->StatusButtonClick(StatusButton::Ret);
    QCOMPARE(prompts.texts(), QStringList());
}

// Each row pairs a user and his screen with a stored status and the buttons he may then press. In
// these rows 101 drafts, 102 confirms and 103 approves; the statuses are 5 drafting, 1 sent, 2
// confirmed, 4 approved and 6 cancelled. Button names are listed in alphabetical order, because
// the lists are compared element by element.
void TestDarkhastStage::statusButtons_data()
{
    QTest::addColumn<int>("user");
    QTest::addColumn<QString>("screen");
    QTest::addColumn<int>("status");
    QTest::addColumn<QStringList>("enabled");

    const QStringList none;
    QTest::newRow("drafter, drafting") << 101 << "make" << 5 << QStringList{"cmdTanzim"};
    QTest::newRow("drafter, sent") << 101 << "make" << 1 << QStringList{"cmdRet"};
    QTest::newRow("drafter, confirmed") << 101 << "make" << 2 << none;
    QTest::newRow("confirmer, sent") << 102 << "taeed" << 1 << QStringList{"cmdTaeed"};
    QTest::newRow("confirmer, drafting") << 102 << "taeed" << 5 << none;
    QTest::newRow("confirmer, confirmed") << 102 << "taeed" << 2 << none;
    QTest::newRow("approver, confirmed") << 103 << "tasvib" << 2 << QStringList{"cmdEbtal", "cmdTasvib"};
    QTest::newRow("approver, drafting") << 103 << "tasvib" << 5 << none;
    QTest::newRow("approver, approved") << 103 << "tasvib" << 4 << none;
    QTest::newRow("approver, cancelled") << 103 << "tasvib" << 6 << none;
}

void TestDarkhastStage::statusButtons()
{
    QFETCH(int, user);
    QFETCH(QString, screen);
    QFETCH(int, status);
    QFETCH(QStringList, enabled);
    // The request is stored directly in the wanted status, so a row such as "approver, approved"
    // needs no earlier steps by other users.
    f.add({QStringLiteral("8001.101"), status, 1});
    f.loginAs(user);
    // enabledButtons needs only the common base class, so one pointer serves all three screens.
    frmDarkhastStage *form = nullptr;
    if (screen == u"make")
        form = f.open<frmDarkhastMake>(QStringLiteral("8001.101"));
    else if (screen == u"taeed")
        form = f.open<frmDarkhastTaeed>(QStringLiteral("8001.101"));
    else
        form = f.open<frmDarkhastTasvib>(QStringLiteral("8001.101"));
    QVERIFY(form);
    QCOMPARE(f.enabledButtons(form), enabled);
}

// Takes a request with two rows from sent (1) through confirmed (2) to approved (4) by two users,
// and then closes one of its rows. Each phase relies on the status the previous one stored, so the
// order cannot be changed.
void TestDarkhastStage::confirmApproveAndCloseARow()
{
    f.add({QStringLiteral("8002.101"), Sent, 2});
    ScriptedPrompts prompts;

    // The confirmer confirms.
    f.loginAs(102);
    auto *taeed = f.open<frmDarkhastTaeed>(QStringLiteral("8002.101"));
    QVERIFY(taeed);
    prompts.answerButton(rowkit::Prompts::IdYes);
    QVERIFY(f.clickStatus(taeed, StatusButton::Taeed));
    QCOMPARE(f.value(QStringLiteral("SELECT Vaziat || '/' || TaeedKonandehID || '/' || TaeedKonandehDate FROM tDarkhast"
                                  " WHERE DarkhastSN = ?"), {keyValue(u"8002.101")}).toString(),
             QStringLiteral("2/102/") + f.today());
    // Once he has confirmed, the confirmer has no button left; the next step belongs to the
    // approver.
    QCOMPARE(f.enabledButtons(taeed), QStringList());

    // The approver lowers an approved quantity, then approves.
    f.loginAs(103);
    auto *tasvib = f.open<frmDarkhastTasvib>(QStringLiteral("8002.101"));
    QVERIFY(tasvib);
    CXDataView *rows = tasvib->DataViewDarkhastHa;
    // The approver may change the rows of a confirmed request but not add to them.
    QVERIFY(rows->CommandEnabled(rowkit::cmdEdit));
    QVERIFY(!rows->CommandEnabled(rowkit::cmdNew));
    // The fixture's row keys are the request's serial followed by the row's number: 80021 and
    // 80022 are the two rows of 8002.
    rows->Grid()->SetRow(rows->GetKeyRow(keyValue(u"80022.101")));
    QVERIFY(rows->RunCommand(rowkit::cmdEdit));
    rows->Fields()(QStringLiteral("TedadTasvib"))->SetValue(QVariant::fromValue(Decimal::fromWhole(15)));
    QVERIFY(rows->RunCommand(rowkit::cmdSave));
    // Here the approved quantity is set apart from the requested one: 15 is stored in TedadTasvib
    // while Tedad stays 20. On the drafting screen a save makes the two equal, so these checks
    // show that the approver's save does not.
    QCOMPARE(f.db().main().query(QStringLiteral("SELECT Tedad, TedadTasvib FROM tDarkhastHa WHERE DarkhastHaSN = ?"),
                                {keyValue(u"80022.101")}).decimal(0, u"TedadTasvib"),
             Decimal::fromWhole(15));
    QCOMPARE(f.db().main().query(QStringLiteral("SELECT Tedad FROM tDarkhastHa WHERE DarkhastHaSN = ?"),
                                {keyValue(u"80022.101")}).decimal(0, u"Tedad"),
             Decimal::fromWhole(20));

    // Closing before approval is refused.
    prompts.clear();
    prompts.answerButton(rowkit::Prompts::IdOk);
    // The request is still only confirmed at this point. The button can be clicked, and the
    // refusal comes as a message.
    QVERIFY(testsupport::clickNamed(tasvib, QStringLiteral("cmdCloseDarkhastHa")));
    QCOMPARE(prompts.texts(), QStringList{QStringLiteral("اين درخواست هنوز تصويب نشده است")});

    prompts.clear();
    prompts.answerButton(rowkit::Prompts::IdYes);
    QVERIFY(f.clickStatus(tasvib, StatusButton::Tasvib));
    QCOMPARE(f.value(QStringLiteral("SELECT Vaziat || '/' || TasvibKonandehID FROM tDarkhast WHERE DarkhastSN = ?"),
                   {keyValue(u"8002.101")}).toString(),
             QStringLiteral("4/103"));
    // Approval locks the rows: the Edit that was open to the approver a moment ago is now off.
    QVERIFY(!rows->CommandEnabled(rowkit::cmdEdit));

    // A row is closed: "باز" turns "بسته"; the request stays approved.
    rows->Grid()->SetRow(rows->GetKeyRow(keyValue(u"80021.101")));
    QCOMPARE(rows->CurrentRecord().text(u"VaziatBaz"), QStringLiteral("باز"));
    QVERIFY(tasvib->cmdCloseDarkhastHa->isEnabled());
    prompts.clear();
    prompts.answerButton(rowkit::Prompts::IdYes);
    QVERIFY(testsupport::clickNamed(tasvib, QStringLiteral("cmdCloseDarkhastHa")));
    QCOMPARE(prompts.texts(), QStringList{QStringLiteral("آيا اين رديف درخواست بسته شود ؟")});
    // The row shows its new state at once, without the screen being reopened; the query below then
    // confirms that the flag was stored too.
    QCOMPARE(rows->CurrentRecord().text(u"VaziatBaz"), QStringLiteral("بسته"));
    QCOMPARE(f.value(QStringLiteral("SELECT TavaghofeSefaresh FROM tDarkhastHa WHERE DarkhastHaSN = ?"),
                   {keyValue(u"80021.101")}).toInt(), 1);
    QCOMPARE(f.value(QStringLiteral("SELECT Vaziat FROM tDarkhast WHERE DarkhastSN = ?"), {keyValue(u"8002.101")}).toInt(), 4);
    // Only the super user may press it on a closed row.
    QVERIFY(!tasvib->cmdCloseDarkhastHa->isEnabled());
}

void TestDarkhastStage::approvedDirectlyFromSent()
{
    // The drafter also approves in this department: he may approve what
    // nobody confirmed; the confirmer's columns stay empty.
    f.add({QStringLiteral("8003.101"), Sent, 1});
    // The right is added before the login and the opening, so both find it. It covers the same
    // department and kind as the request, 1.101 and 1.111.
    f.db().main().exec(QStringLiteral("INSERT INTO tDastresiDarkhast (DastresiDarkhastSN, UserID, TKhadamatID, DepID,"
                                     " TasvibKonandeh, DarkhastType, Res4f) VALUES (?, 101, ?, ?, 1, 1, 23)"),
                      {keyValue(u"8003.101"), keyValue(u"1.111"), keyValue(u"1.101")});
    f.loginAs(101);
    auto *form = f.open<frmDarkhastMake>(QStringLiteral("8003.101"));
    QVERIFY(form);
    // Two roles add up here: cmdRet comes from being the drafter, cmdEbtal and cmdTasvib from the
    // added approval right. The extra parentheses keep the commas of the braced list from
    // splitting the macro's arguments.
    QCOMPARE(f.enabledButtons(form), (QStringList{"cmdEbtal", "cmdRet", "cmdTasvib"}));
    ScriptedPrompts prompts;
    prompts.answerButton(rowkit::Prompts::IdYes);
    QVERIFY(f.clickStatus(form, StatusButton::Tasvib));
    // An empty TaeedKonandehID is read as 0, giving "4/0/101". Without COALESCE the NULL would
    // swallow the whole string, and the status and approver could not be compared.
    QCOMPARE(f.value(QStringLiteral("SELECT Vaziat || '/' || COALESCE(TaeedKonandehID, 0) || '/' || TasvibKonandehID"
                                  " FROM tDarkhast WHERE DarkhastSN = ?"), {keyValue(u"8003.101")}).toString(),
             QStringLiteral("4/0/101"));
    QCOMPARE(f.enabledButtons(form), QStringList());
}

// typed decides whether the reason prompt is answered or dismissed; reason is what must be stored
// afterwards, empty in the second case.
void TestDarkhastStage::cancellation_data()
{
    QTest::addColumn<bool>("typed");
    QTest::addColumn<QString>("reason");
    QTest::newRow("with a reason") << true << QStringLiteral("تامين از انبار مركزي");
    QTest::newRow("prompt dismissed") << false << QString();
}

void TestDarkhastStage::cancellation()
{
    QFETCH(bool, typed);
    QFETCH(QString, reason);
    f.add({QStringLiteral("8004.101"), Confirmed, 1});
    f.loginAs(103);
    auto *form = f.open<frmDarkhastTasvib>(QStringLiteral("8004.101"));
    QVERIFY(form);
    ScriptedPrompts prompts;
    // The answers follow the order of the prompts: first Yes to the question, then the text or the
    // dismissal for the reason.
    prompts.answerButton(rowkit::Prompts::IdYes);
    if (typed)
        prompts.answerText(reason);
    else
        prompts.answerCancel();
    QVERIFY(f.clickStatus(form, StatusButton::Ebtal));
    QCOMPARE(prompts.texts(), (QStringList{rule(StatusButton::Ebtal).question,
                                           QStringLiteral("لطفاً دلايل ابطال اين درخواست را وارد نماييد")}));
    // Both data rows expect status 6: dismissing the reason prompt does not call off the
    // cancellation, it only leaves the reason empty. COALESCE lets a NULL reason and an empty one
    // compare alike.
    QCOMPARE(f.value(QStringLiteral("SELECT Vaziat FROM tDarkhast WHERE DarkhastSN = ?"), {keyValue(u"8004.101")}).toInt(), 6);
    QCOMPARE(f.value(QStringLiteral("SELECT COALESCE(DalilEbtal, '') FROM tDarkhast WHERE DarkhastSN = ?"),
                   {keyValue(u"8004.101")}).toString(), reason);
    QCOMPARE(f.enabledButtons(form), QStringList());
}

void TestDarkhastStage::staleStatusIsRefusedAndShownAsStored()
{
    // Another workstation confirmed the request after the screen read it:
    // the screen's "تاييد" is refused and the stored status is shown.
    f.add({QStringLiteral("8005.101"), Sent, 1});
    f.loginAs(102);
    auto *form = f.open<frmDarkhastTaeed>(QStringLiteral("8005.101"));
    QVERIFY(form);
    // The status is changed behind the screen's back with plain SQL, so the screen still holds the
    // sent status and keeps cmdTaeed enabled for the click below.
    f.db().main().exec(QStringLiteral("UPDATE tDarkhast SET Vaziat = 6 WHERE DarkhastSN = ?"), {keyValue(u"8005.101")});
    ScriptedPrompts prompts;
    // Two answers are needed: Yes to the button's question, then OK to the message that refuses
    // the change.
    prompts.answerButton(rowkit::Prompts::IdYes);
    prompts.answerButton(rowkit::Prompts::IdOk);
    QVERIFY(f.clickStatus(form, StatusButton::Taeed));
    QCOMPARE(prompts.texts().size(), 2);
    QCOMPARE(f.value(QStringLiteral("SELECT Vaziat FROM tDarkhast WHERE DarkhastSN = ?"), {keyValue(u"8005.101")}).toInt(), 6);
    // After the refusal the screen shows the stored 6 and not the 1 it had read, and the buttons
    // follow that status.
    QCOMPARE(form->CurrentStatus(), 6);
    QCOMPARE(f.enabledButtons(form), QStringList());
}

void TestDarkhastStage::listsFilterDepartmentAndKindApart()
{
    // An approver of (1.101, 1.111) and (2.101, 2.111) sees a request of
    // (1.101, 2.111) in his list, but may not act on it.
    db::Database &d = f.db().main();
    // The user's existing rights are removed first, so that the two pairs below are all he has.
    d.exec(QStringLiteral("DELETE FROM tDastresiDarkhast WHERE UserID = 103"));
    const char *pairs[2][2] = {{"1.101", "1.111"}, {"2.101", "2.111"}};
    // Gives the two right rows their own keys: 8010.101 for the first pair, 8011.101 for the
    // second.
    int serial = 8010;
    for (const auto &p : pairs)
        d.exec(QStringLiteral("INSERT INTO tDastresiDarkhast (DastresiDarkhastSN, UserID, DepID, TKhadamatID,"
                              " TasvibKonandeh, DarkhastType, Res4f) VALUES (?, 103, ?, ?, 1, 1, 23)"),
               {keyValue(QStringLiteral("%1.101").arg(serial++)), keyValue(QString::fromLatin1(p[0])),
                keyValue(QString::fromLatin1(p[1]))});
    testsupport::FixtureRequest crossed{QStringLiteral("8006.101"), Confirmed, 1};
    // Only the kind is changed. The department stays at the fixture's default, so each half
    // matches one of the user's rights but no single right has both.
    crossed.kind = QStringLiteral("2.111");
    f.add(crossed);
    f.loginAs(103);
    auto *form = f.open<frmDarkhastTasvib>(QStringLiteral("8006.101"));
    QVERIFY2(form, "the request of the crossed pair is listed");
    // The list filters department and kind separately, while the roles need both in one right. The
    // request is therefore visible, yet the user has no approve role and no button.
    QCOMPARE(f.enabledButtons(form), QStringList());
    QCOMPARE(form->CurrentRoles().approve, false);
}

void TestDarkhastStage::approvedListShowsOnlyApprovedToOrdinaryUsers()
{
    f.add({QStringLiteral("8007.101"), Approved, 1});
    f.add({QStringLiteral("8008.101"), Confirmed, 1});
    f.loginAs(104);
    auto *form = f.open<frmDarkhastKharidEjra>(QStringLiteral("8007.101"));
    QVERIFY(form);
    // The confirmed request cannot be made current because the list does not hold it, while the
    // approved one was opened just before.
    QVERIFY(!f.makeCurrent(form, QStringLiteral("8008.101")));
    QCOMPARE(form->DataViewDarkhast->AccessRight(), 8);
    QCOMPARE(form->DataViewDarkhastHa->AccessRight(), 8);
    // Edit() is called directly, so the refusal comes from the view itself and not merely from a
    // disabled button.
    QVERIFY(!form->DataViewDarkhastHa->Edit());
    QVERIFY(!form->fraVaziat->isEnabled());
    // This screen has no status buttons at all, so the map is checked for being empty and
    // enabledButtons is not used.
    QCOMPARE(form->statusButtons.size(), 0);
}

void TestDarkhastStage::superUserCorrectsTheStatusOnTheApprovedList()
{
    // The super user sees every status and sets one by hand: no status
    // procedure runs, no signer is recorded.
    f.add({QStringLiteral("8009.101"), Confirmed, 1});
    f.loginAs(104);
    // The user is switched after the login and before the opening, so the screen is set up for the
    // super user. fraVaziat, disabled for user 104 in the test above, is enabled here.
    testsupport::actAs(55);
    auto *form = f.open<frmDarkhastKharidEjra>(QStringLiteral("8009.101"));
    QVERIFY(form);
    QVERIFY(form->fraVaziat->isEnabled());
    CXDataView *header = form->DataViewDarkhast;
    QVERIFY(header->RunCommand(rowkit::cmdEdit));
    header->Fields()(QStringLiteral("Vaziat"))->SetValue(int(Approved));
    QVERIFY(header->RunCommand(rowkit::cmdSave));
    // "4/0" means that the status was changed to approved while TasvibKonandehID stayed empty. The
    // Tasvib button would have recorded its user there.
    QCOMPARE(f.value(QStringLiteral("SELECT Vaziat || '/' || COALESCE(TasvibKonandehID, 0) FROM tDarkhast"
                                  " WHERE DarkhastSN = ?"), {keyValue(u"8009.101")}).toString(),
             QStringLiteral("4/0"));
}

// Follows the dependent fields of a row: the group decides the goods list, and the goods decide
// the unit and whether its box is open. Fields are set by code, but the cells are still opened and
// left, so the screen's handling of entering and leaving takes part.
void TestDarkhastStage::goodsCascadeOfADraftRow()
{
    f.add({QStringLiteral("8011.101"), Drafting, 0});
    f.loginAs(101);
    auto *form = f.open<frmDarkhastMake>(QStringLiteral("8011.101"));
    QVERIFY(form);
    CXDataView *rows = form->DataViewDarkhastHa;
    QVERIFY(rows->RunCommand(rowkit::cmdNew));

    // A chosen group lists the goods of that group the kind allows, and
    // opens the unit.
    rows->Fields()(QStringLiteral("GorooheKalaID"))->SetValue(keyValue(u"11.101"));
    QVERIFY(enterCell(rows, kGroupCell));
    QVERIFY(testsupport::leaveCell(rows->FlexGrid()));
    // Counts the expected goods independently of the screen: those linked to kind 1.111, in group
    // 11.101 and active. The check for more than zero keeps the comparison from passing on two
    // empty lists.
    const int allowed = f.value(QStringLiteral("SELECT COUNT(*) FROM tTKhadamatXKala x JOIN Anbar.aKala k"
                                             " ON k.KalaSN = x.KalaID WHERE x.TKhadamatID = ? AND k.GorooheKalaID = ?"
                                             " AND k.IsActive = 1"),
                              {keyValue(u"1.111"), keyValue(u"11.101")}).toInt();
    QVERIFY(allowed > 0);
    QCOMPARE(form->dbcKalaID->count(), allowed);
    QVERIFY(form->dbcVahedeSanjeshID->isEnabled());

    // A goods whose unit is known fills and locks the unit.
    QVERIFY(enterCell(rows, kGoodsCell));
    // An item's data is the goods' key, which is what the field takes; the visible text is not
    // used.
    const QVariant goods = form->dbcKalaID->itemData(0);
    rows->Fields()(QStringLiteral("KalaID"))->SetValue(goods);
    QVERIFY(testsupport::leaveCell(rows->FlexGrid()));
    const QVariant unit = f.value(QStringLiteral("SELECT VahedeSanjeshID FROM Anbar.aKala WHERE KalaSN = ?"), {goods});
    // Both sides go through Key, so the comparison does not depend on how each variant holds its
    // value.
    QCOMPARE(Key::fromVariantOrZero(rows->Fields()(QStringLiteral("VahedeSanjeshID"))->Value()),
             Key::fromVariantOrZero(unit));
    QVERIFY(!form->dbcVahedeSanjeshID->isEnabled());
    rows->Fields()(QStringLiteral("Tedad"))->SetValue(QVariant::fromValue(Decimal::fromWhole(4)));
    QVERIFY(rows->RunCommand(rowkit::cmdSave));
    const db::RecordSet saved = f.db().main().query(
        QStringLiteral("SELECT GorooheKalaID, KalaID, VahedeSanjeshID FROM tDarkhastHa WHERE DarkhastID = ?"),
        {keyValue(u"8011.101")});
    QCOMPARE(saved.rowCount(), 1);
    QCOMPARE(Key::fromVariantOrZero(saved.value(0, u"KalaID")), Key::fromVariantOrZero(goods));
    QCOMPARE(Key::fromVariantOrZero(saved.value(0, u"VahedeSanjeshID")), Key::fromVariantOrZero(unit));

    // Entering the goods box of a row being edited clears its goods; a group
    // without goods leaves the unit to be chosen.
    QVERIFY(rows->RunCommand(rowkit::cmdEdit));
    QVERIFY(enterCell(rows, kGoodsCell));
    QVERIFY(rowkit::isEmptyValue(rows->Fields()(QStringLiteral("KalaID"))->Value()));
    QVERIFY(testsupport::leaveCell(rows->FlexGrid()));
    // The unit goes with the goods: once the cell is left without a goods, the unit is empty too
    // and its box is open again for a choice by hand.
    QVERIFY(rowkit::isEmptyValue(rows->Fields()(QStringLiteral("VahedeSanjeshID"))->Value()));
    QVERIFY(form->dbcVahedeSanjeshID->isEnabled());
    // Drops the edit, so the goods cleared by merely entering the cell are not written to the
    // saved row.
    QVERIFY(rows->RunCommand(rowkit::cmdAbort));
}

void TestDarkhastStage::goodsRuleOfADraftRow_data()
{
    QTest::addColumn<QString>("pick");   // "goods", "unit by hand", "group only"
    QTest::addColumn<bool>("saved");
    QTest::newRow("goods picked, its unit filled") << "goods" << true;
    QTest::newRow("group only, unit chosen by hand") << "unit by hand" << true;
    QTest::newRow("group only, no unit") << "group only" << false;
}

void TestDarkhastStage::goodsRuleOfADraftRow()
{
    // A drafted row may name only its group and take its unit by hand; a row
    // with neither goods nor unit (what a lost pick in the goods list left)
    // is refused by the goods' caption and nothing is written.
    QFETCH(QString, pick);
    QFETCH(bool, saved);
    f.add({QStringLiteral("8015.101"), Drafting, 0});
    f.loginAs(101);
    auto *form = f.open<frmDarkhastMake>(QStringLiteral("8015.101"));
    QVERIFY(form);
    CXDataView *rows = form->DataViewDarkhastHa;
    rowkit::FieldCollection &fields = rows->Fields();
    QVERIFY(rows->RunCommand(rowkit::cmdNew));
    fields(QStringLiteral("GorooheKalaID"))->SetValue(keyValue(u"11.101"));
    QVERIFY(enterCell(rows, kGroupCell));
    // On to the goods: the group's box left, the goods' entered.
    QVERIFY(enterCell(rows, kGoodsCell));
    // These stay empty unless a branch fills them, and an empty variant reads as the zero key. For
    // "unit by hand" the final comparison thus expects a row stored without a goods.
    QVariant goods, unit;
    if (pick == u"goods") {
        QVERIFY(form->dbcKalaID->count() > 0);
        goods = form->dbcKalaID->itemData(0);
        fields(QStringLiteral("KalaID"))->SetValue(goods);
        unit = f.value(QStringLiteral("SELECT VahedeSanjeshID FROM Anbar.aKala WHERE KalaSN = ?"), {goods});
    }
    QVERIFY(testsupport::leaveCell(rows->FlexGrid()));
    // The unit box is open exactly when no goods was picked; with a goods, the unit is the goods'
    // own and locked.
    QCOMPARE(form->dbcVahedeSanjeshID->isEnabled(), pick != u"goods");
    if (pick == u"unit by hand") {
        QVERIFY(form->dbcVahedeSanjeshID->count() > 0);
        unit = form->dbcVahedeSanjeshID->itemData(0);
        fields(QStringLiteral("VahedeSanjeshID"))->SetValue(unit);
    }
    fields(QStringLiteral("Tedad"))->SetValue(QVariant::fromValue(Decimal::fromWhole(4)));

    ScriptedPrompts prompts;
    // Only the refused save gets an answer queued; for the other rows a prompt of any kind fails
    // the empty text list below.
    if (!saved)
        prompts.answerButton(rowkit::Prompts::IdOk);
    QCOMPARE(rows->RunCommand(rowkit::cmdSave), saved);
    const db::RecordSet stored = f.db().main().query(
        QStringLiteral("SELECT KalaID, VahedeSanjeshID FROM tDarkhastHa WHERE DarkhastID = ?"), {keyValue(u"8015.101")});
    if (!saved) {
        QCOMPARE(prompts.texts(), QStringList{QStringLiteral("كالا وارد نشده است")});
        // The row stays in entry after the refusal, so the user could still add what is missing.
        QCOMPARE(rows->State(), int(rowkit::stNew));
        QCOMPARE(stored.rowCount(), 0);
        return;
    }
    QCOMPARE(prompts.texts(), QStringList());
    QCOMPARE(stored.rowCount(), 1);
    QCOMPARE(Key::fromVariantOrZero(stored.value(0, u"KalaID")), Key::fromVariantOrZero(goods));
    // Guards the next comparison, which would otherwise also pass if both units were missing and
    // read as zero.
    QVERIFY(!Key::fromVariantOrZero(unit).isZero());
    QCOMPARE(stored.key(0, u"VahedeSanjeshID"), Key::fromVariantOrZero(unit));
}

void TestDarkhastStage::goodsPickedInTheRowsGrid_data()
{
    QTest::addColumn<bool>("mouse");
    QTest::newRow("clicked in the open list") << true;
    QTest::newRow("chosen with the arrow key") << false;
}

// Picks the goods through real mouse and key events on the list box, where the other tests set the
// field by code. Both ways pick the second item, so all checks after the pick are shared.
void TestDarkhastStage::goodsPickedInTheRowsGrid()
{
    QFETCH(bool, mouse);
    f.add({QStringLiteral("8013.101"), Drafting, 0});
    f.loginAs(101);
    auto *form = f.open<frmDarkhastMake>(QStringLiteral("8013.101"));
    QVERIFY(form);
    form->activateWindow();
    // Keyboard focus is given only within an active window, and the hasFocus checks below depend
    // on it.
    QVERIFY(QTest::qWaitForWindowActive(form));
    CXDataView *rows = form->DataViewDarkhastHa;
    rowkit::Grid *grid = rows->FlexGrid();
    QVERIFY(rows->RunCommand(rowkit::cmdNew));
    rows->Fields()(QStringLiteral("GorooheKalaID"))->SetValue(keyValue(u"11.101"));
    QVERIFY(enterCell(rows, kGroupCell));
    QVERIFY(testsupport::leaveCell(rows->FlexGrid()));

    // Entering the goods cell opens its list of the group's goods.
    const int goodsColumn = grid->modelColOf(grid->ColIndex(QStringLiteral("aKala_KalaID")));
    QVERIFY(goodsColumn >= 0);
    const QModelIndex cell = grid->model()->index(rows->CurrentRow(), goodsColumn);
    grid->setCurrentIndex(cell);
    grid->edit(cell);
    QComboBox *combo = form->dbcKalaID;
    QCOMPARE(grid->activeEditor(), combo);
    // Focus may arrive only after events are processed, so the check is retried instead of being
    // made once.
    QTRY_VERIFY(combo->hasFocus());
    // The pick is item 1, the second in the list, so one goods would not be enough.
    QVERIFY(combo->count() > 1);

    if (mouse) {
        combo->showPopup();
        QAbstractItemView *list = combo->view();
        QTRY_VERIFY(list->isVisible());
        const QModelIndex item = list->model()->index(1, combo->modelColumn());
        // Scrolling first makes sure that the item's rectangle lies within the visible part of the
        // list; otherwise the click at its centre could miss it.
        list->scrollTo(item);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(item).center());
        QTRY_VERIFY(!list->isVisible());
    } else {
        // Starting from item 0 makes one press of Down land on item 1, the same goods as the mouse
        // picks.
        combo->setCurrentIndex(0);
        QTest::keyClick(combo, Qt::Key_Down);
    }
    QCOMPARE(combo->currentIndex(), 1);
    const Key picked = Key::fromVariantOrZero(combo->itemData(1));
    // The field must hold the pick while the box is still open, before anything else leaves the
    // cell.
    QCOMPARE(Key::fromVariantOrZero(rows->Fields()(QStringLiteral("KalaID"))->Value()), picked);

    // Leaving the cell fills the goods' unit; the row saves with both.
    grid->setFocus(Qt::MouseFocusReason);
    QTRY_VERIFY(!combo->hasFocus());
    const int tedad = grid->modelColOf(grid->ColIndex(QStringLiteral("Tedad")));
    // The quantity goes in as text through the grid's model, the path of a value typed into a
    // cell.
    QVERIFY(grid->model()->setData(grid->model()->index(rows->CurrentRow(), tedad), QStringLiteral("5")));
    ScriptedPrompts prompts;
    QVERIFY(rows->RunCommand(rowkit::cmdSave));
    // The join brings the goods' own unit next to the row's, so one query shows that the unit
    // filled in is the right one.
    const db::RecordSet saved = f.db().main().query(
        QStringLiteral("SELECT r.KalaID, r.VahedeSanjeshID, k.VahedeSanjeshID AS GoodsUnit FROM tDarkhastHa r"
                       " JOIN Anbar.aKala k ON k.KalaSN = r.KalaID WHERE r.DarkhastID = ?"),
        {keyValue(u"8013.101")});
    QCOMPARE(saved.rowCount(), 1);
    QCOMPARE(saved.key(0, u"KalaID"), picked);
    QCOMPARE(saved.key(0, u"VahedeSanjeshID"), saved.key(0, u"GoodsUnit"));

    // Entering the goods cell of the saved row being edited clears its goods.
    QVERIFY(rows->RunCommand(rowkit::cmdEdit));
    const QModelIndex savedCell = grid->model()->index(rows->CurrentRow(), goodsColumn);
    grid->edit(savedCell);
    QTRY_VERIFY(combo->hasFocus());
    QVERIFY(rowkit::isEmptyValue(rows->Fields()(QStringLiteral("KalaID"))->Value()));
    // The open editor is closed before the abort, which then drops the cleared goods.
    grid->cancelEdit();
    QVERIFY(rows->RunCommand(rowkit::cmdAbort));
    QCOMPARE(prompts.texts(), QStringList());
}

void TestDarkhastStage::approvalOffersNoNewRequest()
{
    // An approver who holds every right on the request table, as the super
    // user does: the header's New is still off, and stays off.
    f.add({QStringLiteral("8014.101"), Confirmed, 1});
    f.loginAs(103);
    // Set after the login and before the opening, so that the approver's screen is set up with
    // full rights.
    gIsSuperUser = true;
    auto *form = f.open<frmDarkhastTasvib>(QStringLiteral("8014.101"));
    QVERIFY(form);
    CXDataView *header = form->DataViewDarkhast;
    // Shows that the right itself does not hold New back: the header has the full 15, so what
    // turns New off below must be the screen.
    QCOMPARE(header->AccessRight(), 15);
    auto *newButton = form->picCommands->findChild<QToolButton *>(QStringLiteral("cmdNew"));
    QVERIFY(newButton);
    const int requests = f.value(QStringLiteral("SELECT COUNT(*) FROM tDarkhast")).toInt();
    // True if even one of the four is on, so !offered() means that New is off both as a command
    // and as a button, and that Edit and Delete are off as well.
    const auto offered = [&] {
        return header->CommandEnabled(rowkit::cmdNew) || newButton->isEnabled() || header->CommandEnabled(rowkit::cmdEdit)
               || header->CommandEnabled(rowkit::cmdDelete);
    };
    QVERIFY(!offered());
    // New is tried both ways, by a click on its button and by running the command. The header must
    // stay in browse, and the request count taken above is compared again at the end.
    QTest::mouseClick(newButton, Qt::LeftButton);
    QVERIFY(!header->RunCommand(rowkit::cmdNew));
    QCOMPARE(header->State(), int(rowkit::stBrowse));

    // Approving the request does not bring it back.
    ScriptedPrompts prompts;
    prompts.answerButton(rowkit::Prompts::IdYes);
    QVERIFY(f.clickStatus(form, StatusButton::Tasvib));
    QCOMPARE(form->CurrentStatus(), int(Approved));
    QVERIFY(!offered());
    QCOMPARE(f.value(QStringLiteral("SELECT COUNT(*) FROM tDarkhast")).toInt(), requests);
}

void TestDarkhastStage::rowsBarPrintsTheRequest()
{
    f.add({QStringLiteral("8012.101"), Approved, 2});
    f.loginAs(104);
    // The unit the main window selects after the login.
    gKelvandarSN = key(u"1.101");
    ScriptedPrompts prompts;
    auto *form = f.open<frmDarkhastKharidEjra>(QStringLiteral("8012.101"));
    QVERIFY(form);
    // Counts the open report windows by the end of their class name, which also matches a name
    // with a namespace in front and needs no header of that class.
    const auto windows = [] {
        int n = 0;
        for (QWidget *w : QApplication::allWidgets())
            n += QString::fromLatin1(w->metaObject()->className()).endsWith(u"ReportWindow") ? 1 : 0;
        return n;
    };
    // Comparing with an earlier count keeps the check right even if such a window already exists.
    const int before = windows();
    QVERIFY(form->DataViewDarkhastHa->RunCommand(rowkit::cmdPrint));
    QCOMPARE(windows(), before + 1);
    QCOMPARE(prompts.texts(), QStringList());
    // The global outlives the test, so it is put back to an empty key for the tests that follow.
    gKelvandarSN = Key();
    // deleteLater only schedules the deletion, so the pointers in the list stay valid while the
    // loop runs.
    for (QWidget *w : QApplication::allWidgets())
        if (QString::fromLatin1(w->metaObject()->className()).endsWith(u"ReportWindow"))
            w->deleteLater();
}

// The approval screen and the approved list carry the same caption, so the form's name is what
// tells those two rows apart.
void TestDarkhastStage::menuOpensTheScreens_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("form");
    QTest::addColumn<QString>("caption");
    QTest::newRow("drafting") << "mnuDarkhastMake" << "frmDarkhastMake" << "تنظيم درخواست خريد كالا";
    QTest::newRow("confirmation") << "mnuDarkhastTaeed" << "frmDarkhastTaeed" << "تاييد درخواست خريد كالا";
    QTest::newRow("approval") << "mnuDarkhastTasvib" << "frmDarkhastTasvib" << "تصويب درخواست خريد كالا";
    QTest::newRow("approved list") << "mnuDarkhastEjra" << "frmDarkhastKharidEjra" << "تصويب درخواست خريد كالا";
    QTest::newRow("requester rights") << "mnuDastresiDarkhast" << "frmDastresiDarkhast" << "فرم دسترسي درخواست كنندگان";
}

void TestDarkhastStage::menuOpensTheScreens()
{
    QFETCH(QString, item);
    QFETCH(QString, form);
    QFETCH(QString, caption);
    f.loginAs(102);
    QMdiArea area;
    area.show();
    // Opens the screen by its menu item's name, as the menu would, inside an MDI area that belongs
    // to the test.
    QWidget *screen = ScreenRegistry::open(item, &area);
    QVERIFY(screen);
    QCOMPARE(screen->objectName(), form);
    QCOMPARE(screen->windowTitle(), caption);
    // For a screen that is no request stage the cast gives null and these checks are skipped. A
    // stage opened from the menu starts with a zero curDrakhastSN, since no request was passed to
    // it.
    if (auto *stage = qobject_cast<frmDarkhastStage *>(screen)) {
        QVERIFY(stage->curDrakhastSN.isZero());
        QVERIFY(stage->DataViewTKhadamat);
    }
    area.closeAllSubWindows();
}


// The purchase and warehouse request screens show their status buttons in
// one order, from the right: back to drafting, sent, confirm, approve,
// cancel.
void TestDarkhastStage::statusBarsShareOneOrder_data()
{
    QTest::addColumn<QString>("screen");
    QTest::addColumn<QStringList>("captions");
    // The drafting screens show all five buttons, the confirming ones only the last three. The
    // captions are written in the order they are read from the right.
    const QStringList all{"تنظيم", "تنظيم شد", "تاييد", "تصويب", "ابطال"};
    const QStringList later{"تاييد", "تصويب", "ابطال"};
    QTest::newRow("purchase drafting") << "purchase make" << all;
    QTest::newRow("purchase confirming") << "purchase confirm" << later;
    QTest::newRow("warehouse drafting") << "warehouse make" << all;
    QTest::newRow("warehouse confirming") << "warehouse confirm" << later;
}

void TestDarkhastStage::statusBarsShareOneOrder()
{
    QFETCH(QString, screen);
    QFETCH(QStringList, captions);
    f.loginAs(101);
    frmDarkhastStage *form = nullptr;
    if (screen == u"purchase make")
        form = f.open<frmDarkhastMake>(QString());
    else if (screen == u"purchase confirm")
        form = f.open<frmDarkhastTaeed>(QString());
    else if (screen == u"warehouse make")
        form = f.open<frmDarkhastKalaMake_>(QString());
    else
        form = f.open<frmDarkhastKalaTaeed>(QString());
    QVERIFY(form);
    form->sstParent->setCurrentIndex(0);   // the tab of the request and its buttons
    // The buttons as the user reads them, from the right.
    const auto fromTheRight = [form] {
        // The map's values come in the order of its keys, which says nothing about the layout, so
        // they are sorted by position.
        QList<QPushButton *> buttons = form->statusButtons.values();
        // Sorts by right edge, largest x first, with both edges mapped to the form so that buttons
        // in different containers can be compared. Edges at 400 and 300 put the button at 400
        // first.
        std::sort(buttons.begin(), buttons.end(), [form](QPushButton *a, QPushButton *b) {
            return a->mapTo(form, QPoint(a->width(), 0)).x() > b->mapTo(form, QPoint(b->width(), 0)).x();
        });
        QStringList texts;
        for (QPushButton *b : buttons)
            texts << b->text();
        return texts;
    };
    // The layout may settle only after some events, so the order is read anew until it matches or
    // the time runs out.
    QTRY_COMPARE(fromTheRight(), captions);
}

// Supplies main() with a QApplication, which the widgets need. The moc file included after it is
// required because the Q_OBJECT class is declared in a source file and not in a header.
QTEST_MAIN(TestDarkhastStage)
#include "tst_darkhaststage.moc"
