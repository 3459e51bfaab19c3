/*
 * Builds the trust-delivery report in two layers. The row-by-row query is composed first, with its
 * issued quantity, issue count and open state taken from the shared stock fragments, and the
 * filter's bounds are added to it one by one. Without summing, that query is ordered and returned;
 * otherwise it becomes the inner query of a second one that groups by goods, so the same filters
 * hold for both forms.
 */
#include "permits/PermitReportQuery.h"

#include "db/Database.h"
#include "db/PersianText.h"
#include "db/WarehouseStock.h"

namespace permits {

db::ReportQuery trustPermitsQuery(const db::Database &db, const TrustPermitsFilter &filter)
{
    const QString row = QStringLiteral("v.MojavezHaSN");
    // Both fragments are tied to the key of the outer row, so they give figures per permit row.
    // The issued text serves the open test as well as the SumHavaleh column, which keeps the two
    // in agreement.
    const db::stock::Fragment issued = db::stock::permitRowIssuedSql(db, row);
    const db::stock::Fragment count = db::stock::permitRowIssueCountSql(db, row);
    // Both sides at the quantity scale: SQLite adds quantities as REALs.
    const QString open = QStringLiteral("ROUND(v.TedadTasvib, 4) > %1 AND v.ISClosed IS NULL").arg(issued.text);

    db::ReportQuery rows;
    // The texts go in through a single arg call, so a percent sign followed by a digit inside one
    // of them is not taken for a further placeholder. An approved 10 with 4 issued shows as open;
    // with 10 issued, or with ISClosed set, it shows as closed.
    rows.select =
        QStringLiteral("v.Sharh, v.MojavezDate, v.MojavezNO, v.Depname, v.GorooheKalaCode, v.GorooheKalaDsc,"
                       " v.KalaCode, v.KalaDsc, v.Vahed, v.TedadTasvib, v.Anbar, v.TarafeSanad, v.TozihMojavez,"
                       " v.TozihMojavezHa, v.MojavezSN, v.TKhadamatID, v.DepId, v.TasvibKonandehID, v.MojavezHaSN,"
                       " v.GorooheKalaID, v.KalaID, CASE WHEN %1 THEN 'باز' ELSE 'بسته' END AS ISOpen,"
                       " %2 AS SumHavaleh, %3 AS CountHavaleh")
            .arg(open, issued.text, count.text);
    if (filter.issueNumbers)
        rows.select += QStringLiteral(", %1 AS HavalehNo").arg(db::stock::permitRowIssueNumbersSql(db, row).text);
    rows.from = QStringLiteral("vw_AllMojavez_Amani v");
    rows.between(QStringLiteral("v.Date"), filter.fromDate, filter.toDate);
    // The number range compares the numbers as the shared searchable form
    // folds them on both sides: typed with either kind of digit, Latin
    // letters of either case.
    const QString number = persian::searchableSql(QStringLiteral("v.MojavezNO"), db.engine());
    // Trimmed first, so a bound of blanks alone counts as no bound.
    const QString fromNo = persian::searchableValue(filter.fromNo.trimmed());
    const QString toNo = persian::searchableValue(filter.toNo.trimmed());
    if (!fromNo.isEmpty())
        rows.where(number + QStringLiteral(" >= ?"), {fromNo});
    if (!toNo.isEmpty())
        rows.where(number + QStringLiteral(" <= ?"), {toNo});
    // Validity decides here, not the value: a valid variant holding 0 is still applied as a bound.
    if (filter.fromGroup.isValid())
        rows.where(QStringLiteral("v.GorooheKalaCode >= ?"), {filter.fromGroup});
    if (filter.toGroup.isValid())
        rows.where(QStringLiteral("v.GorooheKalaCode <= ?"), {filter.toGroup});
    // Goods codes compare as the numbers they are.
    rows.codeBound(QStringLiteral("v.KalaCode"), ">=", filter.fromGoods);
    rows.codeBound(QStringLiteral("v.KalaCode"), "<=", filter.toGoods);
    if (filter.warehouse.isValid())
        rows.where(QStringLiteral("v.FAnbarID = ?"), {filter.warehouse});
    if (filter.party.isValid())
        rows.where(QStringLiteral("v.TarafeSanadID = ?"), {filter.party});
    // The same expression that feeds ISOpen, so this filter keeps exactly the rows labelled open.
    if (filter.openOnly)
        rows.where(open);
    if (!filter.summed) {
        // The row key comes last to give rows that tie on all the other columns a fixed order.
        rows.orderBy = QStringLiteral("v.Sharh, v.Date, v.MojavezNO, v.GorooheKalaDsc, v.KalaDsc, v.MojavezHaSN");
        return rows;
    }

    db::ReportQuery sum = db::ReportQuery::over(rows, QStringLiteral("FromSql"));
    const QString goods = QStringLiteral("GorooheKalaCode, GorooheKalaDsc, KalaCode, KalaDsc, Vahed");
    // A permit with two rows of the same goods, approved 3 and 4, adds 7 to the total but counts
    // once in CountMojavez. HavalehNo is not carried into the summed form.
    sum.select = goods
        + QStringLiteral(", %1 AS TedadTasvib, COUNT(DISTINCT MojavezSN) AS CountMojavez, GorooheKalaID,"
                         " KalaID, SUM(CountHavaleh) AS CountHavaleh, %2 AS SumHavaleh")
              .arg(db::stock::roundedSumSql(QStringLiteral("TedadTasvib")),
                   db::stock::roundedSumSql(QStringLiteral("SumHavaleh")));
    // Grouping by the keys too keeps apart goods that share the same codes and descriptions.
    sum.groupBy = goods + QStringLiteral(", GorooheKalaID, KalaID");
    sum.orderBy = QStringLiteral("GorooheKalaDsc, KalaDsc, KalaCode");
    return sum;
}

} // namespace permits
