/*
 * Assembles the cheque request reports as db::ReportQuery values, which the caller runs. The two
 * request reports share their tables, order number, number lists, counting flags and the cost-type
 * and supplier filters through the helpers at the top, so the aliases d, z, p and o mean the same
 * in both. Each builder sets the select, the tables and the order first and then adds conditions
 * according to the filter. Dates are eight-digit Jalali texts, which compare correctly as text;
 * day arithmetic goes through a day number.
 */
#include "payments/ChequeRequestReports.h"

#include "db/Bind.h"
#include "db/JalaliCalendar.h"
#include "payments/ChequeRequestRules.h"
#include "payments/RequestNumbers.h"

#include <QRegularExpression>

namespace payments::reports {

namespace {

using db::kv;

QString orderNumber()
{
    // The alias d must match the one in requestTables. shownPayOrderJoin builds its join on the
    // same expression, so the number shown is the number the pay order was found by.
    return cheques::orderNumberSql(QStringLiteral("d"));
}

// The numbers of the request's invoices and contracts; '' when none.
QString numbersText(db::Engine engine)
{
    return QStringLiteral("COALESCE(%1, '')")
        .arg(cheques::requestNumbers(engine, cheques::NumbersOf::InvoicesAndContracts,
                                     QStringLiteral("d.DarkhastCheckSN")));
}

// The request with its cost type, supplier and the pay order it shows: one
// row each.
QString requestTables()
{
    // A request whose cost type or supplier row is missing drops out through the inner joins,
    // whereas one without a pay order stays, with every o column null.
    return QStringLiteral("tDarkhastCheck d"
                          " INNER JOIN tHazineh z ON d.HazinehID = z.HazinehSN"
                          " INNER JOIN tPeymankar p ON d.PeymankarID = p.PeymankarSN ")
        + cheques::shownPayOrderJoin();
}

// Whether a row's amounts count in the reports' totals: a void request's
// amounts count in none, nor a cheque the treasury voided (both listed).
const QString kCounted = QStringLiteral(", CASE WHEN d.Vaziyat = 6 THEN 0 ELSE 1 END AS RequestCounts,"
                                        " CASE WHEN d.Vaziyat = 6 OR o.Ebtaled = 1 THEN 0 ELSE 1 END AS ChequeCounts");

// The cost-type and supplier filters both reports share.
void costAndSupplier(db::ReportQuery &q, const QVariantList &costTypes, const std::optional<Key> &supplier)
{
    // An empty list stands for every cost type, so inList has to add no condition for it.
    q.inList(QStringLiteral("d.HazinehID"), costTypes);
    if (supplier)
        q.where(QStringLiteral("p.PeymankarSN = ?"), {kv(*supplier)});
}

} // namespace

db::ReportQuery requestsQuery(db::Engine engine, const RequestsFilter &f)
{
    db::ReportQuery q;
    // The row number is worked out after filtering and grouping, so ID_Num runs from 1 without
    // gaps over the rows listed. The cast sorts order numbers as numbers, 9 before 10. The expense
    // sum is a subquery, so it does not multiply with the joined rows. kCounted begins with a
    // comma and has to follow a select list.
    q.select =
        QStringLiteral(
            "ROW_NUMBER() OVER (ORDER BY d.TaeedDate, CAST(%1 AS BIGINT), d.DarkhastCheckSN, o.ChequeDate,"
            " o.ChequeNumber) AS ID_Num,"
            " fnc_ShowDate(d.DarkhastCheckDate) AS DCHDate, fnc_ShowDate(d.TaeedDate) AS TaeedDate,"
            " %1 AS DCHNO, d.DarkhastCheckMablagh,"
            " (SELECT SUM(h.Mablagh) FROM tDarkhastCheckHa h WHERE h.DarkhastCheckID = d.DarkhastCheckSN)"
            " AS SumHazinehBabat,"
            " z.Sharh AS NoeHazine, p.Sharh AS Peymankar,"
            " CASE d.Vaziyat WHEN 1 THEN 'تاييد نشده' WHEN 2 THEN 'تاييد شده' WHEN 6 THEN 'باطل شده' END AS Vaziyat,"
            " fnc_ShowDate(d.NiazDate) AS NiazDate, %2 AS ForFactGh,"
            " o.ChequeNumber, fnc_ShowDate(o.ChequeDate) AS CheckDate, o.EbtalDesc, o.ChequeAmount, o.ExportFor,"
            " o.Babat, JDiff(d.NiazDate, o.ChequeDate) AS DiffNiazDate,"
            " o.CurrentStepName || ' - ' || o.CurrentLocationName AS LastStation")
            .arg(orderNumber(), numbersText(engine))
        + kCounted;
    q.from = requestTables();
    // One row per request: two requests alike never merge, and the lines'
    // sum is the request's own.
    q.groupBy =
        QStringLiteral("d.DarkhastCheckSN, d.DarkhastCheckDate, d.TaeedDate, d.Shomareh, d.DarkhastCheckNO,"
                       " d.DarkhastCheckMablagh, z.Sharh, p.Sharh, d.Vaziyat, d.NiazDate, o.ChequeNumber,"
                       " o.ChequeDate, o.EbtalDesc, o.Payamount, o.ChequeAmount, o.ExportFor, o.CurrentStepName,"
                       " o.CurrentLocationName, o.Babat, o.Ebtaled");
    // The sort inside ROW_NUMBER is the report's real order; changing the sequence means changing
    // it there.
    q.orderBy = QStringLiteral("ID_Num");
    q.where(QStringLiteral("d.KelvandarID = ?"), {kv(f.unit)});
    switch (f.dateKind) {
    case RequestDate::None: break;
    case RequestDate::Confirmed: q.between(QStringLiteral("d.TaeedDate"), f.fromDate, f.toDate); break;
    case RequestDate::Needed: q.between(QStringLiteral("d.NiazDate"), f.fromDate, f.toDate); break;
    // A request without a cheque has a null o.ChequeDate, so a range on that date leaves it out.
    case RequestDate::Cheque: q.between(QStringLiteral("o.ChequeDate"), f.fromDate, f.toDate); break;
    }
    costAndSupplier(q, f.costTypes, f.supplier);
    // Status 1 is unconfirmed, 2 confirmed and 6 void. NotIssued and Issued both ask for o.Ebtaled
    // = 0, which is not met when no pay order is joined, so a confirmed request without an order
    // is listed under All alone. Some texts hold a bare OR and rely on where() keeping each
    // condition whole when it joins them.
    switch (f.choice) {
    case RequestChoice::All: q.where(QStringLiteral("d.Vaziyat = 2 OR d.Vaziyat = 6")); break;
    case RequestChoice::NotIssued:
        q.where(QStringLiteral("d.Vaziyat = 2 AND o.Ebtaled = 0 AND o.ChequeDate IS NULL"));
        break;
    case RequestChoice::Issued:
        q.where(QStringLiteral("d.Vaziyat = 2 AND o.Ebtaled = 0 AND o.ChequeDate IS NOT NULL"));
        break;
    case RequestChoice::Void: q.where(QStringLiteral("d.Vaziyat = 6 OR o.Ebtaled = 1")); break;
    }
    return q;
}

db::ReportQuery alertQuery(db::Engine engine, const AlertFilter &f)
{
    db::ReportQuery q;
    // There is no grouping here, unlike requestsQuery, so a table added to the joins must give at
    // most one row per request or the amounts repeat.
    q.select = QStringLiteral("%1 AS DCHNO, d.DarkhastCheckMablagh, z.Sharh AS NoeHazine, p.Sharh AS Peymankar,"
                              " %2 AS ForFactGh, fnc_ShowDate(d.DarkhastCheckDate) AS DCHDate,"
                              " fnc_ShowDate(d.TaeedDate) AS TaeedDate, fnc_ShowDate(d.NiazDate) AS NiazDate,"
                              " fnc_ShowDate(l.LastDateFG) AS LastDateFG, o.ChequeNumber,"
                              " fnc_ShowDate(o.ChequeDate) AS CheckDate, fnc_ShowDate(o.EbtalDate) AS EbtalDate,"
                              " o.ChequeAmount AS Payamount, o.ExportFor, o.Babat AS subject,"
                              " o.CurrentStepName || ' ' || o.CurrentLocationName AS LastStation")
                   .arg(orderNumber(), numbersText(engine))
        + kCounted;
    q.from = requestTables()
        + QStringLiteral(
                 " LEFT JOIN vw_DarkhastCheck_LastDate_Factor_Gharardad l ON d.DarkhastCheckSN = l.DarkhastCheckID");
    // Totals per supplier need the supplier's rows together.
    q.orderBy = (f.bySupplier ? QStringLiteral("p.Sharh, ") : QString())
        + QStringLiteral("CAST(%1 AS BIGINT), d.DarkhastCheckSN").arg(orderNumber());
    // With the status fixed at 2, RequestCounts is 1 on every row, and ChequeCounts is 0 just
    // where the treasury voided the order.
    q.where(QStringLiteral("d.Vaziyat = 2"));
    q.where(QStringLiteral("d.KelvandarID = ?"), {kv(f.unit)});
    switch (f.need) {
    case NeedDate::Past:
        // Past reaches back to the first day of the current Jalali year and stops before today:
        // for 14030215 it covers 14030101 to 14030214. On the first day of a year it is empty.
        q.where(QStringLiteral("d.NiazDate >= ? AND d.NiazDate < ?"),
                {f.today.left(4) + QStringLiteral("0101"), f.today});
        break;
    case NeedDate::DaysLeft: {
        const std::optional<jalali::JDate> today = jalali::parse8(f.today);
        // Adding to the day number carries over month ends: 14030130 plus 3 days gives 14030202.
        // Both ends count, so 0 days means today alone, which is also what remains when today
        // cannot be parsed.
        const QString last =
            today ? jalali::compose8(jalali::fromDayNumber(jalali::dayNumber(*today) + f.days)) : f.today;
        q.where(QStringLiteral("d.NiazDate >= ? AND d.NiazDate <= ?"), {f.today, last});
        break;
    }
    case NeedDate::Range: q.where(QStringLiteral("d.NiazDate >= ? AND d.NiazDate <= ?"), {f.fromDate, f.toDate}); break;
    }
    costAndSupplier(q, f.costTypes, f.supplier);
    switch (f.treasury) {
    // OrderID is null when the left join found no order. The next choice widens this to orders
    // that have no cheque date yet.
    case TreasuryChoice::NotInTreasury: q.where(QStringLiteral("o.OrderID IS NULL")); break;
    case TreasuryChoice::NoCheque: q.where(QStringLiteral("o.OrderID IS NULL OR o.ChequeDate IS NULL")); break;
    case TreasuryChoice::All: break;
    }
    return q;
}

std::optional<int> daysLeft(const QString &text)
{
    // Five digits at most keep toInt far from overflow. " 15 " gives 15, while "", "-1" and "1.5"
    // give nothing.
    static const QRegularExpression whole(QStringLiteral("^[0-9]{1,5}$"));
    const QString t = text.trimmed();
    if (!whole.match(t).hasMatch())
        return std::nullopt;
    return t.toInt();
}

db::ReportQuery readyChequesQuery(const QString &fromDate)
{
    db::ReportQuery q;
    // StepDate filters but is not selected, so DISTINCT folds the rows of a cheque that differ in
    // it alone. With DISTINCT, PostgreSQL wants the sort columns in the select list, as both are.
    q.select =
        QStringLiteral("DISTINCT CustomerCode, CustomerName, ChequeNumber, fnc_ShowDate(InsertDate) AS InsertDate,"
                       " fnc_ShowDate(ChequeDate) AS ChequeDate, Amount");
    q.from = QStringLiteral("VW_ChequePay");
    q.orderBy = QStringLiteral("CustomerCode, ChequeNumber");
    // Rows with a null customer code and rows with an empty one are both left out.
    q.where(QStringLiteral("COALESCE(CustomerCode, '') <> ''"));
    q.where(QStringLiteral("StepDate >= ?"), {fromDate});
    return q;
}

QString dayBefore(const QString &today)
{
    const std::optional<jalali::JDate> d = jalali::parse8(today);
    // Going through the day number crosses month and year ends: 14030101 gives 14021229. A text
    // that is not a date gives an empty string.
    return d ? jalali::compose8(jalali::fromDayNumber(jalali::dayNumber(*d) - 1)) : QString();
}

} // namespace payments::reports
