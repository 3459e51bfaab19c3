// The rules that set the warehouse, transfer and production requests apart
// from the purchase ones, and that the screens, the write guards and the
// status procedure apply alike: what the drafting stage may edit per type and
// status, who may, the status moves per type, the rows a save refuses (in
// the write guard too: a drafted row's group, goods and quantities), the
// number bases, and a row's closing against the delivery mark made at the
// same moment by another workstation.

#include "support/TestDb.h"
#include "support/Workstation.h"

#include "db/JalaliCalendar.h"
#include "db/Procedures.h"
#include "db/Decimal.h"
#include "platform/os/Clock.h"
#include "db/ServerToday.h"
#include "db/WriteGuards.h"
#include "requests/RequestRules.h"
#include "requests/TypeRules.h"

#include <QtTest>

using namespace db;
using namespace requests;

namespace {

// Turns key text into a bindable value; the text must be a valid key, as the result of the parse
// is used without a test.
QVariant kv(const QString &text)
{
    return QVariant::fromValue(Key::parse(text).value());
}

QString today()
{
    return db::clockToday();
}

// This year's base of transfer requests of department 1.101 (code 110).
qint64 transferBase()
{
    // The base joins the two-digit year, the type and the last argument: year 91 with type 3 and
    // 10 gives 91310. It follows the clock's year, so the test and the procedure must run in the
    // same year.
    return numberBase(jalali::twoDigitYear(jalali::fromQDate(os::Clock::today()).year), Transfer, 10);
}

// A workstation saving transfer requests as the drafting screen does: the
// number proposed first, confirmed by the insert.
void draftTransfer(Database &d, int, QString &error)
{
    // The session is user 101, the same one named as drafter below, because a header in another's
    // name is refused.
    d.setSession({101, 23, Key::parse(u"1.111").value()});
    const ProcedureResult proposal =
        Procedures::callPositional(d, QStringLiteral("_sp_GetLastShomarehDarkhast"), {transferBase()});
    // A non-empty error is what makes the test fail, so the procedure's message is handed on and
    // no insert is tried without a proposed number.
    if (!proposal.ok) {
        error = proposal.error;
        return;
    }
    // The proposed number goes in as it came. Another workstation may have been offered the same
    // one in between, which is the race that twoWorkstationsNumberTransferRequests sets up. The
    // status is Sent, where a new transfer request starts.
    const ProcedureResult r = Procedures::call(d, QStringLiteral("tDarkhast_Insert"),
                                               {{QStringLiteral("DarkhastSN"), kv(QStringLiteral("0.101"))},
                                                {QStringLiteral("DarkhastNO"), proposal.output(u"DarkhastNO")},
                                                {QStringLiteral("DarkhastType"), int(Transfer)},
                                                {QStringLiteral("TKhadamatID"), kv(QStringLiteral("3.111"))},
                                                {QStringLiteral("DepID"), kv(QStringLiteral("1.101"))},
                                                {QStringLiteral("Date"), db::clockToday()},
                                                {QStringLiteral("DarkhastKonandehID"), 101},
                                                {QStringLiteral("Vaziat"), int(Sent)}});
    if (!r.ok)
        error = r.error;
}

} // namespace

// The cases share one database and do not clean up after themselves. They stay apart because
// addRequest gives each a request with its own key and number, and guardAllows checks a write
// without carrying it out.
class TestWarehouseRules : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void draftEditing_data();
    void draftEditing();
    void newHeaders_data();
    void newHeaders();
    void statusMoves_data();
    void statusMoves();
    void rowGaps_data();
    void rowGaps();
    void numberBases();
    void twoWorkstationsNumberTransferRequests();
    void draftedRowContent_data();
    void draftedRowContent();
    void closingWaitsForTheDeliveryMark();

private:
    // A request of the case's own, with one row; its key.
    QString addRequest(int type, int status, int drafter);
    // A row the drafting screen of the type saves for the request: its
    // group, and goods its list offers (kind 1.111 of types 1 and 2).
    QVariantMap completeRow(int type, const QString &request);
    // The lowest goods key of the group that the named list allows for kind 1.111, active or
    // inactive as asked. The result is null when nothing matches.
    QVariant goodsOf(const QString &list, const QString &group, bool active = true);
    // Asks the write guard whether the user may make the write. On a refusal its message goes to
    // why; otherwise why is left as it was.
    bool guardAllows(int user, const GuardedWrite &w, QString *why = nullptr);
    std::unique_ptr<testsupport::TestDb> m_db;
    // Number of requests made so far; addRequest derives keys and request numbers from it, so it
    // must only grow.
    int m_serial = 0;
};

void TestWarehouseRules::initTestCase()
{
    m_db = std::make_unique<testsupport::TestDb>();
}

// Inserts the request directly in the wanted status and drafter's name, without the moves that
// would lead there. The first call gives request 7701.999, row 7701.998 and number 88880001;
// callers rebuild the row's key from the request's, so the two suffixes have to stay in step with
// them.
QString TestWarehouseRules::addRequest(int type, int status, int drafter)
{
    const int n = ++m_serial;
    const QString sn = QStringLiteral("%1.999").arg(7700 + n);
    // The kind has to suit the type: 1.111 for purchase and warehouse requests, 3.111 for transfer
    // and 4.111 for production.
    const QString kind = type == FromWarehouse || type == Purchase ? QStringLiteral("1.111")
        : type == Transfer                                         ? QStringLiteral("3.111")
                                                                   : QStringLiteral("4.111");
    Database &d = m_db->main();
    d.exec(QStringLiteral("INSERT INTO tDarkhast (DarkhastSN, DarkhastNO, DarkhastType, TKhadamatID, DepID, Date,"
                          " DarkhastKonandehID, Vaziat) VALUES (?, ?, ?, ?, ?, '14050101', ?, ?)"),
           {kv(sn), 88880000 + n, type, kv(kind), kv(QStringLiteral("1.101")), drafter, status});
    // The row carries a group, no goods, and 1 for both quantities. The approver cases of
    // draftedRowContent rely on that requested quantity of 1.
    d.exec(QStringLiteral("INSERT INTO tDarkhastHa (DarkhastHaSN, DarkhastID, GorooheKalaID, Tedad, TedadTasvib)"
                          " VALUES (?, ?, ?, 1, 1)"),
           {kv(QStringLiteral("%1.998").arg(7700 + n)), kv(sn), kv(QStringLiteral("13.101"))});
    return sn;
}

// The list is a table name, which cannot be bound as a parameter, so it is placed in the text;
// callers pass only literals. The group and the kind are bound. MIN makes the choice repeatable
// and yields NULL instead of no row.
QVariant TestWarehouseRules::goodsOf(const QString &list, const QString &group, bool active)
{
    return m_db->main().scalar(
        QStringLiteral("SELECT MIN(k.KalaSN) FROM Anbar.aKala k WHERE k.GorooheKalaID = ? AND k.IsActive %1 1"
                       " AND k.KalaSN IN (SELECT KalaID FROM %2 WHERE TKhadamatID = ?)")
            .arg(active ? QStringLiteral("=") : QStringLiteral("<>"), list),
        {kv(group), kv(QStringLiteral("1.111"))});
}

QVariantMap TestWarehouseRules::completeRow(int type, const QString &request)
{
    // Requested and approved are both 1, since a drafted row whose two quantities differ is
    // refused.
    QVariantMap row{{QStringLiteral("DarkhastID"), kv(request)},
                    {QStringLiteral("Tedad"), QVariant::fromValue(Decimal::fromWhole(1))},
                    {QStringLiteral("TedadTasvib"), QVariant::fromValue(Decimal::fromWhole(1))}};
    // Purchase goods come from another list and another group (11.101) than warehouse goods
    // (13.101). Each group is refused for the other type, as draftedRowContent checks.
    if (type == Purchase) {
        row.insert(QStringLiteral("GorooheKalaID"), kv(QStringLiteral("11.101")));
        row.insert(QStringLiteral("KalaID"), goodsOf(QStringLiteral("tTKhadamatXKala"), QStringLiteral("11.101")));
    } else {
        row.insert(QStringLiteral("GorooheKalaID"), kv(QStringLiteral("13.101")));
        // Transfer and production rows are left with the group alone, which is complete for them;
        // a warehouse row needs goods as well.
        if (type == FromWarehouse)
            row.insert(QStringLiteral("KalaID"), goodsOf(QStringLiteral("tDarkhastXKala_"), QStringLiteral("13.101")));
    }
    return row;
}

bool TestWarehouseRules::guardAllows(int user, const GuardedWrite &w, QString *why)
{
    // A connection of its own keeps the session of the user being tried away from the main
    // connection, which the fixtures use.
    auto d = m_db->open();
    d->setSession({user, 23, Key::parse(u"1.111").value()});
    // Gives the check a transaction to run in. It is not committed here, and the write itself is
    // not made.
    Transaction t(*d);
    try {
        WriteGuards::check(*d, w);
        return true;
    } catch (const WriteRefusal &e) {
        // Set only on a refusal, so callers pass an empty string and can read an empty result as
        // allowed. Exceptions of another type are not caught and fail the test.
        if (why)
            *why = e.message();
        return false;
    }
}

// Each row gives the expected answer for the header and for adding a row separately, though the
// two agree in these cases.
void TestWarehouseRules::draftEditing_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("status");
    QTest::addColumn<int>("drafter"); // who drafted the request
    QTest::addColumn<int>("user");    // who writes
    QTest::addColumn<bool>("header"); // may change the header
    QTest::addColumn<bool>("rows");   // may add a row
    // 101 drafts, 102 confirms, 103 approves every type in department 1.101.
    QTest::newRow("2 at 5, its drafter") << 2 << 5 << 101 << 101 << true << true;
    // A warehouse request at 5 is open to a drafter who did not make it. Transfer requests at 1
    // and purchase requests at 5 are not, as rows below show.
    QTest::newRow("2 at 5, another drafter's") << 2 << 5 << 55 << 101 << true << true;
    QTest::newRow("2 at 1, sent") << 2 << 1 << 101 << 101 << false << false;
    QTest::newRow("2 at 2") << 2 << 2 << 101 << 101 << false << false;
    QTest::newRow("2 at 5, the approver") << 2 << 5 << 101 << 103 << false << false;
    // Transfer and production requests are edited at status 1, the status that already closes a
    // warehouse request.
    QTest::newRow("3 at 1, its drafter") << 3 << 1 << 101 << 101 << true << true;
    QTest::newRow("3 at 1, another drafter's") << 3 << 1 << 55 << 101 << false << false;
    QTest::newRow("3 at 2") << 3 << 2 << 101 << 101 << false << false;
    QTest::newRow("3 at 1, the confirmer") << 3 << 1 << 101 << 102 << false << false;
    QTest::newRow("4 at 1, its drafter") << 4 << 1 << 101 << 101 << true << true;
    QTest::newRow("4 at 4") << 4 << 4 << 101 << 101 << false << false;
    QTest::newRow("4 at 6") << 4 << 6 << 101 << 101 << false << false;
    // A purchase request is its own drafter's too, as his list shows.
    QTest::newRow("1 at 5, its drafter") << 1 << 5 << 101 << 101 << true << true;
    QTest::newRow("1 at 5, another drafter's") << 1 << 5 << 55 << 101 << false << false;
}

// Checks the same expectation twice, against the rights the screen uses and against the write
// guard, so that the two cannot drift apart unnoticed.
void TestWarehouseRules::draftEditing()
{
    QFETCH(int, type);
    QFETCH(int, status);
    QFETCH(int, drafter);
    QFETCH(int, user);
    QFETCH(bool, header);
    QFETCH(bool, rows);

    // What the drafting screen offers its own drafter.
    if (user == drafter && user == 101) {
        // The rights depend on type, stage and status and are not told who drafted the request.
        // They are therefore compared only when 101 writes to his own request; the other rows are
        // left to the guard.
        const EditRights r = editRightsOfType(type, Stage::Draft, status, false);
        QCOMPARE(r.headerEdit, header);
        QCOMPARE(r.rowNew, rows);
        QCOMPARE(r.rowDelete, rows);
    }
    // What the database lets through, whatever a screen offered.
    const QString sn = addRequest(type, status, drafter);
    GuardedWrite edit;
    edit.op = GuardedWrite::Update;
    edit.table = QStringLiteral("tDarkhast");
    edit.keyColumn = QStringLiteral("DarkhastSN");
    edit.key = kv(sn);
    // A change of the note alone, so the answer depends on who writes and at what status.
    edit.values = {{QStringLiteral("Tozih"), QStringLiteral("تغيير")}};
    QCOMPARE(guardAllows(user, edit), header);
    GuardedWrite row;
    row.op = GuardedWrite::Insert;
    row.table = QStringLiteral("tDarkhastHa");
    // The row is complete for its type, so a refusal can only come from the user or the status and
    // not from missing goods or quantities.
    row.values = completeRow(type, sn);
    QString why;
    QVERIFY2(guardAllows(user, row, &why) == rows, qPrintable(why));
}

// The starting status depends on the type: 5 for warehouse requests, 1 for transfer and
// production.
void TestWarehouseRules::newHeaders_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("status");
    QTest::addColumn<int>("drafter");
    QTest::addColumn<bool>("allowed");
    QTest::newRow("2 at 5") << 2 << 5 << 101 << true;
    QTest::newRow("2 at 1") << 2 << 1 << 101 << false;
    QTest::newRow("3 at 1") << 3 << 1 << 101 << true;
    QTest::newRow("3 at 5") << 3 << 5 << 101 << false;
    // The status is right here and only the drafter's name is wrong, so the guard has to refuse
    // for the name.
    QTest::newRow("3 in another's name") << 3 << 1 << 55 << false;
    QTest::newRow("4 at 1") << 4 << 1 << 101 << true;
}

void TestWarehouseRules::newHeaders()
{
    QFETCH(int, type);
    QFETCH(int, status);
    QFETCH(int, drafter);
    QFETCH(bool, allowed);
    // Separates the two reasons for a refusal. With drafter 101 the outcome depends on the status
    // alone, so 2 at 1 expects false. With drafter 55 the status is the proper one and true is
    // expected although the write is refused.
    QCOMPARE(newHeaderStatus(type) == status, allowed || drafter != 101);
    GuardedWrite w;
    w.op = GuardedWrite::Insert;
    w.table = QStringLiteral("tDarkhast");
    // The kind is matched to the type as in addRequest, leaving the status and the drafter as the
    // only things that vary.
    w.values = {{QStringLiteral("TKhadamatID"),
                 kv(type == 2       ? QStringLiteral("1.111")
                        : type == 3 ? QStringLiteral("3.111")
                                    : QStringLiteral("4.111"))},
                {QStringLiteral("DepID"), kv(QStringLiteral("2.101"))},
                {QStringLiteral("DarkhastType"), type},
                {QStringLiteral("DarkhastKonandehID"), drafter},
                {QStringLiteral("Date"), today()},
                {QStringLiteral("Vaziat"), status}};
    QString why;
    QVERIFY2(guardAllows(101, w, &why) == allowed, qPrintable(why));
}

// The expected result applies to both mayMove and the status procedure, so a rule changed in one
// of them alone fails here.
void TestWarehouseRules::statusMoves_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<int>("user");
    QTest::addColumn<bool>("moved");
    QTest::newRow("2: sent") << 2 << 5 << 1 << 101 << true;
    QTest::newRow("2: taken back") << 2 << 1 << 5 << 101 << true;
    QTest::newRow("2: confirmed") << 2 << 1 << 2 << 102 << true;
    QTest::newRow("2: approved from 2") << 2 << 2 << 4 << 103 << true;
    QTest::newRow("3: never back to 5") << 3 << 1 << 5 << 101 << false;
    QTest::newRow("3: a 5 never sent") << 3 << 5 << 1 << 101 << false;
    QTest::newRow("3: confirmed") << 3 << 1 << 2 << 102 << true;
    // User 55 is given all three roles in the test, so this refusal comes from the type and not
    // from a missing right.
    QTest::newRow("4: never back to 5") << 4 << 1 << 5 << 55 << false;
    QTest::newRow("4: cancelled") << 4 << 2 << 6 << 103 << true;
    // Even the approver, who may cancel the same type at 2, cannot move it once it stands at 4.
    QTest::newRow("4: nothing leaves 4") << 4 << 4 << 6 << 103 << false;
    // The confirmer of a request from the warehouse may cancel it too.
    QTest::newRow("2: the confirmer cancels at 1") << 2 << 1 << 6 << 102 << true;
    QTest::newRow("2: the confirmer cancels at 2") << 2 << 2 << 6 << 102 << true;
    QTest::newRow("2: the confirmer never cancels at 4") << 2 << 4 << 6 << 102 << false;
    QTest::newRow("2: the drafter does not cancel") << 2 << 1 << 6 << 101 << false;
    QTest::newRow("3: the confirmer does not cancel") << 3 << 1 << 6 << 102 << false;
    QTest::newRow("4: the confirmer does not cancel") << 4 << 2 << 6 << 102 << false;
}

void TestWarehouseRules::statusMoves()
{
    QFETCH(int, type);
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(int, user);
    QFETCH(bool, moved);
    // Rebuilds the users' rights for mayMove: 101 drafts, 102 confirms, 103 approves and 55 does
    // all three. The procedure gets just the user number, so these lines must agree with the demo
    // users' rights in the database.
    Roles roles;
    roles.draft = user == 101 || user == 55;
    roles.confirm = user == 102 || user == 55;
    roles.approve = user == 103 || user == 55;
    QCOMPARE(mayMove(type, from, to, roles), moved);
    const QString sn = addRequest(type, from, 101);
    auto d = m_db->open();
    d->setSession({user, 23, Key::parse(u"1.111").value()});
    // The arguments go by position and the new status comes before the old one. Swapping them
    // would ask for the opposite move.
    const ProcedureResult r =
        Procedures::callPositional(*d, QStringLiteral("_sp_Change_Vaziyat_Darkhast"),
                                   {kv(sn), user, QStringLiteral("14050102"), to, from, QString(), 23});
    QVERIFY2(r.ok == moved, qPrintable(r.error));
    // Read back through the main connection: a permitted move must be stored, and a refused one
    // must leave the old status in place.
    QCOMPARE(m_db->main().scalar(QStringLiteral("SELECT Vaziat FROM tDarkhast WHERE DarkhastSN = ?"), {kv(sn)}).toInt(),
             moved ? to : from);
    // A cancel without a reason still goes through, with an empty one.
    if (moved && to == Cancelled)
        QCOMPARE(m_db->main()
                     .scalar(QStringLiteral("SELECT DalilEbtal FROM tDarkhast WHERE DarkhastSN = ?"), {kv(sn)})
                     .toString(),
                 QString());
}

// The gap is the first thing missing from a row. It is kept as int so the data column needs no
// registered enum type.
void TestWarehouseRules::rowGaps_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<bool>("group");
    QTest::addColumn<bool>("goods");
    QTest::addColumn<int>("gap");
    QTest::newRow("2: no group") << 2 << false << true << int(RowGap::Group);
    QTest::newRow("2: group without goods") << 2 << true << false << int(RowGap::Goods);
    QTest::newRow("2: goods") << 2 << true << true << int(RowGap::None);
    QTest::newRow("3: group alone") << 3 << true << false << int(RowGap::None);
    // Neither group nor goods is given, and the group is the one reported.
    QTest::newRow("3: no group") << 3 << false << false << int(RowGap::Group);
    QTest::newRow("4: group alone") << 4 << true << false << int(RowGap::None);
    // A purchase row without goods could be completed by a unit instead, hence a gap of its own.
    QTest::newRow("1: group alone, no unit") << 1 << true << false << int(RowGap::GoodsOrUnit);
}

void TestWarehouseRules::rowGaps()
{
    QFETCH(int, type);
    QFETCH(bool, group);
    QFETCH(bool, goods);
    QFETCH(int, gap);
    // The last argument says that no unit is given, in all the rows; only the purchase case
    // depends on it.
    QCOMPARE(int(rowGapOfType(type, Stage::Draft, group, goods, false)), gap);
}

void TestWarehouseRules::numberBases()
{
    // One department's requests of one year: a base per type, 100 apart.
    QCOMPARE(numberBase(91, FromWarehouse, 12), qint64(91212));
    // Read as 91, 3, 12: year, type and department. Only the type digit changes between the three
    // bases.
    QCOMPARE(numberBase(91, Transfer, 12), qint64(91312));
    QCOMPARE(numberBase(91, Production, 12), qint64(91412));
}

void TestWarehouseRules::twoWorkstationsNumberTransferRequests()
{
    // The race needs two transactions open for writing at once, so the case runs on PostgreSQL
    // only.
    if (!m_db->isPostgres())
        QSKIP("SQLite writes one transaction at a time");
    // Counts the numbers in this base's range and how many of them are distinct. BETWEEN includes
    // both ends, so the range spans kSerialsPerBase - 1 numbers.
    const auto numbers = [&] {
        return m_db->main().query(QStringLiteral("SELECT COUNT(*) AS n, COUNT(DISTINCT DarkhastNO) AS d FROM tDarkhast"
                                                 " WHERE DarkhastNO BETWEEN ? AND ?"),
                                  {firstNumber(transferBase()), firstNumber(transferBase()) + kSerialsPerBase - 2});
    };
    // Requests may already be numbered in this range, so the later count is compared with this one
    // and not with a fixed total.
    const qint64 before = numbers().integer(0, u"n");
    constexpr int perWorkstation = 12;
    const QString error = testsupport::runTogether(m_db->server(), 2, perWorkstation, draftTransfer);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    const db::RecordSet after = numbers();
    // Two workstations with 12 requests each must add 24, so no insert was lost.
    QCOMPARE(after.integer(0, u"n"), before + 2 * perWorkstation);
    // Total equal to distinct means that no number was given twice, neither between the
    // workstations nor against earlier requests.
    QCOMPARE(after.integer(0, u"d"), after.integer(0, u"n"));
}

// Each row alters one complete row and names the exact message expected, empty when the write is
// allowed.
void TestWarehouseRules::draftedRowContent_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("user");
    QTest::addColumn<int>("status");
    QTest::addColumn<QVariantMap>("changes"); // over the complete row; "-" drops a column
    QTest::addColumn<QString>("refusal");
    const auto m = [](const char *column, const QVariant &v) { return QVariantMap{{QString::fromLatin1(column), v}}; };
    // A marker that takes the column out of the write altogether, which differs from sending it
    // empty.
    const QVariant none = QStringLiteral("-");
    const auto q = [](int whole) { return QVariant::fromValue(Decimal::fromWhole(whole)); };
    const QString notAllowed = QStringLiteral("اين كالا براي اين نوع درخواست مجاز نيست");
    const QString groupNotAllowed = QStringLiteral("اين گروه كالا براي اين نوع درخواست مجاز نيست");
    const QString approvedDiffers = QStringLiteral("مقدار تصويبي بايد با مقدار درخواستي برابر باشد");
    // 101 drafts kind 1.111 of department 1.101; 103 approves it. Requests
    // from the warehouse take goods allowed for the kind (groups 13, 31 and
    // 41 of kind 1.111), active, of the row's group.
    QTest::newRow("2: allowed goods") << 2 << 101 << 5 << QVariantMap() << QString();
    // The message starts with a space, and the comparison is exact, so the space has to stay.
    QTest::newRow("2: no goods") << 2 << 101 << 5 << m("KalaID", none) << QStringLiteral(" كالا انتخاب نشده است");
    QTest::newRow("2: no group") << 2 << 101 << 5 << m("GorooheKalaID", none)
                                 << QStringLiteral("گروه كالا انتخاب نشده است");
    // Group and goods are both changed to 11 so that they agree with each other, and the refusal
    // is about the group and not about goods from elsewhere.
    QTest::newRow("2: a group without allowed goods")
        << 2 << 101 << 5
        << QVariantMap{{QStringLiteral("GorooheKalaID"), kv(QStringLiteral("11.101"))},
                       {QStringLiteral("KalaID"), QStringLiteral("group 11")}}
        << groupNotAllowed;
    // The group stays 13.101 while the goods come from 31, which kind 1.111 may also use; only the
    // mismatch is at fault.
    QTest::newRow("2: goods of another group")
        << 2 << 101 << 5 << m("KalaID", QStringLiteral("group 31")) << notAllowed;
    QTest::newRow("2: inactive allowed goods")
        << 2 << 101 << 5 << m("KalaID", QStringLiteral("inactive 13")) << notAllowed;
    QTest::newRow("2: approved above requested")
        << 2 << 101 << 5 << QVariantMap{{QStringLiteral("Tedad"), q(1)}, {QStringLiteral("TedadTasvib"), q(1000)}}
        << approvedDiffers;
    QTest::newRow("2: approved below requested") << 2 << 101 << 5 << m("TedadTasvib", q(0)) << approvedDiffers;
    // Transfer requests take any active goods of the group, or the group alone.
    QTest::newRow("3: group alone") << 3 << 101 << 1 << QVariantMap() << QString();
    QTest::newRow("3: inactive goods") << 3 << 101 << 1 << m("KalaID", QStringLiteral("inactive 13")) << notAllowed;
    // Purchase requests take the goods of the kind's services.
    QTest::newRow("1: goods of the kind") << 1 << 101 << 5 << QVariantMap() << QString();
    QTest::newRow("1: a group the kind does not carry")
        << 1 << 101 << 5
        << QVariantMap{{QStringLiteral("GorooheKalaID"), kv(QStringLiteral("13.101"))},
                       {QStringLiteral("KalaID"), QStringLiteral("group 13")}}
        << groupNotAllowed;
    // The approver keeps the approved quantity within the requested one.
    QTest::newRow("2: approver, above requested")
        << 2 << 103 << 2 << m("TedadTasvib", q(2)) << QStringLiteral("مقدار تصويبي بايد بين صفر و مقدار درخواستي باشد");
    // Zero is within the approver's range, though the same zero is refused to the drafter above,
    // whose two quantities must be equal.
    QTest::newRow("2: approver, within") << 2 << 103 << 2 << m("TedadTasvib", q(0)) << QString();
}

// A drafted row is saved as the drafting screen of its type would save it,
// whatever the write sends; an approver's row stays within what was asked.
void TestWarehouseRules::draftedRowContent()
{
    QFETCH(int, type);
    QFETCH(int, user);
    QFETCH(int, status);
    QFETCH(QVariantMap, changes);
    QFETCH(QString, refusal);
    const QString sn = addRequest(type, status, 101);
    GuardedWrite w;
    w.table = QStringLiteral("tDarkhastHa");
    w.keyColumn = QStringLiteral("DarkhastHaSN");
    const bool drafting = user == 101;
    // A drafter sends a whole new row, while the approver sends only the changed columns of a row
    // that already exists.
    QVariantMap values = drafting ? completeRow(type, sn) : QVariantMap();
    // A change is one of three things: the marker that drops the column, a phrase that is looked
    // up as goods, or a value used as it is, such as a key or a quantity.
    for (auto it = changes.cbegin(); it != changes.cend(); ++it) {
        const QString text = it.value().toString();
        if (text == u"-") {
            values.remove(it.key());
        } else if (text.startsWith(u"group ") || text.startsWith(u"inactive ")) {
            // The words name a group by its first part: both group 13 and inactive 13 give 13.101.
            const QString group = text.section(u' ', 1) + QStringLiteral(".101");
            values.insert(it.key(),
                          text.startsWith(u"inactive")
                              ? goodsOf(QStringLiteral("tDarkhastXKala_"), group, false)
                              : m_db->main().scalar(QStringLiteral("SELECT MIN(KalaSN) FROM Anbar.aKala"
                                                                   " WHERE GorooheKalaID = ? AND IsActive = 1"),
                                                    {kv(group)}));
            // Fails at once if the database has no such goods. Otherwise a null would be sent and
            // the case would meet the refusal for missing goods.
            QVERIFY(!values.value(it.key()).isNull());
        } else {
            values.insert(it.key(), it.value());
        }
    }
    if (drafting) {
        w.op = GuardedWrite::Insert;
    } else {
        // The fixture's row: requested 1, approved 1.
        w.op = GuardedWrite::Update;
        // Rebuilds the key of the row that addRequest made: request 7701.999 has row 7701.998.
        w.key = kv(QStringLiteral("%1.998").arg(sn.section(u'.', 0, 0)));
    }
    w.values = values;
    QString why;
    const bool allowed = guardAllows(user, w, &why);
    QVERIFY2(allowed == refusal.isEmpty(), qPrintable(why));
    // The text is compared too, so a write refused for a different reason than the one intended
    // does not pass.
    QCOMPARE(why, refusal);
}

// A row is closed while another workstation marks its request delivered:
// the close waits for the mark and then refuses, for a delivered request
// keeps its rows.
void TestWarehouseRules::closingWaitsForTheDeliveryMark()
{
    const QString sn = addRequest(FromWarehouse, Approved, 101);
    const QVariant row = kv(QStringLiteral("%1.998").arg(sn.section(u'.', 0, 0)));
    // The mark is made on its own connection and its transaction is left open, so the row closing
    // below meets a delivery that is not yet committed.
    auto delivering = m_db->open();
    delivering->setSession({105, 23, Key::parse(u"1.111").value()});
    delivering->begin();
    const ProcedureResult mark =
        Procedures::callPositional(*delivering, QStringLiteral("_sp_Tahvil_Darkhast"), {kv(sn), 5});
    QVERIFY2(mark.ok, qPrintable(mark.error));
    // The row's key is captured by value, so the other workstation works on its own copy while
    // this function goes on.
    testsupport::Workstation closing(m_db->server(), 1, [row](Database &d, int, QString &error) {
        d.setSession({kSuperUserId, 23, Key::parse(u"1.111").value()});
        const ProcedureResult r = Procedures::callPositional(d, QStringLiteral("_sp_Close_DarkhastHa"), {row, 1});
        // Reports both outcomes through error. A close that wrongly succeeds shows up as the word
        // closed in the comparison below.
        error = r.ok ? QStringLiteral("closed") : r.error;
    });
    closing.start();
    // The close waits for the delivery's transaction.
    QVERIFY(!closing.wait(500));
    delivering->commit();
    // The result may be read only once the other workstation has ended, hence the wait of up to a
    // minute before error is compared.
    QVERIFY(closing.wait(60000));
    QCOMPARE(closing.error, QStringLiteral("اين درخواست تحويل شده است و رديف آن بسته نمي شود"));
    // The refusal must also leave the row open in the database, with its closing flag still 0.
    QCOMPARE(m_db->main()
                 .scalar(QStringLiteral("SELECT TavaghofeSefaresh FROM tDarkhastHa WHERE DarkhastHaSN = ?"), {row})
                 .toInt(),
             0);
}

QTEST_MAIN(TestWarehouseRules)
#include "tst_warehouserules.moc"
