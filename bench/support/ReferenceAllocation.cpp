/*
 * Fills the plan, mould and mould-month tables, then walks the mould months in order of mould,
 * year and month and lets each take its part of what earlier ones left of the goods' need. The
 * taken amounts per plan row link the steps: a month's need is read against them and its shares
 * are added back, so the order of the walk decides the result. The work tables are made before the
 * walk and dropped after it, and everything is committed together at the end.
 */
#include "support/ReferenceAllocation.h"

#include "db/Bind.h"
#include "db/Database.h"
#include "db/Key.h"
#include "structures/MouldAllocation.h"

namespace bench {

using db::dv;
using db::kv;

void referenceAllocation(db::Database &db)
{
    using namespace structures::allocation;
    const QString t1p = kPlanRows, t1a = kPlanTaken, t3 = kMouldTable, t3g = kMoulds, t3m = kMouldMonths,
                  t4 = QStringLiteral("Z_tmp_T4"), t5 = QStringLiteral("Z_tmp_T5");
    db::Transaction tx(db);
    // The calculation's tables stay made on a connection: their indexes too.
    createTables(db);
    db.exec(planRowsStatement(PlanRead::None));
    // Each plan row gets a taken row of 0 under the same RowNo. The UPDATE at the end of each step
    // only adds to such a row and never makes one.
    db.exec(QStringLiteral("INSERT INTO %1 (RowNo, TakhsisKala) SELECT RowNo, 0 FROM %2").arg(t1a, t1p));
    int row = 0;
    Key last;
    for (const MouldMonth &m : mouldMonths(db)) {
        // A new mould starts where the key changes, so the months of one mould must come together.
        // Months of moulds A, A, B give mould rows 1 and 2, and month rows that point to 1, 1 and
        // 2. The test for row 0 lets the first mould in even if its key equals the default one.
        if (row == 0 || m.mould != last) {
            db.exec(QStringLiteral("INSERT INTO %1 (MouldRow, GhalebSN, GhalebNO, Sharh) VALUES (?, ?, ?, ?)").arg(t3g),
                    {++row, kv(m.mould), m.number ? QVariant(*m.number) : QVariant(), m.description});
            last = m.mould;
        }
        // A missing capacity is stored as NULL, not as 0: the walk skips NULL but still handles a
        // capacity of 0.
        db.exec(QStringLiteral(
                    "INSERT INTO %1 (MouldRow, PPYear, Mah, ZarfiatGhaleb, TakhsisGhaleb) VALUES (?, ?, ?, ?, 0)")
                    .arg(t3m),
                {row, m.year, m.month, m.capacity ? dv(*m.capacity) : QVariant()});
    }
    // This index serves both the join that finds a goods' plan row by goods, year and month, and
    // the subquery that finds its RowNo for the update.
    db.exec(QStringLiteral("CREATE INDEX IF NOT EXISTS ix_%1 ON %1 (KalaSN, PPYear, Mah)").arg(t1p));
    db.exec(QStringLiteral("CREATE INDEX IF NOT EXISTS ix_%1 ON %1 (RowNo)").arg(t1a));
    db.exec(QStringLiteral("CREATE INDEX IF NOT EXISTS ix_%1 ON %1 (MouldRow, PPYear, Mah)").arg(t3m));
    db.exec(QStringLiteral("CREATE INDEX IF NOT EXISTS ix_%1 ON %1 (MouldRow)").arg(t3g));
    // The moulds' goods, each pair once, looked up by mould for every month.
    db.exec(QStringLiteral("DROP TABLE IF EXISTS %1").arg(t5));
    // DISTINCT matters for the result too: a pair held twice would write the goods twice in a step
    // and count its need twice in the sum.
    db.exec(QStringLiteral("CREATE TEMP TABLE %1 AS SELECT DISTINCT GhalebID, KalaID FROM tTolidateGhaleb").arg(t5));
    db.exec(QStringLiteral("CREATE INDEX ix_%1 ON %1 (GhalebID)").arg(t5));
    // PostgreSQL keeps no statistics of a temporary table until asked: without
    // them every statement below hashed the whole taken table.
    if (db.engine() == db::Engine::PostgreSQL)
        for (const QString &t : {t1p, t1a, t3g, t3m, t5})
            db.exec(QStringLiteral("ANALYZE %1").arg(t));
    // The goods of each mould month are written under the month's step and
    // never deleted: rows deleted in the open transaction stay in the table
    // on PostgreSQL, and every later scan of it would read them again.
    db.exec(QStringLiteral("DROP TABLE IF EXISTS %1").arg(t4));
    db.exec(QStringLiteral("CREATE TEMP TABLE %1 (Step INTEGER NOT NULL, GhalebSN NUMERIC(19,4), GhalebNO BIGINT,"
                           " Sharh VARCHAR(300), PPYear INTEGER, Mah INTEGER, KalaSN NUMERIC(19,4), KalaCode BIGINT,"
                           " KalaDsc VARCHAR(200), ZarfiatGhaleb NUMERIC(19,4), Niaz NUMERIC(19,4))")
                .arg(t4));
    db.exec(QStringLiteral("CREATE INDEX ix_%1 ON %1 (Step)").arg(t4));

    const db::RecordSet months =
        db.query(QStringLiteral("SELECT MouldRow, GhalebSN, PPYear, Mah, ZarfiatGhaleb, TakhsisGhaleb FROM %1"
                                " ORDER BY GhalebSN, PPYear, Mah")
                     .arg(t3));
    // The loop index is also the Step that marks this month's rows in the work table. A goods'
    // need there is the planned need less what is taken so far: 100 planned and 30 taken leaves
    // 70, while 100 and 120 leaves 0. Goods without a plan row come in with a need of 0.
    for (int i = 0; i < months.rowCount(); ++i) {
        const QVariant year = months.value(i, u"PPYear"), month = months.value(i, u"Mah"),
                       mouldRow = months.value(i, u"MouldRow");
        const auto capacity = Decimal::fromVariant(months.value(i, u"ZarfiatGhaleb"));
        if (!capacity || capacity->isNegative())
            continue; // no capacity, one too large, or a negative one: skipped
        // A need below zero counts as 0.
        db.exec(
            QStringLiteral(
                "INSERT INTO %1 (Step, GhalebSN, GhalebNO, Sharh, PPYear, Mah, KalaSN, KalaCode, KalaDsc,"
                " ZarfiatGhaleb, Niaz) SELECT ?, g.GhalebSN, g.GhalebNO, g.Sharh, m.PPYear, m.Mah, t.KalaID, k.KalaCode, k.Dsc,"
                " m.ZarfiatGhaleb, CASE WHEN COALESCE(p.Niaz, 0) - COALESCE(a.TakhsisKala, 0) < 0 THEN 0"
                " ELSE COALESCE(p.Niaz, 0) - COALESCE(a.TakhsisKala, 0) END"
                " FROM %2 m INNER JOIN %3 g ON g.MouldRow = m.MouldRow"
                " INNER JOIN %4 t ON t.GhalebID = g.GhalebSN"
                " INNER JOIN vw_aKala k ON k.KalaSN = t.KalaID"
                " LEFT JOIN %5 p ON p.PPYear = m.PPYear AND p.Mah = m.Mah AND p.KalaSN = t.KalaID"
                " LEFT JOIN %6 a ON a.RowNo = p.RowNo"
                " WHERE m.MouldRow = ? AND m.PPYear = ? AND m.Mah = ?")
                .arg(t4, t3m, t3g, t5, t1p, t1a),
            {i, mouldRow, year, month});
        // The rows of one step share mould, year and month, so the grouping gives one row at most.
        // It also gives none when the step has no goods, where a plain SUM would still return a
        // row holding NULL.
        const db::RecordSet sum = db.query(QStringLiteral("SELECT GhalebSN, PPYear, Mah, SUM(Niaz) AS SumNiaz FROM %1"
                                                          " WHERE Step = ? GROUP BY GhalebSN, PPYear, Mah")
                                               .arg(t4),
                                           {i});
        if (sum.isEmpty())
            continue; // no goods in the goods list: skipped
        const Decimal total = sum.decimal(0, u"SumNiaz");
        // The amount already taken comes from the set read before the loop, so the update of this
        // month just below does not change it.
        const Decimal free = *capacity - months.decimal(i, u"TakhsisGhaleb");
        db.exec(
            QStringLiteral("UPDATE %1 SET TakhsisGhaleb = ? WHERE MouldRow = ? AND PPYear = ? AND Mah = ?").arg(t3m),
            {qlonglong(taken(*capacity, total).wholePart()), mouldRow, year, month});
        const db::RecordSet goods =
            db.query(QStringLiteral("SELECT KalaSN, Niaz FROM %1 WHERE Step = ? ORDER BY KalaSN").arg(t4), {i});
        // Need, free capacity and total stay as they were read for the whole inner loop. The
        // updates here are first seen by the next mould month that makes the same goods. For goods
        // without a plan row the subquery finds no RowNo and nothing is updated.
        for (int g = 0; g < goods.rowCount(); ++g)
            db.exec(QStringLiteral("UPDATE %1 SET TakhsisKala = TakhsisKala + ? WHERE RowNo ="
                                   " (SELECT RowNo FROM %2 WHERE PPYear = ? AND Mah = ? AND KalaSN = ?)")
                        .arg(t1a, t1p),
                    {qlonglong(share(goods.decimal(g, u"Niaz"), free, total).wholePart()), year, month,
                     goods.value(g, u"KalaSN")});
    }
    // Temporary tables outlive the transaction and stay on the connection, so both are dropped by
    // hand.
    db.exec(QStringLiteral("DROP TABLE IF EXISTS %1").arg(t4));
    db.exec(QStringLiteral("DROP TABLE IF EXISTS %1").arg(t5));
    tx.commit();
}

} // namespace bench
