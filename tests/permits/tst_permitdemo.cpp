// The promises of the permit demo that the demo road and the screens rely
// on: permits of both types in every status with their signers, numbers of
// the base rule, transfer permits made from their approved requests (one
// permit a request) and an approved request still free, trust permits from
// the trust warehouse to project parties with goods it holds, the goods
// groups by res2f, issue notes on approved rows only, and the groups' rights.

#include "support/TestDb.h"

#include "db/JalaliCalendar.h"
#include "db/Procedures.h"
#include "db/WarehouseStock.h"
#include "permits/PermitContent.h"
#include "permits/PermitRules.h"
#include "platform/os/Clock.h"
#include "requests/RequestRules.h"

#include <QSet>
#include <QtTest>

using namespace db;

namespace {

// The text must be a well-formed key such as "67.101", because the parse result is unwrapped
// without asking whether it holds one. The Key travels inside a QVariant so that it can be bound
// as a query parameter.
QVariant kv(QStringView text)
{
    return QVariant::fromValue(Key::parse(text).value());
}

} // namespace

// The slots read one shared database and insert, change or delete no rows themselves, so what they
// check is the demo data as TestDb delivers it. Most rules are stated as a query that counts the
// rows breaking them, with 0 expected, next to a check that there are rows to judge at all.
class TestPermitDemo : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void everyStatusWithItsSigners_data();
    void everyStatusWithItsSigners();
    void numbersAndDates();
    void transferPermitsFollowTheirRequests();
    void trustPermitsFromTheTrustWarehouse();
    void everyPermitHoldsWhatItsDraftScreenSaves();
    void goodsGroupsByRes2f_data();
    void goodsGroupsByRes2f();
    void issueNotesOnApprovedRows();
    void rights_data();
    void rights();

private:
    // Takes the first value of the result as a number. The queries passed here are COUNT queries,
    // which give one row even when nothing matches, so 0 means that no row matched and not that
    // the query came back empty.
    int count(const QString &sql, const QVariantList &params = {}) { return m_db->main().scalar(sql, params).toInt(); }
    std::unique_ptr<testsupport::TestDb> m_db;
};

void TestPermitDemo::initTestCase()
{
    m_db = std::make_unique<testsupport::TestDb>();
}

// Two types by four statuses give eight cases, named like "type 8 at 1". Status 3 is left out
// because the demo is not expected to hold a permit in it.
void TestPermitDemo::everyStatusWithItsSigners_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("status");
    for (int type : {8, 9})
        for (int status : {1, 2, 4, 6})
            QTest::addRow("type %d at %d", type, status) << type << status;
}

// The signers expected follow from the status alone: at 1 just the drafter 101, at 2 also the
// confirmer 102, at 4 the confirmer 102 and the approver 103. At 6 neither of the two later
// signers stands, but a reason for the cancelling does.
void TestPermitDemo::everyStatusWithItsSigners()
{
    QFETCH(int, type);
    QFETCH(int, status);
    // The inner join to tTKhadamat drops a permit whose kind does not exist, and the subquery
    // counts the rows of each permit without multiplying the headers, as a join to the rows would.
    const RecordSet rs = m_db->main().query(
        QStringLiteral("SELECT m.*, (SELECT COUNT(*) FROM tMojavezHa h WHERE h.MojavezID = m.MojavezSN) AS RowCount,"
                       " k.Res2f AS KindMark FROM tMojavez m JOIN tTKhadamat k ON k.TKhadamatSN = m.TKhadamatID"
                       " WHERE m.MojavezType = ? AND m.Vaziat = ?"),
        {type, status});
    // Without this the loop below would pass for a type and status the demo holds no permit of.
    QVERIFY(rs.rowCount() >= 1);
    for (int r = 0; r < rs.rowCount(); ++r) {
        const QString no = rs.text(r, u"MojavezNO");
        QVERIFY2(rs.integer(r, u"RowCount") >= 1, qPrintable(no));
        QCOMPARE(int(rs.integer(r, u"KindMark")), 2);
        QCOMPARE(int(rs.integer(r, u"TanzimKonandehID")), 101);
        // An empty signer column reads as 0 through toInt, so one comparison covers both the
        // signed and the unsigned statuses.
        QCOMPARE(rs.value(r, u"TaeedKonandehID").toInt(), status == 2 || status == 4 ? 102 : 0);
        QCOMPARE(rs.value(r, u"TasvibKonandehID").toInt(), status == 4 ? 103 : 0);
        // Checked in both directions: a cancelled permit must give a reason, and a permit in
        // another status must have none.
        QCOMPARE(!rs.text(r, u"DalilEbtal").isEmpty(), status == 6);
    }
}

// Checks each permit against the calendar and against its own type and department, so the demo
// must number its permits by the same base rule that the program uses for new ones.
void TestPermitDemo::numbersAndDates()
{
    const jalali::JDate now = jalali::fromQDate(os::Clock::today());
    // Dates are eight-digit text, year first, so comparing them as strings orders them as dates.
    // The range runs from the first day of the current Jalali year up to today, both included.
    const QString today = jalali::compose8(now), yearStart = jalali::compose8(now.year, 1, 1);
    const RecordSet rs = m_db->main().query(QStringLiteral("SELECT m.MojavezNO, m.Date, m.MojavezType, p.DepCode"
                                                           " FROM tMojavez m JOIN tDeparteman p ON p.DepID = m.DepID"));
    // Eight is one permit for each pair of the two types and four statuses; fewer would mean the
    // loop judges an incomplete demo.
    QVERIFY(rs.rowCount() >= 8);
    QSet<QString> seen;
    for (int r = 0; r < rs.rowCount(); ++r) {
        const QString no = rs.text(r, u"MojavezNO"), date = rs.text(r, u"Date");
        QVERIFY2(date >= yearStart && date <= today, qPrintable(no + u' ' + date));
        // The base joins the two-digit year, the type and the department's part. For 1405, type 9
        // and part 10 it is 5910, and the first number of that base is 59100001.
        const qint64 base =
            permits::numberBase(jalali::twoDigitYear(date.left(4).toInt()), int(rs.integer(r, u"MojavezType")),
                                requests::departmentPart(rs.text(r, u"DepCode")));
        // The base alone is not enough: 59100000 also belongs to base 5910 but lies below its
        // first number, so the second condition refuses it.
        QVERIFY2(requests::baseOfNumber(no.toLongLong()) == base && no.toLongLong() >= requests::firstNumber(base),
                 qPrintable(no));
        // Numbers are compared over both types and all departments together, so a repeat anywhere
        // in the demo fails here and names the number.
        QVERIFY2(!seen.contains(no), qPrintable(no));
        seen.insert(no);
    }
}

// The LEFT JOINs keep permits whose request is missing, and the IS NULL tests then count them as
// broken; an inner join would drop them unseen. The check of the request's mark compares two truth
// values, so it fails both for an approved permit whose request lacks its number and for another
// permit whose request already carries it.
void TestPermitDemo::transferPermitsFollowTheirRequests()
{
    // Each names an approved transfer request of its own, with that
    // request's warehouses and department; rows are that request's open rows.
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM tMojavez m LEFT JOIN tDarkhast d ON d.DarkhastSN = m.DarkhastID"
                                  " WHERE m.MojavezType = 9 AND (d.DarkhastType IS NULL OR d.DarkhastType <> 3"
                                  " OR d.Vaziat <> 4 OR d.FAnbarID <> m.FAnbarID OR d.TAnbarID <> m.TAnbarID"
                                  " OR d.DepID <> m.DepID)")),
             0);
    // The quantity a row asks for must equal what the request row approved, while the permit's own
    // approved quantity may be lower. With 10 approved on the request, a row of 10 with 7 approved
    // passes; one asking 9, or approving 11, is counted.
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM tMojavezHa h JOIN tMojavez m ON m.MojavezSN = h.MojavezID"
                                  " LEFT JOIN tDarkhastHa r ON r.DarkhastHaSN = h.DarkhastHaID"
                                  " WHERE m.MojavezType = 9 AND (r.DarkhastID IS NULL OR r.DarkhastID <> m.DarkhastID"
                                  " OR r.TavaghofeSefaresh <> 0 OR r.KalaID <> h.KalaID OR r.TedadTasvib <> h.Tedad"
                                  " OR h.TedadTasvib > h.Tedad)")),
             0);
    // An approved permit marks its request with its number; the others do not.
    QCOMPARE(
        count(QStringLiteral("SELECT COUNT(*) FROM tMojavez m JOIN tDarkhast d ON d.DarkhastSN = m.DarkhastID"
                             " WHERE m.MojavezType = 9 AND (m.Vaziat = 4) <> (COALESCE(d.Res3f, '') = m.MojavezNO)")),
        0);
    // The approver lowered a quantity and closed a row of an approved one.
    QVERIFY(count(QStringLiteral("SELECT COUNT(*) FROM tMojavezHa h JOIN tMojavez m ON m.MojavezSN = h.MojavezID"
                                 " WHERE m.MojavezType = 9 AND m.Vaziat = 4 AND h.TedadTasvib < h.Tedad"))
            > 0);
    // Closed rows are looked for among approved permits of either type, so this does not say which
    // type holds one.
    QVERIFY(count(QStringLiteral("SELECT COUNT(*) FROM tMojavezHa h JOIN tMojavez m ON m.MojavezSN = h.MojavezID"
                                 " WHERE m.Vaziat = 4 AND h.Res1f = 1"))
            > 0);
    // The other side of the two checks before: until a permit is approved, and when it is
    // cancelled, no row is closed and each approved quantity still equals the quantity.
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM tMojavezHa h JOIN tMojavez m ON m.MojavezSN = h.MojavezID"
                                  " WHERE m.Vaziat <> 4 AND (h.Res1f IS NOT NULL OR h.TedadTasvib <> h.Tedad)")),
             0);
    // Approved transfer requests that no permit names, with open approved
    // rows, are left to draft from and to register (two departments).
    QVERIFY(count(QStringLiteral("SELECT COUNT(DISTINCT d.DepID) FROM tDarkhast d WHERE d.DarkhastType = 3"
                                 " AND d.Vaziat = 4 AND COALESCE(d.Res3f, '') = ''"
                                 " AND NOT EXISTS (SELECT 1 FROM tMojavez m WHERE m.DarkhastID = d.DarkhastSN)"
                                 " AND EXISTS (SELECT 1 FROM tDarkhastHa r WHERE r.DarkhastID = d.DarkhastSN"
                                 " AND r.TavaghofeSefaresh = 0 AND r.TedadTasvib > 0)"))
            >= 2);
}

// A trust permit sends from warehouse 67.101 to a party that is a project, so it has no receiving
// warehouse and, in the demo, no request.
void TestPermitDemo::trustPermitsFromTheTrustWarehouse()
{
    QVERIFY(count(QStringLiteral("SELECT COUNT(*) FROM vw_aAnbar WHERE AnbarSN = ?"), {kv(u"67.101")}) == 1);
    // More than ten goods are needed so that the choice of goods on a trust permit is worth
    // showing; the rows checked at the end of this slot draw on the same view.
    QVERIFY(count(QStringLiteral("SELECT COUNT(*) FROM vw_aKalaAnbar WHERE AnbarID = ?"), {kv(u"67.101")}) > 10);
    // Counts the trust permits that break one of these rules. A party missing from the view leaves
    // IsProjeh NULL through the LEFT JOIN and is counted too.
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM tMojavez m LEFT JOIN vw_aTarafeSanad t"
                                  " ON t.TarafeSanadSN = m.TarafeSanadID WHERE m.MojavezType = 8"
                                  " AND (m.FAnbarID <> ? OR m.TAnbarID IS NOT NULL OR m.DarkhastID IS NOT NULL"
                                  " OR t.IsProjeh IS NULL OR t.IsProjeh <> 1)"),
                   {kv(u"67.101")}),
             0);
    // A row without goods is counted as well, since a NULL KalaID equals no row of the view and
    // NOT EXISTS then holds.
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM tMojavezHa h JOIN tMojavez m ON m.MojavezSN = h.MojavezID"
                                  " WHERE m.MojavezType = 8 AND NOT EXISTS (SELECT 1 FROM vw_aKalaAnbar a"
                                  " WHERE a.KalaID = h.KalaID AND a.AnbarID = m.FAnbarID)")),
             0);
}

// The demo holds only permits the program could have made: their content
// is what the status moves check before they confirm or approve.
void TestPermitDemo::everyPermitHoldsWhatItsDraftScreenSaves()
{
    Database &d = m_db->main();
    const RecordSet permits = d.query(QStringLiteral("SELECT MojavezSN, MojavezNO FROM tMojavez ORDER BY MojavezSN"));
    // Guards the loop below against passing on a nearly empty demo.
    QVERIFY(permits.rowCount() > 5);
    for (int r = 0; r < permits.rowCount(); ++r) {
        // An empty text means that the content is accepted; otherwise it is the reason, which the
        // failure message shows behind the permit's number.
        const QString why = permits::contentRefusal(d, permits.value(r, u"MojavezSN"));
        QVERIFY2(why.isEmpty(), qPrintable(permits.text(r, u"MojavezNO") + QStringLiteral(": ") + why));
    }
}

// The column "all" says whether the procedure returns goods groups for that user, department and
// permit type 8. User 101 gets them in department 1.101 but not in 2.101, so the answer hangs on
// the department and not just on the user.
void TestPermitDemo::goodsGroupsByRes2f_data()
{
    QTest::addColumn<int>("user");
    QTest::addColumn<QString>("department");
    QTest::addColumn<bool>("all");
    QTest::newRow("101 in 1.101") << 101 << "1.101" << true;
    QTest::newRow("101 in 2.101") << 101 << "2.101" << false;
    QTest::newRow("55 in 2.101") << 55 << "2.101" << true;
    QTest::newRow("102 confirms only") << 102 << "1.101" << false;
}

// Tells only some groups from none; that the full list comes back is checked in the permit records
// tests, which count the groups.
void TestPermitDemo::goodsGroupsByRes2f()
{
    QFETCH(int, user);
    QFETCH(QString, department);
    QFETCH(bool, all);
    Database &d = m_db->main();
    // The session must name the same user as the argument of the call below, because the procedure
    // refuses a question about another user. It stays set on the shared database until another
    // call replaces it.
    d.setSession({user, 23, Key::parse(u"1.111").value()});
    const ProcedureResult r = Procedures::callPositional(d, QStringLiteral("fnct_Darkhast_Access_GoroohekalaID"),
                                                         {kv(u"52.111"), kv(department), user, 8});
    QVERIFY2(r.ok, qPrintable(r.error));
    QCOMPARE(r.rows.rowCount() > 0, all);
}

// Reads the approved trust rows through the same view and the same SQL piece for the note numbers
// that the program offers, then checks the links of the notes themselves.
void TestPermitDemo::issueNotesOnApprovedRows()
{
    Database &d = m_db->main();
    // The fragment carries its SQL text together with the parameters it needs, so both must go
    // into the query. The column name passed in uses the alias "a" of the query below.
    const stock::Fragment numbers = stock::permitRowIssueNumbersSql(d, QStringLiteral("a.MojavezHaSN"));
    const RecordSet rs =
        d.query(QStringLiteral("SELECT a.MojavezHaSN, %1 AS HavalehNo FROM vw_AllMojavez_Amani a").arg(numbers.text),
                numbers.params);
    int withNotes = 0;
    for (int r = 0; r < rs.rowCount(); ++r)
        withNotes += rs.text(r, u"HavalehNo").isEmpty() ? 0 : 1;
    QVERIFY(withNotes > 0);
    // Some approved rows must still be without a note, so that the demo shows both served and
    // unserved rows.
    QVERIFY(withNotes < rs.rowCount());
    // Notes serve rows of approved permits only, and a void note row too.
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM Anbar.aRadifeSanad s JOIN tMojavezHa h"
                                  " ON h.MojavezHaSN = s.MojavezHaID JOIN tMojavez m ON m.MojavezSN = h.MojavezID"
                                  " WHERE m.Vaziat <> 4")),
             0);
    // A filled ESVaziyat marks the note row as void; at least one such row must name a permit row.
    QVERIFY(count(QStringLiteral("SELECT COUNT(*) FROM Anbar.aRadifeSanad WHERE MojavezHaID IS NOT NULL"
                                 " AND ESVaziyat IS NOT NULL"))
            > 0);
}

// Each case gives a user group's number, an item's name and the four flags expected on it. Text is
// used so that "no right at all", the empty string, stays apart from a right whose flags are all
// off, "0000".
void TestPermitDemo::rights_data()
{
    QTest::addColumn<int>("group");
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("bits"); // Enable Ins Upd Del; "" no right
    QTest::newRow("managers close transfer rows") << 1 << "cmdCloseMojavezHa_9"
                                                  << "1111";
    QTest::newRow("drafters draft transfers") << 2 << "mnuMojavezEnteghalTanzim"
                                              << "1000";
    QTest::newRow("drafters write permits") << 2 << "tMojavez"
                                            << "1111";
    QTest::newRow("drafters do not approve") << 2 << "mnuMojavezTahvilAmaniTasvib"
                                             << "";
    QTest::newRow("drafters do not read the approved lists") << 2 << "mnuMojavezEnteghalEjra"
                                                             << "";
    QTest::newRow("confirmers change rows") << 3 << "tMojavezHa"
                                            << "1111";
    QTest::newRow("approvers change rows") << 4 << "tMojavezHa"
                                           << "1010";
    QTest::newRow("approvers close trust rows") << 4 << "cmdCloseMojavezHa_8"
                                                << "1000";
    QTest::newRow("buyers see the approved list") << 5 << "mnuMojavezEnteghalEjra"
                                                  << "1000";
    QTest::newRow("storekeepers read rows") << 6 << "tMojavezHa"
                                            << "1000";
    QTest::newRow("storekeepers do not close rows") << 6 << "cmdCloseMojavezHa_8"
                                                    << "";
}

// Builds the flags held as text in the fixed order Enable, Ins, Upd, Del and compares it whole.
// Approvers on tMojavezHa hold Enable and Upd, which reads as "1010".
void TestPermitDemo::rights()
{
    QFETCH(int, group);
    QFETCH(QString, item);
    QFETCH(QString, bits);
    const RecordSet rs =
        m_db->main().query(QStringLiteral("SELECT g.Enable, g.Ins, g.Upd, g.Del FROM Common.uGroupAccess g"
                                          " JOIN Common.uAccess a ON a.AccessSN = g.AccessID"
                                          " JOIN Common.uUserGroup u ON u.UserGroupSN = g.UserGroupID"
                                          " JOIN Common.uSystem s ON s.SystemSN = a.SystemID"
                                          " WHERE s.SystemNO = 29 AND u.UserGroupNO = ? AND a.Name = ?"),
                           {group, item});
    // No row leaves the text empty and so matches "no right". Two rows for one group and item
    // would make the answer depend on which is read, so they fail here.
    QVERIFY(rs.rowCount() <= 1);
    QString held;
    if (rs.rowCount() == 1)
        for (const char16_t *flag : {u"Enable", u"Ins", u"Upd", u"Del"})
            held += QString::number(rs.integer(0, flag));
    QCOMPARE(held, bits);
}

// No widget is used, so the guiless main is enough. The moc include has to follow because the
// Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestPermitDemo)
#include "tst_permitdemo.moc"
