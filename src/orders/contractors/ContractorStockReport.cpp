/*
 * Builds the SQL behind the contractor stock grids, with the captions and hidden keys that go with
 * it. A query function wraps a row query for the period with ReportQuery::over under a one-letter
 * alias, lists its columns, adds the filters and sets the order; nothing is run here. Captions
 * carry no column names: they are split from one string and match the select list by position,
 * after one empty caption for the fixed first column. A column added, dropped or moved in a select
 * list needs the same change in its captions.
 */
#include "orders/contractors/ContractorStockReport.h"

#include "db/Key.h"
#include "db/WarehouseStock.h"

namespace contractors {

namespace {

using db::stock::roundedSumSql;

// These two names are aliases that materialStockRows gives its computed stocks, so both places
// must change together.
const QString kStock = QStringLiteral("MojoodiPeymankar");
const QString kStructureStock = QStringLiteral("MojoodiPeymankarSakhtar");

// The detail figures after the two stocks, in the grid's order.
const QStringList &detailFigures()
{
    // Weighed and structure figures alternate here, as in the detail captions, while
    // materialFigureColumns() groups them by measure, so neither list can replace the other.
    static const QStringList figures =
        QStringList{QStringLiteral("SumMojoodi"),           QStringLiteral("SumHavalehMavad"),
                    QStringLiteral("SumBargashtMavad"),     QStringLiteral("MavadBaziaft"),
                    QStringLiteral("MavadBaziaftSakhtar"),  QStringLiteral("MavadBargasht"),
                    QStringLiteral("MavadBargashtSakhtar"), QStringLiteral("MasrafMavad"),
                    QStringLiteral("MasrafMavadSakhtar"),   QStringLiteral("MavadBaziaftTaghrib"),
                    QStringLiteral("MavadBargashtTaghrib"), QStringLiteral("MasrafMavadTaghrib")};
    return figures;
}

// An invalid or null end adds no condition, so a range may be open on either side; both ends are
// inclusive. The column goes into the SQL as text, and the value alone is bound.
void addRange(db::ReportQuery &q, const QString &column, const QVariant &from, const QVariant &to)
{
    if (from.isValid() && !from.isNull())
        q.where(column + QStringLiteral(" >= ?"), {from});
    if (to.isValid() && !to.isNull())
        q.where(column + QStringLiteral(" <= ?"), {to});
}

} // namespace

// ByGoods passes the rows through, one per contractor and material, and ByGroup sums them; the
// display merely chooses the figures. materialStockCaptions branches on the same two settings and
// must stay in step.
db::ReportQuery materialStockQuery(const db::Database &db, const MaterialStockFilter &filter)
{
    db::ReportQuery q = db::ReportQuery::over(materialStockRows(db, filter.period), QStringLiteral("m"));
    const bool byGoods = filter.calculation == StockCalculation::ByGoods;
    const bool detail = filter.display == StockDisplay::Detail;
    QStringList keys{
        QStringLiteral("PeymankarSN"),        QStringLiteral("PeymankarNo"),          QStringLiteral("Sharh"),
        QStringLiteral("MavadGorooheKalaID"), QStringLiteral("MavadGorooheKalaCode"), QStringLiteral("MavadGKalaDsc")};
    if (byGoods)
        keys << QStringLiteral("MavadKalaID") << QStringLiteral("MavadKalaCode") << QStringLiteral("MavadKalaDsc");
    // With the unit among the keys, a group whose materials are measured in two units gives two
    // rows per contractor, so quantities in different units are not added up.
    keys << QStringLiteral("MavadVahed");
    QStringList figures{kStock};
    if (detail)
        figures << kStructureStock << detailFigures();
    else
        figures << QStringLiteral("MasrafMavadTaghrib") << kStructureStock;

    QStringList select;
    for (const QString &k : keys)
        select << QStringLiteral("m.") + k;
    for (const QString &f : figures)
        select << (byGoods ? QStringLiteral("m.") + f
                           : roundedSumSql(QStringLiteral("m.") + f) + QStringLiteral(" AS ") + f);
    q.select = select.join(QStringLiteral(", "));
    // The keys went into the list first, so its first keys.size() entries, 7 by group, are the
    // unaggregated columns, which must all be grouped.
    if (!byGoods)
        q.groupBy = QStringList(select.mid(0, keys.size())).join(QStringLiteral(", "));

    addRange(q, QStringLiteral("m.MavadGorooheKalaCode"), filter.fromGroup, filter.toGroup);
    // By group the goods range is ignored, and the sums cover the group's materials whatever range
    // is set.
    if (byGoods)
        addRange(q, QStringLiteral("m.MavadKalaCode"), filter.fromGoods, filter.toGoods);
    q.orderBy = byGoods ? QStringLiteral("m.PeymankarNo, m.Sharh, m.MavadGorooheKalaCode, m.MavadKalaCode")
                        : QStringLiteral("m.PeymankarNo, m.Sharh, m.MavadGorooheKalaCode");
    return q;
}

QStringList materialStockCaptions(StockDisplay display, StockCalculation calculation)
{
    // An empty piece between two bars is the caption of a column with nothing to show: the first
    // two belong to the fixed column and PeymankarSN, the next to MavadGorooheKalaID. By group in
    // summary this makes 7 + 1 + 3 = 11 captions for 10 selected columns; by goods in detail 7 + 3
    // + 1 + 14 = 25 for 24.
    QString heads = QStringLiteral("||شماره پيمانکار | نام پيمانکار ||کد گروه كالا|شرح گروه کالا ");
    if (calculation == StockCalculation::ByGoods)
        heads += QStringLiteral("||کد كالا|شرح کالا ");
    heads += QStringLiteral("|واحد سنجش ");
    if (display == StockDisplay::Summary)
        heads += calculation == StockCalculation::ByGoods
            ? QStringLiteral("|موجودي پيمانکار| تقريب مصرف طبق رسيد انبار|موجودي پيمانكار طبق ساختار")
            : QStringLiteral("|موجودي پيمانکار| تقريب مصرف طبق رسيد انبار|موجودي پيمانكار طبق وزن ساختار");
    else
        heads += QStringLiteral(
            "|موجودي پيمانكار|موجودي پيمانكار طبق ساختار|موجودي اوليه|مجموع ارسال اماني مواد|مجموع مواد رسيد مرجوع شده"
            "|مواد محصولات حواله شده براي بازيافت|مواد محصولات حواله شده براي بازيافت طبق ساختار"
            "|مواد محصولات حواله برگشت شده|مواد محصولات حواله برگشت شده طبق ساختار|مواد مصرف شده رسيد محصول"
            "|مواد مصرف شده رسيد محصول طبق ساختار|تقريب مواد بازيافتي|تقريب مواد برگشتي"
            "|تقريب مواد مصرفي طبق رسيد انبار");
    return heads.split(u'|');
}

QStringList materialStockHidden(StockCalculation calculation)
{
    QStringList hidden{QStringLiteral("PeymankarSN"), QStringLiteral("MavadGorooheKalaID")};
    if (calculation == StockCalculation::ByGoods)
        hidden << QStringLiteral("MavadKalaID");
    return hidden;
}

db::ReportQuery performanceQuery(const db::Database &db, const PerformanceFilter &filter)
{
    db::ReportQuery q = db::ReportQuery::over(performanceRows(db, filter.period), QStringLiteral("a"));
    q.select = QStringLiteral(
        "a.PeymankarSN, a.PeymankarNo, a.Sharh, a.TarafeSanadID, a.TarafeSanadDsc, a.GorooheKalaID, a.GorooheKalaCode,"
        " a.GKalaDsc, a.KalaID, a.KalaCode, a.KalaDsc, a.VahedeSanjeshID, a.NoeKalaID, a.Vahed, a.SumMojoodi,"
        " a.SumHavalehMavad, a.SumHavalehBaziaftMahsool, a.SumHavalehBaziaftMahsoolVazn, a.SumHavalehBargashtMahsool,"
        " a.SumHavalehBargashtMahsoolVazn, a.SumResidMahsool, a.SumResidMahsoolVazn, a.SumBargashtMavad");
    addRange(q, QStringLiteral("a.GorooheKalaCode"), filter.fromGroup, filter.toGroup);
    // Goods codes are bounded as text, where 10 comes before 9, unlike the numeric group codes
    // above.
    q.codeBound(QStringLiteral("a.KalaCode"), ">=", filter.fromGoods);
    q.codeBound(QStringLiteral("a.KalaCode"), "<=", filter.toGoods);
    q.orderBy = QStringLiteral("a.PeymankarNo, a.Sharh, a.NoeKalaID, a.GorooheKalaCode, a.KalaCode");
    return q;
}

QStringList performanceCaptions()
{
    return QStringLiteral(
               "||شماره پيمانکار| نام پيمانکار||طرف سند انبار||کد گروه كالا|شرح گروه کالا||کد کالا|شرح کالا|||واحد سنجش"
               "|موجودي اوليه|مجموع حواله ارسال مواد|مجموع محصول ارسال شده براي بازيافت"
               "|مجموع وزن محصول ارسال شده براي بازيافت(گرم)|مجموع محصول برگشت داده شده "
               "|مجموع وزن محصول برگشت داده شده(گرم)|مجموع محصول رسيد شده|مجموع وزن محصول رسيد شده(گرم)"
               "|مجموع رسيد برگشت مواد")
        .split(u'|');
}

QStringList performanceHidden()
{
    return {QStringLiteral("NoeKalaID"),   QStringLiteral("GorooheKalaID"), QStringLiteral("KalaID"),
            QStringLiteral("PeymankarSN"), QStringLiteral("TarafeSanadID"), QStringLiteral("VahedeSanjeshID")};
}

bool hasMaterialStructure(const QVariant &goodsType)
{
    // A null value, or one that is no key, gives false. The order reports spell out the same two
    // types in kBottlesAndCaps, so a new type with a structure belongs in both.
    const std::optional<Key> type = Key::fromVariant(goodsType);
    return type && (*type == Key::parse(u"7.101").value() || *type == Key::parse(u"8.101").value());
}

db::ReportQuery structureQuery(const db::Database &db, const StockPeriod &period, const QVariant &contractor,
                               const QVariant &product)
{
    db::ReportQuery q = db::ReportQuery::over(structureRows(db, period), QStringLiteral("s"));
    q.select = QStringLiteral(
        "s.PeymankarSN, s.KalaID, s.NoeKalaID, s.Noskheh, s.MavadGorooheKalaID, s.MavadGorooheKalaCode, s.MavadGKalaDsc,"
        " s.AvaliehKalaID AS MavadKalaID, s.MavadKalaCode, s.MavadKalaDsc, s.Darsad, s.Vazn, s.Taghrib, s.MavadVahed,"
        " s.MavadBaziaft, s.MavadBargasht, s.MasrafMavad, s.MavadBaziaftSakhtar, s.MavadBargashtSakhtar,"
        " s.MasrafMavadSakhtar, s.MavadBaziaftTaghrib, s.MavadBargashtTaghrib, s.MasrafMavadTaghrib");
    // The condition that no row meets keeps the select list intact, so the result still has its
    // columns when no contractor or product is chosen.
    if (contractor.isValid() && !contractor.isNull() && product.isValid() && !product.isNull())
        q.where(QStringLiteral("s.PeymankarSN = ? AND s.KalaID = ?"), {contractor, product});
    else
        q.where(QStringLiteral("1 <> 1"));
    q.orderBy = QStringLiteral("s.MavadKalaCode, s.Noskheh");
    return q;
}

QStringList structureCaptions()
{
    // Four empty captions come first, for the fixed column, PeymankarSN, KalaID and NoeKalaID; in
    // all 24 captions stand for 23 columns.
    return QStringLiteral(
               "||||نسخه ساختار||کد گروه كالا|شرح گروه کالا||کد كالا|شرح کالا |درصد ترکيب|وزن (گرم)|تقريب(گرم)|واحد سنجش"
               "|مواد بازيافتي|مواد برگشتي|مصرف مواد رسيد شده|مواد بازيافتي طبق ساختار|مواد برگشتي طبق ساختار"
               "|مصرف مواد رسيد شده طبق ساختار|تقريب مواد بازيافتي|تقريب مواد برگشتي|تقريب مصرف مواد رسيد شده")
        .split(u'|');
}

QStringList structureHidden()
{
    return {QStringLiteral("NoeKalaID"), QStringLiteral("MavadGorooheKalaID"), QStringLiteral("MavadKalaID"),
            QStringLiteral("KalaID"), QStringLiteral("PeymankarSN")};
}

} // namespace contractors
