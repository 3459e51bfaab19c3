// The queries of the cheque request reports 08, 19 and 06, the number lists
// of a request and JDiff, on a small fixture of a unit of its own (U), dated
// in a year the demo does not touch (1350):
//
// Suppliers A and B. Invoices of A: F1 no. 7 (13500301), F2 no. 12
// (13500201); production contract G1 no. 500100 (AzDate 13500215).
// Receipts tied to F1's line: 8801 (13500305, on two rows), 8802 (13500302);
// to G1's row: 9901 (13500303).
//
// Requests of U (number: supplier, cost type, status, confirmed, needed,
// lines; the treasury's pay orders of the number):
//   97001: A, 1.111, 2, 13500310, 13500320, F1 100 + F2 200 + G1 50;
//          a cancelled pay order, and a live one with a cheque of 350 dated
//          13500325, ready to hand over since 13500326: the reports show the
//          live one
//   97002: B, 2.111, 2, 13500305, 13500315, no lines, no pay order
//   serial 97013 (receipt no. 97003): A, 1.111, 2, 13500308, no need date;
//          a live pay order without a cheque
//   97004: B, 2.111, 6, 13500301; a cancelled pay order
//   97005: A, 1.111, 1 (draft), needed 13500318
//   97007: B, 1.111, 2, 13500306, needed 13500318 (the fixture's today)
// and one request of the same supplier in another unit (97008).

#include "support/TestDb.h"

#include "db/JalaliCalendar.h"
#include "payments/ChequeRequestReports.h"
#include "payments/RequestNumbers.h"

#include <QtTest>

using namespace db;
using namespace payments::reports;
using payments::cheques::NumbersOf;

// QTest::addColumn and QFETCH carry these types through Qt's meta-type system. The type named in a
// QFETCH must match the one its column was added with, or the row fails at run time.
Q_DECLARE_METATYPE(RequestsFilter)
Q_DECLARE_METATYPE(AlertFilter)
Q_DECLARE_METATYPE(NumbersOf)

namespace {

// Builds a fixture key by putting the fixed suffix .998 after the serial: 7690 gives "7690.998".
// The literals such as 7691.998 in the SQL below rely on that suffix, so change both together.
Key k(int serial) { return Key::parse(QStringLiteral("%1.998").arg(serial)).value(); }
QVariant kv(int serial) { return QVariant::fromValue(k(serial)); }
// For keys that do not end in .998, here the cost types "1.111" and "2.111". value() is taken
// unchecked, so the text must be a valid key.
QVariant kv(QStringView text) { return QVariant::fromValue(Key::parse(text).value()); }
QVariant dec(const char *text) { return QVariant::fromValue(Decimal::parse(QString::fromLatin1(text)).value()); }

// The serials are reused across tables: 7691.998 is supplier A, but also invoice F1, F1's line,
// contract G1 and G1's line. Each is unique only within its own table.
const int kUnit = 7690, kOtherUnit = 7699, kA = 7691, kB = 7692;
// Chosen between the need dates: three days after that of 97002 (0315), on that of 97007 (0318)
// and two days before that of 97001 (0320), so that past, due today and days left each pick
// different requests.
const QString kToday = QStringLiteral("13500318");

} // namespace

// QtTest runs the slots in the order declared here, and a slot with a _data partner once for each
// row. They share the one database that initTestCase fills. readyCheques leaves its extra pay
// orders behind, under numbers (97090 to 97092) that no request bears, so the request reports stay
// the same; onePayOrderShown deletes its own rows at its end. A new slot that inserts requests
// must do likewise or use a unit of its own, since the expected lists are complete.
class TestChequeRequestReports : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase() { m_db.reset(); }
    void requests_data();
    void requests();
    void requestFigures();
    void alert_data();
    void alert();
    void days_data();
    void days();
    void readyCheques();
    void dayBefore_data();
    void dayBefore();
    void numberLists_data();
    void numberLists();
    void jdiff_data();
    void jdiff();
    void onePayOrderShown();

private:
    void fixture();
    RecordSet run(const ReportQuery &q) { return m_db->main().query(q.sql(), q.params()); }
    QStringList column(const ReportQuery &q, const char *name);
    // The needed and confirmed dates are stored as given: "" becomes an empty text rather than
    // null, which is how a missing date is entered here.
    void request(int serial, const char *number, const char *serialNo, int supplier, const char *cost, int status,
                 const char *confirmed, const char *needed, int unit = kUnit);
    void payOrder(int id, int orderNo, bool cancelled, const char *chequeDate = nullptr, int chequeStatus = 2);

    std::unique_ptr<testsupport::TestDb> m_db;
};

// A DbError is turned into a test failure that shows both the message and the engine's text.
// QtTest then skips the test functions, which could not work on a half-filled database.
void TestChequeRequestReports::initTestCase()
{
    try { fixture(); } catch (const DbError &e) { QFAIL(qPrintable(e.message() + u' ' + e.engineText())); }
}

// Each request gets the date 13500301 and the amount 350, whatever its lines add up to. A null
// serialNo is stored as SQL NULL; when one is given, the reports show it in place of the number,
// as with 97003, listed as 97013.
void TestChequeRequestReports::request(int serial, const char *number, const char *serialNo, int supplier,
                                       const char *cost, int status, const char *confirmed, const char *needed, int unit)
{
    m_db->main().exec(QStringLiteral("INSERT INTO tDarkhastCheck (DarkhastCheckSN, DarkhastCheckNO, Shomareh, DarkhastCheckDate,"
                                     " TaeedDate, NiazDate, DarkhastCheckMablagh, HazinehID, PeymankarID, Vaziyat, KelvandarID)"
                                     " VALUES (?, ?, ?, '13500301', ?, ?, 350, ?, ?, ?, ?)"),
                      {kv(serial), QString::fromLatin1(number),
                       serialNo ? QVariant(QString::fromLatin1(serialNo)) : QVariant(QMetaType::fromType<QString>()),
                       QString::fromLatin1(confirmed), QString::fromLatin1(needed), kv(QString::fromLatin1(cost)),
                       kv(supplier), status, kv(unit)});
}

// The id also serves as the cheque's key and forms its number, so the cheque of pay order 97002 is
// C97002 although that order belongs to request 97001. What ties an order to a request is orderNo,
// which must equal the number the report shows: 97013 for the request with serial 97003.
void TestChequeRequestReports::payOrder(int id, int orderNo, bool cancelled, const char *chequeDate, int chequeStatus)
{
    Database &d = m_db->main();
    d.exec(QStringLiteral("INSERT INTO Khazaneh.PayOrder (OrderID, OrderNo, OrderDate, PayeeCode, ExportFor, Payamount,"
                          " Babat, TypeID, PayCode, CurrentStepID, CurrentLocationID, Ebtaled, EbtalDesc, EbtalDate)"
                          " VALUES (?, ?, '13500310', '97691', 'گيرنده آزمون', 350, 'بابت آزمون', 1, ?, 3, 3, ?, ?, ?)"),
           {id, orderNo, QStringLiteral("T%1").arg(id), cancelled ? 1 : 0,
            cancelled ? QVariant(QStringLiteral("انصراف")) : QVariant(QMetaType::fromType<QString>()),
            cancelled ? QStringLiteral("13500312") : QStringLiteral("")});
    // Without a cheque date no cheque row is written, which makes the order one "without a
    // cheque". StepDate is fixed at 13500326, the day readyCheques filters on, and InsertDate at
    // 13500324.
    if (chequeDate)
        d.exec(QStringLiteral("INSERT INTO Khazaneh.Cheque (ChequeID, OrderID, ChequeNumber, ChequeDate, ChequeAmount, StatusID,"
                              " StepDate, InsertDate) VALUES (?, ?, ?, ?, 350, ?, '13500326', '13500324')"),
               {id, id, QStringLiteral("C%1").arg(id), QString::fromLatin1(chequeDate), chequeStatus});
}

// Rows are inserted parents first: units and suppliers, then invoices and contracts with their
// lines and receipts, then requests, request lines and pay orders.
void TestChequeRequestReports::fixture()
{
    m_db = std::make_unique<testsupport::TestDb>();
    Database &d = m_db->main();
    for (int unit : {kUnit, kOtherUnit})
        d.exec(QStringLiteral("INSERT INTO tKelvandar (KelvandarSN, KelvandarNO, Sharh, Identifier) VALUES (?, ?, ?, ?)"),
               {kv(unit), unit, QStringLiteral("واحد %1").arg(unit), kv(unit)});
    // The supplier number is 90000 plus the serial, so A is 97691, the same code that payOrder
    // writes as payee. The names begin with alef and be, so A sorts before B when the alert groups
    // by supplier.
    for (int p : {kA, kB})
        d.exec(QStringLiteral("INSERT INTO tPeymankar (PeymankarSN, PeymankarNo, Sharh) VALUES (?, ?, ?)"),
               {kv(p), 90000 + p, p == kA ? QStringLiteral("الف آزمون") : QStringLiteral("ب آزمون")});
    const auto invoice = [&](int serial, const char *number, const char *date) {
        d.exec(QStringLiteral("INSERT INTO tFactor (FactorSN, KelvandarID, FactorNO, SaderKonandehID, Date, Mablagh, Res4f)"
                              " VALUES (?, ?, ?, ?, ?, 1000, '4')"),
               {kv(serial), kv(kUnit), QString::fromLatin1(number), kv(kA), QString::fromLatin1(date)});
    };
    invoice(7691, "7", "13500301");
    invoice(7692, "12", "13500201");
    // Only F1 gets an invoice line. F2 has none, so it adds no receipts to the list of request
    // 97001.
    d.exec(QStringLiteral("INSERT INTO tFactorHa (FactorHaSN, FactorID, Tedad) VALUES (7691.998, 7691.998, 3)"));
    int link = 0;
    // 8801 is entered twice and before 8802, though its date is later. The list must therefore
    // both drop the repeat and sort by date to give "8802 - 8801".
    for (const auto &[number, date] : {std::pair{"8801", "13500305"}, {"8801", "13500305"}, {"8802", "13500302"}})
        d.exec(QStringLiteral("INSERT INTO tFactorHaXSanad (FactorHaXSanadSN, FactorHaID, Shomareh, Date, Meghdar)"
                              " VALUES (?, 7691.998, ?, ?, 1)"),
               {kv(7690 + ++link), QString::fromLatin1(number), QString::fromLatin1(date)});
    // AzDate 13500215 falls between F2 (0201) and F1 (0301), so a list that sorts invoices and
    // contracts together must put the contract in the middle.
    d.exec(QStringLiteral("INSERT INTO tGharardad (GharardadSN, GharardadNO, TarafeGharardadID, AzDate, TaDate, Vaziyat,"
                          " Mablagh, IsProduction) VALUES (7691.998, 500100, ?, '13500215', '13501229', 1, 1000, 1)"),
           {kv(kA)});
    d.exec(QStringLiteral("INSERT INTO tGharardadHa (GharardadHaSN, GharardadId, Tedad) VALUES (7691.998, 7691.998, 1)"));
    d.exec(QStringLiteral("INSERT INTO tGharardadHaXSanad (GharardadHaXSanadSN, GharardadHaID, Shomareh, Date, Meghdar)"
                          " VALUES (7691.998, 7691.998, '9901', '13500303', 1)"));

    request(97001, "97001", nullptr, kA, "1.111", 2, "13500310", "13500320");
    request(97002, "97002", nullptr, kB, "2.111", 2, "13500305", "13500315");
    // The empty need date keeps this request out of each need-date filter.
    request(97003, "97003", "97013", kA, "1.111", 2, "13500308", "");
    request(97004, "97004", nullptr, kB, "2.111", 6, "13500301", "13500314");
    request(97005, "97005", nullptr, kA, "1.111", 1, "", "13500318");
    request(97007, "97007", nullptr, kB, "1.111", 2, "13500306", "13500318");
    request(97008, "97008", nullptr, kA, "1.111", 2, "13500306", "13500318", kOtherUnit);
    // The lines all belong to request 97001. An invoice line passes {} for the contract and a
    // contract line passes {} for the invoice, which binds NULL, so each line points to just one
    // of the two.
    const auto line = [&](int serial, const QVariant &invoice, const QVariant &contract, const char *amount) {
        d.exec(QStringLiteral("INSERT INTO tDarkhastCheckHa (DarkhastCheckHaSN, DarkhastCheckID, FactorID, GharardadID, Mablagh)"
                              " VALUES (?, 97001.998, ?, ?, ?)"),
               {kv(serial), invoice, contract, dec(amount)});
    };
    line(97011, kv(7691), {}, "100");
    line(97012, kv(7692), {}, "200");
    line(97013, {}, kv(7691), "50");
    // The cancelled order has the lower id and the live one the higher. The request must still
    // come out once, with the live order.
    payOrder(97001, 97001, true);
    payOrder(97002, 97001, false, "13500325");
    payOrder(97003, 97013, false);
    payOrder(97004, 97004, true);
}

// Runs the query afresh on each call and returns one text per row in the order of the result, so a
// comparison checks order and repeats as well as content.
QStringList TestChequeRequestReports::column(const ReportQuery &q, const char *name)
{
    const RecordSet rs = run(q);
    QStringList out;
    for (int r = 0; r < rs.rowCount(); ++r)
        out << rs.text(r, QString::fromLatin1(name));
    return out;
}

void TestChequeRequestReports::requests_data()
{
    QTest::addColumn<RequestsFilter>("filter");
    QTest::addColumn<QStringList>("rows");   // DCHNO in the report's order
    // The dates are filled in although the kind is None, to show that they are then ignored:
    // 97007, 97013 and 97001 were confirmed after 13500305 and are still expected. The order is by
    // confirmation date, from 97004 (0301) to 97001 (0310).
    const RequestsFilter all{k(kUnit), RequestDate::None, QStringLiteral("13500301"), QStringLiteral("13500305")};
    QTest::newRow("no date kind: any date; confirmed and void, never a draft")
        << all << QStringList{"97004", "97002", "97007", "97013", "97001"};
    // f is changed step by step and keeps what is not set again. It goes back to all before each
    // new kind of filter; the rows between build on the one before.
    RequestsFilter f = all;
    f.dateKind = RequestDate::Confirmed;
    f.fromDate = QStringLiteral("13500305");
    f.toDate = QStringLiteral("13500308");
    // Both ends count: 97002 was confirmed on the first day, 0305, and 97013 on the last, 0308.
    QTest::newRow("confirmation date") << f << QStringList{"97002", "97007", "97013"};
    f.dateKind = RequestDate::Needed;
    f.toDate = QStringLiteral("13500320");
    QTest::newRow("need date") << f << QStringList{"97004", "97002", "97007", "97001"};
    f.dateKind = RequestDate::Cheque;
    f.toDate = QStringLiteral("13500330");
    QTest::newRow("cheque date: the pay order with its cheque") << f << QStringList{"97001"};
    f = all;
    f.costTypes = {kv(u"2.111")};
    QTest::newRow("cost type") << f << QStringList{"97004", "97002"};
    f.costTypes = {kv(u"1.111"), kv(u"2.111")};
    QTest::newRow("two cost types") << f << QStringList{"97004", "97002", "97007", "97013", "97001"};
    f = all;
    f.supplier = k(kB);
    QTest::newRow("supplier") << f << QStringList{"97004", "97002", "97007"};
    f = all;
    f.choice = RequestChoice::NotIssued;
    // A request with no pay order (97002, 97007) does not count as not issued, nor does one whose
    // order is cancelled (97004).
    QTest::newRow("not issued: a live pay order without a cheque") << f << QStringList{"97013"};
    f.choice = RequestChoice::Issued;
    QTest::newRow("issued: a live pay order with its cheque") << f << QStringList{"97001"};
    f.choice = RequestChoice::Void;
    // 97001's cancelled pay order is not the one it shows: its live one is.
    QTest::newRow("void: the request or the pay order it shows") << f << QStringList{"97004"};
    f = all;
    f.unit = k(kOtherUnit);
    QTest::newRow("another unit") << f << QStringList{"97008"};
}

void TestChequeRequestReports::requests()
{
    QFETCH(RequestsFilter, filter);
    QFETCH(QStringList, rows);
    const ReportQuery q = requestsQuery(m_db->server().engine, filter);
    QCOMPARE(column(q, "DCHNO"), rows);
    // ID_Num must run 1, 2, 3 and so on in the order of the report, whichever rows the filter
    // leaves. This checks that the numbering is made after filtering and follows the same sort.
    QStringList numbers;
    for (int i = 1; i <= rows.size(); ++i)
        numbers << QString::number(i);
    QCOMPARE(column(q, "ID_Num"), numbers);
}

// The rows come by confirmation date, so 97004 is row 0 and 97001 is row 4.
void TestChequeRequestReports::requestFigures()
{
    const RequestsFilter all{k(kUnit), RequestDate::None};
    const ReportQuery q = requestsQuery(m_db->server().engine, all);
    const RecordSet rs = run(q);
    QCOMPARE(rs.rowCount(), 5);
    // 97001 once, with its live pay order and that order's cheque.
    QCOMPARE(rs.text(4, u"DCHNO"), QStringLiteral("97001"));
    // The sum of the three lines, 100 + 200 + 50. Joining both of the request's pay orders to the
    // lines would double it to 700.
    QCOMPARE(rs.decimal(4, u"SumHazinehBabat"), Decimal(350));
    QCOMPARE(rs.text(4, u"ForFactGh"), QStringLiteral("12 - 500100 - 7"));
    QCOMPARE(rs.text(4, u"Vaziyat"), QStringLiteral("تاييد شده"));
    QCOMPARE(rs.text(4, u"TaeedDate"), QStringLiteral("1350/03/10"));
    QCOMPARE(rs.text(4, u"ChequeNumber"), QStringLiteral("C97002"));
    QCOMPARE(rs.text(4, u"CheckDate"), QStringLiteral("1350/03/25"));
    // Days from the need date to the cheque date: 13500320 to 13500325.
    QCOMPARE(rs.value(4, u"DiffNiazDate").toInt(), 5);
    QVERIFY(rs.text(4, u"EbtalDesc").isEmpty());
    QCOMPARE(rs.text(4, u"LastStation"), QStringLiteral("صدور چك - صندوق"));
    // 97004 has no lines, so its sum is null and not 0.
    QVERIFY(rs.value(0, u"SumHazinehBabat").isNull());
    QCOMPARE(rs.text(0, u"Vaziyat"), QStringLiteral("باطل شده"));
}

void TestChequeRequestReports::alert_data()
{
    QTest::addColumn<AlertFilter>("filter");
    QTest::addColumn<QStringList>("rows");
    // One filter is carried through the rows below, so a row also holds the settings of those
    // above it unless they are set anew. Moving a row can change what it tests.
    AlertFilter f{k(kUnit), kToday};
    // 97004 (needed 0314) is also past but void, so only 97002 (0315) is left.
    QTest::newRow("need date past this year, confirmed only") << f << QStringList{"97002"};
    f.need = NeedDate::DaysLeft;
    f.days = 0;
    QTest::newRow("0 days left: needed today") << f << QStringList{"97007"};
    f.days = 2;
    // Counts from today up to the given number of days: 97007 has 0 left and 97001 has 2. 97002,
    // already past, is not included. The rows come by number here, not by need date.
    QTest::newRow("2 days left") << f << QStringList{"97001", "97007"};
    f.need = NeedDate::Range;
    f.fromDate = QStringLiteral("13500301");
    f.toDate = QStringLiteral("13500315");
    QTest::newRow("between two dates") << f << QStringList{"97002"};
    f.toDate = QStringLiteral("13501229");
    QTest::newRow("the whole year") << f << QStringList{"97001", "97002", "97007"};
    f.treasury = TreasuryChoice::NotInTreasury;
    // 97001 has pay orders and drops out; 97002 and 97007 have none.
    QTest::newRow("not in the treasury") << f << QStringList{"97002", "97007"};
    f.treasury = TreasuryChoice::NoCheque;
    // Unlike NotIssued in the requests report, this choice includes requests that have no pay
    // order at all.
    QTest::newRow("no cheque for it: the live pay order has one") << f << QStringList{"97002", "97007"};
    f.treasury = TreasuryChoice::All;
    f.costTypes = {kv(u"2.111")};
    QTest::newRow("cost type") << f << QStringList{"97002"};
    f.costTypes.clear();
    f.supplier = k(kB);
    QTest::newRow("supplier") << f << QStringList{"97002", "97007"};
    f.supplier.reset();
    f.bySupplier = true;
    QTest::newRow("a supplier's rows together") << f << QStringList{"97001", "97002", "97007"};
    // Today is now 5 Farvardin 1351, so past covers only the first days of 1351, and the need
    // dates in 1350 fall outside it.
    f.today = QStringLiteral("13510105");
    f.need = NeedDate::Past;
    QTest::newRow("past counts from the first day of today's year") << f << QStringList{};
}

void TestChequeRequestReports::alert()
{
    QFETCH(AlertFilter, filter);
    QFETCH(QStringList, rows);
    const ReportQuery q = alertQuery(m_db->server().engine, filter);
    QCOMPARE(column(q, "DCHNO"), rows);
    // The expected numbers are the same with and without grouping (97001, 97002, 97007), so the
    // supplier names are checked too: sorting them must change nothing.
    if (filter.bySupplier) {
        QStringList suppliers = column(q, "Peymankar");
        QStringList grouped = suppliers;
        std::stable_sort(grouped.begin(), grouped.end());
        QCOMPARE(suppliers, grouped);
    }
}

void TestChequeRequestReports::days_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("days");   // -1: refused
    QTest::newRow("2") << "2" << 2;
    QTest::newRow("0") << "0" << 0;
    QTest::newRow("blanks around") << " 15 " << 15;
    QTest::newRow("negative") << "-1" << -1;
    QTest::newRow("fraction") << "1.5" << -1;
    QTest::newRow("text") << "abc" << -1;
    QTest::newRow("empty") << "" << -1;
}

void TestChequeRequestReports::days()
{
    QFETCH(QString, text);
    QFETCH(int, days);
    // A refused text gives an empty result, which value_or turns into -1 so that a single int
    // column can hold both outcomes.
    QCOMPARE(daysLeft(text).value_or(-1), days);
}

void TestChequeRequestReports::readyCheques()
{
    // The fixture's one cheque ready to hand over, on its live pay order;
    // a ready cheque on a cancelled pay order, one not yet ready and one of
    // no supplier are not listed.
    payOrder(97005, 97090, false, "13500401", 1);
    payOrder(97006, 97091, true, "13500401");
    m_db->main().exec(QStringLiteral("UPDATE Khazaneh.PayOrder SET Ebtaled = 1 WHERE OrderID = 97006"));
    payOrder(97009, 97092, false, "13500401");
    m_db->main().exec(QStringLiteral("UPDATE Khazaneh.PayOrder SET PayeeCode = '' WHERE OrderID = 97009"));
    // Keeps only cheques whose number starts with C, as payOrder forms them, so that other cheques
    // in the database do not affect the comparison. Each is joined into one text of number, payee,
    // entry date, cheque date and amount.
    const auto fixtureRows = [&](const QString &from) {
        QStringList out;
        const RecordSet rs = run(readyChequesQuery(from));
        for (int r = 0; r < rs.rowCount(); ++r)
            if (rs.text(r, u"ChequeNumber").startsWith(u'C'))
                out << rs.text(r, u"ChequeNumber") + u' ' + rs.text(r, u"CustomerCode") + u' ' + rs.text(r, u"InsertDate")
                           + u' ' + rs.text(r, u"ChequeDate") + u' ' + rs.decimal(r, u"Amount").toString();
        return out;
    };
    // The start date is compared with StepDate and includes that day: 0326 finds the cheque, 0327
    // no longer does. The cheque date, 0325, plays no part in this.
    QCOMPARE(fixtureRows(QStringLiteral("13500326")), QStringList{"C97002 97691 1350/03/24 1350/03/25 350"});
    QCOMPARE(fixtureRows(QStringLiteral("13500327")), QStringList{});
}

void TestChequeRequestReports::dayBefore_data()
{
    QTest::addColumn<QString>("today");
    QTest::addColumn<QString>("yesterday");
    QTest::newRow("in a month") << "14050922" << "14050921";
    // Esfand has 30 days in the leap year 1403 and 29 in 1404; Shahrivar, the month before Mehr,
    // has 31.
    QTest::newRow("1 Farvardin after a leap year") << "14040101" << "14031230";
    QTest::newRow("1 Farvardin after a common year") << "14050101" << "14041229";
    QTest::newRow("1 Mehr") << "14050701" << "14050631";
}

void TestChequeRequestReports::dayBefore()
{
    QFETCH(QString, today);
    QFETCH(QString, yesterday);
    // The full name is needed because inside the class dayBefore means the test slot, which hides
    // the function brought in by the using directive.
    QCOMPARE(payments::reports::dayBefore(today), yesterday);
}

void TestChequeRequestReports::numberLists_data()
{
    QTest::addColumn<int>("request");
    QTest::addColumn<NumbersOf>("what");
    QTest::addColumn<QString>("text");
    QTest::newRow("invoices by date") << 97001 << NumbersOf::Invoices << "12 - 7";
    QTest::newRow("their receipts by date, each once") << 97001 << NumbersOf::InvoiceReceipts << "8802 - 8801";
    QTest::newRow("contracts") << 97001 << NumbersOf::Contracts << "500100";
    QTest::newRow("contract receipts") << 97001 << NumbersOf::ContractReceipts << "9901";
    QTest::newRow("invoices and contracts by date") << 97001 << NumbersOf::InvoicesAndContracts << "12 - 500100 - 7";
    QTest::newRow("none") << 97002 << NumbersOf::InvoicesAndContracts << "";
    QTest::newRow("no receipts") << 97002 << NumbersOf::InvoiceReceipts << "";
}

void TestChequeRequestReports::numberLists()
{
    QFETCH(int, request);
    QFETCH(NumbersOf, what);
    QFETCH(QString, text);
    // As the reports show it: no number is an empty text.
    const QString sql = QStringLiteral("SELECT COALESCE(%1, '') FROM tDarkhastCheck d WHERE d.DarkhastCheckSN = ?")
                            .arg(payments::cheques::requestNumbers(m_db->server().engine, what,
                                                                   QStringLiteral("d.DarkhastCheckSN")));
    const QVariant v = m_db->main().scalar(sql, {kv(request)});
    // A null variant would also turn into an empty text and pass the comparison below, so null is
    // ruled out first.
    QVERIFY(!v.isNull());
    QCOMPARE(v.toString(), text);
}

void TestChequeRequestReports::jdiff_data()
{
    QTest::addColumn<QVariant>("from");
    QTest::addColumn<QVariant>("to");
    QTest::addColumn<QVariant>("days");
    const QVariant null;
    const auto t = [](const char *s) { return QVariant(QString::fromLatin1(s)); };
    QTest::newRow("next day") << t("14050101") << t("14050102") << QVariant(1);
    QTest::newRow("over Esfand 30") << t("14031230") << t("14040101") << QVariant(1);
    QTest::newRow("over Esfand 29") << t("14041229") << t("14050101") << QVariant(1);
    // Leap year 1403 ends on Esfand 30: one day back from 14040101 is 14031230, two days back
    // 14031229.
    QTest::newRow("backwards") << t("14040101") << t("14031229") << QVariant(-2);
    // The span takes in the end of 1350, whose Esfand has 30 days, hence 366. The next row crosses
    // the 29-day Esfand of 1404 and gives 365.
    QTest::newRow("a leap year") << t("13500320") << t("13510320") << QVariant(366);
    QTest::newRow("a common year") << t("14040320") << t("14050320") << QVariant(365);
    QTest::newRow("same day") << t("14050922") << t("14050922") << QVariant(0);
    QTest::newRow("empty") << t("") << t("14050101") << null;
    // A null that still has the text type, as opposed to the empty text in the row above; both
    // must give null.
    QTest::newRow("null") << t("14050101") << QVariant(QMetaType::fromType<QString>()) << null;
    QTest::newRow("not a date") << t("14051340") << t("14050101") << null;
}

void TestChequeRequestReports::jdiff()
{
    QFETCH(QVariant, from);
    QFETCH(QVariant, to);
    QFETCH(QVariant, days);
    // The casts give the bare placeholders a type, which an engine may need to resolve the
    // function's arguments, above all for a null.
    const QVariant got = m_db->main().scalar(QStringLiteral("SELECT JDiff(CAST(? AS VARCHAR(8)), CAST(? AS VARCHAR(8)))"),
                                             {from, to});
    // Null is compared on its own first, because toInt() of a null is 0 and would look like "same
    // day".
    QCOMPARE(got.isNull(), days.isNull());
    if (!days.isNull())
        QCOMPARE(got.toInt(), days.toInt());
}

// A request the treasury knows by two pay orders (one cancelled, then one
// placed anew, or both cancelled) is one row of each report, with the live
// pay order or else the latest; the report's total is the requests' own.
void TestChequeRequestReports::onePayOrderShown()
{
    Database &d = m_db->main();
    // These go into the other unit, beside 97008, so the lists expected for U stay as they are.
    request(97010, "97010", nullptr, kA, "1.111", 2, "13500310", "13500319", kOtherUnit);
    request(97011, "97011", nullptr, kA, "1.111", 2, "13500311", "13500319", kOtherUnit);
    payOrder(97010, 97010, true);
    payOrder(97011, 97010, false, "13500325");
    payOrder(97012, 97011, true);
    payOrder(97013, 97011, true);
    // payOrder gives both cancelled orders the same reason. A different one on 97013 shows which
    // of the two the report picks.
    d.exec(QStringLiteral("UPDATE Khazaneh.PayOrder SET EbtalDesc = 'تكراري' WHERE OrderID = 97013"));
    RequestsFilter f{k(kOtherUnit), RequestDate::None};
    const RecordSet rs = run(requestsQuery(m_db->server().engine, f));
    QStringList rows;
    Decimal total;
    for (int r = 0; r < rs.rowCount(); ++r) {
        rows << rs.text(r, u"DCHNO") + u'|' + rs.text(r, u"ChequeNumber") + u'|' + rs.text(r, u"EbtalDesc");
        total += rs.decimal(r, u"DarkhastCheckMablagh");
    }
    QCOMPARE(rows, (QStringList{"97008||", "97010|C97011|", "97011||تكراري"}));
    // Three requests of 350 make 1050. If each pay order made a row of its own, there would be
    // five rows and 1750.
    QCOMPARE(total, Decimal::fromVariantOrZero(d.scalar(QStringLiteral("SELECT SUM(DarkhastCheckMablagh) FROM tDarkhastCheck"
                                                                       " WHERE KelvandarID = ? AND Vaziyat IN (2, 6)"),
                                                        {kv(kOtherUnit)})));
    f.choice = RequestChoice::Void;
    // 97011 is itself confirmed (status 2) and is void only through the cancelled order it shows.
    // 97010 stays out because it shows its live order.
    QCOMPARE(column(requestsQuery(m_db->server().engine, f), "DCHNO"), QStringList{"97011"});
    AlertFilter a{k(kOtherUnit), kToday, NeedDate::DaysLeft, 2};
    QCOMPARE(column(alertQuery(m_db->server().engine, a), "DCHNO"), (QStringList{"97008", "97010", "97011"}));
    // Cheques go before the pay orders they refer to. The range 97010 to 97013 leaves the pay
    // orders of the fixture, 97001 to 97004, alone.
    d.exec(QStringLiteral("DELETE FROM Khazaneh.Cheque WHERE OrderID BETWEEN 97010 AND 97013"));
    d.exec(QStringLiteral("DELETE FROM Khazaneh.PayOrder WHERE OrderID BETWEEN 97010 AND 97013"));
    d.exec(QStringLiteral("DELETE FROM tDarkhastCheck WHERE DarkhastCheckSN IN (?, ?)"), {kv(97010), kv(97011)});
}

// The Q_OBJECT class is defined in this .cpp, so its moc output has to be included below, after
// the class.
QTEST_MAIN(TestChequeRequestReports)
#include "tst_chequerequestreports.moc"
