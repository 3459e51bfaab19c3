// Permit records below the screens: the status moves by role and status
// (with the server's day, and the permit's content checked again), permit
// numbers by base, the rows copied from a transfer request, row closing,
// the delete with rows, the goods groups a user may use, the write guard per
// role, status and column, what it checks of a header's and a row's content
// as the draft screens do, and the view of approved trust-permit rows.

#include "support/TestDb.h"
#include "support/TestTables.h"
#include "support/Workstation.h"

#include "db/JalaliCalendar.h"
#include "db/Procedures.h"
#include "db/WarehouseStock.h"
#include "db/WriteGuards.h"
#include "platform/os/Clock.h"

#include <QtTest>

using namespace db;

namespace {

// The company of the sessions opened here and of the rights rows in Res4f, except the one row that
// is meant not to count.
constexpr int kCompany = 23;
// A kind that the rights rows below use for this test's own users, so their roles are known
// exactly.
const QString kKind = QStringLiteral("5.111");
const QString kDep = QStringLiteral("1.101"); // code 110: number part 10

// Takes well-formed key text such as "1.101"; the parsed value is unwrapped at once and wrapped
// for binding.
QVariant kv(const QString &text)
{
    return QVariant::fromValue(Key::parse(text).value());
}

// Gives the day as eight digits in the Jalali calendar, as the date columns hold it. today(1) is
// tomorrow, used for a permit dated too late.
QString today(int days = 0)
{
    return jalali::compose8(jalali::fromQDate(os::Clock::today().addDays(days)));
}

// The demo's trust warehouse and the goods it holds (groups 41, 42, 43, 51).
const QString kTrustWarehouse = QStringLiteral("67.101");

// Users of this test's own rights rows on kind 5.111, department 1.101,
// permit types 8 and 9 in company 23 unless said:
enum User {
    Drafter = 9201,      // drafts
    OtherDrafter = 9202, // drafts too
    Confirmer = 9203,
    Approver = 9204,
    Nobody = 9205,     // no rights row
    GroupsAll = 9206,  // drafts type 8 with res2f = 1
    GroupsOff = 9207,  // res2f = 1 on a disabled row
    GroupsElse = 9208, // res2f = 1 in company 2
};
// One rights row: which of the three roles a user has for a permit type, whether res2f opens the
// goods groups to him, whether the row is disabled and the company it counts in. The values of the
// table below follow this order, so a new field belongs in both places.
struct RightsRow {
    int user, type, draft, confirm, approve, res2f, disabled, company;
};
// Each role stands alone on its user, so a refusal can be traced to the one role that is missing.
// Nobody has no row here on purpose. The last three users differ in the res2f case: in force, on a
// disabled row, and in company 2.
const RightsRow kRightsRows[] = {
    {Drafter, 8, 1, 0, 0, 0, 0, kCompany},      {Drafter, 9, 1, 0, 0, 0, 0, kCompany},
    {OtherDrafter, 8, 1, 0, 0, 0, 0, kCompany}, {OtherDrafter, 9, 1, 0, 0, 0, 0, kCompany},
    {Confirmer, 8, 0, 1, 0, 0, 0, kCompany},    {Confirmer, 9, 0, 1, 0, 0, 0, kCompany},
    {Approver, 8, 0, 0, 1, 0, 0, kCompany},     {Approver, 9, 0, 0, 1, 0, 0, kCompany},
    {GroupsAll, 8, 1, 0, 0, 1, 0, kCompany},    {GroupsOff, 8, 1, 0, 0, 1, 1, kCompany},
    {GroupsElse, 8, 1, 0, 0, 1, 0, 2},
};

} // namespace

// All slots share one database and leave their permits in it, so keys come from a running serial.
// Qt runs the slots in the order declared, and numbers() needs to stay ahead of newPermit() and
// oneTransferPermitPerRequest(): those save 1405 transfers of department 1.101 and would use up
// the first number 59100001 that numbers() expects.
class TestPermitRecords : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void statusMoves_data();
    void statusMoves();
    void numbers_data();
    void numbers();
    void rowCopy();
    void rowCopyRefused_data();
    void rowCopyRefused();
    void closingRows_data();
    void closingRows();
    void tableRightOnTopOfTheRoles_data();
    void tableRightOnTopOfTheRoles();
    void requestHeldByItsPermit_data();
    void requestHeldByItsPermit();
    void permitHeldByItsIssues_data();
    void permitHeldByItsIssues();
    void closingRowsOfListedPermits_data();
    void closingRowsOfListedPermits();
    void deleteWithRows_data();
    void deleteWithRows();
    void goodsGroups_data();
    void goodsGroups();
    void guard_data();
    void guard();
    void newPermit_data();
    void newPermit();
    void oneTransferPermitPerRequest();
    void approvedTrustRows();
    void issueNotesOfPermitRows();
    void twoDraftersNumberOneBase();
    void headerContent_data();
    void headerContent();
    void rowContent_data();
    void rowContent();
    void statusMoveChecksTheContent_data();
    void statusMoveChecksTheContent();
    void transferRowsWithinTheirRequestRows_data();
    void transferRowsWithinTheirRequestRows();
    void headerKeepsWhatItsRowsWereJudgedAgainst_data();
    void headerKeepsWhatItsRowsWereJudgedAgainst();

private:
    // Holds the keys of a permit made for a case. The row key stays an invalid QVariant when the
    // permit was made without a row.
    struct Permit {
        QVariant key, row;
    };
    // A permit of the case's own (kind 5.111, department 1.101) with one row
    // of 10 approved 10, unless `withRow` is false.
    Permit addPermit(int type, int status, int drafter, const QVariant &request = {}, bool withRow = true,
                     const QString &kind = kKind, const QString &dep = kDep);
    // A transfer request (at 4 unless said) from warehouse 1.101 to 2.101,
    // with rows of the given approved quantities; a negative one is a closed
    // row of that quantity.
    QVariant addRequest(const QList<double> &approved, int status = 4);
    // An issue note of the warehouse with one row issuing 1 against the
    // permit row `row`, in force unless `voided`.
    void addIssue(const QVariant &row, bool voided);
    // A party that receives trust deliveries (a project), and one that does not.
    QVariant party(bool project);
    // A goods of `group` that the trust warehouse holds, or does not.
    QVariant goods(const QString &group, bool held);
    // Runs a procedure in a session of the given user. The user is also passed in the arguments
    // where the procedure asks for one, so a case can let the two differ.
    ProcedureResult call(int user, const QString &name, const QVariantList &args);
    // The refusal of the write by `user`, empty when the guards let it pass.
    QString refusalOf(int user, const GuardedWrite &w);
    Database &db() { return m_db->main(); }

    std::unique_ptr<testsupport::TestDb> m_db;
    // One counter for permits, requests and issue notes. The keys of each sort get their own
    // ending, such as .995 for permits and .993 for requests, so the same serial can serve in
    // several tables.
    int m_serial = 0;
};

// Empties the permits of the demo and then adds the test's own users. Other demo data, such as
// warehouses, goods, parties and the rights of user 103, stays and is used by the cases.
void TestPermitRecords::initTestCase()
{
    m_db = std::make_unique<testsupport::TestDb>();
    // Bases are numbered here from their first number, whatever year the
    // demo's permits were made in (the warehouse's issue notes against the
    // demo's permits go with them).
    db().exec(QStringLiteral("DELETE FROM Anbar.aRadifeSanad WHERE MojavezHaID IS NOT NULL"));
    // Children go before their parents: the issue rows that name permit rows, then the permit
    // rows, then the permits.
    db().exec(QStringLiteral("DELETE FROM tMojavezHa"));
    db().exec(QStringLiteral("DELETE FROM tMojavez"));
    // The numbering keeps its state per base in this table as well, so deleting the permits alone
    // would not start the bases afresh.
    db().exec(QStringLiteral("DELETE FROM tMojavezNumberBase"));
    int serial = 0;
    // The three role flags go to DarkhastKonandeh, TaeedKonandeh and TasvibKonandeh in this order,
    // and the company goes to Res4f. Each row gets its own key ending in .996.
    for (const RightsRow &r : kRightsRows)
        db().exec(QStringLiteral("INSERT INTO tDastresiDarkhast (DastresiDarkhastSN, UserID, TKhadamatID, DepID,"
                                 " DarkhastKonandeh, TaeedKonandeh, TasvibKonandeh, res2f, Disabled, DarkhastType,"
                                 " Res4f) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                  {kv(QStringLiteral("%1.996").arg(++serial)), r.user, kv(kKind), kv(kDep), r.draft, r.confirm,
                   r.approve, r.res2f, r.disabled, r.type, r.company});
    // Everyone may write permits; the rights rows above decide the rest.
    for (int user : {Drafter, OtherDrafter, Confirmer, Approver, Nobody, GroupsAll, GroupsOff, GroupsElse})
        testsupport::addAccount(db(), user, {"tMojavez", "tMojavezHa"});
}

// Writes with plain SQL and so passes none of the write guards or procedures. That is what lets a
// case start from a permit in any status, or with content the guards would refuse.
TestPermitRecords::Permit TestPermitRecords::addPermit(int type, int status, int drafter, const QVariant &request,
                                                       bool withRow, const QString &kind, const QString &dep)
{
    // A transfer permit names its approved request, whose requesting
    // warehouse it keeps; a trust permit a party that is a project.
    const QVariant named = request.isValid() || type != 9 ? request : addRequest({10});
    // Taken after a request may have been added above, because addRequest advances the same
    // counter.
    const int n = ++m_serial;
    const QVariant sn = kv(QStringLiteral("%1.995").arg(n));
    // Each permit gets a number of its own from 990000000 upwards, away from the bases whose
    // numbering is tested. Both warehouses are set for either type, 1.101 and 2.101; only a trust
    // permit gets a party.
    db().exec(QStringLiteral("INSERT INTO tMojavez (MojavezSN, MojavezNO, TKhadamatID, Date, DarkhastID, DepID,"
                             " TanzimKonandehID, Vaziat, MojavezType, FAnbarID, TAnbarID, TarafeSanadID)"
                             " VALUES (?, ?, ?, '14050101', ?, ?, ?, ?, ?, ?, ?, ?)"),
              {sn, QString::number(990000000 + n), kv(kind),
               named.isValid() ? named : QVariant(QMetaType::fromType<QString>()), kv(dep), drafter, status, type,
               kv(QStringLiteral("1.101")), kv(QStringLiteral("2.101")), type == 8 ? party(true) : QVariant()});
    // Stays invalid unless a row is wanted.
    QVariant row;
    if (withRow) {
        row = kv(QStringLiteral("%1.994").arg(n));
        // The row has a goods group but neither goods nor a link to a request row; cases that need
        // one of these set it themselves.
        db().exec(QStringLiteral("INSERT INTO tMojavezHa (MojavezHaSN, MojavezID, GorooheKalaID, Tedad, TedadTasvib)"
                                 " VALUES (?, ?, ?, 10, 10)"),
                  {row, sn, kv(QStringLiteral("13.101"))});
    }
    return {sn, row};
}

// The lowest key is taken so that each call gives the same party. Passing false gives a party that
// a trust permit must be refused for.
QVariant TestPermitRecords::party(bool project)
{
    return db().scalar(QStringLiteral("SELECT MIN(TarafeSanadSN) FROM vw_aTarafeSanad WHERE IsProjeh %1 1")
                           .arg(project ? QStringLiteral("=") : QStringLiteral("<>")));
}

// Looks for active goods of the group and puts NOT before EXISTS when goods outside the trust
// warehouse are wanted. The result is null when the group has none that fit, which callers have to
// check where it matters.
QVariant TestPermitRecords::goods(const QString &group, bool held)
{
    return db().scalar(
        QStringLiteral("SELECT MIN(KalaSN) FROM vw_aKala WHERE GorooheKalaID = ? AND IsActive = 1 AND %1"
                       " EXISTS (SELECT 1 FROM vw_aKalaAnbar WHERE vw_aKalaAnbar.KalaID = vw_aKala.KalaSN"
                       " AND vw_aKalaAnbar.AnbarID = ?)")
            .arg(held ? QString() : QStringLiteral("NOT")),
        {kv(group), kv(kTrustWarehouse)});
}

// Also bypasses the guards, so a request can be made directly in a cancelled or unconfirmed
// status. Its warehouses and department are the ones addPermit uses, so the two agree unless a
// case changes one of them.
QVariant TestPermitRecords::addRequest(const QList<double> &approved, int status)
{
    const int n = ++m_serial;
    const QVariant sn = kv(QStringLiteral("%1.993").arg(n));
    db().exec(QStringLiteral(
                  "INSERT INTO tDarkhast (DarkhastSN, DarkhastNO, DarkhastType, TKhadamatID, DepID, Date,"
                  " DarkhastKonandehID, Vaziat, FAnbarID, TAnbarID) VALUES (?, ?, 3, ?, ?, '14050101', 101, ?, ?, ?)"),
              {sn, 99930000 + n, kv(QStringLiteral("3.111")), kv(kDep), status, kv(QStringLiteral("1.101")),
               kv(QStringLiteral("2.101"))});
    // Rows count from 1, and the row key is built from the request's serial times ten plus this
    // number: row 2 of serial 7 is 72.992. Up to ten rows a request the keys cannot meet those of
    // the next serial.
    int radif = 0;
    for (const double q : approved) {
        ++radif;
        // Each row asks for 20 whatever was approved, so a copy that took the requested quantity
        // would be noticed. A value of -3 is stored as 3 approved with the order stopped.
        db().exec(QStringLiteral("INSERT INTO tDarkhastHa (DarkhastHaSN, DarkhastID, Radif, GorooheKalaID, Tedad,"
                                 " TedadTasvib, TavaghofeSefaresh) VALUES (?, ?, ?, ?, 20, ?, ?)"),
                  {kv(QStringLiteral("%1.992").arg(n * 10 + radif)), sn, radif, kv(QStringLiteral("13.101")),
                   QVariant::fromValue(Decimal::fromDouble(q < 0 ? -q : q)), q < 0 ? 1 : 0});
    }
    return sn;
}

ProcedureResult TestPermitRecords::call(int user, const QString &name, const QVariantList &args)
{
    // The session names the acting user and the company. It stays in force after the call, so a
    // later direct write runs as this user unless it sets a session of its own.
    db().setSession({user, kCompany, Key::parse(u"1.111").value()});
    return Procedures::callPositional(db(), name, args);
}

// Only asks the guards and does not carry out the write, so the permit is the same afterwards and
// a case can ask again. A refusal gives its message; an exception of another kind is not caught
// and fails the case.
QString TestPermitRecords::refusalOf(int user, const GuardedWrite &w)
{
    db().setSession({user, kCompany, Key::parse(u"1.111").value()});
    try {
        // The transaction is not committed, so whatever the check may do within it is rolled back
        // when the block ends.
        Transaction t(db());
        WriteGuards::check(db(), w);
    } catch (const WriteRefusal &e) {
        return e.message();
    }
    return {};
}

// Each case gives the status the permit is in, the status asked for and the user who asks. The
// pairs that should fail outnumber the rest because a move can be wrong by role, by starting
// status, by target or by a missing row.
void TestPermitRecords::statusMoves_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<int>("user");
    QTest::addColumn<bool>("withRow");
    QTest::addColumn<bool>("moves");
    struct Case {
        const char *name;
        int from, to, user;
        bool withRow, moves;
    };
    // Approval and cancelling are open from 1 as well as from 2, so confirmation is not a required
    // step. Even the super user is refused without a rights row, since the move looks at the role.
    const Case cases[] = {
        {"confirmer confirms", 1, 2, Confirmer, true, true},
        {"drafter does not confirm", 1, 2, Drafter, true, false},
        {"approver does not confirm", 1, 2, Approver, true, false},
        {"approver approves at 1", 1, 4, Approver, true, true},
        {"approver approves at 2", 2, 4, Approver, true, true},
        {"confirmer does not approve", 2, 4, Confirmer, true, false},
        {"approver cancels at 1", 1, 6, Approver, true, true},
        {"approver cancels at 2", 2, 6, Approver, true, true},
        {"confirmer does not cancel", 1, 6, Confirmer, true, false},
        {"nothing leaves 4", 4, 6, Approver, true, false},
        {"nothing leaves 6", 6, 4, Approver, true, false},
        {"nothing goes back to 1", 2, 1, Approver, true, false},
        {"2 is not confirmed again", 2, 2, Confirmer, true, false},
        {"reserved 3 is never set", 2, 3, Approver, true, false},
        {"no rows, no confirmation", 1, 2, Confirmer, false, false},
        {"no rows, no approval", 2, 4, Approver, false, false},
        {"no rights row", 1, 4, Nobody, true, false},
        {"super user without a rights row", 1, 4, kSuperUserId, true, false},
    };
    // Neither type has rules of its own for these moves, so the 18 cases run once for each, 36 in
    // all.
    for (const int type : {8, 9})
        for (const Case &c : cases)
            QTest::addRow("type %d: %s", type, c.name) << type << c.from << c.to << c.user << c.withRow << c.moves;
}

void TestPermitRecords::statusMoves()
{
    QFETCH(int, type);
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(int, user);
    QFETCH(bool, withRow);
    QFETCH(bool, moves);
    // The drafter is the same for each case; what varies is who moves the permit, from where, and
    // whether it has a row.
    const Permit p = addPermit(type, from, Drafter, {}, withRow);
    // The arguments are the permit, the user, a day, the new status, the status the caller
    // believes it has, and a reason. The reason is passed for each move, so the check further down
    // can show that it is kept for a cancelling alone.
    const ProcedureResult r = call(user, QStringLiteral("_sp_Change_Vaziyat_Mojavez"),
                                   {p.key, user, QStringLiteral("14050220"), to, from, QStringLiteral("دليل")});
    QCOMPARE(r.ok, moves);
    if (!moves)
        QVERIFY(!r.error.isEmpty());
    const RecordSet rs = db().query(QStringLiteral("SELECT Vaziat, TaeedKonandehID, TasvibKonandehID, DalilEbtal, UDate"
                                                   " FROM tMojavez WHERE MojavezSN = ?"),
                                    {p.key});
    // Read back from the table, so a refused move must also have left the status as it was.
    QCOMPARE(int(rs.integer(0, u"Vaziat")), moves ? to : from);
    if (!moves)
        return;
    // The change carries the server's day, not the one the caller passed.
    QCOMPARE(rs.text(0, u"UDate"), today());
    // The permit started without signers, so just the signature of this move may stand. Approving
    // straight from 1 leaves the confirmer empty.
    QCOMPARE(rs.value(0, u"TaeedKonandehID").isNull() ? 0 : int(rs.integer(0, u"TaeedKonandehID")), to == 2 ? user : 0);
    QCOMPARE(rs.value(0, u"TasvibKonandehID").isNull() ? 0 : int(rs.integer(0, u"TasvibKonandehID")),
             to == 4 ? user : 0);
    // The reason was given in each case but is stored only when the permit goes to 6.
    QCOMPARE(rs.text(0, u"DalilEbtal"), to == 6 ? QStringLiteral("دليل") : QString());

    // The status the screen showed is stale now: the same move is refused.
    QVERIFY(!call(user, QStringLiteral("_sp_Change_Vaziyat_Mojavez"),
                  {p.key, user, QStringLiteral("14050220"), to, from, QString()})
                 .ok);
}

// The year is given in two digits, and 1405 counts as 5 without a leading zero. That makes the
// numbers differ in length: 5, 9, 10 and 0001 give 59100001, while 86, 8, 30 and 0001 give
// 868300001.
void TestPermitRecords::numbers_data()
{
    QTest::addColumn<int>("year");
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("department");
    QTest::addColumn<QString>("first");
    QTest::newRow("1405 transfer, code 110") << 5 << 9 << "1.101"
                                             << "59100001";
    QTest::newRow("1405 trust, code 120") << 5 << 8 << "2.101"
                                          << "58200001";
    QTest::newRow("1386 trust, code 130") << 86 << 8 << "3.101"
                                          << "868300001";
    QTest::newRow("1399 transfer, code 140") << 99 << 9 << "4.101"
                                             << "999400001";
}

// Follows one base from its first number through a peek, three kinds of proposals and a proposal
// from another base. The year, type and department differ in each data row, so the rows do not
// disturb one another.
void TestPermitRecords::numbers()
{
    QFETCH(int, year);
    QFETCH(int, type);
    QFETCH(QString, department);
    QFETCH(QString, first);
    db().setSession({kSuperUserId, kCompany, Key::parse(u"1.111").value()});
    // Gives the error text in place of the number when the call fails, so the comparison below
    // shows the reason.
    const auto next = [&] {
        const ProcedureResult r = Procedures::callPositional(db(), QStringLiteral("_sp_GetLastShomarehMojavez"),
                                                             {year, type, kv(department)});
        return r.ok ? r.output(u"MojavezNO").toString() : r.error;
    };
    // Needs a base in which nothing has been saved yet, which is why initTestCase clears the
    // permits and their number bases.
    QCOMPARE(next(), first);
    QCOMPARE(next(), first); // a peek reserves nothing

    // Saved with the proposed number, then a second one proposing the same
    // number takes the next; one proposing nothing takes the one after.
    const QString date = QString::number(year < 50 ? 1400 + year : 1300 + year) + QStringLiteral("0220");
    // Saves a complete permit through the insert procedure, which is what assigns the number, and
    // returns the number actually stored or else the error. The key passed in is not the one
    // saved; the real one comes back in the output MojavezSN.
    const auto insert = [&](const QVariant &proposed) {
        const ProcedureResult r =
            Procedures::call(db(), QStringLiteral("tMojavez_Insert"),
                             {{QStringLiteral("MojavezSN"), kv(QStringLiteral("0.991"))},
                              {QStringLiteral("MojavezNO"), proposed},
                              {QStringLiteral("TKhadamatID"), kv(kKind)},
                              {QStringLiteral("Date"), date},
                              {QStringLiteral("DepID"), kv(department)},
                              {QStringLiteral("MojavezType"), type},
                              {QStringLiteral("TanzimKonandehID"), kSuperUserId},
                              {QStringLiteral("FAnbarID"), kv(QStringLiteral("1.101"))},
                              {QStringLiteral("TAnbarID"), kv(QStringLiteral("2.101"))},
                              {QStringLiteral("DarkhastID"), type == 9 ? addRequest({1}) : QVariant()},
                              {QStringLiteral("TarafeSanadID"), type == 8 ? party(true) : QVariant()}});
        if (!r.ok)
            return r.error;
        // Reads the number from the table by the returned key, since it may differ from the one
        // proposed.
        return db()
            .scalar(QStringLiteral("SELECT MojavezNO FROM tMojavez WHERE MojavezSN = ?"), {r.output(u"MojavezSN")})
            .toString();
    };
    // For the base 5910 the results run 59100001 for a free proposal, 59100002 for the same one
    // proposed again and 59100003 for none. The peek then shows 59100004, and the proposal from
    // another base is given that same number.
    QCOMPARE(insert(first), first);
    QCOMPARE(insert(first), QString::number(first.toLongLong() + 1));
    QCOMPARE(insert(QVariant()), QString::number(first.toLongLong() + 2));
    QCOMPARE(next(), QString::number(first.toLongLong() + 3));
    // A number of another base is not taken over.
    QCOMPARE(insert(QStringLiteral("11110001")), QString::number(first.toLongLong() + 3));
}

void TestPermitRecords::rowCopy()
{
    // Rows: approved 5; approved 0; closed with 3 approved; approved 2.5.
    const QVariant request = addRequest({5, 0, -3, 2.5});
    // The permit starts without rows, so whatever is found later was copied by the procedure.
    const Permit p = addPermit(9, 1, Drafter, request, false);
    // Reads the permit's rows joined to the request rows they name, so a copied row without that
    // link would be missing from the result. The order by Radif makes the positions below certain.
    const auto rows = [&] {
        return db().query(QStringLiteral("SELECT h.Radif, m.Tedad, m.TedadTasvib, m.KalaID, m.GorooheKalaID"
                                         " FROM tMojavezHa m JOIN tDarkhastHa h ON h.DarkhastHaSN = m.DarkhastHaID"
                                         " WHERE m.MojavezID = ? ORDER BY h.Radif"),
                          {p.key});
    };
    QVERIFY(call(Drafter, QStringLiteral("_sp_GetRadifeDarkhastInMojavez"), {p.key}).ok);
    RecordSet rs = rows();
    // Of the four request rows just the first and the fourth qualify: the second has nothing
    // approved and the third is closed.
    QCOMPARE(rs.rowCount(), 2);
    QCOMPARE(int(rs.integer(0, u"Radif")), 1);
    // The copy takes the approved 5 for both quantities and not the 20 that the request row asked
    // for.
    QVERIFY(rs.decimal(0, u"Tedad") == Decimal::fromWhole(5));
    QVERIFY(rs.decimal(0, u"TedadTasvib") == Decimal::fromWhole(5));
    QVERIFY(rs.key(0, u"GorooheKalaID") == Key::parse(QStringLiteral("13.101")).value());
    QCOMPARE(int(rs.integer(1, u"Radif")), 4);
    // A fraction has to arrive unchanged, with no rounding to whole units.
    QVERIFY(rs.decimal(1, u"Tedad") == Decimal::fromDouble(2.5));
    QVERIFY(rs.decimal(1, u"TedadTasvib") == Decimal::fromDouble(2.5));

    // A second call adds nothing.
    QVERIFY(call(Drafter, QStringLiteral("_sp_GetRadifeDarkhastInMojavez"), {p.key}).ok);
    // The first copy left two rows; a repeated call succeeds but must not double them.
    QCOMPARE(rows().rowCount(), 2);
}

// Most cases use type 8 since addPermit gives a type 9 permit a request of its own when none is
// passed, and the case without a request would then have one. The last two need type 9, as it is
// the request's status that should stop them.
void TestPermitRecords::rowCopyRefused_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<int>("user");
    QTest::addColumn<bool>("withRequest");
    QTest::addColumn<int>("requestStatus");
    QTest::addColumn<int>("type");
    QTest::newRow("confirmed permit") << 2 << int(Drafter) << true << 4 << 8;
    QTest::newRow("another drafter's permit") << 1 << int(OtherDrafter) << true << 4 << 8;
    QTest::newRow("the confirmer") << 1 << int(Confirmer) << true << 4 << 8;
    QTest::newRow("the super user, not its drafter") << 1 << int(kSuperUserId) << true << 4 << 8;
    QTest::newRow("no request") << 1 << int(Drafter) << false << 4 << 8;
    // Rows come only from an approved transfer request.
    QTest::newRow("a cancelled transfer request") << 1 << int(Drafter) << true << 6 << 9;
    QTest::newRow("an unconfirmed transfer request") << 1 << int(Drafter) << true << 1 << 9;
}

void TestPermitRecords::rowCopyRefused()
{
    QFETCH(int, status);
    QFETCH(int, user);
    QFETCH(bool, withRequest);
    QFETCH(int, requestStatus);
    QFETCH(int, type);
    // Made without rows, so that a count of 0 afterwards proves that the refused call copied
    // nothing.
    const Permit p = addPermit(type, status, Drafter, withRequest ? addRequest({4}, requestStatus) : QVariant(), false);
    // Called in the name of the case's user, because the procedure takes just the permit and must
    // learn from the session who asks.
    const ProcedureResult r = call(user, QStringLiteral("_sp_GetRadifeDarkhastInMojavez"), {p.key});
    QVERIFY(!r.ok);
    QVERIFY(!r.error.isEmpty());
    QCOMPARE(db().scalar(QStringLiteral("SELECT COUNT(*) FROM tMojavezHa WHERE MojavezID = ?"), {p.key}).toInt(), 0);
}

// Closing asks for an approved permit, the right to close and the value 1. Each case after the
// first lacks exactly one of these.
void TestPermitRecords::closingRows_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<int>("user");
    QTest::addColumn<int>("close");
    QTest::addColumn<bool>("closes");
    QTest::newRow("approved, super user") << 4 << int(kSuperUserId) << 1 << true;
    QTest::newRow("confirmed") << 2 << int(kSuperUserId) << 1 << false;
    QTest::newRow("cancelled") << 6 << int(kSuperUserId) << 1 << false;
    // Approving permits does not bring the right to close rows with it; this user has his role but
    // no such item.
    QTest::newRow("approved, without the right") << 4 << int(Approver) << 1 << false;
    QTest::newRow("0 does not close") << 4 << int(kSuperUserId) << 0 << false;
}

void TestPermitRecords::closingRows()
{
    QFETCH(int, status);
    QFETCH(int, user);
    QFETCH(int, close);
    QFETCH(bool, closes);
    // A transfer permit in the wanted status with one open row, which the procedure is then asked
    // to close.
    const Permit p = addPermit(9, status, Drafter);
    QCOMPARE(call(user, QStringLiteral("_sp_Close_MojavezHa"), {p.row, close}).ok, closes);
    // An open row holds NULL in Res1f and not 0, so the null is turned into 0 just for this
    // comparison.
    const QVariant mark = db().scalar(QStringLiteral("SELECT Res1f FROM tMojavezHa WHERE MojavezHaSN = ?"), {p.row});
    QCOMPARE(mark.isNull() ? 0 : mark.toInt(), closes ? 1 : 0);
    if (closes) {
        // Closed once: a second close is refused, and nothing reopens it.
        QVERIFY(!call(user, QStringLiteral("_sp_Close_MojavezHa"), {p.row, 1}).ok);
        QVERIFY(!call(user, QStringLiteral("_sp_Close_MojavezHa"), {p.row, 0}).ok);
    }
}

// Two layers must agree before a write passes: the role on the permit, and the flag on the table's
// item for the kind of write. Each case keeps the role in order and takes one flag away.
void TestPermitRecords::tableRightOnTopOfTheRoles_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<int>("user");
    QTest::addColumn<bool>("header");
    QTest::addColumn<int>("op");
    QTest::addColumn<QVariantMap>("values");
    QTest::addColumn<QString>("flag"); // taken from the user on the table's item
    QTest::addColumn<bool>("allowed");
    // Writes that the roles allow on a permit with a row of 10 and 10 approved: a remark, both
    // quantities together down to 4, and the approved quantity alone down to 7.
    const QVariantMap remark{{QStringLiteral("Tozih"), QStringLiteral("متن")}};
    const QVariantMap both{{QStringLiteral("Tedad"), 4}, {QStringLiteral("TedadTasvib"), 4}};
    const QVariantMap lower{{QStringLiteral("TedadTasvib"), 7}};
    const int upd = GuardedWrite::Update, ins = GuardedWrite::Insert, del = GuardedWrite::Delete;
    // Writes the user's role lets him make, with the flag of the item taken
    // away.
    QTest::newRow("confirmer edits a row") << 1 << int(Confirmer) << false << upd << both << "" << true;
    QTest::newRow("confirmer edits a row without update")
        << 1 << int(Confirmer) << false << upd << both << "Upd" << false;
    // Taking the insert flag must not touch an update, which shows that the flag looked at is the
    // one for the operation.
    QTest::newRow("confirmer, only insert taken") << 1 << int(Confirmer) << false << upd << both << "Ins" << true;
    QTest::newRow("approver lowers an approved quantity without update")
        << 2 << int(Approver) << false << upd << lower << "Upd" << false;
    QTest::newRow("drafter adds a row without insert")
        << 1 << int(Drafter) << false << ins
        << QVariantMap{{QStringLiteral("GorooheKalaID"), kv(QStringLiteral("13.101"))},
                       {QStringLiteral("Tedad"), 4},
                       {QStringLiteral("TedadTasvib"), 4}}
        << "Ins" << false;
    QTest::newRow("drafter edits the header without update")
        << 1 << int(Drafter) << true << upd << remark << "Upd" << false;
    QTest::newRow("drafter deletes without delete")
        << 1 << int(Drafter) << true << del << QVariantMap() << "Del" << false;
    // The item switched off as a whole takes the write away although its update flag still stands.
    QTest::newRow("drafter without the item enabled")
        << 1 << int(Drafter) << true << upd << remark << "Enable" << false;
}

void TestPermitRecords::tableRightOnTopOfTheRoles()
{
    QFETCH(int, status);
    QFETCH(int, user);
    QFETCH(bool, header);
    QFETCH(int, op);
    QFETCH(QVariantMap, values);
    QFETCH(QString, flag);
    QFETCH(bool, allowed);
    // Committed before the transaction below begins, so it stays after the right has been rolled
    // back.
    const Permit p = addPermit(9, status, Drafter);
    GuardedWrite w;
    w.op = GuardedWrite::Op(op);
    w.table = header ? QStringLiteral("tMojavez") : QStringLiteral("tMojavezHa");
    w.keyColumn = header ? QStringLiteral("MojavezSN") : QStringLiteral("MojavezHaSN");
    // A new row has no key yet, so an insert leaves it empty and names its permit in the values
    // instead.
    if (op != GuardedWrite::Insert)
        w.key = header ? p.key : p.row;
    w.values = values;
    if (!header && op == GuardedWrite::Insert)
        w.values.insert(QStringLiteral("MojavezID"), p.key);
    QString message;
    {
        // Wraps both the taking of the flag and the question to the guards, so the guards see the
        // changed right and the next case finds it whole.
        Transaction t(db()); // rolled back: the right comes back with it
        if (!flag.isEmpty())
            testsupport::takeFlag(db(), user, header ? "tMojavez" : "tMojavezHa", qPrintable(flag));
        // Opens a transaction of its own inside this one; the taken flag must still be visible
        // there.
        message = refusalOf(user, w);
    }
    QVERIFY2(message.isEmpty() == allowed, qPrintable(message));
    // The exact message matters: it tells a refusal by the table right from one by the role, which
    // would also leave the write refused.
    if (!allowed)
        QCOMPARE(message, QStringLiteral("شما مجاز به اين كار نيستيد"));
}

// The permit holds its request while it stands, at 1 as well as at 4, and lets go once it is
// cancelled. A write that leaves the copied values as they are stays open.
void TestPermitRecords::requestHeldByItsPermit_data()
{
    QTest::addColumn<int>("permitStatus");
    QTest::addColumn<bool>("header"); // a write of the request's header, else of its row
    QTest::addColumn<int>("op");
    QTest::addColumn<QVariantMap>("values");
    QTest::addColumn<bool>("allowed");
    const int upd = GuardedWrite::Update, del = GuardedWrite::Delete;
    // Builds the values of a write that changes a single column.
    const auto m = [](const char *column, const QVariant &v) { return QVariantMap{{QString::fromLatin1(column), v}}; };
    // The super user corrects approved requests by hand; what a transfer
    // permit copied stays as the permit took it while the permit stands.
    QTest::newRow("approved quantity under a draft permit") << 1 << false << upd << m("TedadTasvib", 3) << false;
    QTest::newRow("approved quantity under an approved permit") << 4 << false << upd << m("TedadTasvib", 3) << false;
    QTest::newRow("approved quantity under a cancelled permit") << 6 << false << upd << m("TedadTasvib", 3) << true;
    // The approved quantity of the request row is already 10, so writing 10 changes nothing; the
    // guard has to compare values and not merely see that the column is named.
    QTest::newRow("the same quantity written back") << 4 << false << upd << m("TedadTasvib", 10) << true;
    QTest::newRow("goods group under a permit")
        << 4 << false << upd << m("GorooheKalaID", kv(QStringLiteral("41.101"))) << false;
    // A remark is not something the permit copied, so the guard leaves it open.
    QTest::newRow("a remark under a permit") << 4 << false << upd << m("Description", QStringLiteral("متن")) << true;
    QTest::newRow("row deleted under a permit") << 4 << false << del << QVariantMap() << false;
    QTest::newRow("request cancelled by hand under a permit") << 4 << true << upd << m("Vaziat", 6) << false;
    QTest::newRow("request cancelled by hand under a cancelled permit") << 6 << true << upd << m("Vaziat", 6) << true;
    // The warehouse is copied into the permit's header and not its rows, and is held all the same.
    QTest::newRow("warehouse changed under a permit")
        << 1 << true << upd << m("TAnbarID", kv(QStringLiteral("4.101"))) << false;
}

// A transfer permit's rows copy the approved rows of its request: the
// request row and the request keep what the permit was judged against.
void TestPermitRecords::requestHeldByItsPermit()
{
    QFETCH(int, permitStatus);
    QFETCH(bool, header);
    QFETCH(int, op);
    QFETCH(QVariantMap, values);
    QFETCH(bool, allowed);
    const QVariant request = addRequest({10});
    // The request has a single row, so the lowest key is that row.
    const QVariant requestRow =
        db().scalar(QStringLiteral("SELECT MIN(DarkhastHaSN) FROM tDarkhastHa WHERE DarkhastID = ?"), {request});
    // Made without the usual row, as that one would not name the request row; the insert below
    // adds one that does.
    const Permit p = addPermit(9, permitStatus, Drafter, request, false);
    db().exec(QStringLiteral("INSERT INTO tMojavezHa (MojavezHaSN, MojavezID, GorooheKalaID, Tedad, TedadTasvib,"
                             " DarkhastHaID) VALUES (?, ?, ?, 10, 10, ?)"),
              {kv(QStringLiteral("%1.991").arg(++m_serial)), p.key, kv(QStringLiteral("13.101")), requestRow});
    GuardedWrite w;
    w.op = GuardedWrite::Op(op);
    w.table = header ? QStringLiteral("tDarkhast") : QStringLiteral("tDarkhastHa");
    w.keyColumn = header ? QStringLiteral("DarkhastSN") : QStringLiteral("DarkhastHaSN");
    // The write goes to the request or its row and not to the permit; the permit is there only to
    // hold them.
    w.key = header ? request : requestRow;
    w.values = values;
    // Asked as the super user, whose writes on approved requests the roles let through, so a
    // refusal comes from the permit that holds the request.
    const QString message = refusalOf(kSuperUserId, w);
    QVERIFY2(message.isEmpty() == allowed, qPrintable(message));
}

// Writes a whole note, a header and one row, since the link to the permit is on the note's row.
// Plain SQL is used, which also lets a note stand against a permit that is not approved yet.
void TestPermitRecords::addIssue(const QVariant &row, bool voided)
{
    const int n = ++m_serial;
    const QVariant sanad = kv(QStringLiteral("%1.987").arg(n));
    db().exec(QStringLiteral("INSERT INTO Anbar.aSanad (SanadSN, Shomareh, Date, MoaserDate, Vaziyat)"
                             " VALUES (?, ?, '14050301', '14050301', 4)"),
              {sanad, 88000 + n});
    // A row in force has NULL in ESVaziyat and a void one has a value there; the quantity issued
    // is 1 either way.
    db().exec(QStringLiteral("INSERT INTO Anbar.aRadifeSanad (RadifeSanadSN, SanadID, MojavezHaID, MeghdareSadereh,"
                             " ESVaziyat) VALUES (?, ?, ?, 1, ?)"),
              {kv(QStringLiteral("%1.986").arg(n)), sanad, row, voided ? QVariant(1) : QVariant()});
}

// The same writes are tried with the issue in force and with it void, so the cases show that it is
// the issue that holds the permit. For the two procedures op and values are not used and stand as
// 0 and empty.
void TestPermitRecords::permitHeldByItsIssues_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<bool>("voided");   // the issue row is void
    QTest::addColumn<QString>("write"); // "row", "header", or a procedure's name
    QTest::addColumn<int>("op");
    QTest::addColumn<QVariantMap>("values");
    QTest::addColumn<bool>("allowed");
    const int upd = GuardedWrite::Update, del = GuardedWrite::Delete;
    const auto m = [](const char *column, const QVariant &v) { return QVariantMap{{QString::fromLatin1(column), v}}; };
    // The super user corrects approved permits by hand; what the warehouse
    // issued against stays as it was issued while the issue stands.
    QTest::newRow("approved quantity lowered") << 4 << false << "row" << upd << m("TedadTasvib", 3) << false;
    // The issue row still names the permit row but is void, and so no longer holds the quantity.
    QTest::newRow("approved quantity, the issue void") << 4 << true << "row" << upd << m("TedadTasvib", 3) << true;
    QTest::newRow("goods group changed") << 4 << false << "row" << upd
                                         << m("GorooheKalaID", kv(QStringLiteral("41.101"))) << false;
    // A remark does not change what was issued against, so it stays open even under an issue in
    // force.
    QTest::newRow("a remark") << 4 << false << "row" << upd << m("Tozih", QStringLiteral("متن")) << true;
    QTest::newRow("row deleted") << 4 << false << "row" << del << QVariantMap() << false;
    QTest::newRow("cancelled by hand") << 4 << false << "header" << upd << m("Vaziat", 6) << false;
    // The party is part of what the issue was made for. It is changed here to one that is no
    // project.
    QTest::newRow("party changed") << 4 << false << "header" << upd << m("TarafeSanadID", party(false)) << false;
    QTest::newRow("permit deleted") << 4 << false << "header" << del << QVariantMap() << false;
    QTest::newRow("permit deleted, the issue void") << 4 << true << "header" << del << QVariantMap() << true;
    // A permit the warehouse issued against before it was approved.
    QTest::newRow("cancelled by its approver")
        << 2 << false << "_sp_Change_Vaziyat_Mojavez" << 0 << QVariantMap() << false;
    QTest::newRow("cancelled by its approver, the issue void")
        << 2 << true << "_sp_Change_Vaziyat_Mojavez" << 0 << QVariantMap() << true;
    QTest::newRow("deleted by its drafter")
        << 1 << false << "_sp_DeleteMojavezAndMojavezHa" << 0 << QVariantMap() << false;
    QTest::newRow("deleted by its drafter, the issue void")
        << 1 << true << "_sp_DeleteMojavezAndMojavezHa" << 0 << QVariantMap() << true;
}

// A warehouse issue names the permit row it issued against: the row and the
// permit keep what was issued while the issue is in force.
void TestPermitRecords::permitHeldByItsIssues()
{
    QFETCH(int, status);
    QFETCH(bool, voided);
    QFETCH(QString, write);
    QFETCH(int, op);
    QFETCH(QVariantMap, values);
    QFETCH(bool, allowed);
    // A trust permit with one row of 10, of which the note added next issues 1.
    const Permit p = addPermit(8, status, Drafter);
    addIssue(p.row, voided);
    QString message;
    // Procedure names start with an underscore, while "row" and "header" stand for plain writes;
    // that first character picks the branch.
    if (write.startsWith(u'_')) {
        // Cancelling needs the approver and deleting needs the drafter, so each call is made by
        // the user whose role allows it. A refusal is then due to the issue.
        const bool cancel = write == QLatin1String("_sp_Change_Vaziyat_Mojavez");
        const ProcedureResult r = cancel ? call(Approver, write, {p.key, int(Approver), today(), 6, status, QString()})
                                         : call(Drafter, write, {p.key});
        message = r.error;
        QVERIFY2(r.ok == allowed, qPrintable(r.error));
        // The row is gone only after a delete that was allowed. A cancelled permit keeps its row,
        // as does one whose cancelling or deleting was refused.
        QCOMPARE(db().scalar(QStringLiteral("SELECT COUNT(*) FROM tMojavezHa WHERE MojavezID = ?"), {p.key}).toInt(),
                 allowed && !cancel ? 0 : 1);
    } else {
        GuardedWrite w;
        w.op = GuardedWrite::Op(op);
        const bool header = write == QLatin1String("header");
        w.table = header ? QStringLiteral("tMojavez") : QStringLiteral("tMojavezHa");
        w.keyColumn = header ? QStringLiteral("MojavezSN") : QStringLiteral("MojavezHaSN");
        w.key = header ? p.key : p.row;
        w.values = values;
        // The super user is past the rules of role and status, so what stops him here is the
        // issue.
        message = refusalOf(kSuperUserId, w);
        QVERIFY2(message.isEmpty() == allowed, qPrintable(message));
    }
    // Refusals have to speak of the issue note, so one given for some other reason does not pass
    // as the right answer.
    if (!allowed)
        QVERIFY2(message.contains(QStringLiteral("حواله")), qPrintable(message));
}

// The same user and the same right to close are used in each case; what changes is whether the
// permit's type, kind and department are among those he approves.
void TestPermitRecords::closingRowsOfListedPermits_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("dep");
    QTest::addColumn<bool>("closes");
    // The demo's approver 103 holds the row-closing items and approves
    // trust permits (kind 52.111) and transfer permits (kind 51.111) of
    // departments 1.101 and 2.101: his approval screens list no other.
    QTest::newRow("trust permit of his department") << 8 << "52.111"
                                                    << "2.101" << true;
    QTest::newRow("trust permit of department 3.101") << 8 << "52.111"
                                                      << "3.101" << false;
    QTest::newRow("transfer permit of his department") << 9 << "51.111"
                                                       << "1.101" << true;
    QTest::newRow("transfer permit of department 3.101") << 9 << "51.111"
                                                         << "3.101" << false;
    // The department is one of his, but no rights row gives him this kind, so the kind counts as
    // well.
    QTest::newRow("trust permit of a kind he does not approve") << 8 << "5.111"
                                                                << "1.101" << false;
}

void TestPermitRecords::closingRowsOfListedPermits()
{
    QFETCH(int, type);
    QFETCH(QString, kind);
    QFETCH(QString, dep);
    QFETCH(bool, closes);
    // Takes the case's kind and department in place of the usual ones, and starts approved, as
    // rows of other permits cannot be closed.
    const Permit p = addPermit(type, 4, Drafter, {}, true, kind, dep);
    // User 103 belongs to the demo and not to the users added in initTestCase, so this case relies
    // on the demo's rights staying as they are.
    const ProcedureResult r = call(103, QStringLiteral("_sp_Close_MojavezHa"), {p.row, 1});
    QVERIFY2(r.ok == closes, qPrintable(r.error));
    // The message names the closing of a permit row, which tells this refusal from one about the
    // permit's status.
    if (!closes)
        QCOMPARE(r.error, QStringLiteral("شما مجاز به بستن رديف مجوز نيستيد"));
    const QVariant mark = db().scalar(QStringLiteral("SELECT Res1f FROM tMojavezHa WHERE MojavezHaSN = ?"), {p.row});
    QCOMPARE(mark.isNull() ? 0 : mark.toInt(), closes ? 1 : 0);
}

// Deleting is open to the permit's own drafter while it is at 1 and to no other user tried here,
// the super user included.
void TestPermitRecords::deleteWithRows_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<int>("user");
    QTest::addColumn<bool>("deletes");
    QTest::newRow("its drafter below 2") << 1 << int(Drafter) << true;
    QTest::newRow("its drafter at 2") << 2 << int(Drafter) << false;
    QTest::newRow("its drafter at 4") << 4 << int(Drafter) << false;
    QTest::newRow("another drafter") << 1 << int(OtherDrafter) << false;
    QTest::newRow("the confirmer") << 1 << int(Confirmer) << false;
    QTest::newRow("the super user") << 1 << int(kSuperUserId) << false;
}

void TestPermitRecords::deleteWithRows()
{
    QFETCH(int, status);
    QFETCH(int, user);
    QFETCH(bool, deletes);
    const Permit p = addPermit(9, status, Drafter);
    // The procedure is given the permit alone and takes the user from the session that call()
    // sets.
    QCOMPARE(call(user, QStringLiteral("_sp_DeleteMojavezAndMojavezHa"), {p.key}).ok, deletes);
    QCOMPARE(db().scalar(QStringLiteral("SELECT COUNT(*) FROM tMojavez WHERE MojavezSN = ?"), {p.key}).toInt(),
             deletes ? 0 : 1);
    // Header and row have to go together or stay together, so each is counted on its own; a header
    // deleted without its row would show here.
    QCOMPARE(db().scalar(QStringLiteral("SELECT COUNT(*) FROM tMojavezHa WHERE MojavezID = ?"), {p.key}).toInt(),
             deletes ? 0 : 1);
}

// One case gets all groups. Each of the others misses a single condition: the permit type, res2f,
// a row in force or the session's company.
void TestPermitRecords::goodsGroups_data()
{
    QTest::addColumn<int>("user");
    QTest::addColumn<int>("type");
    QTest::addColumn<bool>("all");
    QTest::newRow("res2f = 1") << int(GroupsAll) << 8 << true;
    QTest::newRow("res2f = 1, another type") << int(GroupsAll) << 9 << false;
    QTest::newRow("res2f = 0") << int(Drafter) << 8 << false;
    QTest::newRow("disabled row") << int(GroupsOff) << 8 << false;
    QTest::newRow("row of another company") << int(GroupsElse) << 8 << false;
}

// The procedure reports success also when the user has no groups; the answer is then an empty list
// and not an error.
void TestPermitRecords::goodsGroups()
{
    QFETCH(int, user);
    QFETCH(int, type);
    QFETCH(bool, all);
    const ProcedureResult r =
        call(user, QStringLiteral("fnct_Darkhast_Access_GoroohekalaID"), {kv(kKind), kv(kDep), user, type});
    QVERIFY2(r.ok, qPrintable(r.error));
    // The full list is compared by its number of rows with the table of groups.
    const int groups = db().scalar(QStringLiteral("SELECT COUNT(*) FROM Anbar.aGorooheKala")).toInt();
    // There must be several groups, or returning all of them could not be told from returning one.
    QVERIFY(groups > 1);
    QCOMPARE(r.rows.rowCount(), all ? groups : 0);
    // Asked for another user, it refuses.
    QVERIFY(!call(user, QStringLiteral("fnct_Darkhast_Access_GoroohekalaID"), {kv(kKind), kv(kDep), Drafter + 99, type})
                 .ok);
}

// The permit of each case is a transfer drafted by Drafter, with one row of 10 and 10 approved.
// The cases go through the statuses 1, 2, 4 and 6 and ask for each what the drafter, the
// confirmer, the approver or the super user may write.
void TestPermitRecords::guard_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<int>("user");
    QTest::addColumn<bool>("header");
    QTest::addColumn<int>("op");
    QTest::addColumn<QVariantMap>("values");
    QTest::addColumn<bool>("allowed");
    const auto m = [](const char *column, const QVariant &v) { return QVariantMap{{QString::fromLatin1(column), v}}; };
    const QVariantMap remark = m("Tozih", QStringLiteral("متن"));
    // Both quantities are lowered together, because up to the confirmation they have to stay equal
    // and changing one alone is refused.
    const QVariantMap both{{QStringLiteral("Tedad"), 4}, {QStringLiteral("TedadTasvib"), 4}};
    const int upd = GuardedWrite::Update, del = GuardedWrite::Delete, ins = GuardedWrite::Insert;
    struct Case {
        const char *name;
        int status, user;
        bool header;
        int op;
        QVariantMap values;
        bool allowed;
    };
    // The quantities are judged against the stored row. Lowering Tedad to 4 alone fails because 10
    // remains approved; an approved quantity of 7 or 10 passes for the approver at 2, while 11
    // exceeds the row and -1 is below zero. Columns such as the number, the signers and the closed
    // mark are refused even to users who may edit the rest.
    const Case cases[] = {
        {"draft: its drafter edits the header", 1, Drafter, true, upd, remark, true},
        {"draft: another drafter does not", 1, OtherDrafter, true, upd, remark, false},
        {"draft: the confirmer does not edit the header", 1, Confirmer, true, upd, remark, false},
        {"draft: the confirmer does not change the warehouse", 1, Confirmer, true, upd,
         m("TAnbarID", kv(QStringLiteral("4.101"))), false},
        {"draft: the confirmer adds no row", 1, Confirmer, false, ins, both, false},
        {"draft: the confirmer deletes no row", 1, Confirmer, false, del, {}, false},
        {"draft: the confirmer does not change a row's group", 1, Confirmer, false, upd,
         m("GorooheKalaID", kv(QStringLiteral("41.101"))), false},
        {"draft: the confirmer corrects a remark", 1, Confirmer, false, upd, remark, true},
        {"draft: the approver does not", 1, Approver, true, upd, remark, false},
        {"draft: its drafter deletes", 1, Drafter, true, del, {}, true},
        {"draft: the confirmer does not delete", 1, Confirmer, true, del, {}, false},
        {"draft: the status only by the buttons", 1, Drafter, true, upd, m("Vaziat", 2), false},
        {"draft: the number only once", 1, Drafter, true, upd, m("MojavezNO", QStringLiteral("1")), false},
        {"draft: the signer only by the buttons", 1, Confirmer, true, upd, m("TaeedKonandehID", Confirmer), false},
        {"draft: the confirmer edits a row", 1, Confirmer, false, upd, both, true},
        {"draft: a quantity below its approved one", 1, Confirmer, false, upd, m("Tedad", 4), false},
        {"draft: its drafter adds a row", 1, Drafter, false, ins,
         QVariantMap{{QStringLiteral("GorooheKalaID"), kv(QStringLiteral("13.101"))},
                     {QStringLiteral("Tedad"), 4},
                     {QStringLiteral("TedadTasvib"), 4}},
         true},
        {"draft: a row is not added closed", 1, Drafter, false, ins, m("Res1f", 1), false},
        {"draft: approved above the quantity", 1, Drafter, false, upd, m("TedadTasvib", 11), false},
        {"confirmed: the header is fixed", 2, Drafter, true, upd, remark, false},
        {"confirmed: the approver lowers the approved quantity", 2, Approver, false, upd, m("TedadTasvib", 7), true},
        {"confirmed: the approver keeps it at the quantity", 2, Approver, false, upd, m("TedadTasvib", 10), true},
        {"confirmed: not above the quantity", 2, Approver, false, upd, m("TedadTasvib", 11), false},
        {"confirmed: not below zero", 2, Approver, false, upd, m("TedadTasvib", -1), false},
        {"confirmed: the approver does not change the quantity", 2, Approver, false, upd, m("Tedad", 4), false},
        {"confirmed: the confirmer does not approve", 2, Confirmer, false, upd, m("TedadTasvib", 7), false},
        {"confirmed: no row is added", 2, Approver, false, ins, m("Tedad", 4), false},
        {"confirmed: no row is deleted", 2, Approver, false, del, {}, false},
        {"approved: the approver changes nothing", 4, Approver, false, upd, m("TedadTasvib", 7), false},
        {"approved: the super user edits a row", 4, kSuperUserId, false, upd, both, true},
        {"approved: the super user sets the status", 4, kSuperUserId, true, upd, m("Vaziat", 1), true},
        {"cancelled: the super user edits the header", 6, kSuperUserId, true, upd, remark, true},
        {"cancelled: its drafter does not", 6, Drafter, true, upd, remark, false},
        {"approved: nothing reopens a row", 4, kSuperUserId, false, upd, m("Res1f", QVariant()), false},
        {"approved: a row is closed by its procedure only", 4, kSuperUserId, false, upd, m("Res1f", 1), false},
    };
    for (const Case &c : cases)
        QTest::newRow(c.name) << c.status << c.user << c.header << c.op << c.values << c.allowed;
}

void TestPermitRecords::guard()
{
    QFETCH(int, status);
    QFETCH(int, user);
    QFETCH(bool, header);
    QFETCH(int, op);
    QFETCH(QVariantMap, values);
    QFETCH(bool, allowed);
    // The permit is new for each case, so a case does not depend on what an earlier one asked.
    const Permit p = addPermit(9, status, Drafter);
    GuardedWrite w;
    w.op = GuardedWrite::Op(op);
    w.table = header ? QStringLiteral("tMojavez") : QStringLiteral("tMojavezHa");
    w.keyColumn = header ? QStringLiteral("MojavezSN") : QStringLiteral("MojavezHaSN");
    if (op != GuardedWrite::Insert)
        w.key = header ? p.key : p.row;
    w.values = values;
    // The values of an insert in the table above leave out the permit, because its key is known
    // only now.
    if (!header && op == GuardedWrite::Insert)
        w.values.insert(QStringLiteral("MojavezID"), p.key);
    // Compares just whether the write is refused; the wording is checked in the slots about header
    // and row content.
    QCOMPARE(refusalOf(user, w).isEmpty(), allowed);
}

// An invalid status or drafter means that the column is left out of the new permit, and an empty
// warehouse does the same for TAnbarID.
void TestPermitRecords::newPermit_data()
{
    QTest::addColumn<int>("user");
    QTest::addColumn<int>("type");
    QTest::addColumn<QVariant>("status");
    QTest::addColumn<QVariant>("drafter");
    QTest::addColumn<QString>("toWarehouse");
    QTest::addColumn<bool>("saved");
    const QVariant none;
    QTest::newRow("drafter, transfer") << int(Drafter) << 9 << none << none << "2.101" << true;
    QTest::newRow("drafter, trust, status 1 given") << int(Drafter) << 8 << QVariant(1) << none << "" << true;
    QTest::newRow("confirmer does not draft") << int(Confirmer) << 9 << none << none << "2.101" << false;
    QTest::newRow("no rights row") << int(Nobody) << 9 << none << none << "2.101" << false;
    QTest::newRow("saved as confirmed") << int(Drafter) << 9 << QVariant(2) << none << "2.101" << false;
    QTest::newRow("in another drafter's name")
        << int(Drafter) << 9 << none << QVariant(int(OtherDrafter)) << "2.101" << false;
    // Sending and receiving warehouse would both be 1.101, which is what FAnbarID is set to in
    // newPermit().
    QTest::newRow("one warehouse both ways") << int(Drafter) << 9 << none << none << "1.101" << false;
    // Asked as the super user, so that the type itself is refused and not a missing role for it.
    QTest::newRow("type 7") << int(kSuperUserId) << 7 << none << none << "2.101" << false;
}

void TestPermitRecords::newPermit()
{
    QFETCH(int, user);
    QFETCH(int, type);
    QFETCH(QVariant, status);
    QFETCH(QVariant, drafter);
    QFETCH(QString, toWarehouse);
    QFETCH(bool, saved);
    // Columns that each case shares. Neither a status nor a drafter is among them, so that saving
    // without them can be tested.
    QVariantMap header{{QStringLiteral("MojavezSN"), kv(QStringLiteral("0.986"))},
                       {QStringLiteral("TKhadamatID"), kv(kKind)},
                       {QStringLiteral("Date"), QStringLiteral("14050220")},
                       {QStringLiteral("DepID"), kv(kDep)},
                       {QStringLiteral("MojavezType"), type},
                       {QStringLiteral("FAnbarID"), kv(QStringLiteral("1.101"))}};
    // Each type gets the partner it needs, a fresh approved request or a project. The permit of
    // type 7 falls into the second branch and is complete but for its type.
    if (type == 9)
        header.insert(QStringLiteral("DarkhastID"), addRequest({5}));
    else
        header.insert(QStringLiteral("TarafeSanadID"), party(true));
    if (status.isValid())
        header.insert(QStringLiteral("Vaziat"), status);
    if (drafter.isValid())
        header.insert(QStringLiteral("TanzimKonandehID"), drafter);
    if (!toWarehouse.isEmpty())
        header.insert(QStringLiteral("TAnbarID"), kv(toWarehouse));
    // Counted over the whole table, as a refused insert gives no key to look for.
    const int before = db().scalar(QStringLiteral("SELECT COUNT(*) FROM tMojavez")).toInt();
    db().setSession({user, kCompany, Key::parse(u"1.111").value()});
    const ProcedureResult r = Procedures::call(db(), QStringLiteral("tMojavez_Insert"), header);
    QVERIFY2(r.ok == saved, qPrintable(r.error));
    QCOMPARE(db().scalar(QStringLiteral("SELECT COUNT(*) FROM tMojavez")).toInt(), before + (saved ? 1 : 0));
    if (!saved)
        return;
    // A saved permit starts at status 1 with the session's user as its drafter, also where the
    // case passed neither of them.
    const RecordSet rs = db().query(QStringLiteral("SELECT Vaziat, TanzimKonandehID FROM tMojavez WHERE MojavezSN = ?"),
                                    {r.output(u"MojavezSN")});
    QCOMPARE(int(rs.integer(0, u"Vaziat")), 1);
    QCOMPARE(int(rs.integer(0, u"TanzimKonandehID")), user);
}

// The rule is tried at three places: in the insert procedure, in the database itself and in the
// guard on changing a saved permit.
void TestPermitRecords::oneTransferPermitPerRequest()
{
    const QVariant request = addRequest({3});
    // Has a row, which the last part of this slot needs.
    const Permit first = addPermit(9, 1, Drafter, request);
    // A trust permit may name the request too.
    addPermit(8, 1, Drafter, request);

    db().setSession({OtherDrafter, kCompany, Key::parse(u"1.111").value()});
    // Passes no drafter, so the one stored has to come from the session, which is OtherDrafter.
    const auto insert = [&](int type, const QVariant &req) {
        return Procedures::call(db(), QStringLiteral("tMojavez_Insert"),
                                {{QStringLiteral("MojavezSN"), kv(QStringLiteral("0.990"))},
                                 {QStringLiteral("TKhadamatID"), kv(kKind)},
                                 {QStringLiteral("Date"), QStringLiteral("14050220")},
                                 {QStringLiteral("DepID"), kv(kDep)},
                                 {QStringLiteral("MojavezType"), type},
                                 {QStringLiteral("DarkhastID"), req},
                                 {QStringLiteral("FAnbarID"), kv(QStringLiteral("1.101"))},
                                 {QStringLiteral("TAnbarID"), kv(QStringLiteral("2.101"))},
                                 {QStringLiteral("TarafeSanadID"), type == 8 ? party(true) : QVariant()}});
    };
    // The first permit is still a draft of another user, and that is enough to hold the request.
    QVERIFY(!insert(9, request).ok);
    QVERIFY(insert(8, request).ok);
    // The same insert with a request of its own passes, so the refusal above was due to the
    // request and not to the other values.
    const ProcedureResult fresh = insert(9, addRequest({3}));
    QVERIFY2(fresh.ok, qPrintable(fresh.error));
    QCOMPARE(int(db().scalar(QStringLiteral("SELECT TanzimKonandehID FROM tMojavez WHERE MojavezSN = ?"),
                             {fresh.output(u"MojavezSN")})
                     .toInt()),
             int(OtherDrafter));

    // The index refuses a second one whatever writes it.
    bool refused = false;
    try {
        // addPermit writes with plain SQL and asks no guard, so just the database can refuse this
        // one.
        addPermit(9, 1, Drafter, request);
    } catch (const DbError &) {
        refused = true;
    }
    QVERIFY(refused);

    // Nor does the request of a permit with rows change.
    GuardedWrite w;
    // Points the first permit at a fresh approved request. Its own drafter asks, and the request
    // is free, so the row the permit has is what stands in the way.
    w.op = GuardedWrite::Update;
    w.table = QStringLiteral("tMojavez");
    w.keyColumn = QStringLiteral("MojavezSN");
    w.key = first.key;
    w.values = {{QStringLiteral("DarkhastID"), addRequest({1})}};
    db().setSession({Drafter, kCompany, Key::parse(u"1.111").value()});
    QVERIFY_THROWS_EXCEPTION(WriteRefusal, WriteGuards::check(db(), w));
}

// The view should list rows of trust permits at 4 and nothing else; the other two permits each
// miss one of these conditions.
void TestPermitRecords::approvedTrustRows()
{
    const Permit approved = addPermit(8, 4, Drafter);
    const Permit confirmed = addPermit(8, 2, Drafter);
    const Permit transfer = addPermit(9, 4, Drafter);
    // Tells three states apart: the row is not in the view, it is there with an empty mark, or it
    // is there with the mark's value. Absent and open must not be mixed, since both would read as
    // empty text.
    const auto closedMark = [&](const QVariant &row) {
        const RecordSet rs =
            db().query(QStringLiteral("SELECT ISClosed, MojavezNO, TedadTasvib FROM vw_AllMojavez_Amani"
                                      " WHERE MojavezHaSN = ?"),
                       {row});
        return rs.isEmpty()                     ? QStringLiteral("absent")
            : rs.value(0, u"ISClosed").isNull() ? QStringLiteral("open")
                                                : rs.text(0, u"ISClosed");
    };
    QCOMPARE(closedMark(approved.row), QStringLiteral("open"));
    QCOMPARE(closedMark(confirmed.row), QStringLiteral("absent"));
    QCOMPARE(closedMark(transfer.row), QStringLiteral("absent"));
    // Closing has to show in the view at once and must not take the row out of it.
    QVERIFY(call(kSuperUserId, QStringLiteral("_sp_Close_MojavezHa"), {approved.row, 1}).ok);
    QCOMPARE(closedMark(approved.row), QStringLiteral("1"));
}

// Three approved permits let the numbers of one row be told from those of another and from none at
// all.
void TestPermitRecords::issueNotesOfPermitRows()
{
    const Permit served = addPermit(8, 4, Drafter);
    const Permit other = addPermit(8, 4, Drafter);
    const Permit none = addPermit(8, 4, Drafter);
    // Notes: 7701 later than 7702; 7703 holds only a void row of the served
    // row; 7704 serves the other permit's row.
    const struct {
        int number;
        const char *date;
        QVariant row;
        bool voided;
    } notes[] = {{7701, "14050305", served.row, false},
                 {7702, "14050301", served.row, false},
                 {7703, "14050302", served.row, true},
                 {7704, "14050303", other.row, false}};
    // Each note is a header with one row that names a permit row. The keys are built from the
    // note's number, which keeps them apart.
    for (const auto &n : notes) {
        const QVariant sanad = kv(QStringLiteral("%1.989").arg(n.number));
        db().exec(QStringLiteral("INSERT INTO Anbar.aSanad (SanadSN, Shomareh, Date, MoaserDate, Vaziyat)"
                                 " VALUES (?, ?, ?, ?, 4)"),
                  {sanad, n.number, QString::fromLatin1(n.date), QString::fromLatin1(n.date)});
        db().exec(QStringLiteral("INSERT INTO Anbar.aRadifeSanad (RadifeSanadSN, SanadID, MojavezHaID, MeghdareSadereh,"
                                 " ESVaziyat) VALUES (?, ?, ?, 1, ?)"),
                  {kv(QStringLiteral("%1.988").arg(n.number)), sanad, n.row, n.voided ? QVariant(1) : QVariant()});
    }
    // The piece of SQL gives, for the row named by the column passed in, the numbers of its notes
    // as one text.
    const stock::Fragment numbers = stock::permitRowIssueNumbersSql(db(), QStringLiteral("h.MojavezHaSN"));
    // The fragment's parameters go before the row's key, because its place in the SELECT list
    // comes before the WHERE clause and parameters are bound in order.
    const auto of = [&](const QVariant &row) {
        return db()
            .query(QStringLiteral("SELECT %1 AS HavalehNo FROM tMojavezHa h WHERE h.MojavezHaSN = ?").arg(numbers.text),
                   numbers.params + QVariantList{row})
            .text(0, u"HavalehNo");
    };
    // Ordered by the notes' dates and not by their numbers: 7702 is of 14050301 and 7701 of
    // 14050305. The void 7703 is left out although it names this row.
    QCOMPARE(of(served.row), QStringLiteral("7702, 7701"));
    QCOMPARE(of(other.row), QStringLiteral("7704"));
    // A row without notes gives an empty text.
    QCOMPARE(of(none.row), QString());
}

// Two writers save at the same time into one base, so numbers that were read and then assigned
// without holding the base would collide or be refused.
void TestPermitRecords::twoDraftersNumberOneBase()
{
    if (!m_db->isPostgres())
        QSKIP("SQLite writes one transaction at a time");
    // Both save trust permits of 1398 in department 1.101 (base 98810), each
    // proposing the base's first number as a stale peek would.
    const QVariant project = party(true);
    // Run repeatedly by each workstation on the database it is handed, which needs a session of
    // its own. A refusal is passed out through "error", where the main thread reads it after both
    // have ended.
    const auto save = [project](Database &d, int, QString &error) {
        d.setSession({Drafter, kCompany, Key::parse(u"1.111").value()});
        const ProcedureResult r = Procedures::call(d, QStringLiteral("tMojavez_Insert"),
                                                   {{QStringLiteral("MojavezSN"), kv(QStringLiteral("0.987"))},
                                                    {QStringLiteral("MojavezNO"), QStringLiteral("988100001")},
                                                    {QStringLiteral("TKhadamatID"), kv(kKind)},
                                                    {QStringLiteral("Date"), QStringLiteral("13980220")},
                                                    {QStringLiteral("DepID"), kv(kDep)},
                                                    {QStringLiteral("MojavezType"), 8},
                                                    {QStringLiteral("FAnbarID"), kv(kTrustWarehouse)},
                                                    {QStringLiteral("TarafeSanadID"), project}});
        if (!r.ok)
            error = r.error;
    };
    // Fifteen each make thirty permits in the base, enough for the two to overlap while they save.
    constexpr int perDrafter = 15;
    testsupport::Workstation a(m_db->server(), perDrafter, save);
    testsupport::Workstation b(m_db->server(), perDrafter, save);
    a.start();
    b.start();
    // Each wait ends after two minutes at most, so two writers blocking each other fail the test
    // and do not hang it.
    QVERIFY(a.wait(120000));
    QVERIFY(b.wait(120000));
    QVERIFY2(a.error.isEmpty(), qPrintable(a.error));
    QVERIFY2(b.error.isEmpty(), qPrintable(b.error));
    // The numbers are text, but all in this range have nine digits, so BETWEEN and MAX order them
    // as numbers.
    const RecordSet rs =
        db().query(QStringLiteral("SELECT COUNT(DISTINCT MojavezNO) AS n, MAX(MojavezNO) AS top"
                                  " FROM tMojavez WHERE MojavezNO BETWEEN '988100001' AND '988109999'"));
    // Thirty different numbers with 988100030 as the highest leave room for neither a repeat nor a
    // gap from 988100001 on.
    QCOMPARE(int(rs.integer(0, u"n")), 2 * perDrafter);
    QCOMPARE(rs.text(0, u"top"), QString::number(988100000 + 2 * perDrafter));
}

// The changes are laid over a complete header. The words "other", "cancelled" and "sent" stand for
// a party or a request that headerContent() makes when the case runs.
void TestPermitRecords::headerContent_data()
{
    QTest::addColumn<int>("user");
    QTest::addColumn<int>("type");
    QTest::addColumn<QVariantMap>("changes"); // over a complete header; an invalid value drops the column
    QTest::addColumn<QString>("refusal");
    const auto m = [](const char *column, const QVariant &v) { return QVariantMap{{QString::fromLatin1(column), v}}; };
    const QVariant none;
    const QString approvedOnly = QStringLiteral("مجوز انتقال فقط از درخواست انتقال تصويب شده تنظيم مي شود");
    QTest::newRow("trust, complete") << int(Drafter) << 8 << QVariantMap() << QString();
    QTest::newRow("trust, a party that is no project")
        << int(Drafter) << 8 << m("TarafeSanadID", QStringLiteral("other"))
        << QStringLiteral("طرف سند گيرنده مجوز تحويل اماني بايد پروژه باشد");
    QTest::newRow("trust, no party") << int(Drafter) << 8 << m("TarafeSanadID", none)
                                     << QStringLiteral("طرف سند انتخاب نشده است");
    QTest::newRow("trust, no warehouse") << int(Drafter) << 8 << m("FAnbarID", none)
                                         << QStringLiteral("انبار انتخاب نشده است");
    QTest::newRow("trust, no department (super user)")
        << int(kSuperUserId) << 8 << m("DepID", none) << QStringLiteral("واحد انتخاب نشده است");
    // One day ahead of the server's clock is enough to be refused; the complete cases are dated
    // today and pass.
    QTest::newRow("trust, dated tomorrow")
        << int(Drafter) << 8 << m("Date", today(1)) << QStringLiteral("تاريخ مجوز از تاريخ روز جلوتر است.");
    QTest::newRow("transfer, complete") << int(Drafter) << 9 << QVariantMap() << QString();
    // The request made for the permit has warehouse 1.101, so 4.101 disagrees with it although it
    // is a real choice otherwise.
    QTest::newRow("transfer, another requesting warehouse")
        << int(Drafter) << 9 << m("FAnbarID", kv(QStringLiteral("4.101")))
        << QStringLiteral("انبار متقاضي مجوز همان انبار متقاضي درخواست آن است");
    // Two things are missing and both are reported in one message, a line for each, the warehouse
    // first.
    QTest::newRow("transfer, neither request nor delivering warehouse")
        << int(Drafter) << 9 << QVariantMap{{QStringLiteral("DarkhastID"), none}, {QStringLiteral("TAnbarID"), none}}
        << QStringLiteral("انبار تحويل دهنده انتخاب نشده است\nدرخواست انتخاب نشده است");
    QTest::newRow("transfer, a cancelled request")
        << int(Drafter) << 9 << m("DarkhastID", QStringLiteral("cancelled")) << approvedOnly;
    // The word "sent" becomes a request at status 1, and "cancelled" one at 6; both get the same
    // answer as neither is approved.
    QTest::newRow("transfer, an unconfirmed request")
        << int(Drafter) << 9 << m("DarkhastID", QStringLiteral("sent")) << approvedOnly;
}

// A new permit, and an edit of a saved one, hold what the draft screen
// saves: the department, the places and the request or party of its type,
// a date not after today.
void TestPermitRecords::headerContent()
{
    QFETCH(int, user);
    QFETCH(int, type);
    QFETCH(QVariantMap, changes);
    QFETCH(QString, refusal);
    // A header that would pass for the type, once the lines below have added its warehouse and
    // request or its party. A refusal can then come only from the case's changes.
    QVariantMap values{{QStringLiteral("TKhadamatID"), kv(kKind)},
                       {QStringLiteral("Date"), today()},
                       {QStringLiteral("DepID"), kv(kDep)},
                       {QStringLiteral("MojavezType"), type},
                       {QStringLiteral("TanzimKonandehID"), user},
                       {QStringLiteral("Vaziat"), 1},
                       {QStringLiteral("FAnbarID"), kv(QStringLiteral("1.101"))}};
    if (type == 9) {
        values.insert(QStringLiteral("TAnbarID"), kv(QStringLiteral("2.101")));
        values.insert(QStringLiteral("DarkhastID"), addRequest({5}));
    } else {
        values.insert(QStringLiteral("TarafeSanadID"), party(true));
    }
    // An invalid value takes the column out, a known word is replaced by the key it stands for,
    // and another value is used as it is. The result serves both the insert and, further down, the
    // update.
    for (auto it = changes.cbegin(); it != changes.cend(); ++it) {
        const QString text = it.value().toString();
        if (!it.value().isValid())
            values.remove(it.key());
        else if (text == u"other")
            values.insert(it.key(), party(false));
        else if (text == u"cancelled" || text == u"sent")
            values.insert(it.key(), addRequest({5}, text == u"sent" ? 1 : 6));
        else
            values.insert(it.key(), it.value());
    }
    GuardedWrite insert;
    insert.op = GuardedWrite::Insert;
    insert.table = QStringLiteral("tMojavez");
    insert.keyColumn = QStringLiteral("MojavezSN");
    insert.values = values;
    // Compares the whole message, so the right rule must refuse and an accepted header must give
    // an empty text.
    QCOMPARE(refusalOf(user, insert), refusal);
    // The same content written over a saved permit of its drafter.
    if (user != Drafter || changes.isEmpty())
        return;
    // Made without a row: while a permit has rows, changing its request is refused for that
    // reason, and another message would hide the one expected.
    const Permit p = addPermit(type, 1, Drafter, {}, false);
    GuardedWrite update = insert;
    update.op = GuardedWrite::Update;
    update.key = p.key;
    // Only the changed columns are written, as the others are already stored in the permit.
    update.values = changes;
    // Takes the values worked out for the insert. A column that was dropped there is not found and
    // becomes an invalid QVariant, so the update empties it and must meet the same refusal.
    for (auto it = update.values.begin(); it != update.values.end(); ++it)
        it.value() = values.value(it.key());
    QCOMPARE(refusalOf(user, update), refusal);
}

void TestPermitRecords::rowContent_data()
{
    QTest::addColumn<int>("user");
    QTest::addColumn<QVariantMap>("values");
    QTest::addColumn<QString>("refusal");
    // Quantities are passed as Decimal, the type in which the guards compare them.
    const auto q = [](int whole) { return QVariant::fromValue(Decimal::fromWhole(whole)); };
    // A null group leaves the column empty. The goods are given as words such as "held 41", which
    // rowContent() replaces by a real key.
    const auto row = [&](const char *group, const QVariant &goods, int quantity, int approved) {
        return QVariantMap{{QStringLiteral("GorooheKalaID"), group ? kv(QString::fromLatin1(group)) : QVariant()},
                           {QStringLiteral("KalaID"), goods},
                           {QStringLiteral("Tedad"), q(quantity)},
                           {QStringLiteral("TedadTasvib"), q(approved)}};
    };
    // A trust permit sending from the trust warehouse. GroupsAll may use
    // every goods group; Drafter none.
    QTest::newRow("goods the warehouse holds")
        << int(GroupsAll) << row("41.101", QStringLiteral("held 41"), 2, 2) << QString();
    QTest::newRow("goods the warehouse does not hold")
        << int(GroupsAll) << row("13.101", QStringLiteral("not held 13"), 2, 2)
        << QStringLiteral("اين كالا از كالاهاي فعال اين گروه در انبار فرستنده نيست");
    // The goods are active and in the warehouse but belong to group 41.101, while the row names
    // 42.101; the message is the same as for goods not held.
    QTest::newRow("goods of another group")
        << int(GroupsAll) << row("42.101", QStringLiteral("held 41"), 2, 2)
        << QStringLiteral("اين كالا از كالاهاي فعال اين گروه در انبار فرستنده نيست");
    // Drafter has res2f = 0 for trust permits, so the goods would do but the group is not open to
    // him.
    QTest::newRow("a group outside his access")
        << int(Drafter) << row("41.101", QStringLiteral("held 41"), 2, 2)
        << QStringLiteral("شما مجاز به استفاده از اين گروه كالا در اين مجوز نيستيد");
    QTest::newRow("no group") << int(GroupsAll) << row(nullptr, QVariant(), 2, 2)
                              << QStringLiteral("گروه كالا انتخاب نشده است");
    // A quantity of 0 is refused; it equals the approved quantity, so the check on their
    // difference cannot be what speaks.
    QTest::newRow("no quantity") << int(GroupsAll) << row("41.101", QVariant(), 0, 0)
                                 << QStringLiteral("مقدار رديف مجوز بايد بيشتر از صفر باشد");
    // The drafter may not settle a lower approval in advance: 2 asked and 1 approved is refused
    // before the confirmation.
    QTest::newRow("approved unlike the quantity") << int(GroupsAll) << row("41.101", QVariant(), 2, 1)
                                                  << QStringLiteral("مقدار تصويبي رديف تا تاييد همان مقدار رديف است");
}

// A row its drafter adds to a trust permit holds what the draft screen lets
// him choose: a group he may use, goods the sending warehouse holds, the
// approved quantity equal to the quantity.
void TestPermitRecords::rowContent()
{
    QFETCH(int, user);
    QFETCH(QVariantMap, values);
    QFETCH(QString, refusal);
    // Drafted by the case's own user, since a row can be added only by the permit's drafter.
    const Permit p = addPermit(8, 1, user, {}, false);
    // addPermit sends from 1.101, so the sending warehouse is changed to the one whose goods the
    // cases are about.
    db().exec(QStringLiteral("UPDATE tMojavez SET FAnbarID = ? WHERE MojavezSN = ?"), {kv(kTrustWarehouse), p.key});
    const QString goodsText = values.value(QStringLiteral("KalaID")).toString();
    if (!goodsText.isEmpty()) {
        // The last word is the group and the start tells whether the goods are held: "not held 13"
        // becomes goods of group 13.101 outside the warehouse, "held 41" goods of 41.101 within
        // it.
        values.insert(QStringLiteral("KalaID"),
                      goods(goodsText.section(u' ', -1) + QStringLiteral(".101"), !goodsText.startsWith(u"not")));
        // If the demo had no such goods, the row would be written without any and the case would
        // test something else.
        QVERIFY(!values.value(QStringLiteral("KalaID")).isNull());
    }
    GuardedWrite w;
    w.op = GuardedWrite::Insert;
    w.table = QStringLiteral("tMojavezHa");
    w.keyColumn = QStringLiteral("MojavezHaSN");
    w.values = values;
    w.values.insert(QStringLiteral("MojavezID"), p.key);
    QCOMPARE(refusalOf(user, w), refusal);
}

// Each flaw is one change made after the permit was saved, so the content was in order before. An
// empty flaw leaves it so and the move should pass.
void TestPermitRecords::statusMoveChecksTheContent_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("flaw");
    QTest::addColumn<QString>("refusal");
    QTest::newRow("trust: a party that is no project")
        << 8 << "party" << QStringLiteral("طرف سند گيرنده مجوز تحويل اماني بايد پروژه باشد");
    // The refusal begins with the row's number, since here a whole permit is judged and not a
    // single row being written.
    QTest::newRow("trust: goods the warehouse does not hold")
        << 8 << "goods" << QStringLiteral("رديف 1: اين كالا از كالاهاي فعال اين گروه در انبار فرستنده نيست");
    QTest::newRow("transfer: a cancelled request")
        << 9 << "request" << QStringLiteral("مجوز انتقال فقط از درخواست انتقال تصويب شده تنظيم مي شود");
    QTest::newRow("transfer: its request's warehouse changed")
        << 9 << "warehouse" << QStringLiteral("انبار متقاضي مجوز همان انبار متقاضي درخواست آن است");
    QTest::newRow("trust: sound") << 8 << "" << QString();
    QTest::newRow("transfer: sound") << 9 << "" << QString();
}

// A permit whose content the draft screen would not have saved is neither
// confirmed nor approved; cancelling it is not refused.
void TestPermitRecords::statusMoveChecksTheContent()
{
    QFETCH(int, type);
    QFETCH(QString, flaw);
    QFETCH(QString, refusal);
    // Made here and not left to addPermit, because two of the flaws change the request afterwards
    // and need its key.
    const QVariant request = type == 9 ? addRequest({5}) : QVariant();
    const Permit p = addPermit(type, 1, Drafter, request);
    if (type == 8)
        db().exec(QStringLiteral("UPDATE tMojavez SET FAnbarID = ? WHERE MojavezSN = ?"), {kv(kTrustWarehouse), p.key});
    // The flaws go in by plain SQL, past the guards that would refuse them. For a transfer it is
    // the request that changes, not the permit, so the move has to read the request again.
    if (flaw == u"party")
        db().exec(QStringLiteral("UPDATE tMojavez SET TarafeSanadID = ? WHERE MojavezSN = ?"), {party(false), p.key});
    else if (flaw == u"goods")
        db().exec(QStringLiteral("UPDATE tMojavezHa SET KalaID = ? WHERE MojavezHaSN = ?"),
                  {goods(QStringLiteral("13.101"), false), p.row});
    else if (flaw == u"request")
        db().exec(QStringLiteral("UPDATE tDarkhast SET Vaziat = 6 WHERE DarkhastSN = ?"), {request});
    else if (flaw == u"warehouse")
        db().exec(QStringLiteral("UPDATE tDarkhast SET FAnbarID = ? WHERE DarkhastSN = ?"),
                  {kv(QStringLiteral("4.101")), request});
    // Both moves start from 1. A flawed permit stays there after the first refusal, so the
    // approver can try in turn; a sound one is confirmed at the first pass and the slot ends, as
    // it is no longer at 1.
    for (const auto &[user, to] : {std::pair{int(Confirmer), 2}, std::pair{int(Approver), 4}}) {
        const ProcedureResult r =
            call(user, QStringLiteral("_sp_Change_Vaziyat_Mojavez"), {p.key, user, today(), to, 1, QString()});
        QCOMPARE(r.error, refusal);
        if (r.ok)
            return;
    }
    // Reached by flawed permits only. Both refusals must have left the status alone, or the
    // cancelling below would start from the wrong one.
    QCOMPARE(db().scalar(QStringLiteral("SELECT Vaziat FROM tMojavez WHERE MojavezSN = ?"), {p.key}).toInt(), 1);
    // Cancelling skips the check of the content; otherwise a flawed permit could be neither
    // approved nor put away.
    QVERIFY(
        call(Approver, QStringLiteral("_sp_Change_Vaziyat_Mojavez"), {p.key, Approver, today(), 6, 1, QString()}).ok);
}

// The message gives what is left for the row being written: with 6 taken by another row, 4 remain
// and 5 is too much. When the row of 6 is itself raised to 12, its old quantity does not count
// against it and the whole 10 remains.
void TestPermitRecords::transferRowsWithinTheirRequestRows_data()
{
    QTest::addColumn<int>("user");
    QTest::addColumn<int>("already");  // a row of the permit already naming the request row with this quantity; 0: none
    QTest::addColumn<int>("quantity"); // the written row's quantity (and approved quantity)
    QTest::addColumn<bool>("update");  // the written row is the one already there
    QTest::addColumn<QString>("refusal");
    const QString more = QStringLiteral("مقدار رديفهاي مجوز از مقدار تصويبي رديف درخواست بيشتر است. مانده : %1");
    // The request row: 10 approved.
    QTest::newRow("all it approved") << int(Drafter) << 0 << 10 << false << QString();
    QTest::newRow("more than it approved") << int(Drafter) << 0 << 11 << false << more.arg(10);
    QTest::newRow("a second row, within") << int(Drafter) << 6 << 4 << false << QString();
    QTest::newRow("a second row, beyond") << int(Drafter) << 6 << 5 << false << more.arg(4);
    QTest::newRow("the drafter raises his row") << int(Drafter) << 6 << 12 << true << more.arg(10);
    // The limit also binds the confirmer, who may edit quantities at status 1 just as the drafter
    // may.
    QTest::newRow("the confirmer raises the row") << int(Confirmer) << 6 << 12 << true << more.arg(10);
    QTest::newRow("the confirmer lowers the row") << int(Confirmer) << 6 << 3 << true << QString();
}

// The rows of a transfer permit that name a row of its request ask of it,
// together, no more than the request approved, as drafted and as confirmed.
void TestPermitRecords::transferRowsWithinTheirRequestRows()
{
    QFETCH(int, user);
    QFETCH(int, already);
    QFETCH(int, quantity);
    QFETCH(bool, update);
    QFETCH(QString, refusal);
    const QVariant request = addRequest({10});
    // The request has one row, so this key is the row that each permit row below names.
    const QVariant source =
        db().scalar(QStringLiteral("SELECT DarkhastHaSN FROM tDarkhastHa WHERE DarkhastID = ?"), {request});
    const Permit p = addPermit(9, 1, Drafter, request, false);
    const QVariant mine = kv(QStringLiteral("%1.994").arg(++m_serial));
    // With 0 the permit stays without rows, and the key made above is not used.
    if (already > 0)
        db().exec(QStringLiteral("INSERT INTO tMojavezHa (MojavezHaSN, MojavezID, GorooheKalaID, DarkhastHaID, Tedad,"
                                 " TedadTasvib) VALUES (?, ?, ?, ?, ?, ?)"),
                  {mine, p.key, kv(QStringLiteral("13.101")), source, already, already});
    // Used for both the quantity and the approved quantity, which have to be equal before the
    // confirmation; the limit is then the one thing that can fail.
    const QVariant q = QVariant::fromValue(Decimal::fromWhole(quantity));
    GuardedWrite w;
    w.table = QStringLiteral("tMojavezHa");
    w.keyColumn = QStringLiteral("MojavezHaSN");
    // An update changes the row of 6 that is already there, and its link to the request row is
    // read from the table. An insert has to name the permit, the group and the request row itself.
    if (update) {
        w.op = GuardedWrite::Update;
        w.key = mine;
        w.values = {{QStringLiteral("Tedad"), q}, {QStringLiteral("TedadTasvib"), q}};
    } else {
        w.op = GuardedWrite::Insert;
        w.values = {{QStringLiteral("MojavezID"), p.key},
                    {QStringLiteral("GorooheKalaID"), kv(QStringLiteral("13.101"))},
                    {QStringLiteral("DarkhastHaID"), source},
                    {QStringLiteral("Tedad"), q},
                    {QStringLiteral("TedadTasvib"), q}};
    }
    QCOMPARE(refusalOf(user, w), refusal);
}

// The cases come in pairs with and without rows, so that the same change is seen refused for the
// rows' sake and otherwise let through.
void TestPermitRecords::headerKeepsWhatItsRowsWereJudgedAgainst_data()
{
    QTest::addColumn<int>("user");
    QTest::addColumn<int>("type");
    QTest::addColumn<bool>("withRow");
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("refusal");
    const QString judged = QStringLiteral("تا اين مجوز رديف دارد، نوع و درخواست آن تغيير نمي كند");
    QTest::newRow("transfer permit with rows, another request") << int(Drafter) << 9 << true << "DarkhastID" << judged;
    QTest::newRow("transfer permit without rows, another request")
        << int(Drafter) << 9 << false << "DarkhastID" << QString();
    // Not even the super user may change the type while there are rows, as they follow the rules
    // of the old one.
    QTest::newRow("super user, permit with rows, another type")
        << int(kSuperUserId) << 9 << true << "MojavezType" << judged;
    // A change of the sending warehouse is not refused outright: the rows are judged against the
    // new warehouse, and the first one that does not fit is named.
    QTest::newRow("trust permit with rows, a warehouse that does not hold their goods")
        << int(Drafter) << 8 << true << "FAnbarID"
        << QStringLiteral("رديف 1: اين كالا از كالاهاي فعال اين گروه در انبار فرستنده نيست");
    QTest::newRow("trust permit without rows, another warehouse")
        << int(Drafter) << 8 << false << "FAnbarID" << QString();
}

// A permit's rows were judged against its type, its request (a transfer
// permit's rows copy the request's) and its sending warehouse (a trust
// permit's goods are those it holds): the type and request stay while it
// has rows, another sending warehouse judges its rows again.
void TestPermitRecords::headerKeepsWhatItsRowsWereJudgedAgainst()
{
    QFETCH(int, user);
    QFETCH(int, type);
    QFETCH(bool, withRow);
    QFETCH(QString, column);
    QFETCH(QString, refusal);
    // Made without the usual row, which has no goods and could not show that the goods are judged
    // again.
    const Permit p = addPermit(type, 1, Drafter, {}, false);
    QVariant other;
    if (type == 8) {
        // Sending from the trust warehouse a goods that warehouse 1.101 does
        // not hold.
        const QVariant held = db().scalar(
            QStringLiteral("SELECT MIN(KalaSN) FROM vw_aKala WHERE IsActive = 1 AND GorooheKalaID = ? AND KalaSN IN"
                           " (SELECT KalaID FROM vw_aKalaAnbar WHERE AnbarID = ?) AND KalaSN NOT IN"
                           " (SELECT KalaID FROM vw_aKalaAnbar WHERE AnbarID = ?)"),
            {kv(QStringLiteral("41.101")), kv(kTrustWarehouse), kv(QStringLiteral("1.101"))});
        // The case needs goods that the trust warehouse holds and 1.101 does not; without them the
        // change of warehouse would break nothing.
        QVERIFY(!held.isNull());
        // Puts the permit in a state in which its row is right, so that moving it to 1.101 below
        // is what makes the row wrong.
        db().exec(QStringLiteral("UPDATE tMojavez SET FAnbarID = ? WHERE MojavezSN = ?"), {kv(kTrustWarehouse), p.key});
        if (withRow)
            db().exec(QStringLiteral("INSERT INTO tMojavezHa (MojavezHaSN, MojavezID, GorooheKalaID, KalaID, Tedad,"
                                     " TedadTasvib) VALUES (?, ?, ?, ?, 2, 2)"),
                      {kv(QStringLiteral("%1.991").arg(++m_serial)), p.key, kv(QStringLiteral("41.101")), held});
        other = kv(QStringLiteral("1.101"));
    } else {
        if (withRow)
            db().exec(
                QStringLiteral("INSERT INTO tMojavezHa (MojavezHaSN, MojavezID, GorooheKalaID, Tedad, TedadTasvib)"
                               " VALUES (?, ?, ?, 1, 1)"),
                {kv(QStringLiteral("%1.991").arg(++m_serial)), p.key, kv(QStringLiteral("13.101"))});
        // The new request is approved and has the same warehouses and department as the old one,
        // so nothing but the permit's rows can speak against it.
        other = column == u"MojavezType" ? QVariant(8) : addRequest({10});
    }
    GuardedWrite w;
    w.op = GuardedWrite::Update;
    w.table = QStringLiteral("tMojavez");
    w.keyColumn = QStringLiteral("MojavezSN");
    w.key = p.key;
    // A single column is written, so the rest of the permit must be read from the table to judge
    // the change.
    w.values = {{column, other}};
    QCOMPARE(refusalOf(user, w), refusal);
}

// Needs no widgets, so the guiless main does; the moc output of the class is included after it
// because the class is declared in this source file.
QTEST_GUILESS_MAIN(TestPermitRecords)
#include "tst_permitrecords.moc"
