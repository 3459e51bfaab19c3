/*
 * Works out how much raw material a period's plan needs and builds the report queries that list
 * plans, needs, mould capacity and materials. The query functions run nothing: they return a
 * db::ReportQuery whose conditions come from the shared helpers for kind, code range and period.
 * The material lists take two steps: fillMaterialNeed computes one row per plan row and structure
 * line into a temporary table, then materialNeedQuery or needReportQuery joins that table back to
 * the plan. Both steps must be given the same table name and PlanSource, and the fill must cover
 * the period that is listed. The caller takes the name from newMaterialTable and gives the table
 * up with dropMaterialTable.
 */
#include "structures/AllocationQueries.h"

#include "db/BulkInsert.h"
#include "db/Database.h"
#include "db/StockAndNeed.h"
#include "structures/MouldAllocation.h"
#include "structures/VersionInForce.h"

#include <QHash>
#include <atomic>

namespace structures::allocation {

namespace {

// The result of the parse is taken without a check, so only literals known to be valid keys belong
// here, not typed text.
QVariant kv(QStringView text)
{
    return QVariant::fromValue(Key::parse(text).value());
}

// Both leaves the switch and returns the two keys together. Callers make one placeholder per key,
// so the list may grow without a change to their SQL.
QVariantList kinds(GoodsKind kind)
{
    switch (kind) {
    case GoodsKind::Bottle: return {kv(u"7.101")};
    case GoodsKind::Cap: return {kv(u"8.101")};
    case GoodsKind::Both: break;
    }
    return {kv(u"7.101"), kv(u"8.101")};
}

// Each bound is inclusive and optional; with neither, no condition is added. The column name is
// pasted into the SQL and must come from the code, while the bounds travel as parameters.
void range(db::ReportQuery &q, const QString &column, const CodeRange &r)
{
    if (r.from)
        q.where(column + QStringLiteral(" >= ?"), {*r.from});
    if (r.to)
        q.where(column + QStringLiteral(" <= ?"), {*r.to});
}

// The alias carries its own dot ("T1.") or is empty. A period lies within one year, so a span
// across a year's end cannot be asked for in one query.
void period(db::ReportQuery &q, const QString &alias, const Period &p)
{
    q.where(alias + QStringLiteral("PPYear = ?"), {p.year});
    q.between(alias + QStringLiteral("Mah"), p.fromMonth, p.toMonth);
}

// The kind is tested in a subquery, not a join, so it adds no columns or rows that a grouped query
// would have to allow for. For Both the text becomes IN (?, ?) with two parameters.
void goodsOfKind(db::ReportQuery &q, const QString &column, GoodsKind kind)
{
    const QVariantList keys = kinds(kind);
    q.where(QStringLiteral("%1 IN (SELECT KalaSN FROM vw_aKala WHERE NoeKalaID IN (%2))")
                .arg(column, QStringList(keys.size(), QStringLiteral("?")).join(QStringLiteral(", "))),
            keys);
}

// Goes together with quantityColumn: both must be asked with the same source, as the column named
// there is read from the table named here.
QString planTable(PlanSource source)
{
    return source == PlanSource::Allocated ? kPlanTable : QStringLiteral("vw_pNiazFromProductPlanning");
}

QString quantityColumn(PlanSource source)
{
    return source == PlanSource::Allocated ? QStringLiteral("TakhsisKala") : QStringLiteral("Niaz");
}

// quantity x percent x grams / 100000, rounded to the whole kilogram once.
Decimal kilograms(Decimal quantity, Decimal percent, Decimal grams)
{
    // The divisor joins 100 for the percentage and 1000 for grams to kilograms: 20000 pieces x 60
    // percent x 300 grams / 100000 = 3600 kg. Rounding only at the end keeps small shares: 1000 x
    // 2.5 x 30 / 100000 = 0.75 becomes 1. A product too large ends in DecimalOverflow, which
    // fillMaterialNeed catches.
    return Decimal::mulDiv(quantity * percent, grams, Decimal(100000), 0);
}

} // namespace

// The order is the month number: monthNumber counts positions in this list.
QStringList monthNames()
{
    return {QStringLiteral("فروردين"), QStringLiteral("ارديبهشت"), QStringLiteral("خرداد"), QStringLiteral("تير"),
            QStringLiteral("مرداد"),   QStringLiteral("شهريور"),   QStringLiteral("مهر"),   QStringLiteral("آبان"),
            QStringLiteral("آذر"),     QStringLiteral("دي"),       QStringLiteral("بهمن"),  QStringLiteral("اسفند")};
}

int monthNumber(const QString &text)
{
    // A text not in the list gives indexOf -1 and so 0, which is no month. The match is exact, so
    // the spelling must be that of monthNames.
    return int(monthNames().indexOf(text)) + 1;
}

// Runs one year past the current one so that next year can be planned: 1403 gives 1350 to 1404. A
// current year before 1349 gives an empty list.
QList<int> planYears(int currentYear)
{
    QList<int> years;
    for (int y = 1350; y <= currentYear + 1; ++y)
        years << y;
    return years;
}

db::ReportQuery planListQuery(const Period &p, GoodsKind kind, const CodeRange &goods)
{
    db::ReportQuery q;
    q.select = QStringLiteral("PPYear, Mah, KalaSN, KalaCode, KalaDsc, Niaz, Vahed");
    q.from = QStringLiteral("vw_pNiazFromProductPlanning");
    q.orderBy = QStringLiteral("PPYear, Mah, KalaCode");
    goodsOfKind(q, QStringLiteral("KalaSN"), kind);
    range(q, QStringLiteral("KalaCode"), goods);
    period(q, QString(), p);
    return q;
}

// PerMonth lists the stored rows; the other split adds up the chosen months, so Mah leaves the
// select and the grouping but still filters through period. The difference is need less
// allocation: 500 needed and 320 allocated give 180, and an allocation above the need gives a
// negative figure.
db::ReportQuery planNeedQuery(Split split, const Period &p, GoodsKind kind, const CodeRange &goods)
{
    db::ReportQuery q;
    q.from = kPlanTable;
    if (split == Split::PerMonth) {
        q.select = QStringLiteral("PPYear, Mah, KalaSN, KalaCode, KalaDsc, Niaz, Vahed, TakhsisKala,"
                                  " ROUND(Niaz - TakhsisKala, 4) AS DiffTakhsis");
        q.orderBy = QStringLiteral("PPYear, Mah, KalaCode");
    } else {
        q.select = QStringLiteral(
            "PPYear, KalaSN, KalaCode, KalaDsc, SUM(Niaz) AS Niaz, Vahed, SUM(TakhsisKala) AS TakhsisKala,"
            " ROUND(SUM(Niaz) - SUM(TakhsisKala), 4) AS DiffTakhsis");
        // Every selected column that is not summed must stand here. Goods that appear with two
        // units get two rows, so amounts in different units are not added together.
        q.groupBy = QStringLiteral("PPYear, KalaSN, KalaCode, KalaDsc, Vahed");
        q.orderBy = QStringLiteral("PPYear, KalaCode");
    }
    goodsOfKind(q, QStringLiteral("KalaSN"), kind);
    range(q, QStringLiteral("KalaCode"), goods);
    period(q, QString(), p);
    return q;
}

// Built like planNeedQuery, with capacity less allocation as the difference, but without a goods
// kind: only the mould number and the period narrow it.
db::ReportQuery mouldCapacityQuery(Split split, const Period &p, const CodeRange &moulds)
{
    db::ReportQuery q;
    q.from = kMouldTable;
    if (split == Split::PerMonth) {
        q.select = QStringLiteral("PPYear, Mah, GhalebSN, GhalebNO, Sharh, ZarfiatGhaleb, TakhsisGhaleb,"
                                  " ROUND(ZarfiatGhaleb - TakhsisGhaleb, 4) AS DiffTakhsisGhaleb");
        q.orderBy = QStringLiteral("PPYear, Mah, GhalebNO");
    } else {
        q.select = QStringLiteral("PPYear, GhalebSN, GhalebNO, Sharh, SUM(ZarfiatGhaleb) AS ZarfiatGhaleb,"
                                  " SUM(TakhsisGhaleb) AS TakhsisGhaleb,"
                                  " ROUND(SUM(ZarfiatGhaleb) - SUM(TakhsisGhaleb), 4) AS DiffTakhsisGhaleb");
        q.groupBy = QStringLiteral("PPYear, GhalebSN, GhalebNO, Sharh");
        q.orderBy = QStringLiteral("PPYear, GhalebNO");
    }
    range(q, QStringLiteral("GhalebNO"), moulds);
    period(q, QString(), p);
    return q;
}

QString newMaterialTable()
{
    // The counter is atomic and raised before use, so no two calls in one run share a name, even
    // from different threads; the first is Z_tmp_Mavad1. Temporary tables belong to their
    // connection, so another process using the same name does not collide.
    static std::atomic<int> serial{0};
    return QStringLiteral("Z_tmp_Mavad%1").arg(++serial);
}

// IF EXISTS lets a name be given up that was never filled. Any list still reading the table has to
// be finished first, for the reason given in fillMaterialNeed.
void dropMaterialTable(db::Database &db, const QString &table)
{
    db.exec(QStringLiteral("DROP TABLE IF EXISTS %1").arg(table));
}

void fillMaterialNeed(db::Database &db, const QString &table, const Period &p, PlanSource source)
{
    // Written for the user: each statement is put to its table's declaration.
    const db::Database::ProgramWrite program(db);
    // Emptying and refilling belong to one transaction: commit comes only after all rows are
    // computed and inserted, and an overflow leaves by exception before it.
    db::Transaction tx(db);
    // Made once, emptied for every later fill: the list on screen may still
    // be reading it, and an engine drops no table a statement of its
    // connection is reading (SQLite: "database table is locked").
    db.exec(QStringLiteral("CREATE TEMP TABLE IF NOT EXISTS %1 (PPYear INTEGER, Mah INTEGER, KalaSN NUMERIC(19,4),"
                           " SakhtarSN NUMERIC(19,4), Noskheh INTEGER, Vazn NUMERIC(19,4), Taghrib NUMERIC(19,4),"
                           " SakhtarHaSN NUMERIC(19,4), AvaliehKalaID NUMERIC(19,4), Meghdar NUMERIC(19,4),"
                           " NiazMavad NUMERIC(19,4) NOT NULL, TaghribNiazMavad NUMERIC(19,4) NOT NULL)")
                .arg(table));
    db.exec(QStringLiteral("DELETE FROM %1").arg(table));
    // The version in force on the first day of each plan row's month.
    const QString firstDay = QStringLiteral("(CAST(t.PPYear AS VARCHAR(4)) || CASE WHEN t.Mah < 10 THEN '0' ELSE '' END"
                                            " || CAST(t.Mah AS VARCHAR(2)) || '01')");
    // Year 1403 and month 7 give '14030701'; the CASE supplies the zero that keeps the date at
    // eight characters.
    const Fragment version =
        versionInForceSql(db, Operand::column(QStringLiteral("t.KalaSN")), Operand::column(firstDay));
    // The version's parameters come first because its fragment stands in the select list, ahead of
    // the WHERE placeholders, and placeholders are filled by position. Goods of every kind are
    // read here; materialNeedQuery narrows them later.
    const db::RecordSet plan = db.query(
        QStringLiteral("SELECT t.PPYear, t.Mah, t.KalaSN, t.KalaCode, t.%1 AS Quantity, %2 AS SakhtarSN FROM %3 t"
                       " WHERE t.PPYear = ? AND t.Mah BETWEEN ? AND ?")
            .arg(quantityColumn(source), version.text, planTable(source)),
        version.params + QVariantList{p.year, p.fromMonth, p.toMonth});

    struct Line {
        QVariant key, material;
        Decimal meghdar;
    };
    // One structure version with its material lines. The two weights stay optional because either
    // may be null in the table.
    struct Version {
        QVariant noskheh;
        std::optional<Decimal> vazn, taghrib;
        QList<Line> lines;
    };
    // All versions are loaded once and looked up by key, instead of one query for each plan row.
    // The LEFT JOIN keeps versions that have no lines.
    QHash<Key, Version> versions;
    const db::RecordSet vs = db.query(QStringLiteral("SELECT s.SakhtarSN, s.Noskheh, s.Vazn, s.Taghrib, h.SakhtarHaSN,"
                                                     " h.AvaliehKalaID, h.Meghdar FROM tSakhtar s"
                                                     " LEFT JOIN tSakhtarHa h ON h.SakhtarID = s.SakhtarSN"
                                                     " ORDER BY s.SakhtarSN, h.SakhtarHaSN"));
    for (int i = 0; i < vs.rowCount(); ++i) {
        // The first row of a version creates its entry and later rows find it again, so the header
        // fields are merely set to the same values while the lines accumulate.
        Version &v = versions[vs.key(i, u"SakhtarSN")];
        v.noskheh = vs.value(i, u"Noskheh");
        v.vazn = Decimal::fromVariant(vs.value(i, u"Vazn"));
        v.taghrib = Decimal::fromVariant(vs.value(i, u"Taghrib"));
        // A null line key is the LEFT JOIN's row for a version without lines; it must not become a
        // material.
        if (!vs.value(i, u"SakhtarHaSN").isNull())
            v.lines.append({vs.value(i, u"SakhtarHaSN"), vs.value(i, u"AvaliehKalaID"), vs.decimal(i, u"Meghdar")});
    }

    QList<QVariantList> rows;
    const QVariant none;
    for (int i = 0; i < plan.rowCount(); ++i) {
        const QVariantList head{plan.value(i, u"PPYear"), plan.value(i, u"Mah"), plan.value(i, u"KalaSN")};
        const auto key = Key::fromVariant(plan.value(i, u"SakhtarSN"));
        const auto it = key ? versions.constFind(*key) : versions.constEnd();
        // Goods without a version in force, or whose version has no lines, still get one row with
        // no material and zero need. Without it the INNER JOIN in materialNeedQuery would drop
        // them from the lists. The two needs are 0, not null, because their columns are NOT NULL.
        if (it == versions.constEnd() || it->lines.isEmpty()) {
            rows.append(head
                        + QVariantList{key ? QVariant::fromValue(*key) : none,
                                       it == versions.constEnd() ? none : it->noskheh, none, none, none, none, none, 0,
                                       0});
            continue;
        }
        try {
            const Decimal quantity = plan.decimal(i, u"Quantity");
            // A missing weight counts as zero, so the need computed from it is zero too.
            const Decimal vazn = it->vazn.value_or(Decimal()), taghrib = it->taghrib.value_or(Decimal());
            // One row per material line, each rounded by itself: 20000 pieces of 300 grams with
            // lines of 60 and 40 percent give 3600 and 2400 kg. The summed lists add these rounded
            // figures.
            for (const Line &l : it->lines)
                rows.append(head
                            + QVariantList{QVariant::fromValue(*key), it->noskheh, QVariant::fromValue(vazn),
                                           QVariant::fromValue(taghrib), l.key, l.material,
                                           QVariant::fromValue(l.meghdar),
                                           QVariant::fromValue(kilograms(quantity, l.meghdar, vazn)),
                                           QVariant::fromValue(kilograms(quantity, l.meghdar, taghrib))});
        } catch (const DecimalOverflow &) {
            // Figures no computation can hold: the goods and month are named.
            throw db::DbError(QStringLiteral("نياز مواد كالاي %1 در ماه %2/%3 بيش از اندازه بزرگ است؛ مقدار آن يا وزن"
                                             " و درصدهاي ساختار آن را بررسي كنيد")
                                  .arg(plan.text(i, u"KalaCode"))
                                  .arg(plan.integer(i, u"PPYear"))
                                  .arg(plan.integer(i, u"Mah"), 2, 10, QLatin1Char('0')));
        }
    }
    // The names must keep the order in which the value lists above are built: three from head,
    // then nine.
    db::bulkInsert(db, table,
                   {QStringLiteral("PPYear"), QStringLiteral("Mah"), QStringLiteral("KalaSN"),
                    QStringLiteral("SakhtarSN"), QStringLiteral("Noskheh"), QStringLiteral("Vazn"),
                    QStringLiteral("Taghrib"), QStringLiteral("SakhtarHaSN"), QStringLiteral("AvaliehKalaID"),
                    QStringLiteral("Meghdar"), QStringLiteral("NiazMavad"), QStringLiteral("TaghribNiazMavad")},
                   rows);
    tx.commit();
}

db::ReportQuery materialNeedQuery(const QString &table, MaterialMode mode, const Period &p, GoodsKind kind,
                                  const CodeRange &goods, const CodeRange &materials, PlanSource source)
{
    // The allocation lists the need beside what the moulds take on.
    const bool allocated = source == PlanSource::Allocated;
    // TakhsisKala is selected only for the allocated source, the one whose quantity is read from
    // that column.
    const QString taken = allocated ? QStringLiteral(" T1.TakhsisKala,") : QString();
    const QString takenSum = allocated ? QStringLiteral(" SUM(T1.TakhsisKala) AS TakhsisKala,") : QString();
    db::ReportQuery q;
    // Each plan row repeats once per material line. The material's own goods row is joined with
    // LEFT JOIN so that rows without a material remain.
    q.from = QStringLiteral("%1 T1 INNER JOIN vw_aKala m ON m.KalaSN = T1.KalaSN"
                            " INNER JOIN %2 n ON n.PPYear = T1.PPYear AND n.Mah = T1.Mah AND n.KalaSN = T1.KalaSN"
                            " LEFT JOIN vw_aKala d ON d.KalaSN = n.AvaliehKalaID")
                 .arg(planTable(source), table);
    const QString structure = QStringLiteral(
        "n.Noskheh, COALESCE(n.Vazn, 0) AS Vazn, COALESCE(n.Taghrib, 0) AS Taghrib, d.KalaCode AS KalaCodeDet,"
        " d.Dsc AS KalaNameDet, COALESCE(n.Meghdar, 0) AS Meghdar");
    // Used both in the select and in the GoodsSummed grouping, so it may hold plain columns only,
    // no aliases or expressions.
    const QString keys = QStringLiteral("m.NoeKalaID, T1.KalaSN, n.SakhtarSN, n.SakhtarHaSN, n.AvaliehKalaID");
    switch (mode) {
    case MaterialMode::GoodsPerMonth:
        q.select = QStringLiteral("T1.PPYear, T1.Mah, T1.KalaCode, T1.KalaDsc AS KalaName, T1.Niaz,%1 %2,"
                                  " n.NiazMavad, n.TaghribNiazMavad, %3")
                       .arg(taken, structure, keys);
        // SQLite sorts nulls first and PostgreSQL last by default; NULLS LAST gives both the same
        // order, with rows lacking a material at the end.
        q.orderBy = QStringLiteral("T1.PPYear, T1.Mah, T1.KalaCode, d.KalaCode NULLS LAST");
        break;
    // The grouping holds the version and its line, so goods whose version changes within the
    // period show separate rows for each version. Niaz is not multiplied by the number of lines:
    // months of 100 and 150 under one version with three lines give three rows, each showing 250.
    case MaterialMode::GoodsSummed:
        q.select = QStringLiteral("T1.PPYear, T1.KalaCode, T1.KalaDsc AS KalaName, SUM(T1.Niaz) AS Niaz,%1"
                                  " %2, SUM(n.NiazMavad) AS NiazMavad, SUM(n.TaghribNiazMavad) AS TaghribNiazMavad, %3")
                       .arg(takenSum, structure, keys);
        q.groupBy =
            QStringLiteral("T1.PPYear, T1.KalaCode, T1.KalaDsc, n.Noskheh, n.Vazn, n.Taghrib, d.KalaCode, d.Dsc,"
                           " n.Meghdar, %1")
                .arg(keys);
        q.orderBy = QStringLiteral("T1.PPYear, T1.KalaCode, n.Noskheh NULLS LAST, d.KalaCode NULLS LAST");
        break;
    // Goods disappear into the sums here. Those without a structure gather in one row per month
    // with an empty material and zero need.
    case MaterialMode::MaterialPerMonth:
        q.select = QStringLiteral(
            "T1.PPYear, T1.Mah, d.KalaCode AS KalaCodeDet, d.Dsc AS KalaNameDet,"
            " SUM(n.NiazMavad) AS NiazMavad, SUM(n.TaghribNiazMavad) AS TaghribNiazMavad, n.AvaliehKalaID");
        q.groupBy = QStringLiteral("T1.PPYear, T1.Mah, d.KalaCode, d.Dsc, n.AvaliehKalaID");
        q.orderBy = QStringLiteral("T1.PPYear, T1.Mah, d.KalaCode NULLS LAST");
        break;
    case MaterialMode::MaterialSummed:
        q.select = QStringLiteral(
            "T1.PPYear, d.KalaCode AS KalaCodeDet, d.Dsc AS KalaNameDet,"
            " SUM(n.NiazMavad) AS NiazMavad, SUM(n.TaghribNiazMavad) AS TaghribNiazMavad, n.AvaliehKalaID");
        q.groupBy = QStringLiteral("T1.PPYear, d.KalaCode, d.Dsc, n.AvaliehKalaID");
        q.orderBy = QStringLiteral("T1.PPYear, d.KalaCode NULLS LAST");
        break;
    }
    const QVariantList kindKeys = kinds(kind);
    q.where(QStringLiteral("m.NoeKalaID IN (%1)")
                .arg(QStringList(kindKeys.size(), QStringLiteral("?")).join(QStringLiteral(", "))),
            kindKeys);
    range(q, QStringLiteral("m.KalaCode"), goods);
    // A bound on the material also removes rows without one, since a comparison with a null code
    // is not true.
    range(q, QStringLiteral("d.KalaCode"), materials);
    // The prefix is required: the need table has PPYear and Mah as well, and bare names would be
    // ambiguous.
    period(q, QStringLiteral("T1."), p);
    return q;
}

// Reads the production plan in every mode, so the table must have been filled with
// PlanSource::ProductionPlan. Stock is added only in the two goods modes; the material modes group
// without T1.KalaSN, on which the goods' stock depends.
db::ReportQuery needReportQuery(const db::Database &db, const QString &table, MaterialMode mode, const Period &period,
                                GoodsKind kind, const CodeRange &goods, const CodeRange &materials, const QString &date)
{
    db::ReportQuery q = materialNeedQuery(table, mode, period, kind, goods, materials, PlanSource::ProductionPlan);
    if (mode == MaterialMode::GoodsPerMonth || mode == MaterialMode::GoodsSummed) {
        using db::stock::Documents;
        const db::stock::Fragment goodsStock =
            db::stockneed::mojoodiAnbarVaziyat(db, date, QStringLiteral("T1.KalaSN"), Documents::FinalOnly);
        const db::stock::Fragment materialStock =
            db::stockneed::mojoodiAnbarVaziyat(db, date, QStringLiteral("n.AvaliehKalaID"), Documents::FinalOnly);
        // Both stock expressions hang on T1.KalaSN and n.AvaliehKalaID, which GoodsSummed has in
        // its grouping through keys; taking either out there would break this select. Each text is
        // handed over with its own parameters so that they stay in step.
        q.selectAlso(QStringLiteral("COALESCE(%1, 0) AS Mojoodi").arg(goodsStock.text), goodsStock.params);
        // A row without a material shows an empty stock rather than 0, which would read as a
        // material that has run out.
        q.selectAlso(
            QStringLiteral("CASE WHEN n.AvaliehKalaID IS NULL THEN NULL ELSE COALESCE(%1, 0) END AS MojoodiMavad")
                .arg(materialStock.text),
            materialStock.params);
    }
    return q;
}

} // namespace structures::allocation
