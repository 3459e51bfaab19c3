// What an invoice owes never falls below what the cheque requests that are
// not void ask of it, whichever invoice write would lower it: a store
// invoice's tax statement, a line's tax under CanEditTax, its pricing
// again from a cheaper list at final, the super user's change of a final
// purchase invoice's line, discount or duty, or of the payable itself. Through the procedures and
// data-view writes the invoice screens make, on the demo's invoices that
// confirmed requests ask: 8003 (a store invoice, asked its whole 49,920),
// 60002 (a purchase invoice of 61,480, asked 30,000) and 60001 (63,600,
// asked 60,000). A write refused goes through once the request is void.

#include "support/TestDb.h"
#include "support/Workstation.h"

#include "db/Procedures.h"
#include "platform/rowkit/RowWriter.h"

#include <QtTest>

using namespace db;

namespace {

// The text must be a well-formed key, because value() is taken with no fallback. An invoice
// missing from kRequestOf would hand this an empty string.
QVariant kv(QStringView text)
{
    return QVariant::fromValue(Key::parse(text).value());
}
// Binds the amount as a Decimal rather than as text. It serves both the data table's figures and
// the amounts owed() returns, so owed() has to give text that parses back.
QVariant money(const QString &text)
{
    return QVariant::fromValue(Decimal::parse(text).value());
}
// Sessions differ here only by user number, so a changed outcome between two users comes from who
// is acting and not from the other session values.
Session sessionOf(int user)
{
    return Session{user, 23, Key::parse(u"1.111").value()};
}

// Names the table and its key column for RowWriter. The last value carries the same fraction,
// .101, as the demo's own keys, for instance 8003.101.
rowkit::RowWriter::Target target(const char *table, const char *key)
{
    return {QString::fromLatin1(table), QString::fromLatin1(key), {}, {}, {}, Key::parse(u"0.101").value()};
}

// The demo's requests asking the invoices.
const QMap<QString, QString> kRequestOf{{QStringLiteral("8003.101"), QStringLiteral("68001.101")},
                                        {QStringLiteral("60002.101"), QStringLiteral("8202.101")},
                                        {QStringLiteral("60001.101"), QStringLiteral("8201.101")}};

} // namespace

// lowered() makes one write per data row and compares what the invoice owes before and after with
// what the row expects. loweredWhileARequestAsks() sets the tax write against a claim that is not
// committed yet. Both build their own TestDb, so neither depends on what the other has written.
class TestRequestedInvoices : public QObject {
    Q_OBJECT

private slots:
    void lowered_data();
    void lowered();
    void loweredWhileARequestAsks();

private:
    // Reads the payable from the column that holds it for the invoice's kind: Price for kind
    // 1.842, Mablagh otherwise. An invoice with no kind also falls to the ELSE branch, since a
    // comparison with NULL is not true. A null amount reads as zero. The result is text so that it
    // can be compared directly with the data rows.
    QString owed(Database &d, const QString &invoice)
    {
        return Decimal::fromVariantOrZero(
                   d.scalar(QStringLiteral("SELECT CASE WHEN NoeFactorID = 1.842 THEN Price ELSE Mablagh"
                                           " END FROM tFactor WHERE FactorSN = ?"),
                            {kv(invoice)}))
            .toString();
    }
};

// Each row names a write, the invoice it is made on, the value written and the payable expected.
// An empty payable means the write is refused while the request stands, and lowered() then runs
// the row a second time with the request void.
void TestRequestedInvoices::lowered_data()
{
    QTest::addColumn<QString>("write");
    QTest::addColumn<QString>("invoice");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("payable"); // what it owes after the write; empty: refused
    QTest::newRow("tax statement lowered") << "taxStatement"
                                           << "8003.101"
                                           << "0"
                                           << "";
    // Raising is allowed, because the payable stays above the 49,920 asked. With a tax of 5,000
    // the invoice owes 50,600, so 45,600 of it is not tax and the tax before the write was 4,320.
    QTest::newRow("tax statement raised") << "taxStatement"
                                          << "8003.101"
                                          << "5000"
                                          << "50600";
    // The request asks the whole payable, so there is no slack: a tax of 4,000 in place of 4,320
    // is already too low.
    QTest::newRow("line's tax lowered") << "lineTax"
                                        << "8003.101"
                                        << "4000"
                                        << "";
    QTest::newRow("priced again from a cheaper list") << "reprice"
                                                      << "8003.101"
                                                      << "700"
                                                      << "";
    QTest::newRow("purchase line below what is asked") << "purchaseLine"
                                                       << "60002.101"
                                                       << "10000"
                                                       << "";
    // The payable moves with the unit price. At 30,000 it is 43,480, so 13,480 comes from the rest
    // of the invoice, and 13,480 above the 30,000 asked is still left over.
    QTest::newRow("purchase line lowered, still above") << "purchaseLine"
                                                        << "60002.101"
                                                        << "30000"
                                                        << "43480";
    // 61,480 less a discount of 40,000 leaves 21,480, under the 30,000 asked.
    QTest::newRow("purchase discount below what is asked") << "discount"
                                                           << "60002.101"
                                                           << "40000"
                                                           << "";
    // The invoice owes 63,600 and deleting the duty takes off 3,600. The result equals the amount
    // asked, which is allowed: only going below it is refused. The value column is empty because a
    // deletion writes none.
    QTest::newRow("purchase duty deleted, down to what is asked") << "duty"
                                                                  << "60001.101"
                                                                  << ""
                                                                  << "60000";
    // The other side of the limit: 13,480 + 16,519 = 29,999. A price of 16,520 would leave exactly
    // the 30,000 asked.
    QTest::newRow("purchase line one rial below what is asked") << "purchaseLine"
                                                                << "60002.101"
                                                                << "16519"
                                                                << "";
    // What an invoice owes is computed: a value typed over it is not kept.
    QTest::newRow("purchase payable typed") << "typed"
                                            << "60002.101"
                                            << "1"
                                            << "61480";
    // The write itself reports no error here. The payable simply reads the same afterwards, which
    // is why this row expects 49,920 and not a refusal.
    QTest::newRow("store price typed") << "typed"
                                       << "8003.101"
                                       << "1"
                                       << "49920";
}

// Runs in a fixed order: open the site, void the request if this pass needs it, read the payable,
// make the write, then judge the error text and the new payable. A branch only has to leave its
// message in error, which stays empty when the write succeeds.
void TestRequestedInvoices::lowered()
{
    QFETCH(QString, write);
    QFETCH(QString, invoice);
    QFETCH(QString, value);
    QFETCH(QString, payable);
    // A refused write goes through once the request is void.
    for (const bool voided : payable.isEmpty() ? QList<bool>{false, true} : QList<bool>{false}) {
        // The expected figures are the demo's own amounts, so each pass opens its own TestDb
        // instead of carrying on from the previous one.
        testsupport::TestDb site;
        Database &d = site.main();
        // The super user prepares the site and also makes the purchase writes, the repricing and
        // the typed payables below. The two tax writes change to the accountant.
        d.setSession(sessionOf(55));
        // The demo's purchase invoices were entered without orders: their
        // unit takes them so.
        d.exec(QStringLiteral("UPDATE tNoeFactorXKelvandar SET Sefaresh = 0"));
        // A final invoice keeps its duties within the site's tolerance of
        // what their types propose: the corrections here leave them so.
        d.exec(QStringLiteral("UPDATE Preferences SET PrefInt2Value = ? WHERE PreferenceKey = 'EditAvarez'"),
               {1000000});
        // Status 6 voids the request. It is set through the procedure, with a reason, and must
        // succeed before the write is tried, or the second pass would only repeat the first.
        if (voided) {
            const ProcedureResult v =
                Procedures::call(d, QStringLiteral("_sp_Change_DarkhastCheck_Vaziyat"),
                                 {{QStringLiteral("DarkhastCheckSN"), kv(kRequestOf.value(invoice))},
                                  {QStringLiteral("Vaziyat"), 6},
                                  {QStringLiteral("Reason"), QStringLiteral("انصراف تامين كننده")}});
            QVERIFY2(v.ok, qPrintable(v.error));
        }
        // Read after the voiding, so that a later difference can come only from the write under
        // test.
        const QString before = owed(d, invoice);
        // Takes the line with the lowest key, so the same line is written on every run.
        const QVariant line =
            d.scalar(QStringLiteral("SELECT MIN(FactorHaSN) FROM tFactorHa WHERE FactorID = ?"), {kv(invoice)});
        QString error;
        if (write == QLatin1String("taxStatement") || write == QLatin1String("lineTax")) {
            // The accountant, who holds CanEditTax.
            d.setSession(sessionOf(106));
            if (write == QLatin1String("taxStatement")) {
                error = Procedures::call(d, QStringLiteral("usp_k_tfactorhaEditVat"),
                                         {{QStringLiteral("FactorSN"), kv(invoice)},
                                          {QStringLiteral("Amount"), value},
                                          {QStringLiteral("Vaziyat"), 2}})
                            .error;
            } else {
                // The stored tax is read first because the update is given the old value along
                // with the new one.
                const QVariant was = d.scalar(QStringLiteral("SELECT Vat FROM tFactorHa WHERE FactorHaSN = ?"), {line});
                error = rowkit::RowWriter::update(d, target("tFactorHa", "FactorHaSN"), line,
                                                  {{QStringLiteral("Vat"), money(value)}},
                                                  {{QStringLiteral("Vat"), was}}, {})
                            .error;
            }
        } else if (write == QLatin1String("reprice")) {
            // The supplier's list now prices the goods lower.
            d.exec(QStringLiteral("UPDATE tGharardadHa SET Price = ? WHERE KalaID = (SELECT KalaID FROM tFactorHa"
                                  " WHERE FactorHaSN = ?)"),
                   {money(value), line});
            // The call names no price: it has to come from the list just changed. That update
            // matched on the goods alone, so it set 700 on every list row carrying them, whichever
            // list the procedure reads.
            error = Procedures::call(d, QStringLiteral("SP_MakeFactorRial_II"),
                                     {{QStringLiteral("FactorSN"), kv(invoice)}, {QStringLiteral("Vaziyat"), 2}})
                        .error;
        } else if (write == QLatin1String("purchaseLine")) {
            const QVariant was =
                d.scalar(QStringLiteral("SELECT GheymateVahed FROM tFactorHa WHERE FactorHaSN = ?"), {line});
            error = rowkit::RowWriter::update(d, target("tFactorHa", "FactorHaSN"), line,
                                              {{QStringLiteral("GheymateVahed"), money(value)}},
                                              {{QStringLiteral("GheymateVahed"), was}}, {})
                        .error;
        } else if (write == QLatin1String("typed")) {
            // Must choose the same column as owed(), or the test would type over an amount that is
            // not the payable.
            const QString column =
                invoice == QLatin1String("8003.101") ? QStringLiteral("Price") : QStringLiteral("Mablagh");
            // The old value passed is the payable read a moment ago, so the write is not refused
            // for naming a stale amount.
            error = rowkit::RowWriter::update(d, target("tFactor", "FactorSN"), kv(invoice), {{column, money(value)}},
                                              {{column, money(before)}}, {})
                        .error;
        } else if (write == QLatin1String("discount")) {
            error = rowkit::RowWriter::update(d, target("tFactor", "FactorSN"), kv(invoice),
                                              {{QStringLiteral("Takhfif"), money(value)}},
                                              {{QStringLiteral("Takhfif"), money(QStringLiteral("0"))}}, {})
                        .error;
        } else {
            // The remaining write is the duty's deletion, which needs the duty's own key and not
            // the invoice's.
            const QVariant duty = d.scalar(
                QStringLiteral("SELECT MIN(AvarezeFactorSN) FROM tAvarezeFactor WHERE FactorID = ?"), {kv(invoice)});
            error = rowkit::RowWriter::remove(d, target("tAvarezeFactor", "AvarezeFactorSN"), duty, {}).error;
        }
        if (payable.isEmpty() && !voided) {
            // Only the beginning is compared, the words "cheque request number", since the number
            // follows. This also tells the intended refusal from another error, such as a missing
            // right.
            QVERIFY2(error.startsWith(QStringLiteral("درخواست چك شماره ")), qPrintable(error));
            QCOMPARE(owed(d, invoice), before);
        } else {
            QVERIFY2(error.isEmpty(), qPrintable(error));
            // The table gives no figure for a refused row's second pass, so there it is enough
            // that the payable moved. Without this check, a write that was silently dropped would
            // pass.
            if (!payable.isEmpty())
                QCOMPARE(owed(d, invoice), payable);
            else
                QVERIFY(owed(d, invoice) != before);
        }
    }
}

// One workstation puts a free store invoice (8004, 1,223,250 at
// approved) on a request for its whole amount and has not committed when
// another types a lower tax: the tax waits for the claim and is refused.
void TestRequestedInvoices::loweredWhileARequestAsks()
{
    testsupport::TestDb site;
    Database &d = site.main();
    d.setSession(sessionOf(106));
    const QVariant invoice = kv(u"8004.101");
    const QString before = owed(d, invoice.value<Key>().toString());
    // The request's header is stored before the race begins. Its line, which ties it to the
    // invoice, is left for the held transaction. The key to use afterwards is the one returned in
    // request.key.
    const auto request = rowkit::RowWriter::insert(d, target("tDarkhastCheck", "DarkhastCheckSN"),
                                                   {{QStringLiteral("DarkhastCheckSN"), kv(u"0.101")},
                                                    {QStringLiteral("DarkhastCheckDate"), QStringLiteral("14050301")},
                                                    {QStringLiteral("HazinehID"), kv(u"1.111")},
                                                    {QStringLiteral("PeymankarID"), kv(u"1.101")},
                                                    {QStringLiteral("res2f"), QStringLiteral("1")}});
    QVERIFY2(request.ok, qPrintable(request.error));
    // The first function writes on the connection that is held, and the second writes from another
    // one meanwhile. What the second returns, its error text, comes back as told.
    const QString told = testsupport::writeWhileHeld(
        d, site.server(),
        [&](Database &held) {
            const auto line = rowkit::RowWriter::insert(held, target("tDarkhastCheckHa", "DarkhastCheckHaSN"),
                                                        {{QStringLiteral("DarkhastCheckHaSN"), kv(u"0.101")},
                                                         {QStringLiteral("DarkhastCheckID"), request.key},
                                                         {QStringLiteral("FactorID"), invoice},
                                                         {QStringLiteral("Mablagh"), money(before)}});
            // A failure here is recorded, but the macro returns from this function only, not from
            // the test.
            QVERIFY2(line.ok, qPrintable(line.error));
        },
        [&](Database &w) {
            // The second workstation has a Database of its own, so the session set on d does not
            // serve it.
            w.setSession(sessionOf(106));
            return Procedures::call(w, QStringLiteral("usp_k_tfactorhaEditVat"),
                                    {{QStringLiteral("FactorSN"), invoice},
                                     {QStringLiteral("Amount"), QStringLiteral("0")},
                                     {QStringLiteral("Vaziyat"), 3}})
                .error;
        });
    // The refusal has to name the cheque request. A lock or timeout error would not begin this way
    // and so would fail the test.
    QVERIFY2(told.startsWith(QStringLiteral("درخواست چك شماره ")), qPrintable(told));
    QCOMPARE(owed(d, invoice.value<Key>().toString()), before);
}

// Nothing here draws or opens a window, so the test runs without a GUI application. The moc file
// is included below because the Q_OBJECT class is declared in this source file.
QTEST_GUILESS_MAIN(TestRequestedInvoices)
#include "tst_requestedinvoices.moc"
