#include "suppliers/SupplierReports.h"
#include "db/Bind.h"

namespace suppliers::supplierreports {

namespace {

using db::kv;

// The list the goods of the view's row has its latest (newest) row in.
QString latestListOf(const QString &view, const QString &date)
{
    return QStringLiteral("GharardadSn = (SELECT G.GharardadSn FROM %1 G WHERE G.KalaId = %1.KalaId"
                          " ORDER BY G.%2 DESC, G.GharardadSn DESC LIMIT 1)")
        .arg(view, date);
}

} // namespace

namespace {

// The filter's conditions over `view`, whose start date is `date`. The
// latest lists of a goods are of every supplier; of a supplier's goods, the
// supplier's rows among them; with neither chosen the dates alone decide.
void filterConditions(db::ReportQuery &q, const GoodsOfListsFilter &f, const QString &view, const QString &date)
{
    q.where(QStringLiteral("%1 >= ? AND %1 <= ?").arg(date), {f.from, f.to});
    if (f.goodsCode)
        q.where(QStringLiteral("KalaCode = ?"), {*f.goodsCode});
    if (f.supplier && (!f.latestOnly || !f.goodsCode))
        q.where(QStringLiteral("TarafeGharardadId = ?"), {kv(*f.supplier)});
    if (f.latestOnly && (f.goodsCode || f.supplier))
        q.where(latestListOf(view, date));
}

} // namespace

db::ReportQuery goodsOfLists(const GoodsOfListsFilter &f)
{
    db::ReportQuery q;
    q.select = QStringLiteral("GharardadSn, TarfeGharardad, GharardadNo, NoeGharardad, LimitDesc, AzDate, Vaziyat,"
                              " DaysTasvieh, GorooheKala, KalaCode, Kala, Price, disCount, disCountPercent, Vat,"
                              " VatPercent, AdsPercent, KasrPercent, FinalPrice, SalePrice, Margin");
    q.from = QStringLiteral("vw_rpt_Gharardad");
    q.orderBy = QStringLiteral("AzDate, GorooheKala, KalaCode");
    filterConditions(q, f, q.from, QStringLiteral("AzDate"));
    if (f.storeScope)
        q.where(f.storeScope->sql, f.storeScope->params);
    return q;
}

std::optional<db::ReportQuery> goodsOfListsPrint(const GoodsOfListsFilter &f)
{
    if (f.latestOnly && !f.goodsCode && !f.supplier)
        return std::nullopt;
    db::ReportQuery q;
    q.select = QStringLiteral("*");
    q.from = QStringLiteral("vw_PrintGharardad");
    q.orderBy = QStringLiteral("TarfeGharardad, GharardadSn, GharardadHaSN");
    // By the start date as stored (yyyymmdd).
    filterConditions(q, f, q.from, QStringLiteral("AzDateFull"));
    return q;
}

db::ReportQuery goodsOfSuppliers(const std::optional<Key> &supplier)
{
    db::ReportQuery q;
    q.select = QStringLiteral("Dsc, KalaCode, GorooheKala, VahedeSanjesh, Sharh, SabtNo, CodeEghtesadi, PeymankarSN,"
                              " PeymankarNo, gharardadno");
    q.from = QStringLiteral("VW_RPTKALAPAYMANKAR");
    // Each supplier's rows together, under his group.
    q.orderBy = QStringLiteral("Sharh, PeymankarSN, gharardadno, KalaCode");
    if (supplier)
        q.where(QStringLiteral("PeymankarSN = ?"), {kv(*supplier)});
    return q;
}

db::ReportQuery identityCard(const Key &supplier)
{
    db::ReportQuery q;
    q.select = QStringLiteral("DISTINCT TarafeGharardadId, GharardadSn, GharardadHaSN, KalaId, azDate, GharardadDate,"
                              " GharardadNo, Peymankar, KalaCode, Kala, VahedeSanjesh, FinalPrice, SalePrice");
    q.from = QStringLiteral("vw_RptShenasnameh");
    q.orderBy = QStringLiteral("KalaCode");
    q.where(QStringLiteral("TarafeGharardadId = ?"), {kv(supplier)});
    q.where(latestListOf(QStringLiteral("vw_RptShenasnameh"), QStringLiteral("azDate")));
    return q;
}

} // namespace suppliers::supplierreports
