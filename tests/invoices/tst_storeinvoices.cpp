// Store invoices below their screen, on a small fixture of receipts and
// price lists of one supplier: the tolerance between a priced line and the
// supplier's price; which receipts a new invoice may name; a new invoice
// and the lines of its receipt, and the header checks of both modes;
// which price list prices a line; the amounts of pricing with the whole
// discount spread; deleting every line; what each status opens to the
// rights, and the write guards that hold it whatever the screen showed;
// the return documents of the supplier; the receipt search; the status
// commands (final, approval, void, back to temporary) with the rights and
// content rules they re-check, the payment request of a cash-paid final
// invoice, and the tax spread over the lines.

#include "support/ReadChecks.h"
#include "support/TestDb.h"
#include "support/Workstation.h"

#include "db/JalaliCalendar.h"
#include "db/Procedures.h"
#include "db/neighbours/DemoRows.h"
#include "invoices/StoreInvoices.h"
#include "invoices/StoreTotals.h"
#include "suppliers/PriceInForce.h"
#include "platform/os/Clock.h"
#include "platform/rowkit/RowWriter.h"

#include <QtTest>

using namespace db;
using namespace invoices;
using namespace invoices::store;

namespace {

// Wraps a key such as "901.999" as a bind value. The text is unwrapped with no check, so callers
// must pass text that Key::parse accepts. Use it for every column that holds a key; amounts and
// quantities go through dec instead.
QVariant kv(QStringView text)
{
    return QVariant::fromValue(Key::parse(text).value());
}
// The Decimal counterpart of kv, for binding amounts, quantities and taxes. Going through text
// keeps values such as 333.3333 exact, where a double literal would already have been rounded.
QVariant dec(const char *text)
{
    return QVariant::fromValue(Decimal::parse(QString::fromLatin1(text)).value());
}
// The same parsing as dec but without the QVariant, for the expected side of a comparison with
// RecordSet::decimal.
Decimal d(const char *text)
{
    return Decimal::parse(QString::fromLatin1(text)).value();
}

// The fraction that marks keys of the fixture's site: store 901.999 has the identifier 0.999. It
// is handed to the writers and to writeReceiptLines, and newInvoiceWithItsLines checks that a
// stored invoice's key ends in it.
const Key kFraction = Key::parse(u"0.999").value();
// Inserting with this target runs SP_tFactor_Insert. newInvoicePastItsProcedure builds a target on
// the same table with that name left empty, so that the row goes into the table without the
// procedure.
const rowkit::RowWriter::Target kHeaders{
    QStringLiteral("tFactor"), QStringLiteral("FactorSN"), QStringLiteral("SP_tFactor_Insert"), {}, {}, {}};
const rowkit::RowWriter::Target kLines{
    QStringLiteral("tFactorHa"), QStringLiteral("FactorHaSN"), {}, {}, {}, kFraction};
const rowkit::RowWriter::Target kReturns{
    QStringLiteral("tFactorReject"), QStringLiteral("FactorRejectSN"), {}, {}, {}, kFraction};

// The fixture's units: the store the invoices are of (site 0.999) and
// another.
const QString kStore = QStringLiteral("901.999"), kOtherStore = QStringLiteral("902.999");

} // namespace

// All tests share one database, created once in initTestCase and not reset in between, so rows
// written by one test are still there for the next. Each test therefore makes its own receipt and
// invoice under fresh serials, and a test that changes a shared price list has to put it back.
class TestStoreInvoices : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs this slot once before the others, then the test slots in the order they are
    // declared. A slot named with the suffix _data is not a test itself: it fills the table from
    // which the slot of the same name is run, once for each row.
    void initTestCase();
    void tolerance_data();
    void tolerance();
    void offeredReceipts_data();
    void offeredReceipts();
    void newInvoiceWithItsLines();
    void newInvoiceRefusals_data();
    void newInvoiceRefusals();
    void newInvoicePastItsProcedure_data();
    void newInvoicePastItsProcedure();
    void listTaken_data();
    void listTaken();
    void supersededListNeverPrices_data();
    void supersededListNeverPrices();
    void pricingAmounts();
    void deleteAll();
    void enabling_data();
    void enabling();
    void enablingCommands_data();
    void enablingCommands();
    void statusCommands_data();
    void statusCommands();
    void taxSpread_data();
    void taxSpread();
    void sharesKeepTheSign_data();
    void sharesKeepTheSign();
    void lineTaxFollowedByHeader_data();
    void lineTaxFollowedByHeader();
    void totalsFollowEveryWrite();
    void finalNeedsTotalsOfItsLines_data();
    void finalNeedsTotalsOfItsLines();
    void wholeDiscountWithinItsLines_data();
    void wholeDiscountWithinItsLines();
    void payRequestFollowsTheInvoice_data();
    void payRequestFollowsTheInvoice();
    void authorisationUsedOnce();
    void guardsByStatus_data();
    void guardsByStatus();
    void returnDocumentsOfTheSupplier();
    void receiptSearch();
    void twoWorkstationsOnOneReceipt();

private:
    // Sets who the main connection acts for. The session stays until the next call, also across
    // test functions, so a test that depends on rights must call this before the checked command
    // and not rely on what an earlier test left.
    void actAs(int user) { m_db->main().setSession(Session{user, 23, Key::parse(u"1.111").value()}); }
    // The date in eight digits of the given day of the current Jalali year, counted from 1, so
    // day(1) is the first of the first month. Going through day numbers carries over month ends:
    // the first month has 31 days, so day(50) is the 19th of the second month and day(60) the
    // 29th.
    QString day(int dayOfYear) const
    {
        return jalali::compose8(jalali::fromDayNumber(jalali::dayNumber(m_year, 1, 1) + dayOfYear - 1));
    }
    // A final purchase receipt keyed serial.999 of the supplier's party in
    // the store's warehouse, with goods serial.999 and quantities.
    QVariant addReceipt(int serial, const QVariant &party, const QList<std::pair<int, const char *>> &rows,
                        int vaziyat = 4, int kind = 1, const QVariant &warehouse = kv(u"901.999"));
    // A store invoice stored directly, on a receipt, in a status.
    QVariant addInvoice(int serial, const QVariant &receipt, int status, const QVariant &mode = kv(u"1.842"));
    // A price list of the supplier with one row per goods serial and price.
    void addList(int serial, int vaziyat, int production, const QString &from, const QString &to, const QString &store,
                 const QList<std::pair<int, int>> &rows);
    // A header the insert accepts when user 104 sends it, given a free receipt of the supplier.
    // Tests of refusals start from it and change or remove single columns, so that the changed
    // column is what the refusal is about.
    QVariantMap newHeader(const QVariant &receipt) const;
    ProcedureResult insertHeader(const QVariantMap &header);

    // Owns the database for the whole run. The concurrency test also asks it whether the backend
    // is PostgreSQL and takes its server for opening further workstations.
    std::unique_ptr<testsupport::TestDb> m_db;
    // Suppliers are bound to parties through tPeymankar.TarafeSanadID: m_supplier to m_party and
    // m_otherSupplier to m_otherParty. A receipt names the party while an invoice names the
    // supplier, so a test that changes one usually needs the matching other.
    QVariant m_supplier, m_party, m_otherSupplier, m_otherParty;
    // m_serial is raised before each use, so the first serial taken is 101. Receipts and invoices
    // draw from the same counter, which keeps their keys apart from the fixed keys of goods (1 to
    // 4) and price lists (81 to 98).
    int m_year = 0, m_serial = 100;
    QString m_today;
};

void TestStoreInvoices::initTestCase()
{
    m_db = std::make_unique<testsupport::TestDb>();
    Database &db = m_db->main();
    // Today is taken from the database server's clock, not from the machine running the test,
    // because the expected dates of stored rows are compared with this value.
    const jalali::JDate today = jalali::fromQDate(db.serverNow().date());
    m_year = today.year;
    m_today = jalali::compose8(today);
    // The unit number is the part of the key before the dot, 901 or 902. The identifier is what
    // ties a store to its site; the warehouses below carry the same two identifiers, which is how
    // a receipt in warehouse 902.999 becomes one of another site.
    for (const auto &[unit, identifier] :
         {std::pair{kStore, QStringLiteral("0.999")}, std::pair{kOtherStore, QStringLiteral("0.998")}})
        db.exec(
            QStringLiteral(
                "INSERT INTO tKelvandar (KelvandarSN, KelvandarNO, Sharh, Identifier) VALUES (?, ?, 'فروشگاه آزمون', ?)"),
            {kv(unit), unit.section(u'.', 0, 0).toInt(), kv(identifier)});
    db.exec(QStringLiteral(
        "INSERT INTO Anbar.aAnbar (AnbarSN, AnbarCode, Dsc, Identifier) VALUES (901.999, 9901, 'انبار فروشگاه', 0.999)"));
    db.exec(QStringLiteral(
        "INSERT INTO Anbar.aAnbar (AnbarSN, AnbarCode, Dsc, Identifier) VALUES (902.999, 9902, 'انبار ديگر', 0.998)"));
    m_party = kv(u"901.999");
    m_otherParty = kv(u"902.999");
    // The code is the whole part of the key plus 9000, so 901.999 gets 9901. Suppliers are
    // numbered the same way further down.
    for (const QVariant &p : {m_party, m_otherParty})
        db.exec(QStringLiteral(
                    "INSERT INTO Anbar.aTarafeSanad (TarafeSanadSN, TarafeSanadCode, Dsc) VALUES (?, ?, 'طرف آزمون')"),
                {p, Key::fromVariant(p)->units() / Key::One + 9000});
    m_supplier = kv(u"901.999");
    m_otherSupplier = kv(u"902.999");
    // The party column is what lets a receipt be matched with a supplier. Without it the receipts
    // of m_party would not count as receipts of m_supplier.
    for (const auto &[s, p] : {std::pair{m_supplier, m_party}, std::pair{m_otherSupplier, m_otherParty}})
        db.exec(
            QStringLiteral(
                "INSERT INTO tPeymankar (PeymankarSN, PeymankarNo, Sharh, TarafeSanadID) VALUES (?, ?, 'تامين كننده آزمون', ?)"),
            {s, Key::fromVariant(s)->units() / Key::One + 9000, p});
    // Goods 1..4 of the fixture, in the catalogue's first unit and group.
    const RecordSet any = db.query(
        QStringLiteral("SELECT VahedeSanjeshID, GorooheKalaID, NoeKalaID FROM Anbar.aKala ORDER BY KalaSN LIMIT 1"));
    // Goods 1.999 to 4.999 with codes 99991 to 99994. Unit, group and kind are borrowed from the
    // first goods in the catalogue, so the database must already hold at least one; the unit
    // matters later, as invoice lines are checked to carry the unit of their goods.
    for (int g = 1; g <= 4; ++g)
        db.exec(
            QStringLiteral("INSERT INTO Anbar.aKala (KalaSN, KalaCode, Dsc, VahedeSanjeshID, GorooheKalaID, NoeKalaID)"
                           " VALUES (?, ?, ?, ?, ?, ?)"),
            {kv(QStringLiteral("%1.999").arg(g)), 99990 + g, QStringLiteral("كالاي آزمون %1").arg(g),
             any.value(0, u"VahedeSanjeshID"), any.value(0, u"GorooheKalaID"), any.value(0, u"NoeKalaID")});
    // The supplier's lists: national, for the store from day 50 (later),
    // temporary, a production contract, expired, for the other store.
    const QString yearEnd = jalali::compose8(m_year, 12, jalali::monthLength(m_year, 12));
    // The list most amounts in these tests rest on: goods 1 at 1000. Its row key is 81 * 10 + 1,
    // that is 811.999, which payRequestFollowsTheInvoice names directly to raise the price and set
    // it back.
    addList(81, 2, 0, day(1), yearEnd, {}, {{1, 1000}});
    // Overlaps the national list from day 50 on, with a lower price. The helpers date receipts day
    // 1 and invoices day 2, before this list begins, which is why tests that price such invoices
    // expect 1000 and not 900.
    addList(82, 2, 0, day(50), yearEnd, kStore, {{1, 900}});
    // Goods 2 appears only in this list and the next one, both of which must be passed over, so
    // any price found for it at this supplier shows that a temporary or production list was used.
    addList(83, 1, 0, day(60), yearEnd, {}, {{1, 700}, {2, 700}});
    addList(84, 2, 1, day(60), yearEnd, {}, {{1, 600}, {2, 600}});
    // Ended in the sixth month of last year, and the only list of this supplier with goods 3, so
    // goods 3 has to come out unpriced this year.
    addList(85, 2, 0, jalali::compose8(m_year - 1, 1, 1), jalali::compose8(m_year - 1, 6, 1), {}, {{3, 300}});
    // Goods 4 is priced for the other store only. It tells apart a lookup that respects the store
    // from one that takes whatever list has the goods.
    addList(86, 2, 0, day(1), yearEnd, kOtherStore, {{4, 4400}});
    // 106's own fund is 1102 (key 2.101); the cash-paid mode takes the
    // fixture's supplier at the store.
    db.exec(QStringLiteral("INSERT INTO tCashPayment (CashPaymentId, PeymankarId, KelvandarId) VALUES (1.999, ?, ?)"),
            {m_supplier, kv(kStore)});
    // The procurement experts view and insert on CanEditTax (mask 9): not
    // enough to change tax.
    demo::insertGroupRight(db, 57990, 5, demo::accessItemNo(db, "CanEditTax"), demo::E | demo::I);
}

// Writes the receipt straight into its tables and returns its key, serial.999. Row keys are serial
// * 10 + n, so a receipt may have up to ten rows before it runs into the next serial: 101 gives
// 1011 to 1020, and 102 starts at 1021. The caller must pass a serial not used before.
QVariant TestStoreInvoices::addReceipt(int serial, const QVariant &party,
                                       const QList<std::pair<int, const char *>> &rows, int vaziyat, int kind,
                                       const QVariant &warehouse)
{
    Database &db = m_db->main();
    const QVariant sn = kv(QStringLiteral("%1.999").arg(serial));
    db.exec(QStringLiteral(
                "INSERT INTO Anbar.aSanad (SanadSN, Shomareh, Date, MoaserDate, TarakoneshID, AnbarID, TarafeSanadID,"
                " Vaziyat) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
            {sn, 90000 + serial, day(1), day(1), kind, warehouse, party, vaziyat});
    int n = 0;
    // Row n refers to request 700 + n by its position, whatever the goods, so the requests
    // 701.999, 702.999 and so on repeat from receipt to receipt. A test can thus tell from an
    // invoice line which receipt row it came from.
    for (const auto &[goods, quantity] : rows)
        db.exec(QStringLiteral(
                    "INSERT INTO Anbar.aRadifeSanad (RadifeSanadSN, SanadID, KalaID, MeghdareVaredeh, DarkhastHaID)"
                    " VALUES (?, ?, ?, ?, ?)"),
                {kv(QStringLiteral("%1.999").arg(serial * 10 + ++n)), sn, kv(QStringLiteral("%1.999").arg(goods)),
                 dec(quantity), kv(QStringLiteral("%1.999").arg(700 + n))});
    return sn;
}

// Stores a header in any status, even ones a new invoice may not start in, by plain SQL. It gets
// no lines: tests that need them call writeReceiptLines next, and usually price after that. The
// status goes in as text, a null receipt is allowed, and fund 2.101 is set only for mode 2.842,
// the cash-paid one.
QVariant TestStoreInvoices::addInvoice(int serial, const QVariant &receipt, int status, const QVariant &mode)
{
    const QVariant invoice = kv(QStringLiteral("%1.999").arg(serial));
    m_db->main().exec(
        QStringLiteral("INSERT INTO tFactor (FactorSN, KelvandarID, NoeFactorID, FactorNO, SaderKonandehID, Date,"
                       " SanadId, FundId, vDiscount, Res4f) VALUES (?, ?, ?, ?, ?, ?, ?, ?, 0, ?)"),
        {invoice, kv(kStore), mode, QString::number(serial), m_supplier, day(2), receipt,
         mode == kv(u"2.842") ? kv(u"2.101") : QVariant(), QString::number(status)});
    return invoice;
}

// Stores a list and its rows for m_supplier. An empty store makes a national list, with limit
// 1.101 and no store row; a named store gives limit 2.101 and one row in tGharardadKelvandar,
// without which the limited list would belong to no store. Dates are texts of eight digits, as day
// returns them.
void TestStoreInvoices::addList(int serial, int vaziyat, int production, const QString &from, const QString &to,
                                const QString &store, const QList<std::pair<int, int>> &rows)
{
    Database &db = m_db->main();
    const QVariant list = kv(QStringLiteral("%1.999").arg(serial));
    db.exec(QStringLiteral(
                "INSERT INTO tGharardad (GharardadSN, GharardadNO, TarafeGharardadID, AzDate, TaDate, LimitId, Vaziyat,"
                " IsProduction) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
            {list, 99000000 + serial, m_supplier, from, to, store.isEmpty() ? kv(u"1.101") : kv(u"2.101"), vaziyat,
             production});
    // The link row reuses the list's own key, which works because a fixture list is limited to one
    // store at most.
    if (!store.isEmpty())
        db.exec(
            QStringLiteral(
                "INSERT INTO tGharardadKelvandar (GharardadKelvandarSN, KelvandarID, GharardadID) VALUES (?, ?, ?)"),
            {list, kv(store), list});
    // The row key is serial * 10 + goods, so goods 3 of list 85 is 853.999. Goods numbers must
    // stay below ten, or rows of neighbouring lists would meet.
    for (const auto &[goods, price] : rows)
        db.exec(
            QStringLiteral("INSERT INTO tGharardadHa (GharardadHaSN, GharardadId, KalaID, Price) VALUES (?, ?, ?, ?)"),
            {kv(QStringLiteral("%1.999").arg(serial * 10 + goods)), list, kv(QStringLiteral("%1.999").arg(goods)),
             price});
}

// FactorSN holds just the fraction 0.999 and not a finished key; the key stored is read back from
// the result of the insert. The date is today, the latest one accepted, and the mode is 1.842,
// which needs no fund.
QVariantMap TestStoreInvoices::newHeader(const QVariant &receipt) const
{
    return {{QStringLiteral("FactorSN"), QVariant::fromValue(kFraction)},
            {QStringLiteral("KelvandarID"), kv(kStore)},
            {QStringLiteral("NoeFactorID"), kv(u"1.842")},
            {QStringLiteral("FactorNO"), QStringLiteral("5521")},
            {QStringLiteral("SaderKonandehID"), m_supplier},
            {QStringLiteral("Date"), m_today},
            {QStringLiteral("SanadId"), receipt},
            {QStringLiteral("vDiscount"), dec("0")}};
}

// Calls the insert procedure without the row writer, so that a test sees the procedure's own
// answer and message.
ProcedureResult TestStoreInvoices::insertHeader(const QVariantMap &header)
{
    return Procedures::call(m_db->main(), QStringLiteral("SP_tFactor_Insert"), header);
}

// The departure is the distance from the supplier's price in percent of that price, rounded to a
// whole number with ties going to the even one. A line is marked when the rounded figure is
// greater than the tolerance, so with tolerance 3 the first figure marked is 4.
void TestStoreInvoices::tolerance_data()
{
    QTest::addColumn<QString>("net");
    QTest::addColumn<QString>("supplier");
    QTest::addColumn<int>("departure"); // -1: not checked
    QTest::addColumn<bool>("marked");   // with the tolerance 3
    // 3000 over 100000 is exactly 3, which equals the tolerance and so is still within it.
    QTest::newRow("3 percent above: not marked") << "103000"
                                                 << "100000" << 3 << false;
    QTest::newRow("3.6 percent rounds to 4: marked") << "103600"
                                                     << "100000" << 4 << true;
    // 3600 below 100000 is 3.6 percent and rounds to 4: the sign of the difference is dropped
    // before comparing.
    QTest::newRow("below the supplier's price counts too") << "96400"
                                                           << "100000" << 4 << true;
    QTest::newRow("equal: never marked") << "100000"
                                         << "100000" << 0 << false;
    // This row and the next fix the rounding of ties. Rounding halves up would also turn 3.5 into
    // 4, but it would make 2.5 into 3 where the even rule gives 2.
    QTest::newRow("3.5 rounds to the even 4") << "103500"
                                              << "100000" << 4 << true;
    QTest::newRow("2.5 rounds to the even 2") << "102500"
                                              << "100000" << 2 << false;
    QTest::newRow("just above 3.5 by a ten-thousandth of a rial") << "103.5001"
                                                                  << "100" << 4 << true;
    // 4999900 over 100 is 4999900 percent, far past the 32767 a signed 16-bit number can hold. A
    // result narrowed to that size would wrap and could fall under the tolerance.
    QTest::newRow("beyond a 16-bit percentage") << "5000000"
                                                << "100" << 4999900 << true;
    // A percentage of zero does not exist, so departurePercent returns no value and departsBeyond
    // answers false instead of dividing.
    QTest::newRow("no supplier price: the check stops") << "1000"
                                                        << "0" << -1 << false;
}

// An expected departure of -1 stands for no value, so the presence of a result is compared first
// and the number only when there is one.
void TestStoreInvoices::tolerance()
{
    QFETCH(QString, net);
    QFETCH(QString, supplier);
    QFETCH(int, departure);
    QFETCH(bool, marked);
    const auto got = departurePercent(Decimal::parse(net).value(), Decimal::parse(supplier).value());
    QCOMPARE(got.has_value(), departure >= 0);
    if (got)
        QCOMPARE(*got, qint64(departure));
    QCOMPARE(departsBeyond(Decimal::parse(net).value(), Decimal::parse(supplier).value(), 3), marked);
}

// Each refused case departs from the free receipt in one respect, so a failing row points at the
// condition that let it through. Among invoices naming the receipt, only one with status 0 leaves
// it free.
void TestStoreInvoices::offeredReceipts_data()
{
    QTest::addColumn<int>("usedBy"); // status of an invoice naming it; -1 none
    QTest::addColumn<int>("vaziyat");
    QTest::addColumn<bool>("otherParty");
    QTest::addColumn<bool>("otherSite");
    QTest::addColumn<bool>("offered");
    QTest::newRow("free") << -1 << 4 << false << false << true;
    QTest::newRow("a void invoice frees it") << 0 << 4 << false << false << true;
    QTest::newRow("taken by a temporary invoice") << 1 << 4 << false << false << false;
    QTest::newRow("taken by a final invoice") << 2 << 4 << false << false << false;
    QTest::newRow("taken by an approved invoice") << 3 << 4 << false << false << false;
    QTest::newRow("taken by an invoice with its document") << 4 << 4 << false << false << false;
    QTest::newRow("a receipt not yet final") << -1 << 1 << false << false << false;
    QTest::newRow("another supplier's party") << -1 << 4 << true << false << false;
    QTest::newRow("a warehouse of another site") << -1 << 4 << false << true << false;
}

// The condition under test is an SQL fragment with its own parameters. It is joined with the key
// of the one receipt made here, so receipts left by other tests cannot influence the result.
void TestStoreInvoices::offeredReceipts()
{
    QFETCH(int, usedBy);
    QFETCH(int, vaziyat);
    QFETCH(bool, otherParty);
    QFETCH(bool, otherSite);
    QFETCH(bool, offered);
    // The party and the warehouse are switched independently: party 902.999 belongs to the other
    // supplier, and warehouse 902.999 to the site with identifier 0.998.
    const QVariant receipt = addReceipt(++m_serial, otherParty ? m_otherParty : m_party, {{1, "5"}}, vaziyat, 1,
                                        otherSite ? kv(u"902.999") : kv(u"901.999"));
    if (usedBy >= 0)
        addInvoice(++m_serial, receipt, usedBy);
    // Asks for the site 0.999 and the supplier, not for the party; the fragment has to find the
    // supplier's party itself.
    const Fragment f =
        invoices::store::offeredReceipts(Key::parse(u"0.999").value(), Key::fromVariant(m_supplier).value());
    QVariantList params{receipt};
    // The receipt's placeholder stands before the fragment in the statement, so its value must
    // come first in the list. The query must also name the view s, the alias used with the
    // fragment.
    params += f.params;
    QCOMPARE(!m_db->main()
                  .query(QStringLiteral("SELECT 1 FROM vw_Sanad s WHERE s.SanadId = ? AND %1").arg(f.text), params)
                  .isEmpty(),
             offered);
}

// Follows one insert from the header to its lines. The receipt has three rows of which the middle
// one is taken out of force, so the invoice must get two lines, numbered 1 and 2 without a gap,
// while their requests 701.999 and 703.999 still show the rows they came from.
void TestStoreInvoices::newInvoiceWithItsLines()
{
    Database &db = m_db->main();
    const QVariant receipt = addReceipt(++m_serial, m_party, {{1, "12.5"}, {2, "3"}, {3, "40"}});
    // A row no longer in force is not invoiced.
    db.exec(QStringLiteral("UPDATE Anbar.aRadifeSanad SET ESVaziyat = 1 WHERE RadifeSanadSN = ?"),
            {kv(QStringLiteral("%1.999").arg(m_serial * 10 + 2))});
    actAs(104);
    const rowkit::RowWriter::Result r = rowkit::RowWriter::insert(db, kHeaders, newHeader(receipt));
    QVERIFY2(r.ok, qPrintable(r.error));
    const QVariant invoice = r.key;
    const RecordSet head =
        db.query(QStringLiteral("SELECT Res4f, Res5f, IUserid, IDate, DateSabt, Price FROM tFactor WHERE FactorSN = ?"),
                 {invoice});
    // The header sent carries neither a status nor a user; the insert adds them. Status 1 is
    // temporary, and Res5f begins with the number of the session's user.
    QCOMPARE(head.text(0, u"Res4f"), QStringLiteral("1"));
    QVERIFY(head.text(0, u"Res5f").startsWith(QStringLiteral("104_")));
    QCOMPARE(head.integer(0, u"IUserid"), 104);
    QCOMPARE(head.text(0, u"IDate"), m_today);
    QCOMPARE(Key::fromVariant(invoice)->fraction(), kFraction);
    const RecordSet lines =
        db.query(QStringLiteral("SELECT h.Row, h.KalaID, h.VahedeSanjeshID, h.Tedad, h.DarkhasthaId, h.SupplierPrice,"
                                " k.VahedeSanjeshID AS GoodsUnit FROM tFactorHa h"
                                " INNER JOIN Anbar.aKala k ON k.KalaSN = h.KalaID WHERE h.FactorID = ? ORDER BY h.Row"),
                 {invoice});
    QCOMPARE(lines.rowCount(), 2);
    const struct {
        int row;
        const char *goods, *quantity, *request;
    } expected[] = {{1, "1.999", "12.5", "701.999"}, {2, "3.999", "40", "703.999"}};
    // The line number is the invoice's own count, whereas goods, quantity and request are the
    // receipt row's. The supplier's price is still zero because nothing has been priced yet.
    for (int i = 0; i < 2; ++i) {
        QCOMPARE(lines.integer(i, u"Row"), expected[i].row);
        QCOMPARE(lines.key(i, u"KalaID"), Key::parse(QString::fromLatin1(expected[i].goods)).value());
        QCOMPARE(lines.key(i, u"VahedeSanjeshID"), lines.key(i, u"GoodsUnit"));
        QCOMPARE(lines.decimal(i, u"Tedad"), d(expected[i].quantity));
        QCOMPARE(lines.key(i, u"DarkhasthaId"), Key::parse(QString::fromLatin1(expected[i].request)).value());
        QVERIFY(lines.decimal(i, u"SupplierPrice").isZero());
    }
    // The receipt is taken now: a second invoice on it is refused.
    const ProcedureResult again = insertHeader(newHeader(receipt));
    QVERIFY(!again.ok);
    // Counted by receipt and not by invoice key, so a second header left behind by the refused
    // insert would show up here.
    QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM tFactor WHERE SanadId = ?"), {receipt}).toInt(), 1);
}

// The change column holds column=value pairs separated by semicolons. An empty message means the
// invoice is stored, a star that it is refused with whatever message, and other text the exact
// message expected.
void TestStoreInvoices::newInvoiceRefusals_data()
{
    QTest::addColumn<int>("user");
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QString>("change");  // column=value applied to a sound header
    QTest::addColumn<QString>("message"); // empty: stored
    const QString future = QStringLiteral("امكان ثبت فاكتور به تاريخ آينده وجود ندارد");
    QTest::newRow("dated tomorrow") << 104 << "1.842"
                                    << "Date=+1" << future;
    QTest::newRow("dated today") << 104 << "1.842"
                                 << ""
                                 << "";
    QTest::newRow("a negative whole discount") << 104 << "1.842"
                                               << "vDiscount=-1"
                                               << "مبلغ تخفيف نمي تواند منفي باشد";
    QTest::newRow("no supplier") << 104 << "1.842"
                                 << "SaderKonandehID="
                                 << "لطفا ابتدا تامين كننده را انتخاب نماييد.";
    // Only the supplier is changed, so the receipt stays one of m_party and the two no longer
    // belong together.
    QTest::newRow("a receipt of another supplier's party") << 104 << "1.842"
                                                           << "SaderKonandehID=902.999"
                                                           << "*";
    QTest::newRow("no right to enter invoices") << 107 << "1.842"
                                                << ""
                                                << "*";
    // The next rows change one thing each from this accepted case: the user, the missing fund, the
    // supplier. User 106 is the holder of fund 2.101, and m_supplier is the one entered in
    // tCashPayment for the store.
    QTest::newRow("cash-paid: the user's own fund") << 106 << "2.842"
                                                    << "FundId=2.101"
                                                    << "";
    QTest::newRow("cash-paid: a fund he only works in") << 104 << "2.842"
                                                        << "FundId=2.101"
                                                        << "*";
    QTest::newRow("cash-paid: without a holder") << 106 << "2.842"
                                                 << ""
                                                 << "*";
    // The receipt is switched along with the supplier. Otherwise the mismatch between receipt and
    // supplier would already refuse the header, and the row would say nothing about the cash-paid
    // supplier.
    QTest::newRow("cash-paid: a supplier the store pays otherwise")
        << 106 << "2.842"
        << "FundId=2.101;SaderKonandehID=902.999;SanadId=other"
        << "*";
}

// Both receipts are made for every row, although only one row uses the second, so the header can
// be put together without special cases.
void TestStoreInvoices::newInvoiceRefusals()
{
    QFETCH(int, user);
    QFETCH(QString, mode);
    QFETCH(QString, change);
    QFETCH(QString, message);
    const QVariant receipt = addReceipt(++m_serial, m_party, {{1, "1"}});
    const QVariant otherReceipt = addReceipt(++m_serial, m_otherParty, {{1, "1"}});
    QVariantMap header = newHeader(receipt);
    header.insert(QStringLiteral("NoeFactorID"), kv(mode));
    // The order of the branches matters: "+1", "other" and an empty value are words of this table
    // and have to be caught before the value is parsed. What is left is a decimal for vDiscount
    // and a key for all other columns.
    for (const QString &c : change.split(u';', Qt::SkipEmptyParts)) {
        const QString column = c.section(u'=', 0, 0), value = c.section(u'=', 1);
        // Tomorrow is found through the day number, so it is right on the last day of a month or
        // year too, where adding one to the eight digits would not give a date.
        if (value == u"+1")
            header.insert(column,
                          jalali::compose8(jalali::fromDayNumber(jalali::dayNumber(*jalali::parse8(m_today)) + 1)));
        else if (value == u"other")
            header.insert(column, otherReceipt);
        else if (value.isEmpty())
            header.remove(column);
        else if (column == u"vDiscount")
            header.insert(column, QVariant::fromValue(Decimal::parse(value).value()));
        else
            header.insert(column, kv(value));
    }
    actAs(user);
    const ProcedureResult r = insertHeader(header);
    QCOMPARE(r.ok, message.isEmpty());
    if (!message.isEmpty() && message != u"*")
        QCOMPARE(r.error, message);
    // The receipt has a single row, so a stored invoice means exactly one line. The join over the
    // header also proves that a refused one left neither header nor lines.
    QCOMPARE(
        m_db->main()
            .scalar(QStringLiteral("SELECT COUNT(*) FROM tFactorHa h INNER JOIN tFactor f ON f.FactorSN = h.FactorID"
                                   " WHERE f.SanadId = ?"),
                    {receipt})
            .toInt(),
        message.isEmpty() ? 1 : 0);
}

void TestStoreInvoices::newInvoicePastItsProcedure_data()
{
    // The header written into the table, not through SP_tFactor_Insert,
    // with a status typed or none, a total typed.
    QTest::addColumn<QString>("status");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("without a status") << "" << true;
    QTest::newRow("temporary") << "1" << true;
    QTest::newRow("final") << "2" << false;
    QTest::newRow("document issued") << "4" << false;
}

// The target names no insert procedure, so the writer puts the row into tFactor itself. What makes
// an invoice complete must therefore happen for a plain table insert as well: the status, the
// lines and the totals, with a typed status above temporary refused.
void TestStoreInvoices::newInvoicePastItsProcedure()
{
    QFETCH(QString, status);
    QFETCH(bool, accepted);
    Database &db = m_db->main();
    const QVariant receipt = addReceipt(++m_serial, m_party, {{1, "3"}, {1, "2"}});
    QVariantMap header = newHeader(receipt);
    // A total the lines cannot back up, since they have no price yet. It must end as zero,
    // computed from the lines, and not be kept as typed.
    header.insert(QStringLiteral("Price"), dec("980000"));
    if (!status.isEmpty())
        header.insert(QStringLiteral("Res4f"), status);
    actAs(104);
    const auto r = rowkit::RowWriter::insert(
        db, {QStringLiteral("tFactor"), QStringLiteral("FactorSN"), {}, {}, {}, kFraction}, header);
    QCOMPARE(r.ok, accepted);
    if (!accepted) {
        // A refused insert has to leave no header, or the receipt would count as taken.
        QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM tFactor WHERE SanadId = ?"), {receipt}).toInt(), 0);
        return;
    }
    // What the insert procedure gives a new invoice: temporary, the
    // receipt's rows as its lines, the totals of its lines.
    const Key key = Key::fromVariant(r.key).value();
    QCOMPARE(db.scalar(QStringLiteral("SELECT Res4f FROM tFactor WHERE FactorSN = ?"), {r.key}).toString(),
             QStringLiteral("1"));
    // Both receipt rows are of goods 1, and two lines are expected: rows of the same goods are not
    // merged.
    QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM tFactorHa WHERE FactorID = ?"), {r.key}).toInt(), 2);
    QCOMPARE(
        Decimal::fromVariantOrZero(db.scalar(QStringLiteral("SELECT Price FROM tFactor WHERE FactorSN = ?"), {r.key})),
        Decimal());
    QCOMPARE(totalsRefusal(db, key).has_value(), true); // not priced yet
    // The second argument is the status the caller believes the invoice has. Pricing fills the
    // lines and recomputes the header, after which totalsRefusal has nothing left to object to.
    QVERIFY(Procedures::callPositional(db, QStringLiteral("SP_MakeFactorRial_II"), {r.key, 1}).ok);
    QCOMPARE(totalsRefusal(db, key), std::optional<QString>());
}

// Among the lists open on the day and valid for the store, the one that began later wins. For
// goods 1 on day 100 both the national list (from day 1, 1000) and the store's (from day 50, 900)
// are open, so 900 is taken; on day 20 only the national one is.
void TestStoreInvoices::listTaken_data()
{
    QTest::addColumn<int>("goods");
    QTest::addColumn<QString>("store");
    QTest::addColumn<int>("dayOfYear");
    QTest::addColumn<int>("fee"); // 0: unpriced
    QTest::newRow("the store's list, later than the national one") << 1 << kStore << 100 << 900;
    QTest::newRow("before the store's list begins: the national one") << 1 << kStore << 20 << 1000;
    QTest::newRow("another store: the national list") << 1 << kOtherStore << 100 << 1000;
    QTest::newRow("a temporary and a production list never") << 2 << kStore << 100 << 0;
    QTest::newRow("only in an expired list") << 3 << kStore << 100 << 0;
    QTest::newRow("only in the other store's list") << 4 << kStore << 100 << 0;
    QTest::newRow("the other store's own list") << 4 << kOtherStore << 100 << 4400;
}

// A fee of zero in the table means that no row may be found at all, which differs from a row with
// price zero.
void TestStoreInvoices::listTaken()
{
    QFETCH(int, goods);
    QFETCH(QString, store);
    QFETCH(int, dayOfYear);
    QFETCH(int, fee);
    const auto row = suppliers::pricelists::storeRowInForce(m_db->main(), Key::fromVariant(m_supplier).value(),
                                                            Key::parse(QStringLiteral("%1.999").arg(goods)).value(),
                                                            day(dayOfYear), Key::parse(store).value());
    QCOMPARE(row.has_value(), fee > 0);
    if (row)
        QCOMPARE(row->prices.price, Decimal::fromWhole(fee));
}

// A newer list replaces an older one as a whole. On day 100 goods 3 is still in the first list,
// whose dates still run, yet it has no price, because the list from day 60 does not name it;
// filling gaps from the older list would wrongly give 300.
void TestStoreInvoices::supersededListNeverPrices_data()
{
    QTest::addColumn<int>("goods");
    QTest::addColumn<int>("dayOfYear");
    QTest::addColumn<int>("fee"); // 0: unpriced
    QTest::newRow("before the new list: the old one") << 3 << 30 << 300;
    QTest::newRow("a goods the new list dropped: no price") << 3 << 100 << 0;
    QTest::newRow("a goods the new list kept: its new price") << 1 << 100 << 550;
}

void TestStoreInvoices::supersededListNeverPrices()
{
    // A third supplier's two national lists, both running to the year's end:
    // from day 1 goods 1 at 500 and 3 at 300; from day 60 goods 1 at 550
    // only.
    QFETCH(int, goods);
    QFETCH(int, dayOfYear);
    QFETCH(int, fee);
    Database &db = m_db->main();
    const QVariant supplier = kv(u"903.999");
    // The function runs once per data row on the same database, so the supplier and the lists are
    // stored by the first run only and found by the others. Inserting them again would repeat the
    // same keys.
    if (db.scalar(QStringLiteral("SELECT COUNT(*) FROM tPeymankar WHERE PeymankarSN = ?"), {supplier}).toInt() == 0) {
        // Priced by its lists only: no party (a party belongs to one supplier).
        db.exec(QStringLiteral(
                    "INSERT INTO tPeymankar (PeymankarSN, PeymankarNo, Sharh) VALUES (?, 9903, 'تامين كننده سوم')"),
                {supplier});
        const QString yearEnd = jalali::compose8(m_year, 12, jalali::monthLength(m_year, 12));
        // A separate helper is needed because addList writes for m_supplier only. Status 2, no
        // production and the national limit 1.101 are fixed in the statement, so nothing but the
        // dates and the rows tells the two lists apart.
        const auto list = [&](int serial, int from, const QList<std::pair<int, int>> &rows) {
            db.exec(
                QStringLiteral(
                    "INSERT INTO tGharardad (GharardadSN, GharardadNO, TarafeGharardadID, AzDate, TaDate, LimitId, Vaziyat,"
                    " IsProduction) VALUES (?, ?, ?, ?, ?, 1.101, 2, 0)"),
                {kv(QStringLiteral("%1.999").arg(serial)), 99000000 + serial, supplier, day(from), yearEnd});
            for (const auto &[g, price] : rows)
                db.exec(QStringLiteral(
                            "INSERT INTO tGharardadHa (GharardadHaSN, GharardadId, KalaID, Price) VALUES (?, ?, ?, ?)"),
                        {kv(QStringLiteral("%1.999").arg(serial * 10 + g)), kv(QStringLiteral("%1.999").arg(serial)),
                         kv(QStringLiteral("%1.999").arg(g)), price});
        };
        list(97, 1, {{1, 500}, {3, 300}});
        list(98, 60, {{1, 550}});
    }
    const auto row = suppliers::pricelists::storeRowInForce(db, Key::fromVariant(supplier).value(),
                                                            Key::parse(QStringLiteral("%1.999").arg(goods)).value(),
                                                            day(dayOfYear), Key::parse(kStore).value());
    QCOMPARE(row.has_value(), fee > 0);
    if (row)
        QCOMPARE(row->prices.price, Decimal::fromWhole(fee));
}

// Follows pricing through each amount of a line and of the header, with three kinds of line:
// discount and tax by percentage, both as fixed amounts per unit, and goods without a price. The
// prices have four decimals, so a change in rounding shows.
void TestStoreInvoices::pricingAmounts()
{
    Database &db = m_db->main();
    const QString yearEnd = jalali::compose8(m_year, 12, jalali::monthLength(m_year, 12));
    // A second supplier's list, so that the fixture's other lists do not
    // meet it: 10 percent discount and 9 percent tax on goods 1, a fixed
    // discount and tax on goods 2; goods 3 is missing.
    const QVariant list = kv(u"95.999");
    db.exec(QStringLiteral(
                "INSERT INTO tGharardad (GharardadSN, GharardadNO, TarafeGharardadID, AzDate, TaDate, LimitId, Vaziyat)"
                " VALUES (?, 99000095, ?, ?, ?, 1.101, 2)"),
            {list, m_otherSupplier, day(1), yearEnd});
    // The tax is 9 percent of the full price 1000, that is 90 per unit, and not of the 900 left
    // after the discount, as the expected 270 for three units shows.
    db.exec(QStringLiteral(
                "INSERT INTO tGharardadHa (GharardadHaSN, GharardadId, KalaID, Price, DiscountPercent, VatPercent)"
                " VALUES (951.999, ?, 1.999, 1000, 10, 9)"),
            {list});
    db.exec(QStringLiteral("INSERT INTO tGharardadHa (GharardadHaSN, GharardadId, KalaID, Price, Discount, Vat)"
                           " VALUES (952.999, ?, 2.999, 333.3333, 3.3333, 30)"),
            {list});
    // The receipt is of the other party, to match the supplier whose list was just stored.
    const QVariant receipt = addReceipt(++m_serial, m_otherParty, {{1, "3"}, {2, "2"}, {3, "7"}});
    const QVariant invoice = addInvoice(++m_serial, receipt, 1);
    // addInvoice writes m_supplier and no whole discount, so both are set here before the lines
    // are priced.
    db.exec(QStringLiteral("UPDATE tFactor SET SaderKonandehID = ?, vDiscount = 100 WHERE FactorSN = ?"),
            {m_otherSupplier, invoice});
    // The lines are written by the same function for all tests that store their header directly.
    // The user and the date are passed in, as there is no session involved in this call.
    writeReceiptLines(db, Key::fromVariant(invoice).value(), Key::fromVariant(receipt).value(), kFraction, 104,
                      m_today);
    actAs(104);
    const ProcedureResult r = Procedures::callPositional(db, QStringLiteral("SP_MakeFactorRial_II"), {invoice, 1});
    QVERIFY2(r.ok, qPrintable(r.error));
    // Pricing succeeds although goods 3 has no price. It reports the line left out through this
    // output and does not refuse the whole invoice.
    QVERIFY(r.output(u"Unpriced").toString().contains(u'3'));
    const RecordSet lines =
        db.query(QStringLiteral("SELECT Row, Fee, DisCount, vDisCount, Vat, GharardadHaId FROM tFactorHa"
                                " WHERE FactorID = ? ORDER BY Row"),
                 {invoice});
    // Goods 1: 3 x 1000, discount 3 x 100, tax 3 x 90: net 2970.
    // Goods 2: 2 x 333.3333, discount 6.6666, tax 60: net 720.0000.
    // The whole discount 100 by the nets 2970 : 720, the rest on the last.
    const struct {
        const char *fee, *discount, *share, *vat;
        bool priced;
    } expected[] = {{"1000", "300", "80.4878", "270", true},
                    {"333.3333", "6.6666", "19.5122", "60", true},
                    {"0", "0", "0", "0", false}};
    // The share of the first line is 100 * 2970 / 3690 = 80.48780, cut to 80.4878, and the second
    // takes the remaining 19.5122. The unpriced third line has a net of zero and gets no share, so
    // the rest goes to the last line that has a net, not simply to the last line.
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(lines.decimal(i, u"Fee"), d(expected[i].fee));
        QCOMPARE(lines.decimal(i, u"DisCount"), d(expected[i].discount));
        QCOMPARE(lines.decimal(i, u"vDisCount"), d(expected[i].share));
        QCOMPARE(lines.decimal(i, u"Vat"), d(expected[i].vat));
        QCOMPARE(!lines.value(i, u"GharardadHaId").isNull(), expected[i].priced);
    }
    const RecordSet head =
        db.query(QStringLiteral("SELECT TotalPrice, Discount, Vat, Price FROM tFactor WHERE FactorSN = ?"), {invoice});
    // The header's Discount is the sum of the line discounts alone. The whole discount shows only
    // in the price: 3666.6666 - 306.6666 + 330 - 100 = 3590.
    QCOMPARE(head.decimal(0, u"TotalPrice"), d("3666.6666"));
    QCOMPARE(head.decimal(0, u"Discount"), d("306.6666"));
    QCOMPARE(head.decimal(0, u"Vat"), d("330"));
    QCOMPARE(head.decimal(0, u"Price"), d("3590"));
    const LineSums s = sums(db, Key::fromVariant(invoice).value());
    QCOMPARE(s.gross, d("3666.6666"));
    QCOMPARE(s.discount, d("306.6666"));
    QCOMPARE(s.vat, d("330"));
    // A final invoice is not priced again here.
    db.exec(QStringLiteral("UPDATE tFactor SET Res4f = '2' WHERE FactorSN = ?"), {invoice});
    QVERIFY(!Procedures::callPositional(db, QStringLiteral("SP_MakeFactorRial_II"), {invoice, 2}).ok);
}

// The same call is made first by user 107, who has no rights on the lines, and then by 104. The
// refused call comes first, because after the successful one there would be no lines left to
// protect.
void TestStoreInvoices::deleteAll()
{
    Database &db = m_db->main();
    const QVariant receipt = addReceipt(++m_serial, m_party, {{1, "3"}, {2, "2"}});
    const QVariant invoice = addInvoice(++m_serial, receipt, 1);
    writeReceiptLines(db, Key::fromVariant(invoice).value(), Key::fromVariant(receipt).value(), kFraction, 104,
                      m_today);
    // Gives the header totals that must disappear, so that the zero checked at the end is the
    // result of a recomputation and not the value the header started with.
    db.exec(QStringLiteral("UPDATE tFactor SET TotalPrice = 500, Price = 450 WHERE FactorSN = ?"), {invoice});
    actAs(107);
    QVERIFY(!Procedures::callPositional(db, QStringLiteral("SP_tFactorHa_DeleteAll"), {invoice}).ok);
    actAs(104);
    const ProcedureResult r = Procedures::callPositional(db, QStringLiteral("SP_tFactorHa_DeleteAll"), {invoice});
    QVERIFY2(r.ok, qPrintable(r.error));
    QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM tFactorHa WHERE FactorID = ?"), {invoice}).toInt(), 0);
    // With no lines the sums have to come back as zeros and not as nulls, since the header's
    // totals are made from them.
    const LineSums s = sums(db, Key::fromVariant(invoice).value());
    QVERIFY(s.gross.isZero() && s.discount.isZero() && s.vat.isZero() && s.supplier.isZero());
    QVERIFY(
        Decimal::fromVariantOrZero(db.scalar(QStringLiteral("SELECT Price FROM tFactor WHERE FactorSN = ?"), {invoice}))
            .isZero());
}

// Expected texts read header mask/lines mask, then the commands switched on. In the masks 1 is
// insert, 2 update and 8 view, and 15 is everything, so "1/8" means new headers may be entered and
// lines only looked at.
void TestStoreInvoices::enabling_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<int>("linesMask");
    QTest::addColumn<int>("editTax");
    QTest::addColumn<int>("editFinal");
    QTest::addColumn<int>("voidMask");
    QTest::addColumn<bool>("superUser");
    QTest::addColumn<QString>("expected"); // header/lines masks and the commands on
    QTest::newRow("temporary with line rights") << 1 << 15 << 0 << 0 << 0 << false << "15/15 deleteAll pricing final";
    // Without rights on the lines the commands that work on them, delete all, pricing and final,
    // are off too, although the header stays fully open.
    QTest::newRow("temporary without line rights") << 1 << 0 << 0 << 0 << 0 << false << "15/0";
    // On a temporary invoice the view bit of CanEditTax is enough for the tax frame. Once final,
    // more is needed: mask 15 opens it and mask 9 does not.
    QTest::newRow("temporary, tax editor with view")
        << 1 << 15 << 8 << 0 << 0 << false << "15/15 deleteAll pricing final tax";
    QTest::newRow("final: insert only, lines viewed") << 2 << 15 << 0 << 0 << 0 << false << "1/8 approve";
    QTest::newRow("final: tax editor updates lines") << 2 << 15 << 15 << 0 << 8 << false << "1/2 approve void tax";
    // 9 is view plus insert. The update bit 2 is missing, so the lines stay view only and the tax
    // frame closed.
    QTest::newRow("final: mask 9 on CanEditTax is not enough") << 2 << 15 << 9 << 0 << 0 << false << "1/8 approve";
    // The header mask becomes 3, insert and update, from CanEditFinalFactor; the lines are not
    // affected by that right.
    QTest::newRow("final: CanEditFinalFactor opens the header") << 2 << 15 << 0 << 3 << 0 << false << "3/8 approve";
    QTest::newRow("final: the super user voids") << 2 << 15 << 0 << 0 << 0 << true << "1/8 approve void";
    QTest::newRow("approved: no second approval") << 3 << 15 << 0 << 0 << 15 << false << "1/8 void";
    // Here and in the next row all the rights are granted and the user is the super user, to show
    // that status 4 and status 0 close the commands whoever asks.
    QTest::newRow("document issued") << 4 << 15 << 15 << 15 << 15 << true << "1/8";
    QTest::newRow("void") << 0 << 15 << 15 << 15 << 15 << true << "1/8";
}

// Header and approval rights are fixed at 15 and 8, so the table varies only the other masks. The
// names are joined in the order of the list below, and the expected texts have to follow that
// order.
void TestStoreInvoices::enabling()
{
    QFETCH(int, status);
    QFETCH(int, linesMask);
    QFETCH(int, editTax);
    QFETCH(int, editFinal);
    QFETCH(int, voidMask);
    QFETCH(bool, superUser);
    QFETCH(QString, expected);
    Masks m;
    m.factor = 15;
    m.lines = m.rejects = linesMask;
    m.editTax = editTax;
    m.editFinal = editFinal;
    m.approve = 8;
    m.voidCommand = voidMask;
    m.superUser = superUser;
    const Enabling e = enablingFor(status, m);
    QStringList got{QStringLiteral("%1/%2").arg(e.headerMask).arg(e.linesMask)};
    for (const auto &[on, name] :
         {std::pair{e.deleteAll, "deleteAll"}, std::pair{e.pricing, "pricing"}, std::pair{e.makeFinal, "final"},
          std::pair{e.approve, "approve"}, std::pair{e.voidCommand, "void"}, std::pair{e.taxFrame, "tax"}})
        if (on)
            got << QString::fromLatin1(name);
    QCOMPARE(got.join(u' '), expected);
    // Lines and returns were given the same rights, so the status must narrow both in the same
    // way.
    QCOMPARE(e.rejectsMask, e.linesMask);
}

// The commands that need the invoice's date or the rights on changes, re-pricing and the document.
// Local sending is always written out, as 0 or 1, because it does not depend on the same right as
// the other sending.
void TestStoreInvoices::enablingCommands_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<int>("changes");
    QTest::addColumn<int>("reRial");
    QTest::addColumn<int>("sanad");
    QTest::addColumn<QString>("date");
    QTest::addColumn<QString>("expected");
    QTest::newRow("temporary: none") << 1 << 15 << 15 << 15 << "14050101"
                                     << "localSend:0";
    QTest::newRow("final: back and re-pricing with mask 15, viewing") << 2 << 15 << 15 << 15 << "13900701"
                                                                      << "back rePricing view localSend:0";
    // 13900631 is itself excluded: the date has to be later, as in the row above with 13900701.
    // The document right is zero here, which is why "view" is missing as well.
    QTest::newRow("final: re-pricing needs a date after 13900631") << 2 << 15 << 15 << 0 << "13900631"
                                                                   << "back localSend:0";
    // Anything short of the full mask 15 counts as no right for these commands, even 14.
    QTest::newRow("final: masks below 15 open neither") << 2 << 14 << 8 << 8 << "14050101"
                                                        << "localSend:0";
    QTest::newRow("approved: both sendings") << 3 << 15 << 15 << 15 << "14050101"
                                             << "send view localSend:1";
    // Shows that local sending follows the status alone: all three masks are zero and it is still
    // on.
    QTest::newRow("approved: local sending without cmdSanad") << 3 << 0 << 0 << 0 << "14050101"
                                                              << "localSend:1";
    QTest::newRow("issued: sent again is for the register to refuse") << 4 << 15 << 15 << 15 << "14050101"
                                                                      << "send view localSend:1";
    QTest::newRow("void: looked at, not sent") << 0 << 15 << 15 << 15 << "14050101"
                                               << "view localSend:0";
}

// The masks not set here keep the defaults of Masks, and only the commands named in the loop are
// compared, so a row says nothing about the others.
void TestStoreInvoices::enablingCommands()
{
    QFETCH(int, status);
    QFETCH(int, changes);
    QFETCH(int, reRial);
    QFETCH(int, sanad);
    QFETCH(QString, date);
    QFETCH(QString, expected);
    Masks m;
    m.factor = m.lines = 15;
    m.changes = changes;
    m.reRial = reRial;
    m.sanad = sanad;
    const Enabling e = enablingFor(status, m, date);
    QStringList got;
    for (const auto &[on, name] : {std::pair{e.backToTemporary, "back"}, std::pair{e.rePricing, "rePricing"},
                                   std::pair{e.send, "send"}, std::pair{e.viewDocument, "view"}})
        if (on)
            got << QString::fromLatin1(name);
    got << QStringLiteral("localSend:%1").arg(int(e.localSend));
    QCOMPARE(got.join(u' '), expected);
}

// Each row names a procedure, the stored status and the status expected afterwards. If the two are
// equal the command must be refused, so no row can describe a command that succeeds and leaves the
// status as it was.
void TestStoreInvoices::statusCommands_data()
{
    QTest::addColumn<QString>("procedure");
    QTest::addColumn<int>("status");
    QTest::addColumn<bool>("cashPaid");
    QTest::addColumn<int>("user");
    QTest::addColumn<QString>("setup"); // lines (or none), stale, cheque, voidCheque, authorisation, noFund, payRequest
    QTest::addColumn<int>("after");     // the stored status afterwards; refused when it is `status`
    const QString final = QStringLiteral("SP_MakeFactorFinal"), send = QStringLiteral("SP_MakeFactorFinalSendFund"),
                  approve = QStringLiteral("SP_MakeFactorTaeed"), voidIt = QStringLiteral("SP_MakeFactorEbtal"),
                  back = QStringLiteral("SP_SetFactorChanges");
    QTest::newRow("final") << final << 1 << false << 104 << "lines" << 2;
    QTest::newRow("final without lines") << final << 1 << false << 104 << "none" << 1;
    QTest::newRow("final from a stale status") << final << 1 << false << 104 << "stale" << 1;
    QTest::newRow("final without rights on the lines") << final << 1 << false << 107 << "lines" << 1;
    // The rights are in order, since the same user succeeds in the next row. The refusal comes
    // from the mode: a cash-paid invoice becomes final only through the procedure that also makes
    // the payment request.
    QTest::newRow("cash-paid final goes through the payment system") << final << 1 << true << 106 << "lines" << 1;
    QTest::newRow("cash-paid final, sent for payment") << send << 1 << true << 106 << "lines" << 2;
    QTest::newRow("cash-paid final without a holder") << send << 1 << true << 106 << "noFund" << 1;
    QTest::newRow("approval") << approve << 2 << false << 106 << "lines" << 3;
    QTest::newRow("approval without cmdTaeedFactor") << approve << 2 << false << 104 << "lines" << 2;
    QTest::newRow("approval of an approved invoice") << approve << 3 << false << 106 << "lines" << 3;
    QTest::newRow("void by cmdEbtal") << voidIt << 3 << false << 106 << "lines" << 0;
    // User 55 voids as the super user. The row after next to it, with user 104, shows the same
    // status refused for someone with neither cmdEbtal nor that standing.
    QTest::newRow("void by the super user") << voidIt << 2 << false << 55 << "lines" << 0;
    QTest::newRow("void without cmdEbtal") << voidIt << 2 << false << 104 << "lines" << 2;
    QTest::newRow("void without lines") << voidIt << 2 << false << 106 << "none" << 2;
    // A live cheque request holds the invoice; the next row has the same request in its void state
    // and the invoice can be voided.
    QTest::newRow("void while a cheque request pays it") << voidIt << 2 << false << 106 << "cheque" << 2;
    QTest::newRow("void once that cheque request is void") << voidIt << 2 << false << 106 << "voidCheque" << 0;
    QTest::newRow("void cancels the payment request") << voidIt << 2 << true << 106 << "payRequest" << 0;
    QTest::newRow("back to temporary with a final authorisation") << back << 2 << true << 106 << "authorisation" << 1;
    QTest::newRow("back to temporary without one") << back << 2 << false << 106 << "lines" << 2;
    QTest::newRow("back to temporary without mask 15") << back << 2 << false << 104 << "authorisation" << 2;
    // The setup combines both words, so the authorisation is present and the cheque request is
    // what refuses.
    QTest::newRow("back to temporary while a cheque request pays it")
        << back << 2 << false << 106 << "cheque+authorisation" << 2;
    QTest::newRow("back to temporary of an approved invoice") << back << 3 << false << 106 << "authorisation" << 3;
}

// The setup words are looked for inside the text, so they can be combined. After the call the test
// checks the result, the stored status, who changed it and the payment requests, for accepted and
// refused commands alike.
void TestStoreInvoices::statusCommands()
{
    QFETCH(QString, procedure);
    QFETCH(int, status);
    QFETCH(bool, cashPaid);
    QFETCH(int, user);
    QFETCH(QString, setup);
    QFETCH(int, after);
    Database &db = m_db->main();
    const QVariant receipt = addReceipt(++m_serial, m_party, {{1, "3"}});
    const QVariant invoice = addInvoice(++m_serial, receipt, status, cashPaid ? kv(u"2.842") : kv(u"1.842"));
    if (setup != u"none") {
        // 3 of goods 1 at 1000 of the national list: 3000.
        writeReceiptLines(db, Key::fromVariant(invoice).value(), Key::fromVariant(receipt).value(), kFraction, 104,
                          m_today);
        price(db, Key::fromVariant(invoice).value());
    }
    // Done after the lines are written and priced, so the missing fund is the only difference from
    // the accepted cash-paid case.
    if (setup == u"noFund")
        db.exec(QStringLiteral("UPDATE tFactor SET FundId = NULL WHERE FactorSN = ?"), {invoice});
    // The authorisation reuses the invoice's key as its own. Its status 2 is the final one, which
    // the back command asks for.
    if (setup.contains(u"authorisation"))
        db.exec(QStringLiteral(
                    "INSERT INTO tFactorChanges (FactorChangeId, KelvandarId, PeymankarId, FactorId, Date, Status)"
                    " VALUES (?, ?, ?, ?, ?, 2)"),
                {invoice, kv(kStore), m_supplier, invoice, m_today});
    // The leading letter is left out on purpose of the match: the comparison is case sensitive,
    // and "heque" is found in both "cheque" and "voidCheque".
    if (setup.contains(u"heque")) {
        // Status 6 stands for a void request and 2 for one in force. The line stored next links
        // the request to the invoice with the amount 3000.
        db.exec(
            QStringLiteral(
                "INSERT INTO tDarkhastCheck (DarkhastCheckSN, DarkhastCheckNO, DarkhastCheckDate, Vaziyat) VALUES (?, ?, '14050101', ?)"),
            {invoice, QString::number(m_serial), setup == u"voidCheque" ? 6 : 2});
        db.exec(
            QStringLiteral(
                "INSERT INTO tDarkhastCheckHa (DarkhastCheckHaSN, DarkhastCheckID, FactorID, Mablagh) VALUES (?, ?, ?, 3000)"),
            {invoice, invoice, invoice});
    }
    if (setup == u"payRequest")
        db.exec(
            QStringLiteral(
                "INSERT INTO SornikaFinanceDataBase.FundPayRequest (FactorSN, RequestNo, FundID, Amount, RequestDate,"
                " UserID) VALUES (?, 1, 2.101, 3000, ?, 106)"),
            {invoice, m_today});
    actAs(user);
    // The status the screen showed is sent with the command. In the stale case it is one higher
    // than the stored one, so the command must notice that the invoice is not in the state its
    // user saw.
    const int shown = setup == u"stale" ? status + 1 : status;
    const ProcedureResult r =
        Procedures::call(db, procedure, {{QStringLiteral("FactorSN"), invoice}, {QStringLiteral("Vaziyat"), shown}});
    QCOMPARE(r.ok, after != status);
    if (!r.ok)
        QVERIFY(!r.error.isEmpty());
    QCOMPARE(db.scalar(QStringLiteral("SELECT Res4f FROM tFactor WHERE FactorSN = ?"), {invoice}).toString(),
             QString::number(after));
    // An accepted command also stamps its user as the last one to change the header.
    if (r.ok)
        QCOMPARE(db.scalar(QStringLiteral("SELECT UUserid FROM tFactor WHERE FactorSN = ?"), {invoice}).toInt(), user);
    // A live payment request while the invoice stays final by the payment
    // system; none once it is void or temporary again.
    const int live =
        db.scalar(QStringLiteral("SELECT COUNT(*) FROM SornikaFinanceDataBase.FundPayRequest WHERE FactorSN = ?"
                                 " AND Canceled = 0 AND Amount = 3000 AND FundID = 2.101"),
                  {invoice})
            .toInt();
    // The whole condition decides between 1 and 0, as ?: binds looser than ||. A live request of
    // 3000 is expected after a successful sending, or where one was set up and the command was
    // refused.
    QCOMPARE(live, (procedure == u"SP_MakeFactorFinalSendFund" && r.ok) || (setup == u"payRequest" && !r.ok) ? 1 : 0);
}

// The spread for the first row: nets 3000 and 900 give 12500 * 3000 / 3900 = 9615.3846 for the
// first line and the rest, 2884.6154, for the second. The payable is 3900 + 12500 = 16400.
void TestStoreInvoices::taxSpread_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<int>("user");
    QTest::addColumn<QString>("amount");
    QTest::addColumn<QStringList>("expected"); // the lines' Vat, the header's Vat and Price; empty: refused
    // Lines of 3 x 1000 and 1 x 1000 less a discount of 100: nets 3000 and 900.
    QTest::newRow("spread by the nets") << 2 << 106 << "12500"
                                        << QStringList{"9615.3846", "2884.6154", "12500", "16400"};
    QTest::newRow("zero") << 1 << 106 << "0" << QStringList{"0", "0", "0", "3900"};
    QTest::newRow("not a number") << 2 << 106 << "12a" << QStringList{};
    QTest::newRow("negative") << 2 << 106 << "-1" << QStringList{};
    QTest::newRow("mask 9 on CanEditTax") << 2 << 104 << "12500" << QStringList{};
    QTest::newRow("document issued") << 4 << 106 << "12500" << QStringList{};
}

// The amounts are set by SQL in place of pricing, so goods 2, which has no price at this supplier,
// can be used. The lines start with a tax of 7 each, which must be replaced and must not count in
// the weights.
void TestStoreInvoices::taxSpread()
{
    QFETCH(int, status);
    QFETCH(int, user);
    QFETCH(QString, amount);
    QFETCH(QStringList, expected);
    Database &db = m_db->main();
    const QVariant receipt = addReceipt(++m_serial, m_party, {{1, "3"}, {2, "1"}});
    const QVariant invoice = addInvoice(++m_serial, receipt, status);
    writeReceiptLines(db, Key::fromVariant(invoice).value(), Key::fromVariant(receipt).value(), kFraction, 104,
                      m_today);
    db.exec(QStringLiteral(
                "UPDATE tFactorHa SET Fee = 1000, GheymateVahed = Tedad * 1000, DisCount = 0, vDisCount = 0, Vat = 7"
                " WHERE FactorID = ?"),
            {invoice});
    db.exec(QStringLiteral("UPDATE tFactorHa SET DisCount = 100 WHERE FactorID = ? AND Row = 2"), {invoice});
    // 14 agrees with the two line taxes, but the price of 1 is deliberately wrong: an accepted
    // call has to recompute it, and a refused one has to leave it at 1.
    db.exec(QStringLiteral("UPDATE tFactor SET Vat = 14, Price = 1 WHERE FactorSN = ?"), {invoice});
    actAs(user);
    // The amount travels as text, as it was typed, so the procedure itself has to turn down "12a".
    const ProcedureResult r = Procedures::call(db, QStringLiteral("usp_k_tfactorhaEditVat"),
                                               {{QStringLiteral("FactorSN"), invoice},
                                                {QStringLiteral("Amount"), amount},
                                                {QStringLiteral("Vaziyat"), status}});
    QCOMPARE(r.ok, !expected.isEmpty());
    QStringList got;
    const RecordSet lines =
        db.query(QStringLiteral("SELECT Vat FROM tFactorHa WHERE FactorID = ? ORDER BY Row"), {invoice});
    for (int i = 0; i < lines.rowCount(); ++i)
        got << lines.decimal(i, u"Vat").toString();
    const RecordSet header = db.query(QStringLiteral("SELECT Vat, Price FROM tFactor WHERE FactorSN = ?"), {invoice});
    got << header.decimal(0, u"Vat").toString() << header.decimal(0, u"Price").toString();
    // A refusal leaves the lines and the header as they were.
    const QStringList unchanged{"7", "7", "14", "1"};
    // Both lines and header are compared in one list, which would also show a refusal that came
    // after some rows had been written.
    QCOMPARE(got, expected.isEmpty() ? unchanged : expected);
}

// The tax and the whole-invoice discount are spread over the lines by their
// nets: no line is given a share below zero, whether its net is below zero
// or the rounding of many small shares would leave the last one short.
void TestStoreInvoices::sharesKeepTheSign_data()
{
    // The amount and the weights are texts, and so are the shares, which have four decimals at
    // most.
    QTest::addColumn<QString>("amount");
    QTest::addColumn<QStringList>("weights");
    QTest::addColumn<QStringList>("shares");
    QTest::newRow("by weight, the last takes the rest")
        << "100" << QStringList{"1", "1", "1"} << QStringList{"33.3333", "33.3333", "33.3334"};
    // The negative weight counts as zero and is left out of the sum too: 100 * 300 / 400 = 75 and
    // 100 * 100 / 400 = 25.
    QTest::newRow("a line of less than nothing bears none")
        << "100" << QStringList{"300", "-50", "100"} << QStringList{"75", "0", "25"};
    QTest::newRow("small shares are cut, never rounded up")
        << "0.0003" << QStringList{"1", "1", "1", "1", "1"} << QStringList{"0", "0", "0", "0", "0.0003"};
    // With a weight sum of zero there is nothing to divide by, and the amount still has to land
    // somewhere for the shares to add up to it.
    QTest::newRow("nothing to weigh: all on the last") << "10" << QStringList{"0", "0"} << QStringList{"0", "10"};
}

// Shares are compared as text, so the way Decimal prints them, "75" without trailing zeros, is
// part of what is expected.
void TestStoreInvoices::sharesKeepTheSign()
{
    QFETCH(QString, amount);
    QFETCH(QStringList, weights);
    QFETCH(QStringList, shares);
    QList<Decimal> w;
    for (const QString &x : weights)
        w << *Decimal::parse(x);
    QStringList got;
    for (const Decimal &share : invoices::spreadByWeights(*Decimal::parse(amount), w))
        got << share.toString();
    QCOMPARE(got, shares);
}

// The header follows from the line: in the first row its tax is 7 + 50 = 57 and its price 3000 +
// 900 + 57 = 3957. An empty list means the write is refused.
void TestStoreInvoices::lineTaxFollowedByHeader_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<int>("user");
    QTest::addColumn<QString>("vat");          // the second line's tax, written in its grid
    QTest::addColumn<QStringList>("expected"); // the header's Vat and Price; empty: refused
    // Lines of 3 x 1000 and 1 x 1000 less a discount of 100, each with a
    // tax of 7; the header's amounts stale.
    QTest::newRow("final, by the tax editor") << 2 << 106 << "50" << QStringList{"57", "3957"};
    QTest::newRow("approved, tax taken off") << 3 << 106 << "0" << QStringList{"7", "3907"};
    QTest::newRow("temporary, by the buyer") << 1 << 104 << "20.5" << QStringList{"27.5", "3927.5"};
    // User 104 may write the tax while the invoice is temporary, as the row above shows, but on a
    // final one the right CanEditTax is needed, of which this user has only mask 9.
    QTest::newRow("final, without the tax right") << 2 << 104 << "50" << QStringList{};
    // As the tax statement refuses a negative amount, so does the line.
    QTest::newRow("temporary, a negative tax by the buyer") << 1 << 104 << "-20000" << QStringList{};
    // The smallest amount below zero, by a user who may change the tax of a final invoice, so the
    // sign is the only reason for the refusal.
    QTest::newRow("final, a negative tax by the tax editor") << 2 << 106 << "-0.0001" << QStringList{};
}

// Writes one line through the row writer, as a grid does, and then reads the header, which nobody
// wrote directly.
void TestStoreInvoices::lineTaxFollowedByHeader()
{
    QFETCH(int, status);
    QFETCH(int, user);
    QFETCH(QString, vat);
    QFETCH(QStringList, expected);
    Database &db = m_db->main();
    const QVariant receipt = addReceipt(++m_serial, m_party, {{1, "3"}, {2, "1"}});
    const QVariant invoice = addInvoice(++m_serial, receipt, status);
    writeReceiptLines(db, Key::fromVariant(invoice).value(), Key::fromVariant(receipt).value(), kFraction, 104,
                      m_today);
    db.exec(QStringLiteral(
                "UPDATE tFactorHa SET Fee = 1000, GheymateVahed = Tedad * 1000, DisCount = 0, vDisCount = 0, Vat = 7"
                " WHERE FactorID = ?"),
            {invoice});
    db.exec(QStringLiteral("UPDATE tFactorHa SET DisCount = 100 WHERE FactorID = ? AND Row = 2"), {invoice});
    // Neither amount fits the lines, so any expected total can only come from a recomputation
    // after the line was written.
    db.exec(QStringLiteral("UPDATE tFactor SET Vat = 1, Price = 1 WHERE FactorSN = ?"), {invoice});
    const QVariant line =
        db.scalar(QStringLiteral("SELECT FactorHaSN FROM tFactorHa WHERE FactorID = ? AND Row = 2"), {invoice});
    actAs(user);
    // The second map holds the value the grid had read, 7, beside the new one. It has to match
    // what was stored above for the write to describe a real edit.
    const rowkit::RowWriter::Result r = rowkit::RowWriter::update(
        db, kLines, line, {{QStringLiteral("Vat"), dec(qPrintable(vat))}}, {{QStringLiteral("Vat"), dec("7")}}, {});
    QCOMPARE(r.ok, !expected.isEmpty());
    // The message is the same for the buyer and the tax editor, so the sign is reported as such
    // and not as a missing right.
    if (vat.startsWith(u'-'))
        QCOMPARE(r.error, QStringLiteral("ماليات/عوارض رديف نمي تواند منفي باشد"));
    QCOMPARE(
        Decimal::fromVariantOrZero(db.scalar(QStringLiteral("SELECT Vat FROM tFactorHa WHERE FactorHaSN = ?"), {line})),
        r.ok ? *Decimal::parse(vat) : Decimal::fromWhole(7));
    const RecordSet header = db.query(QStringLiteral("SELECT Vat, Price FROM tFactor WHERE FactorSN = ?"), {invoice});
    const QStringList got{header.decimal(0, u"Vat").toString(), header.decimal(0, u"Price").toString()};
    const QStringList unchanged{"1", "1"};
    QCOMPARE(got, expected.isEmpty() ? unchanged : expected);
}

// The steps build on each other, each starting from the header the previous one left, so their
// order cannot be changed without recalculating the expected amounts.
void TestStoreInvoices::totalsFollowEveryWrite()
{
    // Two lines of goods 1 (3 and 2 at 1000 of the national list), priced;
    // then the whole discount changed and a line deleted through the data
    // views: the header's totals are the lines' each time.
    Database &db = m_db->main();
    const QVariant receipt = addReceipt(++m_serial, m_party, {{1, "3"}, {1, "2"}});
    const QVariant invoice = addInvoice(++m_serial, receipt, 1);
    const Key key = Key::fromVariant(invoice).value();
    writeReceiptLines(db, key, Key::fromVariant(receipt).value(), kFraction, 104, m_today);
    actAs(104);
    QVERIFY(Procedures::callPositional(db, QStringLiteral("SP_MakeFactorRial_II"), {invoice, 1}).ok);
    // Reads the header afresh on each call and returns total, discount, tax and price in that
    // order.
    const auto header = [&] {
        const RecordSet h = db.query(
            QStringLiteral("SELECT TotalPrice, Discount, Vat, Price FROM tFactor WHERE FactorSN = ?"), {invoice});
        return QStringList{h.decimal(0, u"TotalPrice").toString(), h.decimal(0, u"Discount").toString(),
                           h.decimal(0, u"Vat").toString(), h.decimal(0, u"Price").toString()};
    };
    // 3000 + 2000 = 5000. The extra parentheres around the list keep its commas from being taken
    // as further arguments of the macro.
    QCOMPARE(header(), (QStringList{"5000", "0", "0", "5000"}));
    // The whole discount lowers only the price, to 4500; the header's Discount stays at the sum of
    // the line discounts, here zero.
    const auto discount = rowkit::RowWriter::update(db, kHeaders, invoice, {{QStringLiteral("vDiscount"), dec("500")}},
                                                    {{QStringLiteral("vDiscount"), dec("0")}}, {});
    QVERIFY2(discount.ok, qPrintable(discount.error));
    QCOMPARE(header(), (QStringList{"5000", "0", "0", "4500"}));
    // The 500 must also reach the lines, 300 and 200 by their nets of 3000 and 2000. A header that
    // followed without them would be refused when made final.
    QCOMPARE(db.scalar(QStringLiteral("SELECT SUM(vDisCount) FROM tFactorHa WHERE FactorID = ?"), {invoice})
                 .toString()
                 .toDouble(),
             500.0);
    // Totals typed into the header are computed over from the lines.
    const auto typed = rowkit::RowWriter::update(
        db, kHeaders, invoice, {{QStringLiteral("Price"), dec("980000")}, {QStringLiteral("TotalPrice"), dec("1")}}, {},
        {});
    QVERIFY2(typed.ok, qPrintable(typed.error));
    QCOMPARE(header(), (QStringList{"5000", "0", "0", "4500"}));
    const QVariant second =
        db.scalar(QStringLiteral("SELECT FactorHaSN FROM tFactorHa WHERE FactorID = ? AND Row = 2"), {invoice});
    // Removing the line of 2000 takes its share of the discount with it, so the 500 has to be
    // spread again: 3000 - 500 = 2500.
    const auto removed = rowkit::RowWriter::remove(db, kLines, second, {});
    QVERIFY2(removed.ok, qPrintable(removed.error));
    // The whole discount now on the line left.
    QCOMPARE(header(), (QStringList{"3000", "0", "0", "2500"}));
    QCOMPARE(totalsRefusal(db, key), std::optional<QString>());
    // The proof that the automatic totals are good enough for the stricter check: the invoice
    // becomes final without being priced again.
    const ProcedureResult r = Procedures::call(db, QStringLiteral("SP_MakeFactorFinal"),
                                               {{QStringLiteral("FactorSN"), invoice}, {QStringLiteral("Vaziyat"), 1}});
    QVERIFY2(r.ok, qPrintable(r.error));
}

// Each row is a statement that breaks one agreement between header and lines after pricing has
// made them all hold, and a part of the message that names it.
void TestStoreInvoices::finalNeedsTotalsOfItsLines_data()
{
    QTest::addColumn<QString>("change");  // after pricing
    QTest::addColumn<QString>("refusal"); // part of it
    QTest::newRow("header total left stale") << "UPDATE tFactor SET Price = 265710 WHERE FactorSN = ?"
                                             << "مبالغ سرجمع فاكتور";
    // The header then says 100 while the shares on the lines still add up to zero.
    QTest::newRow("whole discount not spread") << "UPDATE tFactor SET vDiscount = 100 WHERE FactorSN = ?"
                                               << "تخفيف كلي";
    QTest::newRow("a line not priced")
        << "UPDATE tFactorHa SET Fee = NULL, GheymateVahed = NULL WHERE FactorID = ? AND Row = 2"
        << "رديف 2 فاكتور ريالي نشده است";
    QTest::newRow("a line's amount not its quantity x price")
        << "UPDATE tFactorHa SET GheymateVahed = 1 WHERE FactorID = ? AND Row = 1"
        << "مبلغ رديف 1";
}

// The change is run as plain SQL, because the row writer would bring the totals back into line or
// refuse the column. User 104 may make an invoice final, so the refusal is about the amounts.
void TestStoreInvoices::finalNeedsTotalsOfItsLines()
{
    QFETCH(QString, change);
    QFETCH(QString, refusal);
    Database &db = m_db->main();
    const QVariant receipt = addReceipt(++m_serial, m_party, {{1, "3"}, {1, "2"}});
    const QVariant invoice = addInvoice(++m_serial, receipt, 1);
    writeReceiptLines(db, Key::fromVariant(invoice).value(), Key::fromVariant(receipt).value(), kFraction, 104,
                      m_today);
    price(db, Key::fromVariant(invoice).value());
    db.exec(change, {invoice});
    actAs(104);
    const ProcedureResult r = Procedures::call(db, QStringLiteral("SP_MakeFactorFinal"),
                                               {{QStringLiteral("FactorSN"), invoice}, {QStringLiteral("Vaziyat"), 1}});
    QVERIFY(!r.ok);
    QVERIFY2(r.error.contains(refusal), qPrintable(r.error));
    QCOMPARE(db.scalar(QStringLiteral("SELECT Res4f FROM tFactor WHERE FactorSN = ?"), {invoice}).toString(),
             QStringLiteral("1"));
}

// The nets here include the tax: 3000 + 2000 + 1000 = 6000. A discount of 6000 leaves a payable of
// zero and is accepted. Taking the tax off afterwards would lower the nets to 5000, below the
// discount, and is refused; raising it to 2000 leaves 7000 - 6000 = 1000.
void TestStoreInvoices::wholeDiscountWithinItsLines_data()
{
    // An invoice of 3 and 2 of goods 1, priced, its tax set to 1000; the
    // buyer types the whole-invoice discount and makes it final; then the
    // accountant may change its tax.
    QTest::addColumn<QString>("discount");   // an amount, "nets" (what it discounts) or "nets+1"
    QTest::addColumn<QString>("taxAtFinal"); // empty: none
    QTest::addColumn<QString>("refusal");    // part of it; empty: every step accepted
    QTest::newRow("within the nets") << "1000"
                                     << ""
                                     << "";
    QTest::newRow("all of the nets") << "nets"
                                     << ""
                                     << "";
    QTest::newRow("one above the nets") << "nets+1"
                                        << ""
                                        << "تخفيف كلي فاكتور";
    QTest::newRow("ten million") << "10000000"
                                 << ""
                                 << "تخفيف كلي فاكتور";
    QTest::newRow("the tax taken off under the discount") << "nets"
                                                          << "0"
                                                          << "تخفيف كلي فاكتور";
    QTest::newRow("the tax raised") << "nets"
                                    << "2000"
                                    << "";
}

// Two users take turns, since the right to change tax is 106's while 104 enters the discount and
// makes the invoice final. The session is switched before each step, and a step left with the
// wrong user would fail for its rights.
void TestStoreInvoices::wholeDiscountWithinItsLines()
{
    QFETCH(QString, discount);
    QFETCH(QString, taxAtFinal);
    QFETCH(QString, refusal);
    Database &db = m_db->main();
    const QVariant receipt = addReceipt(++m_serial, m_party, {{1, "3"}, {1, "2"}});
    const QVariant invoice = addInvoice(++m_serial, receipt, 1);
    writeReceiptLines(db, Key::fromVariant(invoice).value(), Key::fromVariant(receipt).value(), kFraction, 104,
                      m_today);
    actAs(104);
    ProcedureResult r = Procedures::call(db, QStringLiteral("SP_MakeFactorRial_II"),
                                         {{QStringLiteral("FactorSN"), invoice}, {QStringLiteral("Vaziyat"), 1}});
    QVERIFY2(r.ok, qPrintable(r.error));
    actAs(106);
    // The status is passed in because the same command is used before and after the invoice
    // becomes final, and it must match the stored one.
    const auto tax = [&](const QString &amount, int status) {
        return Procedures::call(db, QStringLiteral("usp_k_tfactorhaEditVat"),
                                {{QStringLiteral("FactorSN"), invoice},
                                 {QStringLiteral("Amount"), amount},
                                 {QStringLiteral("UserID"), 106},
                                 {QStringLiteral("Vaziyat"), status}});
    };
    r = tax(QStringLiteral("1000"), 1);
    QVERIFY2(r.ok, qPrintable(r.error));
    // Read after the tax was set, so that the 1000 is included. "nets" in the table is this amount
    // and not a fixed number.
    const Decimal nets = Decimal::fromVariantOrZero(db.scalar(
        QStringLiteral("SELECT SUM(GheymateVahed - DisCount + Vat) FROM tFactorHa WHERE FactorID = ?"), {invoice}));
    // Guards the table itself: the row "within the nets" only means something if its 1000 is
    // really below them.
    QVERIFY(nets > Decimal(1000));
    const Decimal whole = discount == u"nets" ? nets
        : discount == u"nets+1"               ? nets + Decimal(1)
                                              : Decimal::parse(discount).value();
    actAs(104);
    // The write of the header is expected to succeed even for a discount that is too large. The
    // limit is enforced when the invoice is made final, which leaves the buyer free to correct the
    // lines first.
    const auto header = rowkit::RowWriter::update(db, kHeaders, invoice,
                                                  {{QStringLiteral("vDiscount"), QVariant::fromValue(whole)}}, {}, {});
    QVERIFY2(header.ok, qPrintable(header.error));
    r = Procedures::call(db, QStringLiteral("SP_MakeFactorFinal"),
                         {{QStringLiteral("FactorSN"), invoice}, {QStringLiteral("Vaziyat"), 1}});
    // Without a later tax change the expected refusal belongs to the final step, and the invoice
    // must still be temporary. With one, the final step has to succeed and the refusal belongs to
    // the tax.
    if (taxAtFinal.isEmpty() && !refusal.isEmpty()) {
        QVERIFY(!r.ok);
        QVERIFY2(r.error.contains(refusal), qPrintable(r.error));
        QCOMPARE(db.scalar(QStringLiteral("SELECT Res4f FROM tFactor WHERE FactorSN = ?"), {invoice}).toString(),
                 QStringLiteral("1"));
        return;
    }
    QVERIFY2(r.ok, qPrintable(r.error));
    if (!taxAtFinal.isEmpty()) {
        actAs(106);
        r = tax(taxAtFinal, 2);
        QCOMPARE(r.ok, refusal.isEmpty());
        if (!r.ok)
            QVERIFY2(r.error.contains(refusal), qPrintable(r.error));
    }
    // Whatever was refused, the invoice pays zero or more.
    QVERIFY(!Decimal::fromVariantOrZero(
                 db.scalar(QStringLiteral("SELECT Price FROM tFactor WHERE FactorSN = ?"), {invoice}))
                 .isNegative());
    // Also after a refused tax change the header, the shares and the lines must agree, so nothing
    // of that attempt may remain.
    QCOMPARE(totalsRefusal(db, Key::fromVariant(invoice).value()), std::optional<QString>());
}

// The new payable is 3000 + 500, 3000 + 50 or 3 x 1100. The amounts are compared as text, both on
// the invoice and on its request.
void TestStoreInvoices::payRequestFollowsTheInvoice_data()
{
    QTest::addColumn<QString>("change"); // tax, line tax, re-pricing
    QTest::addColumn<int>("user");
    QTest::addColumn<QString>("price"); // the invoice's, and its live request's, afterwards
    QTest::newRow("tax and duties of the invoice") << "tax" << 106 << "3500";
    QTest::newRow("a line's tax") << "line tax" << 106 << "3050";
    QTest::newRow("priced again while final, the list's price raised") << "re-pricing" << 55 << "3300";
}

// The request is not edited in place. Each change of the payable must cancel the request of 3000
// and add a second one with the new amount, whichever of the three ways the change came.
void TestStoreInvoices::payRequestFollowsTheInvoice()
{
    // A cash-paid invoice of 3 of goods 1 at 1000, final and sent for
    // payment (a live request of 3000); then its payable changes.
    QFETCH(QString, change);
    QFETCH(int, user);
    QFETCH(QString, price);
    Database &db = m_db->main();
    const QVariant receipt = addReceipt(++m_serial, m_party, {{1, "3"}});
    const QVariant invoice = addInvoice(++m_serial, receipt, 1, kv(u"2.842"));
    const Key key = Key::fromVariant(invoice).value();
    writeReceiptLines(db, key, Key::fromVariant(receipt).value(), kFraction, 104, m_today);
    // The name is written in full because the fetched column price is a local variable here and
    // hides the function.
    invoices::store::price(db, key);
    actAs(106);
    ProcedureResult r = Procedures::call(db, QStringLiteral("SP_MakeFactorFinalSendFund"),
                                         {{QStringLiteral("FactorSN"), invoice}, {QStringLiteral("Vaziyat"), 1}});
    QVERIFY2(r.ok, qPrintable(r.error));
    // 811.999 is goods 1 of the national list, which other tests price from too. The change is
    // undone as soon as the pricing below has run.
    if (change == u"re-pricing") // the national list's price of goods 1 raised since
        db.exec(QStringLiteral("UPDATE tGharardadHa SET Price = 1100 WHERE GharardadHaSN = 811.999"));
    actAs(user);
    if (change == u"tax") {
        r = Procedures::call(db, QStringLiteral("usp_k_tfactorhaEditVat"),
                             {{QStringLiteral("FactorSN"), invoice},
                              {QStringLiteral("Amount"), QStringLiteral("500")},
                              {QStringLiteral("Vaziyat"), 2}});
        QVERIFY2(r.ok, qPrintable(r.error));
    } else if (change == u"line tax") {
        const QVariant line =
            db.scalar(QStringLiteral("SELECT FactorHaSN FROM tFactorHa WHERE FactorID = ?"), {invoice});
        const auto w = rowkit::RowWriter::update(db, kLines, line, {{QStringLiteral("Vat"), dec("50")}},
                                                 {{QStringLiteral("Vat"), dec("0")}}, {});
        QVERIFY2(w.ok, qPrintable(w.error));
    } else {
        r = Procedures::call(db, QStringLiteral("SP_MakeFactorRial_II"),
                             {{QStringLiteral("FactorSN"), invoice}, {QStringLiteral("Vaziyat"), 2}});
        // Set back before the result is checked: a failing QVERIFY2 leaves the function at once,
        // and the raised price would then stay for the tests that follow.
        db.exec(QStringLiteral("UPDATE tGharardadHa SET Price = 1000 WHERE GharardadHaSN = 811.999"));
        QVERIFY2(r.ok, qPrintable(r.error));
    }
    QCOMPARE(
        Decimal::fromVariantOrZero(db.scalar(QStringLiteral("SELECT Price FROM tFactor WHERE FactorSN = ?"), {invoice}))
            .toString(),
        price);
    const RecordSet requests =
        db.query(QStringLiteral("SELECT RequestNo, Amount, Canceled FROM SornikaFinanceDataBase.FundPayRequest"
                                " WHERE FactorSN = ? ORDER BY RequestNo"),
                 {invoice});
    // Two rows in the order of their numbers: the first canceled but keeping its 3000, the second
    // live with the invoice's new price.
    QCOMPARE(requests.rowCount(), 2);
    QCOMPARE(requests.integer(0, u"Canceled"), qint64(1));
    QCOMPARE(requests.decimal(0, u"Amount").toString(), QStringLiteral("3000"));
    QCOMPARE(requests.integer(1, u"Canceled"), qint64(0));
    QCOMPARE(requests.decimal(1, u"Amount").toString(), price);
}

// Goes twice through final and back with the same single authorisation; only the first return may
// succeed. The users alternate because 104 makes the invoice final and 106 has the right to send
// it back.
void TestStoreInvoices::authorisationUsedOnce()
{
    // One final authorisation sends the final invoice back once; made final
    // again, it stays final, and the authorisation names who used it.
    Database &db = m_db->main();
    const QVariant receipt = addReceipt(++m_serial, m_party, {{1, "3"}});
    const QVariant invoice = addInvoice(++m_serial, receipt, 1);
    writeReceiptLines(db, Key::fromVariant(invoice).value(), Key::fromVariant(receipt).value(), kFraction, 104,
                      m_today);
    price(db, Key::fromVariant(invoice).value());
    db.exec(
        QStringLiteral("INSERT INTO tFactorChanges (FactorChangeId, KelvandarId, PeymankarId, FactorId, Date, Status)"
                       " VALUES (?, ?, ?, ?, ?, 2)"),
        {invoice, kv(kStore), m_supplier, invoice, m_today});
    // The status shown is an argument, as the invoice moves between 1 and 2 during the test and
    // each command must be given the current one.
    const auto call = [&](const char *procedure, int shown) {
        return Procedures::call(db, QString::fromLatin1(procedure),
                                {{QStringLiteral("FactorSN"), invoice}, {QStringLiteral("Vaziyat"), shown}});
    };
    actAs(104);
    QVERIFY(call("SP_MakeFactorFinal", 1).ok);
    actAs(106);
    const ProcedureResult back = call("SP_SetFactorChanges", 2);
    QVERIFY2(back.ok, qPrintable(back.error));
    const RecordSet used =
        db.query(QStringLiteral("SELECT UsedUserid, UsedDate FROM tFactorChanges WHERE FactorChangeId = ?"), {invoice});
    // Using the authorisation stamps its user and day. These columns are what marks it as spent,
    // so the second attempt below finds nothing left to use.
    QCOMPARE(used.integer(0, u"UsedUserid"), qint64(106));
    QCOMPARE(used.text(0, u"UsedDate"), m_today);
    actAs(104);
    QVERIFY(call("SP_MakeFactorFinal", 1).ok);
    actAs(106);
    const ProcedureResult again = call("SP_SetFactorChanges", 2);
    QVERIFY(!again.ok);
    QCOMPARE(db.scalar(QStringLiteral("SELECT Res4f FROM tFactor WHERE FactorSN = ?"), {invoice}).toString(),
             QStringLiteral("2"));
    // Nobody marks an authorisation used, or unused again, by hand.
    const rowkit::RowWriter::Target changes{
        QStringLiteral("tFactorChanges"), QStringLiteral("FactorChangeId"), {}, {}, {}, kFraction};
    actAs(55);
    // Tried by user 55, the super user, with the value that would free the authorisation again; if
    // this were written, one authorisation could be used any number of times.
    QVERIFY(!rowkit::RowWriter::update(db, changes, invoice, {{QStringLiteral("UsedUserid"), QVariant()}}, {}, {}).ok);
}

// Each row writes one column as one user in one status and says whether it may be stored. These
// writes go past the screen's enabling, so the refusals here must come from the guards below it.
void TestStoreInvoices::guardsByStatus_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<int>("user");
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("column");
    QTest::addColumn<bool>("written");
    QTest::newRow("temporary: the supplier's price of a line") << 1 << 104 << "tFactorHa"
                                                               << "SupplierPrice" << true;
    // The quantity comes from the receipt, so it stays closed even where the same user may write
    // the supplier's price of the same line.
    QTest::newRow("temporary: a line's quantity never") << 1 << 104 << "tFactorHa"
                                                        << "Tedad" << false;
    QTest::newRow("temporary: without rights") << 1 << 107 << "tFactorHa"
                                               << "SupplierPrice" << false;
    QTest::newRow("final: a line's tax by the tax editor") << 2 << 106 << "tFactorHa"
                                                           << "Vat" << true;
    QTest::newRow("final: a line's tax with view and insert (mask 9) on CanEditTax") << 2 << 104 << "tFactorHa"
                                                                                     << "Vat" << false;
    QTest::newRow("final: a line's supplier price") << 2 << 106 << "tFactorHa"
                                                    << "SupplierPrice" << false;
    QTest::newRow("temporary: the whole discount") << 1 << 104 << "tFactor"
                                                   << "vDiscount" << true;
    // User 55 can change the number of a final invoice, as a later row shows, but not an amount
    // that its totals rest on.
    QTest::newRow("final: the whole discount, even for the super user") << 2 << 55 << "tFactor"
                                                                        << "vDiscount" << false;
    QTest::newRow("final: the number without CanEditFinalFactor") << 2 << 104 << "tFactor"
                                                                  << "FactorNO" << false;
    QTest::newRow("final: the number with it") << 2 << 55 << "tFactor"
                                               << "FactorNO" << true;
    QTest::newRow("temporary: the receipt never") << 1 << 55 << "tFactor"
                                                  << "SanadId" << false;
    QTest::newRow("temporary: the receipt's supplier never") << 1 << 104 << "tFactor"
                                                             << "SaderKonandehID" << false;
    QTest::newRow("temporary: a family of the purchase screens never") << 1 << 55 << "tFactor"
                                                                       << "Res2f" << false;
    // The status moves only through the status commands, which check rights and content; writing
    // it as a column would go round them.
    QTest::newRow("temporary: the status never") << 1 << 55 << "tFactor"
                                                 << "Res4f" << false;
    QTest::newRow("document issued: nothing") << 4 << 55 << "tFactor"
                                              << "FactorNO" << false;
}

// One routine serves both tables. The column and table names come from the test's own rows and are
// put into the SQL as text, while keys and values are bound.
void TestStoreInvoices::guardsByStatus()
{
    QFETCH(int, status);
    QFETCH(int, user);
    QFETCH(QString, table);
    QFETCH(QString, column);
    QFETCH(bool, written);
    Database &db = m_db->main();
    const QVariant receipt = addReceipt(++m_serial, m_party, {{1, "3"}});
    const QVariant invoice = addInvoice(++m_serial, receipt, status);
    writeReceiptLines(db, Key::fromVariant(invoice).value(), Key::fromVariant(receipt).value(), kFraction, 104,
                      m_today);
    const bool header = table == u"tFactor";
    // The receipt has one row, so the invoice has one line and the query needs no further
    // condition to find it.
    const QVariant key =
        header ? invoice : db.scalar(QStringLiteral("SELECT FactorHaSN FROM tFactorHa WHERE FactorID = ?"), {invoice});
    const QString keyColumn = header ? QStringLiteral("FactorSN") : QStringLiteral("FactorHaSN");
    const QVariant before =
        db.scalar(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?").arg(column, table, keyColumn), {key});
    // The value must differ from the stored one, or the comparison of before and after would prove
    // nothing. Quantities, prices and taxes take 7; the other columns get a value of their own
    // type below.
    QVariant value = dec("7");
    // A fresh and free receipt of the same supplier, so that the refusal is about changing the
    // column and not about the receipt chosen.
    if (column == u"SanadId")
        value = addReceipt(++m_serial, m_party, {{1, "1"}});
    else if (column == u"Res4f" || column == u"FactorNO")
        value = QStringLiteral("3");
    else if (column == u"Res2f")
        value = QStringLiteral("1");
    else if (column == u"SaderKonandehID")
        value = m_otherSupplier;
    actAs(user);
    const rowkit::RowWriter::Result r =
        rowkit::RowWriter::update(db, header ? kHeaders : kLines, key, {{column, value}}, {{column, before}}, {});
    QCOMPARE(r.ok, written);
    const QVariant after =
        db.scalar(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?").arg(column, table, keyColumn), {key});
    // Compares the stored value itself, which would show a write that was reported as refused but
    // went through, or one reported as done that changed nothing.
    QCOMPARE(after == before, !written);
    if (written)
        QCOMPARE(db.scalar(QStringLiteral("SELECT UUserid FROM %1 WHERE %2 = ?").arg(table, keyColumn), {key}).toInt(),
                 user);
}

// Checks the choice offered and the write separately: the list must leave out the other supplier's
// document, and the insert must refuse it even when it is sent all the same.
void TestStoreInvoices::returnDocumentsOfTheSupplier()
{
    Database &db = m_db->main();
    const QVariant receipt = addReceipt(++m_serial, m_party, {{1, "3"}});
    const QVariant invoice = addInvoice(++m_serial, receipt, 1, kv(u"2.842"));
    // Kinds 105 and 106 are the two offered as returns. The view gives them the reasons 1.111 and
    // 2.111, which is how the test recognises them below.
    const QVariant own = addReceipt(++m_serial, m_party, {{1, "1"}}, 4, 105);
    const QVariant others = addReceipt(++m_serial, m_otherParty, {{1, "1"}}, 4, 105);
    const QVariant shortage = addReceipt(++m_serial, m_party, {{1, "1"}}, 4, 106);
    const Fragment f = supplierReturns(Key::fromVariant(m_supplier).value());
    QVariantList params = f.params;
    // The fragment stands first in the condition, so its parameters go first and the three keys
    // after them. Ordering by key gives the order of creation, as the serials rise: own, then
    // shortage.
    const RecordSet offered = db.query(
        QStringLiteral("SELECT r.SanadSN, r.KosooratId FROM VW_Asnad_Reject r WHERE %1 AND r.SanadSN IN (?, ?, ?)"
                       " ORDER BY r.SanadSN")
            .arg(f.text),
        params << own << others << shortage);
    QCOMPARE(offered.rowCount(), 2);
    QCOMPARE(offered.key(0, u"KosooratId"), Key::parse(u"1.111").value());
    QCOMPARE(offered.key(1, u"KosooratId"), Key::parse(u"2.111").value());
    actAs(106);
    // Returns the whole result and not just its success, so that the first call can print the
    // error when it fails.
    const auto add = [&](const QVariant &document) {
        return rowkit::RowWriter::insert(db, kReturns,
                                         {{QStringLiteral("FactorRejectSN"), QVariant()},
                                          {QStringLiteral("FactorID"), invoice},
                                          {QStringLiteral("SanadId"), document}});
    };
    const rowkit::RowWriter::Result first = add(own);
    QVERIFY2(first.ok, qPrintable(first.error));
    // Refused for its party, as the document is otherwise of the same kind and status as the one
    // just accepted.
    QVERIFY(!add(others).ok);
    QVERIFY(!add(own).ok); // once per invoice
    QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM tFactorReject WHERE FactorID = ?"), {invoice}).toInt(), 1);
}

// Two invoices share one receipt number through rows in tFactorHaXSanad. The search goes by that
// typed number and not by SanadId, so the invoices are stored without a receipt.
void TestStoreInvoices::receiptSearch()
{
    Database &db = m_db->main();
    const QVariant receipt = addReceipt(++m_serial, m_party, {{1, "3"}});
    QStringList numbers;
    for (const char *no : {"A-1", "B-2"}) {
        const QVariant invoice = addInvoice(++m_serial, QVariant(), 4);
        db.exec(QStringLiteral("UPDATE tFactor SET FactorNO = ? WHERE FactorSN = ?"),
                {QString::fromLatin1(no), invoice});
        const QVariant line = kv(QStringLiteral("%1.999").arg(++m_serial));
        db.exec(QStringLiteral("INSERT INTO tFactorHa (FactorHaSN, FactorID, Tedad) VALUES (?, ?, 1)"),
                {line, invoice});
        db.exec(
            QStringLiteral(
                "INSERT INTO tFactorHaXSanad (FactorHaXSanadSN, FactorHaID, Shomareh, Meghdar) VALUES (?, ?, '88123', 1)"),
            {kv(QStringLiteral("%1.999").arg(++m_serial)), line});
    }
    Q_UNUSED(receipt);
    const QString date = jalali::toSlash(day(2));
    // The marker %1 stands twice in the text and a single arg call fills both places. One date is
    // enough because addInvoice gives every invoice the date day(2).
    QCOMPARE(receiptSearchMessage(db, QStringLiteral("88123")),
             QStringLiteral("رسيد به شماره 88123 به فاكتور A-1 به تاريخ %1 فاكتور B-2 به تاريخ %1  متصل مي باشد.")
                 .arg(date));
    // A number without any link gets a message of its own, not an empty text.
    QCOMPARE(receiptSearchMessage(db, QStringLiteral("88124")),
             QStringLiteral("رسيد به شماره 88124 به هيچ فاكتوري متصل نشده است."));
    // However the digits were typed, the same invoices.
    for (const QString &typed : testsupport::spellings(QStringLiteral("88123")))
        QVERIFY2(
            receiptSearchMessage(db, typed).contains(QStringLiteral("فاكتور A-1 به تاريخ %1 فاكتور B-2").arg(date)),
            qPrintable(typed));
}

// Proves that the rule of one invoice per receipt holds between two connections that both saw the
// receipt free. Checking before inserting is not enough for that when the two transactions
// overlap.
void TestStoreInvoices::twoWorkstationsOnOneReceipt()
{
    if (!m_db->isPostgres())
        QSKIP("SQLite writes one transaction at a time");
    // Rounds of one receipt: both workstations save an invoice on it at
    // once; one is refused, the receipt keeps one invoice and its lines.
    constexpr int rounds = 8;
    QList<QVariant> receipts;
    // All receipts are made beforehand on the main connection, so the workstations do nothing but
    // compete for them.
    for (int i = 0; i < rounds; ++i)
        receipts << addReceipt(++m_serial, m_party, {{1, "2"}, {2, "3"}});
    // Atomic because both workstations count into it while running at the same time.
    QAtomicInt refused;
    // Each workstation has its own connection and needs its own session there; actAs would set
    // only the main one. A refusal that names the warehouse receipt is the expected loss of the
    // race, while any other error is passed on and fails the test.
    const auto work = [&](Database &w, int round, QString &error) {
        w.setSession(Session{104, 23, Key::parse(u"1.111").value()});
        const auto r = rowkit::RowWriter::insert(w, kHeaders, newHeader(receipts[round]));
        if (!r.ok) {
            if (r.error.contains(QStringLiteral("رسيد انبار")))
                refused.fetchAndAddRelaxed(1);
            else
                error = r.error;
        }
    };
    const QString error = testsupport::runTogether(m_db->server(), 2, rounds, work);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    // Exactly one refusal per round. Fewer would mean a receipt invoiced twice, more that a round
    // stored no invoice at all.
    QCOMPARE(refused.loadRelaxed(), rounds);
    for (const QVariant &receipt : std::as_const(receipts)) {
        QCOMPARE(
            m_db->main().scalar(QStringLiteral("SELECT COUNT(*) FROM tFactor WHERE SanadId = ?"), {receipt}).toInt(),
            1);
        // Two lines, as the receipt has two rows. Four would show that the refused workstation had
        // also left its lines.
        QCOMPARE(m_db->main()
                     .scalar(QStringLiteral(
                                 "SELECT COUNT(*) FROM tFactorHa h INNER JOIN tFactor f ON f.FactorSN = h.FactorID"
                                 " WHERE f.SanadId = ?"),
                             {receipt})
                     .toInt(),
                 2);
    }
}

// Supplies a main without a graphical application, as nothing here shows a window. The moc file is
// included after it because the class with Q_OBJECT is defined in this source and not in a header.
QTEST_GUILESS_MAIN(TestStoreInvoices)
#include "tst_storeinvoices.moc"
