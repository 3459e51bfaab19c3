// Cheque requests below their screen, on a small fixture of one supplier's
// invoices, production contracts and returned warehouse documents: which
// invoices and contracts a line may cover and for how much (the remainder,
// voided requests freeing theirs), the deductions valued on the server and
// held by one live request, the request's amount following its rows, the
// receipt and order numbers, the status moves with their rights and dates,
// the enabling table, and, on PostgreSQL, two workstations claiming the
// same remainder or document and numbering at once.

#include "support/TestDb.h"
#include "support/Workstation.h"

#include "db/JalaliCalendar.h"
#include "db/Procedures.h"
#include "payments/ChequeRequestRules.h"
#include "payments/ChequeRequestStatus.h"
#include "platform/rowkit/RowWriter.h"

#include <QtTest>

using namespace db;
using namespace payments::cheques;

namespace {

QVariant kv(QStringView text) { return QVariant::fromValue(Key::parse(text).value()); }
QVariant kv(Key k) { return QVariant::fromValue(k); }
QVariant dec(const char *text) { return QVariant::fromValue(Decimal::parse(QString::fromLatin1(text)).value()); }
Key key(const QVariant &v) { return Key::fromVariantOrZero(v); }

const Key kFraction = Key::parse(u"0.999").value();
const rowkit::RowWriter::Target kHeaders{QStringLiteral("tDarkhastCheck"), QStringLiteral("DarkhastCheckSN"), {}, {}, {},
                                         kFraction};
const rowkit::RowWriter::Target kLines{QStringLiteral("tDarkhastCheckHa"), QStringLiteral("DarkhastCheckHaSN"), {}, {}, {},
                                       kFraction};
const rowkit::RowWriter::Target kDeductions{QStringLiteral("tDarkhastCheckHaBes"), QStringLiteral("DarkhastCheckHaBesSN"),
                                            {}, {}, {}, kFraction};

const QString kReturned = QStringLiteral("1.111"), kShort = QStringLiteral("2.111");
const int kSuperUser = 55, kExpert = 104;

// The fixture's documents by name.
enum Doc { Invoice, StoreInvoice, DraftInvoice, OtherSuppliersInvoice, OldInvoice, Contract, VoidContract, PriceList };

} // namespace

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

private:
    void actAs(int user) { m_db->main().setSession(Session{user, 23, Key::parse(u"1.111").value()}); }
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

    std::unique_ptr<testsupport::TestDb> m_db;
    QVariant m_supplier, m_other, m_party, m_otherParty;
    QMap<Doc, QVariant> m_docs;
    QVariant m_returned, m_shortage, m_draftDocument, m_othersDocument;
};

void TestChequeRequests::initTestCase()
{
    m_db = std::make_unique<testsupport::TestDb>();
    Database &d = m_db->main();
    const RecordSet suppliers = d.query(QStringLiteral("SELECT PeymankarSN, TarafeSanadID FROM tPeymankar"
                                                       " WHERE TarafeSanadID IS NOT NULL ORDER BY PeymankarSN"));
    QVERIFY(suppliers.rowCount() >= 2);
    m_supplier = kv(suppliers.key(0, u"PeymankarSN"));
    m_party = kv(suppliers.key(0, u"TarafeSanadID"));
    m_other = kv(suppliers.key(1, u"PeymankarSN"));
    m_otherParty = kv(suppliers.key(1, u"TarafeSanadID"));
    d.exec(QStringLiteral("UPDATE Preferences SET PrefVarCharValue = 'Y' WHERE PreferenceKey = 'AutoTotalChequePrice'"));

    auto invoice = [&](Doc name, int serial, const QVariant &supplier, const char *status, const char *date,
                       const QVariant &mode, const char *mablagh, const char *price) {
        const QVariant sn = kv(QStringLiteral("%1.999").arg(64000 + serial));
        d.exec(QStringLiteral("INSERT INTO tFactor (FactorSN, NoeFactorID, FactorNO, SaderKonandehID, Date, Mablagh, Price, Res4f)"
                              " VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
               {sn, mode, QString::number(serial), supplier, QString::fromLatin1(date), dec(mablagh), dec(price),
                QString::fromLatin1(status)});
        m_docs[name] = sn;
    };
    invoice(Invoice, 1, m_supplier, "4", "14050110", {}, "1000000", "0");
    invoice(StoreInvoice, 2, m_supplier, "2", "14050111", kv(u"1.842"), "1", "500000");
    invoice(DraftInvoice, 3, m_supplier, "1", "14050112", {}, "700000", "0");
    invoice(OtherSuppliersInvoice, 4, m_other, "4", "14050113", {}, "800000", "0");
    invoice(OldInvoice, 5, m_supplier, "4", "13900101", {}, "900000", "0");

    auto contract = [&](Doc name, int serial, int production, int vaziyat, const char *mablagh) {
        const QVariant sn = kv(QStringLiteral("%1.999").arg(64000 + serial));
        d.exec(QStringLiteral("INSERT INTO tGharardad (GharardadSN, TarafeGharardadID, AzDate, TaDate, Vaziyat, Mablagh,"
                              " IsProduction, DaysTasvieh) VALUES (?, ?, '14050101', '14051229', ?, ?, ?, 45)"),
               {sn, m_supplier, vaziyat, dec(mablagh), production});
        m_docs[name] = sn;
    };
    contract(Contract, 11, 1, 1, "2000000");
    contract(VoidContract, 12, 1, 2, "3000000");
    contract(PriceList, 13, 0, 2, "4000000");

    // 2 x 150000.4 in force, a row no longer in force: 300001 rials.
    m_returned = addDocument(21, 105, 4, m_party);
    m_shortage = addDocument(22, 106, 4, m_party);
    m_draftDocument = addDocument(23, 105, 1, m_party);
    m_othersDocument = addDocument(24, 105, 4, m_otherParty);
    actAs(kSuperUser);
}

QVariant TestChequeRequests::addDocument(int serial, int kind, int vaziyat, const QVariant &party)
{
    Database &d = m_db->main();
    const QVariant sn = kv(QStringLiteral("%1.999").arg(64000 + serial));
    d.exec(QStringLiteral("INSERT INTO Anbar.aSanad (SanadSN, Shomareh, Date, MoaserDate, TarakoneshID, TarafeSanadID, Vaziyat)"
                          " VALUES (?, ?, '14050120', '14050120', ?, ?, ?)"),
           {sn, 64000 + serial, kind, party, vaziyat});
    int n = 0;
    for (const QVariant &state : {QVariant(), QVariant(), QVariant(1)})
        d.exec(QStringLiteral("INSERT INTO Anbar.aRadifeSanad (RadifeSanadSN, SanadID, MeghdareSadereh, FeeRiali, ESVaziyat)"
                              " VALUES (?, ?, 1, 150000.4, ?)"),
               {kv(QStringLiteral("%1.999").arg(64000 + serial * 10 + ++n)), sn, state});
    return sn;
}

QVariant TestChequeRequests::newRequest(const QVariantMap &extra, const QVariant &supplier)
{
    QVariantMap values{{QStringLiteral("DarkhastCheckSN"), kv(kFraction)},
                       {QStringLiteral("DarkhastCheckDate"), QStringLiteral("14050201")},
                       {QStringLiteral("HazinehID"), kv(u"1.111")},
                       {QStringLiteral("PeymankarID"), supplier.isValid() ? supplier : m_supplier},
                       {QStringLiteral("res2f"), QStringLiteral("1")}};
    for (auto it = extra.cbegin(); it != extra.cend(); ++it)
        values.insert(it.key(), it.value());
    const auto r = rowkit::RowWriter::insert(m_db->main(), kHeaders, values);
    if (!r.ok)
        qWarning() << r.error;
    return r.ok ? r.key : QVariant();
}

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

rowkit::RowWriter::Result TestChequeRequests::addDeduction(const QVariant &request, const QString &kind,
                                                           const QVariant &document)
{
    return rowkit::RowWriter::insert(m_db->main(), kDeductions,
                                     {{QStringLiteral("DarkhastCheckHaBesSN"), kv(kFraction)},
                                      {QStringLiteral("DarkhastCheckID"), request},
                                      {QStringLiteral("kosooratID"), kv(kind)},
                                      {QStringLiteral("SanadID"), document},
                                      // Typed values are not kept: the server values the document.
                                      {QStringLiteral("Mablagh"), dec("5")}});
}

QVariant TestChequeRequests::header(const QString &column, const QVariant &request)
{
    return m_db->main().scalar(QStringLiteral("SELECT %1 FROM tDarkhastCheck WHERE DarkhastCheckSN = ?").arg(column), {request});
}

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
    QTest::addColumn<int>("invoice");    // Doc or -1
    QTest::addColumn<int>("contract");
    QTest::addColumn<QString>("amount");
    QTest::addColumn<QString>("refusal");   // part of the message; empty: written
    QTest::newRow("invoice for its whole amount") << int(Invoice) << -1 << "1000000" << "";
    QTest::newRow("invoice one rial over") << int(Invoice) << -1 << "1000001" << "مانده";
    QTest::newRow("store invoice counts its Price") << int(StoreInvoice) << -1 << "500000" << "";
    QTest::newRow("store invoice one rial over its Price") << int(StoreInvoice) << -1 << "500001" << "مانده";
    QTest::newRow("temporary invoice") << int(DraftInvoice) << -1 << "1" << "قابل انتخاب نيست";
    QTest::newRow("another supplier's invoice") << int(OtherSuppliersInvoice) << -1 << "1" << "قابل انتخاب نيست";
    QTest::newRow("invoice of 1390") << int(OldInvoice) << -1 << "1" << "قابل انتخاب نيست";
    QTest::newRow("production contract") << -1 << int(Contract) << "2000000" << "";
    QTest::newRow("void production contract") << -1 << int(VoidContract) << "1" << "قابل انتخاب نيست";
    QTest::newRow("price list is no contract to request") << -1 << int(PriceList) << "1" << "قابل انتخاب نيست";
    QTest::newRow("both an invoice and a contract") << int(Invoice) << int(Contract) << "1" << "يا يك فاكتور";
    QTest::newRow("neither") << -1 << -1 << "1" << "يا يك فاكتور";
    QTest::newRow("no amount") << int(Invoice) << -1 << "" << "مبلغ رديف وارد نشده";
    QTest::newRow("zero amount") << int(Invoice) << -1 << "0" << "بزرگتر از صفر";
}

void TestChequeRequests::lineWrites()
{
    QFETCH(int, invoice);
    QFETCH(int, contract);
    QFETCH(QString, amount);
    QFETCH(QString, refusal);
    const QVariant request = newRequest();
    QVERIFY(request.isValid());
    const auto r = addLine(request, invoice < 0 ? QVariant() : doc(Doc(invoice)),
                           contract < 0 ? QVariant() : doc(Doc(contract)),
                           amount.isEmpty() ? QVariant() : dec(amount.toLatin1().constData()));
    QCOMPARE(r.ok, refusal.isEmpty());
    if (!refusal.isEmpty())
        QVERIFY2(r.error.contains(refusal), qPrintable(r.error));
    QCOMPARE(m_db->main().scalar(QStringLiteral("SELECT COUNT(*) FROM tDarkhastCheckHa WHERE DarkhastCheckID = ?"), {request})
                 .toInt(),
             refusal.isEmpty() ? 1 : 0);
    // Nothing stays claimed for the next case.
    m_db->main().exec(QStringLiteral("UPDATE tDarkhastCheck SET Vaziyat = 6 WHERE DarkhastCheckSN = ?"), {request});
}

void TestChequeRequests::contractRemainderAcrossRequests()
{
    const QVariant first = newRequest(), second = newRequest();
    QVERIFY(addLine(first, {}, doc(Contract), dec("1500000")).ok);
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
    const QVariant line = m_db->main().scalar(QStringLiteral("SELECT DarkhastCheckHaSN FROM tDarkhastCheckHa WHERE DarkhastCheckID = ?"),
                                              {first});
    r = info(line);
    QCOMPARE(Decimal::fromVariantOrZero(r.output(u"Mandeh")), Decimal::fromWhole(2000000));
    // The first line may grow to the whole contract; the second request
    // gets what is left, not a rial more.
    QVERIFY(!addLine(second, {}, doc(Contract), dec("500001")).ok);
    QVERIFY(addLine(second, {}, doc(Contract), dec("500000")).ok);
    const auto grow = rowkit::RowWriter::update(m_db->main(), kLines, line, {{QStringLiteral("Mablagh"), dec("1500001")}},
                                                {{QStringLiteral("Mablagh"), dec("1500000")}}, {});
    QVERIFY(!grow.ok);
    QVERIFY2(grow.error.contains(QStringLiteral("مانده")), qPrintable(grow.error));
    // Voiding the first request frees its claim.
    QVERIFY(move(first, Confirmed).ok);
    QVERIFY(move(first, Void, QStringLiteral("تكراري")).ok);
    const QVariant third = newRequest();
    QVERIFY(addLine(third, {}, doc(Contract), dec("1500000")).ok);
    QVERIFY(!addLine(third, {}, doc(Contract), dec("1")).ok);
    for (const QVariant &req : {second, third})
        m_db->main().exec(QStringLiteral("UPDATE tDarkhastCheck SET Vaziyat = 6 WHERE DarkhastCheckSN = ?"), {req});
}

void TestChequeRequests::offeredInvoices_data()
{
    QTest::addColumn<bool>("withSupplier");
    QTest::addColumn<bool>("claimed");      // already on a live request's line
    QTest::addColumn<bool>("own");          // the line's own invoice
    QTest::addColumn<bool>("claimVoided");
    QTest::addColumn<bool>("offered");
    QTest::newRow("free invoice of the supplier") << true << false << false << false << true;
    QTest::newRow("no supplier: nothing") << false << false << false << false << false;
    QTest::newRow("on a live request") << true << true << false << false << false;
    QTest::newRow("on a live request, the line's own") << true << true << true << false << true;
    QTest::newRow("voiding the request frees it") << true << true << false << true << true;
}

void TestChequeRequests::offeredInvoices()
{
    QFETCH(bool, withSupplier);
    QFETCH(bool, claimed);
    QFETCH(bool, own);
    QFETCH(bool, claimVoided);
    QFETCH(bool, offered);
    Database &d = m_db->main();
    QVariant claim;
    if (claimed) {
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
    const QString cond = offeredInvoicesCondition(supplier, own ? key(doc(Invoice)) : Key(), params);
    params.prepend(doc(Invoice));
    QCOMPARE(!d.query(QStringLiteral("SELECT 1 FROM tFactor f WHERE f.FactorSN = ? AND ") + cond, params).isEmpty(), offered);
    if (claim.isValid())
        d.exec(QStringLiteral("UPDATE tDarkhastCheck SET Vaziyat = 6 WHERE DarkhastCheckSN = ?"), {claim});
}

void TestChequeRequests::deductions_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("document");   // 0 returned, 1 shortage, 2 draft, 3 another's
    QTest::addColumn<bool>("viaProcedure");
    QTest::addColumn<QString>("refusal");
    QTest::newRow("returned goods, valued on the server") << kReturned << 0 << false << "";
    QTest::newRow("the same through the insert procedure") << kReturned << 0 << true << "";
    QTest::newRow("shortage document as shortage") << kShort << 1 << false << "";
    QTest::newRow("returned document as shortage") << kShort << 0 << false << "نوع كسورات";
    QTest::newRow("document not final") << kReturned << 2 << false << "نوع كسورات";
    QTest::newRow("another supplier's document") << kReturned << 3 << true << "نوع كسورات";
    QTest::newRow("no document") << kReturned << -1 << false << "سند انبار وارد نشده";
}

void TestChequeRequests::deductions()
{
    QFETCH(QString, kind);
    QFETCH(int, document);
    QFETCH(bool, viaProcedure);
    QFETCH(QString, refusal);
    Database &d = m_db->main();
    const QVariant documents[] = {m_returned, m_shortage, m_draftDocument, m_othersDocument};
    const QVariant sanad = document < 0 ? QVariant() : documents[document];
    const QVariant request = newRequest();
    bool ok = false;
    QString error;
    if (viaProcedure) {
        const ProcedureResult r = Procedures::call(d, QStringLiteral("SP_tDarkhastCheckHaBes_Insert"),
                                                   {{QStringLiteral("DarkhastCheckHaBesSN"), kv(kFraction)},
                                                    {QStringLiteral("DarkhastCheckID"), request},
                                                    {QStringLiteral("kosooratID"), kv(kind)},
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
        QCOMPARE(Decimal::fromVariantOrZero(header(QStringLiteral("DarkhastCheckMablagh"), request)), -Decimal::fromWhole(300001));
        const ProcedureResult rial = Procedures::call(d, QStringLiteral("_sp_Get_Sanad_Rial"),
                                                      {{QStringLiteral("kosooratID"), kv(kind)}, {QStringLiteral("SanadID"), sanad}});
        QCOMPARE(Decimal::fromVariantOrZero(rial.output(u"Mablagh")), Decimal::fromWhole(300001));
    }
    d.exec(QStringLiteral("DELETE FROM tDarkhastCheckHaBes WHERE DarkhastCheckID = ?"), {request});
}

void TestChequeRequests::deductionHeldByOneLiveRequest()
{
    const QVariant first = newRequest(), second = newRequest();
    QVERIFY(addDeduction(first, kReturned, m_returned).ok);
    const auto again = addDeduction(second, kReturned, m_returned);
    QVERIFY(!again.ok);
    QVERIFY2(again.error.contains(QStringLiteral("درخواست چك ديگري")), qPrintable(again.error));
    QVERIFY(addLine(first, doc(StoreInvoice), {}, dec("400000")).ok);
    QVERIFY(move(first, Confirmed).ok);
    QVERIFY(move(first, Void, QStringLiteral("تكراري")).ok);
    QVERIFY(addDeduction(second, kReturned, m_returned).ok);
    m_db->main().exec(QStringLiteral("DELETE FROM tDarkhastCheckHaBes WHERE DarkhastCheckID = ?"), {second});
}

void TestChequeRequests::amountFollowsRows()
{
    Database &d = m_db->main();
    const QVariant request = newRequest();
    const auto amount = [&] { return Decimal::fromVariantOrZero(header(QStringLiteral("DarkhastCheckMablagh"), request)); };
    QVERIFY(addLine(request, {}, doc(Contract), dec("250000.5")).ok);
    QCOMPARE(amount(), Decimal::parse(u"250000.5").value());
    const auto deduction = addDeduction(request, kShort, m_shortage);
    QVERIFY2(deduction.ok, qPrintable(deduction.error));
    QCOMPARE(amount(), Decimal::parse(u"-50000.5").value());
    const QVariant line = d.scalar(QStringLiteral("SELECT DarkhastCheckHaSN FROM tDarkhastCheckHa WHERE DarkhastCheckID = ?"), {request});
    QVERIFY(rowkit::RowWriter::update(d, kLines, line, {{QStringLiteral("Mablagh"), dec("400001")}},
                                      {{QStringLiteral("Mablagh"), dec("250000.5")}}, {})
                .ok);
    QCOMPARE(amount(), Decimal::fromWhole(100000));
    QVERIFY(rowkit::RowWriter::remove(d, kDeductions, deduction.key, {}).ok);
    QCOMPARE(amount(), Decimal::fromWhole(400001));
    QVERIFY(rowkit::RowWriter::remove(d, kLines, line, {}).ok);
    QCOMPARE(amount(), Decimal());
    // Where the site lets the amount be typed, a typed amount stands until a
    // line is written: the amount then follows the lines too.
    d.exec(QStringLiteral("UPDATE Preferences SET PrefVarCharValue = 'N' WHERE PreferenceKey = 'AutoTotalChequePrice'"));
    d.exec(QStringLiteral("UPDATE tDarkhastCheck SET DarkhastCheckMablagh = 777 WHERE DarkhastCheckSN = ?"), {request});
    QVERIFY(addLine(request, {}, doc(Contract), dec("1000")).ok);
    QCOMPARE(amount(), Decimal::fromWhole(1000));
    const QVariant second =
        d.scalar(QStringLiteral("SELECT DarkhastCheckHaSN FROM tDarkhastCheckHa WHERE DarkhastCheckID = ?"), {request});
    QVERIFY(rowkit::RowWriter::remove(d, kLines, second, {}).ok);
    QCOMPARE(amount(), Decimal());
    const ProcedureResult total = Procedures::call(d, QStringLiteral("sp_TotalCheque"), {{QStringLiteral("DarkhastCheckSN"), request}});
    QVERIFY2(total.ok, qPrintable(total.error));
    QCOMPARE(amount(), Decimal());
    d.exec(QStringLiteral("UPDATE Preferences SET PrefVarCharValue = 'Y' WHERE PreferenceKey = 'AutoTotalChequePrice'"));
    d.exec(QStringLiteral("UPDATE tDarkhastCheck SET Vaziyat = 6 WHERE DarkhastCheckSN = ?"), {request});
}

void TestChequeRequests::numbers_data()
{
    QTest::addColumn<QString>("receipt");     // typed DarkhastCheckNO
    QTest::addColumn<QString>("serial");      // typed Shomareh
    QTest::addColumn<QString>("storedReceipt");   // "next": the series' next; "-": refused
    QTest::addColumn<QString>("orderNumber");     // "next" likewise
    QTest::newRow("empty: numbered, order number is the receipt") << "" << "" << "next" << "next";
    QTest::newRow("typed receipt kept") << "9640001" << "" << "9640001" << "9640001";
    QTest::newRow("serial number comes first") << "" << "9640002" << "next" << "9640002";
    QTest::newRow("leading zeros dropped") << "009640003" << " " << "9640003" << "9640003";
    QTest::newRow("not a whole number") << "96400a" << "" << "-" << "";
    QTest::newRow("negative") << "-5" << "" << "-" << "";
    QTest::newRow("receipt used as another's order number") << "9640002" << "" << "-" << "";
    QTest::newRow("serial equal to another's receipt") << "" << "9640001" << "-" << "";
}

void TestChequeRequests::numbers()
{
    QFETCH(QString, receipt);
    QFETCH(QString, serial);
    QFETCH(QString, storedReceipt);
    QFETCH(QString, orderNumber);
    Database &d = m_db->main();
    const qint64 next = d.scalar(QStringLiteral("SELECT MAX(CAST(DarkhastCheckNO AS BIGINT)) FROM tDarkhastCheck")).toLongLong() + 1;
    QVariantMap typed;
    if (!receipt.isEmpty())
        typed.insert(QStringLiteral("DarkhastCheckNO"), receipt);
    if (!serial.isEmpty())
        typed.insert(QStringLiteral("Shomareh"), serial);
    const QVariant request = newRequest(typed);
    QCOMPARE(request.isValid(), storedReceipt != QLatin1String("-"));
    if (!request.isValid())
        return;
    const QString expectedReceipt = storedReceipt == QLatin1String("next") ? QString::number(next) : storedReceipt;
    QCOMPARE(header(QStringLiteral("DarkhastCheckNO"), request).toString(), expectedReceipt);
    const QString expectedOrder = orderNumber == QLatin1String("next") ? QString::number(next) : orderNumber;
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
    QTest::addColumn<int>("dateDays");      // request date: today + days
    QTest::addColumn<int>("needDays");      // need date: today + days; 99 none
    QTest::addColumn<QStringList>("refusals");
    QTest::newRow("today, need date the same day") << "1" << 0 << 0 << QStringList{};
    QTest::newRow("no need date") << "1" << -3 << 99 << QStringList{};
    QTest::newRow("dated tomorrow") << "1" << 1 << 99 << QStringList{"تاريخ درخواست چک از تاريخ روز جلوتر است"};
    QTest::newRow("need date before the request") << "1" << -2 << -3
                                                  << QStringList{"تاريخ نياز چک از تاريخ درخواست چک قديمي تر است"};
    QTest::newRow("every rule at once") << "" << 2 << 1
                                        << QStringList{"نوع دستور پرداخت انتخاب نشده است", "تاريخ درخواست چک از تاريخ روز جلوتر است",
                                                       "تاريخ نياز چک از تاريخ درخواست چک قديمي تر است"};
}

void TestChequeRequests::headerRules()
{
    QFETCH(QString, payOrderType);
    QFETCH(int, dateDays);
    QFETCH(int, needDays);
    QFETCH(QStringList, refusals);
    Database &d = m_db->main();
    const QDate day = d.serverNow().date();
    QVariantMap values{{QStringLiteral("DarkhastCheckSN"), kv(kFraction)},
                       {QStringLiteral("DarkhastCheckDate"), jalali::compose8(jalali::fromQDate(day.addDays(dateDays)))},
                       {QStringLiteral("PeymankarID"), m_supplier},
                       {QStringLiteral("res2f"), payOrderType}};
    if (needDays != 99)
        values.insert(QStringLiteral("NiazDate"), jalali::compose8(jalali::fromQDate(day.addDays(needDays))));
    const auto r = rowkit::RowWriter::insert(d, kHeaders, values);
    QCOMPARE(r.ok, refusals.isEmpty());
    for (const QString &refusal : refusals)
        QVERIFY2(r.error.contains(refusal), qPrintable(r.error));
    if (r.ok) {
        // An edit is held to the same rules.
        const QString later = jalali::compose8(jalali::fromQDate(day.addDays(5)));
        const auto edit = rowkit::RowWriter::update(d, kHeaders, r.key, {{QStringLiteral("DarkhastCheckDate"), later}},
                                                    {{QStringLiteral("DarkhastCheckDate"), values.value(QStringLiteral("DarkhastCheckDate"))}}, {});
        QVERIFY(!edit.ok);
        QVERIFY2(edit.error.contains(QStringLiteral("جلوتر")), qPrintable(edit.error));
    }
}

void TestChequeRequests::statusMoves_data()
{
    QTest::addColumn<int>("user");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<QString>("costType");
    QTest::addColumn<bool>("withLine");
    QTest::addColumn<int>("needDays");     // need date: today + days; 99 none
    QTest::addColumn<QString>("reason");
    QTest::addColumn<int>("shown");        // the status the screen showed; 0 not passed
    QTest::addColumn<QString>("refusal");
    QTest::newRow("confirm") << kSuperUser << 1 << 2 << "1.111" << true << 99 << "" << 1 << "";
    QTest::newRow("confirm, need date today") << kSuperUser << 1 << 2 << "1.111" << true << 0 << "" << 1 << "";
    QTest::newRow("confirm, need date yesterday") << kSuperUser << 1 << 2 << "1.111" << true << -1 << "" << 1
                                                  << "تاريخ نياز چک از تاريخ روز قديمي تر است";
    QTest::newRow("confirm without lines") << kSuperUser << 1 << 2 << "1.111" << false << 99 << "" << 1
                                           << "رديفهاي درخواست خالي است !";
    QTest::newRow("confirm without lines, cost type 2.111") << kSuperUser << 1 << 2 << "2.111" << false << 99 << "" << 1 << "";
    QTest::newRow("confirm, stale status shown") << kSuperUser << 1 << 2 << "1.111" << true << 99 << "" << 2
                                                 << "در اين فاصله تغيير كرده";
    QTest::newRow("confirm without the right") << kExpert << 1 << 2 << "1.111" << true << 99 << "" << 1 << "اجازه تاييد";
    QTest::newRow("confirm a confirmed one") << kSuperUser << 2 << 2 << "1.111" << true << 99 << "" << 0 << "فقط درخواست چك موقت";
    QTest::newRow("back to draft") << kSuperUser << 2 << 1 << "1.111" << true << 99 << "" << 2 << "";
    QTest::newRow("back to draft without the right") << kExpert << 2 << 1 << "1.111" << true << 99 << "" << 2 << "اجازه موقت";
    QTest::newRow("void") << kSuperUser << 2 << 6 << "1.111" << true << 99 << "ابطال به علت تكرار" << 2 << "";
    QTest::newRow("void without a reason") << kSuperUser << 2 << 6 << "1.111" << true << 99 << "  " << 2 << "دليل ابطال وارد نشده";
    QTest::newRow("void a draft") << kSuperUser << 1 << 6 << "1.111" << true << 99 << "دليل" << 1 << "فقط درخواست چك تاييد شده";
    QTest::newRow("void without the right") << kExpert << 2 << 6 << "1.111" << true << 99 << "دليل" << 2 << "اجازه ابطال";
    QTest::newRow("out of a void one") << kSuperUser << 6 << 1 << "1.111" << true << 99 << "" << 6 << "فقط درخواست چك تاييد شده";
    QTest::newRow("reserved status") << kSuperUser << 1 << 4 << "1.111" << true << 99 << "" << 1 << "موقت، تاييد يا باطل";
}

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
    QVariantMap extra{{QStringLiteral("HazinehID"), kv(costType)}, {QStringLiteral("DarkhastCheckDate"), QStringLiteral("14000101")}};
    if (needDays != 99)
        extra.insert(QStringLiteral("NiazDate"), jalali::compose8(jalali::fromQDate(serverDay.addDays(needDays))));
    const QVariant request = newRequest(extra);
    QVERIFY(request.isValid());
    if (withLine)
        QVERIFY(addLine(request, {}, doc(Contract), dec("1")).ok);
    else
        d.exec(QStringLiteral("UPDATE tDarkhastCheck SET DarkhastCheckMablagh = 5000 WHERE DarkhastCheckSN = ?"), {request});
    d.exec(QStringLiteral("UPDATE tDarkhastCheck SET Vaziyat = ? WHERE DarkhastCheckSN = ?"), {from, request});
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
        if (to == Void) {
            QCOMPARE(header(QStringLiteral("res3f"), request).toString(), reason);
            QCOMPARE(header(QStringLiteral("res5f"), request).toString(), today);
        }
    }
    d.exec(QStringLiteral("UPDATE tDarkhastCheck SET Vaziyat = 6 WHERE DarkhastCheckSN = ?"), {request});
}

void TestChequeRequests::lockedAtConfirmedAndVoid()
{
    Database &d = m_db->main();
    const QVariant request = newRequest();
    QVERIFY(addLine(request, {}, doc(Contract), dec("10")).ok);
    // The supplier stays once rows exist.
    const auto other = rowkit::RowWriter::update(d, kHeaders, request, {{QStringLiteral("PeymankarID"), m_other}},
                                                 {{QStringLiteral("PeymankarID"), m_supplier}}, {});
    QVERIFY(!other.ok);
    QVERIFY2(other.error.contains(QStringLiteral("تامين كننده")), qPrintable(other.error));
    // Users without the table rights write no line.
    actAs(kExpert);
    QVERIFY(!addLine(request, {}, doc(Contract), dec("10")).ok);
    actAs(kSuperUser);
    for (int status : {int(Confirmed), int(Void)}) {
        if (status == Confirmed)
            QVERIFY(move(request, Confirmed).ok);
        else
            QVERIFY(move(request, Void, QStringLiteral("بسته شد")).ok);
        QVERIFY(!addLine(request, {}, doc(Contract), dec("10")).ok);
        QVERIFY(!addDeduction(request, kShort, m_shortage).ok);
        const auto edit = rowkit::RowWriter::update(d, kHeaders, request, {{QStringLiteral("Tozih"), QStringLiteral("x")}}, {}, {});
        QVERIFY(!edit.ok);
        QVERIFY(!rowkit::RowWriter::remove(d, kHeaders, request, {}).ok);
        const ProcedureResult total = Procedures::call(d, QStringLiteral("sp_TotalCheque"), {{QStringLiteral("DarkhastCheckSN"), request}});
        QVERIFY(!total.ok);
    }
    // A data view never moves the status itself.
    const QVariant draft = newRequest();
    QVERIFY(!rowkit::RowWriter::update(d, kHeaders, draft, {{QStringLiteral("Vaziyat"), 2}}, {{QStringLiteral("Vaziyat"), 1}}, {}).ok);
    QVERIFY(!newRequest({{QStringLiteral("Vaziyat"), 2}}).isValid());
}

void TestChequeRequests::enabling_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<int>("headerRights");
    QTest::addColumn<int>("lineRights");
    QTest::addColumn<bool>("buttons");    // the three button items enabled
    // headerEdit headerDelete headerPrint linesNew linesEdit linesDelete deductions confirm toDraft toVoid prints document
    QTest::addColumn<QString>("expected");
    QTest::newRow("draft, every right") << 1 << 15 << 15 << true << "110111110010";
    QTest::newRow("draft, view only") << 1 << 1 << 1 << false << "000000100010";
    QTest::newRow("draft, update lines only") << 1 << 5 << 5 << false << "100010100010";
    QTest::newRow("confirmed, every right") << 2 << 15 << 15 << true << "001000001111";
    QTest::newRow("confirmed, no button rights") << 2 << 15 << 15 << false << "001000000011";
    QTest::newRow("void") << 6 << 15 << 15 << true << "000000000000";
    QTest::newRow("reserved status behaves as draft") << 4 << 15 << 15 << true << "110111110010";
}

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
    QCOMPARE(e.deductionsEdit, e.deductionsNew);
    QCOMPARE(e.deductionsDelete, e.deductionsNew);
    QCOMPARE(e.printSummary, e.printInvoices);
    const bool got[] = {e.headerEdit, e.headerDelete, e.headerPrint, e.linesNew, e.linesEdit, e.linesDelete,
                        e.deductionsNew, e.confirm, e.toDraft, e.toVoid, e.printInvoices, e.accountingDocument};
    QString text;
    for (bool b : got)
        text += b ? u'1' : u'0';
    QCOMPARE(text, expected);
}

void TestChequeRequests::chequeBoxes_data()
{
    QTest::addColumn<bool>("editing");
    QTest::addColumn<QString>("costType");
    QTest::addColumn<bool>("purposeUnit");   // KelKarpardaziID is the current unit
    QTest::addColumn<bool>("typed");
    QTest::addColumn<bool>("purpose");
    QTest::newRow("6.111 edited") << true << "6.111" << false << true << true;
    QTest::newRow("6.111 only shown") << false << "6.111" << true << false << false;
    QTest::newRow("another type") << true << "1.111" << false << false << false;
    QTest::newRow("another type, the purpose unit") << true << "1.111" << true << false << true;
    QTest::newRow("no type yet") << true << "" << false << false << false;
}

void TestChequeRequests::chequeBoxes()
{
    QFETCH(bool, editing);
    QFETCH(QString, costType);
    QFETCH(bool, purposeUnit);
    QFETCH(bool, typed);
    QFETCH(bool, purpose);
    const ChequeBoxes b = payments::cheques::chequeBoxes(editing, Key::parse(costType).value_or(Key()), purposeUnit);
    QCOMPARE(b.typed, typed);
    QCOMPARE(b.purpose, purpose);
}

void TestChequeRequests::twoWorkstations()
{
    if (!m_db->isPostgres())
        QSKIP("two workstations need a server");
    // Two claims on the contract's last 700000 rials, and on one returned
    // document: one of each pair is refused.
    const QVariant left = newRequest(), right = newRequest();
    const QVariant fresh = addDocument(31, 105, 4, m_party);
    const QVariant contract = kv(u"64014.999");
    m_db->main().exec(QStringLiteral("INSERT INTO tGharardad (GharardadSN, TarafeGharardadID, AzDate, TaDate, Vaziyat, Mablagh,"
                                     " IsProduction) VALUES (?, ?, '14050101', '14051229', 1, 700000, 1)"),
                      {contract, m_supplier});
    const QVariant requests[] = {left, right};
    QAtomicInt lines, deductions;
    QList<QVariant> numbered;
    QMutex mutex;
    const QString error = testsupport::runTogether(
        m_db->server(), 2, 1, [&](Database &db, int, QString &) {
            static QAtomicInt turn;
            const int me = turn.fetchAndAddRelaxed(1) % 2;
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
                                                      {QStringLiteral("PeymankarID"), m_supplier},
                                                      {QStringLiteral("res2f"), QStringLiteral("1")}});
            if (!r.ok)
                qWarning() << r.error;
            QMutexLocker lock(&mutex);
            numbered << (r.ok ? r.key : QVariant());
        });
    QVERIFY2(error.isEmpty(), qPrintable(error));
    QCOMPARE(lines.loadRelaxed(), 1);
    QCOMPARE(deductions.loadRelaxed(), 1);
    QCOMPARE(numbered.size(), 2);
    QVERIFY(numbered[0].isValid() && numbered[1].isValid());
    QVERIFY(header(QStringLiteral("DarkhastCheckNO"), numbered[0]) != header(QStringLiteral("DarkhastCheckNO"), numbered[1]));
}

QTEST_GUILESS_MAIN(TestChequeRequests)
#include "tst_chequerequests.moc"
