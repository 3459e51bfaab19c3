// The rules that set the warehouse, transfer and production requests apart
// from the purchase ones, and that the screens, the write guards and the
// status procedure apply alike: what the drafting stage may edit per type and
// status, who may, the status moves per type, the rows a save refuses and the
// number bases.

#include "support/TestDb.h"
#include "support/Workstation.h"

#include "db/JalaliCalendar.h"
#include "db/Procedures.h"
#include "platform/os/Clock.h"
#include "db/WriteGuards.h"
#include "requests/RequestRules.h"
#include "requests/TypeRules.h"

#include <QtTest>

using namespace db;
using namespace requests;

namespace {

QVariant kv(const QString &text) { return QVariant::fromValue(Key::parse(text).value()); }

// This year's base of transfer requests of department 1.101 (code 110).
qint64 transferBase()
{
    return numberBase(jalali::twoDigitYear(jalali::fromQDate(os::Clock::today()).year), Transfer, 10);
}

// A workstation saving transfer requests as the drafting screen does: the
// number proposed first, confirmed by the insert.
void draftTransfer(Database &d, int, QString &error)
{
    d.setSession({101, 23, Key()});
    const ProcedureResult proposal =
        Procedures::callPositional(d, QStringLiteral("_sp_GetLastShomarehDarkhast"), {transferBase()});
    if (!proposal.ok) {
        error = proposal.error;
        return;
    }
    const ProcedureResult r = Procedures::call(
        d, QStringLiteral("tDarkhast_Insert"),
        {{QStringLiteral("DarkhastSN"), kv(QStringLiteral("0.101"))},
         {QStringLiteral("DarkhastNO"), proposal.output(u"DarkhastNO")},
         {QStringLiteral("DarkhastType"), int(Transfer)},
         {QStringLiteral("TKhadamatID"), kv(QStringLiteral("3.111"))},
         {QStringLiteral("DepID"), kv(QStringLiteral("1.101"))},
         {QStringLiteral("Date"), jalali::compose8(jalali::fromQDate(os::Clock::today()))},
         {QStringLiteral("DarkhastKonandehID"), 101},
         {QStringLiteral("Vaziat"), int(Sent)}});
    if (!r.ok)
        error = r.error;
}

} // namespace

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

private:
    // A request of the case's own, with one row; its key.
    QString addRequest(int type, int status, int drafter);
    bool guardAllows(int user, const GuardedWrite &w, QString *why = nullptr);
    std::unique_ptr<testsupport::TestDb> m_db;
    int m_serial = 0;
};

void TestWarehouseRules::initTestCase()
{
    m_db = std::make_unique<testsupport::TestDb>();
}

QString TestWarehouseRules::addRequest(int type, int status, int drafter)
{
    const int n = ++m_serial;
    const QString sn = QStringLiteral("%1.999").arg(7700 + n);
    const QString kind = type == FromWarehouse ? QStringLiteral("1.111")
                         : type == Transfer    ? QStringLiteral("3.111")
                                               : QStringLiteral("4.111");
    Database &d = m_db->main();
    d.exec(QStringLiteral("INSERT INTO tDarkhast (DarkhastSN, DarkhastNO, DarkhastType, TKhadamatID, DepID, Date,"
                          " DarkhastKonandehID, Vaziat) VALUES (?, ?, ?, ?, ?, '14050101', ?, ?)"),
           {kv(sn), 88880000 + n, type, kv(kind), kv(QStringLiteral("1.101")), drafter, status});
    d.exec(QStringLiteral("INSERT INTO tDarkhastHa (DarkhastHaSN, DarkhastID, GorooheKalaID, Tedad, TedadTasvib)"
                          " VALUES (?, ?, ?, 1, 1)"),
           {kv(QStringLiteral("%1.998").arg(7700 + n)), kv(sn), kv(QStringLiteral("13.101"))});
    return sn;
}

bool TestWarehouseRules::guardAllows(int user, const GuardedWrite &w, QString *why)
{
    auto d = m_db->open();
    d->setSession({user, 23, Key()});
    Transaction t(*d);
    try {
        WriteGuards::check(*d, w);
        return true;
    } catch (const WriteRefusal &e) {
        if (why)
            *why = e.message();
        return false;
    }
}

void TestWarehouseRules::draftEditing_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("status");
    QTest::addColumn<int>("drafter");   // who drafted the request
    QTest::addColumn<int>("user");      // who writes
    QTest::addColumn<bool>("header");   // may change the header
    QTest::addColumn<bool>("rows");     // may add a row
    // 101 drafts, 102 confirms, 103 approves every type in department 1.101.
    QTest::newRow("2 at 5, its drafter") << 2 << 5 << 101 << 101 << true << true;
    QTest::newRow("2 at 5, another drafter's") << 2 << 5 << 55 << 101 << true << true;
    QTest::newRow("2 at 1, sent") << 2 << 1 << 101 << 101 << false << false;
    QTest::newRow("2 at 2") << 2 << 2 << 101 << 101 << false << false;
    QTest::newRow("2 at 5, the approver") << 2 << 5 << 101 << 103 << false << false;
    QTest::newRow("3 at 1, its drafter") << 3 << 1 << 101 << 101 << true << true;
    QTest::newRow("3 at 1, another drafter's") << 3 << 1 << 55 << 101 << false << false;
    QTest::newRow("3 at 2") << 3 << 2 << 101 << 101 << false << false;
    QTest::newRow("3 at 1, the confirmer") << 3 << 1 << 101 << 102 << false << false;
    QTest::newRow("4 at 1, its drafter") << 4 << 1 << 101 << 101 << true << true;
    QTest::newRow("4 at 4") << 4 << 4 << 101 << 101 << false << false;
    QTest::newRow("4 at 6") << 4 << 6 << 101 << 101 << false << false;
}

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
    edit.values = {{QStringLiteral("Tozih"), QStringLiteral("تغيير")}};
    QCOMPARE(guardAllows(user, edit), header);
    GuardedWrite row;
    row.op = GuardedWrite::Insert;
    row.table = QStringLiteral("tDarkhastHa");
    row.values = {{QStringLiteral("DarkhastID"), kv(sn)}};
    QCOMPARE(guardAllows(user, row), rows);
}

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
    QTest::newRow("3 in another's name") << 3 << 1 << 55 << false;
    QTest::newRow("4 at 1") << 4 << 1 << 101 << true;
}

void TestWarehouseRules::newHeaders()
{
    QFETCH(int, type);
    QFETCH(int, status);
    QFETCH(int, drafter);
    QFETCH(bool, allowed);
    QCOMPARE(newHeaderStatus(type) == status, allowed || drafter != 101);
    GuardedWrite w;
    w.op = GuardedWrite::Insert;
    w.table = QStringLiteral("tDarkhast");
    w.values = {{QStringLiteral("TKhadamatID"), kv(type == 2 ? QStringLiteral("1.111")
                                                   : type == 3 ? QStringLiteral("3.111")
                                                               : QStringLiteral("4.111"))},
                {QStringLiteral("DepID"), kv(QStringLiteral("2.101"))},
                {QStringLiteral("DarkhastType"), type},
                {QStringLiteral("DarkhastKonandehID"), drafter},
                {QStringLiteral("Vaziat"), status}};
    QString why;
    QVERIFY2(guardAllows(101, w, &why) == allowed, qPrintable(why));
}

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
    QTest::newRow("4: never back to 5") << 4 << 1 << 5 << 55 << false;
    QTest::newRow("4: cancelled") << 4 << 2 << 6 << 103 << true;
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
    Roles roles;
    roles.draft = user == 101 || user == 55;
    roles.confirm = user == 102 || user == 55;
    roles.approve = user == 103 || user == 55;
    QCOMPARE(mayMove(type, from, to, roles), moved);
    const QString sn = addRequest(type, from, 101);
    auto d = m_db->open();
    d->setSession({user, 23, Key()});
    const ProcedureResult r = Procedures::callPositional(
        *d, QStringLiteral("_sp_Change_Vaziyat_Darkhast"),
        {kv(sn), user, QStringLiteral("14050102"), to, from, QString(), 23});
    QVERIFY2(r.ok == moved, qPrintable(r.error));
    QCOMPARE(m_db->main().scalar(QStringLiteral("SELECT Vaziat FROM tDarkhast WHERE DarkhastSN = ?"), {kv(sn)}).toInt(),
             moved ? to : from);
    // A cancel without a reason still goes through, with an empty one.
    if (moved && to == Cancelled)
        QCOMPARE(m_db->main().scalar(QStringLiteral("SELECT DalilEbtal FROM tDarkhast WHERE DarkhastSN = ?"), {kv(sn)}).toString(),
                 QString());
}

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
    QTest::newRow("3: no group") << 3 << false << false << int(RowGap::Group);
    QTest::newRow("4: group alone") << 4 << true << false << int(RowGap::None);
    QTest::newRow("1: group alone, no unit") << 1 << true << false << int(RowGap::GoodsOrUnit);
}

void TestWarehouseRules::rowGaps()
{
    QFETCH(int, type);
    QFETCH(bool, group);
    QFETCH(bool, goods);
    QFETCH(int, gap);
    QCOMPARE(int(rowGapOfType(type, Stage::Draft, group, goods, false)), gap);
}

void TestWarehouseRules::numberBases()
{
    // One department's requests of one year: a base per type, 100 apart.
    QCOMPARE(numberBase(91, FromWarehouse, 12), qint64(91212));
    QCOMPARE(numberBase(91, Transfer, 12), qint64(91312));
    QCOMPARE(numberBase(91, Production, 12), qint64(91412));
}

void TestWarehouseRules::twoWorkstationsNumberTransferRequests()
{
    if (!m_db->isPostgres())
        QSKIP("SQLite writes one transaction at a time");
    const auto numbers = [&] {
        return m_db->main()
            .query(QStringLiteral("SELECT COUNT(*) AS n, COUNT(DISTINCT DarkhastNO) AS d FROM tDarkhast"
                                  " WHERE DarkhastNO BETWEEN ? AND ?"),
                   {firstNumber(transferBase()), firstNumber(transferBase()) + kSerialsPerBase - 2});
    };
    const qint64 before = numbers().integer(0, u"n");
    constexpr int perWorkstation = 12;
    const QString error = testsupport::runTogether(m_db->server(), 2, perWorkstation, draftTransfer);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    const db::RecordSet after = numbers();
    QCOMPARE(after.integer(0, u"n"), before + 2 * perWorkstation);
    QCOMPARE(after.integer(0, u"d"), after.integer(0, u"n"));
}

QTEST_MAIN(TestWarehouseRules)
#include "tst_warehouserules.moc"
