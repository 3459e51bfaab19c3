// The promises of the purchase-request demo that screens and tests rely on:
// every status present with its signatures, numbers of the base rule, dates
// of the current year up to today, goods of the kind's groups, property
// goods on an approved request, rows of both purchase types ordered,
// invoiced and received through purchase permits, the roles of the demo
// users, and key counters that never hand out a demo key again.

#include "db/JalaliCalendar.h"
#include "db/Decimal.h"
#include "db/Keys.h"
#include "db/PurchaseFigures.h"
#include "db/RecordSet.h"
#include "platform/os/Clock.h"
#include "requests/RequestRules.h"
#include "requests/WarehouseRowsTaken.h"
#include "support/TestDb.h"

#include <QHash>
#include <QSet>
#include <QtTest>

namespace {

QVariant keyValue(QStringView text)
{
    return QVariant::fromValue(Key::parse(text).value());
}

// Problems of the demo's dates on a site filled on `today`.
QStringList dateProblems(db::Database &d, QDate today)
{
    const jalali::JDate now = jalali::fromQDate(today);
    const QString todayText = jalali::compose8(now), yearStart = jalali::compose8(now.year, 1, 1);
    QStringList problems;
    const auto check = [&](const QString &what, const QString &text, bool mayBeEmpty) {
        if (text.isEmpty() && mayBeEmpty)
            return;
        if (!jalali::parse8(text) || text < yearStart || text > todayText)
            problems << what + QStringLiteral(": ") + text;
    };
    const db::RecordSet heads = d.query(QStringLiteral(
        "SELECT DarkhastNO, Date, DarkhastKonandehDate, TaeedKonandehDate, TasvibKonandehDate FROM tDarkhast"));
    for (int r = 0; r < heads.rowCount(); ++r) {
        const QString no = heads.text(r, u"DarkhastNO");
        check(no + QStringLiteral(" Date"), heads.text(r, u"Date"), false);
        QString previous = heads.text(r, u"Date");
        for (const char16_t *column : {u"DarkhastKonandehDate", u"TaeedKonandehDate", u"TasvibKonandehDate"}) {
            const QString text = heads.text(r, column);
            check(no + u' ' + QString::fromUtf16(column), text, true);
            if (!text.isEmpty() && text < previous)
                problems << no + QStringLiteral(" signed before the previous stage: ") + QString::fromUtf16(column);
            if (!text.isEmpty())
                previous = text;
        }
    }
    const db::RecordSet rows = d.query(QStringLiteral("SELECT NiazDate FROM tDarkhastHa"));
    for (int r = 0; r < rows.rowCount(); ++r)
        check(QStringLiteral("NiazDate"), rows.text(r, u"NiazDate"), false);
    const db::RecordSet shipments = d.query(QStringLiteral("SELECT HamlDate FROM tDarkhastHaHaml"));
    for (int r = 0; r < shipments.rowCount(); ++r)
        check(QStringLiteral("HamlDate"), shipments.text(r, u"HamlDate"), false);
    return problems;
}

// Numbers that break the rule: base of the request's year, type and
// department, a serial from 1, no number twice.
QStringList numberProblems(db::Database &d)
{
    QStringList problems;
    const db::RecordSet rs =
        d.query(QStringLiteral("SELECT h.DarkhastNO, h.Date, h.DarkhastType, p.DepCode FROM tDarkhast h"
                               " JOIN tDeparteman p ON p.DepID = h.DepID ORDER BY h.DarkhastNO"));
    QSet<qint64> seen;
    for (int r = 0; r < rs.rowCount(); ++r) {
        const qint64 number = rs.integer(r, u"DarkhastNO");
        const auto date = jalali::parse8(rs.text(r, u"Date"));
        const qint64 base =
            requests::numberBase(jalali::twoDigitYear(date ? date->year : 0), int(rs.integer(r, u"DarkhastType")),
                                 requests::departmentPart(rs.text(r, u"DepCode")));
        if (requests::baseOfNumber(number) != base || number < requests::firstNumber(base))
            problems << QStringLiteral("%1 is not of base %2").arg(number).arg(base);
        if (seen.contains(number))
            problems << QStringLiteral("%1 twice").arg(number);
        seen.insert(number);
    }
    return problems;
}

} // namespace

class TestRequestDemo : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void everyStatusWithItsSignatures_data();
    void everyStatusWithItsSignatures();
    void numbersFollowTheBaseRule();
    void datesWithinTheYearUpToToday();
    void earlyInTheYearEverythingIsToday();
    void rowsCarryGoodsOfTheKind();
    void purchaseRowsTakeOpenWarehouseRows();
    void approvedRequestsShowALoweredAndAClosedRow();
    void shipmentsCoverTheirRow();
    void anApprovedRequestCarriesPropertyGoods();
    void exitPermitLinesOnApprovedRows();
    void approvedRowsFollowedByOrders_data();
    void approvedRowsFollowedByOrders();
    void aRowReceivedThroughItsPermit();
    void roles_data();
    void roles();
    void requestMenusAndTables_data();
    void requestMenusAndTables();
    void keyCountersStartAfterTheDemoKeys_data();
    void keyCountersStartAfterTheDemoKeys();

private:
    std::unique_ptr<testsupport::TestDb> m_db;
};

void TestRequestDemo::initTestCase()
{
    m_db = std::make_unique<testsupport::TestDb>();
}

void TestRequestDemo::cleanupTestCase()
{
    m_db.reset();
    os::Clock::setFakeNow(QDateTime());
}

void TestRequestDemo::everyStatusWithItsSignatures_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<bool>("sent");
    QTest::addColumn<bool>("confirmed");
    QTest::addColumn<bool>("approved");
    QTest::addColumn<bool>("reason");

    QTest::newRow("drafting") << 5 << false << false << false << false;
    QTest::newRow("sent") << 1 << true << false << false << false;
    QTest::newRow("confirmed") << 2 << true << true << false << false;
    QTest::newRow("approved") << 4 << true << true << true << false;
    QTest::newRow("cancelled") << 6 << true << false << false << true; // confirmed or not
}

void TestRequestDemo::everyStatusWithItsSignatures()
{
    QFETCH(int, status);
    QFETCH(bool, sent);
    QFETCH(bool, confirmed);
    QFETCH(bool, approved);
    QFETCH(bool, reason);

    const db::RecordSet rs = m_db->main().query(
        QStringLiteral("SELECT h.*, (SELECT COUNT(*) FROM tDarkhastHa r WHERE r.DarkhastID = h.DarkhastSN) AS RowCount"
                       " FROM tDarkhast h WHERE h.DarkhastType = 1 AND h.Vaziat = ?"),
        {status});
    QVERIFY2(rs.rowCount() >= 2, "two requests or more in every status");
    for (int r = 0; r < rs.rowCount(); ++r) {
        const QString no = rs.text(r, u"DarkhastNO");
        QVERIFY2(rs.integer(r, u"RowCount") >= 2, qPrintable(no));
        QVERIFY2(QList<qint64>({101, 55}).contains(rs.integer(r, u"DarkhastKonandehID")), qPrintable(no));
        QCOMPARE(!rs.text(r, u"DarkhastKonandehDate").isEmpty(), sent);
        if (status == requests::Cancelled) // cancelled when sent or when confirmed
            confirmed = !rs.text(r, u"TaeedKonandehDate").isEmpty();
        QCOMPARE(rs.value(r, u"TaeedKonandehID").toInt(), confirmed ? 102 : 0);
        QCOMPARE(!rs.text(r, u"TaeedKonandehDate").isEmpty(), confirmed);
        QCOMPARE(rs.value(r, u"TasvibKonandehID").toInt(), approved ? 103 : 0);
        QCOMPARE(!rs.text(r, u"TasvibKonandehDate").isEmpty(), approved);
        QCOMPARE(!rs.text(r, u"DalilEbtal").isEmpty(), reason);
    }
}

void TestRequestDemo::numbersFollowTheBaseRule()
{
    QCOMPARE(numberProblems(m_db->main()), QStringList());
    // Each base is numbered from its first number on, without gaps.
    const db::RecordSet rs = m_db->main().query(QStringLiteral("SELECT DarkhastNO FROM tDarkhast ORDER BY DarkhastNO"));
    QHash<qint64, qint64> next;
    for (int r = 0; r < rs.rowCount(); ++r) {
        const qint64 number = rs.integer(r, u"DarkhastNO");
        const qint64 base = requests::baseOfNumber(number);
        QCOMPARE(number, next.value(base, requests::firstNumber(base)));
        next[base] = number + 1;
    }
}

void TestRequestDemo::datesWithinTheYearUpToToday()
{
    QCOMPARE(dateProblems(m_db->main(), os::Clock::today()), QStringList());
}

void TestRequestDemo::earlyInTheYearEverythingIsToday()
{
    // 2 Farvardin 1405: too early for the demo's spread of dates.
    const QDate early = jalali::toQDate({1405, 1, 2});
    os::Clock::setFakeNow(QDateTime(early, QTime(10, 0)));
    testsupport::TestDb site;
    os::Clock::setFakeNow(QDateTime());
    QCOMPARE(dateProblems(site.main(), early), QStringList());
    QCOMPARE(numberProblems(site.main()), QStringList());
    QVERIFY(
        site.main().scalar(QStringLiteral("SELECT COUNT(*) FROM tDarkhast WHERE DarkhastNO / 10000 / 1000 = 5")).toInt()
        > 0);
}

void TestRequestDemo::rowsCarryGoodsOfTheKind()
{
    db::Database &d = m_db->main();
    // The row's group is one its kind carries (purchase requests), the goods
    // is of that group and the unit is the goods' unit.
    QCOMPARE(
        d.scalar(QStringLiteral("SELECT COUNT(*) FROM tDarkhastHa r JOIN tDarkhast h ON h.DarkhastSN = r.DarkhastID"
                                " JOIN Anbar.aKala k ON k.KalaSN = r.KalaID"
                                " WHERE k.GorooheKalaID <> r.GorooheKalaID OR k.VahedeSanjeshID <> r.VahedeSanjeshID"
                                " OR k.Dsc <> r.KalaName"))
            .toInt(),
        0);
    QCOMPARE(
        d.scalar(QStringLiteral(
                     "SELECT COUNT(*) FROM tDarkhastHa r JOIN tDarkhast h ON h.DarkhastSN = r.DarkhastID"
                     " JOIN Anbar.aKala k ON k.KalaSN = r.KalaID"
                     " WHERE h.DarkhastType = 1 AND NOT EXISTS (SELECT 1 FROM tTKhadamatXKala x"
                     " WHERE x.TKhadamatID = h.TKhadamatID AND x.GorooheKalaID = r.GorooheKalaID AND x.Disabled = 0)"))
            .toInt(),
        0);
    QCOMPARE(d.scalar(QStringLiteral("SELECT COUNT(*) FROM tDarkhastHa r WHERE NOT EXISTS"
                                     " (SELECT 1 FROM Anbar.aKala k WHERE k.KalaSN = r.KalaID)"))
                 .toInt(),
             0);
    // Rows numbered 1..n in every request; warehouse and warehouse kind known.
    QCOMPARE(d.scalar(QStringLiteral("SELECT COUNT(*) FROM tDarkhast h WHERE (SELECT COUNT(*) FROM tDarkhastHa r"
                                     " WHERE r.DarkhastID = h.DarkhastSN) <> (SELECT COALESCE(MAX(Radif), 0)"
                                     " FROM tDarkhastHa r WHERE r.DarkhastID = h.DarkhastSN)"))
                 .toInt(),
             0);
    QCOMPARE(d.scalar(QStringLiteral("SELECT COUNT(*) FROM (SELECT DarkhastID, Radif FROM tDarkhastHa"
                                     " GROUP BY DarkhastID, Radif HAVING COUNT(*) > 1) twice"))
                 .toInt(),
             0);
    // (the warehouse kind is a purchase row's)
    QCOMPARE(
        d.scalar(QStringLiteral("SELECT COUNT(*) FROM tDarkhastHa r JOIN tDarkhast h ON h.DarkhastSN = r.DarkhastID"
                                " WHERE NOT EXISTS (SELECT 1 FROM Anbar.aAnbar a WHERE a.AnbarSN = r.AnbarID)"
                                " OR (h.DarkhastType = 1 AND NOT EXISTS (SELECT 1 FROM Anbar.aNoeAnbar n"
                                " WHERE n.NoeAnbarSN = r.res5f))"))
            .toInt(),
        0);
}

// The purchase requests made from warehouse rows that are still to be
// approved take rows the picker offers for their kind, and no warehouse row
// is taken beyond its approved quantity.
void TestRequestDemo::purchaseRowsTakeOpenWarehouseRows()
{
    db::Database &d = m_db->main();
    const db::RecordSet rows =
        d.query(QStringLiteral("SELECT r.DarkhastHaID, h.TKhadamatID, h.DarkhastNO FROM tDarkhastHa r JOIN tDarkhast h"
                               " ON h.DarkhastSN = r.DarkhastID WHERE h.DarkhastType = 5 AND h.Vaziat IN (1, 2, 5)"));
    QVERIFY(rows.rowCount() > 0);
    for (int i = 0; i < rows.rowCount(); ++i) {
        const QString why =
            requests::rowstaken::refusalFor(d, rows.value(i, u"DarkhastHaID"), rows.key(i, u"TKhadamatID"));
        QVERIFY2(why.isEmpty(), qPrintable(rows.text(i, u"DarkhastNO") + QStringLiteral(": ") + why));
    }
    const db::RecordSet sources = d.query(QStringLiteral("SELECT DISTINCT DarkhastHaID FROM tDarkhastHa"
                                                         " WHERE DarkhastHaID IS NOT NULL"));
    for (int i = 0; i < sources.rowCount(); ++i) {
        const auto left = requests::rowstaken::remainderOf(d, sources.value(i, u"DarkhastHaID"), {}, false);
        QVERIFY(left);
        QVERIFY2(!left->left().isNegative(), qPrintable(sources.key(i, u"DarkhastHaID").toString()));
    }
}

void TestRequestDemo::approvedRequestsShowALoweredAndAClosedRow()
{
    db::Database &d = m_db->main();
    const auto count = [&d](const QString &condition) {
        return d
            .scalar(QStringLiteral("SELECT COUNT(*) FROM tDarkhastHa r JOIN tDarkhast h ON h.DarkhastSN = r.DarkhastID"
                                   " WHERE ")
                    + condition)
            .toInt();
    };
    // The plain purchase requests (the other types have demo rows of their own).
    QCOMPARE(count(QStringLiteral("h.DarkhastType = 1 AND h.Vaziat = 4 AND r.TedadTasvib < r.Tedad")), 1);
    QCOMPARE(count(QStringLiteral("h.Vaziat <> 4 AND r.TedadTasvib <> r.Tedad")), 0);
    QCOMPARE(count(QStringLiteral("h.DarkhastType = 1 AND h.Vaziat = 4 AND r.TavaghofeSefaresh = 1")), 1);
    QCOMPARE(count(QStringLiteral("h.Vaziat <> 4 AND r.TavaghofeSefaresh = 1")), 0);
}

void TestRequestDemo::shipmentsCoverTheirRow()
{
    db::Database &d = m_db->main();
    QVERIFY(d.scalar(QStringLiteral("SELECT COUNT(*) FROM tDarkhastHaHaml")).toInt() > 0);
    QCOMPARE(d.scalar(QStringLiteral("SELECT COUNT(*) FROM tDarkhastHaHaml s JOIN tDarkhastHa r"
                                     " ON r.DarkhastHaSN = s.DarkhastHaID WHERE r.HamlDafaat <> 1"))
                 .toInt(),
             0);
    QCOMPARE(d.scalar(QStringLiteral(
                          "SELECT COUNT(*) FROM tDarkhastHa r WHERE r.HamlDafaat = 1 AND r.TedadTasvib <>"
                          " (SELECT SUM(s.HamlTedad) FROM tDarkhastHaHaml s WHERE s.DarkhastHaID = r.DarkhastHaSN)"))
                 .toInt(),
             0);
}

void TestRequestDemo::anApprovedRequestCarriesPropertyGoods()
{
    // Its print shows the property office's note.
    db::Database &d = m_db->main();
    QVERIFY(d.scalar(QStringLiteral("SELECT COUNT(*) FROM Anbar.aKala WHERE St1 = 1")).toInt() > 0);
    QVERIFY(d.scalar(QStringLiteral("SELECT COUNT(*) FROM tDarkhastHa r JOIN tDarkhast h ON h.DarkhastSN = r.DarkhastID"
                                    " JOIN vw_aKala k ON k.KalaSN = r.KalaID WHERE h.Vaziat = 4 AND k.St1 = 1"))
                .toInt()
            > 0);
}

// Exit-permit lines stand on rows of approved requests, above 0.
void TestRequestDemo::exitPermitLinesOnApprovedRows()
{
    db::Database &d = m_db->main();
    QCOMPARE(d.scalar(QStringLiteral("SELECT COUNT(*) FROM tDarkhastHaMojavez")).toInt(), 2);
    QCOMPARE(
        d.scalar(QStringLiteral("SELECT COUNT(*) FROM tDarkhastHaMojavez m JOIN tDarkhastHa r"
                                " ON r.DarkhastHaSN = m.DarkhastHaID JOIN tDarkhast h ON h.DarkhastSN = r.DarkhastID"
                                " WHERE h.Vaziat = 4 AND m.Meghdar > 0 AND m.KalaID = r.KalaID"))
            .toInt(),
        2);
}

void TestRequestDemo::approvedRowsFollowedByOrders_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("condition"); // over the row "r" and its sums

    const QString full =
        QStringLiteral("%1 >= r.TedadTasvib").arg(db::purchase::rowOrderedSql(QStringLiteral("r.DarkhastHaSN")));
    const QString invoiced =
        QStringLiteral("%1 > 0").arg(db::purchase::rowInvoicedSql(QStringLiteral("r.DarkhastHaSN")));
    const QString open = QStringLiteral("%1 < r.TedadTasvib AND r.TavaghofeSefaresh = 0")
                             .arg(db::purchase::rowOrderedSql(QStringLiteral("r.DarkhastHaSN")));
    QTest::newRow("purchase: ordered in full") << 1 << full;
    QTest::newRow("purchase: invoiced") << 1 << invoiced;
    QTest::newRow("purchase: closed") << 1 << QStringLiteral("r.TavaghofeSefaresh = 1");
    QTest::newRow("purchase: still open") << 1 << open;
    QTest::newRow("from rows: ordered in full") << 5 << full;
    QTest::newRow("from rows: invoiced") << 5 << invoiced;
}

// Report 07 and the orders of a row find rows in each state, for both
// purchase types.
void TestRequestDemo::approvedRowsFollowedByOrders()
{
    QFETCH(int, type);
    QFETCH(QString, condition);
    db::Database &d = m_db->main();
    QVERIFY(d.scalar(QStringLiteral("SELECT COUNT(*) FROM tDarkhastHa r JOIN tDarkhast h ON h.DarkhastSN = r.DarkhastID"
                                    " WHERE h.DarkhastType = ? AND h.Vaziat = 4 AND ")
                         + condition,
                     {type})
                .toInt()
            > 0);
}

// The row made from warehouse rows: ordered in full, 120 received by a final
// receipt through the permit row (the temporary 50 not yet), and the 120
// invoiced and linked to that receipt row.
void TestRequestDemo::aRowReceivedThroughItsPermit()
{
    db::Database &d = m_db->main();
    const db::RecordSet rs = d.query(
        QStringLiteral("SELECT dr.TedadTasvib, %1 AS Ordered, %2 AS Invoiced, %3 AS Received FROM tDarkhastHa dr"
                       " JOIN tDarkhast h ON h.DarkhastSN = dr.DarkhastID WHERE h.DarkhastType = 5 AND h.Vaziat = 4")
            .arg(db::purchase::rowOrderedSql(QStringLiteral("dr.DarkhastHaSN")),
                 db::purchase::rowInvoicedSql(QStringLiteral("dr.DarkhastHaSN")),
                 db::purchase::rowReceivedSql(d, QStringLiteral("dr.DarkhastHaSN"))));
    QCOMPARE(rs.rowCount(), 1);
    QCOMPARE(rs.decimal(0, u"Ordered"), rs.decimal(0, u"TedadTasvib"));
    QCOMPARE(rs.decimal(0, u"Invoiced").toString(), QStringLiteral("120"));
    QCOMPARE(rs.decimal(0, u"Received").toString(), QStringLiteral("120"));
    QCOMPARE(
        d.scalar(QStringLiteral("SELECT COUNT(*) FROM Anbar.aRadifeSanad r JOIN Anbar.aSanad s ON s.SanadSN = r.SanadID"
                                " WHERE r.RadifeBarnamehID IS NOT NULL AND s.Vaziyat <> 4"))
            .toInt(),
        1);
    QCOMPARE(
        Decimal::fromVariantOrZero(
            d.scalar(QStringLiteral(
                "SELECT SUM(x.Meghdar) FROM tFactorHaXSanad x JOIN Anbar.aRadifeSanad r ON r.RadifeSanadSN = x.RadifeSanadID"
                " WHERE r.RadifeBarnamehID IS NOT NULL")))
            .toString(),
        QStringLiteral("120"));
}

void TestRequestDemo::roles_data()
{
    QTest::addColumn<int>("user");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("department");
    QTest::addColumn<int>("company");
    QTest::addColumn<QString>("roles"); // "" no row; "DCA" draft, confirm, approve

    for (const char *kind : {"1.111", "2.111"}) {
        for (const char *dep : {"1.101", "2.101"}) {
            const QString tag = QStringLiteral(" kind %1 department %2").arg(kind, dep);
            QTest::newRow(qPrintable("101" + tag)) << 101 << kind << dep << 23 << "D";
            QTest::newRow(qPrintable("102" + tag)) << 102 << kind << dep << 23 << "C";
            QTest::newRow(qPrintable("103" + tag)) << 103 << kind << dep << 23 << "A";
            QTest::newRow(qPrintable("55" + tag)) << 55 << kind << dep << 23 << "DCA";
        }
    }
    QTest::newRow("55 department 4") << 55 << "2.111"
                                     << "4.101" << 23 << "DCA";
    QTest::newRow("101 not at department 3") << 101 << "1.111"
                                             << "3.101" << 23 << "";
    QTest::newRow("101 not in company 2") << 101 << "1.111"
                                          << "1.101" << 2 << "";
    QTest::newRow("110 at Saveh") << 110 << "1.111"
                                  << "3.101" << 2 << "DC";
    QTest::newRow("110 not for kind 2") << 110 << "2.111"
                                        << "3.101" << 2 << "";
    QTest::newRow("110 not in company 23") << 110 << "1.111"
                                           << "3.101" << 23 << "";
}

void TestRequestDemo::roles()
{
    QFETCH(int, user);
    QFETCH(QString, kind);
    QFETCH(QString, department);
    QFETCH(int, company);
    QFETCH(QString, roles);

    const db::RecordSet rs = m_db->main().query(
        QStringLiteral("SELECT DarkhastKonandeh, TaeedKonandeh, TasvibKonandeh FROM tDastresiDarkhast"
                       " WHERE UserID = ? AND TKhadamatID = ? AND DepID = ? AND Res4f = ? AND DarkhastType = 1"
                       " AND Disabled = 0"),
        {user, keyValue(kind), keyValue(department), company});
    QString held;
    for (int r = 0; r < rs.rowCount(); ++r) {
        if (rs.integer(r, u"DarkhastKonandeh") && !held.contains(u'D'))
            held += u'D';
        if (rs.integer(r, u"TaeedKonandeh") && !held.contains(u'C'))
            held += u'C';
        if (rs.integer(r, u"TasvibKonandeh") && !held.contains(u'A'))
            held += u'A';
    }
    std::sort(held.begin(), held.end());
    std::sort(roles.begin(), roles.end());
    QCOMPARE(held, roles);
}

void TestRequestDemo::requestMenusAndTables_data()
{
    QTest::addColumn<int>("group");
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("bits"); // Enable Ins Upd Del; "" no right

    QTest::newRow("managers close rows") << 1 << "cmdCloseDarkhastHa_1"
                                         << "1111";
    QTest::newRow("managers keep the rights") << 1 << "tDastresiDarkhast"
                                              << "1111";
    QTest::newRow("drafters see the request menu") << 2 << "mnuDarkhastKol"
                                                   << "1000";
    QTest::newRow("drafters see the purchase menu") << 2 << "mnuDarkhastKharid"
                                                    << "1000";
    QTest::newRow("drafters draft") << 2 << "mnuDarkhastMake"
                                    << "1000";
    QTest::newRow("drafters write requests") << 2 << "tDarkhast"
                                             << "1111";
    QTest::newRow("drafters write rows") << 2 << "tDarkhastHa"
                                         << "1111";
    QTest::newRow("drafters do not close rows") << 2 << "cmdCloseDarkhastHa_1"
                                                << "";
    QTest::newRow("confirmers view requests") << 3 << "tDarkhast"
                                              << "1000";
    QTest::newRow("confirmers change rows") << 3 << "tDarkhastHa"
                                            << "1010";
    QTest::newRow("confirmers plan shipments") << 3 << "tDarkhastHaHaml"
                                               << "1111";
    QTest::newRow("approvers change rows") << 4 << "tDarkhastHa"
                                           << "1010";
    QTest::newRow("approvers close rows") << 4 << "cmdCloseDarkhastHa_1"
                                          << "1000";
    QTest::newRow("approvers approve") << 4 << "mnuDarkhastTasvib"
                                       << "1000";
    QTest::newRow("buyers view rows") << 5 << "tDarkhastHa"
                                      << "1000";
    QTest::newRow("buyers do not edit the rights") << 5 << "tDastresiDarkhast"
                                                   << "";
    QTest::newRow("approvers open exit permits") << 4 << "mnuMojavez"
                                                 << "1000";
    QTest::newRow("approvers write exit permits") << 4 << "tDarkhastHaMojavez"
                                                  << "1111";
    QTest::newRow("buyers write no exit permits") << 5 << "tDarkhastHaMojavez"
                                                  << "";
}

void TestRequestDemo::requestMenusAndTables()
{
    QFETCH(int, group);
    QFETCH(QString, item);
    QFETCH(QString, bits);

    const db::RecordSet rs =
        m_db->main().query(QStringLiteral("SELECT g.Enable, g.Ins, g.Upd, g.Del FROM Common.uGroupAccess g"
                                          " JOIN Common.uAccess a ON a.AccessSN = g.AccessID"
                                          " JOIN Common.uUserGroup u ON u.UserGroupSN = g.UserGroupID"
                                          " JOIN Common.uSystem s ON s.SystemSN = a.SystemID"
                                          " WHERE s.SystemNO = 29 AND u.UserGroupNO = ? AND a.Name = ?"),
                           {group, item});
    QVERIFY(rs.rowCount() <= 1);
    QString held;
    if (rs.rowCount() == 1)
        for (const char16_t *flag : {u"Enable", u"Ins", u"Upd", u"Del"})
            held += QString::number(rs.integer(0, flag));
    QCOMPARE(held, bits);
}

void TestRequestDemo::keyCountersStartAfterTheDemoKeys_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("keyColumn");
    QTest::addColumn<QString>("fraction");

    QTest::newRow("requests") << "tDarkhast"
                              << "DarkhastSN"
                              << "0.101";
    QTest::newRow("requests at Qazvin") << "tDarkhast"
                                        << "DarkhastSN"
                                        << "0.842";
    QTest::newRow("rows") << "tDarkhastHa"
                          << "DarkhastHaSN"
                          << "0.101";
    QTest::newRow("shipments") << "tDarkhastHaHaml"
                               << "DarkhastHaHamlSN"
                               << "0.101";
    QTest::newRow("rights") << "tDastresiDarkhast"
                            << "DastresiDarkhastSN"
                            << "0.101";
    QTest::newRow("access items") << "Common.uAccess"
                                  << "AccessSN"
                                  << "0.111";
    QTest::newRow("group rights") << "Common.uGroupAccess"
                                  << "GroupAccessSN"
                                  << "0.111";
    QTest::newRow("warehouse kinds") << "Anbar.aNoeAnbar"
                                     << "NoeAnbarSN"
                                     << "0.101";
}

void TestRequestDemo::keyCountersStartAfterTheDemoKeys()
{
    QFETCH(QString, table);
    QFETCH(QString, keyColumn);
    QFETCH(QString, fraction);

    db::Database &d = m_db->main();
    QVERIFY(d.scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(table)).toInt() > 0);
    db::Transaction t(d); // not committed: the counters stay as they were
    for (int i = 0; i < 3; ++i) {
        const Key next = db::Keys::next(d, table, keyColumn, Key::parse(fraction).value());
        QCOMPARE(d.scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 >= ?").arg(table, keyColumn),
                          {QVariant::fromValue(Key::compose(next.serial(), Key()))})
                     .toInt(),
                 0);
    }
}

QTEST_MAIN(TestRequestDemo)
#include "tst_requestdemo.moc"
