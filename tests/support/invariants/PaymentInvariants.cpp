// What the stored data of cheque requests, their pay orders at the
// treasury and their payment documents always keeps.
//
// What the treasury pays for an invoice or a contract is read through the
// lines of the requests whose pay order is live: a request taken back to
// draft keeps its pay order, and with it what its lines hold; a void
// request's pay order is cancelled and holds nothing. The pay order itself
// carries one amount for the whole request, which its lines must back.

#include "support/Invariants.h"

namespace testsupport {

namespace {

// The order number by which the treasury knows request "d".
const QString kOrderNo = QStringLiteral("CAST(COALESCE(d.Shomareh, d.DarkhastCheckNO) AS BIGINT)");

// The lines of requests whose pay order is live at the treasury.
QString liveLines()
{
    // The pay order is tested with EXISTS, not joined, so a line comes out once even if its number
    // had two live pay orders; a join would repeat it and double the sums built on it. kOrderNo
    // reads the request through the alias d, so the join must keep that name. It takes Shomareh
    // and falls back to DarkhastCheckNO: a request with no Shomareh and DarkhastCheckNO 57 is
    // looked up as order 57. Vaziyat is left out of the condition on purpose of the rule above: a
    // draft whose pay order is live still counts.
    return QStringLiteral("SELECT h.FactorID, h.GharardadID, h.Mablagh FROM tDarkhastCheckHa h"
                          " INNER JOIN tDarkhastCheck d ON d.DarkhastCheckSN = h.DarkhastCheckID"
                          " WHERE EXISTS (SELECT 1 FROM Khazaneh.PayOrder o WHERE o.Ebtaled = 0 AND o.OrderNo = %1)")
        .arg(kOrderNo);
}

// The lines of requests that are not void: what is requested.
const QString kRequestedLines =
    QStringLiteral("SELECT h.FactorID, h.GharardadID, h.Mablagh FROM tDarkhastCheckHa h"
                   " INNER JOIN tDarkhastCheck d ON d.DarkhastCheckSN = h.DarkhastCheckID WHERE d.Vaziyat <> 6");

// What an invoice owes: a store invoice its Price, any other its payable.
const QString kInvoiceAmount =
    QStringLiteral("CASE WHEN f.NoeFactorID IN (1.842, 2.842) THEN f.Price ELSE f.Mablagh END");

// Takes the text of a query, not its rows, and sets it in as a subquery, so one check serves both
// the live lines and the requested ones. That query must yield FactorID and Mablagh, with its own
// placeholders already filled. Lines of different requests are added up per invoice, so two
// requests that each fit can break the rule together. Lines of a contract have no FactorID and
// fall out at the inner join, as do invoices that no line asks for.
QString withinInvoice(const QString &lines)
{
    // The sum exists only after grouping, so the limit is tested in HAVING. Price and NoeFactorID
    // stand in GROUP BY because kInvoiceAmount reads them there; FactorSN already fixes them, so
    // there is still one group per invoice. With Price 500 and Mablagh 450, lines of 300 and 200
    // pass on an invoice of kind 1.842, which owes 500, but are selected on one of another kind,
    // which owes 450. An invoice without a kind falls to the ELSE branch and owes its Mablagh. An
    // amount that is NULL counts as 0, so asking anything of it is selected.
    return QStringLiteral("SELECT f.FactorSN, f.Mablagh, f.Price, SUM(l.Mablagh) AS Asked FROM tFactor f"
                          " INNER JOIN (%1) l ON l.FactorID = f.FactorSN"
                          " GROUP BY f.FactorSN, f.Mablagh, f.Price, f.NoeFactorID"
                          " HAVING ROUND(SUM(l.Mablagh), 4) > ROUND(COALESCE(%2, 0), 4)")
        .arg(lines, kInvoiceAmount);
}

// The counterpart of withinInvoice for contracts: the query passed in must yield GharardadID and
// Mablagh, and lines that ask of an invoice drop out at the join because their GharardadID is
// NULL. The limit is the contract's own amount whatever its kind, so no choice between two columns
// is needed. It does not look at the contract's status; request-on-contract-in-force does that
// separately.
QString withinContract(const QString &lines)
{
    // Both sides are rounded to 4 places before they are compared. For a contract of 1000, lines
    // of 600 and 400 reach the limit and pass; a further 0.01 makes 1000.01 and is selected, while
    // an excess of 0.00001 rounds away. A contract with no amount counts as 0, so lines that ask
    // anything of it are selected instead of being lost in a comparison with NULL. Asked is
    // returned beside Mablagh so that a selected row shows by how much it exceeds.
    return QStringLiteral(
               "SELECT g.GharardadSN, g.Mablagh, SUM(l.Mablagh) AS Asked FROM tGharardad g"
               " INNER JOIN (%1) l ON l.GharardadID = g.GharardadSN"
               " GROUP BY g.GharardadSN, g.Mablagh HAVING ROUND(SUM(l.Mablagh), 4) > ROUND(COALESCE(g.Mablagh, 0), 4)")
        .arg(lines);
}

// The sums of a request's rows, per request "d".
const QString kLinesOf =
    QStringLiteral("(SELECT SUM(h.Mablagh) FROM tDarkhastCheckHa h WHERE h.DarkhastCheckID = d.DarkhastCheckSN)");
// Lines and deductions are summed in separate subqueries because joining both tables to the
// request would pair their rows: 2 lines and 3 deductions would give 6 rows and inflate both sums.
// A sum over no rows is NULL, not 0, and the checks rely on it: amount-follows-rows tests IS NOT
// NULL to skip a request with neither kind of row, then uses COALESCE to reckon a missing side as
// 0. Wrapping the sum itself in COALESCE would bring requests without rows into that check. The
// query using this text must name the request d.
const QString kDeductionsOf =
    QStringLiteral("(SELECT SUM(b.Mablagh) FROM tDarkhastCheckHaBes b WHERE b.DarkhastCheckID = d.DarkhastCheckSN)");

} // namespace

// The first four entries put two sets of lines through the same two limits. The sets differ: a
// draft with no live pay order is only among the requested lines, so a limit can be broken there
// before the treasury is asked for anything. The other entries check requests, pay orders, cheques
// and payment documents directly. Throughout, Vaziyat 2 is a confirmed request and 6 a void one,
// and Ebtaled 0 a live pay order. A pay order is tied to its request only by number, through
// kOrderNo, so a change there moves every check that joins the two.
QList<Invariant> paymentInvariants()
{
    // With lines of 100 and deductions of 30, a live pay order of 80 passes
    // payorder-backed-by-lines but is selected by payorder-backed-by-rows, whose limit is 70.
    // HazinehID is wrapped in COALESCE so that a request without a cost type is still checked. In
    // confirmed-request-at-the-treasury the join finds only live pay orders, and NOT EXISTS then
    // looks for one of any state, so a confirmed request whose pay order was cancelled passes. In
    // line-asks-something the two IS NULL tests are equal when both the invoice and the contract
    // are named or neither is, and either case is selected.
    return {
        {QStringLiteral("paid-within-invoice"),
         QStringLiteral(
             "What live pay orders ask of an invoice, through their requests' lines, is never more than the invoice owes."),
         withinInvoice(liveLines())},
        {QStringLiteral("paid-within-contract"),
         QStringLiteral(
             "What live pay orders ask of a contract, through their requests' lines, is never more than the contract's amount."),
         withinContract(liveLines())},
        {QStringLiteral("requested-within-invoice"),
         QStringLiteral("What the requests that are not void ask of an invoice is never more than the invoice owes."),
         withinInvoice(kRequestedLines)},
        {QStringLiteral("requested-within-contract"),
         QStringLiteral(
             "What the requests that are not void ask of a contract is never more than the contract's amount."),
         withinContract(kRequestedLines)},
        {QStringLiteral("payorder-backed-by-lines"),
         QStringLiteral(
             "A live pay order never asks more than its request's lines hold, unless the request is of the cost type"
             " paid without lines (2.111)."),
         QStringLiteral(
             "SELECT d.DarkhastCheckSN, d.Vaziyat, o.OrderID, o.Payamount, %2 AS Lines FROM tDarkhastCheck d"
             " INNER JOIN Khazaneh.PayOrder o ON o.OrderNo = %1 AND o.Ebtaled = 0"
             " WHERE COALESCE(d.HazinehID, 0) <> 2.111 AND ROUND(o.Payamount, 4) > ROUND(COALESCE(%2, 0), 4)")
             .arg(kOrderNo, kLinesOf)},
        {QStringLiteral("payorder-backed-by-rows"),
         QStringLiteral(
             "A live pay order never asks more than its request's lines less its deductions, unless the request is"
             " of the cost type paid without lines (2.111): a request taken back to draft never comes to ask less."),
         QStringLiteral("SELECT d.DarkhastCheckSN, d.Vaziyat, o.OrderID, o.Payamount, %2 AS Lines, %3 AS Deductions"
                        " FROM tDarkhastCheck d INNER JOIN Khazaneh.PayOrder o ON o.OrderNo = %1 AND o.Ebtaled = 0"
                        " WHERE COALESCE(d.HazinehID, 0) <> 2.111"
                        " AND ROUND(o.Payamount, 4) > ROUND(COALESCE(%2, 0) - COALESCE(%3, 0), 4)")
             .arg(kOrderNo, kLinesOf, kDeductionsOf)},
        {QStringLiteral("income-payment-typed"),
         QStringLiteral(
             "Every income payment names a payment type of the list, so that the period's summary counts it."),
         QStringLiteral("SELECT d.IncomeDId, d.PayTypeId FROM tInComeD d WHERE NOT EXISTS (SELECT 1 FROM tPaymentType t"
                        " WHERE t.PaymentTypeId = d.PayTypeId)")},
        {QStringLiteral("payorder-pays-the-supplier"),
         QStringLiteral("A live pay order, or one whose cheque is written, pays its request's supplier."),
         QStringLiteral(
             "SELECT d.DarkhastCheckSN, o.OrderID, o.PayeeCode, p.PeymankarNo FROM tDarkhastCheck d"
             " INNER JOIN Khazaneh.PayOrder o ON o.OrderNo = %1"
             " LEFT JOIN tPeymankar p ON p.PeymankarSN = d.PeymankarID"
             " WHERE (o.Ebtaled = 0 OR EXISTS (SELECT 1 FROM Khazaneh.Cheque c WHERE c.OrderID = o.OrderID))"
             " AND (p.PeymankarSN IS NULL OR COALESCE(o.PayeeCode, '') <> CAST(p.PeymankarNo AS VARCHAR(30)))")
             .arg(kOrderNo)},
        {QStringLiteral("one-live-payorder-per-number"),
         QStringLiteral("An order number has at most one live pay order at the treasury."),
         QStringLiteral("SELECT OrderNo, COUNT(*) AS Live FROM Khazaneh.PayOrder WHERE Ebtaled = 0 GROUP BY OrderNo"
                        " HAVING COUNT(*) > 1")},
        {QStringLiteral("live-payorder-of-live-request"),
         QStringLiteral("A live pay order belongs to a cheque request that exists and is not void."),
         QStringLiteral("SELECT o.OrderID, o.OrderNo, d.DarkhastCheckSN, d.Vaziyat FROM Khazaneh.PayOrder o"
                        " LEFT JOIN tDarkhastCheck d ON %1 = o.OrderNo"
                        " WHERE o.Ebtaled = 0 AND (d.DarkhastCheckSN IS NULL OR d.Vaziyat = 6)")
             .arg(kOrderNo)},
        {QStringLiteral("cheque-keeps-its-payorder"),
         QStringLiteral("A pay order whose cheque is written is never cancelled."),
         QStringLiteral("SELECT o.OrderID, o.OrderNo, c.ChequeNumber FROM Khazaneh.PayOrder o"
                        " INNER JOIN Khazaneh.Cheque c ON c.OrderID = o.OrderID WHERE o.Ebtaled <> 0")},
        {QStringLiteral("cheque-request-not-void"), QStringLiteral("A request whose cheque is written is never void."),
         QStringLiteral("SELECT d.DarkhastCheckSN, o.OrderID, c.ChequeNumber FROM tDarkhastCheck d"
                        " INNER JOIN Khazaneh.PayOrder o ON o.OrderNo = %1"
                        " INNER JOIN Khazaneh.Cheque c ON c.OrderID = o.OrderID WHERE d.Vaziyat = 6")
             .arg(kOrderNo)},
        {QStringLiteral("confirmed-request-at-the-treasury"),
         QStringLiteral(
             "A confirmed request has a pay order under its number, and a live one asks the request's amount."),
         QStringLiteral("SELECT d.DarkhastCheckSN, d.DarkhastCheckMablagh, o.OrderID, o.Payamount FROM tDarkhastCheck d"
                        " LEFT JOIN Khazaneh.PayOrder o ON o.OrderNo = %1 AND o.Ebtaled = 0"
                        " WHERE d.Vaziyat = 2 AND ((o.OrderID IS NULL AND NOT EXISTS (SELECT 1 FROM Khazaneh.PayOrder x"
                        " WHERE x.OrderNo = %1)) OR ROUND(o.Payamount, 4) <> ROUND(d.DarkhastCheckMablagh, 4))")
             .arg(kOrderNo)},
        {QStringLiteral("confirmed-amount-within-rows"),
         QStringLiteral(
             "A confirmed request asks more than zero, and, when it has lines, no more than its lines less its"
             " deductions."),
         QStringLiteral(
             "SELECT d.DarkhastCheckSN, d.DarkhastCheckMablagh, %1 AS Lines, %2 AS Deductions FROM tDarkhastCheck d"
             " WHERE d.Vaziyat = 2 AND (ROUND(d.DarkhastCheckMablagh, 4) <= 0 OR (%1 IS NOT NULL"
             " AND ROUND(d.DarkhastCheckMablagh, 4) > ROUND(%1 - COALESCE(%2, 0), 4)))")
             .arg(kLinesOf, kDeductionsOf)},
        {QStringLiteral("amount-follows-rows"),
         QStringLiteral(
             "Where the site computes it (AutoTotalChequePrice), a request with rows asks its lines less its deductions."),
         QStringLiteral(
             "SELECT d.DarkhastCheckSN, d.DarkhastCheckMablagh, %1 AS Lines, %2 AS Deductions FROM tDarkhastCheck d"
             " WHERE EXISTS (SELECT 1 FROM Preferences p WHERE p.PreferenceKey = 'AutoTotalChequePrice'"
             " AND UPPER(TRIM(p.PrefVarCharValue)) = 'Y')"
             " AND (%1 IS NOT NULL OR %2 IS NOT NULL)"
             " AND ROUND(d.DarkhastCheckMablagh, 4) <> ROUND(COALESCE(%1, 0) - COALESCE(%2, 0), 4)")
             .arg(kLinesOf, kDeductionsOf)},
        {QStringLiteral("line-asks-something"),
         QStringLiteral("A request's line asks more than zero of exactly one invoice or contract."),
         QStringLiteral("SELECT h.DarkhastCheckHaSN, h.FactorID, h.GharardadID, h.Mablagh FROM tDarkhastCheckHa h"
                        " WHERE ROUND(h.Mablagh, 4) <= 0 OR (h.FactorID IS NULL) = (h.GharardadID IS NULL)")},
        {QStringLiteral("line-of-the-supplier"),
         QStringLiteral("A line covers an invoice issued by the request's supplier or a contract of his."),
         QStringLiteral(
             "SELECT h.DarkhastCheckHaSN, d.PeymankarID, f.SaderKonandehID, g.TarafeGharardadID FROM tDarkhastCheckHa h"
             " INNER JOIN tDarkhastCheck d ON d.DarkhastCheckSN = h.DarkhastCheckID"
             " LEFT JOIN tFactor f ON f.FactorSN = h.FactorID LEFT JOIN tGharardad g ON g.GharardadSN = h.GharardadID"
             " WHERE d.PeymankarID IS NULL OR COALESCE(f.SaderKonandehID, g.TarafeGharardadID) IS NULL"
             " OR COALESCE(f.SaderKonandehID, g.TarafeGharardadID) <> d.PeymankarID")},
        {QStringLiteral("request-on-contract-in-force"),
         QStringLiteral("A request that is not void pays from no void contract and from none that is not a production"
                        " contract."),
         QStringLiteral("SELECT h.DarkhastCheckHaSN, g.GharardadSN, g.Vaziyat, g.IsProduction FROM tDarkhastCheckHa h"
                        " INNER JOIN tDarkhastCheck d ON d.DarkhastCheckSN = h.DarkhastCheckID"
                        " INNER JOIN tGharardad g ON g.GharardadSN = h.GharardadID"
                        " WHERE d.Vaziyat <> 6 AND (g.Vaziyat = 2 OR g.IsProduction <> 1)")},
        {QStringLiteral("invoice-on-one-live-request"),
         QStringLiteral("An invoice stands on the lines of at most one request that is not void."),
         QStringLiteral("SELECT h.FactorID, COUNT(DISTINCT h.DarkhastCheckID) AS Requests FROM tDarkhastCheckHa h"
                        " INNER JOIN tDarkhastCheck d ON d.DarkhastCheckSN = h.DarkhastCheckID"
                        " WHERE d.Vaziyat <> 6 AND h.FactorID IS NOT NULL GROUP BY h.FactorID"
                        " HAVING COUNT(DISTINCT h.DarkhastCheckID) > 1")},
        {QStringLiteral("invoice-one-payer"),
         QStringLiteral(
             "An invoice a request that is not void pays is not one the petty cash pays: no petty-cash family, no"
             " cash-paid store invoice, no settlement that is not void."),
         QStringLiteral("SELECT DISTINCT f.FactorSN, f.Res2f, f.NoeFactorID FROM tFactor f"
                        " INNER JOIN (%1) l ON l.FactorID = f.FactorSN"
                        " WHERE COALESCE(f.Res2f, '') IN ('1', '2', '3') OR COALESCE(f.NoeFactorID, 0) = 2.842"
                        " OR EXISTS (SELECT 1 FROM tTankhahHa th INNER JOIN tTankhah t ON t.TankhahSN = th.TankhahID"
                        " WHERE th.FactorID = f.FactorSN AND t.Vaziyat <> 6)")
             .arg(kRequestedLines)},
        {QStringLiteral("deduction-on-one-live-request"),
         QStringLiteral(
             "A warehouse document is deducted on at most one request that is not void, for more than zero."),
         QStringLiteral("SELECT b.SanadID, COUNT(*) AS Deductions, MIN(b.Mablagh) AS Least FROM tDarkhastCheckHaBes b"
                        " INNER JOIN tDarkhastCheck d ON d.DarkhastCheckSN = b.DarkhastCheckID WHERE d.Vaziyat <> 6"
                        " GROUP BY b.SanadID HAVING COUNT(*) > 1 OR ROUND(MIN(b.Mablagh), 4) <= 0")},
        {QStringLiteral("moved-request-complete"),
         QStringLiteral(
             "A confirmed or void request names a supplier and a cost type and keeps its confirmation date; a void one"
             " also its reason and day."),
         QStringLiteral("SELECT d.DarkhastCheckSN, d.Vaziyat FROM tDarkhastCheck d WHERE d.Vaziyat IN (2, 6)"
                        " AND (d.PeymankarID IS NULL OR d.HazinehID IS NULL OR TRIM(d.TaeedDate) = ''"
                        " OR (d.Vaziyat = 6 AND (TRIM(COALESCE(d.res3f, '')) = '' OR TRIM(d.res5f) = '')))")},
        {QStringLiteral("payment-document-of-confirmed-request"),
         QStringLiteral("A posted payment document belongs to a confirmed request."),
         QStringLiteral("SELECT s.SanadID, s.DarkhastCheckSn, d.Vaziyat FROM SornikaFinanceDataBase.SanadSource s"
                        " LEFT JOIN tDarkhastCheck d ON d.DarkhastCheckSN = s.DarkhastCheckSn"
                        " WHERE s.DarkhastCheckSn IS NOT NULL AND (d.DarkhastCheckSN IS NULL OR d.Vaziyat <> 2)")},
        {QStringLiteral("payment-document-balanced"),
         QStringLiteral("A posted payment document's debit equals its credit, and both the request's amount."),
         QStringLiteral(
             "SELECT s.SanadID, s.DarkhastCheckSn, d.DarkhastCheckMablagh, SUM(r.Bed) AS Bed, SUM(r.Bes) AS Bes"
             " FROM SornikaFinanceDataBase.SanadSource s"
             " INNER JOIN tDarkhastCheck d ON d.DarkhastCheckSN = s.DarkhastCheckSn"
             " INNER JOIN SornikaFinanceDataBase.SanadRow r ON r.SanadID = s.SanadID"
             " GROUP BY s.SanadID, s.DarkhastCheckSn, d.DarkhastCheckMablagh"
             " HAVING ROUND(SUM(r.Bed), 4) <> ROUND(SUM(r.Bes), 4)"
             " OR ROUND(SUM(r.Bes), 4) <> ROUND(d.DarkhastCheckMablagh, 4)")},
    };
}

} // namespace testsupport
