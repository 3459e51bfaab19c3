/*
 * Builds the report queries over request rows: issued quantities per row or summed per goods, and
 * a warehouse unit's requests with their delivery state. Each report starts from a view under the
 * alias v, adds a condition for each filter that is given, and returns a db::ReportQuery for the
 * caller to run. The helpers rely on that alias, so conditions and columns are written with the v.
 * prefix, except in the summed form, which reads the output names of the row query.
 */
#include "warehouse_requests/RequestReports.h"

#include "db/Bind.h"
#include "db/Database.h"
#include "db/PersianText.h"
#include "db/TypedNumbers.h"
#include "db/WarehouseStock.h"

#include <QStringList>

namespace warehouse_requests {

namespace {

using db::kv;

// The columns a row lists, in the grid's order; the key columns follow the
// texts, the closed-row flag first among them where the view has one.
QString rowColumns(IssuedRows which)
{
    QStringList c{QStringLiteral("Sharh"),       QStringLiteral("DarkhastDate"),    QStringLiteral("DarkhastNO"),
                  QStringLiteral("Depname"),     QStringLiteral("GorooheKalaCode"), QStringLiteral("GorooheKalaDsc"),
                  QStringLiteral("KalaCode"),    QStringLiteral("KalaDsc"),         QStringLiteral("Vahed"),
                  QStringLiteral("TedadTasvib"), QStringLiteral("TozihDarkhast"),   QStringLiteral("TozihDarkhastHa")};
    // ISClosed is asked for on the administrative view alone; the open filter in issuedRowsQuery()
    // makes the same distinction.
    if (which == IssuedRows::Administrative)
        c << QStringLiteral("ISClosed");
    c << QStringLiteral("DarkhastSN") << QStringLiteral("TKhadamatID") << QStringLiteral("DepId")
      << QStringLiteral("TasvibKonandehID") << QStringLiteral("DarkhastHaSN") << QStringLiteral("GorooheKalaID")
      << QStringLiteral("KalaID") << QStringLiteral("VahedeSanjeshID");
    // The prefix keeps the names tied to the view when subqueries with columns of the same name
    // are put beside them.
    for (QString &column : c)
        column.prepend(QStringLiteral("v."));
    return c.join(QStringLiteral(", "));
}

// The conditions both lists share, each only when given: group codes as
// numbers, goods codes as numbers (the column's type), request numbers as
// numbers.
void addRanges(db::ReportQuery &q, const QVariant &fromGroup, const QVariant &toGroup, const QString &fromGoods,
               const QString &toGoods, std::optional<qint64> fromNo, std::optional<qint64> toNo)
{
    // Each bound stands alone, so a range may be open at either end; a lone lower bound of 20
    // lists group 20 and everything above it.
    if (fromGroup.isValid())
        q.where(QStringLiteral("v.GorooheKalaCode >= ?"), {fromGroup});
    if (toGroup.isValid())
        q.where(QStringLiteral("v.GorooheKalaCode <= ?"), {toGroup});
    q.codeBound(QStringLiteral("v.KalaCode"), ">=", fromGoods);
    q.codeBound(QStringLiteral("v.KalaCode"), "<=", toGoods);
    if (fromNo)
        q.where(QStringLiteral("v.DarkhastNO >= ?"), {*fromNo});
    if (toNo)
        q.where(QStringLiteral("v.DarkhastNO <= ?"), {*toNo});
}

} // namespace

// Passes the flag of db::wholeNumber() on, so that the caller can tell apart the cases that the
// number alone does not show.
std::optional<qint64> requestNumber(const QString &text, bool *ok)
{
    return db::wholeNumber(text, ok);
}

db::ReportQuery issuedRowsQuery(const db::Database &db, IssuedRows which, const IssuedRowsFilter &filter)
{
    // Correlated with the row through v.DarkhastHaSN; the issued text is used again in the open
    // filter, so the filter and the SumHavaleh column rest on the same figure.
    const db::stock::Fragment issued = db::stock::requestRowIssuedSql(db, QStringLiteral("v.DarkhastHaSN"));
    const db::stock::Fragment count = db::stock::requestRowIssueCountSql(db, QStringLiteral("v.DarkhastHaSN"));
    const bool administrative = which == IssuedRows::Administrative;

    db::ReportQuery rows;
    rows.select =
        rowColumns(which) + QStringLiteral(", %1 AS SumHavaleh, %2 AS CountHavaleh").arg(issued.text, count.text);
    rows.from = administrative ? QStringLiteral("vw_AllDarkhastKala v") : QStringLiteral("vw_AllDarkhastTFA v");
    rows.between(QStringLiteral("v.Date"), filter.fromDate, filter.toDate);
    rows.inList(QStringLiteral("v.TKhadamatID"), filter.kinds);
    if (filter.fromDep.isValid())
        rows.where(QStringLiteral("v.DepId >= ?"), {filter.fromDep});
    if (filter.toDep.isValid())
        rows.where(QStringLiteral("v.DepId <= ?"), {filter.toDep});
    addRanges(rows, filter.fromGroup, filter.toGroup, filter.fromGoods, filter.toGoods, filter.fromNo, filter.toNo);
    // A row is open while more was approved than issued: 10 approved and 7 issued stays, 10 and 10
    // goes. On the administrative view a closed row goes too, whatever is left of it, and an empty
    // flag counts as not closed. The filter works on single rows, so in the summed form it takes
    // effect before anything is added up.
    if (filter.openOnly) {
        // Both sides at the quantity scale: SQLite adds quantities as REALs.
        QString open = QStringLiteral("ROUND(v.TedadTasvib, 4) > ") + issued.text;
        if (administrative)
            open += QStringLiteral(" AND COALESCE(v.ISClosed, 0) = 0");
        rows.where(open);
    }
    // The row form ends here. The summed form goes on with the same filtered rows and has no order
    // set on them, since it sorts its own result.
    if (!filter.summed) {
        // The rows of one request stay together, so that its cells merge.
        rows.orderBy = QStringLiteral("v.Sharh, v.Date, v.DarkhastNO, v.GorooheKalaDsc, v.KalaDsc, v.DarkhastHaSN");
        return rows;
    }

    // The row query becomes the source of the sum, so the columns below are its output names,
    // without the v. prefix.
    db::ReportQuery sum = db::ReportQuery::over(rows, QStringLiteral("FromSql"));
    const QString goods = QStringLiteral("GorooheKalaCode, GorooheKalaDsc, KalaCode, KalaDsc, Vahed");
    const QString keys = QStringLiteral("GorooheKalaID, KalaID, VahedeSanjeshID");
    // Requests are counted by distinct key because one request can hold several rows of the same
    // goods. Rows of 3 and 4 in one request and of 2 in another give a TedadTasvib of 9 and a
    // CountDarkhast of 2.
    sum.select = goods
        + QStringLiteral(", %1 AS TedadTasvib, COUNT(DISTINCT DarkhastSN) AS CountDarkhast, %2,"
                         " SUM(CountHavaleh) AS CountHavaleh, %3 AS SumHavaleh")
              .arg(db::stock::roundedSumSql(QStringLiteral("TedadTasvib")), keys,
                   db::stock::roundedSumSql(QStringLiteral("SumHavaleh")));
    // Every column that is not aggregated has to be listed here. The unit's key is among them, so
    // the same goods asked for in two units stay on two lines and their quantities are not mixed.
    sum.groupBy = goods + QStringLiteral(", ") + keys;
    sum.orderBy = QStringLiteral("GorooheKalaDsc, KalaDsc, KalaCode");
    return sum;
}

// An SQL condition that compares quantities per goods group, not per row: goods may be replaced by
// others of the same group. It holds as soon as one group of the request has its approved total
// covered by the issue rows in force, on notes at Vaziyat 4 that name the request. With 10
// approved, 6 and 4 issued cover the group, 6 alone does not. Stopped rows and rows with nothing
// approved are left out. The argument goes into the text twice as it stands, so it must be an SQL
// expression such as a column name, not typed text.
QString deliveredSql(const QString &request)
{
    return QStringLiteral(
               "EXISTS (SELECT 1 FROM tDarkhastHa h INNER JOIN vw_aKala k ON k.KalaSN = h.KalaID"
               " WHERE h.DarkhastID = %1 AND COALESCE(h.TavaghofeSefaresh, 0) = 0 AND COALESCE(h.TedadTasvib, 0) > 0"
               " GROUP BY k.GorooheKalaID HAVING %2 <="
               " (SELECT %3 FROM vw_aRadifeSanad r INNER JOIN vw_aSanad s ON r.SanadID = s.SanadSN"
               " WHERE r.ESVaziyat IS NULL AND s.Vaziyat = 4 AND s.DarkhastID = %1 AND r.GoroohekalaID = k.GorooheKalaID))")
        .arg(request, db::stock::roundedSumSql(QStringLiteral("h.TedadTasvib")),
             db::stock::roundedSumSql(QStringLiteral("r.MeghdareSadereh")));
}

db::ReportQuery warehouseRequestsQuery(const db::Database &db, const WarehouseRequestsFilter &filter)
{
    db::ReportQuery q;
    // The delivery state belongs to the request, so all rows of one request show the same Tahvil,
    // while ISClosed is read from each row and counts as open when empty.
    q.select = QStringLiteral(
                   "v.Sharh, v.DarkhastDate, v.DarkhastNO,"
                   " CASE WHEN %1 THEN 'تحويل شد' ELSE 'تحويل نشد' END AS Tahvil,"
                   " v.Depname, v.GorooheKalaCode, v.GorooheKalaDsc, v.KalaCode, v.KalaDsc, v.Vahed, v.DarkhastTedad,"
                   " v.TozihDarkhast, v.TozihDarkhastHa, v.DarkhastSN, v.TKhadamatID, v.DepId, v.TasvibKonandehID,"
                   " v.DarkhastHaSN, v.GorooheKalaID, v.KalaID, v.VahedeSanjeshID, v.TedadTasvib,"
                   " CASE WHEN v.ISClosed = 1 THEN 'بسته' ELSE 'باز' END AS ISClosed")
                   .arg(deliveredSql(QStringLiteral("v.DarkhastSN")));
    q.from = QStringLiteral("vw_AllDarkhastKala v");
    // Limits the list to the request kinds assigned to the unit; the kinds of the filter below
    // narrow that set and cannot widen it.
    q.where(
        QStringLiteral("v.TKhadamatID IN (SELECT x.TKhadamatID FROM tKelvandarXTKhadamat x WHERE x.KelvandarID = ?)"),
        {kv(filter.unit)});
    q.between(QStringLiteral("v.Date"), filter.fromDate, filter.toDate);
    q.inList(QStringLiteral("v.TKhadamatID"), filter.kinds);
    addRanges(q, filter.fromGroup, filter.toGroup, filter.fromGoods, filter.toGoods, filter.fromNo, filter.toNo);
    // Column and typed text go through the matching pair of persian functions, so that both sides
    // are compared in the same form. The ESCAPE clause belongs to the pattern from
    // containsPattern(), and a name of blanks alone sets no condition.
    if (!filter.goodsName.trimmed().isEmpty())
        q.where(persian::searchableSql(QStringLiteral("v.KalaDsc"), db.engine())
                    + QStringLiteral(" LIKE ? ESCAPE '\\'"),
                {db::ReportQuery::containsPattern(persian::searchableValue(filter.goodsName.trimmed()))});
    // The same order as the row form of issuedRowsQuery(), which keeps the rows of a request
    // together; the row key at the end settles ties.
    q.orderBy = QStringLiteral("v.Sharh, v.Date, v.DarkhastNO, v.GorooheKalaDsc, v.KalaDsc, v.DarkhastHaSN");
    return q;
}

} // namespace warehouse_requests
