// What waits for whom among the requests, and where it opens: the waiting
// requests by role (confirmer at 1, approver at 2, an approved purchase
// request with an open row, an undelivered request from the warehouse for
// its deliverer; a disabled row, another company, a site without delivery
// marks), the stage screen of each type and status; a confirmer's alert
// lists and tree, whose double click opens the stage screen at the request.

#include "support/RequestStageFixture.h"
#include "support/ScriptedPrompts.h"
#include "support/TestDb.h"
#include "support/UserActions.h"

#include "db/Procedures.h"
#include "framework/CXDataView.h"
#include "framework/CXViewer.h"
#include "framework/Globals.h"
#include "platform/rowkit/Grid.h"
#include "requests/RequestRules.h"
#include "requests/screens/frmDarkhastStage.h"
#include "shell/AlertHost.h"
#include "shell/ScreenRegistry.h"
#include "shell/mdiMain.h"
#include "warehouse_requests/AlertRules.h"
#include "warehouse_requests/screens/frmAlertTree.h"
#include "warehouse_requests/screens/frmAlert_.h"
#include "warehouse_requests/screens/frmDarkhastTahvil.h"

#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTreeWidget>
#include <QtTest>

using namespace requests;
namespace alerts = warehouse_requests::alerts;

namespace {

// The literal must be a well-formed key: the parse result is unwrapped at once, with no branch for
// a text that does not parse.
QVariant kv(QStringView text)
{
    return QVariant::fromValue(Key::parse(text).value());
}

// This test's own requests (fraction .998), kind 1.111 in 1.101 unless said.
struct OwnRequest {
    // One key serves twice: it becomes DarkhastSN of the request and DarkhastHaSN of its single
    // row, so "4.998" names both.
    const char *sn;
    int type, status;
    // The rights rows below are all in 1.101, so a request in another department must stay out of
    // the lists of users 9301 to 9307.
    const char *department;
    const char *res4f; // delivery mark
    bool openRow;      // else its one row is closed
};
// The requests come in contrasting pairs that differ in one respect: 1.998 and 3.998 in
// department, 4.998 and 5.998 in the delivery mark, 6.998 and 7.998 in whether the row is open.
// Changing one value can leave a case without its counterpart.
const OwnRequest kRequests[] = {
    {"1.998", 2, Sent, "1.101", nullptr, true},      {"2.998", 2, Confirmed, "1.101", nullptr, true},
    {"3.998", 2, Sent, "2.101", nullptr, true},      {"4.998", 2, Approved, "1.101", nullptr, true},
    {"5.998", 2, Approved, "1.101", "5", true},      {"6.998", 1, Approved, "1.101", nullptr, true},
    {"7.998", 1, Approved, "1.101", nullptr, false}, {"8.998", 1, Sent, "1.101", nullptr, true},
};

// Rights rows of users 9301.. on kind 1.111 in 1.101.
struct RightsRow {
    // One user has one rights row, so whatever he is shown can be traced to that row alone.
    int user, type;
    // Name of the column set to 1. It is spliced into the INSERT text, so it has to be a real
    // column of tDastresiDarkhast.
    const char *flag;
    int disabled, company;
};
// Users 9301, 9304 and 9305 hold the same right on the same type. Only the disabled flag (9304)
// and the company (9305) differ, which is what makes their empty lists meaningful.
const RightsRow kRights[] = {
    {9301, 2, "TaeedKonandeh", 0, 23}, {9302, 2, "TasvibKonandeh", 0, 23}, {9303, 2, "res1f", 0, 23},
    {9304, 2, "TaeedKonandeh", 1, 23}, {9305, 2, "TaeedKonandeh", 0, 2},   {9306, 1, "TasvibKonandeh", 0, 23},
    {9307, 1, "TaeedKonandeh", 0, 23},
};

} // namespace

// The database is filled once in initTestCase and shared by the test functions. Whatever one of
// them changes, such as a preference or a request's status, it has to put back itself; cleanup
// only closes the main window.
class TestWarehouseAlerts : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void cleanup();
    void waitingByRole_data();
    void waitingByRole();
    void sameAsOneStatement_data();
    void sameAsOneStatement();
    void stageScreens_data();
    void stageScreens();
    void confirmersAlertListsOpenTheScreen();
    void treeOfReferredWork();

private:
    template<class Form>
    Form *openAlert(const QString &name);
    // The requests waiting for `user` of `company`, read on `d` where the
    // site keeps delivery marks ("T") or not ("N").
    db::ProcedureResult waitingFor(db::Database &d, int user, int company, const QString &site);
    testsupport::RequestStageFixture f;
    // Declared after the fixture, so if it still exists when the test object dies it is destroyed
    // before the fixture.
    std::unique_ptr<mdiMain> m_main;
};

// The static set-up runs first, then the fixture instance, and only then is f.db() used for the
// inserts. Requests go in before the rights rows, though neither insert reads the other.
void TestWarehouseAlerts::initTestCase()
{
    testsupport::RequestStageFixture::initTestCase(QStringLiteral("tst_warehousealerts"));
    f.init();
    db::Database &d = f.db().main();
    // Incremented before use, so the eight requests are numbered 9309001 to 9309008.
    int number = 9309000;
    for (const OwnRequest &r : kRequests) {
        // A null res4f is bound as an SQL NULL and not as an empty string, so "no mark" is stored
        // as NULL. The status goes into Vaziat as the enum's number.
        d.exec(QStringLiteral(
                   "INSERT INTO tDarkhast (DarkhastSN, DarkhastNO, DarkhastType, TKhadamatID, DepID, Date,"
                   " DarkhastKonandehID, Vaziat, Res4f, DarkhastKonandehDate) VALUES (?, ?, ?, ?, ?, ?, 101, ?, ?, ?)"),
               {kv(QString::fromLatin1(r.sn)), ++number, r.type, kv(u"1.111"), kv(QString::fromLatin1(r.department)),
                f.today(), r.status, r.res4f ? QVariant(QString::fromLatin1(r.res4f)) : QVariant(), f.today()});
        // TavaghofeSefaresh is 1 on a closed row and 0 on an open one, the inverse of openRow. For
        // 7.998 it is 1, and that keeps this request off the purchase approver's list.
        d.exec(QStringLiteral(
                   "INSERT INTO tDarkhastHa (DarkhastHaSN, DarkhastID, Radif, GorooheKalaID, Tedad, TedadTasvib,"
                   " TavaghofeSefaresh) VALUES (?, ?, 1, ?, 1, 1, ?)"),
               {kv(QString::fromLatin1(r.sn)), kv(QString::fromLatin1(r.sn)), kv(u"13.101"), r.openRow ? 0 : 1});
    }
    // Gives the rights rows the keys 1.996 to 7.996, a fraction apart from the .998 of the
    // requests.
    int serial = 0;
    // A column name cannot be a bound parameter, hence the %1 for the flag. Res4f means something
    // else here than in tDarkhast: in a rights row it holds the company, in a request the delivery
    // mark.
    for (const RightsRow &r : kRights)
        d.exec(QStringLiteral(
                   "INSERT INTO tDastresiDarkhast (DastresiDarkhastSN, UserID, TKhadamatID, DepID, %1, Disabled,"
                   " DarkhastType, Res4f) VALUES (?, ?, ?, ?, 1, ?, ?, ?)")
                   .arg(QString::fromLatin1(r.flag)),
               {kv(QStringLiteral("%1.996").arg(++serial)), r.user, kv(u"1.111"), kv(u"1.101"), r.disabled, r.type,
                r.company});
}

// The reverse of the set-up: the fixture instance is cleaned before the static part is taken down.
void TestWarehouseAlerts::cleanupTestCase()
{
    f.cleanup();
    testsupport::RequestStageFixture::cleanupTestCase();
}

// Qt Test calls this after each test function and after each data row, also when a check failed.
// Functions that open no main window leave the pointer null, and reset() then does nothing.
void TestWarehouseAlerts::cleanup()
{
    m_main.reset();
}

// The preference is written through the main connection, while the session and the procedure call
// belong to `d`. The session has to name the same user that is passed as the parameter, because
// the procedure refuses a list asked for on behalf of another user.
db::ProcedureResult TestWarehouseAlerts::waitingFor(db::Database &d, int user, int company, const QString &site)
{
    db::Database &main = f.db().main();
    const QString setSite = QStringLiteral("UPDATE Preferences SET PrefVarCharValue = ? WHERE PreferenceKey = ?");
    main.exec(setSite, {site, QStringLiteral("Tahvilazanbar")});
    d.setSession({user, company, Key::parse(u"1.111").value()});
    db::ProcedureResult r = db::Procedures::callPositional(d, QStringLiteral("_sp_MSG_New"), {user, company});
    // Put back to "T" whatever the procedure answered: a refusal arrives in r.ok, not as an early
    // exit, so the tests that follow find the site keeping marks.
    main.exec(setSite, {QStringLiteral("T"), QStringLiteral("Tahvilazanbar")});
    return r;
}

void TestWarehouseAlerts::waitingByRole_data()
{
    QTest::addColumn<int>("user");
    QTest::addColumn<int>("company");
    QTest::addColumn<QString>("site");        // Tahvilazanbar
    QTest::addColumn<QStringList>("waiting"); // this test's requests
    // 3.998 is also sent and of type 2, but lies in 2.101, where this user has no rights row.
    QTest::newRow("confirmer: sent, his department") << 9301 << 23 << "T" << QStringList{"1.998"};
    QTest::newRow("approver: confirmed") << 9302 << 23 << "T" << QStringList{"2.998"};
    // 5.998 is approved as well but carries the mark "5", so it no longer waits for the deliverer.
    QTest::newRow("deliverer: approved, not delivered") << 9303 << 23 << "T" << QStringList{"4.998"};
    // The same user and data as the row above. Only the preference differs, and it empties the
    // list.
    QTest::newRow("deliverer where the site keeps no marks") << 9303 << 23 << "N" << QStringList();
    QTest::newRow("disabled rights row") << 9304 << 23 << "T" << QStringList();
    // The rights row is stored for company 2 and the list is asked for company 23.
    QTest::newRow("rights row of another company") << 9305 << 23 << "T" << QStringList();
    // 7.998 is equally approved, but its only row is closed, so nothing is left to wait for.
    QTest::newRow("purchase approver: approved with an open row") << 9306 << 23 << "T" << QStringList{"6.998"};
    QTest::newRow("purchase confirmer") << 9307 << 23 << "T" << QStringList{"8.998"};
}

void TestWarehouseAlerts::waitingByRole()
{
    QFETCH(int, user);
    QFETCH(int, company);
    QFETCH(QString, site);
    QFETCH(QStringList, waiting);
    // A connection of its own, so the session set by waitingFor is not put on the fixture's main
    // connection.
    auto d = f.db().open();
    const db::ProcedureResult r = waitingFor(*d, user, company, site);
    QVERIFY2(r.ok, qPrintable(r.error));
    QStringList own;
    for (int i = 0; i < r.rows.rowCount(); ++i) {
        // The demo data may have requests waiting for the same user, so only keys ending in .998
        // are compared. The department name is checked on every row, the demo's included.
        const QString sn = r.rows.key(i, u"DarkhastSN").toString();
        if (sn.endsWith(u".998"))
            own << sn;
        QVERIFY(!r.rows.text(i, u"Depname").isEmpty());
    }
    // Compares order as well as content. With at most one own request expected per user, an extra
    // one fails here just as a missing one does.
    QCOMPARE(own, waiting);

    // Another user's list is not his to read.
    const db::ProcedureResult other =
        db::Procedures::callPositional(*d, QStringLiteral("_sp_MSG_New"), {user + 1, company});
    // The session on `d` still names `user`, so asking for user + 1 must be refused. For 9301 that
    // is 9302, who has a list of his own, so the refusal is not just an empty result.
    QVERIFY(!other.ok);
}

// The waiting requests as one statement over every status at once, as they
// were read before each status got a branch of its own: the same rows in
// the same order, every column alike, for the demo's users and this test's.
void TestWarehouseAlerts::sameAsOneStatement_data()
{
    QTest::addColumn<int>("user");
    QTest::addColumn<int>("company");
    QTest::addColumn<QString>("site");
    // Eleven users at two settings give 22 data rows. 9304 is left out, and 9305 comes separately
    // below with company 2, the one his rights row is stored for.
    for (const int user : {55, 101, 102, 103, 104, 105, 9301, 9302, 9303, 9306, 9307})
        for (const char *site : {"T", "N"})
            QTest::addRow("user %d, site %s", user, site) << user << 23 << QString::fromLatin1(site);
    QTest::newRow("another company's rights") << 9305 << 2 << "T";
    // No expected list is written down for this function: the reference statement supplies it, so
    // a company without rights rows simply has to give the same result on both sides.
    QTest::newRow("no rights in the company") << 55 << 0 << "T";
}

void TestWarehouseAlerts::sameAsOneStatement()
{
    QFETCH(int, user);
    QFETCH(int, company);
    QFETCH(QString, site);
    auto d = f.db().open();
    const db::ProcedureResult r = waitingFor(*d, user, company, site);
    QVERIFY2(r.ok, qPrintable(r.error));

    // Builds the rights condition for one flag column. Each use adds two placeholders, user and
    // then company, so the parameter list must grow by one such pair per use. A NULL in Disabled
    // counts as not disabled.
    const auto holds = [](const char *flag) {
        return QStringLiteral(
                   "EXISTS (SELECT 1 FROM tDastresiDarkhast r WHERE r.UserID = ? AND r.TKhadamatID = d.TKhadamatID"
                   " AND r.DepID = d.DepID AND r.DarkhastType = d.DarkhastType AND r.Res4f = ?"
                   " AND COALESCE(r.Disabled, 0) = 0 AND r.%1 = 1)")
            .arg(QString::fromLatin1(flag));
    };
    // Each status is a bracketed branch joined by OR. The brackets matter because AND binds
    // tighter than OR. The approved purchase branch also needs at least one row whose
    // TavaghofeSefaresh is not 1, with NULL counting as open.
    QString where = QStringLiteral("(d.Vaziat = 1 AND d.DarkhastType IN (1, 2, 3, 4) AND ") + holds("TaeedKonandeh")
        + QStringLiteral(") OR (d.Vaziat = 2 AND d.DarkhastType IN (1, 2, 3, 4) AND ") + holds("TasvibKonandeh")
        + QStringLiteral(") OR (d.Vaziat = 4 AND d.DarkhastType = 1 AND ") + holds("TasvibKonandeh")
        + QStringLiteral(" AND EXISTS (SELECT 1 FROM tDarkhastHa h WHERE h.DarkhastID = d.DarkhastSN"
                         " AND COALESCE(h.TavaghofeSefaresh, 0) <> 1))");
    // Three pairs for the three uses of holds() above. The deliverer's branch adds the fourth
    // pair, in the same block that adds its text, so placeholders and values stay in step.
    QVariantList params{user, company, user, company, user, company};
    // waitingFor has already set the preference back to "T" by now, so the case for "N" must be
    // made from the test's own `site` and not read from the database.
    if (site == u"T") {
        where += QStringLiteral(" OR (d.Vaziat = 4 AND d.DarkhastType = 2 AND COALESCE(d.Res4f, '') <> '5' AND ")
            + holds("res1f") + u')';
        params << user << company;
    }
    // DarkhastSN ends the ORDER BY, so rows that agree in type, status, kind and department still
    // have a fixed order and the two lists can be compared line by line. The outer joins keep a
    // request whose kind or department has no match.
    const db::RecordSet before =
        d->query(QStringLiteral(
                     "SELECT d.DarkhastSN, d.DarkhastNO, fnc_ShowDate(d.DarkhastKonandehDate) AS DarkhastKonandehDate,"
                     " fnc_ShowDate(d.TaeedKonandehDate) AS TaeedKonandehDate,"
                     " fnc_ShowDate(d.TasvibKonandehDate) AS TasvibKonandehDate, k.Sharh, p.DepName AS Depname,"
                     " d.DarkhastType, d.Vaziat, d.Date, d.TKhadamatID, d.DepID"
                     " FROM tDarkhast d"
                     " LEFT OUTER JOIN tTKhadamat k ON k.TKhadamatSN = d.TKhadamatID"
                     " LEFT OUTER JOIN vw_Departeman p ON p.DepID = d.DepID"
                     " WHERE %1"
                     " ORDER BY d.DarkhastType, d.Vaziat, d.TKhadamatID, d.DepID, d.DarkhastSN")
                     .arg(where),
                 params);
    const QStringList columns{"DarkhastSN",
                              "DarkhastNO",
                              "DarkhastKonandehDate",
                              "TaeedKonandehDate",
                              "TasvibKonandehDate",
                              "Sharh",
                              "Depname",
                              "DarkhastType",
                              "Vaziat",
                              "Date",
                              "TKhadamatID",
                              "DepID"};
    // Turns each record into one line of text, fields joined by "|". NULL is written as "<null>",
    // so a NULL on one side and an empty text on the other count as a difference.
    const auto rows = [&columns](const db::RecordSet &rs) {
        QStringList out;
        for (int i = 0; i < rs.rowCount(); ++i) {
            QStringList row;
            for (const QString &c : columns)
                row << (rs.value(i, c).isNull() ? QStringLiteral("<null>") : rs.text(i, c));
            out << row.join(u'|');
        }
        return out;
    };
    // The line comparison reads only the twelve named columns. The count catches a further column
    // in the procedure's result that it would pass over.
    QCOMPARE(r.rows.columnCount(), int(columns.size()));
    QCOMPARE(rows(r.rows), rows(before));
}

void TestWarehouseAlerts::stageScreens_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("status");
    // An empty text stands for the missing optional, which value_or(QString()) turns into the same
    // empty text when the two are compared.
    QTest::addColumn<QString>("item"); // "" none
    QTest::addColumn<bool>("department");
    QTest::newRow("purchase sent") << 1 << 1 << "mnuDarkhastTaeed" << false;
    QTest::newRow("purchase confirmed") << 1 << 2 << "mnuDarkhastTasvib" << false;
    // An approved purchase request can wait for its approver, as 6.998 does, yet no stage screen
    // belongs to it.
    QTest::newRow("purchase approved") << 1 << 4 << "" << false;
    QTest::newRow("from the warehouse sent") << 2 << 1 << "mnuTaeedDarkhastKala" << false;
    QTest::newRow("from the warehouse confirmed") << 2 << 2 << "mnuTasvibDarkhastKala" << false;
    // The one combination here whose screen also takes the department. The tree test below sees
    // the effect: the delivery screen opens with a single department listed.
    QTest::newRow("from the warehouse approved") << 2 << 4 << "mnuDarkhastTahvil" << true;
    QTest::newRow("from the warehouse cancelled") << 2 << 6 << "" << false;
    QTest::newRow("transfer sent") << 3 << 1 << "mnuDarkhastEnteghalTaeed" << false;
    QTest::newRow("transfer confirmed") << 3 << 2 << "mnuDarkhastEnteghalTasvib" << false;
    QTest::newRow("transfer approved") << 3 << 4 << "" << false;
    QTest::newRow("production sent") << 4 << 1 << "mnuDarkhastTFATaeed" << false;
    QTest::newRow("production confirmed") << 4 << 2 << "mnuDarkhastTFATasvib" << false;
}

void TestWarehouseAlerts::stageScreens()
{
    QFETCH(int, type);
    QFETCH(int, status);
    QFETCH(QString, item);
    QFETCH(bool, department);
    QCOMPARE(alerts::stageMenuItem(type, status).value_or(QString()), item);
    QCOMPARE(alerts::stageTakesDepartment(type, status), department);
    // A menu item name is only text to the rules, so a misspelt one would still equal its expected
    // value here. Looking it up in the registry proves that a screen is registered under it.
    if (!item.isEmpty())
        QVERIFY2(ScreenRegistry::has(item), qPrintable(item));
}

// Gives null both when no alert of that name is open and when the open one is of another class, so
// callers check the result before using it.
template<class Form>
Form *TestWarehouseAlerts::openAlert(const QString &name)
{
    return qobject_cast<Form *>(AlertHost::openInstance(name));
}

void TestWarehouseAlerts::confirmersAlertListsOpenTheScreen()
{
    // 102 confirms every type in both departments: one alert lists his sent
    // requests of every type at login, none of another status; loading the
    // alerts again stacks no second window.
    f.loginAs(102);
    mdiMain::ShowLoginFormHook = nullptr;
    m_main = std::make_unique<mdiMain>();
    // Stopped before the window is shown, so this timer does not fire in the middle of the test.
    m_main->tmrFirstForm.stop();
    m_main->show();
    m_main->LoadAlerts();
    m_main->LoadAlerts();
    QCOMPARE(m_main->mdiArea()->findChildren<frmAlert_ *>().size(), 1);
    auto *list = openAlert<frmAlert_>(QStringLiteral("frmAlert_"));
    QVERIFY(list);
    rowkit::Grid *g = list->Viewer->Grid();
    // Which row of the list holds a request of `type`; -1 when none.
    const auto rowOfType = [list](int type) {
        // Returns a data row counted from 0, so callers add FixedRows() to get the grid row. The
        // list is searched anew on each call because the timer's reload can shift the rows.
        for (int r = 0; r < list->DataRows(); ++r)
            if (list->Viewer->FieldText(QStringLiteral("DarkhastType"), list->Viewer->Grid()->FixedRows() + r).toInt()
                == type)
                return r;
        return -1;
    };
    // Guards the SetRow calls further down: a -1 from rowOfType would select a row above the data.
    for (int type : {2, 3, 4})
        QVERIFY2(rowOfType(type) >= 0, qPrintable(QString::number(type)));
    for (int r = 0; r < list->DataRows(); ++r)
        QCOMPARE(list->Viewer->FieldText(QStringLiteral("Vaziat"), g->FixedRows() + r).toInt(), 1);
    // The keys and codes are not shown.
    for (const char *column : {"DarkhastSN", "DarkhastType", "Vaziat"})
        QVERIFY2(g->ColHidden(g->ColIndex(QString::fromLatin1(column))), column);
    // The caution follows the request at hand.
    for (int type : {2, 3, 4}) {
        // Setting the row in code is enough to refresh the caution; no mouse event is needed.
        g->SetRow(g->FixedRows() + rowOfType(type));
        QCOMPARE(list->lblCaution->text(), alerts::cell(type, 1)->caution);
    }

    // A request confirmed meanwhile (on another workstation) leaves the list
    // at the alert timer's next turn, and comes back when it is sent again.
    g->SetRow(g->FixedRows() + rowOfType(3));
    // Taken before the status changes: once the row has left the list, the key is needed to send
    // the request again.
    const QVariant moved = list->Viewer->CurrentRecord().value(u"DarkhastSN");
    const int before = list->DataRows();
    const QString setStatus = QStringLiteral("UPDATE tDarkhast SET Vaziat = ? WHERE DarkhastSN = ?");
    f.db().main().exec(setStatus, {2, moved});
    // A 20 ms interval brings the next turn well within the time QTRY_COMPARE keeps trying. It
    // goes on running until the request is back in the list.
    m_main->tmrDarkhastAlert.start(20);
    QTRY_COMPARE(list->DataRows(), before - 1);
    f.db().main().exec(setStatus, {1, moved});
    QTRY_COMPARE(list->DataRows(), before);
    // Without this a reload could come between choosing the row below and double-clicking it.
    m_main->tmrDarkhastAlert.stop();

    // A double click opens the confirmation screen at the request.
    g->SetRow(g->FixedRows() + rowOfType(3));
    // Read from the list again, since it has been reloaded since the row was last chosen.
    const QString request = Key::fromVariantOrZero(list->Viewer->CurrentRecord().value(u"DarkhastSN")).toString();
    // Calls the handler directly with the row chosen above. The tree test is the one that goes
    // through real mouse events.
    list->FLXDblClick();
    auto *screen =
        qobject_cast<frmDarkhastStage *>(ScreenRegistry::openInstance(QStringLiteral("frmDarkhastEnteghalTaeed")));
    QVERIFY(screen);
    QCOMPARE(screen->curDrakhastSN.toString(), request);
    QCOMPARE(Key::fromVariantOrZero(screen->DataViewDarkhast->CurrentRecord().value(u"DarkhastSN")).toString(),
             request);

    // Again at another request: the open screen is closed and opened anew.
    QPointer<QWidget> first = screen;
    list->FLXDblClick();
    // A widget given to deleteLater() is destroyed only when its deferred delete event is handled.
    // Sending those events here makes the QPointer check below decisive.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(first.isNull());
    QVERIFY(ScreenRegistry::openInstance(QStringLiteral("frmDarkhastEnteghalTaeed")));
}

void TestWarehouseAlerts::treeOfReferredWork()
{
    // 105 delivers requests from the warehouse: one folder, the approved
    // ones not delivered, by kind and department, collapsed.
    f.loginAs(105);
    m_main = std::make_unique<mdiMain>();
    m_main->tmrFirstForm.stop();
    m_main->show();
    auto *tree = qobject_cast<frmAlertTree *>(ScreenRegistry::open(QStringLiteral("mnuAlertTree"), m_main->mdiArea()));
    QVERIFY(tree);
    QTreeWidget *t = tree->flxAlert;
    QCOMPARE(t->topLevelItemCount(), 1);
    QTreeWidgetItem *folder = t->topLevelItem(0);
    QCOMPARE(folder->text(0), QStringLiteral("درخواست از انبارهاي بسته نشده"));
    QVERIFY(!folder->isExpanded());
    // child(0) gives null where there is no child, so this chain relies on the demo having at
    // least one undelivered approved request for user 105.
    QTreeWidgetItem *kind = folder->child(0);
    QTreeWidgetItem *department = kind->child(0);
    QTreeWidgetItem *line = department->child(0);
    QVERIFY(line->text(0).startsWith(QStringLiteral("شماره درخواست: ")));
    QVERIFY(line->text(0).contains(QStringLiteral(" تاريخ تصويب: ")));
    QVERIFY(testsupport::clickNamed(tree, QStringLiteral("cmdTools_0")));
    QVERIFY(folder->isExpanded() && department->isExpanded());
    QVERIFY(testsupport::clickNamed(tree, QStringLiteral("cmdTools_2")));
    QVERIFY(!folder->isExpanded());

    // A double click on a line opens the delivery screen at that request and
    // its department; on a folder nothing.
    QVERIFY(testsupport::clickNamed(tree, QStringLiteral("cmdTools_0")));
    // The row clicked, then double-clicked, as a mouse does.
    const auto doubleClick = [t](QTreeWidgetItem *item) {
        // visualItemRect is given in viewport coordinates, so the item must be scrolled into view
        // before its centre is a point the mouse can hit. Its parents must be expanded too.
        t->scrollToItem(item);
        const QPoint at = t->visualItemRect(item).center();
        QTest::mouseClick(t->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(t->viewport(), Qt::LeftButton, {}, at);
    };
    doubleClick(kind);
    QVERIFY(!ScreenRegistry::openInstance(QStringLiteral("frmDarkhastTahvil")));
    // (a double click on a folder folds it: all unfolded again)
    QVERIFY(testsupport::clickNamed(tree, QStringLiteral("cmdTools_0")));
    doubleClick(line);
    auto *delivery =
        qobject_cast<frmDarkhastTahvil *>(ScreenRegistry::openInstance(QStringLiteral("frmDarkhastTahvil")));
    QVERIFY(delivery);
    QCOMPARE(delivery->ViewerDarkhast->DataRows(), 1);
    // The key kept in the tree line's own column is compared with the request the screen shows, so
    // a screen opened at some other single request would fail.
    QCOMPARE(Key::fromVariantOrZero(delivery->ViewerDarkhast->CurrentRecord().value(u"DarkhastSN")).toString(),
             line->text(frmAlertTree::DarkhastSN));
    QCOMPARE(delivery->ViewerDarkhastDep->DataRows(), 1);
}

// The class is declared in this source file, so its moc output has to be included after it.
QTEST_MAIN(TestWarehouseAlerts)
#include "tst_warehousealerts.moc"
