/*
 * Builds the SQL text and bound values of the contractor stock figures, by two routes. The
 * per-pair functions return a scalar subquery tied to the outer query's columns through
 * StockScope; materialFiguresSql instead unions the rows of all contractors and goods and sums
 * them in one grouped query, which stockAtContractorsSql reduces to a single stock. Both routes
 * take warehouse rows from documentRows and material shares from structureJoins and
 * materialAmount, but each spells out the opening-stock filter itself, so that filter must be
 * changed in both. Params must stay in the order of the ? marks in the text.
 */
#include "orders/contractors/ContractorStock.h"

#include "db/ProcedureArgs.h"
#include "db/neighbours/Anbar/TransactionKinds.h"
#include "structures/VersionInForce.h"

#include <array>

namespace contractors {

namespace {

using db::stock::roundedSumSql;

// Written into the SQL text, not bound, so it takes no place in the params.
constexpr int kFinal = 4; // Res2f / Vaziyat of a final document

// The flag selects the quantity column that quantityOf sums. A wrong flag would read the other
// column of the same rows, not fail.
const std::array<MovementKind, 5> kMovements = {{
    {Movement::MaterialsInTrust, warehouse::TrustIssue, false, "SumHavalehMavad"},
    {Movement::MaterialsReturned, warehouse::TrustReturn, true, "SumBargashtMavad"},
    {Movement::ProductsToRecycle, warehouse::RecyclingIssue, false, "SumHavalehBaziaftMahsool"},
    {Movement::ProductsReturned, warehouse::ProductReturnIssue, false, "SumHavalehBargashtMahsool"},
    {Movement::ProductsReceived, warehouse::ContractorReceipt, true, "SumResidMahsool"},
}};

QString quantityOf(const MovementKind &k)
{
    return k.received ? QStringLiteral("r.MeghdareVaredeh") : QStringLiteral("r.MeghdareSadereh");
}

// The rows in force of final documents of a kind effective in the period
// that also meet `condition`. Binds the kind and the two dates.
QString documentRows(const db::Database &db, const QString &extraJoins, const QString &condition)
{
    // The four-argument arg() fills its places in one pass, then arg(kFinal) fills the lowest
    // marker left, %5. The joins and condition must therefore arrive with their own % markers
    // already filled. Any ? in them comes before the kind and the dates, so its values must be
    // bound first.
    return QStringLiteral("FROM %1 r INNER JOIN %2 s ON r.SanadID = s.SanadSN%3"
                          " WHERE %4 AND r.ESVaziyat IS NULL AND s.Vaziyat = %5 AND s.TarakoneshID = ?"
                          " AND s.MoaserDate >= ? AND s.MoaserDate <= ?")
        .arg(anbarTable(db, "aRadifeSanad"), anbarTable(db, "aSanad"), extraJoins, condition)
        .arg(kFinal);
}

// The rows of the contractor's documents; `goodsMatch` ties the row to the
// outer query.
QString movementRows(const db::Database &db, const StockScope &s, const QString &extraJoins, const QString &goodsMatch)
{
    // A contractor without a TarafeSanadID makes the subquery NULL, which equals nothing, so no
    // rows are counted.
    return documentRows(db, extraJoins,
                        QStringLiteral("%1 AND s.TarafeSanadID = (SELECT p.TarafeSanadID FROM tPeymankar p"
                                       " WHERE p.PeymankarSN = %2)")
                            .arg(goodsMatch, s.contractorColumn));
}

// The product's structure version in force at the document's date and its
// lines (w, l).
Fragment structureJoins(const db::Database &db)
{
    // The version is chosen by s.Date, although the period filters on s.MoaserDate, so the two
    // dates may differ for one document. Being inner joins, they drop a product row that has no
    // version in force, and repeat a row once for each structure line.
    const Fragment version = structures::versionInForceSql(db, structures::Operand::column(QStringLiteral("r.KalaID")),
                                                           structures::Operand::column(QStringLiteral("s.Date")));
    return {QStringLiteral(" INNER JOIN tSakhtar w ON w.SakhtarSN = %1"
                           " INNER JOIN tSakhtarHa l ON l.SakhtarID = w.SakhtarSN")
                .arg(version.text),
            version.params};
}

// The material of a product row in thousands of grams: the line's share is
// a percentage.
QString materialAmount(const MovementKind &k, Measure measure)
{
    const QString pieces = quantityOf(k);
    QString grams;
    switch (measure) {
    case Measure::Structure: grams = QStringLiteral("%1 * w.Vazn").arg(pieces); break;
    case Measure::Approximate: grams = QStringLiteral("%1 * w.Taghrib").arg(pieces); break;
    case Measure::Weighed: grams = QStringLiteral("COALESCE(r.Vazn, %1 * w.Vazn)").arg(pieces); break;
    }
    // Dividing by 100000 takes off the percent (100) and turns grams into thousands (1000): 200
    // pieces x 50 g x 30 / 100000 = 3. With Measure::Weighed only a NULL r.Vazn falls back to the
    // structure; a weighed 0 stays 0.
    return QStringLiteral("%1 * l.Meghdar / 100000.0").arg(grams);
}

Fragment movementFigure(const db::Database &db, Movement m, const StockScope &s, const QString &summed)
{
    const MovementKind &k = movementKind(m);
    return {
        QStringLiteral("(SELECT %1 %2)")
            .arg(roundedSumSql(summed), movementRows(db, s, {}, QStringLiteral("r.KalaID = %1").arg(s.goodsColumn))),
        {k.transactionKind, s.from, s.to}};
}

} // namespace

QString anbarTable(const db::Database &db, const char *table)
{
    return db::ProcedureArgs::table(db, QStringLiteral("Anbar"), QString::fromLatin1(table));
}

std::span<const MovementKind> movementKinds()
{
    return kMovements;
}

// Searches by value, so the table's order need not follow the enum. A new Movement needs its own
// row, since the fallback would answer with the first row's kind.
const MovementKind &movementKind(Movement m)
{
    for (const MovementKind &k : kMovements)
        if (k.movement == m)
            return k;
    return kMovements.front(); // every Movement is in the table
}

// Adds up the final counts in the period and does not pick the latest: counts of 40 and 25 give
// 65.
Fragment openingStockSql(const db::Database &, const StockScope &s)
{
    return {QStringLiteral("(SELECT %1 FROM tMojoodiePeymankarHa h INNER JOIN tMojoodiePeymankar m"
                           " ON h.MojoodiePeymankarID = m.MojoodiePeymankarSN"
                           " WHERE m.PeymankarID = %2 AND h.KalaID = %3 AND m.Res2f = %4"
                           " AND m.Date >= ? AND m.Date <= ?)")
                .arg(roundedSumSql(QStringLiteral("h.Meghdar")), s.contractorColumn, s.goodsColumn)
                .arg(kFinal),
            {s.from, s.to}};
}

Fragment movementSql(const db::Database &db, Movement m, const StockScope &s)
{
    return movementFigure(db, m, s, quantityOf(movementKind(m)));
}

// Unlike Measure::Weighed, this does not estimate a missing weight from the structure.
Fragment movementWeightSql(const db::Database &db, Movement m, const StockScope &s)
{
    return movementFigure(db, m, s, QStringLiteral("r.Vazn"));
}

// Here the goods column is matched to the structure line's material, not to the row's own goods,
// which are the product.
Fragment materialInProductsSql(const db::Database &db, Movement m, Measure measure, const StockScope &s)
{
    const MovementKind &k = movementKind(m);
    const Fragment joins = structureJoins(db);
    QString match = QStringLiteral("l.AvaliehKalaID = %1").arg(s.goodsColumn);
    if (!s.productColumn.isEmpty())
        match += QStringLiteral(" AND r.KalaID = %1").arg(s.productColumn);
    if (!s.versionColumn.isEmpty())
        match += QStringLiteral(" AND w.SakhtarSN = %1").arg(s.versionColumn);
    // The joins stand before the WHERE clause, so their values precede the kind and the dates.
    return {QStringLiteral("(SELECT %1 %2)")
                .arg(roundedSumSql(materialAmount(k, measure)), movementRows(db, s, joins.text, match)),
            joins.params + QVariantList{k.transactionKind, s.from, s.to}};
}

Fragment materialFiguresSql(const db::Database &db, const QString &from, const QString &to)
{
    // Each part's rows as (contractor, goods, part, amount and, for materials
    // in products, the amounts by the structure and approximate); every
    // figure sums one part's amount, rounded as the per-pair figures are.
    QStringList rows;
    Fragment out;
    // As the first branch of the union, this one names the columns for the branches after it,
    // which carry no aliases.
    rows << QStringLiteral("SELECT m.PeymankarID AS PeymankarSN, h.KalaID, 0 AS Part, h.Meghdar AS Amount,"
                           " 0 AS Sakhtar, 0 AS Taghrib FROM tMojoodiePeymankarHa h INNER JOIN tMojoodiePeymankar m"
                           " ON h.MojoodiePeymankarID = m.MojoodiePeymankarSN"
                           " WHERE m.Res2f = %1 AND m.Date >= ? AND m.Date <= ?")
                .arg(kFinal);
    out.params << from << to;
    QStringList figures{roundedSumSql(QStringLiteral("CASE WHEN u.Part = 0 THEN u.Amount END"))
                        + QStringLiteral(" AS SumMojoodi")};
    // Takes the part number from the last branch added, so it must be called after that branch is
    // appended and before the next. For MaterialsReturned two branches exist beforehand: its rows
    // get Part 2, and the figure reads 3 - 1 = 2. Other parts yield NULL in the CASE and are left
    // out of the sum.
    const auto figure = [&](const QString &amount, const char *column) {
        figures << QStringLiteral("%1 AS %2")
                       .arg(roundedSumSql(
                                QStringLiteral("CASE WHEN u.Part = %1 THEN u.%2 END").arg(rows.size() - 1).arg(amount)),
                            QString::fromLatin1(column));
    };
    // Joins from the document's party to the contractor, so contractors sharing a TarafeSanadID
    // each get the row, as they do in the per-pair figures.
    const QString party = QStringLiteral(" INNER JOIN tPeymankar p ON p.TarafeSanadID = s.TarafeSanadID");
    for (Movement m : {Movement::MaterialsInTrust, Movement::MaterialsReturned}) {
        const MovementKind &k = movementKind(m);
        rows << QStringLiteral("SELECT p.PeymankarSN, r.KalaID, %1, %2, 0, 0 %3")
                    .arg(QString::number(rows.size()), quantityOf(k), documentRows(db, party, QStringLiteral("1 = 1")));
        out.params << k.transactionKind << from << to;
        figure(QStringLiteral("Amount"), k.column);
    }
    const Fragment structure = structureJoins(db);
    const struct {
        Movement movement;
        const char *weighed, *byStructure, *approximate;
    } products[] = {
        {Movement::ProductsToRecycle, "MavadBaziaft", "MavadBaziaftSakhtar", "MavadBaziaftTaghrib"},
        {Movement::ProductsReturned, "MavadBargasht", "MavadBargashtSakhtar", "MavadBargashtTaghrib"},
        {Movement::ProductsReceived, "MasrafMavad", "MasrafMavadSakhtar", "MasrafMavadTaghrib"},
    };
    for (const auto &p : products) {
        const MovementKind &k = movementKind(p.movement);
        rows << QStringLiteral("SELECT p.PeymankarSN, l.AvaliehKalaID, %1, %2, %3, %4 %5")
                    .arg(QString::number(rows.size()), materialAmount(k, Measure::Weighed),
                         materialAmount(k, Measure::Structure), materialAmount(k, Measure::Approximate),
                         documentRows(db, party + structure.text, QStringLiteral("1 = 1")));
        // Values are appended branch by branch in union order; the figures selected ahead of the
        // union bind none.
        out.params << structure.params << k.transactionKind << from << to;
        figure(QStringLiteral("Amount"), p.weighed);
        figure(QStringLiteral("Sakhtar"), p.byStructure);
        figure(QStringLiteral("Taghrib"), p.approximate);
    }
    out.text = QStringLiteral("SELECT u.PeymankarSN, u.KalaID, %1 FROM (%2) u GROUP BY u.PeymankarSN, u.KalaID")
                   .arg(figures.join(QStringLiteral(", ")), rows.join(QStringLiteral(" UNION ALL ")));
    return out;
}

// With an opening stock of 100, 50 issued, 10 returned, 8 and 2 in products sent out and 60 in
// products received, the stock is 100 + 50 - 10 + 8 + 2 - 60 = 90. The figures are rounded before
// they are added.
Fragment stockAtContractorsSql(const db::Database &db, const QString &from, const QString &to)
{
    const Fragment figures = materialFiguresSql(db, from, to);
    return {QStringLiteral("SELECT f.PeymankarSN, f.KalaID, f.SumMojoodi + f.SumHavalehMavad - f.SumBargashtMavad"
                           " + f.MavadBaziaft + f.MavadBargasht - f.MasrafMavad AS Stock FROM (%1) f")
                .arg(figures.text),
            figures.params};
}

} // namespace contractors
