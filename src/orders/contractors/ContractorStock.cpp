#include "orders/contractors/ContractorStock.h"

#include "db/ProcedureArgs.h"
#include "db/neighbours/Anbar/TransactionKinds.h"
#include "structures/VersionInForce.h"

#include <array>

namespace contractors {

namespace {

using db::stock::roundedSumSql;

constexpr int kFinal = 4; // Res2f / Vaziyat of a final document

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

// The rows in force of the contractor's final documents of a kind effective
// in the period; `goodsMatch` ties the row to the outer query. Binds the
// kind and the two dates.
QString movementRows(const db::Database &db, const StockScope &s, const QString &extraJoins, const QString &goodsMatch)
{
    return QStringLiteral("FROM %1 r INNER JOIN %2 s ON r.SanadID = s.SanadSN%3"
                          " WHERE %4 AND r.ESVaziyat IS NULL AND s.Vaziyat = %5 AND s.TarakoneshID = ?"
                          " AND s.MoaserDate >= ? AND s.MoaserDate <= ?"
                          " AND s.TarafeSanadID = (SELECT p.TarafeSanadID FROM tPeymankar p WHERE p.PeymankarSN = %6)")
        .arg(anbarTable(db, "aRadifeSanad"), anbarTable(db, "aSanad"), extraJoins, goodsMatch)
        .arg(kFinal)
        .arg(s.contractorColumn);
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

const MovementKind &movementKind(Movement m)
{
    for (const MovementKind &k : kMovements)
        if (k.movement == m)
            return k;
    return kMovements.front(); // every Movement is in the table
}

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

Fragment movementWeightSql(const db::Database &db, Movement m, const StockScope &s)
{
    return movementFigure(db, m, s, QStringLiteral("r.Vazn"));
}

Fragment materialInProductsSql(const db::Database &db, Movement m, Measure measure, const StockScope &s)
{
    const MovementKind &k = movementKind(m);
    const Fragment version = structures::versionInForceSql(db, structures::Operand::column(QStringLiteral("r.KalaID")),
                                                           structures::Operand::column(QStringLiteral("s.Date")));
    const QString pieces = quantityOf(k);
    QString grams;
    switch (measure) {
    case Measure::Structure: grams = QStringLiteral("%1 * w.Vazn").arg(pieces); break;
    case Measure::Approximate: grams = QStringLiteral("%1 * w.Taghrib").arg(pieces); break;
    case Measure::Weighed: grams = QStringLiteral("COALESCE(r.Vazn, %1 * w.Vazn)").arg(pieces); break;
    }
    // The line's share is a percentage and the figure in thousands of grams.
    const QString joins = QStringLiteral(" INNER JOIN tSakhtar w ON w.SakhtarSN = %1"
                                         " INNER JOIN tSakhtarHa l ON l.SakhtarID = w.SakhtarSN")
                              .arg(version.text);
    QString match = QStringLiteral("l.AvaliehKalaID = %1").arg(s.goodsColumn);
    if (!s.productColumn.isEmpty())
        match += QStringLiteral(" AND r.KalaID = %1").arg(s.productColumn);
    if (!s.versionColumn.isEmpty())
        match += QStringLiteral(" AND w.SakhtarSN = %1").arg(s.versionColumn);
    return {QStringLiteral("(SELECT %1 %2)")
                .arg(roundedSumSql(QStringLiteral("%1 * l.Meghdar / 100000.0").arg(grams)),
                     movementRows(db, s, joins, match)),
            version.params + QVariantList{k.transactionKind, s.from, s.to}};
}

Fragment stockAtContractorSql(const db::Database &db, const StockScope &s)
{
    const std::pair<Fragment, char> parts[] = {
        {openingStockSql(db, s), '+'},
        {movementSql(db, Movement::MaterialsInTrust, s), '+'},
        {movementSql(db, Movement::MaterialsReturned, s), '-'},
        {materialInProductsSql(db, Movement::ProductsToRecycle, Measure::Weighed, s), '+'},
        {materialInProductsSql(db, Movement::ProductsReturned, Measure::Weighed, s), '+'},
        {materialInProductsSql(db, Movement::ProductsReceived, Measure::Weighed, s), '-'},
    };
    Fragment sum;
    for (const auto &[f, sign] : parts) {
        sum.text += sum.text.isEmpty() ? f.text : QStringLiteral(" %1 %2").arg(QChar::fromLatin1(sign), f.text);
        sum.params << f.params;
    }
    sum.text = u'(' + sum.text + u')';
    return sum;
}

} // namespace contractors
