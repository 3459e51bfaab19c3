#include "requests/RemainingRequests.h"

#include "db/PurchaseFigures.h"
#include "db/StockAndNeed.h"

namespace requests::remaining {

namespace {

// CASE on the row's goods: the goods figure, else the group figure; the
// values of both in the order they stand.
struct Column {
    QString text;
    QVariantList params;
};

Column byGoodsOrGroup(const db::stock::Fragment &goods, const db::stock::Fragment &group, const char *alias)
{
    return {QStringLiteral("CASE WHEN h.KalaID IS NOT NULL THEN %1 ELSE %2 END AS %3")
                .arg(goods.text, group.text, QLatin1String(alias)),
            goods.params + group.params};
}

} // namespace

const QStringList &monthNames()
{
    static const QStringList names{
        QStringLiteral("فروردين"), QStringLiteral("ارديبهشت"), QStringLiteral("خرداد"), QStringLiteral("تير"),
        QStringLiteral("مرداد"),   QStringLiteral("شهريور"),   QStringLiteral("مهر"),   QStringLiteral("آبان"),
        QStringLiteral("آذر"),     QStringLiteral("دي"),       QStringLiteral("بهمن"),  QStringLiteral("اسفند")};
    return names;
}

int monthNumber(const QString &name)
{
    return int(monthNames().indexOf(name.trimmed())) + 1;   // -1 + 1: no month
}

db::ReportQuery query(const db::Database &db, const Filter &f)
{
    namespace sn = db::stockneed;
    const QString goods = QStringLiteral("h.KalaID"), group = QStringLiteral("h.GorooheKalaID");
    const Column columns[] = {
        byGoodsOrGroup(sn::sumResidAnbarMavad(db, goods, f.receiptFrom, f.receiptTo),
                       sn::sumResidAnbarMavadG(db, group, f.receiptFrom, f.receiptTo), "SumResid"),
        byGoodsOrGroup(sn::mojoodiAnbarVaziyat(db, f.stockDate, goods, f.documents),
                       sn::mojoodiAnbarG(db, f.stockDate, group), "Mojoodi"),
        byGoodsOrGroup(sn::mojoodiAnbarVaziyatVintaro(db, f.stockDate, goods, f.documents),
                       sn::mojoodiAnbarGVintaro(db, f.stockDate, group), "Mojoodi_Vin"),
        byGoodsOrGroup(sn::sumPPNiaz(db, goods, f.year, f.fromMonth, f.toMonth),
                       sn::sumPPNiazG(db, group, f.year, f.fromMonth, f.toMonth), "SumNiaz"),
    };
    db::ReportQuery q;
    QStringList figures;
    QVariantList figureValues;
    for (const Column &c : columns) {
        figures << c.text;
        figureValues += c.params;
    }
    q.selectWith(QStringLiteral("k.Sharh, g.Dsc AS GKalaDsc, a.KalaCode, a.Dsc AS KalaDsc, v.Dsc AS Vahed,"
                              " %1 AS SumDarkhast, SUM(%2) AS SumSef, %3")
                   .arg(db::stock::roundedSumSql(QStringLiteral("h.TedadTasvib")),
                        db::purchase::rowOrderedSql(QStringLiteral("h.DarkhastHaSN")), figures.join(QStringLiteral(", "))),
                 figureValues);
    q.from = QStringLiteral("tDarkhast d INNER JOIN tDarkhastHa h ON d.DarkhastSN = h.DarkhastID"
                            " INNER JOIN tTKhadamat k ON d.TKhadamatID = k.TKhadamatSN"
                            " INNER JOIN vw_aGorooheKala g ON h.GorooheKalaID = g.GorooheKalaSN"
                            " INNER JOIN vw_aVahedeSanjesh v ON h.VahedeSanjeshID = v.VahedeSanjeshSN"
                            " LEFT OUTER JOIN vw_aKala a ON h.KalaID = a.KalaSN");
    q.where(QStringLiteral("d.DarkhastType = 1"));
    q.where(QStringLiteral("d.TKhadamatID IN (SELECT x.TKhadamatID FROM tKelvandarXTKhadamat x WHERE x.KelvandarID = ?)"),
            {QVariant::fromValue(f.unit)});
    q.between(QStringLiteral("d.Date"), f.fromDate, f.toDate);
    q.inList(QStringLiteral("d.TKhadamatID"), f.kinds);
    if (f.fromGoods)
        q.where(QStringLiteral("a.KalaCode >= ?"), {*f.fromGoods});
    if (f.toGoods)
        q.where(QStringLiteral("a.KalaCode <= ?"), {*f.toGoods});
    q.groupBy = QStringLiteral("k.Sharh, h.KalaID, h.GorooheKalaID, h.VahedeSanjeshID, g.Dsc, a.KalaCode, a.Dsc, v.Dsc");
    q.orderBy = QStringLiteral("k.Sharh, g.Dsc, a.KalaCode");
    return q;
}

} // namespace requests::remaining
