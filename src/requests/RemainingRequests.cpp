#include "requests/RemainingRequests.h"

#include "db/ProcedureArgs.h"
#include "db/PurchaseFigures.h"
#include "db/StockAndNeed.h"

namespace requests::remaining {

namespace {

// CASE on the line's goods: the goods figure, else the group figure; the
// values of both in the order they stand.
struct Column {
    QString text;
    QVariantList params;
};

Column byGoodsOrGroup(const QString &goods, const db::stock::Fragment &group, const char *alias)
{
    return {QStringLiteral("CASE WHEN t.KalaID IS NOT NULL THEN %1 ELSE %2 END AS %3")
                .arg(goods, group.text, QLatin1String(alias)),
            group.params};
}

// The goods figures of every goods in one pass over the warehouse rows in
// force (alias m, one row per KalaID): SumResid the quantity received by
// final documents effective in the receipt range, Mojoodi the stock at the
// stock date of the documents asked for, Mojoodi_Vin the same in the
// warehouses held at contractors. A goods without rows has none.
db::stock::Fragment goodsFigures(const db::Database &db, const Filter &f)
{
    const auto anbar = [&db](const char *name) {
        return db::ProcedureArgs::table(db, QStringLiteral("Anbar"), QString::fromLatin1(name));
    };
    const QString counted =
        f.documents == db::stock::Documents::FinalOnly ? QStringLiteral(" AND s.Vaziyat = 4") : QString();
    return {QStringLiteral(
                "(SELECT r.KalaID,"
                " SUM(CASE WHEN s.Vaziyat = 4 AND s.MoaserDate >= ? AND s.MoaserDate <= ? THEN r.MeghdareVaredeh END)"
                " AS SumResid,"
                " SUM(CASE WHEN s.MoaserDate <= ?%4 THEN r.MeghdareVaredeh - r.MeghdareSadereh END) AS Mojoodi,"
                " SUM(CASE WHEN s.MoaserDate <= ?%4 AND a.ISPeymankari = 1"
                " THEN r.MeghdareVaredeh - r.MeghdareSadereh END) AS Mojoodi_Vin"
                " FROM %1 r INNER JOIN %2 s ON r.SanadID = s.SanadSN LEFT OUTER JOIN %3 a ON a.AnbarSN = s.AnbarID"
                " WHERE r.ESVaziyat IS NULL GROUP BY r.KalaID) m")
                .arg(anbar("aRadifeSanad"), anbar("aSanad"), anbar("aAnbar"), counted),
            {f.receiptFrom, f.receiptTo, f.stockDate, f.stockDate}};
}

// The production plan's need of every goods over the months asked for, in
// one pass (alias n, one row per KalaSN).
db::stock::Fragment goodsNeed(const db::Database &db, const Filter &f)
{
    return {QStringLiteral("(SELECT p.KalaSN, SUM(p.Niaz) AS Niaz FROM %1 p"
                           " WHERE p.PPYear = ? AND p.Mah >= ? AND p.Mah <= ? GROUP BY p.KalaSN) n")
                .arg(db::ProcedureArgs::table(db, QStringLiteral("ProductPlanning"), QStringLiteral("pPlanKala"))),
            {f.year, f.fromMonth, f.toMonth}};
}

// A figure of m or n on a line, taken once per line's goods (alias t): 0
// when the goods has none.
QString goodsFigure(const char *figure)
{
    return QStringLiteral("ROUND(COALESCE(t.%1, 0), 4)").arg(QLatin1String(figure));
}

} // namespace

const QStringList &monthNames()
{
    static const QStringList names{QStringLiteral("فروردين"), QStringLiteral("ارديبهشت"), QStringLiteral("خرداد"),
                                   QStringLiteral("تير"),     QStringLiteral("مرداد"),    QStringLiteral("شهريور"),
                                   QStringLiteral("مهر"),     QStringLiteral("آبان"),     QStringLiteral("آذر"),
                                   QStringLiteral("دي"),      QStringLiteral("بهمن"),     QStringLiteral("اسفند")};
    return names;
}

int monthNumber(const QString &name)
{
    return int(monthNames().indexOf(name.trimmed())) + 1; // -1 + 1: no month
}

db::ReportQuery query(const db::Database &db, const Filter &f)
{
    namespace sn = db::stockneed;
    // The request rows summed per kind and goods first (alias t), on keys
    // alone, a row of a goods taking the goods' figures from one pass over
    // the warehouse rows (m) and one over the plan (n), both joined by goods;
    // the names of the group, the goods and the unit are read once per line
    // after, not carried through the grouping on every row.
    const db::stock::Fragment perGoods = goodsFigures(db, f), need = goodsNeed(db, f);
    db::ReportQuery rows;
    rows.selectWith(QStringLiteral("k.Sharh, h.KalaID, h.GorooheKalaID, h.VahedeSanjeshID, %1 AS SumDarkhast,"
                                   " SUM(%2) AS SumSef, MAX(m.SumResid) AS SumResid, MAX(m.Mojoodi) AS Mojoodi,"
                                   " MAX(m.Mojoodi_Vin) AS Mojoodi_Vin, MAX(n.Niaz) AS Niaz")
                        .arg(db::stock::roundedSumSql(QStringLiteral("h.TedadTasvib")),
                             db::purchase::orderedOnRowSql(QStringLiteral("h"))),
                    {});
    rows.fromWith(QStringLiteral("tDarkhast d INNER JOIN tDarkhastHa h ON d.DarkhastSN = h.DarkhastID"
                                 " INNER JOIN tTKhadamat k ON d.TKhadamatID = k.TKhadamatSN"
                                 " LEFT OUTER JOIN %1 ON m.KalaID = h.KalaID LEFT OUTER JOIN %2 ON n.KalaSN = h.KalaID")
                      .arg(perGoods.text, need.text),
                  perGoods.params + need.params);
    rows.where(QStringLiteral("d.DarkhastType = 1"));
    rows.where(
        QStringLiteral("d.TKhadamatID IN (SELECT x.TKhadamatID FROM tKelvandarXTKhadamat x WHERE x.KelvandarID = ?)"),
        {QVariant::fromValue(f.unit)});
    rows.between(QStringLiteral("d.Date"), f.fromDate, f.toDate);
    rows.inList(QStringLiteral("d.TKhadamatID"), f.kinds);
    if (f.fromGoods)
        rows.where(QStringLiteral("EXISTS (SELECT 1 FROM vw_aKala c WHERE c.KalaSN = h.KalaID AND c.KalaCode >= ?)"),
                   {*f.fromGoods});
    if (f.toGoods)
        rows.where(QStringLiteral("EXISTS (SELECT 1 FROM vw_aKala c WHERE c.KalaSN = h.KalaID AND c.KalaCode <= ?)"),
                   {*f.toGoods});
    rows.groupBy = QStringLiteral("k.Sharh, h.KalaID, h.GorooheKalaID, h.VahedeSanjeshID");

    // A line of a goods shows its goods' figures; a line of a group alone
    // reads its group's.
    const QString group = QStringLiteral("t.GorooheKalaID");
    const Column columns[] = {
        byGoodsOrGroup(goodsFigure("SumResid"), sn::sumResidAnbarMavadG(db, group, f.receiptFrom, f.receiptTo),
                       "SumResid"),
        byGoodsOrGroup(goodsFigure("Mojoodi"), sn::mojoodiAnbarG(db, f.stockDate, group), "Mojoodi"),
        byGoodsOrGroup(goodsFigure("Mojoodi_Vin"), sn::mojoodiAnbarGVintaro(db, f.stockDate, group), "Mojoodi_Vin"),
        byGoodsOrGroup(goodsFigure("Niaz"), sn::sumPPNiazG(db, group, f.year, f.fromMonth, f.toMonth), "SumNiaz"),
    };
    QStringList figures;
    QVariantList figureValues;
    for (const Column &c : columns) {
        figures << c.text;
        figureValues += c.params;
    }
    db::ReportQuery q = db::ReportQuery::over(rows, QStringLiteral("t"));
    q.from += QStringLiteral(" INNER JOIN vw_aGorooheKala g ON t.GorooheKalaID = g.GorooheKalaSN"
                             " INNER JOIN vw_aVahedeSanjesh v ON t.VahedeSanjeshID = v.VahedeSanjeshSN"
                             " LEFT OUTER JOIN vw_aKala a ON t.KalaID = a.KalaSN");
    q.selectWith(QStringLiteral("t.Sharh, g.Dsc AS GKalaDsc, a.KalaCode, a.Dsc AS KalaDsc, v.Dsc AS Vahed,"
                                " t.SumDarkhast, t.SumSef, %1")
                     .arg(figures.join(QStringLiteral(", "))),
                 figureValues);
    q.orderBy = QStringLiteral("t.Sharh, g.Dsc, a.KalaCode");
    return q;
}

} // namespace requests::remaining
