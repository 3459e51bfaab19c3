/*
 * Composes the row queries which the contractor stock reports narrow and sort. Each starts from a
 * derived table x of contractor and goods pairs, joins the names, adds the figures as columns,
 * narrows to the unit's contractors and is wrapped once more to drop rows without figures. The
 * pairs are collected without regard to the period, whose dates enter through the figures alone,
 * so the wrapping is what removes goods with nothing to show for it. The SQL pieces depend on
 * shared aliases, above all c for the contractor and g for the goods.
 */
#include "orders/contractors/ContractorStockRows.h"

#include "orders/contractors/ContractorStock.h"

namespace contractors {

namespace {

// The numbers are written into the SQL unbound, which works because they come from the movement
// table and not from a filter. The list must not be empty, as IN () is not valid SQL.
QString kindList(std::initializer_list<Movement> movements)
{
    QStringList ids;
    for (Movement m : movements)
        ids << QString::number(movementKind(m).transactionKind);
    return ids.join(QStringLiteral(", "));
}

// At namespace scope the arrays behind these initializer lists live as long as the program, so the
// lists can be passed around by value.
const auto kMaterialMovements = {Movement::MaterialsInTrust, Movement::MaterialsReturned};
const auto kProductMovements = {Movement::ProductsToRecycle, Movement::ProductsReturned, Movement::ProductsReceived};

// The warehouse rows of the contractors' parties of some kinds.
QString partyRows(const db::Database &db, std::initializer_list<Movement> movements)
{
    // The text starts at FROM, so callers put their own SELECT over p and r before it. It must
    // keep a single " WHERE ": materialStockRows inserts joins by replacing that word.
    return QStringLiteral("FROM %1 r INNER JOIN %2 s ON r.SanadID = s.SanadSN"
                          " INNER JOIN tPeymankar p ON p.TarafeSanadID = s.TarafeSanadID WHERE s.TarakoneshID IN (%3)")
        .arg(anbarTable(db, "aRadifeSanad"), anbarTable(db, "aSanad"), kindList(movements));
}

// The contractor and goods pairs a contractor counted or moved.
QString goodsPairs(const db::Database &db, std::initializer_list<Movement> movements)
{
    // UNION removes duplicates, so goods counted once and moved three times still give one pair.
    // The column names PeymankarSN and KalaID come from the first SELECT and hold for whatever is
    // joined on by a further UNION.
    return QStringLiteral("SELECT m.PeymankarID AS PeymankarSN, h.KalaID FROM tMojoodiePeymankarHa h"
                          " INNER JOIN tMojoodiePeymankar m ON h.MojoodiePeymankarID = m.MojoodiePeymankarSN"
                          " UNION SELECT p.PeymankarSN, r.KalaID %1")
        .arg(partyRows(db, movements));
}

// The contractors of the period's unit (and the one asked).
void narrowContractors(db::ReportQuery &q, const StockPeriod &period)
{
    // The query must have the contractor under the alias c. A single contractor is asked for in
    // addition to the unit, so one belonging to another unit gives no rows.
    q.where(QStringLiteral("c.PeymankarSN IN (SELECT PeymankarID FROM tKelvandarXPeymankar WHERE KelvandarID = ?)"),
            {QVariant::fromValue(period.unit)});
    if (period.contractor.isValid() && !period.contractor.isNull())
        q.where(QStringLiteral("c.PeymankarSN = ?"), {period.contractor});
}

void addFigure(db::ReportQuery &q, const db::stock::Fragment &f, const QString &column)
{
    q.selectAlso(f.text + QStringLiteral(" AS ") + column, f.params);
}

// The rows of `inner` with some figure not zero, with `extra` columns.
db::ReportQuery withoutEmptyRows(const db::ReportQuery &inner, const QStringList &figures, const QString &extra = {})
{
    // The wrapping is needed because a WHERE cannot use the column aliases of its own SELECT;
    // `extra` relies on it too, and must begin with a comma. Figures are tested one by one and not
    // as a sum: with an opening stock of 10 and 10 returned, the stock is 0 but the row stays.
    db::ReportQuery q = db::ReportQuery::over(inner, QStringLiteral("f"));
    q.select = QStringLiteral("f.*") + extra;
    QStringList any;
    for (const QString &c : figures)
        any << QStringLiteral("f.%1 <> 0").arg(c);
    q.where(any.join(QStringLiteral(" OR ")));
    return q;
}

// The three figures which do not come from products must stay first, because structureRows skips
// them by position.
const char *const kMaterialFigures[] = {
    "SumMojoodi",         "SumHavalehMavad",     "SumBargashtMavad",     "MavadBaziaft",
    "MavadBargasht",      "MasrafMavad",         "MavadBaziaftSakhtar",  "MavadBargashtSakhtar",
    "MasrafMavadSakhtar", "MavadBaziaftTaghrib", "MavadBargashtTaghrib", "MasrafMavadTaghrib",
};

// The nine materials-in-products figures of `scope`.
void addMaterialsInProducts(db::ReportQuery &q, const db::Database &db, const StockScope &scope)
{
    struct Figure {
        Movement movement;
        Measure measure;
        const char *column;
    };
    // Three movements by three measures. The column names must equal those in kMaterialFigures,
    // since the zero test of structureRows refers to them by that list.
    static const Figure figures[] = {
        {Movement::ProductsToRecycle, Measure::Weighed, "MavadBaziaft"},
        {Movement::ProductsReturned, Measure::Weighed, "MavadBargasht"},
        {Movement::ProductsReceived, Measure::Weighed, "MasrafMavad"},
        {Movement::ProductsToRecycle, Measure::Structure, "MavadBaziaftSakhtar"},
        {Movement::ProductsReturned, Measure::Structure, "MavadBargashtSakhtar"},
        {Movement::ProductsReceived, Measure::Structure, "MasrafMavadSakhtar"},
        {Movement::ProductsToRecycle, Measure::Approximate, "MavadBaziaftTaghrib"},
        {Movement::ProductsReturned, Measure::Approximate, "MavadBargashtTaghrib"},
        {Movement::ProductsReceived, Measure::Approximate, "MasrafMavadTaghrib"},
    };
    for (const Figure &f : figures)
        addFigure(q, materialInProductsSql(db, f.movement, f.measure, scope), QString::fromLatin1(f.column));
}

QStringList names(std::span<const char *const> columns)
{
    QStringList out;
    for (const char *c : columns)
        out << QString::fromLatin1(c);
    return out;
}

} // namespace

QStringList materialFigureColumns()
{
    return names(kMaterialFigures);
}

db::ReportQuery materialStockRows(const db::Database &db, const StockPeriod &period)
{
    db::ReportQuery q;
    q.select =
        QStringLiteral("c.PeymankarSN, c.PeymankarNo, c.Sharh, gg.GorooheKalaSN AS MavadGorooheKalaID,"
                       " gg.GorooheKalaCode AS MavadGorooheKalaCode, gg.Dsc AS MavadGKalaDsc, g.KalaSN AS MavadKalaID,"
                       " g.KalaCode AS MavadKalaCode, g.Dsc AS MavadKalaDsc, v.Dsc AS MavadVahed");
    // The pairs are the goods counted or moved as materials, plus the materials in any structure
    // version of the products moved; the latter arrive as x.KalaID although selected as
    // AvaliehKalaID. Versions are not narrowed here, as a material without figures ends up with
    // zeros and is dropped.
    q.from = QStringLiteral("(%1 UNION SELECT p.PeymankarSN, l.AvaliehKalaID %2) x"
                            " INNER JOIN tPeymankar c ON c.PeymankarSN = x.PeymankarSN"
                            " INNER JOIN vw_aKala g ON g.KalaSN = x.KalaID"
                            " INNER JOIN vw_aGorooheKala gg ON gg.GorooheKalaSN = g.GorooheKalaID"
                            " INNER JOIN vw_aVahedeSanjesh v ON v.VahedeSanjeshSN = g.VahedeSanjeshID")
                 .arg(goodsPairs(db, kMaterialMovements),
                      partyRows(db, kProductMovements)
                          .replace(QStringLiteral(" WHERE "),
                                   QStringLiteral(" INNER JOIN tSakhtar w ON w.KalaID = r.KalaID"
                                                  " INNER JOIN tSakhtarHa l ON l.SakhtarID = w.SakhtarSN WHERE ")));
    // Every figure computed once per contractor and material.
    const db::stock::Fragment figures = materialFiguresSql(db, period.from, period.to);
    q.fromWith(q.from
                   + QStringLiteral(" LEFT JOIN (%1) mf ON mf.PeymankarSN = c.PeymankarSN AND mf.KalaID = g.KalaSN")
                         .arg(figures.text),
               figures.params);
    // A pair missing from the joined figures would give NULL, which would turn both computed
    // stocks below into NULL as well.
    for (const QString &column : materialFigureColumns())
        q.selectAlso(QStringLiteral("COALESCE(mf.%1, 0) AS %1").arg(column));
    narrowContractors(q, period);

    // The two stocks share the first three figures and differ in how materials in products are
    // measured. With 100 opening, 50 issued and 20 returned, weighed figures of 10, 5 and 60 give
    // 130 + 10 + 5 - 60 = 85, and structure figures of 12, 4 and 66 give 80. The approximate
    // figures enter neither.
    return withoutEmptyRows(
        q, materialFigureColumns(),
        QStringLiteral(", f.SumMojoodi + f.SumHavalehMavad - f.SumBargashtMavad + f.MavadBaziaft + f.MavadBargasht"
                       " - f.MasrafMavad AS MojoodiPeymankar,"
                       " f.SumMojoodi + f.SumHavalehMavad - f.SumBargashtMavad + f.MavadBaziaftSakhtar"
                       " + f.MavadBargashtSakhtar - f.MasrafMavadSakhtar AS MojoodiPeymankarSakhtar"));
}

db::ReportQuery performanceRows(const db::Database &db, const StockPeriod &period)
{
    db::ReportQuery q;
    q.select = QStringLiteral(
        "c.PeymankarSN, c.PeymankarNo, c.Sharh, c.TarafeSanadID, t.Dsc AS TarafeSanadDsc, g.GorooheKalaID,"
        " gg.GorooheKalaCode, gg.Dsc AS GKalaDsc, g.KalaSN AS KalaID, g.KalaCode, g.Dsc AS KalaDsc, g.VahedeSanjeshID,"
        " g.NoeKalaID, v.Dsc AS Vahed");
    // The party is joined with LEFT JOIN, so a contractor without one keeps its rows; goods
    // without a group or unit drop out.
    q.from = QStringLiteral("(%1) x"
                            " INNER JOIN tPeymankar c ON c.PeymankarSN = x.PeymankarSN"
                            " LEFT JOIN vw_aTarafeSanad t ON t.TarafeSanadSN = c.TarafeSanadID"
                            " INNER JOIN vw_aKala g ON g.KalaSN = x.KalaID"
                            " INNER JOIN vw_aGorooheKala gg ON gg.GorooheKalaSN = g.GorooheKalaID"
                            " INNER JOIN vw_aVahedeSanjesh v ON v.VahedeSanjeshSN = g.VahedeSanjeshID")
                 .arg(goodsPairs(db,
                                 {Movement::MaterialsInTrust, Movement::MaterialsReturned, Movement::ProductsToRecycle,
                                  Movement::ProductsReturned, Movement::ProductsReceived}));
    narrowContractors(q, period);

    // The scope holds column names of this query, not values, so the figures are worked out for
    // the contractor and goods of the row at hand.
    const StockScope scope{QStringLiteral("c.PeymankarSN"), QStringLiteral("g.KalaSN"), period.from, period.to};
    QStringList figures{QStringLiteral("SumMojoodi")};
    addFigure(q, openingStockSql(db, scope), figures.back());
    // The name is appended first and then used as the alias, which keeps the list given to
    // withoutEmptyRows equal to the columns selected, nine in all.
    const auto count = [&](Movement m) {
        figures << QString::fromLatin1(movementKind(m).column);
        addFigure(q, movementSql(db, m, scope), figures.back());
    };
    const auto weight = [&](Movement m) {
        figures << QString::fromLatin1(movementKind(m).column) + QStringLiteral("Vazn");
        addFigure(q, movementWeightSql(db, m, scope), figures.back());
    };
    count(Movement::MaterialsInTrust);
    for (Movement m : kProductMovements) {
        count(m);
        weight(m);
    }
    count(Movement::MaterialsReturned);
    return withoutEmptyRows(q, figures);
}

db::ReportQuery structureRows(const db::Database &db, const StockPeriod &period)
{
    db::ReportQuery q;
    q.select =
        QStringLiteral("c.PeymankarSN, x.KalaID, k.NoeKalaID, sv.Noskheh, gg.GorooheKalaSN AS MavadGorooheKalaID,"
                       " gg.GorooheKalaCode AS MavadGorooheKalaCode, gg.Dsc AS MavadGKalaDsc, sl.AvaliehKalaID,"
                       " g.KalaCode AS MavadKalaCode, g.Dsc AS MavadKalaDsc, sl.Meghdar AS Darsad, sv.Vazn, sv.Taghrib,"
                       " v.Dsc AS MavadVahed");
    // Every final version of the products a contractor moved; versions in
    // force for none of its rows give zeros and are left out.
    q.from = QStringLiteral("(SELECT DISTINCT p.PeymankarSN, r.KalaID %1) x"
                            " INNER JOIN tPeymankar c ON c.PeymankarSN = x.PeymankarSN"
                            " INNER JOIN vw_aKala k ON k.KalaSN = x.KalaID"
                            " INNER JOIN tSakhtar sv ON sv.KalaID = x.KalaID AND sv.Vaziat = 4"
                            " INNER JOIN tSakhtarHa sl ON sl.SakhtarID = sv.SakhtarSN"
                            " INNER JOIN vw_aKala g ON g.KalaSN = sl.AvaliehKalaID"
                            " INNER JOIN vw_aGorooheKala gg ON gg.GorooheKalaSN = g.GorooheKalaID"
                            " INNER JOIN vw_aVahedeSanjesh v ON v.VahedeSanjeshSN = g.VahedeSanjeshID")
                 .arg(partyRows(db, kProductMovements));
    narrowContractors(q, period);

    StockScope scope{QStringLiteral("c.PeymankarSN"), QStringLiteral("sl.AvaliehKalaID"), period.from, period.to};
    // Beyond contractor and material, a row here stands for one product and one version, so the
    // scope must name both.
    scope.productColumn = QStringLiteral("x.KalaID");
    scope.versionColumn = QStringLiteral("sv.SakhtarSN");
    addMaterialsInProducts(q, db, scope);
    // Skips SumMojoodi, SumHavalehMavad and SumBargashtMavad, which this query does not select and
    // the zero test could not refer to.
    return withoutEmptyRows(q, materialFigureColumns().mid(3));
}

} // namespace contractors
