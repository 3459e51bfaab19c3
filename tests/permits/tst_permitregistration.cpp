// The registration of a transfer request's permit by its approver, below the
// screens: each refusal leaves nothing written; a registration makes one
// approved transfer permit of the request's open rows with an approved
// quantity, in the permit kind where the user approves transfer permits,
// and marks the request with its number; the second one is refused.

#include "support/TestDb.h"
#include "support/TestTables.h"
#include "support/Workstation.h"

#include "db/JalaliCalendar.h"
#include "db/Procedures.h"
#include "permits/PermitRules.h"
#include "platform/os/Clock.h"
#include "requests/RequestRules.h"

#include <QMutex>
#include <QtTest>

using namespace db;

namespace {

// The company of the session that registerAs opens and, through Res4f, of all rights rows except
// OtherCompany's, which carry 2 and so miss this session.
constexpr int kCompany = 23;
const QString kRegister = QStringLiteral("__Sp_SabtMojavezDarkhastEnteghal_FromKelvandar");

// Turns key text such as "3.111" into a value that can be bound to a statement. The parse result
// is unwrapped without a check, so pass well-formed key text only.
QVariant kv(const QString &text)
{
    return QVariant::fromValue(Key::parse(text).value());
}

// Users of this test's own rights rows, company 23 unless said; "approves
// transfers" is type 3 under kind 3.111 in department 1.101.
enum User {
    Registrar = 9401,    // approves transfers; approves permits of 1.101 under 6.111 and 5.111,
                         // and under request kind 1.111 (no permit kind)
    NoPermitKind = 9402, // approves transfers; approves permits only in department 2.101
    // The requests here are all of kind 3.111, so his right under 4.111 misses them while his
    // permit right under 5.111 fits; the refusal rests on the kind alone.
    OtherKind = 9403,    // approves type 3 under kind 4.111 only; approves permits
    OtherCompany = 9404, // approves transfers and permits in company 2
    Confirmer = 9405,    // confirms transfers; approves permits
};
// One row of tDastresiDarkhast: type goes to DarkhastType (3 for transfer requests, 9 for transfer
// permits), confirm and approve to the two signer flags, company to Res4f.
struct RightsRow {
    int user, type;
    const char *kind, *department;
    int confirm, approve, company;
};
const RightsRow kRightsRows[] = {
    {Registrar, 3, "3.111", "1.101", 0, 1, kCompany},    {Registrar, 9, "6.111", "1.101", 0, 1, kCompany},
    {Registrar, 9, "5.111", "1.101", 0, 1, kCompany},    {Registrar, 9, "1.111", "1.101", 0, 1, kCompany},
    {NoPermitKind, 3, "3.111", "1.101", 0, 1, kCompany}, {NoPermitKind, 9, "5.111", "2.101", 0, 1, kCompany},
    {OtherKind, 3, "4.111", "1.101", 0, 1, kCompany},    {OtherKind, 9, "5.111", "1.101", 0, 1, kCompany},
    {OtherCompany, 3, "3.111", "1.101", 0, 1, 2},        {OtherCompany, 9, "5.111", "1.101", 0, 1, 2},
    {Confirmer, 3, "3.111", "1.101", 1, 0, kCompany},    {Confirmer, 9, "5.111", "1.101", 0, 1, kCompany},
};

// A request line: its approved quantity, and whether it is closed.
struct Line {
    const char *approved;
    bool closed = false;
};

} // namespace

// All slots share one database, and nothing is rolled back between them. Each test therefore works
// on requests of its own, made by addRequest with fresh keys, and registers them through
// registerAs.
class TestPermitRegistration : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void refusals_data();
    void refusals();
    void registersOncePermitOfOpenApprovedRows();
    void twoApproversRegisterOneRequest();

private:
    // A request of department 1.101, kind 3.111, from warehouse 1.101 to
    // 2.101 unless changed, with rows of 20 requested each.
    QVariant addRequest(int type, int status, const QList<Line> &lines, const QString &from = QStringLiteral("1.101"),
                        const QString &to = QStringLiteral("2.101"));
    // A passedUser of 0 means that the session's own user is also the one passed to the procedure;
    // another value makes the two differ.
    ProcedureResult registerAs(int user, const QVariant &request, int passedUser = 0);
    int permitsOf(const QVariant &request);
    Database &db() { return m_db->main(); }

    std::unique_ptr<testsupport::TestDb> m_db;
    // Counts the requests made so far and is never reset, because keys and numbers are derived
    // from it and the earlier requests stay in the database.
    int m_serial = 0;
};

void TestPermitRegistration::initTestCase()
{
    m_db = std::make_unique<testsupport::TestDb>();
    int serial = 0;
    for (const RightsRow &r : kRightsRows)
        db().exec(
            QStringLiteral("INSERT INTO tDastresiDarkhast (DastresiDarkhastSN, UserID, TKhadamatID, DepID,"
                           " TaeedKonandeh, TasvibKonandeh, DarkhastType, Res4f) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
            {kv(QStringLiteral("%1.984").arg(++serial)), r.user, kv(QString::fromLatin1(r.kind)),
             kv(QString::fromLatin1(r.department)), r.confirm, r.approve, r.type, r.company});
    // The accounts are listed by hand, not read from kRightsRows, so a user added to the enum has
    // to be added here too.
    for (int user : {Registrar, NoPermitKind, OtherKind, OtherCompany, Confirmer})
        testsupport::addAccount(db(), user, {"tDarkhast", "tDarkhastHa", "tMojavez", "tMojavezHa"});
    // Fixes today as 14050620. The success test relies on it twice: for the permit's date and for
    // the year part of its number.
    os::Clock::setFakeNow(QDateTime(jalali::toQDate(*jalali::parse8(QStringLiteral("14050620"))), QTime(11, 0)));
}

void TestPermitRegistration::cleanupTestCase()
{
    m_db.reset();
    os::Clock::setFakeNow(QDateTime());
}

// Writes the header and then one row for each Line, numbered from 1, and returns the request's
// key. An empty warehouse text is stored as null, which is how the refusal cases leave a side out.
QVariant TestPermitRegistration::addRequest(int type, int status, const QList<Line> &lines, const QString &from,
                                            const QString &to)
{
    // Request 3 gets key 3.983, number 99940003 and row keys 31.982, 32.982 and so on. An eleventh
    // row of request 1 would get 1 * 10 + 11 = 21, the key of request 2's first row, so keep to
    // ten rows.
    const int n = ++m_serial;
    const QVariant sn = kv(QStringLiteral("%1.983").arg(n));
    db().exec(QStringLiteral("INSERT INTO tDarkhast (DarkhastSN, DarkhastNO, DarkhastType, TKhadamatID, DepID, Date,"
                             " DarkhastKonandehID, Vaziat, FAnbarID, TAnbarID)"
                             " VALUES (?, ?, ?, ?, ?, '14050601', 101, ?, ?, ?)"),
              {sn, 99940000 + n, type, kv(QStringLiteral("3.111")), kv(QStringLiteral("1.101")), status,
               from.isEmpty() ? QVariant(QMetaType::fromType<QString>()) : kv(from),
               to.isEmpty() ? QVariant(QMetaType::fromType<QString>()) : kv(to)});
    int radif = 0;
    for (const Line &l : lines) {
        ++radif;
        // The goods come from the view: the lowest key of group 41.101 for odd rows and of 13.101
        // for even ones. If the group has no goods, the SELECT yields nothing and the row is
        // silently left out.
        db().exec(QStringLiteral("INSERT INTO tDarkhastHa (DarkhastHaSN, DarkhastID, Radif, GorooheKalaID, KalaID,"
                                 " Tedad, TedadTasvib, TavaghofeSefaresh)"
                                 " SELECT ?, ?, ?, GorooheKalaID, KalaSN, 20, ?, ? FROM vw_aKala"
                                 " WHERE KalaSN = (SELECT MIN(KalaSN) FROM vw_aKala WHERE GorooheKalaID = ?)"),
                  {kv(QStringLiteral("%1.982").arg(n * 10 + radif)), sn, radif,
                   QVariant::fromValue(*Decimal::parse(QString::fromLatin1(l.approved))), int(l.closed),
                   kv(QStringLiteral("%1.101").arg(radif % 2 ? 41 : 13))});
    }
    return sn;
}

// Sets the session before the call, so the procedure can compare the user at work with the user it
// is given; the case "in another user's name" makes them differ.
ProcedureResult TestPermitRegistration::registerAs(int user, const QVariant &request, int passedUser)
{
    db().setSession({user, kCompany, Key::parse(u"1.111").value()});
    return Procedures::callPositional(db(), kRegister, {request, passedUser ? passedUser : user});
}

int TestPermitRegistration::permitsOf(const QVariant &request)
{
    return db().scalar(QStringLiteral("SELECT COUNT(*) FROM tMojavez WHERE DarkhastID = ?"), {request}).toInt();
}

// Starts from a request that Registrar could register (type 3, status 4, one open row with 5
// approved, two different warehouses) and changes one condition per case. The requests are
// inserted while this table is built, before the first case runs.
void TestPermitRegistration::refusals_data()
{
    QTest::addColumn<int>("user");
    QTest::addColumn<QVariant>("request");
    QTest::addColumn<int>("passedUser");
    const QList<Line> open{{"5"}};
    const QVariant missing = kv(QStringLiteral("9999.983"));
    QTest::newRow("no such request") << int(Registrar) << missing << 0;
    QTest::newRow("a request from the warehouse") << int(Registrar) << addRequest(2, 4, open) << 0;
    QTest::newRow("a production request") << int(Registrar) << addRequest(4, 4, open) << 0;
    QTest::newRow("confirmed, not approved") << int(Registrar) << addRequest(3, 2, open) << 0;
    QTest::newRow("cancelled") << int(Registrar) << addRequest(3, 6, open) << 0;
    QTest::newRow("approver of another kind") << int(OtherKind) << addRequest(3, 4, open) << 0;
    QTest::newRow("approver in another company") << int(OtherCompany) << addRequest(3, 4, open) << 0;
    QTest::newRow("its confirmer") << int(Confirmer) << addRequest(3, 4, open) << 0;
    QTest::newRow("in another user's name") << int(Registrar) << addRequest(3, 4, open) << int(NoPermitKind);
    QTest::newRow("no permit kind of his in the department") << int(NoPermitKind) << addRequest(3, 4, open) << 0;
    QTest::newRow("no requesting warehouse") << int(Registrar) << addRequest(3, 4, open, QString()) << 0;
    QTest::newRow("no delivering warehouse")
        << int(Registrar) << addRequest(3, 4, open, QStringLiteral("1.101"), {}) << 0;
    QTest::newRow("one warehouse both ways")
        << int(Registrar) << addRequest(3, 4, open, QStringLiteral("2.101"), QStringLiteral("2.101")) << 0;
    // Two rows, each failing one half of the condition: the first is open with nothing approved,
    // the second has 4 approved but is closed.
    QTest::newRow("no open row with an approved quantity")
        << int(Registrar) << addRequest(3, 4, {{"0"}, {"4", true}}) << 0;
    QTest::newRow("no rows") << int(Registrar) << addRequest(3, 4, {}) << 0;
    // A permit drafted from it on the draft screen, not yet confirmed.
    const QVariant drafted = addRequest(3, 4, open);
    // The existing permit is of type 9 and only at status 1, so the case shows that even an
    // unconfirmed draft blocks the registration.
    db().exec(QStringLiteral("INSERT INTO tMojavez (MojavezSN, MojavezNO, TKhadamatID, Date, DarkhastID, DepID,"
                             " TanzimKonandehID, Vaziat, MojavezType) VALUES (?, '99940001', ?, '14050610', ?, ?, 101,"
                             " 1, 9)"),
              {kv(QStringLiteral("1.981")), kv(QStringLiteral("5.111")), drafted, kv(QStringLiteral("1.101"))});
    QTest::newRow("a transfer permit names it already") << int(Registrar) << drafted << 0;
}

void TestPermitRegistration::refusals()
{
    QFETCH(int, user);
    QFETCH(QVariant, request);
    QFETCH(int, passedUser);
    // Counts every permit, not just the request's, so that one written under a wrong or missing
    // request would show as well.
    const int before = db().scalar(QStringLiteral("SELECT COUNT(*) FROM tMojavez")).toInt();
    const ProcedureResult r = registerAs(user, request, passedUser);
    QVERIFY(!r.ok);
    QVERIFY(!r.error.isEmpty());
    // The refusal has to be a message for the user; text that mentions SQL would mean that a
    // database error had come through instead.
    QVERIFY2(!r.error.contains(QStringLiteral("SQL"), Qt::CaseInsensitive), qPrintable(r.error));
    QCOMPARE(db().scalar(QStringLiteral("SELECT COUNT(*) FROM tMojavez")).toInt(), before);
    // The request must stay unmarked. In the case "no such request" there is no row to read, and
    // that has to come out as empty text too.
    QCOMPARE(db().scalar(QStringLiteral("SELECT COALESCE(Res3f, '') FROM tDarkhast WHERE DarkhastSN = ?"), {request})
                 .toString(),
             QString());
}

void TestPermitRegistration::registersOncePermitOfOpenApprovedRows()
{
    // Rows: approved 5; approved 0; closed with 3 approved; approved 2.5.
    const QVariant request = addRequest(3, 4, {{"5"}, {"0"}, {"3", true}, {"2.5"}});
    const ProcedureResult r = registerAs(Registrar, request);
    QVERIFY2(r.ok, qPrintable(r.error));
    QCOMPARE(permitsOf(request), 1);

    const RecordSet p = db().query(
        QStringLiteral("SELECT m.MojavezSN, m.MojavezNO, m.MojavezType, m.Vaziat, m.TKhadamatID, m.Date, m.DepID,"
                       " m.FAnbarID, m.TAnbarID, m.TanzimKonandehID, m.TaeedKonandehID, m.TasvibKonandehID, d.Res3f"
                       " FROM tMojavez m JOIN tDarkhast d ON d.DarkhastSN = m.DarkhastID WHERE m.DarkhastID = ?"),
        {request});
    QCOMPARE(int(p.integer(0, u"MojavezType")), int(permits::Transfer));
    QCOMPARE(int(p.integer(0, u"Vaziat")), int(permits::Approved));
    // The lowest permit kind (Res2f = 2) in which he approves transfer
    // permits of the department: 5.111, not the request kind 1.111.
    QCOMPARE(p.key(0, u"TKhadamatID"), Key::parse(u"5.111").value());
    // The day of registration from the fixed clock, not the request's own date, 14050601.
    QCOMPARE(p.text(0, u"Date"), QStringLiteral("14050620"));
    QCOMPARE(p.key(0, u"DepID"), Key::parse(u"1.101").value());
    QCOMPARE(p.key(0, u"FAnbarID"), Key::parse(u"1.101").value());
    QCOMPARE(p.key(0, u"TAnbarID"), Key::parse(u"2.101").value());
    // The permit is made already approved, without passing through the drafting and confirming
    // screens, so the one registrar stands in all three signer columns.
    for (const char16_t *signer : {u"TanzimKonandehID", u"TaeedKonandehID", u"TasvibKonandehID"})
        QCOMPARE(int(p.integer(0, signer)), int(Registrar));
    // Numbered in the base of 1405, transfer permits, department code 110.
    const QString number = p.text(0, u"MojavezNO");
    // 1405 gives 5 * 1000, transfer permits add 900 and the department 10: 5910, followed by four
    // more digits.
    QCOMPARE(number.left(4), QStringLiteral("5910"));
    QCOMPARE(number.size(), 8);
    QCOMPARE(p.text(0, u"Res3f"), number);
    QCOMPARE(r.output(u"MojavezNO").toString(), number);

    // Joining through DarkhastHaID proves that each permit row points back to the request row it
    // was made from; Radif then tells which of the four it was.
    const RecordSet rows =
        db().query(QStringLiteral("SELECT h.Radif, m.Tedad, m.TedadTasvib, m.KalaID, h.KalaID AS RequestKala, m.Res1f"
                                  " FROM tMojavezHa m JOIN tDarkhastHa h ON h.DarkhastHaSN = m.DarkhastHaID"
                                  " WHERE m.MojavezID = ? ORDER BY h.Radif"),
                   {p.value(0, u"MojavezSN")});
    QCOMPARE(rows.rowCount(), 2);
    const struct {
        int radif;
        Decimal quantity;
    } expected[] = {{1, Decimal::fromWhole(5)}, {4, *Decimal::parse(u"2.5")}};
    for (int i = 0; i < 2; ++i) {
        QCOMPARE(int(rows.integer(i, u"Radif")), expected[i].radif);
        // Both quantities are the approved one. Row 1 has 20 requested and 5 approved, so the
        // permit row holds 5 twice and 20 nowhere.
        QVERIFY(rows.decimal(i, u"Tedad") == expected[i].quantity);
        QVERIFY(rows.decimal(i, u"TedadTasvib") == expected[i].quantity);
        QCOMPARE(rows.key(i, u"KalaID"), rows.key(i, u"RequestKala"));
        QVERIFY(rows.value(i, u"Res1f").isNull());
    }

    // The second registration of the request is refused and adds nothing.
    const ProcedureResult again = registerAs(Registrar, request);
    QVERIFY(!again.ok);
    QVERIFY(!again.error.isEmpty());
    QCOMPARE(permitsOf(request), 1);
    // The refused second call must leave the first number in place as well, not clear or replace
    // it.
    QCOMPARE(db().scalar(QStringLiteral("SELECT Res3f FROM tDarkhast WHERE DarkhastSN = ?"), {request}).toString(),
             number);
}

// Checks that the refusal of a second registration also holds when two connections ask at the same
// moment, when both could find the request still free.
void TestPermitRegistration::twoApproversRegisterOneRequest()
{
    if (!m_db->isPostgres())
        QSKIP("SQLite writes one transaction at a time");
    // Two workstations register each of these requests, one after the other.
    constexpr int kRequests = 8;
    QVariantList requests;
    for (int i = 0; i < kRequests; ++i)
        requests << addRequest(3, 4, {{"5"}, {"7"}});
    // The callback runs for both workstations at once and they append to the same list, so the
    // append is locked.
    QMutex mutex;
    QStringList refusals;
    const QString error =
        testsupport::runTogether(m_db->server(), 2, kRequests, [&](Database &d, int round, QString &) {
            // Each workstation has its own connection and therefore needs its own session; the one
            // registerAs sets belongs to the test's main connection.
            d.setSession({Registrar, kCompany, Key::parse(u"1.111").value()});
            const ProcedureResult r = Procedures::callPositional(d, kRegister, {requests.at(round), int(Registrar)});
            if (!r.ok) {
                QMutexLocker lock(&mutex);
                refusals << r.error;
            }
        });
    QVERIFY2(error.isEmpty(), qPrintable(error));
    // Two workstations times 8 requests make 16 calls, of which 8 succeed and 8 are refused. The
    // loser has to get this very sentence, not a lock or duplicate key error.
    QCOMPARE(refusals, QStringList(kRequests, QStringLiteral("براي اين درخواست قبلا مجوز انتقال ثبت شده است")));
    for (const QVariant &request : requests) {
        QCOMPARE(permitsOf(request), 1);
        // Two rows, for the approved 5 and 7; four would mean that the losing call had still added
        // its rows to the winner's permit.
        QCOMPARE(db().scalar(QStringLiteral("SELECT COUNT(*) FROM tMojavezHa h JOIN tMojavez m"
                                            " ON m.MojavezSN = h.MojavezID WHERE m.DarkhastID = ?"),
                             {request})
                     .toInt(),
                 2);
    }
}

QTEST_GUILESS_MAIN(TestPermitRegistration)
#include "tst_permitregistration.moc"
