// The permit screens driven offscreen by the demo users (with the demo's
// rights on the permit screens) on the test's own permit kind and roles:
// the menu items open them; the transfer road (the request
// lookup offers unused transfer requests only, the request's rows copied
// once, confirmation, an approved quantity lowered and never raised above
// the quantity, approval, a row closed, the permit printed by its own name
// and key); the save checks of both drafts; the trust road (the goods groups
// by the rights row's res2f, the goods the sending warehouse holds, the
// project parties); the delete after its question; the earlier permits of
// a row.

#include "support/GridReading.h"
#include "support/MenuScreens.h"
#include "support/PrintedPages.h"
#include "support/RequestStageFixture.h"
#include "support/ScriptedPrompts.h"
#include "support/TestDb.h"
#include "support/UserActions.h"
#include "support/XlsxSheet.h"

#include "db/Decimal.h"
#include "framework/CXDataView.h"
#include "framework/CXViewer.h"
#include "framework/Date_Module.h"
#include "framework/Globals.h"
#include "permits/screens/frmMojavezAmaniEjra.h"
#include "permits/screens/frmMojavezAmaniMake.h"
#include "permits/screens/frmMojavezEnteghalEjra.h"
#include "permits/screens/frmMojavezEnteghalMake.h"
#include "permits/screens/frmMojavezEnteghalTaeed.h"
#include "permits/screens/frmMojavezEnteghalTasvib.h"
#include "permits/screens/frmVMojavezOldV.h"
#include "platform/rowkit/Grid.h"
#include "platform/rowkit/Prompts.h"
#include "reports/CReportMan.h"
#include "reports/ReportWindow.h"
#include "requests/RequestRules.h"

#include <QComboBox>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QtTest>

using testsupport::ScriptedPrompts;
using namespace requests;

namespace {

constexpr int kCompany = 23;
// A kind of the test's own, added by initTestCase. makeCurrent selects it on every screen, which
// keeps the demo's kinds out of the way.
const QString kKind = QStringLiteral("95.111");
const QString kDep = QStringLiteral("1.101");
const QString kOtherDep = QStringLiteral("2.101");
// Warehouses of the test: the requesting and the delivering one of the
// transfer requests, and a trust permit's sending warehouse.
const QString kAsking = QStringLiteral("951.101"), kDelivering = QStringLiteral("952.101"),
              kSending = QStringLiteral("953.101");
// The same text as kAsking, without a clash: this key goes into the goods group table, that one
// into the warehouse table.
const QString kGroup = QStringLiteral("951.101");
// Both goods belong to kGroup, but only the first is entered for kSending in aKalaAnbar. The goods
// lookup of a trust permit must offer the one and leave out the other.
const QString kHeld = QStringLiteral("9511.101"), kNotHeld = QStringLiteral("9512.101");

QVariant kv(QStringView text)
{
    return QVariant::fromValue(Key::parse(text).value());
}
// Brings keys to text before they are compared, so that a value from the database, a combo item
// and a key parsed here can be equal although their variants may hold different types.
QString keyText(const QVariant &v)
{
    return Key::fromVariantOrZero(v).toString();
}

// The keys a box offers, without its empty or zero entry. They are sorted as text, where "10.101"
// comes before "9.101", so a list compared with the result has to be sorted in the same way.
QStringList comboKeys(const QComboBox *box)
{
    QStringList keys;
    for (int i = 0; i < box->count(); ++i)
        if (!keyText(box->itemData(i)).isEmpty() && keyText(box->itemData(i)) != u"0")
            keys << keyText(box->itemData(i));
    keys.sort();
    return keys;
}

} // namespace

// The slots run in the order declared and share one database, in which permits of earlier slots
// remain. Most tests write a permit with addPermit or save one on a screen, log in as the user
// whose turn it is, open the screen through open() and check both the controls and the tables.
class TestPermitScreens : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void menuOpensScreens_data();
    void menuOpensScreens();
    void transferRoad();
    void saveChecks_data();
    void saveChecks();
    void trustRows_data();
    void trustRows();
    void deleteAsks_data();
    void deleteAsks();
    void earlierPermits();
    void approvedLists_data();
    void approvedLists();

private:
    db::Database &db() { return f.db().main(); }
    QVariant value(const QString &sql, const QVariantList &params = {}) { return f.value(sql, params); }
    // Makes the test's kind current, then the permit when given; false
    // when the screen does not list it.
    bool makeCurrent(frmDarkhastStage *form, const QVariant &permit = {});
    // Opens the screen and makes the kind, and the permit if given, current. Null means that the
    // kind or the permit is not in the screen's lists; approvedLists uses this to tell which
    // permits a user sees.
    template<class Form>
    Form *open(const QVariant &permit = {})
    {
        Form *form = f.open<Form>();
        return makeCurrent(form, permit) ? form : nullptr;
    }
    // A transfer request at 4 from kAsking to kDelivering with rows of the
    // given approved quantities (a negative one: a closed row).
    QVariant addRequest(const QList<int> &approved);
    // A permit of the test's kind written directly, with one row of the
    // test's group (10 approved 10) unless `withRow` is false.
    QVariant addPermit(int type, int status, const QVariant &request = {}, bool withRow = true,
                       const QString &dep = kDep);

    // Holds the database, the login and the open screens for all slots; it is initialised and
    // cleaned once for the whole class, not around each test.
    testsupport::RequestStageFixture f;
    // Shared by addRequest and addPermit, so their numbers have gaps, but no key is ever used
    // twice.
    int m_serial = 0;
};

void TestPermitScreens::initTestCase()
{
    testsupport::RequestStageFixture::initTestCase(QStringLiteral("tst_permitscreens"));
    f.init();
    // The screens here work on the test's own permits, numbered from their
    // base's first number, whatever the demo's permits are (and the
    // warehouse's issue notes against those go with them).
    db().exec(QStringLiteral("DELETE FROM Anbar.aRadifeSanad WHERE MojavezHaID IS NOT NULL"));
    // Rows go before the permits that they name, as the issue notes above went before the rows.
    db().exec(QStringLiteral("DELETE FROM tMojavezHa"));
    db().exec(QStringLiteral("DELETE FROM tMojavez"));
    // Without the stored bases the first permit saved on a screen gets the running number 1, which
    // transferRoad expects in its number.
    db().exec(QStringLiteral("DELETE FROM tMojavezNumberBase"));
    db().exec(QStringLiteral("INSERT INTO tTKhadamat (TKhadamatSN, Sharh, Res2f) VALUES (?, ?, 2)"),
              {kv(kKind), QStringLiteral("مجوز آزمايشي")});

    // Roles on the test's kind in company 23: 101 drafts both types (trust
    // permits with every goods group in department 1.101 only), 102
    // confirms, 103 approves.
    struct Role {
        int user, type;
        const QString &dep;
        int draft, confirm, approve, res2f;
    };
    // One user per step, so each screen is tested with a user who holds just that right. User 101
    // has two rows for type 8 that differ in res2f: 1 in kDep and 0 in kOtherDep, the two cases of
    // trustRows.
    const Role roles[] = {
        {101, 9, kDep, 1, 0, 0, 0}, {101, 8, kDep, 1, 0, 0, 1}, {101, 8, kOtherDep, 1, 0, 0, 0},
        {102, 9, kDep, 0, 1, 0, 0}, {102, 8, kDep, 0, 1, 0, 0}, {103, 9, kDep, 0, 0, 1, 0},
        {103, 8, kDep, 0, 0, 1, 0},
    };
    int serial = 0;
    for (const Role &r : roles)
        db().exec(QStringLiteral("INSERT INTO tDastresiDarkhast (DastresiDarkhastSN, UserID, TKhadamatID, DepID,"
                                 " DarkhastKonandeh, TaeedKonandeh, TasvibKonandeh, res2f, Disabled, DarkhastType,"
                                 " Res4f) VALUES (?, ?, ?, ?, ?, ?, ?, ?, 0, ?, ?)"),
                  {kv(QStringLiteral("%1.951").arg(++serial)), r.user, kv(kKind), kv(r.dep), r.draft, r.confirm,
                   r.approve, r.res2f, r.type, kCompany});

    // Warehouses, a goods group with one goods the sending warehouse holds
    // and one it does not.
    const QVariant unit = value(QStringLiteral("SELECT MIN(VahedeSanjeshSN) FROM Anbar.aVahedeSanjesh"));
    // The goods need a unit and a type, but no test looks at them, so the lowest ones present are
    // borrowed.
    const QVariant goodsType = value(QStringLiteral("SELECT MIN(NoeKalaSN) FROM Anbar.aNoeKala"));
    int code = 99950;
    // The values in braces are evaluated from left to right, so the name uses the code just
    // raised: the warehouses get 99951 to 99953.
    for (const QString &w : {kAsking, kDelivering, kSending})
        db().exec(QStringLiteral("INSERT INTO Anbar.aAnbar (AnbarSN, AnbarCode, Dsc) VALUES (?, ?, ?)"),
                  {kv(w), ++code, QStringLiteral("انبار آزمايشي %1").arg(code)});
    db().exec(
        QStringLiteral("INSERT INTO Anbar.aGorooheKala (GorooheKalaSN, GorooheKalaCode, Dsc) VALUES (?, 99951, ?)"),
        {kv(kGroup), QStringLiteral("گروه آزمايشي")});
    // The counter runs on from the warehouses, so the goods get the codes 999599954 and 999599955.
    for (const QString &k : {kHeld, kNotHeld})
        db().exec(
            QStringLiteral("INSERT INTO Anbar.aKala (KalaSN, KalaCode, Dsc, VahedeSanjeshID, GorooheKalaID,"
                           " NoeKalaID) VALUES (?, ?, ?, ?, ?, ?)"),
            {kv(k), 999500000 + ++code, QStringLiteral("كالاي آزمايشي %1").arg(code), unit, kv(kGroup), goodsType});
    db().exec(QStringLiteral("INSERT INTO Anbar.aKalaAnbar (KalaID, AnbarID) VALUES (?, ?)"),
              {kv(kHeld), kv(kSending)});
}

// The reverse of initTestCase: first the fixture object, then what its static part set up.
void TestPermitScreens::cleanupTestCase()
{
    f.cleanup();
    testsupport::RequestStageFixture::cleanupTestCase();
}

// Selects the kind first and only then looks for the permit among the rows of the permit view. A
// missing kind or permit gives false and is no test failure here, because some callers expect it.
bool TestPermitScreens::makeCurrent(frmDarkhastStage *form, const QVariant &permit)
{
    CXDataView *kinds = form->DataViewTKhadamat;
    const int kindRow = kinds->GetKeyRow(kv(kKind));
    if (kindRow < 0)
        return false;
    kinds->Grid()->SetRow(kindRow);
    // Without a permit the screen stays on the test's kind, which is enough for tests that start a
    // new one.
    if (!permit.isValid())
        return true;
    const int row = form->DataViewDarkhast->GetKeyRow(permit);
    if (row < 0)
        return false;
    form->DataViewDarkhast->Grid()->SetRow(row);
    // Reads the key back from the current record, so that true means that the view really stands
    // on the permit, not just that its row was found.
    return keyText(form->DataViewDarkhast->CurrentRecord().value(u"MojavezSN")) == keyText(permit);
}

// The sign carries the closed mark: {5, 0, -3, 7} gives approved 5, 0, 3 and 7, with the third row
// closed. A closed row with nothing approved cannot be written this way.
QVariant TestPermitScreens::addRequest(const QList<int> &approved)
{
    const int n = ++m_serial;
    const QVariant sn = kv(QStringLiteral("%1.952").arg(n));
    db().exec(
        QStringLiteral("INSERT INTO tDarkhast (DarkhastSN, DarkhastNO, DarkhastType, TKhadamatID, DepID, Date,"
                       " DarkhastKonandehID, Vaziat, FAnbarID, TAnbarID) VALUES (?, ?, 3, ?, ?, ?, 101, 4, ?, ?)"),
        {sn, 99520000 + n, kv(u"3.111"), kv(kDep), f.today(), kv(kAsking), kv(kDelivering)});
    int radif = 0;
    for (const int q : approved) {
        ++radif;
        db().exec(
            QStringLiteral("INSERT INTO tDarkhastHa (DarkhastHaSN, DarkhastID, Radif, GorooheKalaID, KalaID, Tedad,"
                           " TedadTasvib, TavaghofeSefaresh) VALUES (?, ?, ?, ?, ?, 20, ?, ?)"),
            {kv(QStringLiteral("%1.953").arg(n * 10 + radif)), sn, radif, kv(kGroup), kv(kHeld),
             QVariant::fromValue(Decimal::fromWhole(q < 0 ? -q : q)), q < 0 ? 1 : 0});
    }
    return sn;
}

// Type 9 gets the two transfer warehouses, type 8 the sending warehouse and the lowest project as
// its party; the columns of the other type stay null. The signers of later steps are not filled
// in, even at status 2 or 4.
QVariant TestPermitScreens::addPermit(int type, int status, const QVariant &request, bool withRow, const QString &dep)
{
    // Permit 7 gets key 7.954 and number 995400007. That is nine digits, while the numbers the
    // screens give out have eight, so the two cannot meet.
    const int n = ++m_serial;
    const QVariant sn = kv(QStringLiteral("%1.954").arg(n));
    db().exec(QStringLiteral("INSERT INTO tMojavez (MojavezSN, MojavezNO, TKhadamatID, Date, DarkhastID, DepID,"
                             " TanzimKonandehID, Vaziat, MojavezType, FAnbarID, TAnbarID, TarafeSanadID)"
                             " VALUES (?, ?, ?, ?, ?, ?, 101, ?, ?, ?, ?, ?)"),
              {sn, QString::number(995400000 + n), kv(kKind), f.today(),
               request.isValid() ? request : QVariant(QMetaType::fromType<QString>()), kv(dep), status, type,
               kv(type == 9 ? kAsking : kSending),
               type == 9 ? kv(kDelivering) : QVariant(QMetaType::fromType<QString>()),
               type == 8 ? value(QStringLiteral("SELECT MIN(TarafeSanadSN) FROM Anbar.aTarafeSanad WHERE IsProjeh = 1"))
                         : QVariant(QMetaType::fromType<QString>())});
    // One row with 10 as quantity and approved quantity. Its goods and group are the same for
    // every permit, which is what lets earlierPermits find one permit from the row of another.
    if (withRow)
        db().exec(QStringLiteral("INSERT INTO tMojavezHa (MojavezHaSN, MojavezID, GorooheKalaID, KalaID, Tedad,"
                                 " TedadTasvib) VALUES (?, ?, ?, ?, 10, 10)"),
                  {kv(QStringLiteral("%1.955").arg(n)), sn, kv(kGroup), kv(kHeld)});
    return sn;
}

void TestPermitScreens::menuOpensScreens_data()
{
    QTest::addColumn<QList<int>>("users");
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("form");
    QTest::addColumn<QString>("caption");
    // The approved lists are for every role but the drafters.
    const QList<int> listRoles{102, 103};
    const struct {
        QList<int> users;
        const char *item, *form;
        const char16_t *caption;
    } cases[] = {
        {{101}, "mnuMojavezEnteghalTanzim", "frmMojavezEnteghalMake", u"تنظيم مجوز انتقال از انبار به انبار"},
        {{102}, "mnuMojavezEnteghalTaeed", "frmMojavezEnteghalTaeed", u"تاييد مجوز انتقال از انبار به انبار"},
        {{103}, "mnuMojavezEnteghalTasvib", "frmMojavezEnteghalTasvib", u"تصويب مجوز انتقال از انبار به انبار"},
        {listRoles, "mnuMojavezEnteghalEjra", "frmMojavezEnteghalEjra", u"مجوز انتقال از انبار به انبار"},
        {{101}, "mnuMojavezTahvilAmaniTanzim", "frmMojavezAmaniMake", u"تنظيم مجوز تحويل اماني"},
        {{102}, "mnuMojavezTahvilAmaniTaeed", "frmMojavezAmaniTaeed", u"تاييد مجوز تحويل اماني"},
        {{103}, "mnuMojavezTahvilAmaniTasvib", "frmMojavezAmaniTasvib", u"تصويب مجوز تحويل اماني"},
        {listRoles, "mnuMojavezTahvilAmaniEjra", "frmMojavezAmaniEjra", u"مجوز تحويل اماني"},
    };
    // The item name is passed through "%s" because addRow takes a printf format.
    for (const auto &c : cases)
        QTest::addRow("%s", c.item) << c.users << QString::fromLatin1(c.item) << QString::fromLatin1(c.form)
                                    << QString::fromUtf16(c.caption);
}

void TestPermitScreens::menuOpensScreens()
{
    QFETCH(QList<int>, users);
    QFETCH(QString, item);
    QFETCH(QString, form);
    QFETCH(QString, caption);
    for (const int user : users) {
        f.loginAs(user);
        // A failed check inside the helper only returns from the helper. Without the test below
        // it, the loop would go on to the next user and the message would not tell which one
        // failed.
        testsupport::checkMenuOpensScreen(item, form, caption);
        if (QTest::currentTestFailed())
            QFAIL(qPrintable(QStringLiteral("user %1").arg(user)));
    }
}

// Follows one permit through three logins: 101 drafts it, 102 confirms it, and 103 lowers a
// quantity, approves it, closes a row and prints. Each part needs the state the one before left,
// so a step moved or left out breaks the rest.
void TestPermitScreens::transferRoad()
{
    // The request's rows: approved 5 (open), 0, 3 (closed), 7 (open).
    const QVariant request = addRequest({5, 0, -3, 7});
    const QVariant unused = addRequest({4});
    // This request already has a permit at status 1; a mere draft is enough to take it out of the
    // lookup.
    const QVariant used = addRequest({4});
    addPermit(9, 1, used);
    // A trust permit without request takes no request out of the lookup.
    addPermit(8, 1);

    f.loginAs(101);
    auto *draft = open<frmMojavezEnteghalMake>();
    QVERIFY(draft);
    CXDataView *header = draft->DataViewDarkhast;
    QVERIFY(header->RunCommand(rowkit::cmdNew));
    const QStringList offered = comboKeys(draft->dbcDarkhast);
    QVERIFY(offered.contains(keyText(request)));
    QVERIFY(offered.contains(keyText(unused)));
    QVERIFY(!offered.contains(keyText(used)));

    // The request brings its warehouse.
    ScriptedPrompts prompts;
    header->Fields()(QStringLiteral("DepID"))->SetValue(kv(kDep));
    header->Fields()(QStringLiteral("DarkhastID"))->SetValue(request);
    // Setting the field alone does not stand for a user's choice; tabbing through the box does,
    // and after that the warehouse has to be filled in.
    QVERIFY(testsupport::tabThrough(draft->dbcDarkhast));
    QCOMPARE(keyText(header->Fields()(QStringLiteral("FAnbarID"))->Value()), kAsking);
    // The request has a delivering warehouse too, but the test enters this one itself.
    header->Fields()(QStringLiteral("TAnbarID"))->SetValue(kv(kDelivering));
    QVERIFY(header->RunCommand(rowkit::cmdSave));
    QCOMPARE(prompts.texts(), QStringList());
    const QVariant permit = value(QStringLiteral("SELECT MojavezSN FROM tMojavez WHERE DarkhastID = ?"), {request});
    // The first number of base year × 1000 + 900 + the department's part (10).
    const qint64 base = f.today().left(4).toInt() % 100 * 1000 + 900 + 10;
    // For a day in 1405 the base is 5 * 1000 + 900 + 10 = 5910, so the text is "59100001/1/101/9":
    // number, status, drafter and type. The running number is 1 because no screen has saved a
    // permit before this.
    QCOMPARE(value(QStringLiteral("SELECT MojavezNO || '/' || Vaziat || '/' || TanzimKonandehID || '/' || MojavezType"
                                  " FROM tMojavez WHERE MojavezSN = ?"),
                   {permit})
                 .toString(),
             QStringLiteral("%1/1/101/9").arg(base * 10000 + 1));

    // The open approved rows come once; the request is then fixed.
    const auto rows = [&] {
        // Reads the rows from the database, not from the grid, ordered by quantity so that the
        // order of insertion does not matter.
        QStringList list;
        const db::RecordSet rs =
            db().query(QStringLiteral("SELECT Tedad, TedadTasvib FROM tMojavezHa WHERE MojavezID = ?"
                                      " ORDER BY Tedad"),
                       {permit});
        for (int i = 0; i < rs.rowCount(); ++i)
            list << rs.decimal(i, u"Tedad").toString() + u'/' + rs.decimal(i, u"TedadTasvib").toString();
        return list;
    };
    QVERIFY(draft->cmdDarjRadif->isEnabled());
    QVERIFY(draft->dbcDarkhast->isEnabled());
    QVERIFY(testsupport::clickNamed(draft, QStringLiteral("cmdDarjRadif")));
    QCOMPARE(rows(), (QStringList{"5/5", "7/7"}));
    // Pressing again must not double the rows. Of the request's four rows, the one with nothing
    // approved and the closed one never come over.
    QVERIFY(testsupport::clickNamed(draft, QStringLiteral("cmdDarjRadif")));
    QCOMPARE(rows(), (QStringList{"5/5", "7/7"}));
    // Once the permit has rows copied from a request, another request would no longer match them,
    // so the box is locked.
    QVERIFY(!draft->dbcDarkhast->isEnabled());
    // A new permit chooses its request again.
    QVERIFY(header->RunCommand(rowkit::cmdNew));
    QVERIFY(draft->dbcDarkhast->isEnabled());
    // Gives up the new permit, so the screen is not left in the middle of an edit when the next
    // user logs in.
    QVERIFY(header->RunCommand(rowkit::cmdAbort));
    QCOMPARE(prompts.texts(), QStringList());

    // Confirmed by the confirmer, on the screen that calls the rows the request's.
    f.loginAs(102);
    auto *confirm = open<frmMojavezEnteghalTaeed>(permit);
    QVERIFY(confirm);
    QCOMPARE(confirm->Frame1->title(), QStringLiteral(" رديفهاي درخواست "));
    QCOMPARE(f.enabledButtons(confirm), QStringList{"cmdTaeed"});
    // The answer is queued before the click, because the question is asked and answered while the
    // click is still being handled.
    prompts.answerButton(rowkit::Prompts::IdYes);
    QVERIFY(f.clickStatus(confirm, StatusButton::Taeed));
    QCOMPARE(prompts.prompts().last().text, QStringLiteral("آيا مجوز تاييد شود ؟"));
    QCOMPARE(
        value(QStringLiteral("SELECT Vaziat || '/' || TaeedKonandehID FROM tMojavez WHERE MojavezSN = ?"), {permit})
            .toString(),
        QStringLiteral("2/102"));

    // The approver lowers an approved quantity, never above the quantity.
    f.loginAs(103);
    auto *approve = open<frmMojavezEnteghalTasvib>(permit);
    QVERIFY(approve);
    QCOMPARE(f.enabledButtons(approve), (QStringList{"cmdEbtal", "cmdTasvib"}));
    CXDataView *lines = approve->DataViewDarkhastHa;
    QVERIFY(!lines->CommandEnabled(rowkit::cmdNew));
    QVERIFY(!lines->CommandEnabled(rowkit::cmdDelete));
    // The test works on whichever row the screen stands on, with quantity 5 or 7, and remembers
    // its key for the later checks.
    const QVariant row = lines->CurrentRecord().value(u"MojavezHaSN");
    const Decimal quantity = Decimal::fromVariantOrZero(lines->CurrentRecord().value(u"Tedad"));
    prompts.clear();
    prompts.answerButton(rowkit::Prompts::IdOk);
    QVERIFY(lines->RunCommand(rowkit::cmdEdit));
    lines->Fields()(QStringLiteral("TedadTasvib"))->SetValue(QVariant::fromValue(quantity + Decimal::fromWhole(1)));
    QVERIFY(!lines->RunCommand(rowkit::cmdSave));
    QCOMPARE(prompts.prompts().size(), 1);
    // The refused save leaves the edit open, so the value is corrected without a new edit command.
    // For a row of 5, the 6 is refused and the 4 is saved.
    lines->Fields()(QStringLiteral("TedadTasvib"))->SetValue(QVariant::fromValue(quantity - Decimal::fromWhole(1)));
    QVERIFY(lines->RunCommand(rowkit::cmdSave));
    QCOMPARE(Decimal::fromVariantOrZero(
                 value(QStringLiteral("SELECT TedadTasvib FROM tMojavezHa WHERE MojavezHaSN = ?"), {row})),
             quantity - Decimal::fromWhole(1));

    // Approved: the rows lock; a row closes once.
    prompts.answerButton(rowkit::Prompts::IdYes);
    QVERIFY(f.clickStatus(approve, StatusButton::Tasvib));
    QCOMPARE(
        value(QStringLiteral("SELECT Vaziat || '/' || TasvibKonandehID FROM tMojavez WHERE MojavezSN = ?"), {permit})
            .toString(),
        QStringLiteral("4/103"));
    // At status 4 quantities can no longer be changed; closing a row is what remains to the
    // approver.
    QVERIFY(!lines->CommandEnabled(rowkit::cmdEdit));
    QVERIFY(approve->cmdCloseDarkhastHa->isEnabled());
    QCOMPARE(approve->cmdCloseDarkhastHa->text(), QStringLiteral("بستن مجوز"));
    prompts.answerButton(rowkit::Prompts::IdYes);
    QVERIFY(testsupport::click(approve, QStringLiteral("بستن مجوز")));
    QCOMPARE(prompts.prompts().last().text, QStringLiteral("آيا اين رديف مجوز بسته شود ؟"));
    // A closed permit row carries 1 in Res1f. The view has to show the new state without being
    // reopened, and the button goes off because the row cannot be closed twice.
    QCOMPARE(value(QStringLiteral("SELECT Res1f FROM tMojavezHa WHERE MojavezHaSN = ?"), {row}).toInt(), 1);
    QCOMPARE(lines->CurrentRecord().text(u"VaziatBaz"), QStringLiteral("بسته"));
    QVERIFY(!approve->cmdCloseDarkhastHa->isEnabled());
    // Covers all prompts since the last clear: each one shown had an answer waiting for it.
    QVERIFY(!prompts.hadUnexpected());

    // The print is the permit's own form, by its report name and key.
    prompts.clear();
    QVERIFY(lines->RunCommand(rowkit::cmdPrint));
    reports::ReportWindow *window = nullptr;
    // The print command hands back no window, so the report is looked for among all widgets of the
    // application.
    for (QWidget *w : QApplication::allWidgets())
        if (auto *r = qobject_cast<reports::ReportWindow *>(w))
            window = r;
    QVERIFY(window);
    // The report runs on after the command has returned. The macro keeps events going while it
    // waits, for at most 10 seconds, and the pages may be read only after that.
    QTRY_VERIFY_WITH_TIMEOUT(!window->isRunning(), 10000);
    QVERIFY2(window->lastError().isEmpty(), qPrintable(window->lastError()));
    // The command was given on the view of the rows, yet the report's first parameter must be the
    // key of the permit, not of the row.
    QCOMPARE(keyText(window->DataControl1.parameters.value(0)), keyText(permit));
    const QStringList printed = testsupport::pageTexts(window->Pages());
    QVERIFY(printed.contains(QString::number(base * 10000 + 1)));
    QCOMPARE(prompts.texts(), QStringList());
    delete window;

    // A used request is offered no more.
    f.loginAs(101);
    auto *next = open<frmMojavezEnteghalMake>();
    QVERIFY(next->DataViewDarkhast->RunCommand(rowkit::cmdNew));
    QVERIFY(!comboKeys(next->dbcDarkhast).contains(keyText(request)));
    QVERIFY(comboKeys(next->dbcDarkhast).contains(keyText(unused)));
    QVERIFY(next->DataViewDarkhast->RunCommand(rowkit::cmdAbort));
}

// Each case lists the titles and the texts of the boxes in order, so the number of entries is also
// the number of boxes. A transfer joins its gaps by line breaks in one box, a trust permit shows a
// box for each gap.
void TestPermitScreens::saveChecks_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("dep");
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to"); // TAnbarID, or the party on trust permits
    QTest::addColumn<bool>("request");
    QTest::addColumn<int>("daysAhead");
    QTest::addColumn<QStringList>("titles");
    QTest::addColumn<QStringList>("texts");
    const QString none;
    // Only a mark that a party is to be chosen: saveChecks tests whether the text is empty and
    // then takes the lowest project from the database.
    const QString party = QStringLiteral("party");
    QTest::newRow("transfer: nothing chosen, one box")
        << 9 << none << none << none << false << 0 << QStringList{"خطاي اپراتور"}
        << QStringList{"واحد صدور مجوز انتخاب نشده است\nانبار تحويل دهنده انتخاب نشده است\nدرخواست انتخاب نشده است"};
    QTest::newRow("transfer: one warehouse on both sides")
        << 9 << kDep << kAsking << kAsking << true << 0 << QStringList{"خطاي اپراتور"}
        << QStringList{"انبار تحويل گيرنده نبايد همان انبار تحويل دهنده باشد"};
    QTest::newRow("transfer: dated tomorrow") << 9 << kDep << kAsking << kDelivering << true << 1 << QStringList{"خطا"}
                                              << QStringList{"تاريخ مجوز از تاريخ روز جلوتر است."};
    QTest::newRow("trust: nothing chosen, a box each")
        << 8 << none << none << none << false << 0 << QStringList{"خطا", "خطا", "خطا"}
        << QStringList{"واحد انتخاب نشده است", "انبار انتخاب نشده است", "طرف سند انتخاب نشده است"};
    QTest::newRow("trust: dated tomorrow") << 8 << kDep << kSending << party << false << 1 << QStringList{"خطا"}
                                           << QStringList{"تاريخ مجوز از تاريخ روز جلوتر است."};
}

void TestPermitScreens::saveChecks()
{
    QFETCH(int, type);
    QFETCH(QString, dep);
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(bool, request);
    QFETCH(int, daysAhead);
    QFETCH(QStringList, titles);
    QFETCH(QStringList, texts);
    f.loginAs(101);
    // The two forms are different types, so one side is cast to the common base; the other then
    // converts by itself.
    frmDarkhastStage *form =
        type == 9 ? static_cast<frmDarkhastStage *>(open<frmMojavezEnteghalMake>()) : open<frmMojavezAmaniMake>();
    QVERIFY(form);
    CXDataView *header = form->DataViewDarkhast;
    QVERIFY(header->RunCommand(rowkit::cmdNew));
    rowkit::FieldCollection &fields = header->Fields();
    const auto set = [&](const char *column, const QVariant &v) { fields(QString::fromLatin1(column))->SetValue(v); };
    const QVariant empty;
    set("DepID", dep.isEmpty() ? empty : kv(dep));
    set("FAnbarID", from.isEmpty() ? empty : kv(from));
    if (type == 9) {
        set("TAnbarID", to.isEmpty() ? empty : kv(to));
        set("DarkhastID", request ? addRequest({1}) : empty);
    } else {
        set("TarafeSanadID",
            to.isEmpty() ? empty
                         : value(QStringLiteral("SELECT MIN(TarafeSanadSN) FROM Anbar.aTarafeSanad"
                                                " WHERE IsProjeh = 1")));
    }
    set("Date", Date_Module::ShamsiAddDays(f.today(), daysAhead, QStringLiteral("LONG")));
    const int before = value(QStringLiteral("SELECT COUNT(*) FROM tMojavez")).toInt();
    ScriptedPrompts prompts;
    // One OK for every box expected. A box too many or too few shows up when the texts are
    // compared.
    for (qsizetype i = 0; i < titles.size(); ++i)
        prompts.answerButton(rowkit::Prompts::IdOk);
    QVERIFY(!header->RunCommand(rowkit::cmdSave));
    QCOMPARE(prompts.texts(), texts);
    QStringList shownTitles;
    for (const rowkit::Prompts::Prompt &p : prompts.prompts())
        shownTitles << p.title;
    QCOMPARE(shownTitles, titles);
    // A refused save must not have written a permit. The count is compared with the one from just
    // before, as permits of other tests are in the table too.
    QCOMPARE(value(QStringLiteral("SELECT COUNT(*) FROM tMojavez")).toInt(), before);
    QVERIFY(header->RunCommand(rowkit::cmdAbort));
}

void TestPermitScreens::trustRows_data()
{
    QTest::addColumn<QString>("dep");
    QTest::addColumn<bool>("allGroups");
    QTest::newRow("rights row with res2f = 1: every group") << kDep << true;
    QTest::newRow("rights row without res2f: no group") << kOtherDep << false;
}

// Saves a trust permit header in the given department and then starts a row, because the groups
// offered depend on the user's rights row for that department. For groups that are allowed it also
// checks the goods offered.
void TestPermitScreens::trustRows()
{
    QFETCH(QString, dep);
    QFETCH(bool, allGroups);
    f.loginAs(101);
    auto *form = open<frmMojavezAmaniMake>();
    QVERIFY(form);
    CXDataView *header = form->DataViewDarkhast;
    QVERIFY(header->RunCommand(rowkit::cmdNew));
    rowkit::FieldCollection &fields = header->Fields();
    // A new trust permit starts with this warehouse; the test replaces it with kSending below,
    // whose goods it knows.
    QCOMPARE(keyText(fields(QStringLiteral("FAnbarID"))->Value()), QStringLiteral("67.101"));
    // Parties are the projects only.
    QCOMPARE(comboKeys(form->headerExtraBoxes.value(QStringLiteral("TarafeSanadID"))).join(u','), [&] {
        QStringList keys;
        const db::RecordSet rs =
            db().query(QStringLiteral("SELECT TarafeSanadSN FROM Anbar.aTarafeSanad WHERE IsProjeh = 1"));
        for (int i = 0; i < rs.rowCount(); ++i)
            keys << keyText(rs.value(i, 0));
        keys.sort();
        return keys.join(u',');
    }());
    fields(QStringLiteral("DepID"))->SetValue(kv(dep));
    fields(QStringLiteral("FAnbarID"))->SetValue(kv(kSending));
    fields(QStringLiteral("TarafeSanadID"))
        ->SetValue(value(QStringLiteral("SELECT MIN(TarafeSanadSN) FROM Anbar.aTarafeSanad WHERE IsProjeh = 1")));
    ScriptedPrompts prompts;
    QVERIFY(header->RunCommand(rowkit::cmdSave));

    CXDataView *lines = form->DataViewDarkhastHa;
    QVERIFY(lines->RunCommand(rowkit::cmdNew));
    const QStringList groups = comboKeys(form->dbcGKalaID);
    // The same user, kind and type in both cases; only the department differs, and with it the
    // res2f of the rights row.
    QCOMPARE(groups.contains(kGroup), allGroups);
    if (allGroups) {
        QCOMPARE(groups.size(), value(QStringLiteral("SELECT COUNT(*) FROM vw_aGorooheKala")).toInt());
        // The goods of the group that the sending warehouse holds.
        lines->Fields()(QStringLiteral("GorooheKalaID"))->SetValue(kv(kGroup));
        rowkit::Grid *grid = lines->FlexGrid();
        // Opening the group's cell and leaving it again acts as the user's choice of a group,
        // after which the goods box has to be filled for that group.
        QVERIFY(testsupport::openCell(grid, lines->CurrentRow(),
                                      testsupport::columnCaption(grid, QStringLiteral("aGorooheKala_GorooheKalaID"))));
        QVERIFY(testsupport::leaveCell(grid));
        // The group has two goods, and kNotHeld must be missing because the sending warehouse does
        // not hold it.
        QCOMPARE(comboKeys(form->dbcKalaID), QStringList{kHeld});
    } else {
        QCOMPARE(groups, QStringList());
    }
    QVERIFY(lines->RunCommand(rowkit::cmdAbort));
    QCOMPARE(prompts.texts(), QStringList());
}

void TestPermitScreens::deleteAsks_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("deleted");
    for (const int type : {8, 9}) {
        QTest::addRow("type %d, answered no", type) << type << int(rowkit::Prompts::IdNo) << false;
        QTest::addRow("type %d, answered yes", type) << type << int(rowkit::Prompts::IdYes) << true;
    }
}

// Deletes a permit at status 1 with one row, once answered no and once yes. Both the header and
// the row are counted afterwards: a yes must leave no row behind, a no must leave both.
void TestPermitScreens::deleteAsks()
{
    QFETCH(int, type);
    QFETCH(int, answer);
    QFETCH(bool, deleted);
    const QVariant permit = addPermit(type, 1);
    f.loginAs(101);
    frmDarkhastStage *form = type == 9 ? static_cast<frmDarkhastStage *>(open<frmMojavezEnteghalMake>(permit))
                                       : open<frmMojavezAmaniMake>(permit);
    QVERIFY(form);
    ScriptedPrompts prompts;
    prompts.answerButton(answer);
    // The command's result is not tested, since what counts is the state of the tables after
    // either answer.
    form->DataViewDarkhast->RunCommand(rowkit::cmdDelete);
    QCOMPARE(prompts.texts(), QStringList{"آيا اين مجوز حذف شود ؟"});
    QCOMPARE(value(QStringLiteral("SELECT COUNT(*) FROM tMojavez WHERE MojavezSN = ?"), {permit}).toInt(),
             deleted ? 0 : 1);
    QCOMPARE(value(QStringLiteral("SELECT COUNT(*) FROM tMojavezHa WHERE MojavezID = ?"), {permit}).toInt(),
             deleted ? 0 : 1);
}

void TestPermitScreens::earlierPermits()
{
    // Two approved transfer permits of the kind, department and group; the
    // approver stands on the second one's row.
    const QVariant earlier = addPermit(9, 4);
    // The permit whose row the approver stands on; the list must leave it out, though it matches
    // in status, kind and group.
    const QVariant shown = addPermit(9, 4);
    const QVariant cancelled = addPermit(9, 6);
    f.loginAs(103);
    auto *form = open<frmMojavezEnteghalTasvib>(shown);
    QVERIFY(form);
    QPushButton *button = form->findChild<QPushButton *>(QStringLiteral("cmdOldMojavez"));
    QVERIFY(button && button->isEnabled());
    QCOMPARE(button->text(), QStringLiteral("مجوزهاي قديم"));
    QVERIFY(testsupport::clickNamed(form, QStringLiteral("cmdOldMojavez")));
    frmVMojavezOldV *list = frmVMojavezOldV::Instance();
    QVERIFY(list);
    QCOMPARE(list->objectName(), QStringLiteral("frmVMojavezOldV"));
    QVERIFY(list->optTasvib->isChecked());
    // Collects the permit numbers the list shows now, starting below the fixed heading rows. It
    // reads the grid on every call, so it can be used again after the filter has changed.
    const auto numbers = [list] {
        QStringList shownNumbers;
        rowkit::Grid *g = list->Viewer->Grid();
        const int c = g->ColIndex(QStringLiteral("MojavezNO"));
        for (int r = g->FixedRows(); r < g->Rows(); ++r)
            shownNumbers << g->TextMatrix(r, c);
        return shownNumbers;
    };
    const auto number = [&](const QVariant &p) {
        return value(QStringLiteral("SELECT MojavezNO FROM tMojavez WHERE MojavezSN = ?"), {p}).toString();
    };
    // Tests for single numbers and not for the whole list, because the permit approved in
    // transferRoad may be listed here as well.
    QVERIFY(numbers().contains(number(earlier)));
    QVERIFY(!numbers().contains(number(shown)));
    QVERIFY(!numbers().contains(number(cancelled)));
    list->optBatel->setChecked(true);
    QVERIFY(testsupport::clickNamedQuietly(list, QStringLiteral("cmdOk")));
    // An exact list is possible because this is the only cancelled permit so far. approvedLists
    // adds more and runs later; moving it ahead of this test would break the comparison.
    QCOMPARE(numbers(), QStringList{number(cancelled)});

    // "EXCEL" writes what the list shows.
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("permits.xlsx"));
    ScriptedPrompts prompts;
    // The file name comes first and the OK after it, in the order in which the export asks for
    // them.
    prompts.answerText(file);
    prompts.answerButton(rowkit::Prompts::IdOk);
    QVERIFY(testsupport::clickNamed(list, QStringLiteral("cmdExcel")));
    bool found = false;
    for (const QStringList &r : testsupport::xlsxRows(file))
        found = found || r.contains(number(cancelled));
    QVERIFY(found);
    list->close();
}

void TestPermitScreens::approvedLists_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<bool>("superUser");
    QTest::addColumn<QList<int>>("listed"); // the statuses listed
    // At status 4 both users see the permit; at 1, 2 and 6 only the super user does.
    for (const int type : {8, 9}) {
        QTest::addRow("type %d: a confirmer reads approved permits", type) << type << false << QList<int>{4};
        QTest::addRow("type %d: the super user keeps every permit", type) << type << true << QList<int>{1, 2, 4, 6};
    }
}

void TestPermitScreens::approvedLists()
{
    QFETCH(int, type);
    QFETCH(bool, superUser);
    QFETCH(QList<int>, listed);
    QMap<int, QVariant> permits;
    for (const int status : {1, 2, 4, 6})
        permits.insert(status, addPermit(type, status));
    // The confirmer, or the confirmer as the super user sees the screen
    // (the super user's own login chooses among his locations).
    f.loginAs(102);
    // Set after the login, so that 102 logs in as an ordinary user and only the screens opened
    // from here on see a super user.
    gIsSuperUser = superUser;
    for (auto it = permits.cbegin(); it != permits.cend(); ++it) {
        frmDarkhastStage *form = type == 9 ? static_cast<frmDarkhastStage *>(open<frmMojavezEnteghalEjra>(it.value()))
                                           : open<frmMojavezAmaniEjra>(it.value());
        // open() gives null for a permit that is not listed, so this checks both directions: those
        // expected are there, and the others are not.
        QCOMPARE(form != nullptr, listed.contains(it.key()));
        if (!form)
            continue;
        QCOMPARE(form->statusButtons.size(), 0);
        QCOMPARE(form->fraVaziat->isEnabled(), superUser);
        // isVisibleTo asks whether the button would show if the form did, so the answer does not
        // depend on the window being on screen.
        QVERIFY(!form->findChild<QRadioButton *>(QStringLiteral("opnVaziyat3"))->isVisibleTo(form));
        QVERIFY(!form->findChild<QRadioButton *>(QStringLiteral("opnVaziyat5"))->isVisibleTo(form));
        QCOMPARE(form->DataViewDarkhast->CommandEnabled(rowkit::cmdEdit), superUser);
        QCOMPARE(form->DataViewDarkhastHa->CommandEnabled(rowkit::cmdNew), superUser);
        QCOMPARE(form->DataViewDarkhastHa->CommandEnabled(rowkit::cmdEdit), superUser);
    }
    // The flag is global and would otherwise carry over to whatever is opened next.
    gIsSuperUser = false;
}

// These tests create real widgets, so a full QApplication is needed, unlike in the rule tests.
QTEST_MAIN(TestPermitScreens)
#include "tst_permitscreens.moc"
