#include "invoices/PriceHistoryReport.h"
#include "db/Bind.h"

namespace invoices::reports {

namespace {

using db::kvOrZero;

} // namespace

db::ReportQuery priceHistoryQuery(const PriceHistoryFilter &f)
{
    const QVariant unit = QVariant::fromValue(f.unit);
    db::ReportQuery q;
    // The last price of each goods, supplier and operation in the unit and
    // the range (the latest invoice's, of two invoices of one date the one
    // of the larger key, of two lines of one invoice the later line; whatever
    // the other filters, which hold for a whole group): every price ranked
    // in the same pass that reads them. A line without goods or supplier
    // has no last price.
    q.select = QStringLiteral("F.NoeAmaliat, F.KalaCode, F.KalaDsc, F.Vahed, F.Peymankar,"
                              " ROUND(MIN(F.Gheymat), 2) AS MinGheymat, ROUND(MAX(F.Gheymat), 2) AS MaxGheymat,"
                              " ROUND(MAX(F.Gheymat), 2) - ROUND(MIN(F.Gheymat), 2) AS DiffGheymat,"
                              " MAX(CASE WHEN F.Nth = 1 AND F.KalaSN IS NOT NULL AND F.PeymankarSN IS NOT NULL"
                              " THEN ROUND(F.Gheymat, 2) END) AS LastGheymat,"
                              " COUNT(DISTINCT F.FactorSN) AS CountFactor, F.KalaSN, F.PeymankarSN, F.NoeAmaliatSN");
    q.fromWith(QStringLiteral("(SELECT L.*, ROW_NUMBER() OVER (PARTITION BY L.KalaSN, L.PeymankarSN,"
                              " COALESCE(L.NoeAmaliatSN, 0) ORDER BY L.Date DESC, L.FactorSN DESC,"
                              " L.FactorHaSN DESC, L.FactorHaAmaliatSN DESC) AS Nth"
                              " FROM vw_Factors_Full L WHERE L.KelvandarID = ? AND L.Factordate BETWEEN ? AND ?) F"),
               {unit, f.fromDate, f.toDate});
    q.groupBy = QStringLiteral("F.KalaCode, F.KalaDsc, F.Peymankar, F.Vahed, F.KalaSN, F.PeymankarSN, F.NoeAmaliatSN,"
                               " F.NoeAmaliat");
    q.orderBy = QStringLiteral("F.KalaCode, F.Peymankar");
    q.codeBound(QStringLiteral("F.KalaCode"), ">=", f.fromGoodsCode);
    q.codeBound(QStringLiteral("F.KalaCode"), "<=", f.toGoodsCode);
    if (f.supplier)
        q.where(QStringLiteral("F.PeymankarSN = ?"), {QVariant::fromValue(*f.supplier)});
    if (f.operation)
        q.where(QStringLiteral("F.NoeAmaliatSN = ?"), {QVariant::fromValue(*f.operation)});
    return q;
}

db::ReportQuery priceHistoryDetailQuery(const PriceHistoryRow &row)
{
    db::ReportQuery q;
    q.select = QStringLiteral("DISTINCT NoeFactor, FactorSN, FactorNO, Date, Peymankar, GharardadNO, Tedad, GheymatKol,"
                              " NoeAmaliat, ROUND(Gheymat, 2) AS Gheymat");
    q.from = QStringLiteral("vw_Factors_Full");
    q.orderBy = QStringLiteral("Date");
    q.between(QStringLiteral("Factordate"), row.fromDate, row.toDate);
    q.where(QStringLiteral("KalaSN = ?"), {QVariant::fromValue(row.goods)});
    q.where(QStringLiteral("PeymankarSN = ?"), {QVariant::fromValue(row.supplier)});
    q.where(QStringLiteral("COALESCE(NoeAmaliatSN, 0) = ?"), {kvOrZero(row.operation)});
    return q;
}

} // namespace invoices::reports
