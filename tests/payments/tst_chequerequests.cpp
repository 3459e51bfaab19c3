// Cheque requests below their screen, on a small fixture of one supplier's
// invoices, production contracts and returned warehouse documents: which
// invoices and contracts a line may cover and for how much (the remainder,
// voided requests freeing theirs), the deductions valued on the server and
// held by one live request, the request's amount following its rows, the
// receipt and order numbers, the status moves with their rights and dates,
// the enabling table, and, on PostgreSQL, two workstations claiming the
// same remainder or document and numbering at once.
//
// Who pays an invoice: the petty cash's invoices (its families, the
// cash-paid store invoices, those a live settlement gathers) are neither
// offered nor taken; a request taken back to draft keeps what its live pay
// order pays, back to draft is refused once the cheque is written or the
// payment document posted; the treasury's own procedures ask the right and
// the request's status; a typed amount pays no more than the lines cover.
// Two workstations (each its own connection, one after the other on both
// engines, at once on PostgreSQL) never leave an invoice with two live ways
// of being paid.

#include "support/TestDb.h"
#include "support/Workstation.h"

#include "db/Bind.h"
#include "db/JalaliCalendar.h"
#include "db/Procedures.h"
#include "payments/ChequeRequestRules.h"
#include "payments/ChequeRequestStatus.h"
#include "payments/ChequeTreasury.h"
#include "payments/PayOrders.h"
#include "platform/rowkit/RowWriter.h"

#include <QtTest>

using namespace db;
using namespace payments::cheques;

namespace {

QVariant kv(QStringView text)
{
    return QVariant::fromValue(Key::parse(text).value());
}
// Parses the amount as a decimal directly from text, so a value such as 150000.4 does not pass
// through a double on its way to the database. The text must be a well-formed number, because the
// parse result is unwrapped without a check.
QVariant dec(const char *text)
{
    return QVariant::fromValue(Decimal::parse(QString::fromLatin1(text)).value());
}
// Unwraps a key from a QVariant for the rule functions, which take a Key, while the row writers
// and queries in these tests take the QVariant itself.
Key key(const QVariant &v)
{
    return Key::fromVariantOrZero(v);
}

// Sent as the key of a new row in the inserts made through RowWriter. It is not the key the row
// ends up with: an insert reports that in its result, and the tests carry on with r.key, not with
// this value.
const Key kFraction = Key::parse(u"0.999").value();
// These targets name a table and its key column for RowWriter. Writing through them runs the rules
// under test, whereas plain SQL through exec is used here to set up or release a state without
// asking those rules.
const rowkit::RowWriter::Target kHeaders{
    QStringLiteral("tDarkhastCheck"), QStringLiteral("DarkhastCheckSN"), {}, {}, {}, kFraction};
const rowkit::RowWriter::Target kLines{
    QStringLiteral("tDarkhastCheckHa"), QStringLiteral("DarkhastCheckHaSN"), {}, {}, {}, kFraction};
const rowkit::RowWriter::Target kDeductions{
    QStringLiteral("tDarkhastCheckHaBes"), QStringLiteral("DarkhastCheckHaBesSN"), {}, {}, {}, kFraction};

// Deduction kinds, sent as kosooratID. The first goes with warehouse documents of TarakoneshID 105
// and the second with 106; a document paired with the other kind is refused.
const QString kReturned = QStringLiteral("1.111"), kShort = QStringLiteral("2.111");
// The first user holds the rights that confirm, take back to draft and void ask for. The second is
// refused each of those moves, and may not write a request line either.
const int kSuperUser = 55, kExpert = 104;

// The fixture's documents by name.
enum Doc {
    // The enumerators serve as keys of m_docs and travel through the data tables as plain ints.
    // Since this one is 0, the tables use -1 for no document, and the tests check for a negative
    // value before casting back to Doc.
    Invoice,
    // Has Mablagh 1 and Price 500000, far apart on purpose: a line of 500000 being accepted shows
    // that Price is the column that counts for this mode.
    StoreInvoice,
    // Differs from Invoice in its status, Res4f "1" where the accepted ones hold "4" or "2".
    DraftInvoice,
    OtherSuppliersInvoice,
    // Status and supplier are as for Invoice; what rules it out is its date, 13900101.
    OldInvoice,
    Contract,
    // In force is Vaziyat 1; this production contract has 2.
    VoidContract,
    // Has IsProduction 0, which keeps it from being requested whatever its amount.
    PriceList,
    // Paid through the petty cash, or not.
    PettyCashInvoice,
    // The petty-cash families are the values "1", "2" and "3" in Res2f, given to these three
    // invoices in the order they are listed.
    UnitPettyCashInvoice,
    UnitExpenseInvoice,
    // Ruled out by its mode, 2.842, and not by a family: its Res2f is null.
    CashPaidInvoice,
    // An ordinary final purchase invoice, ruled out by a settlement of status 1 that has it on a
    // line.
    SettledInvoice,
    // The same as SettledInvoice except that its settlement has status 6, so it may be requested
    // again.
    FreedInvoice
};
// Contracts, invoices and settlement lines are written through RowWriter too, so that the hold a
// live request has on them is tested from the side of the other screens.
const rowkit::RowWriter::Target kContracts{
    QStringLiteral("tGharardad"), QStringLiteral("GharardadSN"), {}, {}, {}, kFraction};
const rowkit::RowWriter::Target kInvoices{QStringLiteral("tFactor"), QStringLiteral("FactorSN"), {}, {}, {}, kFraction};
const rowkit::RowWriter::Target kSettlementLines{
    QStringLiteral("tTankhahHa"), QStringLiteral("TankhahHaSN"), {}, {}, {}, kFraction};

} // namespace

// Qt Test runs the private slots in the order they are declared, after initTestCase, with a slot's
// _data function supplying its rows. The slots share one database and one set of documents, so a
// case that claims a shared invoice, contract or document has to give it back. The usual way is to
// write Vaziyat 6 straight into the request, which ends its claims without asking the rights or
// rules of a void.
class TestChequeRequests : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void lineWrites_data();
    void lineWrites();
    void contractRemainderAcrossRequests();
    void offeredInvoices_data();
    void offeredInvoices();
    void deductions_data();
    void deductions();
    void deductionHeldByOneLiveRequest();
    void amountFollowsRows();
    void numbers_data();
    void numbers();
    void headerRules_data();
    void headerRules();
    void statusMoves_data();
    void statusMoves();
    void lockedAtConfirmedAndVoid();
    void enabling_data();
    void enabling();
    void chequeBoxes_data();
    void chequeBoxes();
    void twoWorkstations();
    void pettyCashNeverOnRequests_data();
    void pettyCashNeverOnRequests();
    void heldWhileThePayOrderLives_data();
    void heldWhileThePayOrderLives();
    void deductionsHeldWhileThePayOrderLives_data();
    void deductionsHeldWhileThePayOrderLives();
    void contractPaidOnceAfterBackToDraft();
    void paidWithoutLinesKeepsItsGround_data();
    void paidWithoutLinesKeepsItsGround();
    void staleScreenAfterBackToDraft();
    void settlementAndRequestOneAfterTheOther_data();
    void settlementAndRequestOneAfterTheOther();
    void settlementAndRequestAtOnce();
    void confirmRacesLineDelete();
    void treasuryProcedures_data();
    void treasuryProcedures();
    void postedDocumentStays_data();
    void postedDocumentStays();
    void typedAmountCoveredByLines_data();
    void typedAmountCoveredByLines();
    void offeredDocuments_data();
    void offeredDocuments();
    void confirmRechecksRemainders();
    void contractHeldByLiveRequests_data();
    void contractHeldByLiveRequests();
    void confirmJudgesItsContracts_data();
    void confirmJudgesItsContracts();
    void invoiceHeldByWhatTookIt_data();
    void invoiceHeldByWhatTookIt();

private:
    // Changes the acting user on the main connection, where it stays until the next call. A test
    // that acts as someone else switches back to kSuperUser before its first check, since a failed
    // check leaves the function at once.
    void actAs(int user) { m_db->main().setSession(Session{user, 23, Key::parse(u"1.111").value()}); }
    // A name that initTestCase has not filled gives an invalid QVariant, which the writers receive
    // as no document at all.
    QVariant doc(Doc d) const { return m_docs.value(d); }
    // A new draft request of the supplier (or `supplier`), as the screen
    // writes it.
    QVariant newRequest(const QVariantMap &extra = {}, const QVariant &supplier = {});
    rowkit::RowWriter::Result addLine(const QVariant &request, const QVariant &invoice, const QVariant &contract,
                                      const QVariant &amount);
    rowkit::RowWriter::Result addDeduction(const QVariant &request, const QString &kind, const QVariant &document);
    QVariant addDocument(int serial, int kind, int vaziyat, const QVariant &party);
    QVariant header(const QString &column, const QVariant &request);
    ProcedureResult move(const QVariant &request, int to, const QString &reason = {}, const QVariant &shown = {});
    // A new final purchase invoice of the supplier in unit 1.101, for
    // `amount`; family, mode and settlement as given.
    QVariant freshInvoice(const char *amount, const QVariant &family = {}, const QVariant &mode = {});
    // A settlement of unit 1.101 at `status` gathering `invoice`, written
    // directly.
    QVariant settle(const QVariant &invoice, int status);
    // A confirmed request of one line on a fresh invoice of `amount`.
    QVariant confirmedOn(QVariant &invoice, const char *amount);
    // A fresh open production contract of the supplier, payable `total`.
    QVariant freshContract(const char *total);
    // The live pay orders of the requests holding the invoice on a line.
    int livePayOrdersOf(Database &db, const QVariant &invoice);

    // Owns the test database. main() is the connection the helpers write through, open() gives a
    // further one for a second workstation, and server() is what the racing helpers connect to.
    std::unique_ptr<testsupport::TestDb> m_db;
    // The two parties are the TarafeSanadID values of the two suppliers. Warehouse documents name
    // the party and not the supplier's own key, so both are kept side by side.
    QVariant m_supplier, m_other, m_party, m_otherParty;
    QMap<Doc, QVariant> m_docs;
    QVariant m_returned, m_shortage, m_draftDocument, m_othersDocument, m_unpriced;
    // Raised before each use, so the first fresh row gets key 64501.999. Starting at 64500 keeps
    // these rows clear of the fixture's own, which are numbered from 64001 upwards. Invoices,
    // contracts, settlements and some warehouse documents draw on the same counter.
    int m_serial = 64500;
};

// Builds the shared documents with plain SQL, because several of them are in states the writers
// would not accept for a request, and because the rules under test should first run inside the
// test slots.
void TestChequeRequests::initTestCase()
{
    m_db = std::make_unique<testsupport::TestDb>();
    Database &d = m_db->main();
    // Suppliers without a TarafeSanadID are left out, since no warehouse document could be matched
    // to them. The ordering makes the choice of the first two repeatable.
    const RecordSet suppliers = d.query(QStringLiteral("SELECT PeymankarSN, TarafeSanadID FROM tPeymankar"
                                                       " WHERE TarafeSanadID IS NOT NULL ORDER BY PeymankarSN"));
    QVERIFY(suppliers.rowCount() >= 2);
    m_supplier = kv(suppliers.key(0, u"PeymankarSN"));
    m_party = kv(suppliers.key(0, u"TarafeSanadID"));
    m_other = kv(suppliers.key(1, u"PeymankarSN"));
    m_otherParty = kv(suppliers.key(1, u"TarafeSanadID"));
    // With 'Y' the request's amount is computed from its rows. Tests that need the typed amount
    // switch this to 'N' and put it back to 'Y' afterwards, since the setting is shared by the
    // whole run.
    d.exec(
        QStringLiteral("UPDATE Preferences SET PrefVarCharValue = 'Y' WHERE PreferenceKey = 'AutoTotalChequePrice'"));

    // Adds serial to 64000 for the key, so serial 1 becomes 64001.999, and files it under its
    // name. Mablagh and Price are given apart because which of them counts depends on the mode.
    auto invoice = [&](Doc name, int serial, const QVariant &supplier, const char *status, const char *date,
                       const QVariant &mode, const char *mablagh, const char *price) {
        const QVariant sn = kv(QStringLiteral("%1.999").arg(64000 + serial));
        d.exec(QStringLiteral(
                   "INSERT INTO tFactor (FactorSN, NoeFactorID, FactorNO, SaderKonandehID, Date, Mablagh, Price, Res4f)"
                   " VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
               {sn, mode, QString::number(serial), supplier, QString::fromLatin1(date), dec(mablagh), dec(price),
                QString::fromLatin1(status)});
        m_docs[name] = sn;
    };
    invoice(Invoice, 1, m_supplier, "4", "14050110", {}, "1000000", "0");
    // Store mode 1.842 with status "2". The same status on an invoice without this mode is not
    // covered by this fixture.
    invoice(StoreInvoice, 2, m_supplier, "2", "14050111", kv(u"1.842"), "1", "500000");
    invoice(DraftInvoice, 3, m_supplier, "1", "14050112", {}, "700000", "0");
    invoice(OtherSuppliersInvoice, 4, m_other, "4", "14050113", {}, "800000", "0");
    // The amount is 900000 and the test asks for 1 rial, so a refusal cannot come from the
    // remainder.
    invoice(OldInvoice, 5, m_supplier, "4", "13900101", {}, "900000", "0");

    // Writes the payable into Mablagh and leaves JameKol and Takhfif out, which is enough for the
    // remainder. Tests that edit the total or the discount use freshContract, which fills all
    // three.
    auto contract = [&](Doc name, int serial, int production, int vaziyat, const char *mablagh) {
        const QVariant sn = kv(QStringLiteral("%1.999").arg(64000 + serial));
        d.exec(
            QStringLiteral("INSERT INTO tGharardad (GharardadSN, TarafeGharardadID, AzDate, TaDate, Vaziyat, Mablagh,"
                           " IsProduction, DaysTasvieh) VALUES (?, ?, '14050101', '14051229', ?, ?, ?, 45)"),
            {sn, m_supplier, vaziyat, dec(mablagh), production});
        m_docs[name] = sn;
    };
    contract(Contract, 11, 1, 1, "2000000");
    contract(VoidContract, 12, 1, 2, "3000000");
    contract(PriceList, 13, 0, 2, "4000000");

    // 2 x 150000.4 in force, a row no longer in force: 300001 rials.
    m_returned = addDocument(21, 105, 4, m_party);
    // Kind 106, for the shortage deduction. Its rows are the same as the others', so it too is
    // worth 300001 rials.
    m_shortage = addDocument(22, 106, 4, m_party);
    // Vaziyat 1 instead of 4 is the one difference from m_returned, so its refusal is about the
    // document not being final.
    m_draftDocument = addDocument(23, 105, 1, m_party);
    m_othersDocument = addDocument(24, 105, 4, m_otherParty);
    // A returned document without a rial value.
    m_unpriced = addDocument(25, 105, 4, m_party);
    // Clears the price on all three of its rows, leaving the kind, status and party those of an
    // acceptable document.
    d.exec(QStringLiteral("UPDATE Anbar.aRadifeSanad SET FeeRiali = 0 WHERE SanadID = ?"), {m_unpriced});

    // A supplier of no price list or contract at all.
    d.exec(QStringLiteral(
        "INSERT INTO tPeymankar (PeymankarSN, PeymankarNo, Sharh) VALUES (9990.999, 99990, 'بي مصوبه')"));
    // From here on the fresh helpers are used. They read m_supplier, so they can run only after
    // the suppliers above have been chosen.
    m_docs[PettyCashInvoice] = freshInvoice("100000", QStringLiteral("1"));
    m_docs[UnitPettyCashInvoice] = freshInvoice("100000", QStringLiteral("2"));
    m_docs[UnitExpenseInvoice] = freshInvoice("100000", QStringLiteral("3"));
    m_docs[CashPaidInvoice] = freshInvoice("100000", {}, kv(u"2.842"));
    m_docs[SettledInvoice] = freshInvoice("100000");
    settle(doc(SettledInvoice), 1);
    m_docs[FreedInvoice] = freshInvoice("100000");
    settle(doc(FreedInvoice), 6);
    // The tests start from the user who holds the rights; a test that needs another user switches
    // away and back.
    actAs(kSuperUser);
}

// A valid mode makes this a store-type invoice with status "2"; without one it is a purchase
// invoice with status "4" and a null mode. Mablagh and Price both receive the amount, so the
// payable is the same whichever column the mode makes count. Missing values are bound as nulls
// that still carry their type.
QVariant TestChequeRequests::freshInvoice(const char *amount, const QVariant &family, const QVariant &mode)
{
    // The number serves twice, as the key (64501.999 for the first) and as FactorNO (64501).
    const QVariant sn = kv(QStringLiteral("%1.999").arg(++m_serial));
    const bool store = mode.isValid();
    m_db->main().exec(
        QStringLiteral("INSERT INTO tFactor (FactorSN, KelvandarID, NoeFactorID, FactorNO, SaderKonandehID, Date,"
                       " Mablagh, Price, Res2f, Res4f) VALUES (?, ?, ?, ?, ?, '14050115', ?, ?, ?, ?)"),
        {sn, kv(u"1.101"), store ? mode : QVariant(QMetaType::fromType<Key>()), QString::number(m_serial), m_supplier,
         dec(amount), dec(amount), family.isValid() ? family : QVariant(QMetaType::fromType<QString>()),
         store ? QStringLiteral("2") : QStringLiteral("4")});
    return sn;
}

// Writes the total as JameKol, a zero Takhfif and the same figure again as Mablagh, so that a
// later edit of the total or the discount starts from consistent amounts. With Vaziyat 1 and
// IsProduction 1 the contract can be requested straight away.
QVariant TestChequeRequests::freshContract(const char *total)
{
    const QVariant sn = kv(QStringLiteral("%1.999").arg(++m_serial));
    m_db->main().exec(
        QStringLiteral("INSERT INTO tGharardad (GharardadSN, GharardadNO, TarafeGharardadID, AzDate, TaDate, Vaziyat,"
                       " JameKol, Takhfif, Mablagh, IsProduction, DaysTasvieh)"
                       " VALUES (?, ?, ?, '14050101', '14051229', 1, ?, 0, ?, 1, 45)"),
        {sn, m_serial, m_supplier, dec(total), dec(total)});
    return sn;
}

// An invalid invoice gives a settlement without lines, for tests that then add the line through
// RowWriter and want to see it accepted or refused. Writing the line here, in plain SQL, bypasses
// those rules.
QVariant TestChequeRequests::settle(const QVariant &invoice, int status)
{
    const QVariant sn = kv(QStringLiteral("%1.999").arg(++m_serial));
    Database &d = m_db->main();
    d.exec(
        QStringLiteral(
            "INSERT INTO tTankhah (TankhahSN, TankhahNo, TankhahDate, KelvandarID, Vaziyat) VALUES (?, ?, '14050120', ?, ?)"),
        {sn, QStringLiteral("T%1").arg(m_serial), kv(u"1.101"), status});
    // The counter is raised a second time for the line's key, so one call with an invoice uses two
    // numbers.
    if (invoice.isValid())
        d.exec(QStringLiteral("INSERT INTO tTankhahHa (TankhahHaSN, TankhahID, FactorID) VALUES (?, ?, ?)"),
               {kv(QStringLiteral("%1.999").arg(++m_serial)), sn, invoice});
    return sn;
}

// Creates the invoice, a draft and a line for the whole amount, then confirms, which places the
// pay order. The invoice is handed back through the parameter and is set even when a later step
// fails. A refused line or confirm gives an invalid QVariant, so callers check isValid() first.
QVariant TestChequeRequests::confirmedOn(QVariant &invoice, const char *amount)
{
    invoice = freshInvoice(amount);
    const QVariant request = newRequest();
    if (!addLine(request, invoice, {}, dec(amount)).ok)
        return {};
    const ProcedureResult r = move(request, Confirmed);
    if (!r.ok)
        qWarning() << r.error;
    return r.ok ? request : QVariant();
}

// A pay order has no link to an invoice, so the path goes from the invoice to its request lines,
// to the request, and then by the request's order number to PayOrder. The requests' status is not
// looked at: a draft whose pay order is still live counts. EXISTS counts a pay order once even if
// several lines match.
int TestChequeRequests::livePayOrdersOf(Database &db, const QVariant &invoice)
{
    return db
        .scalar(
            QStringLiteral(
                "SELECT COUNT(*) FROM Khazaneh.PayOrder o WHERE o.Ebtaled = 0 AND EXISTS ("
                "SELECT 1 FROM tDarkhastCheck d INNER JOIN tDarkhastCheckHa h ON h.DarkhastCheckID = d.DarkhastCheckSN"
                " WHERE h.FactorID = ? AND CAST(%1 AS BIGINT) = o.OrderNo)")
                .arg(orderNumberSql(QStringLiteral("d"))),
            {invoice})
        .toInt();
}

// Creates the document with three rows of quantity 1 at 150000.4, the last of them no longer in
// force. The two that count add up to 300000.8, which rounds to 300001; rounding each row first
// would give 300000, so the fixture also tells the two ways of rounding apart.
QVariant TestChequeRequests::addDocument(int serial, int kind, int vaziyat, const QVariant &party)
{
    Database &d = m_db->main();
    const QVariant sn = kv(QStringLiteral("%1.999").arg(64000 + serial));
    d.exec(QStringLiteral(
               "INSERT INTO Anbar.aSanad (SanadSN, Shomareh, Date, MoaserDate, TarakoneshID, TarafeSanadID, Vaziyat)"
               " VALUES (?, ?, '14050120', '14050120', ?, ?, ?)"),
           {sn, 64000 + serial, kind, party, vaziyat});
    // Row keys are 64000 + serial * 10 + n, so document 21 gets rows 64211 to 64213 and document
    // 22 starts at 64221. Three rows per document fit well within the step of ten.
    int n = 0;
    for (const QVariant &state : {QVariant(), QVariant(), QVariant(1)})
        d.exec(QStringLiteral(
                   "INSERT INTO Anbar.aRadifeSanad (RadifeSanadSN, SanadID, MeghdareSadereh, FeeRiali, ESVaziyat)"
                   " VALUES (?, ?, 1, 150000.4, ?)"),
               {kv(QStringLiteral("%1.999").arg(64000 + serial * 10 + ++n)), sn, state});
    return sn;
}

// Goes through RowWriter, so the header rules and the numbering run as they would for the screen.
// A refusal is logged and comes back as an invalid QVariant; some tests rely on that to check that
// a header is not accepted.
QVariant TestChequeRequests::newRequest(const QVariantMap &extra, const QVariant &supplier)
{
    QVariantMap values{{QStringLiteral("DarkhastCheckSN"), kv(kFraction)},
                       {QStringLiteral("DarkhastCheckDate"), QStringLiteral("14050201")},
                       {QStringLiteral("HazinehID"), kv(u"1.111")},
                       {QStringLiteral("PeymankarID"), supplier.isValid() ? supplier : m_supplier},
                       {QStringLiteral("res2f"), QStringLiteral("1")}};
    // QVariantMap::insert replaces an existing entry, so a value in extra overrides the default of
    // the same name, and a new name is added to the row.
    for (auto it = extra.cbegin(); it != extra.cend(); ++it)
        values.insert(it.key(), it.value());
    const auto r = rowkit::RowWriter::insert(m_db->main(), kHeaders, values);
    if (!r.ok)
        qWarning() << r.error;
    return r.ok ? r.key : QVariant();
}

// Leaves the verdict to the caller: the result holds either the new line's key or the refusal. The
// one of invoice and contract that does not apply is passed as an invalid QVariant.
rowkit::RowWriter::Result TestChequeRequests::addLine(const QVariant &request, const QVariant &invoice,
                                                      const QVariant &contract, const QVariant &amount)
{
    return rowkit::RowWriter::insert(m_db->main(), kLines,
                                     {{QStringLiteral("DarkhastCheckHaSN"), kv(kFraction)},
                                      {QStringLiteral("DarkhastCheckID"), request},
                                      {QStringLiteral("FactorID"), invoice},
                                      {QStringLiteral("GharardadID"), contract},
                                      {QStringLiteral("Mablagh"), amount}});
}

// Sends a made-up amount of 5 on purpose. The deduction test then finds 300001 stored, which shows
// that the value comes from the document.
rowkit::RowWriter::Result TestChequeRequests::addDeduction(const QVariant &request, const QString &kind,
                                                           const QVariant &document)
{
    return rowkit::RowWriter::insert(m_db->main(), kDeductions,
                                     {{QStringLiteral("DarkhastCheckHaBesSN"), kv(kFraction)},
                                      {QStringLiteral("DarkhastCheckID"), request},
                                      {QStringLiteral("kosooratID"), kind.isEmpty() ? QVariant() : kv(kind)},
                                      {QStringLiteral("SanadID"), document},
                                      // Typed values are not kept: the server values the document.
                                      {QStringLiteral("Mablagh"), dec("5")}});
}

// The column name is placed into the SQL text because a name cannot be bound as a parameter; the
// callers in this file pass fixed column names. The request's key is bound as usual.
QVariant TestChequeRequests::header(const QString &column, const QVariant &request)
{
    return m_db->main().scalar(QStringLiteral("SELECT %1 FROM tDarkhastCheck WHERE DarkhastCheckSN = ?").arg(column),
                               {request});
}

// Runs the status procedure on the main connection. Reason and Status are left out, not sent
// empty, when the caller has none. A reason of two spaces is not empty in this sense and does
// reach the procedure, which is how the blank-reason case is tested. Status is the one the user
// saw, letting the procedure notice a change made meanwhile.
ProcedureResult TestChequeRequests::move(const QVariant &request, int to, const QString &reason, const QVariant &shown)
{
    QVariantMap params{{QStringLiteral("DarkhastCheckSN"), request}, {QStringLiteral("Vaziyat"), to}};
    if (!reason.isEmpty())
        params.insert(QStringLiteral("Reason"), reason);
    if (shown.isValid())
        params.insert(QStringLiteral("Status"), shown);
    return Procedures::call(m_db->main(), QStringLiteral("_sp_Change_DarkhastCheck_Vaziyat"), params);
}

void TestChequeRequests::lineWrites_data()
{
    QTest::addColumn<int>("invoice"); // Doc or -1
    QTest::addColumn<int>("contract");
    QTest::addColumn<QString>("amount");
    QTest::addColumn<QString>("refusal"); // how the message starts; empty: written
    // The refusal's lines are separated by CR LF, and the expected text is compared character by
    // character from its start, so the separator has to match as well.
    const QString crlf = QStringLiteral("\r\n");
    QTest::newRow("invoice for its whole amount") << int(Invoice) << -1 << "1000000"
                                                  << "";
    // The screen's four lines: the amount, what was asked, what is left.
    QTest::newRow("invoice one rial over") << int(Invoice) << -1 << "1000001"
                                           << QStringLiteral("مبلغ درخواستي بيش از مانده مبلغ درخواست نشده است.") + crlf
            + QStringLiteral(" مبلغ فاكتور/قرارداد : 1000000 ريال") + crlf
            + QStringLiteral(" مجموع مبالغ درخواست چك شده : 0 ريال") + crlf
            + QStringLiteral(" مانده مبلغ براي درخواست چك : 1000000 ريال");
    // Accepting 500000 here and refusing 500001 in the next row fixes the limit at Price to the
    // rial.
    QTest::newRow("store invoice counts its Price") << int(StoreInvoice) << -1 << "500000"
                                                    << "";
    QTest::newRow("store invoice one rial over its Price") << int(StoreInvoice) << -1 << "500001"
                                                           << "مبلغ درخواستي بيش از مانده";
    // The rows that test whether a document may be chosen ask for 1 rial, so the remainder is no
    // reason to refuse them and the message must be about the document.
    QTest::newRow("temporary invoice") << int(DraftInvoice) << -1 << "1"
                                       << "اين فاكتور براي درخواست چك";
    QTest::newRow("another supplier's invoice") << int(OtherSuppliersInvoice) << -1 << "1"
                                                << "اين فاكتور براي درخواست چك";
    QTest::newRow("invoice of 1390") << int(OldInvoice) << -1 << "1"
                                     << "اين فاكتور براي درخواست چك";
    QTest::newRow("production contract") << -1 << int(Contract) << "2000000"
                                         << "";
    QTest::newRow("void production contract") << -1 << int(VoidContract) << "1"
                                              << "اين قرارداد براي درخواست چك";
    QTest::newRow("price list is no contract to request") << -1 << int(PriceList) << "1"
                                                          << "اين قرارداد براي درخواست چك";
    QTest::newRow("both an invoice and a contract") << int(Invoice) << int(Contract) << "1"
                                                    << "يك فاكتور يا يك قرارداد را انتخاب كنيد";
    QTest::newRow("neither") << -1 << -1 << "1"
                             << "حداقل يك فاكتور يا يك قرارداد را انتخاب كنيد";
    // An empty amount is sent as null. Both complaints must come back in one message, in this
    // order and joined by a newline, which means the checks do not stop at the first failure.
    QTest::newRow("neither and no amount, both said") << -1 << -1 << ""
                                                      << "حداقل يك فاكتور يا يك قرارداد را انتخاب كنيد\nمبلغ خالي است";
    QTest::newRow("no amount") << int(Invoice) << -1 << ""
                               << "مبلغ خالي است";
    QTest::newRow("zero amount") << int(Invoice) << -1 << "0"
                                 << "مبلغ رديف بايد بزرگتر از صفر";
}

// Each row gets a new draft, tries one line and compares both the verdict and the stored rows. The
// expected refusal is matched as a prefix, so the table can give just the opening words.
void TestChequeRequests::lineWrites()
{
    QFETCH(int, invoice);
    QFETCH(int, contract);
    QFETCH(QString, amount);
    QFETCH(QString, refusal);
    const QVariant request = newRequest();
    QVERIFY(request.isValid());
    const auto r =
        addLine(request, invoice < 0 ? QVariant() : doc(Doc(invoice)), contract < 0 ? QVariant() : doc(Doc(contract)),
                amount.isEmpty() ? QVariant() : dec(amount.toLatin1().constData()));
    QCOMPARE(r.ok, refusal.isEmpty());
    if (!refusal.isEmpty())
        QVERIFY2(r.error.startsWith(refusal), qPrintable(r.error));
    // A refused write must leave nothing behind, and an accepted one exactly one line.
    QCOMPARE(m_db->main()
                 .scalar(QStringLiteral("SELECT COUNT(*) FROM tDarkhastCheckHa WHERE DarkhastCheckID = ?"), {request})
                 .toInt(),
             refusal.isEmpty() ? 1 : 0);
    // Nothing stays claimed for the next case.
    m_db->main().exec(QStringLiteral("UPDATE tDarkhastCheck SET Vaziyat = 6 WHERE DarkhastCheckSN = ?"), {request});
}

// Follows one contract of 2000000 through three requests. The first takes 1500000, the second the
// remaining 500000, and once the first is void a third can take exactly the 1500000 it gave back.
void TestChequeRequests::contractRemainderAcrossRequests()
{
    const QVariant first = newRequest(), second = newRequest();
    QVERIFY(addLine(first, {}, doc(Contract), dec("1500000")).ok);
    // FactorID 0 says that the question is about a contract. The last parameter names a line to
    // leave out of the sum, with 0 for none.
    const auto info = [&](const QVariant &exceptLine) {
        return Procedures::call(m_db->main(), QStringLiteral("_sp_Get_Factor_Gharardad_DarkhstCheckShodeh_Info"),
                                {{QStringLiteral("FactorID"), 0},
                                 {QStringLiteral("GharardadID"), doc(Contract)},
                                 {QStringLiteral("DarkhastCheckHaSN"), exceptLine}});
    };
    ProcedureResult r = info(0);
    QVERIFY2(r.ok, qPrintable(r.error));
    QCOMPARE(Decimal::fromVariantOrZero(r.output(u"Mablagh")), Decimal::fromWhole(2000000));
    QCOMPARE(Decimal::fromVariantOrZero(r.output(u"DarkhastShodeh")), Decimal::fromWhole(1500000));
    QCOMPARE(Decimal::fromVariantOrZero(r.output(u"Mandeh")), Decimal::fromWhole(500000));
    // The line being saved does not count against itself.
    const QVariant line = m_db->main().scalar(
        QStringLiteral("SELECT DarkhastCheckHaSN FROM tDarkhastCheckHa WHERE DarkhastCheckID = ?"), {first});
    // Leaving out the first request's own line of 1500000 brings the remainder back to the full
    // 2000000. Without this, saving an existing line again would count its amount twice.
    r = info(line);
    QCOMPARE(Decimal::fromVariantOrZero(r.output(u"Mandeh")), Decimal::fromWhole(2000000));
    // The first line may grow to the whole contract; the second request
    // gets what is left, not a rial more.
    QVERIFY(!addLine(second, {}, doc(Contract), dec("500001")).ok);
    // Now the two requests hold 1500000 + 500000 = 2000000 between them, and the contract is used
    // up.
    QVERIFY(addLine(second, {}, doc(Contract), dec("500000")).ok);
    // One more rial on the first line would bring the sum to 2000001. The second map holds the
    // values as they were before the edit, the first the new ones.
    const auto grow =
        rowkit::RowWriter::update(m_db->main(), kLines, line, {{QStringLiteral("Mablagh"), dec("1500001")}},
                                  {{QStringLiteral("Mablagh"), dec("1500000")}}, {});
    QVERIFY(!grow.ok);
    QVERIFY2(grow.error.contains(QStringLiteral("مانده")), qPrintable(grow.error));
    // Voiding the first request frees its claim.
    QVERIFY(move(first, Confirmed).ok);
    // A void is accepted from the confirmed status, which is why the request is confirmed just
    // before.
    QVERIFY(move(first, Void, QStringLiteral("تكراري")).ok);
    const QVariant third = newRequest();
    QVERIFY(addLine(third, {}, doc(Contract), dec("1500000")).ok);
    // The second request still holds its 500000, so after the third line there is not one rial
    // left.
    QVERIFY(!addLine(third, {}, doc(Contract), dec("1")).ok);
    for (const QVariant &req : {second, third})
        m_db->main().exec(QStringLiteral("UPDATE tDarkhastCheck SET Vaziyat = 6 WHERE DarkhastCheckSN = ?"), {req});
}

void TestChequeRequests::offeredInvoices_data()
{
    QTest::addColumn<bool>("withSupplier");
    QTest::addColumn<bool>("claimed"); // already on a live request's line
    QTest::addColumn<bool>("own");     // the line's own invoice
    QTest::addColumn<bool>("claimVoided");
    QTest::addColumn<bool>("currency"); // in dollars, at its rate to rials
    QTest::addColumn<bool>("offered");
    QTest::newRow("free invoice of the supplier") << true << false << false << false << false << true;
    QTest::newRow("no supplier: nothing") << false << false << false << false << false << false;
    QTest::newRow("on a live request") << true << true << false << false << false << false;
    QTest::newRow("on a live request, the line's own") << true << true << true << false << false << true;
    QTest::newRow("voiding the request frees it") << true << true << false << true << false << true;
    // Its payable is no rial amount: a cheque request does not pay it.
    QTest::newRow("in a foreign currency") << true << false << false << false << true << false;
    QTest::newRow("in a foreign currency, the line's own") << true << false << true << false << true << true;
}

// Asks the same question in two ways, through invoiceOffered and through the SQL condition behind
// the screen's list, and expects one answer. If the two drifted apart, a user could be offered an
// invoice the write refuses, or miss one it would take.
void TestChequeRequests::offeredInvoices()
{
    QFETCH(bool, withSupplier);
    QFETCH(bool, claimed);
    QFETCH(bool, own);
    QFETCH(bool, claimVoided);
    QFETCH(bool, currency);
    QFETCH(bool, offered);
    Database &d = m_db->main();
    // Written straight into the invoice, and cleared again at the end, since the other tests share
    // this invoice.
    if (currency)
        d.exec(QStringLiteral("UPDATE tFactor SET CurrencyID = 2.111, NerkhArz = 500000 WHERE FactorSN = ?"),
               {doc(Invoice)});
    QVariant claim;
    if (claimed) {
        // The claim is for 10 rials out of 1000000. Being on a live request's line is enough to
        // take an invoice off the list, even with 999990 rials not yet asked for.
        claim = newRequest();
        QVERIFY(addLine(claim, doc(Invoice), {}, dec("10")).ok);
        if (claimVoided) {
            QVERIFY(move(claim, Confirmed).ok);
            QVERIFY(move(claim, Void, QStringLiteral("تكراري")).ok);
        }
    }
    const Key supplier = withSupplier ? key(m_supplier) : Key();
    QCOMPARE(invoiceOffered(d, key(doc(Invoice)), supplier, own ? key(doc(Invoice)) : Key()), offered);
    // The list the screen offers says the same.
    QVariantList params;
    // The condition appends its own parameters to the list. The invoice's key is then put in
    // front, because its placeholder comes first in the finished statement.
    const QString cond = offeredInvoicesCondition(supplier, own ? key(doc(Invoice)) : Key(), params);
    params.prepend(doc(Invoice));
    QCOMPARE(!d.query(QStringLiteral("SELECT 1 FROM tFactor f WHERE f.FactorSN = ? AND ") + cond, params).isEmpty(),
             offered);
    if (claim.isValid())
        d.exec(QStringLiteral("UPDATE tDarkhastCheck SET Vaziyat = 6 WHERE DarkhastCheckSN = ?"), {claim});
    d.exec(QStringLiteral("UPDATE tFactor SET CurrencyID = NULL, NerkhArz = NULL WHERE FactorSN = ?"), {doc(Invoice)});
}

void TestChequeRequests::deductions_data()
{
    QTest::addColumn<QString>("kind");
    // Indexes the documents array in the test below, so the order there and the numbers in this
    // table must stay in step; -1 sends no document.
    QTest::addColumn<int>("document"); // 0 returned, 1 shortage, 2 draft, 3 another's, 4 without a rial value
    QTest::addColumn<bool>("viaProcedure");
    QTest::addColumn<QString>("refusal");
    QTest::newRow("returned goods, valued on the server") << kReturned << 0 << false << "";
    QTest::newRow("the same through the insert procedure") << kReturned << 0 << true << "";
    QTest::newRow("shortage document as shortage") << kShort << 1 << false << "";
    QTest::newRow("returned document as shortage") << kShort << 0 << false << "نوع كسورات";
    QTest::newRow("document not final") << kReturned << 2 << false << "نوع كسورات";
    QTest::newRow("another supplier's document") << kReturned << 3 << true << "نوع كسورات";
    QTest::newRow("no document") << kReturned << -1 << false << "سند انبار وارد نشده";
    QTest::newRow("no kind") << QString() << 0 << false << "نوع كسورات را انتخاب نماييد";
    QTest::newRow("no kind through the insert procedure") << QString() << 0 << true << "نوع كسورات را انتخاب نماييد";
    QTest::newRow("a document without a rial value") << kReturned << 4 << false << "اين سند ريالي نشده است";
}

// Tries one deduction on an empty draft, by RowWriter or by the insert procedure, and expects the
// same rules from both. For an accepted one it checks the stored value, the request's amount and
// the procedure that looks the value up.
void TestChequeRequests::deductions()
{
    QFETCH(QString, kind);
    QFETCH(int, document);
    QFETCH(bool, viaProcedure);
    QFETCH(QString, refusal);
    Database &d = m_db->main();
    const QVariant documents[] = {m_returned, m_shortage, m_draftDocument, m_othersDocument, m_unpriced};
    const QVariant sanad = document < 0 ? QVariant() : documents[document];
    const QVariant request = newRequest();
    bool ok = false;
    QString error;
    // This road sends no amount at all, while addDeduction sends a wrong one; the stored value
    // must be 300001 either way.
    if (viaProcedure) {
        const ProcedureResult r =
            Procedures::call(d, QStringLiteral("SP_tDarkhastCheckHaBes_Insert"),
                             {{QStringLiteral("DarkhastCheckHaBesSN"), kv(kFraction)},
                              {QStringLiteral("DarkhastCheckID"), request},
                              {QStringLiteral("kosooratID"), kind.isEmpty() ? QVariant() : kv(kind)},
                              {QStringLiteral("SanadID"), sanad}});
        ok = r.ok;
        error = r.error;
    } else {
        const auto r = addDeduction(request, kind, sanad);
        ok = r.ok;
        error = r.error;
    }
    QCOMPARE(ok, refusal.isEmpty());
    if (!ok) {
        QVERIFY2(error.contains(refusal), qPrintable(error));
    } else {
        const auto value = Decimal::fromVariantOrZero(
            d.scalar(QStringLiteral("SELECT Mablagh FROM tDarkhastCheckHaBes WHERE DarkhastCheckID = ?"), {request}));
        QCOMPARE(value, Decimal::fromWhole(300001));
        // With no lines to set it against, the deduction alone makes the request's amount
        // negative: 0 - 300001.
        QCOMPARE(Decimal::fromVariantOrZero(header(QStringLiteral("DarkhastCheckMablagh"), request)),
                 -Decimal::fromWhole(300001));
        const ProcedureResult rial =
            Procedures::call(d, QStringLiteral("_sp_Get_Sanad_Rial"),
                             {{QStringLiteral("kosooratID"), kv(kind)}, {QStringLiteral("SanadID"), sanad}});
        QCOMPARE(Decimal::fromVariantOrZero(rial.output(u"Mablagh")), Decimal::fromWhole(300001));
    }
    // The document counts as taken while a live request deducts it, and the next row needs the
    // same document, so the deduction is removed. The empty draft left behind claims nothing.
    d.exec(QStringLiteral("DELETE FROM tDarkhastCheckHaBes WHERE DarkhastCheckID = ?"), {request});
}

// The same document is refused to a second request while the first is live, and accepted after the
// first is void. Nothing on the first request's deduction is changed in between; the status alone
// frees the document.
void TestChequeRequests::deductionHeldByOneLiveRequest()
{
    const QVariant first = newRequest(), second = newRequest();
    QVERIFY(addDeduction(first, kReturned, m_returned).ok);
    const auto again = addDeduction(second, kReturned, m_returned);
    QVERIFY(!again.ok);
    QVERIFY2(again.error.contains(QStringLiteral("درخواست چك ديگري")), qPrintable(again.error));
    // A request of this cost type is not confirmed without lines, so one is added before the move.
    // At 400000 less the 300001 deducted, the request still asks for 99999.
    QVERIFY(addLine(first, doc(StoreInvoice), {}, dec("400000")).ok);
    QVERIFY(move(first, Confirmed).ok);
    QVERIFY(move(first, Void, QStringLiteral("تكراري")).ok);
    QVERIFY(addDeduction(second, kReturned, m_returned).ok);
    m_db->main().exec(QStringLiteral("DELETE FROM tDarkhastCheckHaBes WHERE DarkhastCheckID = ?"), {second});
}

// Writes, changes and removes rows one at a time and reads the header after each step, since the
// stored amount is meant to equal the lines less the deductions at all times.
void TestChequeRequests::amountFollowsRows()
{
    Database &d = m_db->main();
    const QVariant request = newRequest();
    const auto amount = [&] {
        return Decimal::fromVariantOrZero(header(QStringLiteral("DarkhastCheckMablagh"), request));
    };
    QVERIFY(addLine(request, {}, doc(Contract), dec("250000.5")).ok);
    QCOMPARE(amount(), Decimal::parse(u"250000.5").value());
    const auto deduction = addDeduction(request, kShort, m_shortage);
    QVERIFY2(deduction.ok, qPrintable(deduction.error));
    // 250000.5 less the document's 300001 is -50000.5. A draft may stand below zero while its rows
    // are being entered.
    QCOMPARE(amount(), Decimal::parse(u"-50000.5").value());
    const QVariant line =
        d.scalar(QStringLiteral("SELECT DarkhastCheckHaSN FROM tDarkhastCheckHa WHERE DarkhastCheckID = ?"), {request});
    QVERIFY(rowkit::RowWriter::update(d, kLines, line, {{QStringLiteral("Mablagh"), dec("400001")}},
                                      {{QStringLiteral("Mablagh"), dec("250000.5")}}, {})
                .ok);
    // The line is now 400001, so 400001 - 300001 = 100000.
    QCOMPARE(amount(), Decimal::fromWhole(100000));
    QVERIFY(rowkit::RowWriter::remove(d, kDeductions, deduction.key, {}).ok);
    // Removing the deduction must bring the amount back up to the line alone, and removing the
    // line then brings it to zero.
    QCOMPARE(amount(), Decimal::fromWhole(400001));
    QVERIFY(rowkit::RowWriter::remove(d, kLines, line, {}).ok);
    QCOMPARE(amount(), Decimal());
    // Where the site lets the amount be typed, a typed amount stands until a
    // line is written: the amount then follows the lines too.
    d.exec(
        QStringLiteral("UPDATE Preferences SET PrefVarCharValue = 'N' WHERE PreferenceKey = 'AutoTotalChequePrice'"));
    // An amount of 777 with no rows stands for one the user typed. Adding a line of 1000 must
    // replace it and not add to it, so 1000 is expected and not 1777.
    d.exec(QStringLiteral("UPDATE tDarkhastCheck SET DarkhastCheckMablagh = 777 WHERE DarkhastCheckSN = ?"), {request});
    QVERIFY(addLine(request, {}, doc(Contract), dec("1000")).ok);
    QCOMPARE(amount(), Decimal::fromWhole(1000));
    const QVariant second =
        d.scalar(QStringLiteral("SELECT DarkhastCheckHaSN FROM tDarkhastCheckHa WHERE DarkhastCheckID = ?"), {request});
    QVERIFY(rowkit::RowWriter::remove(d, kLines, second, {}).ok);
    QCOMPARE(amount(), Decimal());
    // The total can also be asked for directly. With no rows left it must give zero, in the
    // typed-amount setting as well.
    const ProcedureResult total =
        Procedures::call(d, QStringLiteral("sp_TotalCheque"), {{QStringLiteral("DarkhastCheckSN"), request}});
    QVERIFY2(total.ok, qPrintable(total.error));
    QCOMPARE(amount(), Decimal());
    d.exec(
        QStringLiteral("UPDATE Preferences SET PrefVarCharValue = 'Y' WHERE PreferenceKey = 'AutoTotalChequePrice'"));
    d.exec(QStringLiteral("UPDATE tDarkhastCheck SET Vaziyat = 6 WHERE DarkhastCheckSN = ?"), {request});
}

void TestChequeRequests::numbers_data()
{
    // The rows build on one another: 9640001 is stored by the second and 9640002 by the third, and
    // the last two expect to collide with them. Moving or running a row alone changes what it
    // proves.
    QTest::addColumn<QString>("receipt");       // typed DarkhastCheckNO
    QTest::addColumn<QString>("serial");        // typed Shomareh
    QTest::addColumn<QString>("storedReceipt"); // "next": the series' next; "-": refused
    QTest::addColumn<QString>("orderNumber");   // "next" likewise
    QTest::newRow("empty: numbered, order number is the receipt") << ""
                                                                  << ""
                                                                  << "next"
                                                                  << "next";
    QTest::newRow("typed receipt kept") << "9640001"
                                        << ""
                                        << "9640001"
                                        << "9640001";
    QTest::newRow("serial number comes first") << ""
                                               << "9640002"
                                               << "next"
                                               << "9640002";
    // Compared as numbers, 009640003 and 9640003 are the same, so the receipt is stored without
    // its zeros. The serial of a single space counts as none and is stored as null.
    QTest::newRow("leading zeros dropped") << "009640003"
                                           << " "
                                           << "9640003"
                                           << "9640003";
    QTest::newRow("not a whole number") << "96400a"
                                        << ""
                                        << "-"
                                        << "";
    QTest::newRow("negative") << "-5"
                              << ""
                              << "-"
                              << "";
    // Receipts and serial numbers share one space: a receipt may not repeat another request's
    // order number, nor, in the next row, a serial another request's receipt. Otherwise two
    // requests could lead to the same pay order number.
    QTest::newRow("receipt used as another's order number") << "9640002"
                                                            << ""
                                                            << "-"
                                                            << "";
    QTest::newRow("serial equal to another's receipt") << ""
                                                       << "9640001"
                                                       << "-"
                                                       << "";
}

// Inserts one header with the typed numbers and compares the stored receipt and the order number
// derived from it. The order number is the serial where one was typed, and the receipt where none
// was.
void TestChequeRequests::numbers()
{
    QFETCH(QString, receipt);
    QFETCH(QString, serial);
    QFETCH(QString, storedReceipt);
    QFETCH(QString, orderNumber);
    Database &d = m_db->main();
    // Read before the insert, because the new row itself would raise the maximum. The cast
    // matters: compared as text, "9" would come after "10".
    const qint64 next =
        d.scalar(QStringLiteral("SELECT MAX(CAST(DarkhastCheckNO AS BIGINT)) FROM tDarkhastCheck")).toLongLong() + 1;
    QVariantMap typed;
    if (!receipt.isEmpty())
        typed.insert(QStringLiteral("DarkhastCheckNO"), receipt);
    if (!serial.isEmpty())
        typed.insert(QStringLiteral("Shomareh"), serial);
    const QVariant request = newRequest(typed);
    // A "-" in the table means the header must be refused, and there is then nothing further to
    // look at.
    QCOMPARE(request.isValid(), storedReceipt != QLatin1String("-"));
    if (!request.isValid())
        return;
    const QString expectedReceipt = storedReceipt == QLatin1String("next") ? QString::number(next) : storedReceipt;
    QCOMPARE(header(QStringLiteral("DarkhastCheckNO"), request).toString(), expectedReceipt);
    const QString expectedOrder = orderNumber == QLatin1String("next") ? QString::number(next) : orderNumber;
    // orderNumberSql gives an SQL expression over the alias it is handed, so the alias here and
    // the one in the FROM clause must be the same.
    QCOMPARE(d.scalar(QStringLiteral("SELECT CAST(%1 AS BIGINT) FROM tDarkhastCheck d WHERE d.DarkhastCheckSN = ?")
                          .arg(orderNumberSql(QStringLiteral("d"))),
                      {request})
                 .toLongLong(),
             expectedOrder.toLongLong());
    if (serial.trimmed().isEmpty())
        QVERIFY(header(QStringLiteral("Shomareh"), request).isNull());
}

void TestChequeRequests::headerRules_data()
{
    QTest::addColumn<QString>("payOrderType");
    QTest::addColumn<int>("dateDays"); // request date: today + days
    QTest::addColumn<int>("needDays"); // need date: today + days; 99 none
    // Several texts may be listed for one row; each must appear in the single error returned,
    // which shows that the rules are reported together.
    QTest::addColumn<QStringList>("refusals");
    QTest::addColumn<QString>("costType");   // empty: none chosen
    QTest::addColumn<bool>("otherSupplier"); // one of no final price list or production contract
    QTest::newRow("today, need date the same day") << "1" << 0 << 0 << QStringList{} << "1.111" << false;
    QTest::newRow("no need date") << "1" << -3 << 99 << QStringList{} << "1.111" << false;
    QTest::newRow("dated tomorrow") << "1" << 1 << 99 << QStringList{"تاريخ درخواست چک از تاريخ روز جلوتر است"}
                                    << "1.111" << false;
    QTest::newRow("need date before the request")
        << "1" << -2 << -3 << QStringList{"تاريخ نياز چک از تاريخ درخواست چک قديمي تر است"} << "1.111" << false;
    // Dated in two days and needed in one, the request breaks both date rules, while the empty
    // pay-order type and the missing cost type break the other two.
    QTest::newRow("every rule at once") << "" << 2 << 1
                                        << QStringList{"نوع هزينه بايد انتخاب شود", "نوع دستور پرداخت انتخاب نشده است",
                                                       "تاريخ درخواست چک از تاريخ روز جلوتر است",
                                                       "تاريخ نياز چک از تاريخ درخواست چک قديمي تر است"}
                                        << "" << false;
    QTest::newRow("no cost type") << "1" << 0 << 99 << QStringList{"نوع هزينه بايد انتخاب شود"} << "" << false;
    QTest::newRow("a cost type the box does not offer")
        << "1" << 0 << 99 << QStringList{"نوع هزينه بايد انتخاب شود"} << "3.111" << false;
    QTest::newRow("the cost type without lines") << "1" << 0 << 99 << QStringList{} << "2.111" << false;
    QTest::newRow("a supplier the box does not offer")
        << "1" << 0 << 99 << QStringList{"اين تامين كننده براي درخواست چك قابل انتخاب نيست"} << "1.111" << true;
    QTest::newRow("a pay-order type the treasury does not know")
        << "97" << 0 << 99 << QStringList{"نوع دستور پرداخت انتخاب نشده است"} << "1.111" << false;
}

// Inserts a header built from the row and, where it is accepted, goes on to edit it, so that the
// rules are seen to hold for changes as well as for new requests.
void TestChequeRequests::headerRules()
{
    QFETCH(QString, payOrderType);
    QFETCH(int, dateDays);
    QFETCH(int, needDays);
    QFETCH(QStringList, refusals);
    QFETCH(QString, costType);
    QFETCH(bool, otherSupplier);
    Database &d = m_db->main();
    // Days are counted from the database server's date and not the test machine's, as the rules
    // must agree with the test on what today is.
    const QDate day = d.serverNow().date();
    // Dates are stored as eight-character Jalali text. The offset is added to the calendar date
    // first and converted afterwards, so month and year ends come out right.
    QVariantMap values{
        {QStringLiteral("DarkhastCheckSN"), kv(kFraction)},
        {QStringLiteral("DarkhastCheckDate"), jalali::compose8(jalali::fromQDate(day.addDays(dateDays)))},
        {QStringLiteral("PeymankarID"), otherSupplier ? kv(u"9990.999") : m_supplier},
        {QStringLiteral("res2f"), payOrderType}};
    if (!costType.isEmpty())
        values.insert(QStringLiteral("HazinehID"), kv(costType));
    // 99 stands for no need date, since 0 and negative offsets are real cases in the table.
    if (needDays != 99)
        values.insert(QStringLiteral("NiazDate"), jalali::compose8(jalali::fromQDate(day.addDays(needDays))));
    const auto r = rowkit::RowWriter::insert(d, kHeaders, values);
    QCOMPARE(r.ok, refusals.isEmpty());
    for (const QString &refusal : refusals)
        QVERIFY2(r.error.contains(refusal), qPrintable(r.error));
    if (r.ok) {
        // An edit is held to the same rules.
        const QString later = jalali::compose8(jalali::fromQDate(day.addDays(5)));
        // Five days ahead breaks the same rule as the row dated tomorrow. The insert accepted this
        // header, so a refusal here comes from the check on edits.
        const auto edit = rowkit::RowWriter::update(
            d, kHeaders, r.key, {{QStringLiteral("DarkhastCheckDate"), later}},
            {{QStringLiteral("DarkhastCheckDate"), values.value(QStringLiteral("DarkhastCheckDate"))}}, {});
        QVERIFY(!edit.ok);
        QVERIFY2(edit.error.contains(QStringLiteral("جلوتر")), qPrintable(edit.error));
        // So is a cost type taken away.
        const auto cleared = rowkit::RowWriter::update(d, kHeaders, r.key, {{QStringLiteral("HazinehID"), QVariant()}},
                                                       {{QStringLiteral("HazinehID"), kv(costType)}}, {});
        QVERIFY(!cleared.ok);
        QVERIFY2(cleared.error.contains(QStringLiteral("نوع هزينه بايد انتخاب شود")), qPrintable(cleared.error));
    }
}

void TestChequeRequests::statusMoves_data()
{
    QTest::addColumn<int>("user");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<QString>("costType");
    QTest::addColumn<bool>("withLine");
    QTest::addColumn<int>("needDays"); // need date: today + days; 99 none
    QTest::addColumn<QString>("reason");
    QTest::addColumn<int>("shown"); // the status the screen showed; 0 not passed
    QTest::addColumn<QString>("refusal");
    QTest::newRow("confirm") << kSuperUser << 1 << 2 << "1.111" << true << 99 << "" << 1 << "";
    QTest::newRow("confirm, need date today") << kSuperUser << 1 << 2 << "1.111" << true << 0 << "" << 1 << "";
    // The request is dated 14000101, so a need date of yesterday still lies after it. What refuses
    // this row is the check at confirm time, against today.
    QTest::newRow("confirm, need date yesterday")
        << kSuperUser << 1 << 2 << "1.111" << true << -1 << "" << 1 << "تاريخ نياز چک از تاريخ روز قديمي تر است";
    QTest::newRow("confirm without lines")
        << kSuperUser << 1 << 2 << "1.111" << false << 99 << "" << 1 << "رديفهاي درخواست خالي است !";
    // Requests of cost type 2.111 are paid without lines, so this passes where the same move with
    // 1.111 is refused.
    QTest::newRow("confirm without lines, cost type 2.111")
        << kSuperUser << 1 << 2 << "2.111" << false << 99 << "" << 1 << "";
    // The request is a draft but the caller says it saw a confirmed one. A mismatch is refused
    // even though the move itself would be allowed.
    QTest::newRow("confirm, stale status shown")
        << kSuperUser << 1 << 2 << "1.111" << true << 99 << "" << 2 << "در اين فاصله تغيير كرده";
    QTest::newRow("confirm without the right")
        << kExpert << 1 << 2 << "1.111" << true << 99 << "" << 1 << "اجازه تاييد";
    // No shown status is sent here, so the refusal has to come from the stored one.
    QTest::newRow("confirm a confirmed one")
        << kSuperUser << 2 << 2 << "1.111" << true << 99 << "" << 0 << "فقط درخواست چك موقت";
    QTest::newRow("back to draft") << kSuperUser << 2 << 1 << "1.111" << true << 99 << "" << 2 << "";
    QTest::newRow("back to draft without the right")
        << kExpert << 2 << 1 << "1.111" << true << 99 << "" << 2 << "اجازه موقت";
    QTest::newRow("void") << kSuperUser << 2 << 6 << "1.111" << true << 99 << "ابطال به علت تكرار" << 2 << "";
    QTest::newRow("void without a reason")
        << kSuperUser << 2 << 6 << "1.111" << true << 99 << "  " << 2 << "دليل ابطال وارد نشده";
    QTest::newRow("void a draft") << kSuperUser << 1 << 6 << "1.111" << true << 99 << "دليل" << 1
                                  << "فقط درخواست چك تاييد شده";
    QTest::newRow("void without the right")
        << kExpert << 2 << 6 << "1.111" << true << 99 << "دليل" << 2 << "اجازه ابطال";
    QTest::newRow("out of a void one") << kSuperUser << 6 << 1 << "1.111" << true << 99 << "" << 6
                                       << "فقط درخواست چك تاييد شده";
    // The move is refused because of the status asked for, not because of where the request
    // stands.
    QTest::newRow("reserved status") << kSuperUser << 1 << 4 << "1.111" << true << 99 << "" << 1
                                     << "موقت، تاييد يا باطل";
    // A request stored without a cost type is not confirmed.
    QTest::newRow("confirm without a cost type")
        << kSuperUser << 1 << 2 << "" << true << 99 << "" << 1 << "نوع هزينه بايد انتخاب شود";
}

// Brings a request to the starting status, makes one move as the given user and checks the result.
// A refused move must leave the status as it was; an accepted one must also leave its trace, the
// confirm date or the void's reason and date.
void TestChequeRequests::statusMoves()
{
    QFETCH(int, user);
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(QString, costType);
    QFETCH(bool, withLine);
    QFETCH(int, needDays);
    QFETCH(QString, reason);
    QFETCH(int, shown);
    QFETCH(QString, refusal);
    Database &d = m_db->main();
    const QDate serverDay = d.serverNow().date();
    const QString today = jalali::compose8(jalali::fromQDate(serverDay));
    // A request cannot be inserted without a cost type, so the row that wants none starts with
    // 1.111 and has it set to null afterwards.
    QVariantMap extra{{QStringLiteral("HazinehID"), kv(costType.isEmpty() ? QStringLiteral("1.111") : costType)},
                      {QStringLiteral("DarkhastCheckDate"), QStringLiteral("14000101")}};
    if (needDays != 99)
        extra.insert(QStringLiteral("NiazDate"), jalali::compose8(jalali::fromQDate(serverDay.addDays(needDays))));
    const QVariant request = newRequest(extra);
    QVERIFY(request.isValid());
    if (costType.isEmpty())
        d.exec(QStringLiteral("UPDATE tDarkhastCheck SET HazinehID = NULL WHERE DarkhastCheckSN = ?"), {request});
    // One rial of the shared contract is enough to count as a line. Without a line the amount is
    // written directly as 5000, so that the request of cost type 2.111 has something to be paid.
    if (withLine)
        QVERIFY(addLine(request, {}, doc(Contract), dec("1")).ok);
    else
        d.exec(QStringLiteral("UPDATE tDarkhastCheck SET DarkhastCheckMablagh = 5000 WHERE DarkhastCheckSN = ?"),
               {request});
    // The starting status is set directly instead of being reached by moves. A request put at
    // Confirmed this way has no pay order behind it, which these cases do not look at.
    d.exec(QStringLiteral("UPDATE tDarkhastCheck SET Vaziyat = ? WHERE DarkhastCheckSN = ?"), {from, request});
    // The user is changed for this one call. Switching back comes before the checks, because a
    // failing QCOMPARE returns from the function and would leave the wrong user for the tests that
    // follow.
    actAs(user);
    const ProcedureResult r = move(request, to, reason, shown ? QVariant(shown) : QVariant());
    actAs(kSuperUser);
    QCOMPARE(r.ok, refusal.isEmpty());
    if (!r.ok) {
        QVERIFY2(r.error.contains(refusal), qPrintable(r.error));
        QCOMPARE(header(QStringLiteral("Vaziyat"), request).toInt(), from);
    } else {
        QCOMPARE(header(QStringLiteral("Vaziyat"), request).toInt(), to);
        if (to == Confirmed)
            QCOMPARE(header(QStringLiteral("TaeedDate"), request).toString(), today);
        // A void writes its reason into res3f and the server's date into res5f.
        if (to == Void) {
            QCOMPARE(header(QStringLiteral("res3f"), request).toString(), reason);
            QCOMPARE(header(QStringLiteral("res5f"), request).toString(), today);
        }
    }
    d.exec(QStringLiteral("UPDATE tDarkhastCheck SET Vaziyat = 6 WHERE DarkhastCheckSN = ?"), {request});
}

// Tries the ordinary writes on a request as it goes from draft to confirmed to void. In the two
// later statuses lines, deductions, header edits, deletion and the recomputed total must all be
// refused.
void TestChequeRequests::lockedAtConfirmedAndVoid()
{
    Database &d = m_db->main();
    const QVariant request = newRequest();
    // This line is what the supplier check depends on: a line belongs to one supplier's contract,
    // so the header may not move to another supplier while it is there.
    QVERIFY(addLine(request, {}, doc(Contract), dec("10")).ok);
    // The supplier stays once rows exist.
    const auto other = rowkit::RowWriter::update(d, kHeaders, request, {{QStringLiteral("PeymankarID"), m_other}},
                                                 {{QStringLiteral("PeymankarID"), m_supplier}}, {});
    QVERIFY(!other.ok);
    QVERIFY2(other.error.contains(QStringLiteral("تامين كننده")), qPrintable(other.error));
    // Users without the table rights write no line.
    actAs(kExpert);
    // The draft itself would take this line from the super user, so it is the missing table right
    // that stops it.
    QVERIFY(!addLine(request, {}, doc(Contract), dec("10")).ok);
    actAs(kSuperUser);
    // The order is fixed: the void on the second pass needs the request confirmed by the first.
    for (int status : {int(Confirmed), int(Void)}) {
        if (status == Confirmed)
            QVERIFY(move(request, Confirmed).ok);
        else
            QVERIFY(move(request, Void, QStringLiteral("بسته شد")).ok);
        QVERIFY(!addLine(request, {}, doc(Contract), dec("10")).ok);
        QVERIFY(!addDeduction(request, kShort, m_shortage).ok);
        const auto edit =
            rowkit::RowWriter::update(d, kHeaders, request, {{QStringLiteral("Tozih"), QStringLiteral("x")}}, {}, {});
        QVERIFY(!edit.ok);
        QVERIFY(!rowkit::RowWriter::remove(d, kHeaders, request, {}).ok);
        const ProcedureResult total =
            Procedures::call(d, QStringLiteral("sp_TotalCheque"), {{QStringLiteral("DarkhastCheckSN"), request}});
        QVERIFY(!total.ok);
    }
    // A data view never moves the status itself.
    const QVariant draft = newRequest();
    // The status changes through its procedure, which checks rights and dates and places the pay
    // order. Writing the column by an edit, or giving it on a new row as below, would go round all
    // that, so both are refused.
    QVERIFY(!rowkit::RowWriter::update(d, kHeaders, draft, {{QStringLiteral("Vaziyat"), 2}},
                                       {{QStringLiteral("Vaziyat"), 1}}, {})
                 .ok);
    QVERIFY(!newRequest({{QStringLiteral("Vaziyat"), 2}}).isValid());
}

void TestChequeRequests::enabling_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<int>("headerRights");
    QTest::addColumn<int>("lineRights");
    QTest::addColumn<bool>("buttons"); // the three button items enabled
    // headerEdit headerDelete headerPrint linesNew linesEdit linesDelete deductions confirm toDraft toVoid prints document
    QTest::addColumn<QString>("expected");
    // Read the digits against the column list above. Here header edit and delete, the three line
    // actions, the deductions, confirm and the prints are on, while the header print, the moves
    // out of confirmed and the accounting document are off.
    QTest::newRow("draft, every right") << 1 << 15 << 15 << true << "110111110010";
    // The deductions and the prints stay enabled in a draft even for someone who may only view.
    QTest::newRow("draft, view only") << 1 << 1 << 1 << false << "000000100010";
    // Rights of 5 are the 1 of viewing plus 4, and compared with the row above just the header
    // edit and the line edit come on.
    QTest::newRow("draft, update lines only") << 1 << 5 << 5 << false << "100010100010";
    QTest::newRow("confirmed, every right") << 2 << 15 << 15 << true << "001000001111";
    // Losing the button rights turns off the moves to draft and to void and leaves the three
    // outputs on: the header print, the prints and the accounting document.
    QTest::newRow("confirmed, no button rights") << 2 << 15 << 15 << false << "001000000011";
    QTest::newRow("void") << 6 << 15 << 15 << true << "000000000000";
    QTest::newRow("reserved status behaves as draft") << 4 << 15 << 15 << true << "110111110010";
}

// Turns the flags returned by enablingAt into a string of ones and zeros, so a row of the table
// reads as one pattern and a failure shows the whole of it at once.
void TestChequeRequests::enabling()
{
    QFETCH(int, status);
    QFETCH(int, headerRights);
    QFETCH(int, lineRights);
    QFETCH(bool, buttons);
    QFETCH(QString, expected);
    Rights rights;
    rights.header = headerRights;
    rights.lines = lineRights;
    rights.confirm = rights.toDraft = rights.toVoid = buttons;
    const Enabling e = enablingAt(status, rights);
    // Flags that go together are checked as equal first. The pattern then needs one digit for the
    // three deduction flags and one for the two prints.
    QCOMPARE(e.deductionsEdit, e.deductionsNew);
    QCOMPARE(e.deductionsDelete, e.deductionsNew);
    QCOMPARE(e.printSummary, e.printInvoices);
    // The order must follow the column list in the data function; swapping two entries here would
    // shift the meaning of the expected digits.
    const bool got[] = {e.headerEdit, e.headerDelete, e.headerPrint,   e.linesNew,
                        e.linesEdit,  e.linesDelete,  e.deductionsNew, e.confirm,
                        e.toDraft,    e.toVoid,       e.printInvoices, e.accountingDocument};
    QString text;
    for (bool b : got)
        text += b ? u'1' : u'0';
    QCOMPARE(text, expected);
}

void TestChequeRequests::chequeBoxes_data()
{
    QTest::addColumn<bool>("editing");
    QTest::addColumn<QString>("costType");
    QTest::addColumn<bool>("purposeUnit"); // KelKarpardaziID is the current unit
    QTest::addColumn<bool>("typed");
    QTest::addColumn<bool>("purpose");
    QTest::newRow("6.111 edited") << true << "6.111" << false << true << true;
    QTest::newRow("6.111 only shown") << false << "6.111" << true << false << false;
    QTest::newRow("another type") << true << "1.111" << false << false << false;
    QTest::newRow("another type, the purpose unit") << true << "1.111" << true << false << true;
    QTest::newRow("no type yet") << true << "" << false << false << false;
}

// Checks that the typed box depends on editing and on cost type 6.111, and that the purpose box
// also opens for another type when the purpose unit is the current one.
void TestChequeRequests::chequeBoxes()
{
    QFETCH(bool, editing);
    QFETCH(QString, costType);
    QFETCH(bool, purposeUnit);
    QFETCH(bool, typed);
    QFETCH(bool, purpose);
    // The name is qualified because inside the class the plain name finds this test slot. An empty
    // cost type does not parse and falls back to an empty key, which is the case of no type chosen
    // yet.
    const ChequeBoxes b = payments::cheques::chequeBoxes(editing, Key::parse(costType).value_or(Key()), purposeUnit);
    QCOMPARE(b.typed, typed);
    QCOMPARE(b.purpose, purpose);
}

// Each workstation makes three writes at the same moment as the other: a line for the whole
// contract, a deduction of one document, and a new header. The first two can succeed for just one
// of them, while the headers must both succeed with different numbers.
void TestChequeRequests::twoWorkstations()
{
    if (!m_db->isPostgres())
        QSKIP("two workstations need a server");
    // Two claims on the contract's last 700000 rials, and on one returned
    // document: one of each pair is refused.
    const QVariant left = newRequest(), right = newRequest();
    const QVariant fresh = addDocument(31, 105, 4, m_party);
    const QVariant contract = kv(u"64014.999");
    m_db->main().exec(
        QStringLiteral("INSERT INTO tGharardad (GharardadSN, TarafeGharardadID, AzDate, TaDate, Vaziyat, Mablagh,"
                       " IsProduction) VALUES (?, ?, '14050101', '14051229', 1, 700000, 1)"),
        {contract, m_supplier});
    const QVariant requests[] = {left, right};
    // The callback runs on both workstations at once, so the successes are counted in atomics and
    // the list of new keys is guarded by the mutex.
    QAtomicInt lines, deductions;
    QList<QVariant> numbered;
    QMutex mutex;
    const QString error = testsupport::runTogether(m_db->server(), 2, 1, [&](Database &db, int, QString &) {
        // The callback is told the round but not which workstation it is. The shared counter hands
        // out 0 and 1, giving each its own request.
        static QAtomicInt turn;
        const int me = turn.fetchAndAddRelaxed(1) % 2;
        // The session belongs to a connection, so the user set on the main one does not apply
        // here.
        db.setSession(Session{kSuperUser, 23, Key::parse(u"1.111").value()});
        const QVariant mine = requests[me];
        if (rowkit::RowWriter::insert(db, kLines,
                                      {{QStringLiteral("DarkhastCheckHaSN"), kv(kFraction)},
                                       {QStringLiteral("DarkhastCheckID"), mine},
                                       {QStringLiteral("GharardadID"), contract},
                                       {QStringLiteral("Mablagh"), dec("700000")}})
                .ok)
            lines.fetchAndAddRelaxed(1);
        if (rowkit::RowWriter::insert(db, kDeductions,
                                      {{QStringLiteral("DarkhastCheckHaBesSN"), kv(kFraction)},
                                       {QStringLiteral("DarkhastCheckID"), mine},
                                       {QStringLiteral("kosooratID"), kv(kReturned)},
                                       {QStringLiteral("SanadID"), fresh}})
                .ok)
            deductions.fetchAndAddRelaxed(1);
        const auto r = rowkit::RowWriter::insert(db, kHeaders,
                                                 {{QStringLiteral("DarkhastCheckSN"), kv(kFraction)},
                                                  {QStringLiteral("DarkhastCheckDate"), QStringLiteral("14050201")},
                                                  {QStringLiteral("HazinehID"), kv(u"1.111")},
                                                  {QStringLiteral("PeymankarID"), m_supplier},
                                                  {QStringLiteral("res2f"), QStringLiteral("1")}});
        if (!r.ok)
            qWarning() << r.error;
        QMutexLocker lock(&mutex);
        numbered << (r.ok ? r.key : QVariant());
    });
    QVERIFY2(error.isEmpty(), qPrintable(error));
    // One success is expected. Two would mean that both read the remainder of 700000 before either
    // wrote, and none that the two writes shut each other out.
    QCOMPARE(lines.loadRelaxed(), 1);
    QCOMPARE(deductions.loadRelaxed(), 1);
    QCOMPARE(numbered.size(), 2);
    QVERIFY(numbered[0].isValid() && numbered[1].isValid());
    QVERIFY(header(QStringLiteral("DarkhastCheckNO"), numbered[0])
            != header(QStringLiteral("DarkhastCheckNO"), numbered[1]));
}

void TestChequeRequests::pettyCashNeverOnRequests_data()
{
    QTest::addColumn<int>("invoice");
    QTest::addColumn<bool>("offered");
    QTest::newRow("petty-cash invoice") << int(PettyCashInvoice) << false;
    QTest::newRow("unit petty-cash invoice") << int(UnitPettyCashInvoice) << false;
    QTest::newRow("unit expense petty-cash invoice") << int(UnitExpenseInvoice) << false;
    QTest::newRow("cash-paid store invoice") << int(CashPaidInvoice) << false;
    QTest::newRow("purchase invoice a settlement gathers") << int(SettledInvoice) << false;
    QTest::newRow("purchase invoice of a void settlement") << int(FreedInvoice) << true;
}

// Looks at the same invoice from three sides, the single check, the pick list and the write of a
// line, and expects them to agree.
void TestChequeRequests::pettyCashNeverOnRequests()
{
    QFETCH(int, invoice);
    QFETCH(bool, offered);
    Database &d = m_db->main();
    const QVariant factor = doc(Doc(invoice));
    // Not in the line's list, not taken when typed.
    QCOMPARE(invoiceOffered(d, key(factor), key(m_supplier), {}), offered);
    QVariantList params;
    // The pick list fills params with what its own SQL needs, so it has to be built before the
    // query reads the list.
    const RecordSet list = d.query(invoicePickList(key(m_supplier), {}, params), params);
    bool listed = false;
    for (int r = 0; r < list.rowCount(); ++r)
        listed = listed || list.key(r, u"FactorSN") == key(factor);
    QCOMPARE(listed, offered);
    const QVariant request = newRequest();
    // Asks for exactly the 100000 the invoice is worth. The freed invoice must therefore be
    // accepted, and the others cannot be refused over their amount.
    const auto r = addLine(request, factor, {}, dec("100000"));
    QCOMPARE(r.ok, offered);
    if (!offered)
        QVERIFY2(r.error.startsWith(QStringLiteral("اين فاكتور براي درخواست چك")), qPrintable(r.error));
    d.exec(QStringLiteral("UPDATE tDarkhastCheck SET Vaziyat = 6 WHERE DarkhastCheckSN = ?"), {request});
}

void TestChequeRequests::heldWhileThePayOrderLives_data()
{
    QTest::addColumn<QString>("write");
    QTest::addColumn<bool>("cheque");     // the treasury wrote the cheque before "موقت "
    QTest::addColumn<QString>("refusal"); // how the message starts; empty: done
    // The common refusal for changes to a request whose pay order is still live. Matching its
    // start shows that the write was stopped by the hold and not by some unrelated rule.
    const QString held = QStringLiteral("دستور پرداخت اين درخواست چك در خزانه داري باقي است");
    QTest::newRow("delete the line") << "deleteLine" << false << held;
    QTest::newRow("move the line to another invoice") << "moveLine" << false << held;
    QTest::newRow("delete the request") << "deleteRequest" << false << held;
    QTest::newRow("change its number") << "renumber" << false << QStringLiteral("خزانه داري دستور پرداخت را با شماره");
    QTest::newRow("another request takes the invoice")
        << "otherRequest" << false << QStringLiteral("اين فاكتور براي درخواست چك");
    QTest::newRow("a settlement takes the invoice")
        << "settlement" << false << QStringLiteral("اين فاكتور در درخواست چك شماره");
    QTest::newRow("lower the line") << "lower" << false << held;
    // The one change that goes through. Adding a line takes nothing away from what the live pay
    // order already pays.
    QTest::newRow("a line added, confirmed again") << "addLine" << false << "";
    QTest::newRow("the cheque written: no way back") << "toDraft" << true << QString(kChequeWrittenMessage);
}

// A confirmed request taken back to draft: its pay order stays live, so the
// request keeps what it pays until it is confirmed again.
void TestChequeRequests::heldWhileThePayOrderLives()
{
    QFETCH(QString, write);
    QFETCH(bool, cheque);
    QFETCH(QString, refusal);
    Database &d = m_db->main();
    QVariant invoice;
    const QVariant request = confirmedOn(invoice, "400000");
    QVERIFY(request.isValid());
    // Noted while the request still has its number, to find the cheque's pay order now and the
    // same pay order again at the end.
    const qint64 orderNo = orderNumber(d, key(request));
    // Copies the live pay order into a cheque row, as if the treasury had written it. The cheque
    // uses the OrderID as its own key as well.
    if (cheque)
        d.exec(QStringLiteral(
                   "INSERT INTO Khazaneh.Cheque (ChequeID, OrderID, ChequeNumber, ChequeDate, ChequeAmount, StatusID)"
                   " SELECT OrderID, OrderID, 'C1', '14050301', Payamount, 1 FROM Khazaneh.PayOrder"
                   " WHERE OrderNo = ? AND Ebtaled = 0"),
               {orderNo});
    const ProcedureResult back = move(request, Draft);
    // With the cheque written the move back must fail with exactly this message and leave the
    // request confirmed, and there is no draft to try the other writes on.
    if (write == QLatin1String("toDraft")) {
        QVERIFY(!back.ok);
        QCOMPARE(back.error, refusal);
        QCOMPARE(header(QStringLiteral("Vaziyat"), request).toInt(), int(Confirmed));
        return;
    }
    QVERIFY2(back.ok, qPrintable(back.error));
    // Makes sure of the starting point: the request is a draft again while its pay order lives on.
    // Without that, the refusals below would prove nothing.
    QVERIFY(payOrderHeld(d, key(request)));
    const QVariant line =
        d.scalar(QStringLiteral("SELECT DarkhastCheckHaSN FROM tDarkhastCheckHa WHERE DarkhastCheckID = ?"), {request});
    rowkit::RowWriter::Result r;
    if (write == QLatin1String("deleteLine")) {
        r = rowkit::RowWriter::remove(d, kLines, line, {});
    } else if (write == QLatin1String("moveLine")) {
        // The new invoice is worth the same 400000, so the request's amount would not change. It
        // is refused because the pay order was placed for the first invoice.
        r = rowkit::RowWriter::update(d, kLines, line, {{QStringLiteral("FactorID"), freshInvoice("400000")}},
                                      {{QStringLiteral("FactorID"), invoice}}, {});
    } else if (write == QLatin1String("deleteRequest")) {
        r = rowkit::RowWriter::remove(d, kHeaders, request, {});
    } else if (write == QLatin1String("renumber")) {
        r = rowkit::RowWriter::update(d, kHeaders, request, {{QStringLiteral("Shomareh"), QStringLiteral("9649999")}},
                                      {}, {});
    } else if (write == QLatin1String("otherRequest")) {
        // Asks for a single rial through a second request, which rules out the remainder as the
        // reason for refusing.
        r = addLine(newRequest(), invoice, {}, dec("1"));
    } else if (write == QLatin1String("settlement")) {
        // The other way of paying: an empty live settlement tries to take the invoice the pay
        // order still pays.
        r = rowkit::RowWriter::insert(d, kSettlementLines,
                                      {{QStringLiteral("TankhahHaSN"), kv(kFraction)},
                                       {QStringLiteral("TankhahID"), settle({}, 1)},
                                       {QStringLiteral("FactorID"), invoice}});
    } else if (write == QLatin1String("lower")) {
        r = rowkit::RowWriter::update(d, kLines, line, {{QStringLiteral("Mablagh"), dec("250000")}},
                                      {{QStringLiteral("Mablagh"), dec("400000")}}, {});
    } else {
        r = addLine(request, freshInvoice("50000"), {}, dec("50000"));
    }
    QCOMPARE(r.ok, refusal.isEmpty());
    if (!r.ok)
        QVERIFY2(r.error.startsWith(refusal), qPrintable(r.error));
    // Whichever write was tried, the invoice must still be on exactly one request line.
    QCOMPARE(d.scalar(QStringLiteral("SELECT COUNT(*) FROM tDarkhastCheckHa WHERE FactorID = ?"), {invoice}).toInt(),
             1);
    if (r.ok) {
        // Confirmed again: the same pay order, at the new amount.
        const ProcedureResult again = move(request, Confirmed);
        QVERIFY2(again.ok, qPrintable(again.error));
        const RecordSet orders =
            d.query(QStringLiteral("SELECT Payamount, Ebtaled FROM Khazaneh.PayOrder WHERE OrderNo = ?"), {orderNo});
        // Confirming again must update the pay order already there. The lines now ask 400000 +
        // 50000 = 450000, and a second row under this number would pay the first part twice.
        QCOMPARE(orders.rowCount(), 1);
        QCOMPARE(orders.decimal(0, u"Payamount"),
                 Decimal::fromVariantOrZero(header(QStringLiteral("DarkhastCheckMablagh"), request)));
    }
    // The point of all these cases: however the write ended, one live pay order pays the invoice,
    // neither none nor two.
    QCOMPARE(livePayOrdersOf(d, invoice), 1);
}

void TestChequeRequests::deductionsHeldWhileThePayOrderLives_data()
{
    QTest::addColumn<QString>("write");
    QTest::newRow("a deduction added") << "add";
    QTest::newRow("a deduction added through the insert procedure") << "procedure";
    QTest::newRow("a deduction changed") << "change";
    QTest::newRow("a deduction deleted") << "delete";
}

// A confirmed request taken back to draft: what its live pay order pays
// was the lines less the deductions, so no deduction is added, changed or
// deleted until it is confirmed again (or voided).
void TestChequeRequests::deductionsHeldWhileThePayOrderLives()
{
    QFETCH(QString, write);
    Database &d = m_db->main();
    const QVariant invoice = freshInvoice("1000000");
    const QVariant request = newRequest();
    QVERIFY(addLine(request, invoice, {}, dec("1000000")).ok);
    // addDocument adds 64000 to the serial it is given, so the subtraction makes the document's
    // key follow m_serial and keeps it unique among the rows of the table.
    const QVariant before = addDocument(++m_serial - 64000, 105, 4, m_party);
    const QVariant after = addDocument(++m_serial - 64000, 105, 4, m_party);
    // To change or delete a deduction there must be one before the confirm. The pay order then
    // stands at 1000000 - 300001 = 699999; in the two adding cases it stands at the full 1000000.
    if (write != QLatin1String("add") && write != QLatin1String("procedure"))
        QVERIFY(addDeduction(request, kReturned, before).ok);
    QVERIFY(move(request, Confirmed).ok);
    const Decimal asked = Decimal::fromVariantOrZero(header(QStringLiteral("DarkhastCheckMablagh"), request));
    QVERIFY(move(request, Draft).ok);
    QVERIFY(payOrderHeld(d, key(request)));
    // Finds no row in the two cases that add a deduction, and they do not use it.
    const QVariant deduction = d.scalar(
        QStringLiteral("SELECT DarkhastCheckHaBesSN FROM tDarkhastCheckHaBes WHERE DarkhastCheckID = ?"), {request});
    bool ok = false;
    QString error;
    if (write == QLatin1String("add")) {
        const auto r = addDeduction(request, kReturned, after);
        ok = r.ok;
        error = r.error;
    } else if (write == QLatin1String("procedure")) {
        const ProcedureResult r = Procedures::call(d, QStringLiteral("SP_tDarkhastCheckHaBes_Insert"),
                                                   {{QStringLiteral("DarkhastCheckHaBesSN"), kv(kFraction)},
                                                    {QStringLiteral("DarkhastCheckID"), request},
                                                    {QStringLiteral("kosooratID"), kv(kReturned)},
                                                    {QStringLiteral("SanadID"), after}});
        ok = r.ok;
        error = r.error;
    } else if (write == QLatin1String("change")) {
        // Both documents are worth 300001, so the swap would leave the amount the same; it is
        // refused all the same.
        const auto r = rowkit::RowWriter::update(d, kDeductions, deduction, {{QStringLiteral("SanadID"), after}},
                                                 {{QStringLiteral("SanadID"), before}}, {});
        ok = r.ok;
        error = r.error;
    } else {
        const auto r = rowkit::RowWriter::remove(d, kDeductions, deduction, {});
        ok = r.ok;
        error = r.error;
    }
    QVERIFY(!ok);
    QVERIFY2(error.startsWith(QStringLiteral("دستور پرداخت اين درخواست چك در خزانه داري باقي است")), qPrintable(error));
    // The request still asks what the pay order pays.
    QCOMPARE(Decimal::fromVariantOrZero(header(QStringLiteral("DarkhastCheckMablagh"), request)), asked);
    // Nothing was added in the first two cases, and nothing removed in the others.
    QCOMPARE(d.scalar(QStringLiteral("SELECT COUNT(*) FROM tDarkhastCheckHaBes WHERE DarkhastCheckID = ?"), {request})
                 .toInt(),
             write == QLatin1String("add") || write == QLatin1String("procedure") ? 0 : 1);
    // Confirmed again, it pays what it asked.
    QVERIFY(move(request, Confirmed).ok);
}

// Two workstations, one after the other: the second still shows the draft
// the first confirms and takes back to draft meanwhile.
// A request asking a contract's whole remainder is confirmed and taken
// back to draft; its pay order stays live, so its line is not lowered and
// a second request finds nothing left of the contract.
void TestChequeRequests::contractPaidOnceAfterBackToDraft()
{
    Database &d = m_db->main();
    // Reads what is left of the shared contract instead of assuming a figure, since other tests
    // draw on it. It must be above 1000 so that going down to 1000 below is really a reduction.
    const auto left = remainderOf(d, Key(), key(doc(Contract)), Key());
    QVERIFY(left && left->remainder > Decimal::fromWhole(1000));
    const QVariant first = newRequest();
    QVERIFY(addLine(first, {}, doc(Contract), QVariant::fromValue(left->remainder)).ok);
    QVERIFY(move(first, Confirmed).ok);
    QVERIFY(move(first, Draft).ok);
    const QVariant line =
        d.scalar(QStringLiteral("SELECT DarkhastCheckHaSN FROM tDarkhastCheckHa WHERE DarkhastCheckID = ?"), {first});
    // Lowering the line would return the difference to the contract while the live pay order goes
    // on paying the full amount.
    const auto lowered =
        rowkit::RowWriter::update(d, kLines, line, {{QStringLiteral("Mablagh"), dec("1000")}},
                                  {{QStringLiteral("Mablagh"), QVariant::fromValue(left->remainder)}}, {});
    QVERIFY(!lowered.ok);
    QVERIFY2(lowered.error.startsWith(QStringLiteral("دستور پرداخت اين درخواست چك در خزانه داري باقي است")),
             qPrintable(lowered.error));
    const QVariant second = newRequest();
    // Asks for exactly what the lowered line would have freed, the remainder less 1000. Had the
    // edit been accepted, this line would fit and the contract would be paid nearly twice.
    const auto again =
        addLine(second, {}, doc(Contract), QVariant::fromValue(left->remainder - Decimal::fromWhole(1000)));
    QVERIFY(!again.ok);
    QVERIFY2(again.error.startsWith(QStringLiteral("مبلغ درخواستي بيش از مانده")), qPrintable(again.error));
    QCOMPARE(remainderOf(d, Key(), key(doc(Contract)), Key())->remainder, Decimal());
    // Confirmed again and voided, the contract is free again.
    QVERIFY(move(first, Confirmed).ok);
    QVERIFY(move(first, Void, QStringLiteral("تكراري")).ok);
    d.exec(QStringLiteral("UPDATE tDarkhastCheck SET Vaziyat = 6 WHERE DarkhastCheckSN = ?"), {second});
    QCOMPARE(remainderOf(d, Key(), key(doc(Contract)), Key())->remainder, left->remainder);
}

void TestChequeRequests::paidWithoutLinesKeepsItsGround_data()
{
    QTest::addColumn<QString>("column");
    QTest::addColumn<bool>("cheque"); // the treasury wrote the cheque before "موقت "
    QTest::addColumn<bool>("done");
    QTest::newRow("another supplier") << "PeymankarID" << false << false;
    QTest::newRow("another supplier, the cheque written") << "PeymankarID" << true << false;
    QTest::newRow("another cost type") << "HazinehID" << false << false;
    // Babat describes the payment without deciding who is paid or on what ground, so it may still
    // change.
    QTest::newRow("its purpose") << "Babat" << false << true;
}

// A request paid without lines (cost type 2.111), confirmed and taken back
// to draft: while its pay order lives the treasury pays its supplier on
// that ground, so neither changes; the supplier statement keeps the cheque
// under the supplier it paid.
void TestChequeRequests::paidWithoutLinesKeepsItsGround()
{
    QFETCH(QString, column);
    QFETCH(bool, cheque);
    QFETCH(bool, done);
    Database &d = m_db->main();
    // With no lines to add up, the amount is given on the header itself.
    const QVariant request = newRequest(
        {{QStringLiteral("HazinehID"), kv(u"2.111")}, {QStringLiteral("DarkhastCheckMablagh"), dec("700000")}});
    QVERIFY(request.isValid());
    QVERIFY(move(request, Confirmed).ok);
    if (cheque)
        d.exec(QStringLiteral(
                   "INSERT INTO Khazaneh.Cheque (ChequeID, OrderID, ChequeNumber, ChequeDate, ChequeAmount, StatusID)"
                   " SELECT OrderID, OrderID, 'C2', '14050301', Payamount, 1 FROM Khazaneh.PayOrder"
                   " WHERE OrderNo = ? AND Ebtaled = 0"),
               {orderNumber(d, key(request))});
    // With its cheque written the request no longer goes back; stood in
    // for the treasury writing it after "موقت ".
    if (cheque)
        d.exec(QStringLiteral("UPDATE tDarkhastCheck SET Vaziyat = 1 WHERE DarkhastCheckSN = ?"), {request});
    else
        QVERIFY(move(request, Draft).ok);
    // Picks a value that would be acceptable on an ordinary draft, so that a refusal is due to the
    // live pay order.
    const QVariant value = column == QLatin1String("PeymankarID") ? m_other
        : column == QLatin1String("HazinehID")                    ? kv(u"1.111")
                                                                  : QVariant(QStringLiteral("علي الحساب"));
    // The present value is sent along as the one the user saw, and afterwards shows that a refused
    // edit changed nothing.
    const QVariant was = header(column, request);
    const auto r = rowkit::RowWriter::update(d, kHeaders, request, {{column, value}}, {{column, was}}, {});
    QCOMPARE(r.ok, done);
    if (!done) {
        QVERIFY2(r.error.startsWith(QStringLiteral("دستور پرداخت اين درخواست چك در خزانه داري باقي است")),
                 qPrintable(r.error));
        QCOMPARE(header(column, request), was);
    }
    d.exec(QStringLiteral("UPDATE tDarkhastCheck SET Vaziyat = 6 WHERE DarkhastCheckSN = ?"), {request});
}

// The second connection reads the line's key while the request is a plain draft, and acts on it
// after the first has confirmed the request and taken it back. The status is the same as when it
// was read, so the status alone cannot give the change away.
void TestChequeRequests::staleScreenAfterBackToDraft()
{
    Database &a = m_db->main();
    const QVariant invoice = freshInvoice("700000");
    const QVariant request = newRequest();
    QVERIFY(addLine(request, invoice, {}, dec("700000")).ok);
    std::unique_ptr<Database> b = m_db->open();
    b->setSession(Session{106, 23, Key::parse(u"1.111").value()});
    // Has to come before the two moves below; this is the row the second workstation's screen goes
    // on showing.
    const QVariant line = b->scalar(
        QStringLiteral("SELECT DarkhastCheckHaSN FROM tDarkhastCheckHa WHERE DarkhastCheckID = ?"), {request});

    QVERIFY(move(request, Confirmed).ok);
    QVERIFY(move(request, Draft).ok);
    // B deletes the line its screen shows, then asks for the invoice again.
    const auto deleted = rowkit::RowWriter::remove(*b, kLines, line, {});
    // The pay order placed in the meantime still pays this line, so it may not be deleted.
    QVERIFY(!deleted.ok);
    const auto other = rowkit::RowWriter::insert(*b, kHeaders,
                                                 {{QStringLiteral("DarkhastCheckSN"), kv(kFraction)},
                                                  {QStringLiteral("DarkhastCheckDate"), QStringLiteral("14050201")},
                                                  {QStringLiteral("HazinehID"), kv(u"1.111")},
                                                  {QStringLiteral("PeymankarID"), m_supplier},
                                                  {QStringLiteral("res2f"), QStringLiteral("1")}});
    // A new header claims nothing and is accepted. It is the line for the same invoice that must
    // be refused next.
    QVERIFY2(other.ok, qPrintable(other.error));
    QVERIFY(!rowkit::RowWriter::insert(*b, kLines,
                                       {{QStringLiteral("DarkhastCheckHaSN"), kv(kFraction)},
                                        {QStringLiteral("DarkhastCheckID"), other.key},
                                        {QStringLiteral("FactorID"), invoice},
                                        {QStringLiteral("Mablagh"), dec("700000")}})
                 .ok);
    // After both refusals the first workstation can still finish its work, and there is one line
    // and one live pay order for the invoice.
    QVERIFY(move(request, Confirmed).ok);
    QCOMPARE(livePayOrdersOf(a, invoice), 1);
    QCOMPARE(a.scalar(QStringLiteral("SELECT COUNT(*) FROM tDarkhastCheckHa WHERE FactorID = ?"), {invoice}).toInt(),
             1);
}

void TestChequeRequests::settlementAndRequestOneAfterTheOther_data()
{
    QTest::addColumn<bool>("settlementFirst");
    QTest::newRow("the settlement first") << true;
    QTest::newRow("the cheque request first") << false;
}

// Two workstations put one final purchase invoice on a settlement and on a
// cheque request: the second is refused, whichever it is.
void TestChequeRequests::settlementAndRequestOneAfterTheOther()
{
    QFETCH(bool, settlementFirst);
    // The invoice, the empty settlement and the empty request are ready before either workstation
    // starts, leaving the single line on each side as the thing tested.
    const QVariant invoice = freshInvoice("300000");
    const QVariant settlement = settle({}, 1);
    const QVariant request = newRequest();
    // Two connections of their own, with a user set on each, so that nothing kept in one
    // connection can help the other see the claim.
    std::unique_ptr<Database> a = m_db->open(), b = m_db->open();
    a->setSession(Session{106, 23, Key::parse(u"1.111").value()});
    b->setSession(Session{106, 23, Key::parse(u"1.111").value()});
    const auto onSettlement = [&](Database &w) {
        return rowkit::RowWriter::insert(w, kSettlementLines,
                                         {{QStringLiteral("TankhahHaSN"), kv(kFraction)},
                                          {QStringLiteral("TankhahID"), settlement},
                                          {QStringLiteral("FactorID"), invoice}});
    };
    const auto onRequest = [&](Database &w) {
        return rowkit::RowWriter::insert(w, kLines,
                                         {{QStringLiteral("DarkhastCheckHaSN"), kv(kFraction)},
                                          {QStringLiteral("DarkhastCheckID"), request},
                                          {QStringLiteral("FactorID"), invoice},
                                          {QStringLiteral("Mablagh"), dec("300000")}});
    };
    const auto first = settlementFirst ? onSettlement(*a) : onRequest(*a);
    QVERIFY2(first.ok, qPrintable(first.error));
    // The second write goes through the other connection and the other table. Each road has to
    // look at the other's lines, and its message names what it found there.
    const auto second = settlementFirst ? onRequest(*b) : onSettlement(*b);
    QVERIFY(!second.ok);
    QVERIFY2(second.error.startsWith(settlementFirst ? QStringLiteral("اين فاكتور براي درخواست چك")
                                                     : QStringLiteral("اين فاكتور در درخواست چك شماره")),
             qPrintable(second.error));
    Database &d = m_db->main();
    // Adds up the lines in both tables, so the check is the same whichever side came first.
    QCOMPARE(
        d.scalar(QStringLiteral("SELECT COUNT(*) FROM tTankhahHa WHERE FactorID = ?"), {invoice}).toInt()
            + d.scalar(QStringLiteral("SELECT COUNT(*) FROM tDarkhastCheckHa WHERE FactorID = ?"), {invoice}).toInt(),
        1);
    d.exec(QStringLiteral("UPDATE tDarkhastCheck SET Vaziyat = 6 WHERE DarkhastCheckSN = ?"), {request});
}

// The same at once: rounds of a fresh invoice, one workstation puts it on a
// settlement while the other puts it on a cheque request.
void TestChequeRequests::settlementAndRequestAtOnce()
{
    if (!m_db->isPostgres())
        QSKIP("SQLite writes one transaction at a time");
    // Each round gets its own invoice, settlement and request, created beforehand on the main
    // connection, so the rounds do not affect one another and the race is between the two inserts.
    constexpr int rounds = 6;
    QVariantList invoices, settlements, requests;
    for (int i = 0; i < rounds; ++i) {
        invoices << freshInvoice("300000");
        settlements << settle({}, 1);
        requests << newRequest();
    }
    QAtomicInt refused;
    const QString error = testsupport::runRacing(
        m_db->server(), 2, rounds,
        [&](Database &w, int round, int station) {
            w.setSession(Session{106, 23, Key::parse(u"1.111").value()});
            // Even stations take the settlement's side and odd ones the request's, so with two
            // stations both roads are tried on the same invoice in every round.
            const auto r = station % 2 == 0
                ? rowkit::RowWriter::insert(w, kSettlementLines,
                                            {{QStringLiteral("TankhahHaSN"), kv(kFraction)},
                                             {QStringLiteral("TankhahID"), settlements.at(round)},
                                             {QStringLiteral("FactorID"), invoices.at(round)}})
                : rowkit::RowWriter::insert(w, kLines,
                                            {{QStringLiteral("DarkhastCheckHaSN"), kv(kFraction)},
                                             {QStringLiteral("DarkhastCheckID"), requests.at(round)},
                                             {QStringLiteral("FactorID"), invoices.at(round)},
                                             {QStringLiteral("Mablagh"), dec("300000")}});
            // Either way the message says the invoice is the other road's.
            return r.ok ? QString() : QStringLiteral("refused: ") + r.error;
        },
        QStringLiteral("refused: اين فاكتور"), refused);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    // One refusal for each round, six in all. Together with the count of lines below this excludes
    // both possible failures: the two writes both getting through, and both being turned away.
    QCOMPARE(refused.loadRelaxed(), rounds);
    Database &d = m_db->main();
    for (const QVariant &invoice : invoices)
        QCOMPARE(d.scalar(QStringLiteral("SELECT COUNT(*) FROM tTankhahHa WHERE FactorID = ?"), {invoice}).toInt()
                     + d.scalar(QStringLiteral("SELECT COUNT(*) FROM tDarkhastCheckHa WHERE FactorID = ?"), {invoice})
                           .toInt(),
                 1);
    for (const QVariant &request : requests)
        d.exec(QStringLiteral("UPDATE tDarkhastCheck SET Vaziyat = 6 WHERE DarkhastCheckSN = ?"), {request});
}

// One workstation confirms a request while the other deletes its only
// line: never a confirmed request without lines, with a pay order for an
// invoice another request may then take.
void TestChequeRequests::confirmRacesLineDelete()
{
    // The outcome of a round is left open, as either side may come first. What is checked is that
    // the status, the lines and the pay order of each request agree afterwards.
    if (!m_db->isPostgres())
        QSKIP("SQLite writes one transaction at a time");
    constexpr int rounds = 8;
    QVariantList requests, lines;
    Database &d = m_db->main();
    for (int i = 0; i < rounds; ++i) {
        const QVariant request = newRequest();
        const auto line = addLine(request, freshInvoice("90000"), {}, dec("90000"));
        QVERIFY(line.ok);
        requests << request;
        lines << line.key;
    }
    const QString error = testsupport::runTogether(m_db->server(), 2, rounds, [&](Database &w, int round, QString &) {
        // The shared counter splits the calls into confirming and deleting ones. Their results are
        // not looked at, because a refusal is a proper outcome for either.
        static QAtomicInt turn;
        const bool confirmer = turn.fetchAndAddRelaxed(1) % 2 == 0;
        w.setSession(Session{kSuperUser, 23, Key::parse(u"1.111").value()});
        if (confirmer)
            Procedures::call(
                w, QStringLiteral("_sp_Change_DarkhastCheck_Vaziyat"),
                {{QStringLiteral("DarkhastCheckSN"), requests.at(round)}, {QStringLiteral("Vaziyat"), int(Confirmed)}});
        else
            rowkit::RowWriter::remove(w, kLines, lines.at(round), {});
    });
    QVERIFY2(error.isEmpty(), qPrintable(error));
    for (const QVariant &request : requests) {
        const bool confirmed = header(QStringLiteral("Vaziyat"), request).toInt() == Confirmed;
        const int held =
            d.scalar(QStringLiteral("SELECT COUNT(*) FROM tDarkhastCheckHa WHERE DarkhastCheckID = ?"), {request})
                .toInt();
        // A confirmed request must still have its line. If the delete came first, the confirm had
        // no lines to go on and the request must have stayed a draft.
        QVERIFY(!confirmed || held == 1);
        // The pay order must follow the status in both directions: one for a confirmed request,
        // none for a draft.
        QCOMPARE(payOrderHeld(d, key(request)), confirmed);
    }
}

void TestChequeRequests::treasuryProcedures_data()
{
    QTest::addColumn<QString>("procedure"); // insert or cancel
    QTest::addColumn<int>("user");
    QTest::addColumn<bool>("onTreasury"); // on a connection of the treasury's own
    QTest::addColumn<int>("request");     // the status of the request whose pay order it is
    QTest::addColumn<bool>("ownValues");  // insert: the request's own values, or another amount and payee
    QTest::addColumn<QString>("refusal"); // a part of the message; empty: done
    QTest::newRow("insert: a viewer rewrites a confirmed request's")
        << "insert" << kExpert << false << 2 << false << "اجازه تاييد";
    QTest::newRow("insert: a viewer on the treasury") << "insert" << kExpert << true << 2 << false << "اجازه تاييد";
    QTest::newRow("insert: the confirmer over a confirmed request")
        << "insert" << 106 << false << 2 << false << "فقط درخواست چك موقت";
    QTest::newRow("insert: a draft's own values") << "insert" << 106 << false << 1 << true << "";
    QTest::newRow("insert: a draft, other values") << "insert" << 106 << false << 1 << false << "يكسان نيست";
    QTest::newRow("cancel: a viewer") << "cancel" << kExpert << false << 2 << false << "اجازه ابطال";
    QTest::newRow("cancel: a viewer on the treasury") << "cancel" << kExpert << true << 2 << false << "اجازه ابطال";
    // A confirmed request's pay order goes away by voiding the request. Cancelling it alone would
    // leave a confirmed request with nothing to pay it.
    QTest::newRow("cancel: a confirmed request's") << "cancel" << 106 << false << 2 << false << "با ابطال همان درخواست";
    QTest::newRow("cancel: a void request's left live") << "cancel" << 106 << false << 6 << false << "";
}

// The treasury's procedures called as the screen never calls them: each
// asks the acting user's right itself, and on the local treasury the
// request's stored status.
void TestChequeRequests::treasuryProcedures()
{
    QFETCH(QString, procedure);
    QFETCH(int, user);
    QFETCH(bool, onTreasury);
    QFETCH(int, request);
    QFETCH(bool, ownValues);
    QFETCH(QString, refusal);
    Database &d = m_db->main();
    QVariant invoice;
    QVariant sn;
    // A draft has no pay order yet, which leaves room for the insert cases to place one. The other
    // cases start from a confirmed request, whose confirm has placed it.
    if (request == Draft) {
        invoice = freshInvoice("120000");
        sn = newRequest();
        QVERIFY(addLine(sn, invoice, {}, dec("120000")).ok);
    } else {
        sn = confirmedOn(invoice, "120000");
        QVERIFY(sn.isValid());
    }
    const qint64 orderNo = orderNumber(d, key(sn));
    // Voiding the request cancels its pay order too, so it is set live again by hand. That gives a
    // void request with a live pay order, the one state from which the direct cancel is accepted.
    if (request == Void) {
        QVERIFY(move(sn, Void, QStringLiteral("تكراري")).ok);
        d.exec(QStringLiteral("UPDATE Khazaneh.PayOrder SET Ebtaled = 0 WHERE OrderNo = ?"), {orderNo});
    }
    const QString payCode =
        d.scalar(QStringLiteral("SELECT PayCode FROM Khazaneh.PayOrder WHERE OrderNo = ?"), {orderNo}).toString();
    const RecordSet supplier =
        d.query(QStringLiteral("SELECT PeymankarNo, Sharh FROM tPeymankar WHERE PeymankarSN = ?"), {m_supplier});
    // Opens a connection on the treasury itself for the cases that reach it that way. The user's
    // right must be asked there as well.
    std::unique_ptr<Database> treasury = onTreasury ? m_db->open(QStringLiteral("Khazaneh")) : nullptr;
    Database &on = onTreasury ? *treasury : d;
    // When the call goes through the main connection this changes its user too, which is why the
    // super user is put back before the first check.
    on.setSession(Session{user, 23, Key::parse(u"1.111").value()});
    ProcedureResult r;
    // The request's own values are its supplier's number and name and its 120000 rials. The other
    // set differs in payee and amount, and a draft's pay order must be refused with it.
    if (procedure == QLatin1String("insert"))
        r = Procedures::call(
            on, QStringLiteral("_sp_InsertPayOrder_R"),
            {{QStringLiteral("OrderNo"), orderNo},
             {QStringLiteral("OrderDate"), QStringLiteral("14050301")},
             {QStringLiteral("PayeeCode"), ownValues ? supplier.text(0, u"PeymankarNo") : QStringLiteral("999")},
             {QStringLiteral("ExportFor"), ownValues ? supplier.text(0, u"Sharh").trimmed() : QStringLiteral("ديگري")},
             {QStringLiteral("Payamount"), ownValues ? dec("120000") : dec("1")},
             {QStringLiteral("TypeID"), 1}});
    else
        r = Procedures::call(
            on, QStringLiteral("_sp_CancelPayOrder_R"),
            {{QStringLiteral("PayCode"), payCode}, {QStringLiteral("Reason"), QStringLiteral("تكراري")}});
    actAs(kSuperUser);
    QCOMPARE(r.ok, refusal.isEmpty());
    if (!r.ok)
        QVERIFY2(r.error.contains(refusal), qPrintable(r.error));
    // Reads all pay orders under the number, cancelled ones included, so that a second row would
    // show up in the count.
    const RecordSet orders =
        d.query(QStringLiteral("SELECT Payamount, PayeeCode, Ebtaled FROM Khazaneh.PayOrder WHERE OrderNo = ?"
                               " ORDER BY OrderID"),
                {orderNo});
    QCOMPARE(header(QStringLiteral("Vaziyat"), sn).toInt(), request);
    // A refused call must have left the pay order untouched: one row, still 120000 to the supplier
    // and still live.
    if (!r.ok && request == Confirmed) {
        // The confirmed request's pay order as its confirm placed it.
        QCOMPARE(orders.rowCount(), 1);
        QCOMPARE(orders.decimal(0, u"Payamount"), Decimal::fromWhole(120000));
        QCOMPARE(orders.text(0, u"PayeeCode"), supplier.text(0, u"PeymankarNo"));
        QCOMPARE(orders.integer(0, u"Ebtaled"), 0);
    }
    if (r.ok && procedure == QLatin1String("insert"))
        QCOMPARE(orders.rowCount(), 1);
    if (r.ok && procedure == QLatin1String("cancel"))
        QCOMPARE(orders.integer(0, u"Ebtaled"), 1);
    // The pay order is cancelled as well as the request. Setting the request's status directly
    // does not reach the treasury, and a live pay order would be left under its number.
    d.exec(QStringLiteral("UPDATE tDarkhastCheck SET Vaziyat = 6 WHERE DarkhastCheckSN = ?"), {sn});
    d.exec(QStringLiteral("UPDATE Khazaneh.PayOrder SET Ebtaled = 1 WHERE OrderNo = ?"), {orderNo});
}

void TestChequeRequests::postedDocumentStays_data()
{
    QTest::addColumn<QString>("request");
    QTest::addColumn<int>("to");
    QTest::addColumn<QString>("refusal");
    // The demo's 411, its payment document posted, and 410, not yet.
    QTest::newRow("posted: back to draft") << "7402.101" << 1 << QString(kPostedMessage);
    QTest::newRow("posted: void") << "7402.101" << 6 << QString(kPostedMessage);
    QTest::newRow("not posted: back to draft") << "7401.101" << 1 << "";
}

// Works on two requests already in the database, whose keys the table gives, because their payment
// documents are what the test is about. Both are expected to start out confirmed.
void TestChequeRequests::postedDocumentStays()
{
    QFETCH(QString, request);
    QFETCH(int, to);
    QFETCH(QString, refusal);
    const ProcedureResult r = move(kv(request), to, to == Void ? QStringLiteral("تكراري") : QString(), int(Confirmed));
    QCOMPARE(r.ok, refusal.isEmpty());
    if (!r.ok)
        QCOMPARE(r.error, refusal);
    QCOMPARE(header(QStringLiteral("Vaziyat"), kv(request)).toInt(), refusal.isEmpty() ? to : int(Confirmed));
    // The request taken back to draft is confirmed again, so the database is left as it was found.
    if (r.ok)
        QVERIFY(move(kv(request), Confirmed).ok);
}

void TestChequeRequests::typedAmountCoveredByLines_data()
{
    QTest::addColumn<QString>("autoTotal");
    QTest::addColumn<QString>("typed"); // the amount typed on the header
    QTest::addColumn<QString>("refusal");
    QTest::addColumn<QString>("paid"); // the pay order's amount
    QTest::newRow("typed over the lines") << "N"
                                          << "1001"
                                          << "بيشتر است"
                                          << "";
    // The limit itself is allowed: 1000 typed against lines of 1000. One rial more, in the row
    // above, is refused.
    QTest::newRow("typed equal to the lines") << "N"
                                              << "1000"
                                              << ""
                                              << "1000";
    // Paying less than the lines cover is allowed, and the pay order takes the typed 600.
    QTest::newRow("typed below the lines") << "N"
                                           << "600"
                                           << ""
                                           << "600";
    // The setting is stored here as a small "y" and must still count as computed. The 5000 left on
    // the header is replaced by the lines' 1000 before the pay order is placed.
    QTest::newRow("computed: a stale amount follows the lines") << "y"
                                                                << "5000"
                                                                << ""
                                                                << "1000";
}

// Confirms a request with one line of 1000 under either setting and compares the header's amount
// with the pay order's.
void TestChequeRequests::typedAmountCoveredByLines()
{
    QFETCH(QString, autoTotal);
    QFETCH(QString, typed);
    QFETCH(QString, refusal);
    QFETCH(QString, paid);
    Database &d = m_db->main();
    d.exec(QStringLiteral("UPDATE Preferences SET PrefVarCharValue = ? WHERE PreferenceKey = 'AutoTotalChequePrice'"),
           {autoTotal});
    const QVariant request = newRequest();
    QVERIFY(addLine(request, freshInvoice("1000"), {}, dec("1000")).ok);
    // A typed amount goes through the writer, as the user would enter it. For the computed setting
    // the stale figure is written directly, since it stands for an amount that no longer matches
    // its lines.
    if (autoTotal == QLatin1String("N")) {
        const auto r = rowkit::RowWriter::update(
            d, kHeaders, request, {{QStringLiteral("DarkhastCheckMablagh"), dec(typed.toLatin1().constData())}}, {},
            {});
        QVERIFY2(r.ok, qPrintable(r.error));
    } else {
        d.exec(QStringLiteral("UPDATE tDarkhastCheck SET DarkhastCheckMablagh = ? WHERE DarkhastCheckSN = ?"),
               {dec(typed.toLatin1().constData()), request});
    }
    const ProcedureResult r = move(request, Confirmed);
    // Put back before the checks, as a failed check would end the function and leave the changed
    // setting to the tests after it.
    d.exec(
        QStringLiteral("UPDATE Preferences SET PrefVarCharValue = 'Y' WHERE PreferenceKey = 'AutoTotalChequePrice'"));
    QCOMPARE(r.ok, refusal.isEmpty());
    if (!r.ok) {
        QVERIFY2(r.error.contains(refusal), qPrintable(r.error));
        // A refused confirm must not leave a pay order behind.
        QVERIFY(!payOrderHeld(d, key(request)));
    } else {
        const auto order = payments::payorders::live(d, orderNumber(d, key(request)));
        QVERIFY(order);
        QCOMPARE(order->amount, Decimal::parse(paid).value());
        QCOMPARE(Decimal::fromVariantOrZero(header(QStringLiteral("DarkhastCheckMablagh"), request)),
                 Decimal::parse(paid).value());
    }
    d.exec(QStringLiteral("UPDATE tDarkhastCheck SET Vaziyat = 6 WHERE DarkhastCheckSN = ?"), {request});
}

void TestChequeRequests::offeredDocuments_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("othersDocument");
    QTest::addColumn<int>("heldBy"); // the status of a request deducting it; 0 none
    QTest::addColumn<bool>("own");   // the deduction being edited is the one deducting it
    QTest::addColumn<bool>("offered");
    QTest::newRow("a returned document, free") << kReturned << false << 0 << false << true;
    QTest::newRow("of another kind") << kShort << false << 0 << false << false;
    QTest::newRow("another supplier's") << kReturned << true << 0 << false << false;
    QTest::newRow("deducted on a draft") << kReturned << false << 1 << false << false;
    QTest::newRow("deducted on a confirmed request") << kReturned << false << 2 << false << false;
    QTest::newRow("deducted on a void request") << kReturned << false << 6 << false << true;
    QTest::newRow("the deduction's own document") << kReturned << false << 1 << true << true;
}

// The document box offers what a deduction may take, and the write takes
// nothing else.
void TestChequeRequests::offeredDocuments()
{
    QFETCH(QString, kind);
    QFETCH(bool, othersDocument);
    QFETCH(int, heldBy);
    QFETCH(bool, own);
    QFETCH(bool, offered);
    Database &d = m_db->main();
    // Gives each row of the table a document of its own, from serial 41 on, so a document still
    // held by an earlier row's request does not disturb the next.
    static int serial = 40;
    const QVariant document = addDocument(++serial, 105, 4, othersDocument ? m_otherParty : m_party);
    Key ownDeduction;
    if (heldBy) {
        const QVariant holder = newRequest();
        // The holder needs a line before it can be confirmed, and 1000000 covers the 300001 the
        // document deducts.
        QVERIFY(addLine(holder, freshInvoice("1000000"), {}, dec("1000000")).ok);
        const auto deduction = addDeduction(holder, kReturned, document);
        QVERIFY2(deduction.ok, qPrintable(deduction.error));
        if (own)
            ownDeduction = key(deduction.key);
        // The holder reaches its status by real moves, through confirmed to void, so the document
        // is held or freed as it would be in use.
        if (heldBy != Draft)
            QVERIFY(move(holder, Confirmed).ok);
        if (heldBy == Void)
            QVERIFY(move(holder, Void, QStringLiteral("تكراري")).ok);
    }
    QVariantList params;
    // The kind, the supplier and the deduction being edited decide what is listed. Passing the
    // deduction's key keeps its own document in the list; without it an open row would lose the
    // document it already has.
    const RecordSet list =
        d.query(documentPickList(Key::parse(kind).value(), key(m_supplier), ownDeduction, params), params);
    bool listed = false;
    for (int r = 0; r < list.rowCount(); ++r)
        listed = listed || list.key(r, u"SanadSN") == key(document);
    QCOMPARE(listed, offered);
    // This document is held by its own deduction, so a second one would be refused although the
    // list rightly offers it. The write below would not fit the case.
    if (own)
        return;
    const QVariant request = newRequest();
    const auto r = addDeduction(request, kind, document);
    QCOMPARE(r.ok, offered);
    d.exec(QStringLiteral("UPDATE tDarkhastCheck SET Vaziyat = 6 WHERE DarkhastCheckSN = ?"), {request});
}

// An invoice whose amount went down after the line was written: the
// confirm refuses to pay more than it holds, with the line's message.
void TestChequeRequests::confirmRechecksRemainders()
{
    Database &d = m_db->main();
    // The line is accepted while the invoice is still worth 1000. Lowering the invoice to 800 in
    // plain SQL then leaves the line asking 200 more than there is.
    const QVariant invoice = freshInvoice("1000");
    const QVariant request = newRequest();
    QVERIFY(addLine(request, invoice, {}, dec("1000")).ok);
    d.exec(QStringLiteral("UPDATE tFactor SET Mablagh = 800 WHERE FactorSN = ?"), {invoice});
    const ProcedureResult r = move(request, Confirmed);
    QVERIFY(!r.ok);
    QVERIFY2(r.error.startsWith(QStringLiteral("مبلغ درخواستي بيش از مانده مبلغ درخواست نشده است.")),
             qPrintable(r.error));
    // The message must quote the 800 as it stands now, which shows that the confirm reads the
    // invoice again and does not rely on the check made when the line was written.
    QVERIFY2(r.error.contains(QStringLiteral(" مبلغ فاكتور/قرارداد : 800 ريال")), qPrintable(r.error));
    QCOMPARE(header(QStringLiteral("Vaziyat"), request).toInt(), int(Draft));
    QVERIFY(!payOrderHeld(d, key(request)));
    d.exec(QStringLiteral("UPDATE tDarkhastCheck SET Vaziyat = 6 WHERE DarkhastCheckSN = ?"), {request});
}

// A production contract of 5,000,000 with live requests asking 3,900,000,
// edited as its screen writes it: what the requests took from it (the
// supplier, the kind, being in force, an amount that covers them) stays
// while they live; a void request frees it.
void TestChequeRequests::contractHeldByLiveRequests_data()
{
    QTest::addColumn<QString>("column");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<bool>("requestVoid");
    QTest::addColumn<QString>("refusal"); // empty: accepted
    const QString below = QStringLiteral("كمتر مي شود");
    const QString held = QStringLiteral("طرف قرارداد و نوع آن تغيير نمي كند");
    const QString voided = QStringLiteral("قرارداد باطل نمي شود");
    QTest::newRow("total lowered below what is asked") << "JameKol" << dec("3800000") << false << below;
    QTest::newRow("total lowered to what is asked") << "JameKol" << dec("3900000") << false << QString();
    QTest::newRow("total raised") << "JameKol" << dec("6000000") << false << QString();
    // 5000000 less a discount of 1100001 leaves 3899999, one rial short of the 3900000 asked. The
    // next row, at 1100000, leaves exactly enough.
    QTest::newRow("discount past what is left") << "Takhfif" << dec("1100001") << false << below;
    QTest::newRow("discount within what is left") << "Takhfif" << dec("1100000") << false << QString();
    QTest::newRow("voided") << "Vaziyat" << QVariant(2) << false << voided;
    // Status 3 still allows the requests to be paid, so it is accepted where status 2 is not.
    QTest::newRow("terminated, still paid") << "Vaziyat" << QVariant(3) << false << QString();
    // An invalid value in this column stands for the other supplier, which the test fills in.
    QTest::newRow("moved to another supplier") << "TarafeGharardadID" << QVariant() << false << held;
    QTest::newRow("made a price list") << "IsProduction" << QVariant(0) << false << held;
    QTest::newRow("voided once the requests are void") << "Vaziyat" << QVariant(2) << true << QString();
    QTest::newRow("lowered once the requests are void") << "JameKol" << dec("1000") << true << QString();
    QTest::newRow("moved once the requests are void") << "TarafeGharardadID" << QVariant() << true << QString();
}

void TestChequeRequests::contractHeldByLiveRequests()
{
    QFETCH(QString, column);
    QFETCH(QVariant, value);
    QFETCH(bool, requestVoid);
    QFETCH(QString, refusal);
    Database &d = m_db->main();
    const QVariant contract = freshContract("5000000");
    const QVariant first = newRequest(), second = newRequest();
    // One request is confirmed further down and the other stays a draft. Together they ask 2500000
    // + 1400000 = 3900000, so the table's limits hold only if drafts count as well.
    QVERIFY(addLine(first, {}, contract, dec("2500000")).ok);
    QVERIFY(addLine(second, {}, contract, dec("1400000")).ok);
    QVERIFY(move(first, Confirmed).ok);
    if (requestVoid)
        for (const QVariant &req : {first, second})
            d.exec(QStringLiteral("UPDATE tDarkhastCheck SET Vaziyat = 6 WHERE DarkhastCheckSN = ?"), {req});
    if (column == u"TarafeGharardadID")
        value = m_other;
    // Read before the edit, both to send as the value the user saw and to compare with afterwards.
    const QVariant before =
        d.scalar(QStringLiteral("SELECT %1 FROM tGharardad WHERE GharardadSN = ?").arg(column), {contract});
    const auto r = rowkit::RowWriter::update(d, kContracts, contract, {{column, value}}, {{column, before}}, {});
    if (refusal.isEmpty()) {
        QVERIFY2(r.ok, qPrintable(r.error));
    } else {
        QVERIFY(!r.ok);
        QVERIFY2(r.error.contains(refusal), qPrintable(r.error));
        const QVariant after =
            d.scalar(QStringLiteral("SELECT %1 FROM tGharardad WHERE GharardadSN = ?").arg(column), {contract});
        QCOMPARE(after.toString(), before.toString());
        // After a refused edit the contract must still cover its requests. A negative remainder
        // would mean that more is asked than it holds.
        const auto left = remainderOf(d, {}, key(contract), {});
        QVERIFY(left && !left->remainder.isNegative());
    }
    for (const QVariant &req : {first, second})
        d.exec(QStringLiteral("UPDATE tDarkhastCheck SET Vaziyat = 6 WHERE DarkhastCheckSN = ?"), {req});
}

// A draft whose contract was voided or moved to another supplier while the
// draft waited (written before anything held it): confirming it judges its
// lines' contracts as they stand, and no pay order is placed.
void TestChequeRequests::confirmJudgesItsContracts_data()
{
    QTest::addColumn<QString>("column"); // written directly, as before anything held the contract
    QTest::newRow("contract voided") << "Vaziyat";
    QTest::newRow("contract moved to another supplier") << "TarafeGharardadID";
}

void TestChequeRequests::confirmJudgesItsContracts()
{
    QFETCH(QString, column);
    Database &d = m_db->main();
    const QVariant contract = freshContract("5000000");
    const QVariant request = newRequest();
    // The line asks 1000000 of 5000000, so the amount gives no reason to refuse the confirm.
    QVERIFY(addLine(request, {}, contract, dec("1000000")).ok);
    // Plain SQL is needed here: through the writer, a contract with a live request would refuse
    // both of these changes.
    d.exec(QStringLiteral("UPDATE tGharardad SET %1 = ? WHERE GharardadSN = ?").arg(column),
           {column == u"Vaziyat" ? QVariant(2) : m_other, contract});
    const ProcedureResult r = move(request, Confirmed);
    QVERIFY(!r.ok);
    // Compared in full: this is the message about the contract not being available to the
    // supplier, the same for the voided and for the moved contract.
    QCOMPARE(r.error, QStringLiteral("اين قرارداد براي درخواست چك اين تامين كننده قابل انتخاب نيست"));
    QCOMPARE(header(QStringLiteral("Vaziyat"), request).toInt(), int(Draft));
    d.exec(QStringLiteral("UPDATE tDarkhastCheck SET Vaziyat = 6 WHERE DarkhastCheckSN = ?"), {request});
}

// A final purchase invoice that a cheque request or a petty-cash settlement
// took, its header edited as the super user's invoice screen writes it:
// what they took it for (its supplier and currency for the request; its
// unit for the settlement; for both its mode and family, by which the petty
// cash or the requests pay it) stays while they live, and it is not
// deleted; a void request or settlement frees it.
void TestChequeRequests::invoiceHeldByWhatTookIt_data()
{
    QTest::addColumn<QString>("takenBy"); // "request", "settlement"
    QTest::addColumn<bool>("takerVoid");
    QTest::addColumn<QString>("column"); // empty: the invoice deleted
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("refusal"); // empty: accepted
    const QString byRequest = QStringLiteral("در درخواست چك آمده است");
    const QString bySettlement = QStringLiteral("در تنخواه آمده است");
    QTest::newRow("request: moved to another supplier")
        << "request" << false << "SaderKonandehID" << QVariant() << byRequest;
    QTest::newRow("request: given a currency") << "request" << false << "CurrencyID" << kv(u"2.101") << byRequest;
    QTest::newRow("request: made cash-paid") << "request" << false << "NoeFactorID" << kv(u"2.842") << byRequest;
    QTest::newRow("request: made a petty-cash invoice") << "request" << false << "Res2f" << QVariant("1") << byRequest;
    QTest::newRow("request: deleted") << "request" << false << QString() << QVariant() << byRequest;
    // Renumbering is accepted, since the number is no part of what the request took the invoice
    // for.
    QTest::newRow("request: numbered again") << "request" << false << "FactorNO" << QVariant("99123") << QString();
    QTest::newRow("void request: moved to another supplier")
        << "request" << true << "SaderKonandehID" << QVariant() << QString();
    QTest::newRow("void request: given a currency") << "request" << true << "CurrencyID" << kv(u"2.101") << QString();
    QTest::newRow("settlement: moved to another unit")
        << "settlement" << false << "KelvandarID" << QVariant() << bySettlement;
    QTest::newRow("settlement: made a store invoice")
        << "settlement" << false << "NoeFactorID" << kv(u"1.842") << bySettlement;
    QTest::newRow("settlement: deleted") << "settlement" << false << QString() << QVariant() << bySettlement;
    QTest::newRow("void settlement: another type of its unit")
        << "settlement" << true << "NoeFactorID" << QVariant() << QString();
    QTest::newRow("settlement: another type of its unit")
        << "settlement" << false << "NoeFactorID" << QVariant() << bySettlement;
}

// Lets a request or a settlement take a new invoice, then edits or deletes the invoice through the
// writer. A refusal must leave the column, or the whole invoice, as it was.
void TestChequeRequests::invoiceHeldByWhatTookIt()
{
    QFETCH(QString, takenBy);
    QFETCH(bool, takerVoid);
    QFETCH(QString, column);
    QFETCH(QVariant, value);
    QFETCH(QString, refusal);
    Database &d = m_db->main();
    QVariant invoice;
    QVariant taker;
    // The request is really confirmed, so the invoice is held by a request with a live pay order.
    // A settlement needs no more than status 1, or 6 for a void one.
    if (takenBy == u"request") {
        taker = confirmedOn(invoice, "400000");
        QVERIFY(taker.isValid());
        if (takerVoid)
            d.exec(QStringLiteral("UPDATE tDarkhastCheck SET Vaziyat = 6 WHERE DarkhastCheckSN = ?"), {taker});
    } else {
        invoice = freshInvoice("400000");
        taker = settle(invoice, takerVoid ? 6 : 1);
    }
    // An invalid value in the table means one to be chosen here: the other supplier, another mode
    // or another unit. An invalid value with an empty column means that the invoice is deleted.
    if (column == u"SaderKonandehID")
        value = m_other;
    // Takes a mode the invoice's own unit may use, leaving out 1.842 and 2.842, which other rows
    // test by name. The mode is then valid in itself, so a refusal is due to the settlement.
    if (column == u"NoeFactorID" && !value.isValid())
        value = d.scalar(QStringLiteral("SELECT MIN(NoeFactorID) FROM tNoeFactorXKelvandar WHERE KelvandarID = 1.101"
                                        " AND NoeFactorID NOT IN (1.842, 2.842)"));
    if (column == u"KelvandarID")
        value = d.scalar(QStringLiteral("SELECT MIN(KelvandarSN) FROM tKelvandar WHERE KelvandarSN <> 1.101"));
    rowkit::RowWriter::Result r;
    QVariant before;
    if (column.isEmpty()) {
        // Its links go first, as the screen's delete takes them.
        r = rowkit::RowWriter::remove(d, kInvoices, invoice, {});
    } else {
        // The column's name comes from the table above and is placed in the text, as a name cannot
        // be bound. The value read is sent along with the edit and compared again after a refusal.
        before = d.scalar(QStringLiteral("SELECT %1 FROM tFactor WHERE FactorSN = ?").arg(column), {invoice});
        r = rowkit::RowWriter::update(d, kInvoices, invoice, {{column, value}}, {{column, before}}, {});
    }
    if (refusal.isEmpty()) {
        QVERIFY2(r.ok, qPrintable(r.error));
    } else {
        QVERIFY(!r.ok);
        QVERIFY2(r.error.contains(refusal), qPrintable(r.error));
        if (column.isEmpty()) {
            QCOMPARE(d.scalar(QStringLiteral("SELECT COUNT(*) FROM tFactor WHERE FactorSN = ?"), {invoice}).toInt(), 1);
        } else {
            const QVariant after =
                d.scalar(QStringLiteral("SELECT %1 FROM tFactor WHERE FactorSN = ?").arg(column), {invoice});
            QCOMPARE(after.toString(), before.toString());
        }
    }
    // Frees the invoice by ending whichever one took it; the two kinds live in different tables
    // but both use status 6 for void.
    if (takenBy == u"request")
        d.exec(QStringLiteral("UPDATE tDarkhastCheck SET Vaziyat = 6 WHERE DarkhastCheckSN = ?"), {taker});
    else
        d.exec(QStringLiteral("UPDATE tTankhah SET Vaziyat = 6 WHERE TankhahSN = ?"), {taker});
}

// Supplies a main() with a QCoreApplication, so the tests run without a display. The moc file is
// included below because a class with Q_OBJECT defined in a .cpp file needs its generated code in
// the same file.
QTEST_GUILESS_MAIN(TestChequeRequests)
#include "tst_chequerequests.moc"
