// What paid the invoices, on one small fixture dated in a year the demo does
// not touch: the cheque status report (09) and the number lists of report 12.
//
// Invoices C1 (13510110), C2 (13510120), C3 and C4 (13510125) of suppliers A
// and B, purchase and final; P1, P2 petty cash of family 1 and P3 of
// family 2, final.
// Cheque requests (order number: status, unit, request / confirmation /
// need dates, lines), pay orders by order number:
//   97001 confirmed, unit 1, 13510108 / 13510201 / 13510301: C1 1000, C2 2000;
//         pay order at step 3, cheque "5001" of 13510215, status 1
//   97012 (receipt number 97002, serial 97012) confirmed, unit 2,
//         13510102 / 13510205 / 13510305: the contract 500; pay order under
//         review without a cheque; a stray pay order 97002 matches no request
//   97003 draft, 13510108: C1; its pay order kept
//   97004 confirmed, 13510103: C2; no pay order
//   97005 void, 13510101: C1; pay order cancelled
//   97006 confirmed, 13510105 / 13510210 / 13510310: C1 300 and C1 200; pay
//         order with a cheque of blank number, of 13510220, status 2
//   97017 (receipt number 97007) confirmed, 13510104: C3; no pay order
//   97008 confirmed, 13510106 / 13510212 / 13510312: C4 1500; its first pay
//         order cancelled by the treasury, a live one since it was confirmed
//         again, with the cheque "5008" of 13510225, status 1
// Settlements (number: status, date): 5101 void 13510110 and 5102 final
// 13510120 on P1; 5104 temporary 13510125 and 5103 final 13510115 on P2.

#include "support/TestDb.h"

#include "invoices/ChequeStatusReport.h"
#include "invoices/InvoiceLinesReport.h"
#include "invoices/InvoicePaymentNumbers.h"

#include <QtTest>

using namespace db;
using namespace invoices::reports;

// Lets the filter travel through a QTest data column and QFETCH, which need its type known to Qt's
// meta-type system. The macro has to stand outside any namespace and ahead of the first use of the
// type with Qt Test.
Q_DECLARE_METATYPE(ChequeStatusFilter)

namespace {

// Key of a fixture row: k(9701) is 9701.997. The fixture's own rows share this ending whatever
// their table, and the keys written out in SQL, 970.997 and 971.997, follow the same pattern.
Key k(int serial)
{
    return Key::parse(QStringLiteral("%1.997").arg(serial)).value();
}
QVariant kv(int serial)
{
    return QVariant::fromValue(k(serial));
}
QVariant dec(const char *text)
{
    return QVariant::fromValue(Decimal::parse(QString::fromLatin1(text)).value());
}
// A null pointer becomes a null string value, stored as NULL, and not an empty text. Requests
// without a serial number depend on this: COALESCE(Shomareh, DarkhastCheckNO) falls back on the
// receipt number only when the serial number is NULL.
QVariant text(const char *t)
{
    return t ? QVariant(QString::fromLatin1(t)) : QVariant(QMetaType::fromType<QString>());
}

const int kA = 971, kB = 972;
// Invoices.
const int kC1 = 9711, kC2 = 9712, kC3 = 9713, kC4 = 9714, kP1 = 9721, kP2 = 9722, kP3 = 9723;

QStringList sorted(QStringList list)
{
    list.sort();
    return list;
}

// Filter over one kind of date. The default range spans the fixture's whole year, so a case that
// gives no dates of its own tests the other conditions alone.
ChequeStatusFilter requests(ChequeStatusFilter::DateOf dateOf, const char *from = "13510101",
                            const char *to = "13511229")
{
    ChequeStatusFilter f;
    f.fromDate = QString::fromLatin1(from);
    f.toDate = QString::fromLatin1(to);
    f.dateOf = dateOf;
    return f;
}

} // namespace

// The fixture is written once and the tests only read it, so they can run in any order. A row
// added to it may change what several tests expect, among them the fixed total in
// requestedAsStored() and the row count in chequeStatusRow().
class TestChequeStatusQueries : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void refusals_data();
    void refusals();
    void chequeStatus_data();
    void chequeStatus();
    void chequeStatusRow();
    void requestedAsStored();
    void numberLists_data();
    void numberLists();
    void invoiceLinesPaidBy_data();
    void invoiceLinesPaidBy();
    void invoiceLinesPaidByAsPerInvoice_data();
    void invoiceLinesPaidByAsPerInvoice();

private:
    void fixture();
    RecordSet run(const ReportQuery &q) { return m_db->main().query(q.sql(), q.params()); }
    void invoice(int serial, int supplier, const char *date, const QVariant &family);
    void request(int serial, const char *receiptNo, const char *serialNo, int status, const QVariant &unit,
                 const char *date, const char *confirmed, const char *needed, int supplier);
    void requestLine(int serial, int request, int invoice, const char *amount);
    void payOrder(int id, qint64 orderNo, int step, bool cancelled, const char *chequeNo = nullptr,
                  const char *chequeDate = nullptr, int chequeStatus = 0);
    void settlement(int serial, const char *number, int status, const char *date, int invoice);

    std::unique_ptr<testsupport::TestDb> m_db;
    // Picked by fixture() from rows the database already has and used by invoice(), so they must
    // be set before the first invoice is written.
    QVariant m_goods, m_unitOfMeasure, m_type;
};

// Writes an invoice and its single line under one serial, both for 5000. The family decides the
// kind: a null value is a purchase invoice, "1" and "2" are petty cash.
void TestChequeStatusQueries::invoice(int serial, int supplier, const char *date, const QVariant &family)
{
    Database &db = m_db->main();
    // The invoice number follows from the serial: 9713 is below kP1 and gives C3, while 9721 gives
    // P1.
    db.exec(QStringLiteral("INSERT INTO tFactor (FactorSN, KelvandarID, NoeFactorID, FactorNO, SaderKonandehID, Date,"
                           " DateSabt, Mablagh, Res2f, Res4f) VALUES (?, 970.997, ?, ?, ?, ?, ?, 5000, ?, '4')"),
            {kv(serial), m_type,
             serial < kP1 ? QStringLiteral("C%1").arg(serial - 9710) : QStringLiteral("P%1").arg(serial - 9720),
             kv(supplier), QString::fromLatin1(date), QString::fromLatin1(date), family});
    db.exec(QStringLiteral(
                "INSERT INTO tFactorHa (FactorHaSN, FactorID, KalaID, VahedeSanjeshID, Tedad, GheymateVahed, res2f)"
                " VALUES (?, ?, ?, ?, 1, 5000, '1')"),
            {kv(serial), kv(serial), m_goods, m_unitOfMeasure});
}

void TestChequeStatusQueries::request(int serial, const char *receiptNo, const char *serialNo, int status,
                                      const QVariant &unit, const char *date, const char *confirmed, const char *needed,
                                      int supplier)
{
    // The request holds no key of its pay order; the two meet through the number alone, the serial
    // number if there is one and otherwise the receipt number. A draft passes an empty text as its
    // confirmation date.
    m_db->main().exec(
        QStringLiteral("INSERT INTO tDarkhastCheck (DarkhastCheckSN, DarkhastCheckNO, Shomareh, DarkhastCheckDate,"
                       " TaeedDate, NiazDate, PeymankarID, Vaziyat, KelvandarID) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
        {kv(serial), text(receiptNo), text(serialNo), QString::fromLatin1(date), QString::fromLatin1(confirmed),
         QString::fromLatin1(needed), kv(supplier), status, unit});
}

// `invoice` 0: the line pays the contract.
void TestChequeStatusQueries::requestLine(int serial, int request, int invoice, const char *amount)
{
    // Exactly one of invoice and contract is filled: with 0 the invoice is NULL and the contract
    // is 970.997, otherwise the contract is NULL.
    m_db->main().exec(
        QStringLiteral(
            "INSERT INTO tDarkhastCheckHa (DarkhastCheckHaSN, DarkhastCheckID, FactorID, GharardadID, Mablagh)"
            " VALUES (?, ?, ?, ?, ?)"),
        {kv(serial), kv(request), invoice ? kv(invoice) : QVariant(), invoice ? QVariant() : kv(970), dec(amount)});
}

// Tied to a request by orderNo and by no key, so a pay order that belongs to no request can be
// written too. `id` serves as the key of the order and of its cheque, which limits an order to one
// cheque here.
void TestChequeStatusQueries::payOrder(int id, qint64 orderNo, int step, bool cancelled, const char *chequeNo,
                                       const char *chequeDate, int chequeStatus)
{
    Database &db = m_db->main();
    db.exec(
        QStringLiteral(
            "INSERT INTO Khazaneh.PayOrder (OrderID, OrderNo, ExportFor, Payamount, Babat, PayCode,"
            " CurrentStepID, CurrentLocationID, Ebtaled, EbtalDesc) VALUES (?, ?, 'در وجه آزمون', 1000, ?, ?, ?, 1, ?, ?)"),
        {id, orderNo, QStringLiteral("بابت %1").arg(orderNo), QStringLiteral("T%1").arg(id), step, cancelled ? 1 : 0,
         cancelled ? QVariant(QStringLiteral("درخواست تكراري")) : QVariant()});
    // Only a null number means no cheque: a blank one such as "  " still writes the row, with its
    // date and status.
    if (chequeNo)
        db.exec(QStringLiteral(
                    "INSERT INTO Khazaneh.Cheque (ChequeID, OrderID, ChequeNumber, ChequeDate, ChequeAmount, StatusID)"
                    " VALUES (?, ?, ?, ?, 1000, ?)"),
                {id, id, QString::fromLatin1(chequeNo), QString::fromLatin1(chequeDate), chequeStatus});
}

void TestChequeStatusQueries::settlement(int serial, const char *number, int status, const char *date, int invoice)
{
    Database &db = m_db->main();
    db.exec(QStringLiteral("INSERT INTO tTankhah (TankhahSN, TankhahNo, TankhahDate, Vaziyat) VALUES (?, ?, ?, ?)"),
            {kv(serial), QString::fromLatin1(number), QString::fromLatin1(date), status});
    db.exec(QStringLiteral("INSERT INTO tTankhahHa (TankhahHaSN, TankhahID, FactorID) VALUES (?, ?, ?)"),
            {kv(serial), kv(serial), kv(invoice)});
}

void TestChequeStatusQueries::initTestCase()
{
    // A DbError let through would not tell which insert failed; caught here, it puts the table,
    // the column and the engine's text into the failure.
    try {
        fixture();
    } catch (const DbError &e) {
        QFAIL(qPrintable(e.table() + u' ' + e.column() + u' ' + e.engineText()));
    }
}

void TestChequeStatusQueries::fixture()
{
    m_db = std::make_unique<testsupport::TestDb>();
    Database &db = m_db->main();
    const RecordSet goods =
        db.query(QStringLiteral("SELECT k.KalaSN, k.VahedeSanjeshID FROM vw_aKala k INNER JOIN vw_aVahedeSanjesh v"
                                " ON v.VahedeSanjeshSN = k.VahedeSanjeshID ORDER BY k.KalaSN LIMIT 1"));
    QVERIFY(!goods.isEmpty());
    m_goods = goods.value(0, u"KalaSN");
    m_unitOfMeasure = goods.value(0, u"VahedeSanjeshID");
    m_type =
        db.scalar(QStringLiteral("SELECT MIN(NoeFactorSN) FROM tNoeFactor WHERE NoeFactorSN NOT IN (1.842, 2.842)"));
    // Two different units are needed, so that a report which left a unit out would lose a row: the
    // second is used by request 97012 alone.
    const RecordSet units = db.query(QStringLiteral("SELECT KelvandarSN FROM tKelvandar ORDER BY KelvandarSN LIMIT 2"));
    QCOMPARE(units.rowCount(), 2);
    const QVariant unit1 = units.value(0, u"KelvandarSN"), unit2 = units.value(1, u"KelvandarSN");
    for (int p : {kA, kB})
        db.exec(QStringLiteral("INSERT INTO tPeymankar (PeymankarSN, PeymankarNo, Sharh) VALUES (?, ?, ?)"),
                {kv(p), 97000 + p, QStringLiteral("تامين كننده %1").arg(p)});
    // The keys are written out in the statement and must stay equal to k(970) and to supplier A,
    // k(971).
    db.exec(QStringLiteral(
        "INSERT INTO tGharardad (GharardadSN, GharardadNO, Sharh, TarafeGharardadID) VALUES (970.997, 97000, 'قرارداد آزمون', 971.997)"));

    const QVariant purchase;
    invoice(kC1, kA, "13510110", purchase);
    invoice(kC2, kB, "13510120", purchase);
    invoice(kC3, kA, "13510125", purchase);
    invoice(kC4, kA, "13510125", purchase);
    invoice(kP1, kA, "13510125", QStringLiteral("1"));
    invoice(kP2, kA, "13510125", QStringLiteral("1"));
    invoice(kP3, kA, "13510125", QStringLiteral("2"));

    request(9701, "97001", nullptr, 2, unit1, "13510108", "13510201", "13510301", kA);
    requestLine(9701, 9701, kC1, "1000");
    requestLine(9702, 9701, kC2, "2000");
    payOrder(9701, 97001, 3, false, "5001", "13510215", 1);
    // The serial number outranks the receipt number, so the pay order of this request is 97012.
    // The order 97002 written below carries the receipt number, to catch a match on the wrong
    // column.
    request(9702, "97002", "97012", 2, unit2, "13510102", "13510205", "13510305", kB);
    requestLine(9721, 9702, 0, "500");
    payOrder(9702, 97012, 2, false);
    payOrder(9712, 97002, 1, false);
    request(9703, "97003", nullptr, 1, unit1, "13510108", "", "13510301", kA);
    requestLine(9731, 9703, kC1, "100");
    payOrder(9703, 97003, 1, false);
    request(9704, "97004", nullptr, 2, unit1, "13510103", "13510203", "13510303", kB);
    requestLine(9741, 9704, kC2, "100");
    // Void, and the earliest request for C1, so it would head that invoice's list of numbers if it
    // were counted.
    request(9705, "97005", nullptr, 6, unit1, "13510101", "13510201", "13510301", kA);
    requestLine(9751, 9705, kC1, "100");
    payOrder(9705, 97005, 1, true);
    request(9706, "97006", nullptr, 2, unit1, "13510105", "13510210", "13510310", kA);
    // Two lines of one request for the same invoice: the status report lists both, the number list
    // names the request once.
    requestLine(9761, 9706, kC1, "300");
    requestLine(9762, 9706, kC1, "200");
    payOrder(9706, 97006, 3, false, "  ", "13510220", 2);
    request(9707, "97007", "97017", 2, unit1, "13510104", "13510204", "13510304", kA);
    requestLine(9771, 9707, kC3, "100");
    request(9708, "97008", nullptr, 2, unit1, "13510106", "13510212", "13510312", kA);
    requestLine(9781, 9708, kC4, "1500");
    // Two pay orders with one number, the first cancelled and the second live. A plain join on the
    // number would list the line of 97008 twice, once without a cheque.
    payOrder(9781, 97008, 1, true);
    payOrder(9782, 97008, 2, false, "5008", "13510225", 1);

    settlement(9701, "5101", 6, "13510110", kP1);
    settlement(9702, "5102", 4, "13510120", kP1);
    // Written before 5103 but dated ten days later, so the order of dates differs from the order
    // of writing.
    settlement(9703, "5104", 1, "13510125", kP2);
    settlement(9704, "5103", 4, "13510115", kP2);
}

void TestChequeStatusQueries::cleanupTestCase()
{
    m_db.reset();
}

void TestChequeStatusQueries::refusals_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<QString>("invoiceFrom");
    QTest::addColumn<QString>("invoiceTo");
    QTest::addColumn<QString>("refusal");
    // `none` is a null string and stands both for a date left out and for no refusal expected.
    const QString day = QStringLiteral("13510101"), none;
    const QString invoiceRange = QStringLiteral("محدوده تاريخ فاكتور درست وارد نشده");
    QTest::newRow("no invoice dates") << day << day << none << none << none;
    QTest::newRow("both invoice dates") << day << day << day << day << none;
    QTest::newRow("invoice from alone") << day << day << day << none << invoiceRange;
    QTest::newRow("invoice to alone") << day << day << none << day << invoiceRange;
    // Both ranges are wrong here, and the invoice range is the one reported.
    QTest::newRow("invoice range first") << none << none << day << none << invoiceRange;
    QTest::newRow("request from missing")
        << none << day << none << none << QStringLiteral("از تاريخ درخواست مشخص نشده است");
    // A blank counts as no date.
    QTest::newRow("request to missing") << day << QStringLiteral(" ") << day << day
                                        << QStringLiteral("تا تاريخ درخواست مشخص نشده است");
}

void TestChequeStatusQueries::refusals()
{
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(QString, invoiceFrom);
    QFETCH(QString, invoiceTo);
    QFETCH(QString, refusal);
    ChequeStatusFilter f;
    f.fromDate = from;
    f.toDate = to;
    f.fromInvoiceDate = invoiceFrom;
    f.toInvoiceDate = invoiceTo;
    QCOMPARE(chequeStatusRefusal(f).value_or(QString()), refusal);
}

// Rows are named "order number/invoice number", "-" for a contract line.
void TestChequeStatusQueries::chequeStatus_data()
{
    QTest::addColumn<ChequeStatusFilter>("filter");
    QTest::addColumn<QStringList>("rows");
    using D = ChequeStatusFilter::DateOf;
    // 97008 once, with its live pay order, though the treasury holds a
    // cancelled one of the same number.
    const QStringList confirmed{"97001/C1", "97001/C2", "97012/-", "97006/C1", "97006/C1", "97008/C4"};
    // 97012 has no cheque and so no cheque date. 97006 is listed although its cheque number is
    // blank, and twice, once for each of its lines.
    QTest::newRow("cheque date: pay orders with a cheque")
        << requests(D::Cheque) << QStringList{"97001/C1", "97001/C2", "97006/C1", "97006/C1", "97008/C4"};
    // Both ends count: the cheque of 97006 is dated 13510220, the last day. That of 97001, dated
    // 13510215, misses the first day by one.
    QTest::newRow("cheque date range") << requests(D::Cheque, "13510216", "13510220")
                                       << QStringList{"97006/C1", "97006/C1"};
    // Every unit; by serial number when set; no pay order, a draft or a void
    // request: not listed.
    QTest::newRow("confirmation date") << requests(D::Confirmed) << confirmed;
    // Again both ends count: 97012 was confirmed on the first day and 97006 on the last, while
    // 97008 came two days later.
    QTest::newRow("confirmation date range")
        << requests(D::Confirmed, "13510205", "13510210") << QStringList{"97012/-", "97006/C1", "97006/C1"};
    // The draft 97003, the void 97005 and 97004 without a pay order have need dates in this range
    // too, and still stay out.
    QTest::newRow("need date range") << requests(D::Needed, "13510301", "13510305")
                                     << QStringList{"97001/C1", "97001/C2", "97012/-"};
    // The filter is reused and changed step by step below; it is built afresh where an earlier
    // condition must not carry over.
    ChequeStatusFilter f = requests(D::Confirmed);
    f.status = 1;
    QTest::newRow("cheque status") << f << QStringList{"97001/C1", "97001/C2", "97008/C4"};
    f.status = 3;
    QTest::newRow("cheque status of no cheque") << f << QStringList{};
    f = requests(D::Confirmed);
    f.withoutCheque = true;
    QTest::newRow("without cheque: none or a blank number") << f << QStringList{"97012/-", "97006/C1", "97006/C1"};
    // withoutCheque stays set. 97012 has no cheque and thus no date to fall in the range, while
    // the blank-numbered cheque of 97006 has one.
    f.dateOf = D::Cheque;
    QTest::newRow("without cheque by cheque date: no date, not listed") << f << QStringList{"97006/C1", "97006/C1"};
    f = requests(D::Confirmed);
    // Only C1, of 13510110, falls in the range; C2 is dated 13510120.
    f.fromInvoiceDate = QStringLiteral("13510101");
    f.toInvoiceDate = QStringLiteral("13510115");
    QTest::newRow("invoice dates") << f << QStringList{"97001/C1", "97006/C1", "97006/C1"};
    // Now C1, C2 and C4 all fit, so the contract line of 97012 is the one row missing from the
    // full list: it has no invoice date to test.
    f.toInvoiceDate = QStringLiteral("13511229");
    QTest::newRow("invoice dates leave contract lines out")
        << f << QStringList{"97001/C1", "97001/C2", "97006/C1", "97006/C1", "97008/C4"};
}

// What the report asks of the invoices is what the confirmed requests with
// a pay order ask of them: a request confirmed again after the treasury
// cancelled its first pay order counts once, with its live pay order.
void TestChequeStatusQueries::requestedAsStored()
{
    const RecordSet rs = run(chequeStatusQuery(requests(ChequeStatusFilter::DateOf::Confirmed)));
    Decimal shown;
    for (int r = 0; r < rs.rowCount(); ++r) {
        // 1000 + 2000 + 500 + 300 + 200 + 1500 gives the 5500 below; a second row for 97008 would
        // make it 7000.
        shown += rs.decimal(r, u"Mablagh");
        if (rs.text(r, u"OrderNo") == QLatin1String("97008"))
            QCOMPARE(rs.text(r, u"ChequeNumber"), QStringLiteral("5008"));
    }
    // EXISTS counts a line once however many pay orders carry its number, which is the figure the
    // report must match. The bounds on the key keep to the fixture's requests, 9701.997 to
    // 9708.997.
    const Decimal stored = Decimal::fromVariantOrZero(m_db->main().scalar(QStringLiteral(
        "SELECT SUM(h.Mablagh) FROM tDarkhastCheckHa h INNER JOIN tDarkhastCheck d ON d.DarkhastCheckSN = h.DarkhastCheckID"
        " WHERE d.Vaziyat = 2 AND d.DarkhastCheckSN > 9700 AND d.DarkhastCheckSN < 9800"
        " AND EXISTS (SELECT 1 FROM Khazaneh.PayOrder o"
        " WHERE CAST(o.OrderNo AS VARCHAR(30)) = COALESCE(d.Shomareh, d.DarkhastCheckNO))")));
    QCOMPARE(shown, stored);
    // The fixed total catches the case where both sums are wrong in the same way, for instance
    // both zero.
    QCOMPARE(shown, Decimal::fromWhole(5500));
}

void TestChequeStatusQueries::chequeStatus()
{
    QFETCH(ChequeStatusFilter, filter);
    QFETCH(QStringList, rows);
    const RecordSet rs = run(chequeStatusQuery(filter));
    QStringList got;
    for (int r = 0; r < rs.rowCount(); ++r) {
        const QString invoice = rs.text(r, u"FactorNO");
        got << rs.text(r, u"OrderNo") + u'/' + (invoice.isEmpty() ? QStringLiteral("-") : invoice);
    }
    // Sorted on both sides: this test is about which rows come and how often, and
    // chequeStatusRow() looks at the order.
    QCOMPARE(sorted(got), sorted(rows));
}

// One row whole, dates as shown, in invoice date order, a contract line first.
void TestChequeStatusQueries::chequeStatusRow()
{
    const RecordSet rs = run(chequeStatusQuery(requests(ChequeStatusFilter::DateOf::Confirmed)));
    QCOMPARE(rs.rowCount(), 6);
    QCOMPARE(rs.text(0, u"OrderNo"), QStringLiteral("97012"));
    QVERIFY(rs.value(0, u"FactorDate").isNull());
    // The row is searched for because its place is not certain: the two lines of 97006 are for C1
    // as well and share its invoice date.
    int r = -1;
    for (int i = 0; i < rs.rowCount(); ++i)
        if (rs.text(i, u"OrderNo") == u"97001" && rs.text(i, u"FactorNO") == u"C1")
            r = i;
    QVERIFY(r >= 0);
    QStringList got;
    // The order of the columns must match the expected list below. Dates stored as 13510301 come
    // out as 1351/03/01.
    for (const char16_t *column :
         {u"NiazDate", u"FactorDate", u"Peymankar", u"Babat", u"CurrentStepName", u"CurrentLocationName",
          u"ChequeNumber", u"ChequeDate", u"ChequeStatusName", u"ExportFor", u"chequeno"})
        got << rs.text(r, QString::fromUtf16(column));
    QCOMPARE(got,
             (QStringList{"1351/03/01", "1351/01/10", "تامين كننده 971", "بابت 97001", "صدور چك", "دبيرخانه خزانه داري",
                          "5001", "1351/02/15", "صادر شده", "در وجه آزمون", "5001"}));
    QCOMPARE(rs.decimal(r, u"Mablagh"), Decimal(1000));
    QCOMPARE(rs.decimal(r, u"ChequeAmount"), Decimal(1000));
}

// What each invoice was paid through, as report 12 shows it.
void TestChequeStatusQueries::numberLists_data()
{
    QTest::addColumn<int>("invoice");
    QTest::addColumn<QString>("requests");
    QTest::addColumn<QString>("settlements");
    const QString none;
    // By request date, a draft too; once per request; no void one.
    QTest::newRow("several requests in date order") << kC1 << "97006 - 97001 - 97003" << none;
    // 97004 was requested on 13510103 and so precedes 97001 of 13510108.
    QTest::newRow("no pay order still counts") << kC2 << "97004 - 97001" << none;
    QTest::newRow("the serial number stands for the request") << kC3 << "97017" << none;
    QTest::newRow("a request confirmed again, once") << kC4 << "97008" << none;
    QTest::newRow("none") << kP3 << none << none;
    QTest::newRow("a void settlement does not count") << kP1 << none << "5102";
    QTest::newRow("settlements in date order") << kP2 << none << "5103 - 5104";
}

void TestChequeStatusQueries::numberLists()
{
    QFETCH(int, invoice);
    QFETCH(QString, requests);
    QFETCH(QString, settlements);
    // The two SQL fragments are built for the engine in use and refer to the outer row through
    // f.FactorSN. Passing both to one arg() call fills them in a single pass, so a percent sign
    // inside the first cannot be taken for a place marker.
    const Engine engine = m_db->main().engine();
    const RecordSet rs = m_db->main().query(
        QStringLiteral("SELECT %1 AS Requests, %2 AS Settlements FROM tFactor f WHERE f.FactorSN = ?")
            .arg(chequeRequestNumbersSql(engine, QStringLiteral("f.FactorSN")),
                 settlementNumbersSql(engine, QStringLiteral("f.FactorSN"))),
        {kv(invoice)});
    QCOMPARE(rs.rowCount(), 1);
    // NULL is checked apart from the text: an invoice with nothing behind it must give NULL and
    // not an empty list.
    QCOMPARE(rs.value(0, u"Requests").isNull(), requests.isEmpty());
    QCOMPARE(rs.text(0, u"Requests"), requests);
    QCOMPARE(rs.value(0, u"Settlements").isNull(), settlements.isEmpty());
    QCOMPARE(rs.text(0, u"Settlements"), settlements);
}

// Report 12's last column: cheque requests of purchase invoices,
// settlements of family 1, nothing for family 2.
void TestChequeStatusQueries::invoiceLinesPaidBy_data()
{
    QTest::addColumn<bool>("pettyCash");
    QTest::addColumn<QStringList>("rows");
    QTest::newRow("purchase invoices") << false
                                       << QStringList{"C1 97006 - 97001 - 97003", "C2 97004 - 97001", "C3 97017",
                                                      "C4 97008"};
    // P3 is of family 2 and its list stays empty, hence the bare trailing space.
    QTest::newRow("petty cash") << true << QStringList{"P1 5102", "P2 5103 - 5104", "P3 "};
}

void TestChequeStatusQueries::invoiceLinesPaidBy()
{
    QFETCH(bool, pettyCash);
    QFETCH(QStringList, rows);
    InvoiceLinesFilter f{k(970), QStringLiteral("13510101"), QStringLiteral("13511229")};
    f.pettyCash = pettyCash;
    const RecordSet rs = run(invoiceLinesQuery(m_db->main().engine(), f));
    QStringList got;
    for (int r = 0; r < rs.rowCount(); ++r)
        got << rs.text(r, u"FactorNO") + u' ' + rs.text(r, u"DCHNos");
    QCOMPARE(sorted(got), sorted(rows));
}

// However the report finds what paid its invoices (on PostgreSQL in one
// grouped pass joined to the lines), every line shows what the look-up per
// invoice finds for its invoice: over every unit and invoice of the site,
// the fixture's and the demo's, both layouts.
void TestChequeStatusQueries::invoiceLinesPaidByAsPerInvoice_data()
{
    QTest::addColumn<bool>("pettyCash");
    QTest::newRow("purchase invoices") << false;
    QTest::newRow("petty cash") << true;
}

void TestChequeStatusQueries::invoiceLinesPaidByAsPerInvoice()
{
    QFETCH(bool, pettyCash);
    Database &db = m_db->main();
    // The reference answer, worked out invoice by invoice. There is no ELSE in the CASE, so family
    // 2 gives NULL.
    const RecordSet perInvoice = db.query(
        QStringLiteral("SELECT f.FactorSN, CASE WHEN f.Res2f IS NULL THEN %1 WHEN f.Res2f = '1' THEN %2 END AS Paid"
                       " FROM tFactor f")
            .arg(chequeRequestNumbersSql(db.engine(), QStringLiteral("f.FactorSN")),
                 settlementNumbersSql(db.engine(), QStringLiteral("f.FactorSN"))));
    QHash<QString, QVariant> paid;
    for (int r = 0; r < perInvoice.rowCount(); ++r)
        paid.insert(perInvoice.key(r, u"FactorSN").toString(), perInvoice.value(r, u"Paid"));
    const RecordSet units = db.query(QStringLiteral("SELECT KelvandarSN FROM tKelvandar"));
    int lines = 0, named = 0;
    for (int u = 0; u < units.rowCount(); ++u) {
        InvoiceLinesFilter f{units.key(u, u"KelvandarSN"), QStringLiteral("13000101"), QStringLiteral("14991229")};
        f.pettyCash = pettyCash;
        const RecordSet rs = run(invoiceLinesQuery(db.engine(), f));
        for (int r = 0; r < rs.rowCount(); ++r) {
            const QString invoice = rs.key(r, u"FactorSN").toString();
            // value() on an unknown invoice would return an invalid variant, which reads as NULL;
            // the check keeps that from passing as a match.
            QVERIFY2(paid.contains(invoice), qPrintable(invoice));
            const QVariant want = paid.value(invoice);
            QCOMPARE(rs.value(r, u"DCHNos").isNull(), want.isNull());
            QCOMPARE(rs.text(r, u"DCHNos"), want.toString());
            ++lines;
            named += want.isNull() ? 0 : 1;
        }
    }
    // Without these two checks the loop could pass on nothing: there must be lines with something
    // paid and lines without.
    QVERIFY(lines > named);
    QVERIFY(named > 0);
}

// No widgets are used, so an application object without a GUI is enough.
QTEST_GUILESS_MAIN(TestChequeStatusQueries)
#include "tst_chequestatusqueries.moc"
