// The dates of the demo's cheque requests follow the day the site is
// filled, in another year than the one they were first written for: the
// requests (made, confirmed, voided, needed, their cheque), their pay orders
// and cheques at the treasury and the posted payment documents fall within
// that day's year up to it; a request is confirmed and voided no earlier than
// made, asks for invoices made before it and contracts running on it, and
// its pay order and cheque come after it. Early in the year, what would fall
// before the year's first day falls on it.
//
// And the demo holds only requests the program could have made: each
// request that is not void names a cost type and a supplier its boxes
// offer; a confirmed one has lines (but under 2.111), an amount its lines
// less deductions cover, and one live pay order of that amount under its pay
// code; a void one none. Each invoice it pays is its supplier's, paid
// through cheque requests, on no other request that is not void, and asked
// for no more than its amount; each contract likewise; each deduction is a
// document its box offers, at its rial value.

#include "db/JalaliCalendar.h"
#include "db/RecordSet.h"
#include "invoices/InvoicePayer.h"
#include "payments/ChequeRequestRules.h"
#include "payments/ChequeRequestStatus.h"
#include "payments/PayOrders.h"
#include "platform/os/Clock.h"
#include "support/TestDb.h"

#include <QtTest>

namespace {

using namespace payments::cheques;

// Problems of the cheque requests' dates on a site filled on `today`.
QStringList dateProblems(db::Database &d, QDate today)
{
    // Dates are kept as eight digits, year first, so comparing the texts compares the dates. For a
    // site filled on 1406/9/23 the allowed range runs from 14060101 to 14060923, both ends
    // included.
    const jalali::JDate now = jalali::fromQDate(today);
    const QString todayText = jalali::compose8(now), yearStart = jalali::compose8(now.year, 1, 1);
    QStringList problems;
    // Problems are collected instead of stopping at the first, so one run lists them together. An
    // empty date passes when the caller allows it; otherwise it fails to parse and is reported.
    const auto check = [&](const QString &what, const QString &text, bool mayBeEmpty) {
        if (text.isEmpty() && mayBeEmpty)
            return;
        // The parse comes first because a text that is not a date could still sort between the two
        // bounds. 14051229 is a proper date and is reported for lying before the year.
        if (!jalali::parse8(text) || text < yearStart || text > todayText)
            problems << what + QStringLiteral(": ") + text;
    };
    // The same day is accepted. A missing later date is skipped, and a missing earlier one cannot
    // fail because no text sorts before the empty one, so callers need not test for missing dates.
    const auto notBefore = [&](const QString &what, const QString &later, const QString &earlier) {
        if (!later.isEmpty() && later < earlier)
            problems << what + QStringLiteral(": ") + later + QStringLiteral(" < ") + earlier;
    };

    const db::RecordSet requests = d.query(QStringLiteral(
        "SELECT DarkhastCheckNO, DarkhastCheckDate, TaeedDate, NiazDate, res5f, CheckDate FROM tDarkhastCheck"));
    // With no request the loops below would find nothing wrong, so an empty table is itself a
    // problem.
    if (requests.isEmpty())
        problems << QStringLiteral("no request");
    for (int r = 0; r < requests.rowCount(); ++r) {
        const QString no = requests.text(r, u"DarkhastCheckNO") + u' ';
        const QString made = requests.text(r, u"DarkhastCheckDate");
        check(no + QStringLiteral("made"), made, false);
        // These may be empty, since a request need not be confirmed, voided or paid by cheque yet.
        for (const char16_t *column : {u"TaeedDate", u"NiazDate", u"res5f", u"CheckDate"})
            check(no + QString::fromUtf16(column), requests.text(r, column), true);
        notBefore(no + QStringLiteral("confirmed"), requests.text(r, u"TaeedDate"), made);
        // The void is held against the confirmation, which the line above holds against the
        // making, so the three are in order when all are filled.
        notBefore(no + QStringLiteral("voided"), requests.text(r, u"res5f"), requests.text(r, u"TaeedDate"));
    }

    // Left joins, because a line may name an invoice without a contract or the reverse. The
    // columns of the missing side come back empty and the comparisons below let them pass.
    const db::RecordSet lines = d.query(QStringLiteral(
        "SELECT h.DarkhastCheckNO, h.DarkhastCheckDate, f.Date, g.AzDate, g.TaDate FROM tDarkhastCheckHa l"
        " INNER JOIN tDarkhastCheck h ON h.DarkhastCheckSN = l.DarkhastCheckID"
        " LEFT JOIN tFactor f ON f.FactorSN = l.FactorID LEFT JOIN tGharardad g ON g.GharardadSN = l.GharardadID"));
    for (int r = 0; r < lines.rowCount(); ++r) {
        const QString no = lines.text(r, u"DarkhastCheckNO") + u' ';
        const QString made = lines.text(r, u"DarkhastCheckDate");
        notBefore(no + QStringLiteral("made after its invoice"), made, lines.text(r, u"Date"));
        notBefore(no + QStringLiteral("made while its contract runs"), made, lines.text(r, u"AzDate"));
        // The arguments change places here: the contract's end is the later date and the request
        // the earlier. A contract without an end date passes.
        notBefore(no + QStringLiteral("contract ends"), lines.text(r, u"TaDate"), made);
    }

    // The request is joined through the pay code and may be absent. Such an order is still checked
    // against the year, while the comparison with its request falls away.
    const db::RecordSet orders = d.query(QStringLiteral(
        "SELECT o.OrderNo, o.OrderDate, o.InsertDate, o.EbtalDate, h.DarkhastCheckDate FROM Khazaneh.PayOrder o"
        " LEFT JOIN tDarkhastCheck h ON h.PayCode = o.PayCode"));
    for (int r = 0; r < orders.rowCount(); ++r) {
        const QString no = QStringLiteral("order ") + orders.text(r, u"OrderNo") + u' ';
        check(no + QStringLiteral("OrderDate"), orders.text(r, u"OrderDate"), false);
        check(no + QStringLiteral("InsertDate"), orders.text(r, u"InsertDate"), false);
        // Empty as long as the order has not been cancelled.
        check(no + QStringLiteral("EbtalDate"), orders.text(r, u"EbtalDate"), true);
        notBefore(no + QStringLiteral("after its request"), orders.text(r, u"OrderDate"),
                  orders.text(r, u"DarkhastCheckDate"));
        notBefore(no + QStringLiteral("cancelled"), orders.text(r, u"EbtalDate"), orders.text(r, u"OrderDate"));
    }

    const db::RecordSet cheques = d.query(QStringLiteral(
        "SELECT c.ChequeNumber, c.ChequeDate, c.StepDate, c.InsertDate, o.OrderDate FROM Khazaneh.Cheque c"
        " INNER JOIN Khazaneh.PayOrder o ON o.OrderID = c.OrderID"));
    for (int r = 0; r < cheques.rowCount(); ++r) {
        const QString no = QStringLiteral("cheque ") + cheques.text(r, u"ChequeNumber") + u' ';
        for (const char16_t *column : {u"ChequeDate", u"StepDate", u"InsertDate"})
            check(no + QString::fromUtf16(column), cheques.text(r, column), false);
        // Together with the next check this gives a chain: order, then the cheque's entry, then
        // its step date, where neighbours may share a day.
        notBefore(no + QStringLiteral("entered after its order"), cheques.text(r, u"InsertDate"),
                  cheques.text(r, u"OrderDate"));
        notBefore(no + QStringLiteral("ready once entered"), cheques.text(r, u"StepDate"),
                  cheques.text(r, u"InsertDate"));
    }

    const db::RecordSet documents = d.query(QStringLiteral(
        "SELECT s.SanadNo, s.SanadYear, s.SanadDate FROM SornikaFinanceDataBase.Sanad s"
        " INNER JOIN SornikaFinanceDataBase.SanadSource o ON o.SanadID = s.SanadID WHERE o.DarkhastCheckSn IS NOT NULL"));
    // At least one document made from a cheque request must exist, or the posting would go
    // unchecked.
    if (documents.isEmpty())
        problems << QStringLiteral("no posted document");
    for (int r = 0; r < documents.rowCount(); ++r) {
        const QString no = QStringLiteral("document ") + documents.text(r, u"SanadNo") + u' ';
        check(no + QStringLiteral("SanadDate"), documents.text(r, u"SanadDate"), false);
        // The year is stored apart from the date, so a date inside the range does not prove it
        // right. It must equal the year of the filling day.
        if (documents.integer(r, u"SanadYear") != now.year)
            problems << no + QStringLiteral("of year ") + documents.text(r, u"SanadYear");
    }
    return problems;
}

// What of the demo's requests the program could not have made.
QStringList ruleProblems(db::Database &d)
{
    // Goes through the requests one by one and adds a line of text for each rule broken. It asks
    // the same functions the program uses for its boxes and amounts, so the demo is measured by
    // the program's own rules and not by a copy of them.
    QStringList problems;
    const db::RecordSet requests = d.query(QStringLiteral(
        "SELECT d.DarkhastCheckSN, d.DarkhastCheckNO, d.Vaziyat, d.HazinehID, d.PeymankarID, d.DarkhastCheckMablagh, d.PayCode"
        " FROM tDarkhastCheck d ORDER BY d.DarkhastCheckSN"));
    for (int r = 0; r < requests.rowCount(); ++r) {
        const QString no = QStringLiteral("request ") + requests.text(r, u"DarkhastCheckNO") + u' ';
        const Key request = requests.key(r, u"DarkhastCheckSN");
        const int status = int(requests.integer(r, u"Vaziyat"));
        // Looked up before the status is known, since both a void and a confirmed request are
        // judged by it: the first must have none, the second must have one.
        const auto live = payments::payorders::live(d, orderNumber(d, request));
        if (status == Void) {
            if (live)
                problems << no + QStringLiteral("void with a live pay order");
            // Nothing further is asked of a void request, so its lines and deductions are not
            // looked at.
            continue;
        }
        const Key costType = requests.key(r, u"HazinehID");
        if (!costTypeOffered(d, costType))
            problems << no + QStringLiteral("without a cost type its box offers");
        const Key supplier = requests.key(r, u"PeymankarID");
        if (!supplier.isValid() || !supplierOffered(d, supplier))
            problems << no + QStringLiteral("without a supplier its box offers");
        if (status == Confirmed) {
            const Covered rows = covered(d, request);
            const Decimal amount = requests.decimal(r, u"DarkhastCheckMablagh");
            // One cost type may be confirmed without lines. For it the comparison of amounts below
            // is skipped too, as there are no lines to cover the amount.
            if (!rows.hasLines && costType != Key::parse(kNoLinesCostType).value())
                problems << no + QStringLiteral("confirmed without lines");
            // Asking less than the lines cover is accepted. With lines less deductions of 900, an
            // amount of 900 passes and 901 does not.
            if (rows.hasLines && amount > rows.amount())
                problems << no + QStringLiteral("asks more than its lines less deductions");
            if (!live)
                problems << no + QStringLiteral("confirmed without a live pay order");
            else if (live->amount != amount || live->payCode != requests.text(r, u"PayCode").trimmed())
                problems << no
                        + QStringLiteral("pay order %1 of %2 for an amount of %3")
                              .arg(live->payCode, live->amount.toString(), amount.toString());
        }
        const db::RecordSet lines =
            d.query(QStringLiteral("SELECT DarkhastCheckHaSN, FactorID, GharardadID FROM tDarkhastCheckHa"
                                   " WHERE DarkhastCheckID = ?"),
                    {QVariant::fromValue(request)});
        for (int l = 0; l < lines.rowCount(); ++l) {
            // A line is taken as an invoice line when its invoice key is valid and as a contract
            // line otherwise.
            const Key invoice = lines.key(l, u"FactorID"), contract = lines.key(l, u"GharardadID");
            const QString what = no
                + (invoice.isValid() ? QStringLiteral("invoice ") + invoice.toString()
                                     : QStringLiteral("contract ") + contract.toString());
            if (invoice.isValid()) {
                // Gives a condition on the invoice table under the alias f, along with the values
                // for its placeholders.
                const auto pettyCash = invoices::payer::pettyCash(QStringLiteral("f"));
                const db::RecordSet f =
                    d.query(QStringLiteral("SELECT f.SaderKonandehID, CASE WHEN %1 THEN 1 ELSE 0 END AS Petty,"
                                           " (SELECT COUNT(DISTINCT c.DarkhastCheckSN) FROM tDarkhastCheckHa h"
                                           " INNER JOIN tDarkhastCheck c ON c.DarkhastCheckSN = h.DarkhastCheckID"
                                           " WHERE h.FactorID = f.FactorSN AND c.Vaziyat <> 6) AS Requests"
                                           " FROM tFactor f WHERE f.FactorSN = ?")
                                .arg(pettyCash.text),
                            pettyCash.params + QVariantList{QVariant::fromValue(invoice)});
                if (f.key(0, u"SaderKonandehID") != supplier)
                    problems << what + QStringLiteral(" of another supplier");
                if (f.integer(0, u"Petty") != 0)
                    problems << what + QStringLiteral(" paid through the petty cash");
                // The request being checked is among those counted, so the right number is 1. Two
                // would mean that another request, also not void, asks for the same invoice.
                if (f.integer(0, u"Requests") != 1)
                    problems << what + QStringLiteral(" on %1 requests not void").arg(f.integer(0, u"Requests"));
            } else if (!contractOffered(d, contract, supplier)) {
                problems << what + QStringLiteral(" not offered to its supplier");
            }
            const auto remainder = remainderOf(d, invoice, contract, {});
            // What is left may be zero but not less. A remainder of -50 is reported as 50 more
            // than the invoice or contract holds; where no remainder is given, there is nothing to
            // compare.
            if (remainder && remainder->remainder.isNegative())
                problems << what
                        + QStringLiteral(" asked for %1 more than it holds").arg((-remainder->remainder).toString());
        }
        const db::RecordSet deductions =
            d.query(QStringLiteral("SELECT DarkhastCheckHaBesSN, kosooratID, SanadID, Mablagh"
                                   " FROM tDarkhastCheckHaBes WHERE DarkhastCheckID = ?"),
                    {QVariant::fromValue(request)});
        for (int b = 0; b < deductions.rowCount(); ++b) {
            const Key kind = deductions.key(b, u"kosooratID"), document = deductions.key(b, u"SanadID");
            // The document comes first in the list because its placeholder is the first in the
            // query below; the values belonging to the condition have to follow it.
            QVariantList params{QVariant::fromValue(document)};
            const QString offered =
                offeredDocumentsCondition(kind, supplier, deductions.key(b, u"DarkhastCheckHaBesSN"), params);
            // The condition is built before this call so that the list of values is complete when
            // it is passed on. No row means that the box would not offer the document.
            if (d.query(QStringLiteral("SELECT 1 FROM VW_Asnad_Reject r WHERE r.SanadSN = ? AND ") + offered, params)
                    .isEmpty())
                problems << no + QStringLiteral("deducts document %1 its box does not offer").arg(document.toString());
            // The values must be equal; a deduction below the document's value is reported as
            // well.
            if (documentRialValue(d, kind, document) != deductions.decimal(b, u"Mablagh"))
                problems << no + QStringLiteral("deducts document %1 at another value").arg(document.toString());
        }
    }
    return problems;
}

} // namespace

// Each run fills a site of its own, so the tests share no data. What they do share is the
// process-wide clock, which has to be real again when they are done.
class TestChequeDemo : public QObject {
    Q_OBJECT

private slots:
    // An invalid time ends the faked one. It is repeated here in case a test stopped between
    // setting the clock and resetting it.
    void cleanupTestCase() { os::Clock::setFakeNow(QDateTime()); }
    void datesWithinTheYearUpToToday_data();
    void datesWithinTheYearUpToToday();
    void requestsTheProgramCouldMake();
};

void TestChequeDemo::datesWithinTheYearUpToToday_data()
{
    // The first day leaves room for dates spread over months. On the second, ten days into the
    // year, earlier dates are pushed against the year's first day, where the order of the steps is
    // hardest to keep.
    QTest::addColumn<QDate>("today");
    QTest::newRow("late in the year") << jalali::toQDate({1406, 9, 23});
    QTest::newRow("early in the year") << jalali::toQDate({1406, 1, 10});
}

void TestChequeDemo::datesWithinTheYearUpToToday()
{
    QFETCH(QDate, today);
    // The clock is set before the site is built because the filling takes its dates from it. It is
    // put back right after, and the checks are given the day as an argument, so they do not depend
    // on the clock.
    os::Clock::setFakeNow(QDateTime(today, QTime(10, 0)));
    testsupport::TestDb site;
    os::Clock::setFakeNow(QDateTime());
    const QStringList problems = dateProblems(site.main(), today);
    // The problems found are shown together, one to a line.
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(u'\n')));
}

void TestChequeDemo::requestsTheProgramCouldMake()
{
    // Filled under the real clock, as the rules checked here do not compare dates with a given
    // day.
    testsupport::TestDb site;
    const QStringList problems = ruleProblems(site.main());
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(u'\n')));
}

QTEST_MAIN(TestChequeDemo)
#include "tst_chequedemo.moc"
