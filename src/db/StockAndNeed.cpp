/*
 * Builds SQL fragments for stock, receipts and planned need, each a piece of text with the values
 * for its marks. The public functions are thin: stock and receipts go to the shared builders of
 * the stock namespace, with grouping, documents and warehouses chosen here, and planned need goes
 * to planNeed. Nothing is executed; the caller places the text in its query and binds the values
 * where the marks fall.
 */
#include "db/StockAndNeed.h"

#include "db/Database.h"
#include "db/ProcedureArgs.h"

namespace db::stockneed {

using stock::By;
using stock::Warehouses;

namespace {

Fragment planNeed(const Database &db, By by, const QString &outer, int year, int fromMonth, int toMonth)
{
    QString rows = QStringLiteral("FROM %1 p")
                       .arg(ProcedureArgs::table(db, QStringLiteral("ProductPlanning"), QStringLiteral("pPlanKala")));
    // Plan rows know only their goods, so the group form joins the goods table to reach the group.
    // Both branches end in a WHERE, which the conditions added below continue with AND.
    if (by == By::GoodsGroup)
        rows += QStringLiteral(" INNER JOIN %1 k ON k.KalaSN = p.KalaSN WHERE k.GorooheKalaID = %2")
                    .arg(ProcedureArgs::table(db, QStringLiteral("Anbar"), QStringLiteral("aKala")), outer);
    else
        rows += QStringLiteral(" WHERE p.KalaSN = %1").arg(outer);
    // The values must keep the order of the marks. Months 1 to 3 sum the rows with Mah 1, 2 and 3;
    // a fromMonth above toMonth matches no row.
    return {QStringLiteral("(SELECT %1 %2 AND p.PPYear = ? AND p.Mah >= ? AND p.Mah <= ?)")
                .arg(stock::roundedSumSql(QStringLiteral("p.Niaz")), rows),
            {year, fromMonth, toMonth}};
}

} // namespace

Fragment mojoodiAnbarVaziyat(const Database &db, const QString &date, const QString &goodsColumn, Documents docs)
{
    return stock::stockSql(db, By::Goods, goodsColumn, date, docs, Warehouses::Every);
}

Fragment mojoodiAnbarG(const Database &db, const QString &date, const QString &groupColumn)
{
    return stock::stockSql(db, By::GoodsGroup, groupColumn, date, Documents::FinalOnly, Warehouses::Every);
}

Fragment mojoodiAnbarVaziyatVintaro(const Database &db, const QString &date, const QString &goodsColumn, Documents docs)
{
    return stock::stockSql(db, By::Goods, goodsColumn, date, docs, Warehouses::AtContractors);
}

Fragment mojoodiAnbarGVintaro(const Database &db, const QString &date, const QString &groupColumn)
{
    return stock::stockSql(db, By::GoodsGroup, groupColumn, date, Documents::FinalOnly, Warehouses::AtContractors);
}

Fragment sumResidAnbarMavad(const Database &db, const QString &goodsColumn, const QString &from, const QString &to)
{
    return stock::receivedSql(db, By::Goods, goodsColumn, from, to);
}

Fragment sumResidAnbarMavadG(const Database &db, const QString &groupColumn, const QString &from, const QString &to)
{
    return stock::receivedSql(db, By::GoodsGroup, groupColumn, from, to);
}

Fragment sumPPNiaz(const Database &db, const QString &goodsColumn, int year, int fromMonth, int toMonth)
{
    return planNeed(db, By::Goods, goodsColumn, year, fromMonth, toMonth);
}

Fragment sumPPNiazG(const Database &db, const QString &groupColumn, int year, int fromMonth, int toMonth)
{
    return planNeed(db, By::GoodsGroup, groupColumn, year, fromMonth, toMonth);
}

} // namespace db::stockneed
