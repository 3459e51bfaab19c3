// The option queries of the store-invoice list reports on one small fixture,
// dated in a year the demo does not touch. Rows are named "receipt
// number:invoice number" (reports 02, 03) or by invoice number (21).
//
// Warehouses W1, W2; suppliers A (no. 97001) on party T1, B (97002) on
// party T2, A2 (97003) without a party (a party belongs to one supplier);
// stores U1, U2.
//   receipt 5   W1 T1 13500110  K100 store,     B, final     13500112 U1
//   receipt 12  W1 T2 13500210  K200 cash-paid, A, void      13500215 U2
//   receipt 30  W2 T1 13500310  no store invoice (a purchase invoice on it)
//   receipt 100 W2 T2 13500410  K300 store,     B, approved  13500412 U1
//   receipt 7   W1 T1 13500510  K400 store,     A, temporary 13500512 U2
//   receipt 8   W1 not final;   K600 store, A, document issued 13500612 U2
// Cheque requests: D1 void on K100 and K300, D3 draft (13500120) and D2
// confirmed (13500201, approved 13500205) on K100.

#include "support/TestDb.h"

#include "invoices/InvoiceRules.h"
#include "invoices/InvoiceListReports.h"

#include <QtTest>

using namespace db;
using namespace invoices::reports;

// Checks the query builders of the store-invoice list reports 02, 03 and 21 by running what they
// build against a small fixture in a test database. The fixture is inserted once before the tests,
// which only read it afterwards. Each data row pairs an options value with the rows it must yield,
// and rows() turns a built query into short names after dropping the demo's rows. Another test
// inspects only the refusal a query carries, and the last one reads the receipt view directly. The
// metatype declarations let the option types travel through the QtTest data tables.
Q_DECLARE_METATYPE(ReceiptInvoiceOptions)
Q_DECLARE_METATYPE(InvoiceListOptions)
Q_DECLARE_METATYPE(StoreInvoiceOptions)
Q_DECLARE_METATYPE(OptionField)
Q_DECLARE_METATYPE(Choice)

namespace {

// All fixture keys share the fraction 997, so 9701 becomes the key 9701.997. The value is taken
// without a check, so the text has to parse.
Key k(int serial) { return Key::parse(QStringLiteral("%1.997").arg(serial)).value(); }
QVariant kv(int serial) { return QVariant::fromValue(k(serial)); }

// Warehouse, supplier and store constants reuse the same numbers because they are keys of
// different tables. As kW1, kA and kU1 are all 9701, a key taken from the wrong table would still
// look equal here.
const int kW1 = 9701, kW2 = 9702, kA = 9701, kB = 9702, kA2 = 9703, kU1 = 9701, kU2 = 9702;
// Both messages are compared as whole strings, so the blank at their end is part of what is
// expected.
const QString kChooseWarehouse = QStringLiteral("لطفا انبار مورد نظر را انتخاب كنيد. ");
const QString kChooseSupplier = QStringLiteral("لطفا تامين كننده مورد نظر را انتخاب كنيد. ");

// The false flag marks a restricted choice that carries a value. A default Choice{} restricts
// nothing, as the "everything" rows show.
Choice one(const QVariant &value) { return {false, value}; }
// Restricted but without any value: the state that has to be refused.
const Choice kEmpty{false, {}};

QStringList sorted(QStringList list)
{
    list.sort();
    return list;
}

} // namespace

// QtTest runs initTestCase first and then calls each test once per row of the _data slot of the
// same name. The tests share one database and none of them writes to it, so they do not depend on
// each other's order. A new test that inserts rows would change the expected lists of the others.
class TestInvoiceListQueries : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase() { m_db.reset(); }
    void receiptInvoices_data();
    void receiptInvoices();
    void invoiceList_data();
    void invoiceList();
    void storeInvoices_data();
    void storeInvoices();
    void emptyChoices_data();
    void emptyChoices();
    void receiptRowFigures();

private:
    void fixture();
    void receipt(int serial, int warehouse, int party, int number, int vaziyat, const QString &date);
    void invoice(int serial, const Key &mode, const char *number, int supplier, int status, const QString &date,
                 int store, const QVariant &receipt);
    void chequeRequest(int serial, int vaziyat, const QString &date, const QString &approved, const QList<int> &invoices);
    // The fixture's rows of a report in the query's order (the demo's left out).
    QStringList rows(const ListReportQuery &q, const char *placeColumn, bool byReceipt);

    // Null until fixture() creates it, so nothing may use it before initTestCase has run.
    std::unique_ptr<testsupport::TestDb> m_db;
};

// One date fills both date columns, so no test here can tell which of the two a report reads. In
// this fixture vaziyat 4 marks the final receipts and 1 the one that is not final.
void TestInvoiceListQueries::receipt(int serial, int warehouse, int party, int number, int vaziyat, const QString &date)
{
    m_db->main().exec(QStringLiteral("INSERT INTO Anbar.aSanad (SanadSN, Shomareh, Date, MoaserDate, TarakoneshID, AnbarID,"
                                     " TarafeSanadID, Vaziyat) VALUES (?, ?, ?, ?, 1, ?, ?, ?)"),
                      {kv(serial), number, date, date, kv(warehouse), kv(party), vaziyat});
}

// The amounts are the same for each invoice: 1000 less 100 discount plus 90 VAT gives the price
// 990, which receiptRowFigures reads back. The status goes in as text: 0 void, 1 temporary, 2
// final, 3 approved, 4 document issued. A null receipt leaves the invoice without one.
void TestInvoiceListQueries::invoice(int serial, const Key &mode, const char *number, int supplier, int status,
                                     const QString &date, int store, const QVariant &receipt)
{
    m_db->main().exec(QStringLiteral("INSERT INTO tFactor (FactorSN, KelvandarID, NoeFactorID, FactorNO, SaderKonandehID, Date,"
                                     " SanadId, Res4f, TotalPrice, Discount, Vat, Price) VALUES (?, ?, ?, ?, ?, ?, ?, ?,"
                                     " 1000, 100, 90, 990)"),
                      {kv(serial), kv(store), QVariant::fromValue(mode), QString::fromLatin1(number), kv(supplier), date,
                       receipt, QString::number(status)});
}

// Vaziyat is 1 for the draft, 2 for the confirmed and 6 for the void request of this fixture.
void TestInvoiceListQueries::chequeRequest(int serial, int vaziyat, const QString &date, const QString &approved,
                                           const QList<int> &invoices)
{
    Database &db = m_db->main();
    db.exec(QStringLiteral("INSERT INTO tDarkhastCheck (DarkhastCheckSN, DarkhastCheckDate, TaeedDate, Vaziyat)"
                           " VALUES (?, ?, ?, ?)"),
            {kv(serial), date, approved, vaziyat});
    // Line keys are derived from the request's serial: request 9731 gets 97311 and 97312. Requests
    // with neighbouring serials stay apart up to ten lines each; an eleventh line of 9731 would
    // take 97321, the first line of 9732.
    int line = serial * 10;
    for (int invoice : invoices)
        db.exec(QStringLiteral("INSERT INTO tDarkhastCheckHa (DarkhastCheckHaSN, DarkhastCheckID, FactorID, Mablagh)"
                               " VALUES (?, ?, ?, 100)"),
                {kv(++line), kv(serial), kv(invoice)});
}

void TestInvoiceListQueries::initTestCase()
{
    // A database error becomes a failure that names the table, the column and the engine's text.
    // QtTest then skips the test functions, so none runs on a half-filled fixture.
    try { fixture(); } catch (const DbError &e) { QFAIL(qPrintable(e.table() + u' ' + e.column() + u' ' + e.engineText())); }
}

void TestInvoiceListQueries::fixture()
{
    m_db = std::make_unique<testsupport::TestDb>();
    Database &db = m_db->main();
    for (int w : {kW1, kW2})
        db.exec(QStringLiteral("INSERT INTO Anbar.aAnbar (AnbarSN, AnbarCode, Dsc) VALUES (?, ?, ?)"),
                {kv(w), 90000 + w, QStringLiteral("انبار %1").arg(w)});
    for (int p : {9701, 9702})
        db.exec(QStringLiteral("INSERT INTO Anbar.aTarafeSanad (TarafeSanadSN, TarafeSanadCode, Dsc) VALUES (?, ?, ?)"),
                {kv(p), 90000 + p, QStringLiteral("طرف %1").arg(p)});
    // The first entry spells out std::pair so that the list's type can be deduced from it. Party 0
    // stands for no party and is stored as null. The supplier numbers come out as 97001 to 97003,
    // for example 97000 + 9702 - 9700 = 97002.
    for (const auto &[supplier, party] : {std::pair{kA, 9701}, {kB, 9702}, {kA2, 0}})
        db.exec(QStringLiteral("INSERT INTO tPeymankar (PeymankarSN, PeymankarNo, Sharh, TarafeSanadID) VALUES (?, ?, ?, ?)"),
                {kv(supplier), 97000 + supplier - 9700, QStringLiteral("تامين كننده %1").arg(supplier),
                 party ? kv(party) : QVariant()});
    for (int u : {kU1, kU2})
        db.exec(QStringLiteral("INSERT INTO tKelvandar (KelvandarSN, KelvandarNO, Sharh, Identifier) VALUES (?, ?, ?, ?)"),
                {kv(u), 90000 + u, QStringLiteral("فروشگاه %1").arg(u), kv(u)});

    // The arguments after the serial are warehouse, party, number and state. The numbers 5, 7, 12,
    // 30 and 100 order differently as text and as numbers, which the receipt number ranges of
    // report 03 rely on.
    receipt(9711, kW1, 9701, 5, 4, QStringLiteral("13500110"));
    receipt(9712, kW1, 9702, 12, 4, QStringLiteral("13500210"));
    receipt(9713, kW2, 9701, 30, 4, QStringLiteral("13500310"));
    receipt(9714, kW2, 9702, 100, 4, QStringLiteral("13500410"));
    receipt(9715, kW1, 9701, 7, 4, QStringLiteral("13500510"));
    // Receipt 8 is the only one not final, and it must be missing from reports 02 and 03 and from
    // the view.
    receipt(9716, kW1, 9701, 8, 1, QStringLiteral("13500610"));

    using invoices::kCashPaidMode;
    using invoices::kStoreMode;
    // K100 and K200 name a supplier other than the one owning their receipt's party: K100 is B's
    // on a receipt of T1, K200 is A's on a receipt of T2. This shows whether a report takes the
    // supplier from the invoice or from the party.
    invoice(9721, kStoreMode, "K100", kB, 2, QStringLiteral("13500112"), kU1, kv(9711));
    invoice(9722, kCashPaidMode, "K200", kA, 0, QStringLiteral("13500215"), kU2, kv(9712));
    invoice(9723, kStoreMode, "K300", kB, 3, QStringLiteral("13500412"), kU1, kv(9714));
    invoice(9724, kStoreMode, "K400", kA, 1, QStringLiteral("13500512"), kU2, kv(9715));
    // K600 has no receipt, so of the three reports only 21 can list it.
    invoice(9726, kStoreMode, "K600", kA, 4, QStringLiteral("13500612"), kU2, QVariant());
    // A purchase invoice on a receipt is no store invoice of it.
    db.exec(QStringLiteral("INSERT INTO tFactor (FactorSN, KelvandarID, FactorNO, SaderKonandehID, Date, SanadId, Res4f)"
                           " VALUES (?, ?, 'K500', ?, '13500312', ?, '4')"),
            {kv(9725), kv(kU1), kv(kB), kv(9713)});

    // The void request has the latest date of the three, so it would win on K100 if void requests
    // were not left out. The draft has the highest key but the earliest date, so choosing the
    // latest by key would give a wrong answer too.
    chequeRequest(9731, 6, QStringLiteral("13500301"), QStringLiteral("13500302"), {9721, 9723});
    chequeRequest(9732, 2, QStringLiteral("13500201"), QStringLiteral("13500205"), {9721});
    chequeRequest(9733, 1, QStringLiteral("13500120"), QStringLiteral(""), {9721});
}

// A refused query is not run; its message comes back as the single row, so a data row can expect a
// refusal like any other result. placeColumn must be a key column of the result, holding the
// warehouse when byReceipt is set and the store otherwise.
QStringList TestInvoiceListQueries::rows(const ListReportQuery &q, const char *placeColumn, bool byReceipt)
{
    if (!q.ok())
        return {QStringLiteral("refused: ") + q.message};
    const RecordSet rs = m_db->main().query(q.query.sql(), q.query.params());
    // Only the fixture's own warehouses or stores pass. A fixture row at another place would
    // vanish without a failure.
    const QList<Key> places = byReceipt ? QList<Key>{k(kW1), k(kW2)} : QList<Key>{k(kU1), k(kU2)};
    QStringList out;
    for (int r = 0; r < rs.rowCount(); ++r) {
        if (!places.contains(rs.key(r, QString::fromLatin1(placeColumn))))
            continue;   // the demo's rows
        // A receipt without invoice keeps its colon and gives "30:".
        out << (byReceipt ? rs.text(r, u"shomareh") + u':' + rs.text(r, u"FactorNo") : rs.text(r, u"FactorNo"));
    }
    return out;
}

// Report 02: in its order, warehouse, supplier, invoice date, receipt date.
void TestInvoiceListQueries::receiptInvoices_data()
{
    QTest::addColumn<ReceiptInvoiceOptions>("options");
    QTest::addColumn<QStringList>("expected");
    // W1 comes first with supplier A's K200 (13500215) and K400 (13500512), then B's K100. In W2
    // receipt 30 sorts under A through its party, before B's K300.
    const QStringList all{"12:K200", "7:K400", "5:K100", "30:", "100:K300"};
    using S = ReceiptReportStatus;
    // The first range holds K100's date 13500112, the second K400's date 13500512.
    const Range invoiceJanuary{"13500101", "13500131"}, invoiceMay{"13500501", "13500531"};

    QTest::newRow("everything") << ReceiptInvoiceOptions{} << all;
    QTest::newRow("one warehouse") << ReceiptInvoiceOptions{one(kv(kW2))} << QStringList{"30:", "100:K300"};
    QTest::newRow("receipts without invoice")
        << ReceiptInvoiceOptions{{}, true} << QStringList{"30:"};
    // Receipt 30 has no store invoice and counts as A's through party T1. Receipt 5 is on T1 as
    // well but stays out, because its invoice K100 belongs to B.
    QTest::newRow("supplier, also by the receipt's party")
        << ReceiptInvoiceOptions{{}, false, one(kv(kA))} << QStringList{"12:K200", "7:K400", "30:"};
    // A 'from' value with an empty 'to' matches that value alone, not everything from it on.
    QTest::newRow("invoice number alone")
        << ReceiptInvoiceOptions{{}, false, {}, {"K200", ""}} << QStringList{"12:K200"};
    QTest::newRow("invoice numbers")
        << ReceiptInvoiceOptions{{}, false, {}, {"K100", "K300"}} << QStringList{"12:K200", "5:K100", "100:K300"};
    // Without a 'from' the range is ignored; K100 as an upper limit would otherwise leave a single
    // invoice.
    QTest::newRow("only a 'to' number")
        << ReceiptInvoiceOptions{{}, false, {}, {"", "K100"}} << all;
    QTest::newRow("all statuses ignore invoice dates")
        << ReceiptInvoiceOptions{{}, false, {}, {}, invoiceJanuary} << all;
    // K400, the only temporary invoice, is dated 13500512 and so falls outside the first month.
    QTest::newRow("a status applies invoice dates: outside")
        << ReceiptInvoiceOptions{{}, false, {}, {}, invoiceJanuary, {}, S::Temporary} << QStringList{};
    QTest::newRow("a status applies invoice dates: inside")
        << ReceiptInvoiceOptions{{}, false, {}, {}, invoiceMay, {}, S::Temporary} << QStringList{"7:K400"};
    // The status is needed here, as the date would be ignored under all statuses.
    QTest::newRow("invoice date alone")
        << ReceiptInvoiceOptions{{}, false, {}, {}, {"13500112", ""}, {}, S::Final} << QStringList{"5:K100"};
    // The invoice range stays ignored while the receipt range applies: 13500310 and 13500410 lie
    // inside it.
    QTest::newRow("receipt dates under all statuses")
        << ReceiptInvoiceOptions{{}, false, {}, {}, invoiceJanuary, {"13500301", "13500430"}}
        << QStringList{"30:", "100:K300"};
    QTest::newRow("receipt date alone")
        << ReceiptInvoiceOptions{{}, false, {}, {}, {}, {"13500110", ""}} << QStringList{"5:K100"};
    QTest::newRow("void") << ReceiptInvoiceOptions{{}, false, {}, {}, {}, {}, S::Void} << QStringList{"12:K200"};
    QTest::newRow("final") << ReceiptInvoiceOptions{{}, false, {}, {}, {}, {}, S::Final} << QStringList{"5:K100"};
}

void TestInvoiceListQueries::receiptInvoices()
{
    QFETCH(ReceiptInvoiceOptions, options);
    QFETCH(QStringList, expected);
    QCOMPARE(rows(receiptInvoiceQuery(options), "AnbarId", true), expected);
}

// Report 03 (compared as sets: receipts without invoice have no date to
// order by, and the engines place NULL differently).
void TestInvoiceListQueries::invoiceList_data()
{
    QTest::addColumn<InvoiceListOptions>("options");
    QTest::addColumn<QStringList>("expected");
    const QStringList invoiced{"12:K200", "7:K400", "5:K100", "100:K300"};
    using S = InvoiceReportStatus;
    // Covers each invoice date of the fixture, so its one effect is to drop receipt 30, which has
    // no invoice date.
    const Range year{"13500101", "13501229"};

    QTest::newRow("everything") << InvoiceListOptions{} << invoiced + QStringList{"30:"};
    QTest::newRow("invoice dates always apply") << InvoiceListOptions{{}, {}, {}, year} << invoiced;
    QTest::newRow("invoice date alone")
        << InvoiceListOptions{{}, {}, {}, {"13500215", ""}} << QStringList{"12:K200"};
    // As numbers 7 to 30 holds 7, 12 and 30. Compared as text the range would be empty, since "7"
    // sorts after "30".
    QTest::newRow("receipt numbers compare as numbers")
        << InvoiceListOptions{{}, {}, {"7", "30"}} << QStringList{"12:K200", "7:K400", "30:"};
    // Compared as text, "12" and "100" would both lie between "1" and "3".
    QTest::newRow("receipt numbers 1 to 3 hold neither 12 nor 100") << InvoiceListOptions{{}, {}, {"1", "3"}} << QStringList{};
    // The upper bound ends in the letter O, not a zero. The whole query is refused instead of the
    // bound being dropped.
    QTest::newRow("a receipt number that is no number")
        << InvoiceListOptions{{}, {}, {"7", "3O"}} << QStringList{"refused: شماره رسيد بايد عدد باشد"};
    QTest::newRow("receipt number alone") << InvoiceListOptions{{}, {}, {"30", ""}} << QStringList{"30:"};
    QTest::newRow("supplier") << InvoiceListOptions{{}, one(kv(kB))} << QStringList{"5:K100", "100:K300"};
    QTest::newRow("warehouse") << InvoiceListOptions{one(kv(kW1)), {}, {}, year}
                               << QStringList{"12:K200", "7:K400", "5:K100"};
    QTest::newRow("void") << InvoiceListOptions{{}, {}, {}, {}, S::Void} << QStringList{"12:K200"};
    QTest::newRow("temporary") << InvoiceListOptions{{}, {}, {}, {}, S::Temporary} << QStringList{"7:K400"};
    QTest::newRow("final") << InvoiceListOptions{{}, {}, {}, {}, S::Final} << QStringList{"5:K100"};
    QTest::newRow("approved") << InvoiceListOptions{{}, {}, {}, {}, S::Approved} << QStringList{"100:K300"};
    QTest::newRow("final and approved")
        << InvoiceListOptions{{}, {}, {}, {}, S::FinalOrApproved} << QStringList{"5:K100", "100:K300"};
    // The two flags after the status select cash-paid and other invoices; K200 is the one in
    // cash-paid mode.
    QTest::newRow("cash-paid only")
        << InvoiceListOptions{{}, {}, {}, {}, S::All, true, false} << QStringList{"12:K200"};
    QTest::newRow("not cash-paid only")
        << InvoiceListOptions{{}, {}, {}, {}, S::All, false, true} << QStringList{"7:K400", "5:K100", "100:K300"};
    // Setting both flags is not the same as setting neither: receipt 30 has no invoice of either
    // kind and drops out.
    QTest::newRow("both kinds") << InvoiceListOptions{{}, {}, {}, {}, S::All, true, true} << invoiced;
    // K100 is left out because of its confirmed request. K300 has only the void request and still
    // counts as unsettled.
    QTest::newRow("unsettled only: a void request does not settle")
        << InvoiceListOptions{{}, {}, {}, year, S::All, false, false, true}
        << QStringList{"12:K200", "7:K400", "100:K300"};
}

void TestInvoiceListQueries::invoiceList()
{
    QFETCH(InvoiceListOptions, options);
    QFETCH(QStringList, expected);
    // Both sides are sorted, so this test says nothing about the order of report 03.
    QCOMPARE(sorted(rows(invoiceListQuery(options), "AnbarId", true)), sorted(expected));
}

// Report 21: in its order, store, invoice date, number; purchase invoices
// never appear.
void TestInvoiceListQueries::storeInvoices_data()
{
    QTest::addColumn<StoreInvoiceOptions>("options");
    QTest::addColumn<QStringList>("expected");
    using S = StoreReportStatus;

    // The store comes before the date: K300 of U1 (13500412) precedes K200 of U2 (13500215).
    QTest::newRow("everything") << StoreInvoiceOptions{} << QStringList{"K100", "K300", "K200", "K400", "K600"};
    QTest::newRow("one store") << StoreInvoiceOptions{one(kv(kU2))} << QStringList{"K200", "K400", "K600"};
    // This report takes the supplier's number, not its key as reports 02 and 03 do.
    QTest::newRow("supplier number") << StoreInvoiceOptions{{}, one(97002)} << QStringList{"K100", "K300"};
    QTest::newRow("number alone") << StoreInvoiceOptions{{}, {}, {"K200", ""}} << QStringList{"K200"};
    // K300 lies between the two numbers and leads the result because its store sorts first.
    QTest::newRow("numbers") << StoreInvoiceOptions{{}, {}, {"K200", "K400"}} << QStringList{"K300", "K200", "K400"};
    QTest::newRow("dates") << StoreInvoiceOptions{{}, {}, {}, {"13500201", "13500531"}}
                           << QStringList{"K300", "K200", "K400"};
    QTest::newRow("date alone") << StoreInvoiceOptions{{}, {}, {}, {"13500612", ""}} << QStringList{"K600"};
    QTest::newRow("void") << StoreInvoiceOptions{{}, {}, {}, {}, S::Void} << QStringList{"K200"};
    QTest::newRow("temporary") << StoreInvoiceOptions{{}, {}, {}, {}, S::Temporary} << QStringList{"K400"};
    QTest::newRow("final") << StoreInvoiceOptions{{}, {}, {}, {}, S::Final} << QStringList{"K100"};
    QTest::newRow("approved") << StoreInvoiceOptions{{}, {}, {}, {}, S::Approved} << QStringList{"K300"};
    QTest::newRow("document issued") << StoreInvoiceOptions{{}, {}, {}, {}, S::DocumentIssued} << QStringList{"K600"};
}

void TestInvoiceListQueries::storeInvoices()
{
    QFETCH(StoreInvoiceOptions, options);
    QFETCH(QStringList, expected);
    QCOMPARE(rows(storeInvoiceQuery(options), "KelvandarId", false), expected);
}

// A combo chosen but left empty refuses the query, the warehouse first.
void TestInvoiceListQueries::emptyChoices_data()
{
    QTest::addColumn<int>("report");
    QTest::addColumn<Choice>("place");
    QTest::addColumn<Choice>("supplier");
    QTest::addColumn<QString>("message");
    QTest::addColumn<OptionField>("focus");
    // A null string inside a variant, unlike kEmpty, which holds no value at all. Both have to be
    // refused.
    const Choice blank{false, QString()};
    for (int report : {2, 3, 21}) {
        const QByteArray r = QByteArray::number(report);
        // Report 21 chooses a store, yet an empty place gives the same warehouse message and focus
        // as in the other two reports.
        QTest::newRow(r + " warehouse") << report << kEmpty << Choice{} << kChooseWarehouse << OptionField::Warehouse;
        QTest::newRow(r + " supplier") << report << Choice{} << blank << kChooseSupplier << OptionField::Supplier;
        QTest::newRow(r + " both") << report << kEmpty << kEmpty << kChooseWarehouse << OptionField::Warehouse;
        // Only the message and the focus are compared and the query is never run. That is why a
        // warehouse key can serve as the store and a supplier key as the supplier number of report
        // 21.
        QTest::newRow(r + " chosen") << report << one(kv(kW1)) << one(kv(kA)) << QString() << OptionField::None;
    }
}

void TestInvoiceListQueries::emptyChoices()
{
    QFETCH(int, report);
    QFETCH(Choice, place);
    QFETCH(Choice, supplier);
    QFETCH(QString, message);
    QFETCH(OptionField, focus);
    // The options of report 02 have the flag for receipts without invoice between place and
    // supplier, so it is passed explicitly. Any report other than 2 and 3 falls through to the
    // store invoices.
    const ListReportQuery q = report == 2    ? receiptInvoiceQuery({place, false, supplier})
                              : report == 3 ? invoiceListQuery({place, supplier})
                                            : storeInvoiceQuery({place, supplier});
    QCOMPARE(q.message, message);
    QCOMPARE(q.focus, focus);
}

// The figures a receipt row carries: the supplier by the receipt's party
// (the lowest key), the latest request that is not void, the status text.
void TestInvoiceListQueries::receiptRowFigures()
{
    const RecordSet rs = m_db->main().query(
        QStringLiteral("SELECT * FROM vw_k_GetFactor WHERE AnbarId IN (?, ?) ORDER BY shomareh"), {kv(kW1), kv(kW2)});
    // Maps the receipt number to its row, so the checks below do not depend on the order of the
    // result.
    QHash<QString, int> at;
    for (int r = 0; r < rs.rowCount(); ++r)
        at.insert(rs.text(r, u"shomareh"), r);
    // Five numbers mean that receipt 8 is absent. This has to hold before the lookups, as a
    // missing number would yield row 0 and the checks would read another receipt. Two rows for one
    // receipt would not show here, since the later one replaces the earlier.
    QCOMPARE(at.size(), 5);
    const int none = at.value(QStringLiteral("30")), k100 = at.value(QStringLiteral("5")),
              k300 = at.value(QStringLiteral("100"));
    // Receipt 30 is on party T1, which belongs to supplier A.
    QCOMPARE(rs.key(none, u"peymankarsn"), k(kA));
    QCOMPARE(rs.text(none, u"PeymankarNo"), QStringLiteral("97001"));
    // The purchase invoice on receipt 30 has status 4 and supplier B; neither may show up in the
    // receipt's row.
    QVERIFY(rs.value(none, u"res4f").isNull());
    // Of K100's requests, 9732 (13500201) is later than the draft (13500120), and the void one of
    // 13500301 does not count.
    QCOMPARE(rs.key(k100, u"DarkhastCheckSn"), k(9732));
    // The settlement date is the approval date of that request, not its own date 13500201.
    QCOMPARE(rs.text(k100, u"DateTasvieh"), QStringLiteral("13500205"));
    QCOMPARE(rs.text(k100, u"FactorStatus"), QStringLiteral("نهايي"));
    QCOMPARE(rs.key(k100, u"peymankarsn"), k(kB));   // the invoice's supplier, not the receipt party's
    // The only request on K300 is void, so the row carries none.
    QVERIFY(rs.value(k300, u"DarkhastCheckSn").isNull());
    QCOMPARE(rs.text(k300, u"FactorStatus"), QStringLiteral("تاييد مالي"));
    QCOMPARE(rs.decimal(k300, u"Price"), Decimal::parse(QStringLiteral("990")).value());
}

QTEST_GUILESS_MAIN(TestInvoiceListQueries)
#include "tst_invoicelistqueries.moc"
