// The delivery screen driven offscreen by demo users: the lists (kinds and
// departments with requests from the warehouse, approved requests alone,
// their rows with what was issued and the stock of goods and group), the
// openers' narrowing and the date bound; who sees the delivery buttons and
// whether they are usable; marking a request delivered and taking the mark
// back; a refusal for a request the user may not mark, even with the
// buttons left usable by the previous one; the stock columns keep the date
// the screen opened on after midnight.

#include "support/RequestStageFixture.h"
#include "support/ScriptedPrompts.h"
#include "support/TestDb.h"

#include "db/Decimal.h"
#include "db/WarehouseStock.h"
#include "db/neighbours/Anbar/TransactionKinds.h"
#include "framework/CXViewer.h"
#include "framework/Date_Module.h"
#include "framework/RegistrySettings.h"
#include "platform/os/Clock.h"
#include "platform/rowkit/Grid.h"
#include "platform/rowkit/Prompts.h"
#include "reports/ReportWindow.h"
#include "requests/RequestRules.h"
#include "warehouse_requests/screens/frmDarkhastTahvil.h"

#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

using testsupport::ScriptedPrompts;

namespace {

// Literals in this test have to be valid keys, as the parse result is unwrapped without a check.
QVariant kv(QStringView text)
{
    return QVariant::fromValue(Key::parse(text).value());
}

// The two texts the TahSt column of the request list can show here. They are compared literally,
// so a changed wording on the screen must be changed here too.
const QString kDelivered = QStringLiteral("تحويل شد");
const QString kNotDelivered = QStringLiteral("تحويل نشده");

// This test's own request from the warehouse, approved today in 1.101: a row
// naming group 13 only, and a closed row of the group's first goods.
const QString kOwn = QStringLiteral("7901.999");

// The goods stock the rows list shows (the own request has one goods row).
Decimal goodsStockShown(frmDarkhastTahvil *form)
{
    // Returns the first stock that is not NULL, skipping the row that names a group only. The -1
    // means that no row shows a goods stock, which keeps it apart from a real stock of zero. Grid
    // rows count from 1 here because row 0 is the heading.
    CXViewer *rows = form->ViewerDarkhastHa;
    for (int r = 1; r <= rows->DataRows(); ++r)
        if (!rows->FieldValue(QStringLiteral("MojoodiKala"), r).isNull())
            return Decimal::fromVariantOrZero(rows->FieldValue(QStringLiteral("MojoodiKala"), r));
    return Decimal::fromWhole(-1);
}

} // namespace

// The functions share one database and one stored setting. init() empties the stored date bound
// before each of them, cleanup() deletes the screens and restores the clock, and changes to the
// tables are undone by the function that made them.
class TestWarehouseDelivery : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();
    void requestsAndRows();
    void openersNarrowTheLists_data();
    void openersNarrowTheLists();
    void dateBound();
    void buttons_data();
    void buttons();
    void markAndTakeBack();
    void refusedOnARequestHeMayNotMark();
    void stockKeepsTheOpeningDate();
    void printsTheCurrentRequest();

private:
    frmDarkhastTahvil *open(int user, const QVariantMap &members = {});
    bool selectRow(CXViewer *viewer, const QString &column, const QVariant &key);
    QStringList requestNumbers(frmDarkhastTahvil *form);
    QVariant res4f(const QString &request);
    QString demoApproved(const QString &department);
    QStringList approvedOf(const QString &kind, const QString &department);
    testsupport::RequestStageFixture f;
    // Holds the screens made by open(), more than one in some tests. The guarded pointers turn
    // null if a screen is destroyed earlier, so it is not deleted twice.
    QList<QPointer<frmDarkhastTahvil>> m_forms;
    // Key of the goods in the own request's closed row. It is filled once in initTestCase and used
    // again for the expected stock and for the receipt of the midnight test.
    QVariant m_goods;
};

void TestWarehouseDelivery::initTestCase()
{
    testsupport::RequestStageFixture::initTestCase(QStringLiteral("tst_warehousedelivery"));
    f.init();
    db::Database &d = f.db().main();
    // Takes the active goods with the lowest code in group 13.101, so the test depends on no
    // particular goods key, only on the group having an active one.
    m_goods = d.scalar(QStringLiteral("SELECT KalaSN FROM Anbar.aKala WHERE GorooheKalaID = ? AND IsActive = 1"
                                      " ORDER BY KalaCode LIMIT 1"),
                       {kv(u"13.101")});
    // Type 2 with status 4 is an approved request from the warehouse. Res4f is not given, so the
    // request starts without a delivery mark.
    d.exec(QStringLiteral("INSERT INTO tDarkhast (DarkhastSN, DarkhastNO, DarkhastType, TKhadamatID, DepID, Date,"
                          " DarkhastKonandehID, Vaziat) VALUES (?, ?, 2, ?, ?, ?, 101, 4)"),
           {kv(kOwn), 9907901, kv(u"1.111"), kv(u"1.101"), f.today()});
    const QString rows =
        QStringLiteral("INSERT INTO tDarkhastHa (DarkhastHaSN, DarkhastID, Radif, GorooheKalaID, KalaID,"
                       " Tedad, TedadTasvib, TavaghofeSefaresh) VALUES (?, ?, ?, ?, ?, ?, ?, ?)");
    // KalaID is NULL, so this row can show the stock of its group but none of goods. Its last
    // value, 0, leaves it open.
    d.exec(rows, {kv(u"79011.999"), kv(kOwn), 1, kv(u"13.101"), QVariant(), 5, 5, 0});
    // 7 were asked for and 6 approved. The unequal numbers let requestsAndRows tell the approved
    // quantity from the requested one.
    d.exec(rows, {kv(u"79012.999"), kv(kOwn), 2, kv(u"13.101"), m_goods, 7, 6, 1});
    // 103 (an approver) delivers kind 1.111 in 1.101 only.
    d.exec(QStringLiteral("INSERT INTO tDastresiDarkhast (DastresiDarkhastSN, UserID, TKhadamatID, DepID, res1f,"
                          " DarkhastType, Res4f) VALUES (?, 103, ?, ?, 1, 2, 23)"),
           {kv(u"1.997"), kv(u"1.111"), kv(u"1.101")});
}

void TestWarehouseDelivery::cleanupTestCase()
{
    f.cleanup();
    testsupport::RequestStageFixture::cleanupTestCase();
}

void TestWarehouseDelivery::init()
{
    // A new screen starts from the stored bound. Left over from dateBound, it would hide the older
    // demo requests from the tests that follow.
    RegistrySettings::SaveSetting(QStringLiteral("Setting"), QStringLiteral("frmDarkhastTahvil"), QString());
}

void TestWarehouseDelivery::cleanup()
{
    // Runs after a failed check as well, so neither an open screen nor the false clock of the
    // midnight test reaches the next function. Deleting a null pointer does nothing.
    for (const QPointer<frmDarkhastTahvil> &form : std::as_const(m_forms))
        delete form.data();
    m_forms.clear();
    os::Clock::setFakeNow({});
}

frmDarkhastTahvil *TestWarehouseDelivery::open(int user, const QVariantMap &members)
{
    // The login comes before the screen is made, because what it lists and which buttons it offers
    // depend on the user.
    f.loginAs(user);
    auto *form = new frmDarkhastTahvil;
    m_forms << form;
    // The kind of the demo's requests from the warehouse unless told.
    form->setProperty("curTKhadamatSN", kv(u"1.111"));
    // Set after the default kind, so an opener can override it, and before show(), as the menu
    // does by setting the members first. Names must match declared properties: setProperty on an
    // unknown name merely adds a dynamic property to the object.
    for (auto it = members.cbegin(); it != members.cend(); ++it)
        form->setProperty(qPrintable(it.key()), it.value());
    form->show();
    return form;
}

// Compares both sides as keys, so it does not matter in which form the list holds the value. On
// success the row becomes current, and the dependent lists follow. When nothing matches, the
// selection stays as it was and the caller gets false.
bool TestWarehouseDelivery::selectRow(CXViewer *viewer, const QString &column, const QVariant &key)
{
    rowkit::Grid *g = viewer->Grid();
    for (int r = g->FixedRows(); r < g->Rows(); ++r)
        if (Key::fromVariantOrZero(viewer->FieldValue(column, r)) == Key::fromVariantOrZero(key)) {
            g->SetRow(r);
            return true;
        }
    return false;
}

// Despite the name it collects the DarkhastSN keys in list order, the same form approvedOf()
// returns, so the two can be compared directly.
QStringList TestWarehouseDelivery::requestNumbers(frmDarkhastTahvil *form)
{
    QStringList numbers;
    rowkit::Grid *g = form->ViewerDarkhast->Grid();
    for (int r = g->FixedRows(); r < g->Rows(); ++r)
        numbers << Key::fromVariantOrZero(form->ViewerDarkhast->FieldValue(QStringLiteral("DarkhastSN"), r)).toString();
    return numbers;
}

// Reads the mark from the table and not from the list, so a test can tell what was stored from
// what the screen shows.
QVariant TestWarehouseDelivery::res4f(const QString &request)
{
    return f.value(QStringLiteral("SELECT Res4f FROM tDarkhast WHERE DarkhastSN = ?"), {kv(request)});
}

// The approved demo request with the smallest key, which need not be the first one listed, since
// the list is ordered by date and number. The own request is left out, and without any match the
// result is the text of the zero key.
QString TestWarehouseDelivery::demoApproved(const QString &department)
{
    return Key::fromVariantOrZero(f.value(QStringLiteral("SELECT MIN(DarkhastSN) FROM tDarkhast WHERE DarkhastType = 2"
                                                         " AND Vaziat = 4 AND DepID = ? AND DarkhastSN <> ?"),
                                          {kv(department), kv(kOwn)}))
        .toString();
}

// The approved requests from the warehouse of a kind and department, in the
// order the screen lists them.
QStringList TestWarehouseDelivery::approvedOf(const QString &kind, const QString &department)
{
    QStringList sns;
    // Delivered requests are included: the mark is not part of the condition, as the delivery
    // screen goes on listing a request after it was marked.
    const db::RecordSet rs = f.db().main().query(
        QStringLiteral("SELECT DarkhastSN FROM tDarkhast WHERE DarkhastType = 2 AND Vaziat = 4 AND TKhadamatID = ?"
                       " AND DepID = ? ORDER BY Date, DarkhastNO"),
        {kv(kind), kv(department)});
    for (int r = 0; r < rs.rowCount(); ++r)
        sns << rs.key(r, u"DarkhastSN").toString();
    return sns;
}

void TestWarehouseDelivery::requestsAndRows()
{
    frmDarkhastTahvil *form = open(105);
    // Selection goes from the top down, kind, then department, then request, because each choice
    // decides what the next list holds.
    QVERIFY(selectRow(form->ViewerTKhadamat, QStringLiteral("TKhadamatSN"), kv(u"1.111")));
    QVERIFY(selectRow(form->ViewerDarkhastDep, QStringLiteral("DepID"), kv(u"1.101")));

    // Approved requests from the warehouse of the kind and department alone.
    const QStringList expected = approvedOf(QStringLiteral("1.111"), QStringLiteral("1.101"));
    // Makes sure the expected list holds the test's own request, so the comparison below cannot
    // pass with two empty lists.
    QVERIFY(expected.contains(kOwn));
    QCOMPARE(requestNumbers(form), expected);

    // The demo's first approved request: its issue notes and what each row
    // had issued in force, whatever the note's state (a void row left out).
    const QString first = demoApproved(QStringLiteral("1.101"));
    QVERIFY(selectRow(form->ViewerDarkhast, QStringLiteral("DarkhastSN"), kv(first)));
    const rowkit::Record head = form->ViewerDarkhast->CurrentRecord();
    QCOMPARE(head.value(u"TahSt").toString(), kNotDelivered);
    QCOMPARE(head.value(u"HavalehNo").toString(),
             db::stock::requestIssueNumbers(f.db().main(), Key::parse(first).value()));
    // A comma means more than one issue note, so the joining of several numbers is covered too.
    QVERIFY(head.value(u"HavalehNo").toString().contains(u','));
    QList<Decimal> issued;
    for (int r = 0; r < form->ViewerDarkhastHa->DataRows(); ++r)
        issued << Decimal::fromVariantOrZero(form->ViewerDarkhastHa->FieldValue(QStringLiteral("SumHavaleh"), r + 1));
    // Sorted because the order of the rows is not what is checked here. The three rows then read
    // 0, 80 and 150, the 0 being a row with nothing issued in force.
    std::sort(issued.begin(), issued.end());
    QCOMPARE(issued, (QList<Decimal>{Decimal(), Decimal::fromWhole(80), Decimal::fromWhole(150)}));

    // The own request: a row of a group alone has no goods stock, only the
    // group's; a closed row says so.
    QVERIFY(selectRow(form->ViewerDarkhast, QStringLiteral("DarkhastSN"), kv(kOwn)));
    CXViewer *rows = form->ViewerDarkhastHa;
    QCOMPARE(rows->DataRows(), 2);
    db::Database &d = f.db().main();
    // Both stocks are computed for the date the form holds, not for the clock's, so they match
    // what the screen asked for.
    const Decimal groupStock = db::stock::groupStock(d, form->todayText(), Key::parse(u"13.101").value());
    const Decimal goodsStock = db::stock::goodsStock(d, form->todayText(), Key::fromVariantOrZero(m_goods));
    // A bit mask: 1 for the row of a group alone, 2 for the row with goods. Only 3 at the end
    // proves that both kinds of row went through the loop.
    int seen = 0;
    for (int r = 1; r <= rows->DataRows(); ++r) {
        QCOMPARE(Decimal::fromVariantOrZero(rows->FieldValue(QStringLiteral("MojoodiGorooh"), r)), groupStock);
        // A missing goods description marks the row that names only a group. The loop tells the
        // rows apart by this, so it does not depend on their order.
        const bool groupOnly = rows->FieldValue(QStringLiteral("KalaDsc"), r).isNull();
        if (groupOnly) {
            QVERIFY(rows->FieldValue(QStringLiteral("MojoodiKala"), r).isNull());
            QCOMPARE(rows->FieldValue(QStringLiteral("VAZ"), r).toString(), QStringLiteral("باز"));
        } else {
            QCOMPARE(Decimal::fromVariantOrZero(rows->FieldValue(QStringLiteral("MojoodiKala"), r)), goodsStock);
            QCOMPARE(rows->FieldValue(QStringLiteral("VAZ"), r).toString(), QStringLiteral("بسته شده"));
            QCOMPARE(Decimal::fromVariantOrZero(rows->FieldValue(QStringLiteral("TedadTasvib"), r)),
                     Decimal::fromWhole(6));
        }
        seen |= groupOnly ? 1 : 2;
    }
    QCOMPARE(seen, 3);
    // A missing value is read as zero by fromVariantOrZero, so with a stock of zero the comparison
    // above could pass on an empty cell. This rules that out.
    QVERIFY(goodsStock != Decimal());
}

void TestWarehouseDelivery::openersNarrowTheLists_data()
{
    QTest::addColumn<QVariantMap>("members");
    QTest::addColumn<int>("kinds");
    QTest::addColumn<int>("departments");
    // The ending of the text picks the kind of check: a key ending in .101 is a department, any
    // other key is the single request expected.
    QTest::addColumn<QString>("request"); // the one request listed; "" none; "*" some
    const QVariant zero = QVariant::fromValue(Key());
    // Zero keys and department 0 mean no narrowing. The zero kind has to be given explicitly, as
    // open() would otherwise set 1.111.
    QTest::newRow("the menu: all") << QVariantMap{{"curDrakhastSN", zero}, {"curTKhadamatSN", zero}, {"intDepID", 0}}
                                   << 2 << 2 << "*";
    QTest::newRow("one department") << QVariantMap{{"intDepID", kv(u"2.101")}} << 1 << 1 << "2.101";
    QTest::newRow("one request") << QVariantMap{{"intDepID", kv(u"1.101")}, {"curDrakhastSN", kv(kOwn)}} << 1 << 1
                                 << kOwn;
    // The department list does not depend on the kind: it still has its two entries while the
    // kinds and requests are empty.
    QTest::newRow("a kind without requests from the warehouse")
        << QVariantMap{{"curTKhadamatSN", kv(u"3.111")}} << 0 << 2 << "";
}

void TestWarehouseDelivery::openersNarrowTheLists()
{
    QFETCH(QVariantMap, members);
    QFETCH(int, kinds);
    QFETCH(int, departments);
    QFETCH(QString, request);
    frmDarkhastTahvil *form = open(105, members);
    QCOMPARE(form->ViewerTKhadamat->DataRows(), kinds);
    QCOMPARE(form->ViewerDarkhastDep->DataRows(), departments);
    const QStringList listed = requestNumbers(form);
    // With no current request there is nothing to mark, so the rows are empty and both buttons are
    // hidden, even though user 105 is a deliverer.
    if (request.isEmpty()) {
        QVERIFY(listed.isEmpty());
        QCOMPARE(form->ViewerDarkhastHa->DataRows(), 0);
        QVERIFY(!form->cmdTaeed->isVisible());
        QVERIFY(!form->cmdRet->isVisible());
    } else if (request == u"*") {
        QVERIFY(!listed.isEmpty());
    } else if (request.endsWith(u".101")) {
        // The department's approved requests of the kind shown.
        const QString kind =
            Key::fromVariantOrZero(form->ViewerTKhadamat->CurrentRecord().value(u"TKhadamatSN")).toString();
        QCOMPARE(listed, approvedOf(kind, request));
        // Shows that the expected list is not empty, which the comparison above would not notice
        // by itself.
        QVERIFY(listed.contains(demoApproved(request)));
    } else {
        QCOMPARE(listed, QStringList{request});
    }
}

void TestWarehouseDelivery::dateBound()
{
    frmDarkhastTahvil *form = open(105, {{"intDepID", kv(u"1.101")}});
    const QStringList all = requestNumbers(form);
    // With one request to begin with, narrowing to one would prove nothing.
    QVERIFY(all.size() > 1);
    QVERIFY(all.contains(kOwn));
    // From today on: only the own request, drafted today; the bound is kept.
    const QString today = Date_Module::TodayShamsi(QStringLiteral("LONG"));
    form->txtFilter->setText(today);
    form->cmdFilter->click();
    QCOMPARE(requestNumbers(form), QStringList{kOwn});
    // The bound is stored when the filter is applied, not when the screen closes: the form is
    // still open here.
    QCOMPARE(RegistrySettings::GetSetting(QStringLiteral("Setting"), QStringLiteral("frmDarkhastTahvil")), today);
    // An impossible date is refused and changes nothing.
    form->txtFilter->setText(QStringLiteral("1405/13/40"));
    {
        // The scripted prompts live only within this block. One prompt, answered with OK, is
        // expected for month 13 and day 40.
        ScriptedPrompts prompts;
        prompts.answerButton(rowkit::Prompts::IdOk);
        form->cmdFilter->click();
        QCOMPARE(prompts.prompts().size(), 1);
    }
    QCOMPARE(requestNumbers(form), QStringList{kOwn});
    QCOMPARE(RegistrySettings::GetSetting(QStringLiteral("Setting"), QStringLiteral("frmDarkhastTahvil")), today);
    // A new screen starts from the kept bound.
    frmDarkhastTahvil *again = open(105, {{"intDepID", kv(u"1.101")}});
    QCOMPARE(requestNumbers(again), QStringList{kOwn});
}

void TestWarehouseDelivery::buttons_data()
{
    QTest::addColumn<int>("user");
    QTest::addColumn<QString>("site"); // Tahvilazanbar
    QTest::addColumn<bool>("visible");
    QTest::addColumn<bool>("enabled");
    QTest::newRow("deliverer") << 105 << "T" << true << true;
    // Having a rights row decides whether the buttons are seen, and the delivery flag in it
    // whether they can be used.
    QTest::newRow("rights row without the delivery flag") << 102 << "T" << true << false;
    // The last value is not compared for hidden buttons, so it carries no meaning in this row and
    // the next.
    QTest::newRow("no rights row") << 107 << "T" << false << false;
    QTest::newRow("site without delivery marks") << 105 << "N" << false << false;
}

void TestWarehouseDelivery::buttons()
{
    QFETCH(int, user);
    QFETCH(QString, site);
    QFETCH(bool, visible);
    QFETCH(bool, enabled);
    db::Database &d = f.db().main();
    const QString update = QStringLiteral("UPDATE Preferences SET PrefVarCharValue = ? WHERE PreferenceKey = ?");
    // Expecting one changed row proves that the preference exists. Otherwise the "N" case would
    // silently run on whatever the site had.
    QCOMPARE(d.exec(update, {site, QStringLiteral("Tahvilazanbar")}), 1);
    frmDarkhastTahvil *form = open(user, {{"intDepID", kv(u"1.101")}, {"curDrakhastSN", kv(kOwn)}});
    // Put back before the first comparison, because a failed QCOMPARE leaves the function at once
    // and the next tests need "T". The screen has to have read the preference while opening for
    // this order to work.
    d.exec(update, {QStringLiteral("T"), QStringLiteral("Tahvilazanbar")});
    QCOMPARE(form->ViewerDarkhast->DataRows(), 1);
    QCOMPARE(form->cmdTaeed->isVisible(), visible);
    QCOMPARE(form->cmdRet->isVisible(), visible);
    if (visible) {
        QCOMPARE(form->cmdTaeed->isEnabled(), enabled);
        QCOMPARE(form->cmdRet->isEnabled(), enabled);
    }
}

void TestWarehouseDelivery::markAndTakeBack()
{
    frmDarkhastTahvil *form = open(105, {{"intDepID", kv(u"1.101")}});
    const QString first = demoApproved(QStringLiteral("1.101"));
    QVERIFY(selectRow(form->ViewerDarkhast, QStringLiteral("DarkhastSN"), kv(first)));
    QVERIFY(form->cmdTaeed->isVisible() && form->cmdTaeed->isEnabled());
    // Remembered so that the check after marking can tell whether the reload lost the request's
    // rows.
    const int rows = form->ViewerDarkhastHa->DataRows();
    {
        ScriptedPrompts prompts;
        // First the question is answered with No, and the mark must stay off. The same click
        // answered with Yes follows further down.
        prompts.answerButton(rowkit::Prompts::IdNo);
        form->cmdTaeed->click();
        QCOMPARE(prompts.prompts().size(), 1);
        const rowkit::Prompts::Prompt &asked = prompts.prompts().first();
        QCOMPARE(asked.text, QStringLiteral("آيا درخواست تحويل شود؟"));
        QCOMPARE(asked.title, QStringLiteral("تحويل درخواست"));
        // The second button is the default, so pressing Enter by habit does not mark the request.
        QVERIFY(asked.flags & rowkit::Prompts::DefaultButton2);
    }
    QVERIFY(res4f(first).toString() != u"5");
    {
        ScriptedPrompts prompts;
        prompts.answerButton(rowkit::Prompts::IdYes);
        form->cmdTaeed->click();
    }
    QCOMPARE(res4f(first).toString(), QStringLiteral("5"));
    // The list shows the mark at the same request, its rows still there, and
    // the buttons stay usable to take it back.
    QCOMPARE(Key::fromVariantOrZero(form->ViewerDarkhast->CurrentRecord().value(u"DarkhastSN")).toString(), first);
    QCOMPARE(form->ViewerDarkhast->CurrentRecord().value(u"TahSt").toString(), kDelivered);
    QCOMPARE(form->ViewerDarkhastHa->DataRows(), rows);
    QVERIFY(form->cmdRet->isVisible() && form->cmdRet->isEnabled());
    {
        // No answer is prepared, as taking the mark back is expected to ask nothing.
        ScriptedPrompts prompts; // no question
        form->cmdRet->click();
    }
    // Taking the mark back leaves NULL and not an empty text, the same state as before the request
    // was ever marked.
    QVERIFY(res4f(first).isNull());
    QCOMPARE(form->ViewerDarkhast->CurrentRecord().value(u"TahSt").toString(), kNotDelivered);
    // The delivery mark is kept apart from the status: after marking and taking back, the request
    // is still approved (4).
    QCOMPARE(f.value(QStringLiteral("SELECT Vaziat FROM tDarkhast WHERE DarkhastSN = ?"), {kv(first)}).toInt(), 4);
}

void TestWarehouseDelivery::refusedOnARequestHeMayNotMark()
{
    // 103 delivers in 1.101 alone; the first request listed in 2.101 is
    // delivered.
    const QString other = approvedOf(QStringLiteral("1.111"), QStringLiteral("2.101")).value(0);
    db::Database &d = f.db().main();
    // Marked directly in the table, since user 103 could not do it on the screen. It gives the
    // take-back something to refuse.
    d.exec(QStringLiteral("UPDATE tDarkhast SET Res4f = '5' WHERE DarkhastSN = ?"), {kv(other)});
    frmDarkhastTahvil *form = open(103);
    QVERIFY(selectRow(form->ViewerDarkhastDep, QStringLiteral("DepID"), kv(u"1.101")));
    QVERIFY(selectRow(form->ViewerDarkhast, QStringLiteral("DarkhastSN"), kv(kOwn)));
    // Passing over a request he may mark is what makes the buttons usable. They then carry over to
    // the delivered request in 2.101.
    QVERIFY(form->cmdRet->isVisible() && form->cmdRet->isEnabled());
    // The delivered request keeps the buttons as they were...
    QVERIFY(selectRow(form->ViewerDarkhastDep, QStringLiteral("DepID"), kv(u"2.101")));
    QCOMPARE(Key::fromVariantOrZero(form->ViewerDarkhast->CurrentRecord().value(u"DarkhastSN")).toString(), other);
    QVERIFY(form->cmdRet->isVisible() && form->cmdRet->isEnabled());
    // ...but the procedure refuses him, and the screen says so.
    {
        ScriptedPrompts prompts;
        prompts.answerButton(rowkit::Prompts::IdOk);
        form->cmdRet->click();
        // The whole list of texts is compared, so a second message after the refusal would fail as
        // well.
        QCOMPARE(prompts.texts(), QStringList{QStringLiteral("شما مجاز به تحويل اين درخواست نيستيد")});
    }
    // Both the table and the list must be untouched: a refusal changes neither the stored mark nor
    // the text shown.
    QCOMPARE(res4f(other).toString(), QStringLiteral("5"));
    QCOMPARE(form->ViewerDarkhast->CurrentRecord().value(u"TahSt").toString(), kDelivered);
    // The database is shared, so the demo request gets back its unmarked state.
    d.exec(QStringLiteral("UPDATE tDarkhast SET Res4f = NULL WHERE DarkhastSN = ?"), {kv(other)});
}

void TestWarehouseDelivery::stockKeepsTheOpeningDate()
{
    const QDate day = os::Clock::today();
    // Thirty seconds before midnight of the real current day, so the own request, dated at set-up,
    // still lies within the day.
    os::Clock::setFakeNow(QDateTime(day, QTime(23, 59, 30)));
    frmDarkhastTahvil *form = open(105, {{"intDepID", kv(u"1.101")}, {"curDrakhastSN", kv(kOwn)}});
    const QString opened = form->todayText();
    const Decimal before = goodsStockShown(form);

    // After midnight a receipt of the new day comes in: the open screen keeps
    // the day it opened on; a new one counts it.
    os::Clock::setFakeNow(QDateTime(day.addDays(1), QTime(0, 0, 30)));
    const QString tomorrow = Date_Module::TodayShamsi(QStringLiteral("LONG"));
    // The dates are compared as text, which works because their order as text is also their order
    // in time.
    QVERIFY(tomorrow > opened);
    db::Database &d = f.db().main();
    // The receipt is dated on the new day only. A stock up to the opening date must leave it out,
    // and one up to the new day must include it.
    d.exec(QStringLiteral("INSERT INTO Anbar.aSanad (SanadSN, Shomareh, Date, MoaserDate, TarakoneshID, NoeAnbarID,"
                          " AnbarID, TarafeSanadID, Vaziyat) VALUES (?, 99901, ?, ?, ?, ?, ?, ?, 4)"),
           {kv(u"99901.999"), tomorrow, tomorrow, int(warehouse::PurchaseReceipt), kv(u"1.101"), kv(u"1.101"),
            kv(u"1.101")});
    // 40 in and none out, for the same goods as the own request's closed row, whose stock
    // goodsStockShown() reads.
    d.exec(QStringLiteral("INSERT INTO Anbar.aRadifeSanad (RadifeSanadSN, SanadID, KalaID, GoroohekalaID,"
                          " MeghdareVaredeh, MeghdareSadereh) VALUES (?, ?, ?, ?, 40, 0)"),
           {kv(u"99901.999"), kv(u"99901.999"), m_goods, kv(u"13.101")});
    // Refreshing reads the lists again after the clock has moved on, so an unchanged stock shows
    // that the date was kept and not merely that nothing was reloaded.
    form->cmdRefresh->click();
    QCOMPARE(form->todayText(), opened);
    QCOMPARE(goodsStockShown(form), before);
    frmDarkhastTahvil *later = open(105, {{"intDepID", kv(u"1.101")}, {"curDrakhastSN", kv(kOwn)}});
    QCOMPARE(later->todayText(), tomorrow);
    // If no stock had been shown at all, both readings would be -1 and the expected value 39, so
    // the test could not pass on missing cells.
    QCOMPARE(goodsStockShown(later), before + Decimal::fromWhole(40));
    // The document's row is deleted before the document it refers to, and both go so that the
    // stock is as it was for the tests that follow.
    d.exec(QStringLiteral("DELETE FROM Anbar.aRadifeSanad WHERE RadifeSanadSN = ?"), {kv(u"99901.999")});
    d.exec(QStringLiteral("DELETE FROM Anbar.aSanad WHERE SanadSN = ?"), {kv(u"99901.999")});
}

void TestWarehouseDelivery::printsTheCurrentRequest()
{
    frmDarkhastTahvil *form = open(105, {{"intDepID", kv(u"1.101")}, {"curDrakhastSN", kv(kOwn)}});
    // No answers are prepared: printing must ask nothing, and the count below confirms it.
    ScriptedPrompts prompts;
    form->cmdPrint->click();
    QCOMPARE(prompts.prompts().size(), 0);
    reports::ReportWindow *window = nullptr;
    // The print button returns no window, so it is looked for among the application's top-level
    // widgets by its class.
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *r = qobject_cast<reports::ReportWindow *>(w))
            window = r;
    QVERIFY(window);
    QCOMPARE(window->layout().name, QStringLiteral("dsrDarkhastKala_"));
    // The first report parameter is the request's key, which ties the printed page to the current
    // row and not just to the right layout.
    QCOMPARE(Key::fromVariantOrZero(window->DataControl1.parameters.value(0)).toString(), kOwn);
    // The report window is not in m_forms, so cleanup() would not remove it.
    delete window;
}

QTEST_MAIN(TestWarehouseDelivery)
#include "tst_warehousedelivery.moc"
