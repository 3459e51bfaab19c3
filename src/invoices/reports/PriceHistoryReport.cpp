/*
 * Builds the price history report in two steps, both over vw_Factors_Full. The summary groups the
 * invoice lines of a unit and period by goods, supplier and operation, and gives the lowest,
 * highest and latest price. The detail query takes a summary row and lists invoice lines behind
 * it, using the row's keys and dates. An absent operation is treated as zero when the two sides
 * are matched.
 */
#include "invoices/reports/PriceHistoryReport.h"

namespace invoices::reports {

namespace {

// A missing operation becomes the zero key, to compare with COALESCE(NoeAmaliatSN, 0); a
// comparison with NULL would match no row.
QVariant operationOrZero(const std::optional<Key> &operation)
{
    return QVariant::fromValue(operation.value_or(Key()));
}

} // namespace

db::ReportQuery priceHistoryQuery(const PriceHistoryFilter &f)
{
    const QVariant unit = QVariant::fromValue(f.unit);
    db::ReportQuery q;
    // The three parameters belong to the placeholders of the LastGheymat subquery and must keep
    // their order: unit, from, to. That subquery takes the group's line with the latest date, and
    // the highest FactorSN among equal dates. The difference is taken between rounded prices so
    // that it agrees with the printed columns: 10.004 and 20.006 show as 10.00 and 20.01 with a
    // difference of 10.01, where rounding the raw difference would give 10.00.
    q.selectWith(QStringLiteral("F.NoeAmaliat, F.KalaCode, F.KalaDsc, F.Vahed, F.Peymankar,"
                                " ROUND(MIN(F.Gheymat), 2) AS MinGheymat, ROUND(MAX(F.Gheymat), 2) AS MaxGheymat,"
                                " ROUND(MAX(F.Gheymat), 2) - ROUND(MIN(F.Gheymat), 2) AS DiffGheymat,"
                                " (SELECT ROUND(L.Gheymat, 2) FROM vw_Factors_Full L"
                                " WHERE L.KelvandarID = ? AND L.Factordate BETWEEN ? AND ?"
                                " AND L.KalaSN = F.KalaSN AND L.PeymankarSN = F.PeymankarSN"
                                " AND COALESCE(L.NoeAmaliatSN, 0) = COALESCE(F.NoeAmaliatSN, 0)"
                                " ORDER BY L.Date DESC, L.FactorSN DESC LIMIT 1) AS LastGheymat,"
                                " COUNT(DISTINCT F.FactorSN) AS CountFactor, F.KalaSN, F.PeymankarSN, F.NoeAmaliatSN"),
                 {unit, f.fromDate, f.toDate});
    q.from = QStringLiteral("vw_Factors_Full F");
    // Names the plain columns of the select list and the keys its subquery refers to; a new
    // unaggregated column has to be added here too.
    q.groupBy = QStringLiteral("F.KalaCode, F.KalaDsc, F.Peymankar, F.Vahed, F.KalaSN, F.PeymankarSN, F.NoeAmaliatSN,"
                               " F.NoeAmaliat");
    q.orderBy = QStringLiteral("F.KalaCode, F.Peymankar");
    q.where(QStringLiteral("F.KelvandarID = ?"), {unit});
    q.between(QStringLiteral("F.Factordate"), f.fromDate, f.toDate);
    // Codes are compared as text, so 9 sorts after 10; an empty bound leaves that side open.
    if (!f.fromGoodsCode.isEmpty())
        q.where(QStringLiteral("CAST(F.KalaCode AS VARCHAR(30)) >= ?"), {f.fromGoodsCode});
    if (!f.toGoodsCode.isEmpty())
        q.where(QStringLiteral("CAST(F.KalaCode AS VARCHAR(30)) <= ?"), {f.toGoodsCode});
    if (f.supplier)
        q.where(QStringLiteral("F.PeymankarSN = ?"), {QVariant::fromValue(*f.supplier)});
    // Once an operation is chosen, lines whose NoeAmaliatSN is NULL drop out, since NULL equals
    // nothing.
    if (f.operation)
        q.where(QStringLiteral("F.NoeAmaliatSN = ?"), {QVariant::fromValue(*f.operation)});
    return q;
}

db::ReportQuery priceHistoryDetailQuery(const PriceHistoryRow &row)
{
    db::ReportQuery q;
    // DISTINCT shows view rows that agree in all the selected columns once.
    q.select = QStringLiteral("DISTINCT NoeFactor, FactorSN, FactorNO, Date, Peymankar, GharardadNO, Tedad, GheymatKol,"
                              " NoeAmaliat, ROUND(Gheymat, 2) AS Gheymat");
    q.from = QStringLiteral("vw_Factors_Full");
    q.orderBy = QStringLiteral("Date");
    q.between(QStringLiteral("Factordate"), row.fromDate, row.toDate);
    q.where(QStringLiteral("KalaSN = ?"), {QVariant::fromValue(row.goods)});
    q.where(QStringLiteral("PeymankarSN = ?"), {QVariant::fromValue(row.supplier)});
    q.where(QStringLiteral("COALESCE(NoeAmaliatSN, 0) = ?"), {operationOrZero(row.operation)});
    return q;
}

} // namespace invoices::reports
