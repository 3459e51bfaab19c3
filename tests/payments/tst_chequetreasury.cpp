// Cheque requests and the treasury: the pay-order body (a new pay order,
// its update while no cheque is written, the refusal of a changed amount or
// payee after the cheque, a retry that makes no second one, cancelling
// twice, no cancel once the cheque is written), and confirming, returning
// to draft and voiding in local mode and against a remote treasury (a
// second site), reachable or not, voiding refused in both once the cheque
// is written; the treasury's login from the settings, asked for in remote
// mode only.

#include "support/TestDb.h"

#include "db/Procedures.h"
#include "payments/ChequeRequestRules.h"
#include "payments/ChequeRequestStatus.h"
#include "payments/ChequeTreasury.h"
#include "payments/PayOrders.h"
#include "platform/os/PeerLogin.h"
#include "platform/os/SiteKeys.h"
#include "platform/os/SiteSettings.h"
#include "platform/rowkit/RowWriter.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace db;
using namespace payments;
using namespace payments::cheques;

namespace {

// Wraps a parsed key in a QVariant so it can be bound as a query parameter or handed to the row
// writer. The text is the serial and the fraction joined by a dot, as in 64101.999.
QVariant kv(QStringView text)
{
    return QVariant::fromValue(Key::parse(text).value());
}
// Goes through Decimal and not through double, so an amount such as 250000 reaches the database as
// the exact number written in the test.
QVariant money(const char *text)
{
    return QVariant::fromValue(Decimal::parse(QString::fromLatin1(text)).value());
}

// The fraction of the keys the row writer gives new rows here. newRequest also passes it as the
// key column's value and then goes on with the key the writer returns, so this value is no row's
// final key.
const Key kFraction = Key::parse(u"0.999").value();
// Names the table and its key column for the row writer; the lists left empty ask for nothing
// beyond that.
const rowkit::RowWriter::Target kHeaders{
    QStringLiteral("tDarkhastCheck"), QStringLiteral("DarkhastCheckSN"), {}, {}, {}, kFraction};
const rowkit::RowWriter::Target kLines{
    QStringLiteral("tDarkhastCheckHa"), QStringLiteral("DarkhastCheckHaSN"), {}, {}, {}, kFraction};

} // namespace

// The cases share one main database, which holds the requests and also serves as the local
// treasury, and one second site for the remote treasury. Rows stay from case to case, so each case
// makes its own request or order number and looks only at that one. The treasury mode is a stored
// preference, so the cases that depend on it set it themselves before they confirm.
class TestChequeTreasury : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void payOrderBody_data();
    void payOrderBody();
    void localRoad();
    void remoteRoad();
    void voidOnceTheChequeIsWritten_data();
    void voidOnceTheChequeIsWritten();
    void modeAndReach_data();
    void modeAndReach();
    void siteLogin_data();
    void siteLogin();

private:
    void setPreference(const QString &key, const QString &value);
    QVariant newRequest(const char *amount);
    int status(const QVariant &request);
    // Takes the database to look in apart from the request, because in remote mode the request is
    // in the main database and its pay order is at the second site.
    RecordSet payOrders(Database &db, const QVariant &request);

    std::unique_ptr<testsupport::TestDb> m_db, m_remoteSite;
    QVariant m_supplier, m_contract;
    // Raised before each use, so the first order is 9650001. payOrderBody takes two numbers for
    // each data row, one for each database.
    qint64 m_orderNo = 9650000;
};

void TestChequeTreasury::initTestCase()
{
    m_db = std::make_unique<testsupport::TestDb>();
    m_remoteSite = std::make_unique<testsupport::TestDb>();
    Database &d = m_db->main();
    // Borrows a supplier the test database already has; the contract and the requests below point
    // to it.
    m_supplier =
        QVariant::fromValue(d.query(QStringLiteral("SELECT MIN(PeymankarSN) AS s FROM tPeymankar")).key(0, u"s"));
    m_contract = kv(u"64101.999");
    // The contract runs over 1405 from 14050101 to 14051229, so the requests' date 14050201 lies
    // inside it. Its amount of 900000000 is far above what the cases ask for: their lines add up
    // to less than 2.4 million.
    d.exec(QStringLiteral(
               "INSERT INTO tGharardad (GharardadSN, TarafeGharardadID, AzDate, TaDate, Vaziyat, Mablagh, IsProduction)"
               " VALUES (?, ?, '14050101', '14051229', 1, 900000000, 1)"),
           {m_contract, m_supplier});
    setPreference(QStringLiteral("AutoTotalChequePrice"), QStringLiteral("Y"));
    // Comes last, so the rows above are written before a user is set. From here on the main
    // connection acts as user 55, the same number payOrderBody hands to place.
    d.setSession(Session{55, 23, Key::parse(u"1.111").value()});
}

// Tries the update first and inserts when no row was changed, so it works whether or not the
// preference is already there. SQLite and PostgreSQL count the rows an update matched, so writing
// the same value again still counts as a change and leads to no second row.
void TestChequeTreasury::setPreference(const QString &key, const QString &value)
{
    Database &d = m_db->main();
    if (d.exec(QStringLiteral("UPDATE Preferences SET PrefVarCharValue = ? WHERE PreferenceKey = ?"), {value, key})
        == 0)
        d.exec(QStringLiteral("INSERT INTO Preferences (PreferenceKey, PrefVarCharValue) VALUES (?, ?)"), {key, value});
}

// Writes the header first, because the line needs the key the header was given. The amount is put
// on the line alone, so the pay-order amounts the cases expect come from there. An invalid
// QVariant tells the caller that one of the two inserts was refused.
QVariant TestChequeTreasury::newRequest(const char *amount)
{
    Database &d = m_db->main();
    const auto r = rowkit::RowWriter::insert(d, kHeaders,
                                             {{QStringLiteral("DarkhastCheckSN"), QVariant::fromValue(kFraction)},
                                              {QStringLiteral("DarkhastCheckDate"), QStringLiteral("14050201")},
                                              {QStringLiteral("HazinehID"), kv(u"1.111")},
                                              {QStringLiteral("PeymankarID"), m_supplier},
                                              {QStringLiteral("res2f"), QStringLiteral("1")},
                                              {QStringLiteral("DarVajh"), QStringLiteral("شركت نمونه")}});
    if (!r.ok)
        return {};
    const auto line = rowkit::RowWriter::insert(d, kLines,
                                                {{QStringLiteral("DarkhastCheckHaSN"), QVariant::fromValue(kFraction)},
                                                 {QStringLiteral("DarkhastCheckID"), r.key},
                                                 {QStringLiteral("GharardadID"), m_contract},
                                                 {QStringLiteral("Mablagh"), money(amount)}});
    return line.ok ? r.key : QVariant();
}

// The cases read three values here: 1 for a draft, 2 for a confirmed request and 6 for a voided
// one. A null would read as 0, which none of them expects, so it cannot pass for a real status.
int TestChequeTreasury::status(const QVariant &request)
{
    return m_db->main()
        .scalar(QStringLiteral("SELECT Vaziyat FROM tDarkhastCheck WHERE DarkhastCheckSN = ?"), {request})
        .toInt();
}

// Works in two steps across two databases: the order number is worked out from the request, then
// the pay orders with that number are looked up in the given database. Cancelled orders are
// returned too, so callers check Ebtaled to tell a live one (0) from a cancelled one (1).
RecordSet TestChequeTreasury::payOrders(Database &db, const QVariant &request)
{
    // Read from the main database whichever one is searched afterwards, since newRequest stores
    // the request there and nowhere else. The expression comes from the same orderNumberSql that
    // localRoad uses to join the treasury's view.
    const qint64 orderNo =
        m_db->main()
            .scalar(QStringLiteral("SELECT CAST(%1 AS BIGINT) FROM tDarkhastCheck d WHERE d.DarkhastCheckSN = ?")
                        .arg(orderNumberSql(QStringLiteral("d"))),
                    {request})
            .toLongLong();
    // The table's name is asked for per database, so the same query serves the local treasury and
    // the one at the second site.
    return db.query(
        QStringLiteral("SELECT OrderID, PayCode, Payamount, Ebtaled FROM %1 WHERE OrderNo = ? ORDER BY OrderID")
            .arg(payorders::table(db, QStringLiteral("PayOrder"))),
        {orderNo});
}

void TestChequeTreasury::payOrderBody_data()
{
    // Steps: "place <amount> <payee>", "cheque" (the treasury writes the
    // live order's cheque), "cancel" (the last code handed back).
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QString>("outcomes"); // one letter a step: y done, n refused
    QTest::addColumn<int>("orders");
    QTest::addColumn<int>("live");
    QTest::addColumn<QString>("amount"); // of the last order
    // An order placed once is one row, and it is live: orders counts the rows under the order
    // number, live those with Ebtaled 0.
    QTest::newRow("new") << QStringList{"place 100 A"} << "y" << 1 << 1 << "100";
    QTest::newRow("updated while no cheque") << QStringList{"place 100 A", "place 150 B"} << "yy" << 1 << 1 << "150";
    // The retry asks for the same amount and payee, so it is answered as done, and the count of 1
    // shows that it added no second order.
    QTest::newRow("retry after the cheque changes nothing")
        << QStringList{"place 100 A", "cheque", "place 100 A"} << "yyy" << 1 << 1 << "100";
    // A difference of 1 in the amount is enough to be refused, and the stored order still says
    // 100.
    QTest::newRow("amount changed after the cheque")
        << QStringList{"place 100 A", "cheque", "place 101 A"} << "yyn" << 1 << 1 << "100";
    QTest::newRow("payee changed after the cheque")
        << QStringList{"place 100 A", "cheque", "place 100 B"} << "yyn" << 1 << 1 << "100";
    // The second cancel is answered as done and not refused, so a caller may repeat it after
    // losing the first answer. The row stays in the table with its amount, which is why orders is
    // 1 while live is 0.
    QTest::newRow("cancel twice") << QStringList{"place 100 A", "cancel", "cancel"} << "yyy" << 1 << 0 << "100";
    // The cheque keeps its pay order.
    QTest::newRow("cancel after the cheque")
        << QStringList{"place 100 A", "cheque", "cancel"} << "yyn" << 1 << 1 << "100";
    // A cancelled order is not brought back to life. The second place adds a new row, giving two
    // orders with one live, and the last one carries 120.
    QTest::newRow("placed again after the cancel")
        << QStringList{"place 100 A", "cancel", "place 120 A"} << "yyy" << 2 << 1 << "120";
    // No place comes before this cancel, so it hands back the code payOrderBody starts with, which
    // belongs to no order. With no rows there is no amount to compare.
    QTest::newRow("cancel of an unknown code") << QStringList{"cancel"} << "n" << 0 << 0 << "";
    QTest::newRow("nothing to pay") << QStringList{"place 0 A"} << "n" << 0 << 0 << "";
}

// Plays the steps of a data row one after the other, noting y or n for each, then compares the
// notes and the stored orders. For "place 100 A", "cheque", "place 101 A" the notes read yyn and
// the one order still holds 100.
void TestChequeTreasury::payOrderBody()
{
    QFETCH(QStringList, steps);
    QFETCH(QString, outcomes);
    QFETCH(int, orders);
    QFETCH(int, live);
    QFETCH(QString, amount);
    // The body on the main connection (the local treasury) and on the
    // treasury's own: the same answers.
    for (bool remote : {false, true}) {
        // Owns the second site's connection for one pass of the loop; db below refers into it, so
        // it must live as long as db is used. In the local pass it stays empty and db is the main
        // connection.
        std::unique_ptr<Database> own = remote ? m_remoteSite->open(QStringLiteral("Khazaneh")) : nullptr;
        Database &db = remote ? *own : m_db->main();
        // A new number for each pass keeps the row counts below to the orders of this pass and
        // this data row.
        const qint64 orderNo = ++m_orderNo;
        // A code is taken over only when place returns, so after a refused place a later cancel
        // would still use the code of the last order that was accepted.
        QString code = QStringLiteral("PO-none"), got;
        for (const QString &step : steps) {
            const QStringList w = step.split(u' ');
            // One transaction for each step. A step that throws never reaches commit, so a refusal
            // is not committed and the steps before it, already committed, stay as they were.
            Transaction t(db);
            try {
                if (w[0] == QLatin1String("place")) {
                    // The payee letter serves as both code and name, so changing A to B changes
                    // both at once. The date and the type are the same in each place, which leaves
                    // the amount and the payee as the differences a case can make.
                    payorders::Values v;
                    v.orderNo = orderNo;
                    v.date = QStringLiteral("14050301");
                    v.amount = Decimal::parse(w[1]).value();
                    v.payeeCode = w[2];
                    v.payeeName = w[2];
                    v.type = 1;
                    code = payorders::place(db, v, 55).payCode;
                } else if (w[0] == QLatin1String("cheque")) {
                    // Copies the live order's own amount and uses its OrderID as the cheque's key
                    // as well, which is enough while an order gets one cheque. The condition on
                    // Ebtaled keeps a cancelled order from getting one.
                    db.exec(QStringLiteral(
                                "INSERT INTO %1 (ChequeID, OrderID, ChequeNumber, ChequeDate, ChequeAmount, StatusID)"
                                " SELECT OrderID, OrderID, '7001', '14050305', Payamount, 1 FROM %2"
                                " WHERE OrderNo = ? AND Ebtaled = 0")
                                .arg(payorders::table(db, QStringLiteral("Cheque")),
                                     payorders::table(db, QStringLiteral("PayOrder"))),
                            {orderNo});
                } else {
                    // Any step that is neither place nor cheque lands here. It cancels by pay code
                    // and not by order number, as the code is what the caller was handed.
                    payorders::cancel(db, code, QStringLiteral("تكراري"), QStringLiteral("14050302"));
                }
                t.commit();
                got += u'y';
            } catch (const DbError &) {
                // A refusal by the pay-order body arrives as a DbError. It is noted and the loop
                // goes on, so the checks below see the state after the whole list of steps.
                got += u'n';
            }
        }
        QCOMPARE(got, outcomes);
        const RecordSet rs =
            db.query(QStringLiteral("SELECT Payamount, Ebtaled FROM %1 WHERE OrderNo = ? ORDER BY OrderID")
                         .arg(payorders::table(db, QStringLiteral("PayOrder"))),
                     {orderNo});
        QCOMPARE(rs.rowCount(), orders);
        int liveCount = 0;
        for (int i = 0; i < rs.rowCount(); ++i)
            liveCount += rs.integer(i, u"Ebtaled") == 0;
        QCOMPARE(liveCount, live);
        // Rows come in OrderID order, so the last one is the newest: in the case placed again
        // after the cancel, row 1 holds 120 while row 0 keeps 100. Cases without an order carry no
        // amount to parse, hence the condition.
        if (orders > 0)
            QCOMPARE(rs.decimal(orders - 1, u"Payamount"), Decimal::parse(amount).value());
    }
}

// Follows one request through confirm, back to draft, a changed amount, confirm again and void,
// checking after the steps that it is still the same single pay order. The steps build on each
// other: each hands in the status the one before it left.
void TestChequeTreasury::localRoad()
{
    Database &d = m_db->main();
    setPreference(QStringLiteral("RemoteKhazaneh"), QStringLiteral("N"));
    const QVariant request = newRequest("250000");
    // Checked first, so that a request that could not be written is reported here and not as a
    // refused confirm further down.
    QVERIFY(request.isValid());
    const Key key = Key::fromVariantOrZero(request);
    // The local road has no need of a remote connection. This opener throws instead of giving one,
    // so an attempt to open the treasury shows up as an error.
    const RemoteOpener none = []() -> std::unique_ptr<Database> { throw DbError(QStringLiteral("no remote here")); };
    // The third argument is the status the screen showed, not the one wanted. The request is moved
    // only if it still has that status, which is what the repeated confirm with Draft below tests.
    Outcome o = confirm(d, key, Draft, none);
    QVERIFY2(o.ok, qPrintable(o.message));
    QCOMPARE(status(request), 2);
    RecordSet orders = payOrders(d, request);
    QCOMPARE(orders.rowCount(), 1);
    const QString code = orders.text(0, u"PayCode");
    // The code kept on the request must be that of the pay order, since it is what links the two
    // when the order is later cancelled or given a cheque.
    QCOMPARE(
        d.scalar(QStringLiteral("SELECT PayCode FROM tDarkhastCheck WHERE DarkhastCheckSN = ?"), {request}).toString(),
        code);
    // Looks at the order as the treasury's view shows it, joined by order number. The payee's name
    // must be the DarVajh text newRequest wrote, and the amount that of its line.
    const RecordSet view =
        d.query(QStringLiteral("SELECT v.ExportFor, v.Payamount, v.CurrentStepName FROM _vw_Khazaneh_PayOrder v"
                               " INNER JOIN tDarkhastCheck d ON CAST(%1 AS BIGINT) = v.OrderNo"
                               " WHERE d.DarkhastCheckSN = ?")
                    .arg(orderNumberSql(QStringLiteral("d"))),
                {request});
    QCOMPARE(view.rowCount(), 1);
    QCOMPARE(view.text(0, u"ExportFor"), QStringLiteral("شركت نمونه"));
    QCOMPARE(view.decimal(0, u"Payamount"), Decimal::fromWhole(250000));
    // A stale screen changes nothing.
    QVERIFY(!confirm(d, key, Draft, none).ok);
    // Back to draft leaves the pay order; the next confirm updates it.
    o = toDraft(d, key, Confirmed, none);
    QVERIFY2(o.ok, qPrintable(o.message));
    QCOMPARE(payOrders(d, request).integer(0, u"Ebtaled"), 0);
    // newRequest returns the header's key alone, so the key of its single line is read back here
    // before the line can be changed.
    const QVariant line =
        d.scalar(QStringLiteral("SELECT DarkhastCheckHaSN FROM tDarkhastCheckHa WHERE DarkhastCheckID = ?"), {request});
    // The first map holds the new value and the second the value the row had, 250000 as newRequest
    // wrote it.
    QVERIFY(rowkit::RowWriter::update(d, kLines, line, {{QStringLiteral("Mablagh"), money("260000")}},
                                      {{QStringLiteral("Mablagh"), money("250000")}}, {})
                .ok);
    o = confirm(d, key, Draft, none);
    QVERIFY2(o.ok, qPrintable(o.message));
    orders = payOrders(d, request);
    // Still one row, now with 260000: the second confirm found the order by the request's number
    // and changed it, which is possible because no cheque has been written.
    QCOMPARE(orders.rowCount(), 1);
    QCOMPARE(orders.decimal(0, u"Payamount"), Decimal::fromWhole(260000));
    // Without a reason nothing moves; with one the pay order goes too.
    QVERIFY(!toVoid(d, key, Confirmed, QStringLiteral(" "), none).ok);
    // The reason given was a single space, which counts as none, so the request must still be
    // confirmed.
    QCOMPARE(status(request), 2);
    o = toVoid(d, key, Confirmed, QStringLiteral("درخواست تكراري"), none);
    QVERIFY2(o.ok, qPrintable(o.message));
    QCOMPARE(status(request), 6);
    QCOMPARE(payOrders(d, request).integer(0, u"Ebtaled"), 1);
}

// The same road with the treasury at the second site. The request and its status stay in the main
// database while the pay order is written, reused and cancelled over there, so each step is
// checked on both sides.
void TestChequeTreasury::remoteRoad()
{
    Database &d = m_db->main();
    setPreference(QStringLiteral("RemoteKhazaneh"), QStringLiteral("Y"));
    setPreference(QStringLiteral("RemoteKIP"), m_remoteSite->server().serverText());
    // The server's address comes from the RemoteKIP preference just set, and the user and password
    // from the login handed in. Comparing the descriptions below makes sure that the steps really
    // go to the second site.
    const ServerInfo remote =
        remoteServer(d, {QStringLiteral("unused"), m_remoteSite->server().user, m_remoteSite->server().password});
    QCOMPARE(remote.describe(), m_remoteSite->server().describe());
    const RemoteOpener open = openerFor(remote);
    // A connection of the test's own to the treasury, apart from the one the opener makes, so the
    // checks see what was committed there.
    std::unique_ptr<Database> treasury = m_remoteSite->open(QStringLiteral("Khazaneh"));
    const QVariant request = newRequest("330000");
    const Key key = Key::fromVariantOrZero(request);
    // The local status procedure does not confirm behind the treasury's back.
    QVERIFY(!Procedures::call(d, QStringLiteral("_sp_Change_DarkhastCheck_Vaziyat"),
                              {{QStringLiteral("DarkhastCheckSN"), request}, {QStringLiteral("Vaziyat"), 2}})
                 .ok);
    Outcome o = confirm(d, key, Draft, open);
    QVERIFY2(o.ok, qPrintable(o.message));
    QCOMPARE(status(request), 2);
    // The main database could hold pay orders too, so it is checked to have none for this request;
    // the order must exist at the second site and there alone.
    QCOMPARE(payOrders(d, request).rowCount(), 0);
    RecordSet there = payOrders(*treasury, request);
    QCOMPARE(there.rowCount(), 1);
    QCOMPARE(
        d.scalar(QStringLiteral("SELECT PayCode FROM tDarkhastCheck WHERE DarkhastCheckSN = ?"), {request}).toString(),
        there.text(0, u"PayCode"));
    // Back to draft leaves the remote pay order; confirming again reuses it.
    QVERIFY(toDraft(d, key, Confirmed, open).ok);
    QCOMPARE(payOrders(*treasury, request).integer(0, u"Ebtaled"), 0);
    QVERIFY(confirm(d, key, Draft, open).ok);
    QCOMPARE(payOrders(*treasury, request).rowCount(), 1);
    o = toVoid(d, key, Confirmed, QStringLiteral("انصراف"), open);
    QVERIFY2(o.ok, qPrintable(o.message));
    QCOMPARE(status(request), 6);
    QCOMPARE(payOrders(*treasury, request).integer(0, u"Ebtaled"), 1);
    // The main database is shared with the cases that follow, so the mode goes back to local.
    setPreference(QStringLiteral("RemoteKhazaneh"), QStringLiteral("N"));
}

void TestChequeTreasury::voidOnceTheChequeIsWritten_data()
{
    QTest::addColumn<bool>("remote");
    QTest::addColumn<bool>("cheque"); // the treasury wrote the cheque
    QTest::newRow("local, no cheque: voided") << false << false;
    QTest::newRow("local, the cheque written: refused") << false << true;
    QTest::newRow("remote, no cheque: voided") << true << false;
    QTest::newRow("remote, the cheque written: refused") << true << true;
}

// Once the treasury wrote the cheque of a confirmed request, "ابطال/بستن"
// is refused: the pay order stays live with its cheque and the request
// confirmed, so what it pays is never asked again.
void TestChequeTreasury::voidOnceTheChequeIsWritten()
{
    QFETCH(bool, remote);
    QFETCH(bool, cheque);
    Database &d = m_db->main();
    setPreference(QStringLiteral("RemoteKhazaneh"), remote ? QStringLiteral("Y") : QStringLiteral("N"));
    setPreference(QStringLiteral("RemoteKIP"), m_remoteSite->server().serverText());
    const RemoteOpener open = openerFor(
        remoteServer(d, {QStringLiteral("unused"), m_remoteSite->server().user, m_remoteSite->server().password}));
    std::unique_ptr<Database> own = m_remoteSite->open(QStringLiteral("Khazaneh"));
    // The cheque has to be written, and the orders looked up, where confirm put the pay order: at
    // the second site in remote mode, in the main database otherwise.
    Database &treasury = remote ? *own : d;
    const QVariant request = newRequest("440000");
    const Key key = Key::fromVariantOrZero(request);
    Outcome o = confirm(d, key, Draft, open);
    QVERIFY2(o.ok, qPrintable(o.message));
    // Finds the order by the pay code confirm left on the request. That code is read from the main
    // database even when the cheque goes to the second site.
    if (cheque)
        treasury.exec(
            QStringLiteral("INSERT INTO %1 (ChequeID, OrderID, ChequeNumber, ChequeDate, ChequeAmount, StatusID)"
                           " SELECT OrderID, OrderID, '7101', '14050305', Payamount, 1 FROM %2"
                           " WHERE PayCode = ? AND Ebtaled = 0")
                .arg(payorders::table(treasury, QStringLiteral("Cheque")),
                     payorders::table(treasury, QStringLiteral("PayOrder"))),
            {d.scalar(QStringLiteral("SELECT PayCode FROM tDarkhastCheck WHERE DarkhastCheckSN = ?"), {request})});
    o = toVoid(d, key, Confirmed, QStringLiteral("انصراف"), open);
    // Put back before the checks, because a failing check returns from the method at once and
    // would leave remote mode on.
    setPreference(QStringLiteral("RemoteKhazaneh"), QStringLiteral("N"));
    QCOMPARE(o.ok, !cheque);
    // The two roads refuse in different words: remotely the pay-order body's own refusal comes
    // through, locally the request's.
    if (cheque)
        QCOMPARE(o.message, remote ? payorders::kChequeKeepsItsOrder : kChequeWrittenVoidMessage);
    // With a cheque the request stays at 2 and its order at Ebtaled 0; without one they move
    // together to 6 and 1. One side changed without the other would fail here.
    QCOMPARE(status(request), cheque ? 2 : 6);
    const RecordSet orders = payOrders(treasury, request);
    QCOMPARE(orders.rowCount(), 1);
    QCOMPARE(orders.integer(0, u"Ebtaled"), cheque ? 0 : 1);
}

void TestChequeTreasury::modeAndReach_data()
{
    QTest::addColumn<QString>("mode"); // RemoteKhazaneh
    QTest::addColumn<bool>("reachable");
    QTest::addColumn<int>("status"); // after confirm
    QTest::addColumn<QString>("message");
    // Only the capital Y switches to the remote treasury. The server of this row cannot be
    // reached, so a confirm that succeeds shows that it was not needed.
    QTest::newRow("lower-case y stays local") << "y" << false << 2 << "";
    // The request must stay at 1: confirming it without a pay order at the treasury would leave a
    // request that nobody is asked to pay.
    QTest::newRow("remote unreachable keeps the draft") << "Y" << false << 1 << QString(kTreasuryUnreachable);
    QTest::newRow("remote reachable") << "Y" << true << 2 << "";
}

void TestChequeTreasury::modeAndReach()
{
    QFETCH(QString, mode);
    QFETCH(bool, reachable);
    QFETCH(int, status);
    QFETCH(QString, message);
    Database &d = m_db->main();
    setPreference(QStringLiteral("RemoteKhazaneh"), mode);
    ServerInfo where = m_remoteSite->server();
    // Picks an address that fails for the kind of database in use: a local port where no server is
    // expected, or an SQLite file in a directory that does not exist, which SQLite does not
    // create. The timeout of 2 seconds keeps the failing attempt short.
    if (!reachable) {
        where = m_db->isPostgres() ? ServerInfo::fromServerText(QStringLiteral("127.0.0.1:1/none"))
                                   : ServerInfo::fromServerText(QStringLiteral("sqlite:/nonexistent/treasury"));
        where.connectTimeoutSeconds = 2;
    }
    const QVariant request = newRequest("1000");
    const Outcome o = confirm(d, Key::fromVariantOrZero(request), Draft, openerFor(where));
    QCOMPARE(o.ok, message.isEmpty());
    QCOMPARE(o.message, message);
    // The fetched column hides the method of the same name, so the method has to be called through
    // this.
    QCOMPARE(this->status(request), status);
    setPreference(QStringLiteral("RemoteKhazaneh"), QStringLiteral("N"));
}

void TestChequeTreasury::siteLogin_data()
{
    QTest::addColumn<QString>("mode");     // RemoteKhazaneh
    // The %1 is filled in by siteLogin with the second site's user, which is not known until the
    // databases are open.
    QTest::addColumn<QString>("site");     // [Khazaneh] of the site file
    QTest::addColumn<bool>("ownPassword"); // the user's own logins file has the password
    QTest::addColumn<int>("status");       // after confirm
    QTest::addColumn<QString>("message");  // part of it; empty: confirmed
    QTest::newRow("local mode asks for no login") << "N"
                                                  << "" << false << 2 << "";
    QTest::newRow("remote without a password: refused, naming it") << "Y"
                                                                   << "[Khazaneh]\nUser=%1\n"
                                                                   << false << 1 << "[Khazaneh] Password";
    QTest::newRow("remote without a user") << "Y"
                                           << "" << true << 1 << "[Khazaneh] User";
    // The site file leaves the password empty and the user's own logins file supplies it, so the
    // two sources together make a full login.
    QTest::newRow("remote with the user's own password") << "Y"
                                                         << "[Khazaneh]\nUser=%1\nPassword=\n"
                                                         << true << 2 << "";
}

// Sets up a site file and, for some rows, a stored password in a temporary directory, then
// confirms through siteOpener, which gets its login from these settings and not from the test.
void TestChequeTreasury::siteLogin()
{
    QFETCH(QString, mode);
    QFETCH(QString, site);
    QFETCH(bool, ownPassword);
    QFETCH(int, status);
    QFETCH(QString, message);
    QTemporaryDir dir;
    // Both paths are static settings that hold for the whole program, so they are pointed into the
    // temporary directory here and cleared again below, before that directory is removed.
    os::SiteSettings::setPath(dir.filePath(QStringLiteral("Kelvandar.site.ini")));
    os::SiteKeys::setPath(dir.filePath(QStringLiteral("user/Kelvandar.keys.ini")));
    QFile file(os::SiteSettings::path());
    QVERIFY(file.open(QIODevice::WriteOnly));
    // A server that takes any login still gets one.
    const QString user = m_remoteSite->server().user;
    // Uses replace and not arg, because some rows have no %1 and arg would print a warning for
    // them.
    file.write(
        QString(site).replace(QStringLiteral("%1"), user.isEmpty() ? QStringLiteral("Kelvandar") : user).toUtf8());
    // Closing writes out what is still buffered; the settings must be complete on disk before the
    // opener is made.
    file.close();
    const QString password = m_remoteSite->server().password;
    if (ownPassword)
        QVERIFY(os::PeerLogin::storePassword(QStringLiteral("Khazaneh"), QStringLiteral("Password"),
                                             password.isEmpty() ? QStringLiteral("trusted") : password));
    Database &d = m_db->main();
    setPreference(QStringLiteral("RemoteKhazaneh"), mode);
    setPreference(QStringLiteral("RemoteKIP"), m_remoteSite->server().serverText());
    const QVariant request = newRequest("2000");
    const Outcome o = confirm(d, Key::fromVariantOrZero(request), Draft, siteOpener(d, QStringLiteral("unused")));
    // The mode and both paths are restored before the first check, as a failing check leaves the
    // method at once.
    setPreference(QStringLiteral("RemoteKhazaneh"), QStringLiteral("N"));
    os::SiteSettings::setPath({});
    os::SiteKeys::setPath({});
    QCOMPARE(o.ok, message.isEmpty());
    // The expected text is only a part of the message, namely the setting that is missing. An
    // empty text is contained in any message, so for the confirmed rows it is the check on ok that
    // counts.
    QVERIFY2(o.message.contains(message), qPrintable(o.message));
    QCOMPARE(this->status(request), status);
}

// Runs the cases without a graphical display. The moc file is included below because the class
// with Q_OBJECT is declared in this source file and not in a header.
QTEST_GUILESS_MAIN(TestChequeTreasury)
#include "tst_chequetreasury.moc"
