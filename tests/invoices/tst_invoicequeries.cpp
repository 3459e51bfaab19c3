// The queries of the invoice and receipt reports on one small fixture, dated
// in a year the demo does not touch:
//
// Receipts (kind, warehouse, party, number: rows):
//   S1 kind 1, own, P1, 96001: R11 K1 100 (links 60 + 40), R12 K2 50 (links
//      30 + one without quantity), R13 goods unknown 20, R14 K1 out of force
//   S2 kind 4, own, P2, 96002: R21 K1 10 (link 15)
//   S3 kind 3, own: R31 (kind 3 counts at contractors only)
//   S4 kind 3, contractor, P1, 96004: R41 K2 7
//   S5 kind 4, contractor: R51 (kind 4 counts in own warehouses only)
//   S6 kind 1, contractor, P1, 96006: R61 K1 9 (link of quantity 0)
//   S7 kind 1, own, not approved: R71;  S8 kind 1, own, dated a year before: R81
//   a year later: S9 kind 1, own, P1, 96009: R91 K1 6, taken whole by the store
//   invoice F8; S10 kind 1, own, P1, 96010: R101 K1 4, named by the void store
//   invoice F19
// Goods K1 code 99961 (group code 900009, type T1), K2 code 100962 (group
// code 1000010, type T2), K3 code 99963 (group 900009, type T1).
//
// Invoices of unit U (number: family, status, supplier, lines):
//   F1 purchase, final, A: L11 K1 100 x 10,000 (O1), L12 K1 40 (O1) 40,000,
//      L13 K2 30 in operations mode with O1 100, O2 200, O3 300, L14 K2 0 in
//      operations mode without operations
//   F2 purchase, final, B: L21 K1 10 (O1) 12,000
//   F3 purchase, temporary, A: L31 K1 5 (no link), L32 K1 9 (link of 0)
//   F4 purchase, status 2, A, type N2: L41 K1 1
//   F5 family 1 final; F6 family 2 final (line's res2f 2 is a location code,
//   an operation row under it is not read); F7 family 3 final; F8 store
//   invoice, final, A, K1 at 99,999
//   price history of K3: F10 A O1 1,000 (13500201), F11 A O1 1,200
//   (13500301), F15 A without operation 1,500 (13500315), F14 B O1 800
//   (13500305), F12 B O1 700 and F13 B O1 650 on one day (13500401), F16 A
//   O1 1,100 in another unit, F17 family 2 C 4 x 250.

#include "support/TestDb.h"

#include "db/Procedures.h"
#include "invoices/InvoiceRules.h"
#include "invoices/InvoiceKeyList.h"
#include "invoices/InvoiceLinesReport.h"
#include "invoices/PriceHistoryReport.h"
#include "invoices/PurchaseReceiptsReport.h"
#include "invoices/ReceiptComparisonReports.h"

#include <QtTest>

using namespace db;
using namespace invoices::reports;

// These let QTest::addColumn and QFETCH carry the filter structs inside a QVariant. They stand at
// global scope, ahead of the data functions that use them.
Q_DECLARE_METATYPE(PurchaseReceiptsFilter)
Q_DECLARE_METATYPE(InvoiceLinesFilter)
Q_DECLARE_METATYPE(UnreceivedLinesFilter)
Q_DECLARE_METATYPE(ReceiptDifferencesFilter)
Q_DECLARE_METATYPE(PriceHistoryFilter)

namespace {

Key k(int serial)
{
    return Key::parse(QStringLiteral("%1.998").arg(serial)).value();
}
// The key wrapped for binding to a query parameter; the type lists of the filters take keys in
// this form as well.
QVariant kv(int serial)
{
    return QVariant::fromValue(k(serial));
}
// Quantities and amounts are given as text and parsed to Decimal, so no floating point rounding
// enters the expected figures.
QVariant dec(const char *text)
{
    return QVariant::fromValue(Decimal::parse(QString::fromLatin1(text)).value());
}

// Three units keep the cases apart: kUnit has the bulk of the invoices, kOtherUnit holds F16 and
// F18, and kTieUnit holds F20 to F23, where prices compete for being the last one. A report on one
// unit must not pick up lines of the others.
const Key kUnit = k(960), kOtherUnit = k(969), kTieUnit = k(968);
// Dates are eight digits, year first, so their text order is their time order. This range spans
// the year of most of the fixture; kLaterYear lies beyond it, which keeps S9 and S10 out of the
// main receipt tests.
const QString kFrom = QStringLiteral("13500101"), kTo = QStringLiteral("13501229");
const QString kLaterYear = QStringLiteral("13510105");
// Suppliers A, B, C; operations O1, O2; invoice types N1, N2.
const int kA = 961, kB = 962, kC = 963, kO1 = 961, kO2 = 962, kN1 = 961, kN2 = 962;
// K4 is used in kTieUnit only, so that its tie cases do not disturb the price rows of K3.
const int kK1 = 961, kK2 = 962, kK3 = 963, kK4 = 964;

// Lets a test compare rows without depending on the order of the query. Duplicates stay, so three
// equal rows must be expected three times.
QStringList sorted(QStringList list)
{
    list.sort();
    return list;
}

} // namespace

// Qt Test runs initTestCase first, then the other slots in the order of declaration, each once per
// row of its _data partner where there is one, and cleanupTestCase last. The tests share one
// database filled a single time, so a row added to the fixture can change the expected lists of
// several tests at once.
class TestInvoiceQueries : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void receipts_data();
    void receipts();
    void receiptFigures();
    void storeInvoicedReceipts();
    void invoiceLines_data();
    void invoiceLines();
    void invoiceLineFigures();
    void unreceived_data();
    void unreceived();
    void differences_data();
    void differences();
    void priceHistory_data();
    void priceHistory();
    void priceHistoryDetail_data();
    void priceHistoryDetail();
    void transactionKindsOffered();
    void receiptInvoiceKeys();
    void invoiceKeyText_data();
    void invoiceKeyText();

private:
    // Kept out of the slots section, since Qt Test would otherwise run it as a test of its own.
    void fixture();
    // Runs the built query with its own parameters on the main database; the report tests below go
    // through here.
    RecordSet run(const ReportQuery &q) { return m_db->main().query(q.sql(), q.params()); }
    QStringList column(const ReportQuery &q, const char *name);
    // Each tuple of rows is the serial of the receipt row, the goods key (a null QVariant for
    // unknown goods) and the received quantity as text.
    void receipt(int serial, int kind, int warehouse, int party, int number, int vaziyat, const QString &date,
                 const QList<std::tuple<int, QVariant, const char *>> &rows);
    // A null family makes a purchase invoice, and type 0 makes a store invoice. Status is the code
    // as stored: "4" final, "1" temporary, "0" void.
    void invoice(int serial, const QVariant &family, const char *status, int supplier, int type, const QString &date,
                 Key unit = kUnit);
    // For a purchase line in mode "1" the amount is the total of the line, not a unit price. In
    // mode "2" it is left null and the prices come from operation rows. The fee is the unit price
    // that family 2 lines use.
    void line(int serial, int invoice, int goods, const char *quantity, const QVariant &amount,
              const QVariant &operation, const char *mode = "1", const QVariant &fee = {});
    void link(int serial, int line, int row, const QVariant &quantity);

    // Empty until fixture() creates it; run() and the insert helpers dereference it without a
    // check.
    std::unique_ptr<testsupport::TestDb> m_db;
};

// Writes the document first and then its rows, which refer to it by key. Both date columns get the
// same date. The approval state is 4 for the receipts the reports should see and 1 for S7, which
// they should leave out.
void TestInvoiceQueries::receipt(int serial, int kind, int warehouse, int party, int number, int vaziyat,
                                 const QString &date, const QList<std::tuple<int, QVariant, const char *>> &rows)
{
    Database &db = m_db->main();
    db.exec(QStringLiteral("INSERT INTO Anbar.aSanad (SanadSN, Shomareh, Date, MoaserDate, TarakoneshID, AnbarID,"
                           " TarafeSanadID, Vaziyat) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
            {kv(serial), number, date, date, kind, kv(warehouse), kv(party), vaziyat});
    for (const auto &[row, goods, quantity] : rows)
        db.exec(
            QStringLiteral(
                "INSERT INTO Anbar.aRadifeSanad (RadifeSanadSN, SanadID, KalaID, MeghdareVaredeh) VALUES (?, ?, ?, ?)"),
            {kv(row), kv(serial), goods, dec(quantity)});
}

// The number is derived from the serial: 1017 gives F17, so the expected lists can name invoices
// by their number. Family goes to Res2f and status to Res4f. Type 0 stores kStoreMode in place of
// an invoice type; the receipt that a store invoice takes is set afterwards by an UPDATE.
void TestInvoiceQueries::invoice(int serial, const QVariant &family, const char *status, int supplier, int type,
                                 const QString &date, Key unit)
{
    m_db->main().exec(
        QStringLiteral("INSERT INTO tFactor (FactorSN, KelvandarID, NoeFactorID, FactorNO, SaderKonandehID, Date,"
                       " DateSabt, Res2f, Res4f) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
        {kv(serial), QVariant::fromValue(unit), type ? kv(type) : QVariant::fromValue(invoices::kStoreMode),
         QStringLiteral("F%1").arg(serial - 1000), kv(supplier), date, date, family, QString::fromLatin1(status)});
}

// The line total goes to GheymateVahed: L11 stores 1000000 for 100 pieces, which the price history
// reads as 10000 each. The mode goes to res2f of the line, a different column from Res2f of the
// invoice, which holds the family.
void TestInvoiceQueries::line(int serial, int invoice, int goods, const char *quantity, const QVariant &amount,
                              const QVariant &operation, const char *mode, const QVariant &fee)
{
    m_db->main().exec(
        QStringLiteral("INSERT INTO tFactorHa (FactorHaSN, FactorID, KalaID, VahedeSanjeshID, Tedad, Fee,"
                       " GheymateVahed, NoeAmaliatID, res2f) VALUES (?, ?, ?, 961.998, ?, ?, ?, ?, ?)"),
        {kv(serial), kv(invoice), kv(goods), dec(quantity), fee, amount, operation, QString::fromLatin1(mode)});
}

// Ties an invoice line to a receipt row with the quantity taken from it. A null quantity is
// allowed and differs from 0: the receipts report counts a link of 0 but not one without a
// quantity.
void TestInvoiceQueries::link(int serial, int line, int row, const QVariant &quantity)
{
    m_db->main().exec(
        QStringLiteral("INSERT INTO tFactorHaXSanad (FactorHaXSanadSN, FactorHaID, RadifeSanadID, Meghdar)"
                       " VALUES (?, ?, ?, ?)"),
        {kv(serial), kv(line), kv(row), quantity});
}

// A DbError is turned into a failure that names the table, the column and the engine's message.
// Failing here makes Qt Test skip the test functions, so none of them runs on a half filled
// database.
void TestInvoiceQueries::initTestCase()
{
    try {
        fixture();
    } catch (const DbError &e) {
        QFAIL(qPrintable(e.table() + u' ' + e.column() + u' ' + e.engineText()));
    }
}

// Inserts follow the references: warehouses, parties and goods, then receipts, then suppliers,
// invoices and lines, and the links once both of their ends exist. The later UPDATEs set columns
// that the insert helpers do not cover.
void TestInvoiceQueries::fixture()
{
    m_db = std::make_unique<testsupport::TestDb>();
    Database &db = m_db->main();
    // The warehouse side.
    db.exec(QStringLiteral(
        "INSERT INTO Anbar.aAnbar (AnbarSN, AnbarCode, Dsc, ISPeymankari) VALUES (961.998, 99961, 'انبار خودي', 0)"));
    // ISPeymankari tells the contractor's warehouse (1) from the own one (0). Kinds 3 and 4 depend
    // on it, so both kinds are entered in both warehouses below.
    db.exec(QStringLiteral(
        "INSERT INTO Anbar.aAnbar (AnbarSN, AnbarCode, Dsc, ISPeymankari) VALUES (962.998, 99962, 'انبار پيمانكار', 1)"));
    // The same serials serve as parties of suppliers A and B further down; supplier C is entered
    // without a party.
    for (int p : {961, 962})
        db.exec(QStringLiteral("INSERT INTO Anbar.aTarafeSanad (TarafeSanadSN, TarafeSanadCode, Dsc) VALUES (?, ?, ?)"),
                {kv(p), 99000 + p, QStringLiteral("طرف %1").arg(p)});
    // The two group codes differ in length on purpose: as numbers 900009 is below 1000010, as
    // texts it sorts after it. A range compared as text would return the wrong goods.
    db.exec(QStringLiteral(
        "INSERT INTO Anbar.aGorooheKala (GorooheKalaSN, GorooheKalaCode, Dsc) VALUES (961.998, 900009, 'گروه نه')"));
    db.exec(QStringLiteral(
        "INSERT INTO Anbar.aGorooheKala (GorooheKalaSN, GorooheKalaCode, Dsc) VALUES (962.998, 1000010, 'گروه ده')"));
    db.exec(
        QStringLiteral("INSERT INTO Anbar.aNoeKala (NoeKalaSN, NoeKalaCode, Dsc) VALUES (961.998, 99961, 'نوع يك')"));
    db.exec(
        QStringLiteral("INSERT INTO Anbar.aNoeKala (NoeKalaSN, NoeKalaCode, Dsc) VALUES (962.998, 99962, 'نوع دو')"));
    // The single unit of measure; the goods and the invoice lines refer to it by the literal key
    // 961.998.
    db.exec(QStringLiteral(
        "INSERT INTO Anbar.aVahedeSanjesh (VahedeSanjeshSN, VahedeSanjeshCode, Dsc) VALUES (961.998, 99961, 'عدد')"));
    const auto goods = [&](int serial, qint64 code, int group, int type) {
        db.exec(
            QStringLiteral("INSERT INTO Anbar.aKala (KalaSN, KalaCode, Dsc, VahedeSanjeshID, GorooheKalaID, NoeKalaID)"
                           " VALUES (?, ?, ?, 961.998, ?, ?)"),
            {kv(serial), code, QStringLiteral("كالا %1").arg(code), kv(group), kv(type)});
    };
    // K2 has a six digit code among five digit ones, so it is the largest as a number but sorts
    // first as text. The tests of goods code ranges rely on this.
    goods(kK1, 99961, 961, 961);
    goods(kK2, 100962, 962, 962);
    goods(kK3, 99963, 961, 961);
    goods(kK4, 99964, 961, 961);
    const QVariant k1 = kv(kK1), k2 = kv(kK2), none;
    const QString day = QStringLiteral("13500105");
    receipt(9601, 1, 961, 961, 96001, 4, day,
            {{96011, k1, "100"}, {96012, k2, "50"}, {96013, none, "20"}, {96014, k1, "5"}});
    // R14 belongs to an approved receipt and has known goods, so this flag alone is what keeps it
    // out of the results.
    db.exec(QStringLiteral("UPDATE Anbar.aRadifeSanad SET ESVaziyat = 1 WHERE RadifeSanadSN = 96014.998"));
    receipt(9602, 4, 961, 962, 96002, 4, day, {{96021, k1, "10"}});
    // S3 and S4 are the pair for kind 3, S2 and S5 the pair for kind 4. In each pair just one
    // warehouse counts, so the wrong one must drop out of the report.
    receipt(9603, 3, 961, 961, 96003, 4, day, {{96031, k1, "5"}});
    receipt(9604, 3, 962, 961, 96004, 4, day, {{96041, k2, "7"}});
    receipt(9605, 4, 962, 961, 96005, 4, day, {{96051, k1, "8"}});
    receipt(9606, 1, 962, 961, 96006, 4, day, {{96061, k1, "9"}});
    receipt(9607, 1, 961, 961, 96007, 1, day, {{96071, k1, "9"}});
    // Approved and of a purchase kind, so only its date, before the start of the range, leaves it
    // out.
    receipt(9608, 1, 961, 961, 96008, 4, QStringLiteral("13491229"), {{96081, k1, "9"}});
    receipt(9609, 1, 961, 961, 96009, 4, kLaterYear, {{96091, k1, "6"}});
    receipt(9610, 1, 961, 961, 96010, 4, kLaterYear, {{96101, k1, "4"}});

    // The invoice side.
    for (int p : {kA, kB, kC})
        db.exec(QStringLiteral(
                    "INSERT INTO tPeymankar (PeymankarSN, PeymankarNo, Sharh, TarafeSanadID) VALUES (?, ?, ?, ?)"),
                {kv(p), 99000 + p, QStringLiteral("تامين كننده %1").arg(p), p == kC ? QVariant() : kv(p)});
    db.exec(QStringLiteral("INSERT INTO tNoeFactor (NoeFactorSN, Sharh) VALUES (961.998, 'نوع آزمون يك')"));
    db.exec(QStringLiteral("INSERT INTO tNoeFactor (NoeFactorSN, Sharh) VALUES (962.998, 'نوع آزمون دو')"));
    db.exec(QStringLiteral("INSERT INTO tNoeAmaliat (NoeAmaliatSN, Sharh) VALUES (961.998, 'عمليات يك')"));
    db.exec(QStringLiteral("INSERT INTO tNoeAmaliat (NoeAmaliatSN, Sharh) VALUES (962.998, 'عمليات دو')"));
    db.exec(QStringLiteral("INSERT INTO tNoeAmaliat (NoeAmaliatSN, Sharh) VALUES (963.998, 'عمليات سه')"));
    // A default QVariant is the null family of a purchase invoice. The operation 963 has no
    // constant of its own because only L13 uses it.
    const QVariant purchase, o1 = kv(kO1), o2 = kv(kO2), o3 = kv(963);
    const QString date = QStringLiteral("13500110");
    // F1 is final and covers both line modes: L11 and L12 carry their own amounts, while L13 and
    // L14 are in mode "2" and depend on operation rows, of which L14 has none.
    invoice(1001, purchase, "4", kA, kN1, date);
    line(1011, 1001, kK1, "100", dec("1000000"), o1);
    line(1012, 1001, kK1, "40", dec("40000"), o1);
    line(1013, 1001, kK2, "30", {}, {}, "2");
    line(1014, 1001, kK2, "0", {}, {}, "2");
    // Gives the operation rows of L13 the keys 10131 to 10133.
    int op = 1;
    // Only the first element spells out std::pair; the element type of the list is deduced from
    // it, and the plain braces after it then convert to that type.
    for (const auto &[operation, amount] : {std::pair{o1, "100"}, {o2, "200"}, {o3, "300"}})
        db.exec(
            QStringLiteral(
                "INSERT INTO tFactorHaAmaliat (FactorHaAmaliatSN, FactorHaID, NoeAmaliatID, Mablagh) VALUES (?, 1013.998, ?, ?)"),
            {kv(10130 + op++), operation, dec(amount)});
    invoice(1002, purchase, "4", kB, kN1, date);
    line(1021, 1002, kK1, "10", dec("12000"), o1);
    // F3 separates a line without a link (L31) from a line whose link has quantity 0 (L32). Report
    // 10 lists the first and not the second.
    invoice(1003, purchase, "1", kA, kN1, date);
    line(1031, 1003, kK1, "5", dec("5000"), o1);
    line(1032, 1003, kK1, "9", dec("9000"), o1);
    // Status 2 is neither temporary nor final, and F4 is the one invoice of type N2. Report 10
    // shows it with an empty status text.
    invoice(1004, purchase, "2", kA, kN2, date);
    line(1041, 1004, kK1, "1", dec("100"), o1);
    invoice(1005, QStringLiteral("1"), "4", kA, kN1, date);
    line(1051, 1005, kK1, "2", dec("3000"), o1);
    invoice(1006, QStringLiteral("2"), "4", kA, kN1, date);
    // The unit price is the fee of 500. Mode "2" would mean operation rows on a purchase line, but
    // not in family 2.
    line(1061, 1006, kK1, "3", {}, o1, "2", dec("500"));
    // A decoy. If this row were read, K1 would gain a price of 7 / 3 = 2.33 under operation O2,
    // and the price history of K1 expects no such row.
    db.exec(
        QStringLiteral(
            "INSERT INTO tFactorHaAmaliat (FactorHaAmaliatSN, FactorHaID, NoeAmaliatID, Mablagh) VALUES (10611.998, 1061.998, ?, 7)"),
        {o2});
    invoice(1007, QStringLiteral("3"), "4", kA, kN1, date);
    line(1071, 1007, kK1, "1", dec("700"), o1);
    // The amount is far above the other prices of K1, so a report that let store invoices in would
    // show a maximum of 99999 instead of 10000.
    invoice(1008, purchase, "4", kA, 0, date);
    line(1081, 1008, kK1, "1", dec("99999"), o1);
    // Names the receipt S9 as taken whole. There is no link row for it, so the receipts report can
    // learn of it only from this column.
    db.exec(QStringLiteral("UPDATE tFactor SET SanadId = 9609.998 WHERE FactorSN = 1008.998"));
    // Status "0" is void. F19 names S10 the way F8 names S9, so the two receipts differ in the
    // outcome by the status of their invoice.
    invoice(1019, purchase, "0", kA, 0, kLaterYear);
    db.exec(QStringLiteral("UPDATE tFactor SET SanadId = 9610.998 WHERE FactorSN = 1019.998"));
    // Two lines of one invoice share R11: 60 + 40 covers its 100 exactly, so R11 is no longer
    // open. It also gives receiptInvoiceKeys a receipt row reached twice from the same invoice.
    link(1011, 1011, 96011, dec("60"));
    link(1012, 1012, 96011, dec("40"));
    link(1013, 1013, 96012, dec("30"));
    // A link without a quantity: it must not raise the received sum of L11 above 60 nor that of
    // R12 above 30.
    link(1014, 1011, 96012, {});
    // More than both sides hold: R21 received 10 and L21 invoices 10. The receipt counts as
    // closed, and report 11 shows a difference of -5.
    link(1015, 1021, 96021, dec("15"));
    link(1016, 1032, 96061, dec("0"));

    // Prices of K3.
    const auto priced = [&](int serial, int supplier, const char *day, const char *amount, const QVariant &operation,
                            Key unit = kUnit) {
        // Each call makes a final purchase invoice with one line, whose key is the serial times
        // ten plus one (1010 gives 10101). The quantity is 1, so the amount given is also the unit
        // price.
        invoice(serial, purchase, "4", supplier, kN1, QString::fromLatin1(day), unit);
        line(serial * 10 + 1, serial, kK3, "1", dec(amount), operation);
    };
    priced(1010, kA, "13500201", "1000", o1);
    priced(1011, kA, "13500301", "1200", o1);
    // Later and dearer than F11, but without an operation. It must form a row of its own and leave
    // the last price of operation O1 at 1200.
    priced(1015, kA, "13500315", "1500", {});
    priced(1014, kB, "13500305", "800", o1);
    // F12 and F13 share a date, so the date cannot decide which price is last. The larger invoice
    // key does: F13 with 650.
    priced(1012, kB, "13500401", "700", o1);
    priced(1013, kB, "13500401", "650", o1);
    // Dated between F10 and F11. The price history of kUnit must ignore it, while the detail list,
    // which spans units, must place it between those two.
    priced(1016, kA, "13500210", "1100", o1, kOtherUnit);
    // A line of the other unit that names no goods: it has prices but no
    // last price.
    invoice(1018, purchase, "4", kA, kN1, QStringLiteral("13500220"), kOtherUnit);
    db.exec(QStringLiteral("INSERT INTO tFactorHa (FactorHaSN, FactorID, KalaName, VahedeSanjeshID, Tedad,"
                           " GheymateVahed, NoeAmaliatID)"
                           " VALUES (10181.998, 1018.998, 'كالاي بي كد', 961.998, 1, 600, ?)"),
            {o1});
    // F17 has no line amount and no operation, so its price can come only from the fee of 250. It
    // is dated with the main invoices and therefore also appears in the petty cash list.
    invoice(1017, QStringLiteral("2"), "4", kC, kN1, date);
    line(10171, 1017, kK3, "4", {}, {}, "7", dec("250"));
    // Two prices of K4 in one invoice, the later line written first or last;
    // an operation's two amounts on one line; an earlier invoice.
    invoice(1020, purchase, "4", kA, kN1, QStringLiteral("13500501"), kTieUnit);
    // Both lines have the same invoice, date and operation, so only the line key is left to
    // decide: 10202 gives the last price of 400.
    line(10201, 1020, kK4, "1", dec("300"), o1);
    line(10202, 1020, kK4, "1", dec("400"), o1);
    invoice(1021, purchase, "4", kB, kN1, QStringLiteral("13500501"), kTieUnit);
    line(10212, 1021, kK4, "1", dec("500"), o1);
    line(10211, 1021, kK4, "1", dec("600"), o1);
    // The latest invoice of supplier B, so its 50 is the last price for O1. Its first line is in
    // mode "2" and gets its two O2 amounts below, the larger operation key being written first so
    // that insertion order cannot pass for key order.
    invoice(1022, purchase, "4", kB, kN1, QStringLiteral("13500601"), kTieUnit);
    line(10221, 1022, kK4, "2", {}, {}, "2");
    line(10222, 1022, kK4, "1", dec("50"), o1);
    for (const auto &[serial, amount] : {std::pair{102212, "90"}, {102211, "70"}})
        db.exec(QStringLiteral("INSERT INTO tFactorHaAmaliat (FactorHaAmaliatSN, FactorHaID, NoeAmaliatID, Mablagh)"
                               " VALUES (?, 10221.998, ?, ?)"),
                {kv(serial), o2, dec(amount)});
    // Written last but dated before F20. Its 900 may raise the maximum but must not become the
    // last price.
    invoice(1023, purchase, "4", kA, kN1, QStringLiteral("13500401"), kTieUnit);
    line(10231, 1023, kK4, "1", dec("900"), o1);
}

void TestInvoiceQueries::cleanupTestCase()
{
    m_db.reset();
}

// Keeps the rows in the order of the query. priceHistoryDetail relies on that to check the sorting
// by date; callers that do not care sort the result themselves.
QStringList TestInvoiceQueries::column(const ReportQuery &q, const char *name)
{
    const RecordSet rs = run(q);
    QStringList out;
    for (int r = 0; r < rs.rowCount(); ++r)
        out << rs.text(r, QString::fromLatin1(name));
    return out;
}

// Receipt rows are named by the serial of their key.
void TestInvoiceQueries::receipts_data()
{
    QTest::addColumn<PurchaseReceiptsFilter>("filter");
    QTest::addColumn<QStringList>("rows");
    // The two dates are the only limits; the remaining members keep their defaults. The cases
    // below start again from this filter whenever they assign it to f, and otherwise keep what the
    // case before them set.
    const PurchaseReceiptsFilter all{kFrom, kTo};
    // Missing from the list are R14 (out of force), R31 and R51 (wrong warehouse for their kind),
    // R71 (not approved), R81 (too early) and the two receipts of the later year.
    const QStringList listed{"96011", "96012", "96013", "96021", "96041", "96061"};
    QTest::newRow("every purchase kind by warehouse") << all << listed;
    PurchaseReceiptsFilter f = all;
    // Closed are 96011 with 100 of 100 and 96021 with 15 of 10. Still open are 96012 with 30 of
    // 50, 96013 and 96041 without links, and 96061, whose link is of 0.
    f.openOnly = true;
    QTest::newRow("open: strictly less linked than received") << f << QStringList{"96012", "96013", "96041", "96061"};
    f = all;
    f.kinds = {3};
    QTest::newRow("kind 3 at a contractor only") << f << QStringList{"96041"};
    f.kinds = {4};
    QTest::newRow("kind 4 in an own warehouse only") << f << QStringList{"96021"};
    // Kind 1 has no warehouse condition, so 96061 at the contractor stays in the list beside the
    // own receipts.
    f.kinds = {1, 4};
    QTest::newRow("kinds 1 and 4") << f << QStringList{"96011", "96012", "96013", "96021", "96061"};
    f = all;
    f.goodsTypes = {kv(961)};
    QTest::newRow("goods type leaves unknown goods out") << f << QStringList{"96011", "96021", "96061"};
    f = all;
    // Compared as texts, "900009" would pass the lower bound "1000010" and bring in the rows of
    // K1. The row without goods has no group and fails either bound.
    f.fromGroupCode = 1000010;
    QTest::newRow("group codes as numbers: from 1000010") << f << QStringList{"96012", "96041"};
    f = all;
    f.toGroupCode = 900009;
    QTest::newRow("group codes as numbers: to 900009") << f << QStringList{"96011", "96021", "96061"};
    f = all;
    // As texts, "100962" sorts before "99961" and "99962".
    f.fromGoodsCode = QStringLiteral("99962");
    QTest::newRow("goods codes as numbers: from 99962") << f << QStringList{"96012", "96041"};
    f = all;
    f.toGoodsCode = QStringLiteral("99961");
    QTest::newRow("goods codes as numbers: to 99961") << f << QStringList{"96011", "96021", "96061"};
    f.toGoodsCode = QStringLiteral("\u06F9\u06F9\u06F9\u06F6\u06F1");
    QTest::newRow("goods code in Persian digits") << f << QStringList{"96011", "96021", "96061"};
    // A code that cannot be read as a number must not be dropped as if no limit were set: it
    // matches nothing.
    f.toGoodsCode = QStringLiteral("9996x");
    QTest::newRow("goods code that is no number: nothing") << f << QStringList{};
    f = all;
    f.party = k(962);
    QTest::newRow("party") << f << QStringList{"96021"};
    f = all;
    // S5 and S7 also have numbers above 96004, but stay out because of the warehouse and the
    // approval.
    f.fromNumber = QStringLiteral("96004");
    QTest::newRow("number from") << f << QStringList{"96041", "96061"};
    // Blanks in front and text behind are ignored, so both bounds read as 96002 and only S2 is
    // left.
    f.fromNumber = QStringLiteral(" 96002x");
    f.toNumber = QStringLiteral("96002 and more");
    QTest::newRow("leading number of the text") << f << QStringList{"96021"};
    // Typed on a Persian keyboard, the same numbers.
    f.fromNumber = QStringLiteral("\u06F9\u06F6\u06F0\u06F0\u06F2");
    f.toNumber = QStringLiteral("\u06F9\u06F6\u06F0\u06F0\u06F2 \u0648 \u0628\u064A\u0634\u062A\u0631");
    QTest::newRow("Persian digits") << f << QStringList{"96021"};
    // Text without a leading number becomes 0. As a lower bound that lets everything through; as
    // an upper bound, in the next case, it lets nothing through. A cleared bound is no limit at
    // all.
    f.fromNumber = QStringLiteral("abc");
    f.toNumber.clear();
    QTest::newRow("text from counts as 0") << f << listed;
    f.fromNumber.clear();
    f.toNumber = QStringLiteral("abc");
    QTest::newRow("text to counts as 0") << f << QStringList{};
    f = all;
    // One day after the date that the receipts of this year carry.
    f.fromDate = QStringLiteral("13500106");
    QTest::newRow("document date") << f << QStringList{};
}

void TestInvoiceQueries::receipts()
{
    // QFETCH finds a column by the name of the variable, so these names must match the addColumn
    // calls of the data function.
    QFETCH(PurchaseReceiptsFilter, filter);
    QFETCH(QStringList, rows);
    QStringList got;
    // Integer division by Key::One cuts off the fraction .998 and leaves the serial: 96011.998
    // becomes 96011.
    for (const QString &key : column(purchaseReceiptsQuery(filter), "RadifeSanadSN"))
        got << QString::number(Key::parse(key).value().units() / Key::One);
    QCOMPARE(sorted(got), sorted(rows));
}

void TestInvoiceQueries::receiptFigures()
{
    const RecordSet rs = run(purchaseReceiptsQuery({kFrom, kTo}));
    // Maps the units of a row key to the invoiced quantity and the number of links, so a row can
    // be checked wherever the query places it.
    QHash<qint64, std::pair<Decimal, qint64>> byRow;
    for (int r = 0; r < rs.rowCount(); ++r)
        byRow.insert(Key::fromVariantOrZero(rs.value(r, u"RadifeSanadSN")).units(),
                     {rs.decimal(r, u"SumFactor"), rs.value(r, u"CountFactor").toLongLong()});
    const auto figures = [&](int row) { return byRow.value(k(row).units()); };
    // Both links of R11 count: 60 + 40 gives 100 from two links.
    QCOMPARE(figures(96011), std::pair(Decimal::fromUnits(100 * Decimal::One), 2LL));
    // The link without a quantity adds 0 and is not counted.
    QCOMPARE(figures(96012), std::pair(Decimal::fromUnits(30 * Decimal::One), 1LL));
    QCOMPARE(figures(96013), std::pair(Decimal(), 0LL));
    // A link of quantity 0 adds nothing but is counted, unlike the link without a quantity on
    // 96012.
    QCOMPARE(figures(96061), std::pair(Decimal(), 1LL));
}

// A receipt a store invoice took whole waits for no invoice: invoiced in
// full, never open; once that invoice is void the receipt waits again.
void TestInvoiceQueries::storeInvoicedReceipts()
{
    PurchaseReceiptsFilter f{QStringLiteral("13510101"), QStringLiteral("13511229")};
    const RecordSet rs = run(purchaseReceiptsQuery(f));
    QHash<qint64, std::pair<Decimal, qint64>> byRow;
    for (int r = 0; r < rs.rowCount(); ++r)
        byRow.insert(Key::fromVariantOrZero(rs.value(r, u"RadifeSanadSN")).units(),
                     {rs.decimal(r, u"SumFactor"), rs.value(r, u"CountFactor").toLongLong()});
    // Checked before the figures because value() returns a pair of zeros for a key that is not in
    // the hash, and zeros are just what 96101 is expected to have.
    QCOMPARE(byRow.size(), 2);
    // The sum is the whole received quantity of 6, while the count stays 0 because no invoice line
    // is linked to the row.
    QCOMPARE(byRow.value(k(96091).units()), std::pair(Decimal::fromUnits(6 * Decimal::One), 0LL));
    QCOMPARE(byRow.value(k(96101).units()), std::pair(Decimal(), 0LL));
    // 96091 has 6 of 6 and drops out. 96101 has 0 of 4, its store invoice being void, and stays.
    f.openOnly = true;
    const QStringList open = column(purchaseReceiptsQuery(f), "RadifeSanadSN");
    QCOMPARE(open.size(), 1);
    QCOMPARE(Key::parse(open.first()).value(), k(96101));
}

// Lines are named "invoice number/quantity".
void TestInvoiceQueries::invoiceLines_data()
{
    QTest::addColumn<InvoiceLinesFilter>("filter");
    QTest::addColumn<QStringList>("rows");
    // A single day, the one that the main invoices carry. It leaves out the purchase invoices of
    // the K3 history, but not F17, which has the same date.
    InvoiceLinesFilter f{kUnit, QStringLiteral("13500110"), QStringLiteral("13500110")};
    QTest::newRow("purchase: final only, a row per operation, no store invoice")
        << f << QStringList{"F1/0", "F1/100", "F1/30", "F1/30", "F1/30", "F1/40", "F2/10"};
    // The flag switches from purchase invoices to petty cash ones instead of adding them. F6
    // appears once with its quantity of 3, since its operation row is not read.
    f.pettyCash = true;
    QTest::newRow("petty cash: families 1 and 2, never 3") << f << QStringList{"F5/2", "F6/3", "F17/4"};
    f = {kUnit, QStringLiteral("13500110"), QStringLiteral("13500110")};
    f.fromSupplierName = QStringLiteral("تامين كننده 962");
    QTest::newRow("supplier names as text") << f << QStringList{"F2/10"};
    f = {kUnit, QStringLiteral("13500110"), QStringLiteral("13500110")};
    f.fromGoodsCode = QStringLiteral("99961");
    f.toGoodsCode = QStringLiteral("99961");
    QTest::newRow("goods") << f << QStringList{"F1/100", "F1/40", "F2/10"};
    // K2 has the code 100962, which as text would come before "99962" and be lost. Its line L13
    // gives three rows, one per operation.
    f.fromGoodsCode = QStringLiteral("99962");
    f.toGoodsCode.clear();
    QTest::newRow("goods codes as numbers") << f << QStringList{"F1/0", "F1/30", "F1/30", "F1/30"};
    f = {kUnit, QStringLiteral("13500110"), QStringLiteral("13500110")};
    // Only F4 is of type N2, and its status 2 is not final.
    f.types = {kv(kN2)};
    QTest::newRow("a type without final invoices") << f << QStringList{};
}

void TestInvoiceQueries::invoiceLines()
{
    QFETCH(InvoiceLinesFilter, filter);
    QFETCH(QStringList, rows);
    // The query text is built for the engine in use, so the builder needs to know it.
    const RecordSet rs = run(invoiceLinesQuery(m_db->main().engine(), filter));
    QStringList got;
    for (int r = 0; r < rs.rowCount(); ++r)
        got << rs.text(r, u"FactorNO") + u'/' + rs.decimal(r, u"Tedad").toString();
    QCOMPARE(sorted(got), sorted(rows));
}

void TestInvoiceQueries::invoiceLineFigures()
{
    const RecordSet rs =
        run(invoiceLinesQuery(m_db->main().engine(), {kUnit, QStringLiteral("13500110"), QStringLiteral("13500110")}));
    QStringList operations;
    for (int r = 0; r < rs.rowCount(); ++r) {
        const Decimal quantity = rs.decimal(r, u"Tedad");
        // Keeps the rows of L13 and L14 and skips the lines of 100 and 40. The names of the
        // operations are then enough to tell the rows apart.
        if (rs.text(r, u"FactorNO") != u"F1" || quantity.units() / Decimal::One > 30)
            continue;
        // Quantity, operation, total and rate in one text. The rate is the total divided by the
        // quantity, rounded to two places: 100 / 30 gives 3.33 and 200 / 30 gives 6.67. A null
        // rate is shown as "-" so it cannot be mistaken for 0.
        operations << QStringLiteral("%1 %2 %3 %4")
                          .arg(quantity.toString(), rs.text(r, u"NoeAmaliat"), rs.decimal(r, u"GheymatKol").toString(),
                               rs.value(r, u"Nerkh").isNull() ? QStringLiteral("-")
                                                              : rs.decimal(r, u"Nerkh").toString());
        QCOMPARE(rs.text(r, u"GharardadNO"), QStringLiteral(" "));
    }
    // Three operations give three rows; none gives one row of 0; a quantity
    // of 0 leaves the rate empty.
    QCOMPARE(sorted(operations),
             sorted({QStringLiteral("0  0 -"), QStringLiteral("30 عمليات يك 100 3.33"),
                     QStringLiteral("30 عمليات دو 200 6.67"), QStringLiteral("30 عمليات سه 300 10")}));
}

// Report 10 lines are named "invoice number/quantity", with the status text.
void TestInvoiceQueries::unreceived_data()
{
    QTest::addColumn<UnreceivedLinesFilter>("filter");
    QTest::addColumn<QStringList>("rows");
    const QString day = QStringLiteral("13500110");
    // No status is chosen here, so final, temporary and other statuses all come through. F5 to F8
    // and F17 have no links either, yet are not expected: the report covers purchase invoices
    // other than store invoices.
    UnreceivedLinesFilter f{kUnit, day, day};
    QTest::newRow("both: any link, even of 0, counts") << f << QStringList{"F1/0/نهايي", "F3/5/موقت", "F4/1/"};
    // F4 with status 2 belongs to neither choice and is seen only when no status is chosen.
    f.status = StatusChoice::Temporary;
    QTest::newRow("temporary") << f << QStringList{"F3/5/موقت"};
    f.status = StatusChoice::Final;
    QTest::newRow("final") << f << QStringList{"F1/0/نهايي"};
    f = {kUnit, day, day};
    f.types = {kv(kN2)};
    QTest::newRow("types") << f << QStringList{"F4/1/"};
    f = {kUnit, day, day};
    // The only invoice of supplier B on this day is F2, and its line is linked.
    f.supplier = k(kB);
    QTest::newRow("supplier") << f << QStringList{};
    f = {kUnit, day, day};
    f.fromGoodsCode = QStringLiteral("99961");
    QTest::newRow("goods from") << f << QStringList{"F1/0/نهايي", "F3/5/موقت", "F4/1/"};
    // Leaves the lines of K2, of which L13 is linked and L14 is not.
    f.fromGoodsCode = QStringLiteral("99962");
    QTest::newRow("goods codes as numbers") << f << QStringList{"F1/0/نهايي"};
}

void TestInvoiceQueries::unreceived()
{
    QFETCH(UnreceivedLinesFilter, filter);
    QFETCH(QStringList, rows);
    const RecordSet rs = run(unreceivedLinesQuery(filter));
    QStringList got;
    for (int r = 0; r < rs.rowCount(); ++r)
        got << QStringLiteral("%1/%2/%3")
                   .arg(rs.text(r, u"FactorNO"), rs.decimal(r, u"Tedad").toString(), rs.text(r, u"Vaziat"));
    QCOMPARE(sorted(got), sorted(rows));
}

// Report 11 lines: "invoice number/quantity/received/difference".
void TestInvoiceQueries::differences_data()
{
    QTest::addColumn<ReceiptDifferencesFilter>("filter");
    QTest::addColumn<QStringList>("rows");
    ReceiptDifferencesFilter f{kUnit, QStringLiteral("13500110"), QStringLiteral("13500110")};
    // The difference is the invoiced quantity less the linked one: L11 has 100 - 60 = 40, its link
    // without a quantity adding nothing, and L21 has 10 - 15 = -5. L14 has no link and shows 0
    // received rather than an empty value.
    QTest::newRow("every final purchase line")
        << f << QStringList{"F1/100/60/40", "F1/40/40/0", "F1/30/30/0", "F1/0/0/0", "F2/10/15/-5"};
    // Drops the lines whose difference is exactly 0. A test for positive differences alone would
    // lose F2.
    f.differencesOnly = true;
    QTest::newRow("differences, excess negative") << f << QStringList{"F1/100/60/40", "F2/10/15/-5"};
    f = {kUnit, QStringLiteral("13500110"), QStringLiteral("13500110")};
    // The supplier range goes by key and includes its ends, as this case and the next show, unlike
    // report 8's range by name.
    f.fromSupplier = k(kB);
    QTest::newRow("supplier keys from") << f << QStringList{"F2/10/15/-5"};
    f.fromSupplier.reset();
    f.toSupplier = k(kA);
    QTest::newRow("supplier keys to") << f << QStringList{"F1/100/60/40", "F1/40/40/0", "F1/30/30/0", "F1/0/0/0"};
    f = {kUnit, QStringLiteral("13500110"), QStringLiteral("13500110")};
    // As text "100962" would lie below "99961", and the two K2 lines of F1 would slip in.
    f.toGoodsCode = QStringLiteral("99961");
    QTest::newRow("goods codes as numbers") << f << QStringList{"F1/100/60/40", "F1/40/40/0", "F2/10/15/-5"};
}

void TestInvoiceQueries::differences()
{
    QFETCH(ReceiptDifferencesFilter, filter);
    QFETCH(QStringList, rows);
    const RecordSet rs = run(receiptDifferencesQuery(filter));
    QStringList got;
    for (int r = 0; r < rs.rowCount(); ++r)
        got << QStringLiteral("%1/%2/%3/%4")
                   .arg(rs.text(r, u"FactorNO"), rs.decimal(r, u"Tedad").toString(),
                        rs.decimal(r, u"SumResid").toString(), rs.decimal(r, u"DiffFactorResid").toString());
    QCOMPARE(sorted(got), sorted(rows));
}

// Report 14 rows of K1 and K3: "supplier operation: min max diff last count".
void TestInvoiceQueries::priceHistory_data()
{
    QTest::addColumn<PriceHistoryFilter>("filter");
    QTest::addColumn<QStringList>("rows");
    PriceHistoryFilter f{kUnit, kFrom, kTo, QStringLiteral("99963"), QStringLiteral("99963")};
    // For A with O1 the prices 1000 and 1200 give a difference of 200, with 1200 as the later one.
    // For B they are 800, 700 and 650, the last being F13 by its larger key. F15 and F17 have no
    // operation and show "-" in its place.
    const QStringList k3{"961 961: 1000 1200 200 1200 2", "961 -: 1500 1500 0 1500 1", "962 961: 650 800 150 650 3",
                         "963 -: 250 250 0 250 1"};
    QTest::newRow("K3: later price, tie to the larger key, operation apart") << f << k3;
    // Asking for an operation removes the rows without one, so F15 and F17 disappear.
    f.operation = k(kO1);
    QTest::newRow("with an operation type") << f << QStringList{k3[0], k3[2]};
    f.operation.reset();
    f.supplier = k(kB);
    QTest::newRow("supplier") << f << QStringList{k3[2]};
    // The prices of A are 1000000 / 100 = 10000 and 40000 / 40 = 1000 from F1, 3000 / 2 = 1500
    // from F5, 500 from F6 and 700 from F7. F7 has the largest key on the shared date and gives
    // the last price. The count is 4, since it counts invoices and F1 has two of the five lines.
    f = {kUnit, QStringLiteral("13500110"), QStringLiteral("13500110"), QStringLiteral("99961"),
         QStringLiteral("99961")};
    // What the unit paid: the final invoices of every family but store
    // invoices (F3 temporary at 1000 and F4 at 100 in status 2 do not
    // count); family 2: the unit price.
    QTest::newRow("K1: final invoices only, no store invoice")
        << f << QStringList{"961 961: 500 10000 9500 700 4", "962 961: 1200 1200 0 1200 1"};
    // Empty goods codes set no limit, so the line of F18 that has only a goods name is included
    // and forms its own row.
    f = {kOtherUnit, kFrom, kTo, QString(), QString()};
    QTest::newRow("a line without goods: no last price")
        << f << QStringList{"961 961: 1100 1100 0 1100 1", "961 961: 600 600 0 - 1"};
    f = {kUnit, QStringLiteral("13500110"), QStringLiteral("13500110"), QStringLiteral("100962"),
         QStringLiteral("100962")};
    // The operation amounts 100, 200 and 300 are divided by the quantity of 30. L14 has quantity 0
    // and no operation: it has no price to show, yet its invoice is counted.
    const QStringList k2{"961 -: - - - - 1", "961 961: 3.33 3.33 0 3.33 1", "961 962: 6.67 6.67 0 6.67 1",
                         "961 963: 10 10 0 10 1"};
    QTest::newRow("K2: a row per operation") << f << k2;
    // Read as texts this range would be empty, because "99965" sorts after "100962".
    f = {kUnit, QStringLiteral("13500110"), QStringLiteral("13500110"), QStringLiteral("99965"),
         QStringLiteral("100962")};
    QTest::newRow("goods codes as numbers") << f << k2;
    f = {kTieUnit, kFrom, kTo, QString(), QString()};
    QTest::newRow("one invoice's lines: the later line's price")
        << f << QStringList{"961 961: 300 900 600 400 2", "962 961: 50 600 550 50 2", "962 962: 35 45 10 45 1"};
}

void TestInvoiceQueries::priceHistory()
{
    QFETCH(PriceHistoryFilter, filter);
    QFETCH(QStringList, rows);
    const RecordSet rs = run(priceHistoryQuery(filter));
    QStringList got;
    // The serial of a key column, or "-" when it is null, as the operation is for lines without
    // one.
    const auto serial = [&](int r, const char16_t *col) {
        const QVariant v = rs.value(r, QStringView(col));
        return v.isNull() ? QStringLiteral("-") : QString::number(Key::fromVariantOrZero(v).units() / Key::One);
    };
    // Separates a missing price, shown as "-", from a price of 0.
    const auto price = [&](int r, const char16_t *col) {
        const QVariant v = rs.value(r, QStringView(col));
        return v.isNull() ? QStringLiteral("-") : rs.decimal(r, QStringView(col)).toString();
    };
    for (int r = 0; r < rs.rowCount(); ++r)
        got << QStringLiteral("%1 %2: %3 %4 %5 %6 %7")
                   .arg(serial(r, u"PeymankarSN"), serial(r, u"NoeAmaliatSN"), price(r, u"MinGheymat"),
                        price(r, u"MaxGheymat"), price(r, u"DiffGheymat"), price(r, u"LastGheymat"),
                        rs.value(r, u"CountFactor").toString());
    QCOMPARE(sorted(got), sorted(rows));
}

void TestInvoiceQueries::priceHistoryDetail_data()
{
    QTest::addColumn<int>("supplier");
    QTest::addColumn<int>("operation");
    QTest::addColumn<QStringList>("invoices");
    // F10, F16 and F11 follow their dates 13500201, 13500210 and 13500301. F16 is from another
    // unit, as the row that opens the detail names no unit. F15 is absent because it has no
    // operation.
    QTest::newRow("every unit, by date") << kA << kO1 << QStringList{"F10", "F16", "F11"};
    // Operation 0 stands for none in this table. The member then stays unset, which must select
    // the lines without an operation and not lines of any operation.
    QTest::newRow("no operation: the lines without one") << kA << 0 << QStringList{"F15"};
    QTest::newRow("family 2 at its unit price") << kC << 0 << QStringList{"F17"};
}

void TestInvoiceQueries::priceHistoryDetail()
{
    QFETCH(int, supplier);
    QFETCH(int, operation);
    QFETCH(QStringList, invoices);
    // Built by hand in the form the detail query takes: dates, goods and supplier, with the
    // operation optional.
    PriceHistoryRow row{kFrom, kTo, k(kK3), k(supplier)};
    if (operation)
        row.operation = k(operation);
    // Compared without sorting, because the order by date is part of what is tested.
    QCOMPARE(column(priceHistoryDetailQuery(row), "FactorNO"), invoices);
    // F17 is the case of family 2: the total must be 4 x 250 = 1000 and the unit price the fee
    // itself.
    if (supplier == kC) {
        const RecordSet rs = run(priceHistoryDetailQuery(row));
        QCOMPARE(rs.decimal(0, u"GheymatKol"), Decimal::fromUnits(1000 * Decimal::One));
        QCOMPARE(rs.decimal(0, u"Gheymat"), Decimal::fromUnits(250 * Decimal::One));
    }
}

void TestInvoiceQueries::transactionKindsOffered()
{
    // The outer join keeps an offered kind even if the view does not know it, so it would still
    // show up in the list of kinds. ORDER BY fixes the order for the comparison at the end.
    const RecordSet rs =
        m_db->main().query(QStringLiteral("SELECT l.TarakoneshID, l.Dsc, t.Dsc AS Named FROM lstTarakonesh_Kelvandar l"
                                          " LEFT OUTER JOIN vw_aTarakonesh t ON t.TarakoneshID = l.TarakoneshID"
                                          " ORDER BY l.TarakoneshID"));
    QStringList kinds;
    for (int r = 0; r < rs.rowCount(); ++r) {
        kinds << rs.text(r, u"TarakoneshID");
        QCOMPARE(rs.text(r, u"Dsc"), rs.text(r, u"Named"));
    }
    // The same three kinds that the receipts report covers. The extra parentheses keep the commas
    // inside the braces from splitting the arguments of the macro.
    QCOMPARE(kinds, (QStringList{"1", "3", "4"}));
}

void TestInvoiceQueries::receiptInvoiceKeys()
{
    // The receipt row 96011 is on two lines of one invoice; 96061 on F3.
    const ProcedureResult r = Procedures::call(m_db->main(), QStringLiteral("_sp_Get_RadifeSanad_FactorSNs"),
                                               {{QStringLiteral("RadifeSanadID"), kv(96011)}});
    QVERIFY(r.ok);
    // Lines L11 and L12 both lead to F1, so its key must come back once and not twice.
    QCOMPARE(r.output(u"FactorSNs").toString(), k(1001).toString());
}

void TestInvoiceQueries::invoiceKeyText_data()
{
    // A text that is no list at all differs from a list with no keys: blank text gives an empty
    // list, anything malformed gives no value. The count is not looked at when isList is false.
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("isList");
    QTest::addColumn<int>("count");
    QTest::newRow("none") << QString() << true << 0;
    QTest::newRow("blank") << QStringLiteral("  ") << true << 0;
    QTest::newRow("one") << QStringLiteral("1001.998") << true << 1;
    QTest::newRow("two, spaced") << QStringLiteral(" 1001.998 , 1002.998") << true << 2;
    // One bad item rejects the whole text; the valid keys around it are not returned on their own.
    QTest::newRow("an empty item") << QStringLiteral("1001.998,,1002.998") << false << 0;
    QTest::newRow("more than keys") << QStringLiteral("1001.998) OR (1=1") << false << 0;
    QTest::newRow("words") << QStringLiteral("abc") << false << 0;
}

void TestInvoiceQueries::invoiceKeyText()
{
    QFETCH(QString, text);
    QFETCH(bool, isList);
    QFETCH(int, count);
    const std::optional<QList<Key>> keys = invoiceKeys(text);
    QCOMPARE(keys.has_value(), isList);
    // Only a parsed list has a size to check; for rejected text the comparison above is the whole
    // test.
    if (keys)
        QCOMPARE(int(keys->size()), count);
}

// Supplies main(). The .moc include after it is needed because the Q_OBJECT class is defined in a
// source file and not in a header.
QTEST_MAIN(TestInvoiceQueries)
#include "tst_invoicequeries.moc"
