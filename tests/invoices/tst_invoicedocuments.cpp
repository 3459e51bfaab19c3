// The accounting documents of store invoices below their screens, on the
// demo's Tehran invoices and accounts: the lines FactorFinDoc and
// FactorFinDocLocal give an invoice; one invoice sent (rights, status shown
// and stored, an account missing, sent before, issued without a document);
// a document posted and not yet recorded completed by the next sending, and
// void refused once it is; the invoice-document screen's range checks and
// its sending per day and party, recorded on the invoices, and a rerun;
// a final purchase invoice posted by that sending once, a temporary one not,
// its document crediting the supplier with what the invoice owes (its
// discount, duties and operations counted, the discount spread over its
// goods groups);
// two lines whose quantity x unit price has more than four decimals
// balancing; and a fresh
// demo workstation, whose shipped site file sets no channel password,
// sending with the login its first start left in the user's own settings.

#include "support/AccountingSite.h"
#include "support/SourceDir.h"
#include "support/TestDb.h"

#include "db/JalaliCalendar.h"
#include "db/Procedures.h"
#include "invoices/InvoiceAmounts.h"
#include "invoices/InvoiceDocuments.h"
#include "invoices/StoreInvoices.h"
#include "invoices/StoreTotals.h"
#include "platform/accounting/ChannelSetup.h"
#include "platform/os/PeerLogin.h"
#include "platform/os/SiteSettings.h"
#include "platform/rowkit/RowWriter.h"
#include "shell/DemoSite.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace db;
namespace documents = invoices::documents;

namespace {

// Wraps key text such as "8004.101" for binding as a query parameter. The parse result is
// unwrapped without a check, so the text must be a well-formed key.
QVariant kv(const QString &text)
{
    return QVariant::fromValue(Key::parse(text).value());
}
// A session that differs from the others in the user alone, so a sending that is refused for one
// user and accepted for another differs by that user's rights.
Session sessionOf(int user)
{
    return Session{user, 23, Key::parse(u"1.111").value()};
}

// The demo's Tehran store invoices: 8003 final, 8004 approved, 8005 issued
// (its document posted) of supplier 1; 8008 final and 8009 approved,
// cash-paid, of supplier 6.
const QString kSupplier1 = QStringLiteral("1.101"), kSupplier6 = QStringLiteral("6.101");

} // namespace

// One database serves the whole class, and the tests rewrite the demo invoices in it without
// putting them back. So each test first sets the documents, status and day it needs with unpost
// and setStatus. linesOfAnInvoice stands early, as it reads 8004 as the demo made it, and
// fractionsBalance, which replaces the quantities and prices of 8004, comes after the tests that
// use its demo lines.
class TestInvoiceDocuments : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void linesOfAnInvoice();
    void sendOne_data();
    void sendOne();
    void postedNotRecorded();
    void rangeRefusals_data();
    void rangeRefusals();
    void partiesByDay();
    void purchaseInvoiceSentOnce();
    void purchaseDocumentOwesPayable_data();
    void purchaseDocumentOwesPayable();
    void postedInvoiceHeld_data();
    void postedInvoiceHeld();
    void fractionsBalance();
    void demoStart();

private:
    // The body of sendOne, kept apart so that sendOne can catch a database exception around all of
    // it.
    void sendOneCase();
    // Usable between initTestCase and cleanupTestCase, while m_db holds the database.
    Database &db() { return m_db->main(); }
    void setStatus(const QString &invoice, int status, const QString &date = {});
    void unpost(const QString &invoice);
    int documentsOf(const QString &invoice);
    QStringList problems();

    std::unique_ptr<testsupport::TestDb> m_db;
    QTemporaryDir m_dir;
    // The current Jalali year by the server's clock. The tests build their days from it, so the
    // documents they post fall in the present year whenever the tests run.
    int m_year = 0;
};

void TestInvoiceDocuments::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // The accounting site is in place before the test database is made; cleanupTestCase undoes the
    // two in reverse order.
    QVERIFY(testsupport::useAccountingSite(m_dir.path()));
    m_db = std::make_unique<testsupport::TestDb>();
    m_year = jalali::fromQDate(db().serverNow().date()).year;
}

void TestInvoiceDocuments::cleanupTestCase()
{
    m_db.reset();
    testsupport::leaveAccountingSite();
}

// Writes the status straight into the row, so a test can start from a state without going through
// the program's own status moves.
void TestInvoiceDocuments::setStatus(const QString &invoice, int status, const QString &date)
{
    // An empty date is bound as null and COALESCE then keeps the stored day: setStatus(invoice, 3)
    // changes the status alone, while a third argument also moves the invoice to that day.
    db().exec(QStringLiteral("UPDATE tFactor SET Res4f = ?, Date = COALESCE(?, Date) WHERE FactorSN = ?"),
              {QString::number(status), date.isEmpty() ? QVariant() : QVariant(date), kv(invoice)});
}

void TestInvoiceDocuments::unpost(const QString &invoice)
{
    // SanadSource is the link from invoice to document, and the first two deletions find the
    // document through it. It must therefore be emptied last; deleted first, it would leave the
    // rows and headers behind with nothing leading to them. A document that holds several invoices
    // goes whole.
    const QString ofInvoice =
        QStringLiteral(" WHERE SanadID IN (SELECT SanadID FROM SornikaFinanceDataBase.SanadSource WHERE factorsn = ?)");
    db().exec(QStringLiteral("DELETE FROM SornikaFinanceDataBase.SanadRow") + ofInvoice, {kv(invoice)});
    db().exec(QStringLiteral("DELETE FROM SornikaFinanceDataBase.Sanad") + ofInvoice, {kv(invoice)});
    db().exec(QStringLiteral("DELETE FROM SornikaFinanceDataBase.SanadSource WHERE factorsn = ?"), {kv(invoice)});
}

// Counts the links from the invoice to documents, not document headers, so it shows whether a
// sending recorded this invoice as a source.
int TestInvoiceDocuments::documentsOf(const QString &invoice)
{
    return db()
        .scalar(QStringLiteral("SELECT COUNT(*) FROM SornikaFinanceDataBase.SanadSource WHERE factorsn = ?"),
                {kv(invoice)})
        .toInt();
}

// The messages of the sending's error table. The tests compare exact counts after several sendings
// in a row, for instance one message in both rounds of postedNotRecorded, so they rely on the
// table holding the latest sending's problems and not a growing log.
QStringList TestInvoiceDocuments::problems()
{
    QStringList list;
    const RecordSet rs = db().query(QStringLiteral("SELECT * FROM importerror ORDER BY 2"));
    for (int r = 0; r < rs.rowCount(); ++r)
        list << rs.text(r, u"message");
    return list;
}

void TestInvoiceDocuments::linesOfAnInvoice()
{
    // 8004: goods 1 and 2 of two groups, priced with tax, and a whole
    // discount spread over its lines.
    const QVariant invoice = kv(QStringLiteral("8004.101"));
    // Both views must give the same kinds of lines; the cost centre, checked at the end of the
    // loop, is where they differ.
    for (const char *view : {"FactorFinDoc", "FactorFinDocLocal"}) {
        const RecordSet rs = db().query(
            QStringLiteral("SELECT * FROM %1 WHERE factorsn = ? ORDER BY row, Bes, Moin").arg(QLatin1String(view)),
            {invoice});
        // At least three lines: a purchase line for each of the two goods groups and the
        // supplier's credit.
        QVERIFY2(rs.rowCount() >= 3, view);
        // The first eight columns are pinned by position, with case ignored. The later ones, such
        // as DocDate and tarafesanadsn, are read by name and may stand in another order.
        QStringList columns = rs.columns().mid(0, 8);
        for (QString &c : columns)
            c = c.toLower();
        QCOMPARE(columns,
                 (QStringList{QStringLiteral("row"), QStringLiteral("moin"), QStringLiteral("tafzili"),
                              QStringLiteral("markazcode"), QStringLiteral("sharh"), QStringLiteral("bed"),
                              QStringLiteral("bes"), QStringLiteral("amount")}));
        Decimal bed, bes, quantity;
        for (int r = 0; r < rs.rowCount(); ++r) {
            bed += rs.decimal(r, u"Bed");
            bes += rs.decimal(r, u"Bes");
            QCOMPARE(rs.text(r, u"DocDate"),
                     db().scalar(QStringLiteral("SELECT Date FROM tFactor WHERE FactorSN = ?"), {invoice}).toString());
            QCOMPARE(rs.key(r, u"tarafesanadsn"), Key::parse(kSupplier1).value());
            // Quantities are added up from the lines numbered 1, the purchases, and compared below
            // with the quantity on the invoice.
            if (rs.integer(r, u"row") == 1)
                quantity += rs.decimal(r, u"Amount");
        }
        QCOMPARE(bed, bes);
        // The credit: the invoice's lines, net of discounts, with tax; the
        // supplier's party code as detail account.
        const RecordSet sums =
            db().query(QStringLiteral("SELECT SUM(Tedad * Fee - COALESCE(DisCount, 0) - COALESCE(vDisCount, 0)"
                                      " + COALESCE(Vat, 0)) AS Total, SUM(Tedad) AS Quantity FROM tFactorHa"
                                      " WHERE FactorID = ?"),
                       {invoice});
        // Quantity times price can have more than four decimals, while the document's amounts have
        // four, so the recomputed total is rounded before the comparison.
        QCOMPARE(bes, sums.decimal(0, u"Total").rounded(4));
        QCOMPARE(quantity, sums.decimal(0, u"Quantity"));
        // The query sorts by row first, so the supplier's credit, row 3, is the last line of the
        // result.
        const int credit = rs.rowCount() - 1;
        QCOMPARE(rs.integer(credit, u"row"), qint64(3));
        QCOMPARE(rs.text(credit, u"Moin"), QStringLiteral("21101"));
        QCOMPARE(rs.text(credit, u"Tafzili"),
                 db().scalar(QStringLiteral(
                                 "SELECT CAST(t.TarafeSanadCode AS VARCHAR(20)) FROM tPeymankar p INNER JOIN"
                                 " Anbar.aTarafeSanad t ON t.TarafeSanadSN = p.TarafeSanadID WHERE p.PeymankarSN = ?"),
                             {kv(kSupplier1)})
                     .toString());
        // The store's cost centre on the purchases, in the local view only.
        const QString markaz = rs.text(0, u"MarkazCode");
        // Blank in FactorFinDoc and filled in FactorFinDocLocal: both directions are checked by
        // comparing the two truth values.
        QCOMPARE(markaz.isEmpty(), QLatin1String(view) == u"FactorFinDoc");
        if (!markaz.isEmpty())
            QCOMPARE(
                db().scalar(QStringLiteral("SELECT CostDesc FROM vw_Cost WHERE MarkazCode = ?"), {markaz}).toString(),
                QStringLiteral("مركز هزينه ")
                    + db().scalar(QStringLiteral("SELECT Sharh FROM tKelvandar WHERE KelvandarSN = 1.101")).toString());
    }
    // A temporary invoice has no document lines.
    QCOMPARE(db().scalar(QStringLiteral("SELECT COUNT(*) FROM FactorFinDoc WHERE factorsn = ?"),
                         {kv(QStringLiteral("8002.101"))})
                 .toInt(),
             0);
}

void TestInvoiceDocuments::sendOne_data()
{
    QTest::addColumn<int>("user");
    QTest::addColumn<QString>("invoice");
    QTest::addColumn<int>("stored"); // the status before
    // The status the caller believes the invoice has, handed to the sending. When it differs from
    // the stored one the case plays a stale screen, except after sentBefore, where the first
    // sending has itself moved the invoice from 3 to 4.
    QTest::addColumn<int>("shown");
    // Selects the sending that carries the store's cost centre on its rows.
    QTest::addColumn<bool>("local");
    // With this set the test makes one successful sending first, and the sending under test is the
    // second.
    QTest::addColumn<bool>("sentBefore");
    QTest::addColumn<bool>("noPayable");  // the payable account's mapping missing
    QTest::addColumn<QString>("refusal"); // part of it; empty: none
    QTest::addColumn<int>("after");       // the status after
    QTest::addColumn<int>("documents");   // of the invoice after
    QTest::addColumn<QString>("problem"); // part of the one problem; empty: none

    QTest::newRow("approved, sent by the accountant")
        << 106 << "8009.101" << 3 << 3 << false << false << false << QString() << 4 << 1 << QString();
    QTest::newRow("local, by a right on invoices only")
        << 104 << "8004.101" << 3 << 3 << true << false << false << QString() << 4 << 1 << QString();
    QTest::newRow("sent again: refused, nothing posted")
        << 106 << "8004.101" << 3 << 4 << false << true << false
        << QStringLiteral("سند حسابداري اين فاكتور قبلاً صادر شده است") << 4 << 1 << QString();
    QTest::newRow("local, sent again") << 104 << "8004.101" << 3 << 4 << true << true << false
                                       << QStringLiteral("سند حسابداري اين فاكتور قبلاً صادر شده است") << 4 << 1
                                       << QString();
    QTest::newRow("payable account missing: problem, stays approved")
        << 106 << "8004.101" << 3 << 3 << false << false << true << QString() << 3 << 0 << QStringLiteral("معين");
    QTest::newRow("without cmdSanad") << 101 << "8004.101" << 3 << 3 << false << false << false
                                      << QStringLiteral("اجازه") << 3 << 0 << QString();
    // The invoice is stored as 3 but the caller shows 2, so the sending must stop although the
    // invoice itself could be sent.
    QTest::newRow("status changed meanwhile") << 106 << "8004.101" << 3 << 2 << false << false << false
                                              << QStringLiteral("تغيير كرده") << 3 << 0 << QString();
    // Shown and stored agree here, yet status 2 is too early, and the refusal carries the same
    // text as for a changed status.
    QTest::newRow("final, not yet approved") << 106 << "8003.101" << 2 << 2 << false << false << false
                                             << QStringLiteral("تغيير كرده") << 2 << 0 << QString();
    // Status 4 alone is no reason to refuse. With no document linked to the invoice the sending
    // posts one, whereas the "sent again" cases have status 4 and a document.
    QTest::newRow("issued without a document: posted, stays issued")
        << 106 << "8004.101" << 4 << 4 << false << false << false << QString() << 4 << 1 << QString();
}

// Turns a database exception into a failure of this row with the engine's text. A failed check
// inside sendOneCase returns from that function alone, which is enough because nothing follows the
// call here.
void TestInvoiceDocuments::sendOne()
{
    try {
        sendOneCase();
    } catch (const DbError &e) {
        QFAIL(qPrintable(e.message() + u' ' + e.engineText()));
    }
}

void TestInvoiceDocuments::sendOneCase()
{
    QFETCH(int, user);
    QFETCH(QString, invoice);
    QFETCH(int, stored);
    QFETCH(int, shown);
    QFETCH(bool, local);
    QFETCH(bool, sentBefore);
    QFETCH(bool, noPayable);
    QFETCH(QString, refusal);
    QFETCH(int, after);
    QFETCH(int, documents);
    QFETCH(QString, problem);

    // Several rows use the same invoice, so what an earlier row posted is removed and the status
    // set again before the case starts.
    unpost(invoice);
    setStatus(invoice, stored);
    db().setSession(sessionOf(user));
    // This first sending passes the stored status, so it must be accepted and leave one document.
    if (sentBefore) {
        QCOMPARE(documents::sendInvoice(db(), Key::parse(invoice).value(), stored, local), std::optional<QString>());
        QCOMPARE(documentsOf(invoice), 1);
    }
    // Counted after the preparatory sending, so the difference taken later belongs to the sending
    // under test alone.
    const int before = db().scalar(QStringLiteral("SELECT COUNT(*) FROM SornikaFinanceDataBase.Sanad")).toInt();
    // Moving the mapping to another RefID makes the payable account impossible to find. It is put
    // back right after the call and before the first comparison, because a failed comparison
    // returns at once and would leave the mapping displaced for the later rows.
    if (noPayable)
        db().exec(QStringLiteral("UPDATE tFactorSanadAccount SET AccountKind = 3, RefID = 9 WHERE AccountKind = 3"));
    const auto result = documents::sendInvoice(db(), Key::parse(invoice).value(), shown, local);
    if (noPayable)
        db().exec(QStringLiteral("UPDATE tFactorSanadAccount SET RefID = 0 WHERE AccountKind = 3"));
    // A refusal must come back exactly when the row names one. A missing account is no refusal:
    // the call returns nothing, and the trouble shows in the problem list, the unchanged status
    // and the absent document.
    QCOMPARE(result.has_value(), !refusal.isEmpty());
    if (result)
        QVERIFY2(result->contains(refusal), qPrintable(*result));
    QCOMPARE(db().scalar(QStringLiteral("SELECT Res4f FROM tFactor WHERE FactorSN = ?"), {kv(invoice)}).toInt(), after);
    QCOMPARE(documentsOf(invoice), documents);
    const int posted =
        db().scalar(QStringLiteral("SELECT COUNT(*) FROM SornikaFinanceDataBase.Sanad")).toInt() - before;
    // With sentBefore the one document expected on the invoice is the first sending's, already in
    // the count before, so the difference must be 0. Otherwise the difference equals the documents
    // the row expects.
    QCOMPARE(posted, sentBefore ? 0 : documents);
    // The problem list is compared for accepted sendings alone; a refused one has nothing more to
    // check.
    if (!refusal.isEmpty())
        return;
    const QStringList found = problems();
    if (problem.isEmpty())
        QVERIFY2(found.isEmpty(), qPrintable(found.join(u'\n')));
    else
        QVERIFY2(found.size() == 1 && found.first().contains(problem), qPrintable(found.join(u'\n')));
    if (documents) {
        // Balanced, with the local sending's cost centre only there.
        const RecordSet s =
            db().query(QStringLiteral("SELECT SUM(r.Bed) AS Bed, SUM(r.Bes) AS Bes, COUNT(r.MarkazCode) AS Markaz,"
                                      " MIN(s.Sharh) AS Sharh FROM SornikaFinanceDataBase.SanadRow r INNER JOIN"
                                      " SornikaFinanceDataBase.SanadSource o ON o.SanadID = r.SanadID"
                                      " INNER JOIN SornikaFinanceDataBase.Sanad s ON s.SanadID = r.SanadID"
                                      " WHERE o.factorsn = ?"),
                       {kv(invoice)});
        QCOMPARE(s.decimal(0, u"Bed"), s.decimal(0, u"Bes"));
        // COUNT over a column skips nulls, so a count above zero means that at least one posted
        // row has a cost centre, which must hold for the local sending and not for the other.
        QCOMPARE(s.integer(0, u"Markaz") > 0, local);
        QCOMPARE(s.text(0, u"Sharh"),
                 documents::invoiceDescription(
                     db().scalar(QStringLiteral("SELECT FactorNO FROM tFactor WHERE FactorSN = ?"), {kv(invoice)})
                         .toString()));
    }
}

void TestInvoiceDocuments::postedNotRecorded()
{
    // Posted through the invoice-document screen: recorded as issued on the
    // invoice at once, and its void refused.
    const QString invoice = QStringLiteral("8004.101");
    unpost(invoice);
    // The invoice gets a day of its own choosing, and the sending is given that one day as both
    // ends of its range.
    const QString day = jalali::compose8(m_year, 1, 3);
    setStatus(invoice, 3, day);
    db().setSession(sessionOf(106));
    QCOMPARE(
        documents::sendParties(db(), day, day, {{Key::parse(kSupplier1).value(), QStringLiteral("تامين كننده 1")}}),
        std::optional<QString>());
    QCOMPARE(documentsOf(invoice), 1);
    QCOMPARE(db().scalar(QStringLiteral("SELECT Res4f FROM tFactor WHERE FactorSN = ?"), {kv(invoice)}).toInt(), 4);
    const ProcedureResult voided =
        Procedures::call(db(), QStringLiteral("SP_MakeFactorEbtal"),
                         {{QStringLiteral("FactorSN"), kv(invoice)}, {QStringLiteral("Vaziyat"), 4}});
    // The void is called with the right current status, 4, so it is the issued document and not a
    // stale status that stands in its way. The status must be untouched afterwards.
    QVERIFY(!voided.ok);
    QCOMPARE(db().scalar(QStringLiteral("SELECT Res4f FROM tFactor WHERE FactorSN = ?"), {kv(invoice)}).toInt(), 4);

    // Posted, and the connection lost before the issue was recorded: the
    // next sending of either kind records it, posting nothing again, and
    // names the document as posted before.
    for (const bool local : {false, true}) {
        const QString approved = QStringLiteral("8009.101");
        // Each round starts without a document and as approved, since the round before left the
        // invoice issued.
        unpost(approved);
        setStatus(approved, 3);
        // The channel is used directly: it posts the document and links it to the invoice, but
        // leaves out the step that sets the status. The invoice stays at 3 with a document behind
        // it, the state an interrupted sending leaves.
        auto channel = accounting::setUpChannel(db());
        channel->MakeSanad(
            db().scalar(QStringLiteral("SELECT Date FROM tFactor WHERE FactorSN = ?"), {kv(approved)}).toString(),
            {QStringLiteral("SELECT * FROM FactorFinDoc WHERE factorsn = ?"), {kv(approved)}},
            QStringLiteral("خريد كالا"), 25, db());
        QCOMPARE(documentsOf(approved), 1);
        const int before = db().scalar(QStringLiteral("SELECT COUNT(*) FROM SornikaFinanceDataBase.Sanad")).toInt();
        // The caller still shows 3, as the lost sending never changed it. The call must succeed,
        // raise the status to 4 and leave the number of documents as it was.
        QCOMPARE(documents::sendInvoice(db(), Key::parse(approved).value(), 3, local), std::optional<QString>());
        QCOMPARE(db().scalar(QStringLiteral("SELECT Res4f FROM tFactor WHERE FactorSN = ?"), {kv(approved)}).toInt(),
                 4);
        QCOMPARE(db().scalar(QStringLiteral("SELECT COUNT(*) FROM SornikaFinanceDataBase.Sanad")).toInt(), before);
        const QStringList found = problems();
        // The message about the earlier document comes as a listed problem here, because the
        // sending did its work. In the second call below the same text is the refusal itself.
        QVERIFY2(found.size() == 1 && found.first().contains(documents::alreadyPostedMessage()),
                 qPrintable(found.join(u'\n')));
        // Recorded once: a second sending is refused.
        QCOMPARE(documents::sendInvoice(db(), Key::parse(approved).value(), 4, local),
                 documents::alreadyPostedMessage());
    }
    // Without a posted document nothing is recorded.
    unpost(QStringLiteral("8009.101"));
    // Approved again and with its document gone, the invoice must not be recorded as issued: the
    // procedure fails and the status stays 3.
    setStatus(QStringLiteral("8009.101"), 3);
    const ProcedureResult issued = Procedures::call(db(), QStringLiteral("usp_MakeFactorSanad"),
                                                    {{QStringLiteral("FactorSN"), kv(QStringLiteral("8009.101"))}});
    QVERIFY(!issued.ok);
    QCOMPARE(
        db().scalar(QStringLiteral("SELECT Res4f FROM tFactor WHERE FactorSN = ?"), {kv(QStringLiteral("8009.101"))})
            .toInt(),
        3);
}

void TestInvoiceDocuments::rangeRefusals_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<bool>("anyParty");
    QTest::addColumn<QStringList>("refusals");
    // The texts are compared whole, so the trailing spaces are part of what is expected.
    const QString empty = QStringLiteral("محدوده تاريخي را وارد نماييد "),
                  order = QStringLiteral("محدوه تاريخي رادرست وارد نماييد "),
                  years = QStringLiteral("سال از تاريخ با سال تا تاريخ مغايرت دارد "),
                  party = QStringLiteral("طرف سندي انتخاب نشده");
    QTest::newRow("accepted") << "14050101"
                              << "14050105" << true << QStringList{};
    QTest::newRow("one day") << "14050105"
                             << "14050105" << true << QStringList{};
    // An empty date is reported alone: the checks on order and year add nothing to it.
    QTest::newRow("no from-date") << ""
                                  << "14050105" << true << QStringList{empty};
    QTest::newRow("from after to") << "14050106"
                                   << "14050105" << true << QStringList{order};
    // 14020101 lies after 14011229 and in another year, so both messages come, the one about order
    // first. The reversed pair in the next row is in order and keeps the one about years.
    QTest::newRow("years differ") << "14020101"
                                  << "14011229" << true << QStringList{order, years};
    QTest::newRow("years differ, in order") << "14011229"
                                            << "14020101" << true << QStringList{years};
    // Two missing dates give one message, not two, followed by the one about the missing party.
    QTest::newRow("no party, no dates") << ""
                                        << "" << false << QStringList{empty, party};
}

// Lists are compared with their order, so the sequence of the messages counts as well as their
// number.
void TestInvoiceDocuments::rangeRefusals()
{
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(bool, anyParty);
    QFETCH(QStringList, refusals);
    QCOMPARE(documents::rangeRefusals(from, to, anyParty), refusals);
}

void TestInvoiceDocuments::partiesByDay()
{
    const QString d1 = jalali::compose8(m_year, 2, 1), d2 = jalali::compose8(m_year, 2, 2),
                  d3 = jalali::compose8(m_year, 2, 3);
    // 8005 is not in this list on purpose: it must keep the document the demo posted, to show that
    // an invoice already issued is not sent a second time.
    for (const char *invoice : {"8003.101", "8004.101", "8008.101", "8009.101"})
        unpost(QString::fromLatin1(invoice));
    // The first day has an invoice of each supplier, the second one of supplier 1, and the third
    // an issued and a merely final one, so the third day has nothing to post.
    setStatus(QStringLiteral("8003.101"), 3, d1);
    setStatus(QStringLiteral("8009.101"), 3, d1);
    setStatus(QStringLiteral("8004.101"), 3, d2);
    setStatus(QStringLiteral("8005.101"), 4, d3); // posted by the demo
    setStatus(QStringLiteral("8008.101"), 2, d3); // not yet approved
    QCOMPARE(documentsOf(QStringLiteral("8005.101")), 1);
    db().setSession(sessionOf(106));
    const QString name1 =
        db().scalar(QStringLiteral("SELECT Sharh FROM tPeymankar WHERE PeymankarSN = ?"), {kv(kSupplier1)}).toString();
    const QString name6 =
        db().scalar(QStringLiteral("SELECT Sharh FROM tPeymankar WHERE PeymankarSN = ?"), {kv(kSupplier6)}).toString();
    const QList<documents::Party> parties{{Key::parse(kSupplier1).value(), name1},
                                          {Key::parse(kSupplier6).value(), name6}};
    // Picks documents by the opening words of their description and from d1 on, which leaves out
    // those of earlier days. Sorting by year and number gives the order in which they were posted.
    const QString newer =
        QStringLiteral("SELECT s.SanadDate, s.Sharh FROM SornikaFinanceDataBase.Sanad s WHERE s.Sharh LIKE ?"
                       " AND s.SanadDate >= ? ORDER BY s.SanadYear, s.SanadNo");
    // Runs the query afresh at each call, so the same lambda serves before and after the rerun.
    const auto postedNow = [&] {
        QStringList got;
        const RecordSet rs = db().query(newer, {QStringLiteral("خريد كالا از %"), d1});
        for (int r = 0; r < rs.rowCount(); ++r)
            got << rs.text(r, u"SanadDate") + u' ' + rs.text(r, u"Sharh");
        return got;
    };
    QList<QPair<QString, int>> progress;
    // The callback notes each day and party index as the sending reaches them.
    QCOMPARE(documents::sendParties(db(), d1, d3, parties,
                                    [&](const QString &day, int party) {
                                        progress.append({day, party});
                                    }),
             std::optional<QString>());
    // Three days times two parties make six calls, though three documents result: progress is
    // reported for pairs without lines too. The entries at 1 and 2 show that the parties change
    // faster than the days.
    QCOMPARE(progress.size(), 6);
    QCOMPARE(progress.at(1), qMakePair(d1, 1));
    QCOMPARE(progress.at(2), qMakePair(d2, 0));
    // Day by day, party by party; a day without lines of a party posts
    // nothing.
    const QString of = QStringLiteral(" خريد كالا از ");
    // Supplier 6 has nothing on the second day and neither supplier has anything to post on the
    // third, which leaves three of the six pairs.
    QCOMPARE(postedNow(), (QStringList{d1 + of + name1, d1 + of + name6, d2 + of + name1}));
    for (const char *invoice : {"8003.101", "8004.101", "8009.101"})
        QCOMPARE(documentsOf(QString::fromLatin1(invoice)), 1);
    // Each invoice posted is recorded as issued; the one already issued is
    // left out quietly, the one not yet approved is named.
    for (const char *invoice : {"8003.101", "8004.101", "8009.101", "8005.101"})
        QCOMPARE(db().scalar(QStringLiteral("SELECT Res4f FROM tFactor WHERE FactorSN = ?"),
                             {kv(QString::fromLatin1(invoice))})
                     .toInt(),
                 4);
    QStringList found = problems();
    // The one problem concerns the invoice not yet approved. 8005, which is already issued, must
    // not be mentioned.
    QCOMPARE(found.size(), 1);
    QVERIFY2(found.filter(QStringLiteral("3298")).value(0).contains(QStringLiteral("تاييد مالي نشده")),
             qPrintable(found.join(u'\n')));

    // A rerun finds nothing left to post.
    QCOMPARE(documents::sendParties(db(), d1, d3, parties), std::optional<QString>());
    // Still the three documents from before, and one problem again, since the unapproved invoice
    // is still in the range.
    QCOMPARE(postedNow().size(), 3);
    QCOMPARE(problems().size(), 1);
}

void TestInvoiceDocuments::purchaseInvoiceSentOnce()
{
    // A purchase invoice is sent only through the per-day sending: once it
    // is final its lines go into its supplier's document of its day, once.
    const RecordSet demo = db().query(
        QStringLiteral("SELECT f.FactorSN, f.FactorNO, f.SaderKonandehID, p.Sharh FROM tFactor f"
                       " INNER JOIN tPeymankar p ON p.PeymankarSN = f.SaderKonandehID"
                       " WHERE f.Res2f IS NULL AND f.NoeFactorID NOT IN (1.842, 2.842) AND f.Res4f = '4'"
                       " AND EXISTS (SELECT 1 FROM tFactorHa h WHERE h.FactorID = f.FactorSN AND h.GheymateVahed > 0)"
                       " ORDER BY f.FactorSN"));
    // Without a final demo purchase invoice that has a priced line there would be nothing to send,
    // and the reads of row 0 below need one.
    QVERIFY(!demo.isEmpty());
    const QString invoice = demo.key(0, u"FactorSN").toString();
    const documents::Party party{demo.key(0, u"SaderKonandehID"), demo.text(0, u"Sharh")};
    // A day of its own: nothing else of the supplier that day.
    const QString day = jalali::compose8(m_year, 4, 17);
    // Other invoices of the supplier on the chosen day are moved to the next one, so the day's
    // document stands for this invoice alone and its sums can be compared with the invoice's
    // payable.
    db().exec(QStringLiteral("UPDATE tFactor SET Date = ? WHERE SaderKonandehID = ? AND Date = ?"),
              {jalali::compose8(m_year, 4, 18), QVariant::fromValue(party.key), day});
    db().setSession(sessionOf(106));
    // Finds the document by its day and its description, which is the fixed wording followed by
    // the supplier's name. It complements documentsOf, which goes by the link to the invoice.
    const auto postedOfDay = [&] {
        return db()
            .scalar(
                QStringLiteral("SELECT COUNT(*) FROM SornikaFinanceDataBase.Sanad WHERE SanadDate = ? AND Sharh = ?"),
                {day, QStringLiteral("خريد كالا از ") + party.name})
            .toInt();
    };
    struct Case {
        int status;
        int documents;
    };
    // The temporary invoice, status 1, must post nothing and the final one, status 4, one
    // document. Each round clears the documents first.
    for (const Case &c : {Case{1, 0}, Case{4, 1}}) {
        unpost(invoice);
        setStatus(invoice, c.status, day);
        QCOMPARE(documents::sendParties(db(), day, day, {party}), std::optional<QString>());
        QCOMPARE(documentsOf(invoice), c.documents);
        QCOMPARE(postedOfDay(), c.documents);
    }
    // The document balances and carries what the invoice owes.
    const RecordSet rows = db().query(
        QStringLiteral(
            "SELECT SUM(r.Bed) AS Bed, SUM(r.Bes) AS Bes FROM SornikaFinanceDataBase.SanadRow r"
            " INNER JOIN SornikaFinanceDataBase.SanadSource s ON s.SanadID = r.SanadID WHERE s.factorsn = ?"),
        {kv(invoice)});
    QCOMPARE(rows.decimal(0, u"Bed"), rows.decimal(0, u"Bes"));
    // The credit side must equal the payable stored on the header, not merely the debit side: a
    // document could balance at a wrong amount.
    QCOMPARE(rows.decimal(0, u"Bes"),
             Decimal::fromVariantOrZero(
                 db().scalar(QStringLiteral("SELECT Mablagh FROM tFactor WHERE FactorSN = ?"), {kv(invoice)})));
    // Sent again, nothing more is posted; the status stays final.
    QCOMPARE(documents::sendParties(db(), day, day, {party}), std::optional<QString>());
    QCOMPARE(documentsOf(invoice), 1);
    QCOMPARE(postedOfDay(), 1);
    // A final purchase invoice stands at 4 before and after, so the link to the document, and not
    // the status, is what keeps it from being sent twice.
    QCOMPARE(db().scalar(QStringLiteral("SELECT Res4f FROM tFactor WHERE FactorSN = ?"), {kv(invoice)}).toInt(), 4);
}

void TestInvoiceDocuments::purchaseDocumentOwesPayable_data()
{
    // The lines: "amount" one operation, "a+b" a line of several
    // operations; each line of its own goods group.
    QTest::addColumn<QStringList>("lines");
    // Amounts travel as text and are parsed into Decimal, so values such as 3333.3333 stay exact.
    QTest::addColumn<QString>("discount");
    QTest::addColumn<QString>("duty");
    QTest::addColumn<QString>("payable");

    // 301,000 less 10,000 leaves 291,000.
    QTest::newRow("discount") << QStringList{"301000"} << "10000"
                              << "0"
                              << "291000";
    QTest::newRow("duty") << QStringList{"301000"} << "0"
                          << "18060"
                          << "319060";
    // 301,000 less 10,000 plus 18,060 gives 309,060; the discount lowers the purchases and the
    // duty is added after it.
    QTest::newRow("discount and duty") << QStringList{"301000"} << "10000"
                                       << "18060"
                                       << "309060";
    QTest::newRow("a line of two operations") << QStringList{"200000+101000"} << "0"
                                              << "0"
                                              << "301000";
    QTest::newRow("two groups share the discount") << QStringList{"100000", "201000"} << "10000"
                                                   << "0"
                                                   << "291000";
    // 200,000 + 101,000 + 99,999.5 is 400,999.5; less 3,333.3333 and plus 1 it gives 397,667.1667.
    // The discount does not divide evenly between the two groups, so rounding of the shares must
    // not unbalance the document.
    QTest::newRow("operations, another group and a discount") << QStringList{"200000+101000", "99999.5"} << "3333.3333"
                                                              << "1"
                                                              << "397667.1667";
}

void TestInvoiceDocuments::purchaseDocumentOwesPayable()
{
    QFETCH(QStringList, lines);
    QFETCH(QString, discount);
    QFETCH(QString, duty);
    QFETCH(QString, payable);
    // A final purchase invoice of supplier 1 on a day of its own, its lines
    // of goods of distinct groups; the payable as the program stores it.
    static int round = 0;
    // Each data row takes its own block of ten keys: 66501, then 66511 and so on. The counter is
    // raised in the next statement, so serial and day of one row come from the same value: 66501
    // goes with the first of month 5, 66511 with the second.
    const int serial = 66501 + 10 * round;
    const QString day = jalali::compose8(m_year, 5, 1 + round++);
    const Key invoice = Key::parse(QStringLiteral("%1.101").arg(serial)).value();
    // One article for each goods group, so that line i of the test falls into a group of its own.
    const RecordSet goods = db().query(QStringLiteral("SELECT MIN(KalaSN) AS KalaSN, GorooheKalaID FROM Anbar.aKala"
                                                      " GROUP BY GorooheKalaID ORDER BY GorooheKalaID"));
    QVERIFY(goods.rowCount() >= lines.size());
    // Inserted as final straight away, without the checks of making it final. The payable is left
    // out and written by refreshPayable once the lines and duties exist.
    db().exec(
        QStringLiteral(
            "INSERT INTO tFactor (FactorSN, KelvandarID, NoeFactorID, FactorNO, Date, SaderKonandehID, Res3f, Takhfif,"
            " darsadehazineh, Res4f, DateSabt) VALUES (?, 1.101, 52001.101, ?, ?, ?, ?, ?, 0, '4', ?)"),
        {QVariant::fromValue(invoice), QStringLiteral("PD-%1").arg(serial), day, kv(kSupplier1), day,
         QVariant::fromValue(Decimal::parse(discount).value()), day});
    // A line with one operation has its amount in GheymateVahed and res2f '1'; a line with several
    // leaves that column null, has res2f '2' and takes its amount from the operation rows. The
    // quantity of 10 does not multiply the amount: 301,000 counts as 301,000 in the expected
    // payable.
    for (int i = 0; i < lines.size(); ++i) {
        const QStringList operations = lines[i].split(u'+');
        const bool several = operations.size() > 1;
        const QVariant line = kv(QStringLiteral("%1.101").arg(serial + i));
        db().exec(
            QStringLiteral(
                "INSERT INTO tFactorHa (FactorHaSN, FactorID, KalaID, VahedeSanjeshID, Tedad, GheymateVahed, res2f)"
                " SELECT ?, ?, KalaSN, VahedeSanjeshID, 10, ?, ? FROM Anbar.aKala WHERE KalaSN = ?"),
            {line, QVariant::fromValue(invoice),
             several ? QVariant() : QVariant::fromValue(Decimal::parse(lines[i]).value()),
             several ? QStringLiteral("2") : QStringLiteral("1"), goods.value(i, u"KalaSN")});
        for (int o = 0; several && o < operations.size(); ++o)
            db().exec(
                QStringLiteral("INSERT INTO tFactorHaAmaliat (FactorHaAmaliatSN, FactorHaID, NoeAmaliatID, Mablagh)"
                               " VALUES (?, ?, (SELECT MIN(NoeAmaliatSN) FROM tNoeAmaliat), ?)"),
                {kv(QStringLiteral("%1.101").arg(serial + i * 3 + o)), line,
                 QVariant::fromValue(Decimal::parse(operations[o]).value())});
    }
    // A duty of zero adds no row, so those cases also cover an invoice without duties.
    if (Decimal::parse(duty).value() != Decimal())
        db().exec(QStringLiteral("INSERT INTO tAvarezeFactor (AvarezeFactorSN, FactorID, NoeAvarezID, Mablagh)"
                                 " VALUES (?, ?, (SELECT MIN(NoeAvarezSN) FROM tNoeAvarez), ?)"),
                  {QVariant::fromValue(invoice), QVariant::fromValue(invoice),
                   QVariant::fromValue(Decimal::parse(duty).value())});
    // Must run after the inserts, since it works out the payable from them. The returned value is
    // compared with the row's expected figure before any document is looked at.
    QCOMPARE(invoices::amounts::refreshPayable(db(), invoice), Decimal::parse(payable));

    // The lines the sending takes: balanced, the supplier credited with the
    // payable, the purchases of each group net of its share of the discount.
    const RecordSet doc =
        db().query(QStringLiteral("SELECT row, Bed, Bes FROM FactorFinDoc WHERE factorsn = ? ORDER BY row, Bes"),
                   {QVariant::fromValue(invoice)});
    Decimal bed, bes, purchases;
    for (int r = 0; r < doc.rowCount(); ++r) {
        bed += doc.decimal(r, u"Bed");
        bes += doc.decimal(r, u"Bes");
        // Lines numbered 1 are the purchases, already net of the discount.
        if (doc.integer(r, u"row") == 1)
            purchases += doc.decimal(r, u"Bed");
    }
    QCOMPARE(bes, Decimal::parse(payable).value());
    QCOMPARE(bed, bes);
    // For "discount and duty" this is 309,060 - 18,060 = 291,000. As the debits together equal the
    // payable, the remaining 18,060, the duty, must be debited outside the purchase lines.
    QCOMPARE(purchases, Decimal::parse(payable).value() - Decimal::parse(duty).value());

    // Sent by the accountant from the invoice-document screen: the posted
    // document is the same.
    db().setSession(sessionOf(106));
    const documents::Party party{
        Key::parse(kSupplier1).value(),
        db().scalar(QStringLiteral("SELECT Sharh FROM tPeymankar WHERE PeymankarSN = ?"), {kv(kSupplier1)}).toString()};
    QCOMPARE(documents::sendParties(db(), day, day, {party}), std::optional<QString>());
    // A problem listed by the sending would explain a missing document, so the list is checked
    // first and printed on failure.
    QVERIFY2(problems().isEmpty(), qPrintable(problems().join(u'\n')));
    QCOMPARE(documentsOf(QStringLiteral("%1.101").arg(serial)), 1);
    const RecordSet posted = db().query(
        QStringLiteral(
            "SELECT SUM(r.Bed) AS Bed, SUM(r.Bes) AS Bes FROM SornikaFinanceDataBase.SanadRow r"
            " INNER JOIN SornikaFinanceDataBase.SanadSource s ON s.SanadID = r.SanadID WHERE s.factorsn = ?"),
        {QVariant::fromValue(invoice)});
    // Both sides are compared with the payable itself, so the posted rows have to match the lines
    // read from the view above.
    QCOMPARE(posted.decimal(0, u"Bes"), Decimal::parse(payable).value());
    QCOMPARE(posted.decimal(0, u"Bed"), Decimal::parse(payable).value());
}

void TestInvoiceDocuments::postedInvoiceHeld_data()
{
    // A final purchase invoice of supplier 1 posted by the per-day sending;
    // then the super user.
    QTest::addColumn<QString>("write"); // "temporary", "amount", "discount", "delete", "number"
    // False means that the write must be refused because the invoice has a document. The number is
    // the one change let through, as it alters neither the status nor the amount owed.
    QTest::addColumn<bool>("allowed");
    QTest::newRow("back to temporary") << "temporary" << false;
    QTest::newRow("a line's amount") << "amount" << false;
    QTest::newRow("its discount") << "discount" << false;
    QTest::newRow("deleted") << "delete" << false;
    QTest::newRow("its number corrected") << "number" << true;
}

void TestInvoiceDocuments::postedInvoiceHeld()
{
    QFETCH(QString, write);
    QFETCH(bool, allowed);
    static int round = 0;
    // Another block of keys and another month than in purchaseDocumentOwesPayable, so the two
    // tests' invoices and days do not meet.
    const int serial = 66801 + 10 * round;
    const QString day = jalali::compose8(m_year, 6, 1 + round++);
    const QVariant invoice = kv(QStringLiteral("%1.101").arg(serial));
    db().exec(
        QStringLiteral(
            "INSERT INTO tFactor (FactorSN, KelvandarID, NoeFactorID, FactorNO, Date, SaderKonandehID, Res3f, Takhfif,"
            " darsadehazineh, Res4f, DateSabt) VALUES (?, 1.101, 52002.101, ?, ?, ?, ?, 0, 0, '4', ?)"),
        {invoice, QStringLiteral("PH-%1").arg(serial), day, kv(kSupplier1), day, day});
    // A single line of 50,000. It shares its key with the header, which is possible because the
    // two stand in different tables.
    db().exec(
        QStringLiteral(
            "INSERT INTO tFactorHa (FactorHaSN, FactorID, KalaID, VahedeSanjeshID, Tedad, GheymateVahed, res2f, NoeAmaliatID)"
            " SELECT ?, ?, KalaSN, VahedeSanjeshID, 10, 50000, '1', (SELECT MIN(NoeAmaliatSN) FROM tNoeAmaliat)"
            " FROM Anbar.aKala WHERE KalaSN = (SELECT MIN(KalaSN) FROM Anbar.aKala)"),
        {invoice, invoice});
    const Decimal payable =
        invoices::amounts::refreshPayable(db(), Key::fromVariant(invoice).value()).value_or(Decimal(0));
    // An invoice that owes nothing would make the last comparison empty, and the test needs an
    // amount to post.
    QVERIFY(payable > Decimal(0));
    db().setSession(sessionOf(106));
    const documents::Party party{
        Key::parse(kSupplier1).value(),
        db().scalar(QStringLiteral("SELECT Sharh FROM tPeymankar WHERE PeymankarSN = ?"), {kv(kSupplier1)}).toString()};
    QCOMPARE(documents::sendParties(db(), day, day, {party}), std::optional<QString>());
    // The document must exist before the writes are tried, for it is what they are refused for.
    QCOMPARE(documentsOf(QStringLiteral("%1.101").arg(serial)), 1);

    // The writes are tried as the super user, so a refusal comes from the posted document and not
    // from a lacking right.
    db().setSession(sessionOf(55));
    const rowkit::RowWriter::Target headers{QStringLiteral("tFactor"),   QStringLiteral("FactorSN"), {}, {}, {},
                                            Key::parse(u"0.101").value()};
    const rowkit::RowWriter::Target lines{QStringLiteral("tFactorHa"), QStringLiteral("FactorHaSN"), {}, {}, {},
                                          Key::parse(u"0.101").value()};
    QString error;
    // One write per data row, chosen by its word, through the program's procedure or row writer
    // and not by plain SQL. An empty error text means that the write was accepted. The amounts,
    // 40,000 and 1,000, would change what the invoice owes if they got through.
    if (write == u"temporary")
        error = Procedures::call(db(), QStringLiteral("_sp_Change_Vaziyat_Factor"),
                                 {{QStringLiteral("FactorSN"), invoice},
                                  {QStringLiteral("NewStatus"), 1},
                                  {QStringLiteral("Status"), QStringLiteral("4")}})
                    .error;
    else if (write == u"amount")
        error =
            rowkit::RowWriter::update(db(), lines, invoice,
                                      {{QStringLiteral("GheymateVahed"), QVariant::fromValue(Decimal(40000))}}, {}, {})
                .error;
    else if (write == u"discount")
        error = rowkit::RowWriter::update(db(), headers, invoice,
                                          {{QStringLiteral("Takhfif"), QVariant::fromValue(Decimal(1000))}}, {}, {})
                    .error;
    else if (write == u"delete")
        error = rowkit::RowWriter::remove(db(), headers, invoice, {}).error;
    else
        error = rowkit::RowWriter::update(db(), headers, invoice,
                                          {{QStringLiteral("FactorNO"), QStringLiteral("PH-X")}}, {}, {})
                    .error;
    // Error and expectation are compared as truth values, so a write let through and one wrongly
    // refused both fail.
    QVERIFY2(error.isEmpty() == allowed, qPrintable(error));
    // The refusal has to name the issued document; a write stopped for some other reason would not
    // count.
    if (!allowed)
        QVERIFY2(error.contains(QStringLiteral("سند حسابداري اين فاكتور صادر شده است")), qPrintable(error));
    // The invoice still owes what its document credits.
    const RecordSet stored =
        db().query(QStringLiteral("SELECT Res4f, Mablagh FROM tFactor WHERE FactorSN = ?"), {invoice});
    // Holds for the accepted change of number as well: status and payable are the same after each
    // of the writes.
    QCOMPARE(stored.text(0, u"Res4f"), QStringLiteral("4"));
    QCOMPARE(stored.decimal(0, u"Mablagh"), payable);
}

void TestInvoiceDocuments::fractionsBalance()
{
    // 8004's two goods of two groups, 1.5 each at 8333.3333: each line
    // 12,499.99995 rounded once to 12,500, so debit, credit and the header
    // are all 25,000 and the document posts.
    const QString invoice = QStringLiteral("8004.101");
    const Key key = Key::parse(invoice).value();
    unpost(invoice);
    // Back to temporary while quantities and prices are changed; it is set to approved again once
    // the new totals have been checked.
    setStatus(invoice, 1);
    db().exec(QStringLiteral("UPDATE tFactorHa SET Tedad = 1.5 WHERE FactorID = ?"), {kv(invoice)});
    db().exec(QStringLiteral("UPDATE tFactor SET vDiscount = 0 WHERE FactorSN = ?"), {kv(invoice)});
    // The unit price is set on the contract lines that the invoice's lines refer to, and
    // store::price then carries it into the invoice. Discounts and tax are zeroed so that quantity
    // times price is the whole amount.
    db().exec(
        QStringLiteral(
            "UPDATE tGharardadHa SET Price = 8333.3333, Discount = 0, DiscountPercent = 0, Vat = 0, VatPercent = 0"
            " WHERE GharardadHaSN IN (SELECT GharardadHaId FROM tFactorHa WHERE FactorID = ?)"),
        {kv(invoice)});
    // Until this runs the header still has the total of the old quantities and prices.
    invoices::store::price(db(), key);
    // Rounded line by line the total is 12,500 + 12,500 = 25,000. Added first, the two products
    // would give 24,999.9999, and header and document could differ by that fraction.
    QCOMPARE(Decimal::fromVariantOrZero(
                 db().scalar(QStringLiteral("SELECT Price FROM tFactor WHERE FactorSN = ?"), {kv(invoice)})),
             Decimal::fromWhole(25000));
    QCOMPARE(invoices::store::totalsRefusal(db(), key), std::optional<QString>());
    // The document view has no lines for a temporary invoice, so the status must be raised before
    // the sums are read.
    setStatus(invoice, 3);
    const RecordSet lines = db().query(
        QStringLiteral("SELECT SUM(Bed) AS Bed, SUM(Bes) AS Bes FROM FactorFinDoc WHERE factorsn = ?"), {kv(invoice)});
    QCOMPARE(lines.decimal(0, u"Bed"), Decimal::fromWhole(25000));
    QCOMPARE(lines.decimal(0, u"Bes"), Decimal::fromWhole(25000));
    db().setSession(sessionOf(106));
    // Status 3 is passed as the one shown, matching the status just set; the sending then raises
    // it to 4.
    QCOMPARE(documents::sendInvoice(db(), key, 3, false), std::optional<QString>());
    QVERIFY2(problems().isEmpty(), qPrintable(problems().join(u'\n')));
    QCOMPARE(documentsOf(invoice), 1);
    QCOMPARE(db().scalar(QStringLiteral("SELECT Res4f FROM tFactor WHERE FactorSN = ?"), {kv(invoice)}).toInt(), 4);
}

void TestInvoiceDocuments::demoStart()
{
    // The site file in use is moved aside and the shipped one put in its place, so the sending
    // starts with the settings of a fresh workstation.
    const QString site = os::SiteSettings::path();
    const QString kept = site + QStringLiteral(".kept");
    QVERIFY(QFile::rename(site, kept));
    QVERIFY(QFile::copy(testsupport::sourceDir() + QStringLiteral("/config/Kelvandar.site.ini"), site));
    const QString invoice = QStringLiteral("8009.101");
    unpost(invoice);
    setStatus(invoice, 3);
    db().setSession(sessionOf(106));
    // The same sending is tried twice, before and after the demo logins are stored, so the logins
    // are all that changes between failure and success.
    const auto send = [&] { return documents::sendInvoice(db(), Key::parse(invoice).value(), 3, false); };
    // The first attempt must end in a ChannelError that names the password setting. If the sending
    // returns, QFAIL marks the test failed and leaves the function; it throws no ChannelError, so
    // the handler does not hide it.
    try {
        send();
        QFAIL("sent without a password");
    } catch (const accounting::ChannelError &e) {
        QVERIFY2(e.message().contains(accounting::passwordSetting()), qPrintable(e.message()));
    }
    // The failed attempt must leave no document, so the one counted at the end comes from the
    // second attempt.
    QCOMPARE(documentsOf(invoice), 0);

    QVERIFY(DemoSite::storeDemoLogins());
    try {
        // The sending still shows status 3 and is accepted, which confirms that the failed attempt
        // did not change the invoice.
        QCOMPARE(send(), std::optional<QString>());
    } catch (const accounting::ChannelError &e) {
        QFAIL(qPrintable(e.message()));
    }
    QCOMPARE(documentsOf(invoice), 1);
    QCOMPARE(db().scalar(QStringLiteral("SELECT Res4f FROM tFactor WHERE FactorSN = ?"), {kv(invoice)}).toInt(), 4);
    // The stored login file is read as raw bytes, and the text searched for must not appear in it
    // as it stands.
    QFile logins(os::PeerLogin::path());
    QVERIFY(logins.open(QIODevice::ReadOnly));
    QVERIFY(!logins.readAll().contains("KoPlenz"));

    // The shipped copy is removed first because QFile::rename does not replace an existing file.
    QVERIFY(QFile::remove(site));
    QVERIFY(QFile::rename(kept, site));
}

// Creates the application object before the test object, so Qt is set up when initTestCase runs
// and is still there during cleanupTestCase.
QTEST_MAIN(TestInvoiceDocuments)
#include "tst_invoicedocuments.moc"
