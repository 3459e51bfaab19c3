/*
 * Holds the result lists of the mould allocation and the material need against the stored plan and
 * structures, and the summed lists against their own monthly rows. Each check goes through the
 * years found in the plan results, gathers the differences of all of them and returns an empty
 * string when there are none. keepPlanOfCalculation must have run on the same connection before
 * the plan need is checked, because that check reads the temporary copy of the plan it makes. The
 * material checks fill a working table for the year first and then query it.
 */
#include "support/reads/StructureReads.h"

#include "db/Database.h"
#include "db/ReportQuery.h"
#include "structures/AllocationQueries.h"
#include "structures/MouldAllocation.h"

#include <QHash>
#include <QStringList>

namespace testsupport {

namespace {

namespace sa = structures::allocation;

// The working table's name, given both to fillMaterialNeed and to materialNeedQuery; the two must
// agree or the query reads another table than the one filled.
const QString kMaterial = QStringLiteral("Z_tmp_MavadRead");
// The plan the last calculation read.
const QString kCalculatedPlan = QStringLiteral("Z_tmp_PlanRead");

db::RecordSet programRows(db::Database &db, const db::ReportQuery &q)
{
    return db.query(q.sql(), q.params());
}

// The years of the plan the results cover.
QList<int> planYears(db::Database &db)
{
    // The years come from the result table, not from the plan copy. Without results the list is
    // empty and the checks that loop over it report nothing.
    QList<int> years;
    const db::RecordSet rs =
        db.query(QStringLiteral("SELECT DISTINCT PPYear FROM %1 ORDER BY PPYear").arg(sa::kPlanTable));
    for (int r = 0; r < rs.rowCount(); ++r)
        years << int(rs.integer(r, u"PPYear"));
    return years;
}

// The plan need per month from the production plan as the calculation read
// it: every bottle and cap of the plan in the year, its need, what the moulds took on of it
// and what remains.
QString planNeedDifferences(db::Database &db)
{
    QStringList out;
    for (const int year : planYears(db)) {
        // Starts from the plan copy and joins the results with a LEFT JOIN, so goods the moulds
        // took nothing of are still expected: a need of 100 with no result row gives 0 taken and
        // 100 remaining, with 30 taken it gives 70. In the text %2 stands before %1, but the
        // arguments go by number: the result table first, the copy second.
        const db::RecordSet oracle = db.query(
            QStringLiteral("SELECT p.PPYear, p.Mah, p.KalaSN, p.Niaz, COALESCE(t.TakhsisKala, 0) AS TakhsisKala,"
                           " p.Niaz - COALESCE(t.TakhsisKala, 0) AS DiffTakhsis FROM %2 p"
                           " INNER JOIN vw_aKala k ON k.KalaSN = p.KalaSN LEFT JOIN %1 t ON t.PPYear = p.PPYear"
                           " AND t.Mah = p.Mah AND t.KalaSN = p.KalaSN"
                           " WHERE p.PPYear = ? AND k.NoeKalaID IN (7.101, 8.101)")
                .arg(sa::kPlanTable, kCalculatedPlan),
            {year});
        const QString d = rowsAgainstOracle(
            programRows(db, sa::planNeedQuery(sa::Split::PerMonth, {year, 1, 12}, sa::GoodsKind::Both, {})), oracle,
            {QStringLiteral("PPYear"), QStringLiteral("Mah"), QStringLiteral("KalaSN"), QStringLiteral("Niaz"),
             QStringLiteral("TakhsisKala"), QStringLiteral("DiffTakhsis")});
        // A difference is noted and the loop goes on, so one run shows every year that differs.
        if (!d.isEmpty())
            out << QStringLiteral("plan need %1:\n%2").arg(year).arg(d);
    }
    return out.join(u'\n');
}

// The rows of a summed list against its monthly rows summed by `keys`.
QString summedAgainstMonths(const db::RecordSet &summed, const db::RecordSet &months, const QStringList &keys,
                            const QStringList &figures, const QString &list)
{
    // Used for both lists, so a group has the same text key on either side. The key columns must
    // therefore exist in both.
    const auto keyOf = [&](const db::RecordSet &rs, int r) {
        QStringList parts;
        for (const QString &k : keys)
            parts << rs.text(r, k);
        return parts.join(u'|');
    };
    QHash<QString, QList<Decimal>> sums;
    for (int r = 0; r < months.rowCount(); ++r) {
        QList<Decimal> &s = sums[keyOf(months, r)];
        // A new group needs one entry per figure before the loop below adds to it by index.
        if (s.isEmpty())
            s = QList<Decimal>(figures.size());
        for (qsizetype f = 0; f < figures.size(); ++f)
            s[f] += Decimal::fromVariantOrZero(months.value(r, figures.at(f)));
    }
    QStringList out;
    // The loop further down goes over the summed rows only, so a group of months that has no
    // summed row shows up only through this count. Too many summed rows mean that some share a
    // group, and those are written out with all their columns to show what sets them apart.
    if (summed.rowCount() != sums.size()) {
        out << QStringLiteral("%1: %2 summed rows for %3 groups of months")
                   .arg(list)
                   .arg(summed.rowCount())
                   .arg(sums.size());
        // The summed rows that share one group, whole.
        QHash<QString, QList<int>> rowsOf;
        for (int r = 0; r < summed.rowCount(); ++r)
            rowsOf[keyOf(summed, r)] << r;
        for (auto it = rowsOf.cbegin(); it != rowsOf.cend(); ++it) {
            if (it->size() < 2)
                continue;
            for (const int r : *it) {
                QStringList values;
                for (int c = 0; c < summed.columnCount(); ++c)
                    values << QStringLiteral("%1=%2").arg(summed.columns().at(c), summed.value(r, c).toString());
                out << QStringLiteral("  %1 row: %2").arg(it.key(), values.join(u' '));
            }
        }
    }
    for (int r = 0; r < summed.rowCount(); ++r) {
        const QString key = keyOf(summed, r);
        // constFind leaves the map as it is, where the index operator would add an empty group for
        // an unknown key.
        const auto it = sums.constFind(key);
        if (it == sums.cend()) {
            out << QStringLiteral("%1: summed row %2 has no month").arg(list, key);
            continue;
        }
        for (qsizetype f = 0; f < figures.size(); ++f) {
            const Decimal shown = Decimal::fromVariantOrZero(summed.value(r, figures.at(f)));
            // The difference is taken without its sign, and one of exactly Decimal::fromUnits(1)
            // still passes; only a larger one is reported.
            if ((shown - it->at(f)).abs() > Decimal::fromUnits(1))
                out << QStringLiteral("%1: %2 of %3 is %4, its months sum to %5")
                           .arg(list, figures.at(f), key, shown.toString(), it->at(f).toString());
        }
    }
    return out.join(u'\n');
}

// Every summed list is the sum of its months: the plan need per goods, the
// mould capacity per mould, the material need per goods line and per
// material.
QString summedListsDifferences(db::Database &db)
{
    QStringList out;
    for (const int year : planYears(db)) {
        const sa::Period all{year, 1, 12};
        out << summedAgainstMonths(
            programRows(db, sa::planNeedQuery(sa::Split::Summed, all, sa::GoodsKind::Both, {})),
            programRows(db, sa::planNeedQuery(sa::Split::PerMonth, all, sa::GoodsKind::Both, {})),
            {QStringLiteral("PPYear"), QStringLiteral("KalaSN")},
            {QStringLiteral("Niaz"), QStringLiteral("TakhsisKala"), QStringLiteral("DiffTakhsis")},
            QStringLiteral("plan need"));
        out << summedAgainstMonths(programRows(db, sa::mouldCapacityQuery(sa::Split::Summed, all, {})),
                                   programRows(db, sa::mouldCapacityQuery(sa::Split::PerMonth, all, {})),
                                   {QStringLiteral("PPYear"), QStringLiteral("GhalebSN")},
                                   {QStringLiteral("ZarfiatGhaleb"), QStringLiteral("TakhsisGhaleb")},
                                   QStringLiteral("mould capacity"));
        // Fills the working table for the whole year before any of the four modes reads it, so the
        // summed and the monthly lists come from the same fill.
        sa::fillMaterialNeed(db, kMaterial, all);
        const auto material = [&](sa::MaterialMode mode) {
            return programRows(db, sa::materialNeedQuery(kMaterial, mode, all, sa::GoodsKind::Both, {}, {}));
        };
        out << summedAgainstMonths(material(sa::MaterialMode::GoodsSummed), material(sa::MaterialMode::GoodsPerMonth),
                                   // A version in force without lines has a row of its own,
                                   // apart from the months without a version.
                                   {QStringLiteral("PPYear"), QStringLiteral("KalaSN"), QStringLiteral("SakhtarSN"),
                                    QStringLiteral("SakhtarHaSN")},
                                   {QStringLiteral("NiazMavad"), QStringLiteral("TaghribNiazMavad")},
                                   QStringLiteral("material need by goods"));
        out << summedAgainstMonths(material(sa::MaterialMode::MaterialSummed),
                                   material(sa::MaterialMode::MaterialPerMonth),
                                   {QStringLiteral("PPYear"), QStringLiteral("AvaliehKalaID")},
                                   {QStringLiteral("NiazMavad"), QStringLiteral("TaghribNiazMavad")},
                                   QStringLiteral("material need by material"));
        // Per material, the month's need is the sum of the goods lines of
        // that month that use it.
        out << summedAgainstMonths(material(sa::MaterialMode::MaterialPerMonth),
                                   material(sa::MaterialMode::GoodsPerMonth),
                                   {QStringLiteral("PPYear"), QStringLiteral("Mah"), QStringLiteral("AvaliehKalaID")},
                                   {QStringLiteral("NiazMavad"), QStringLiteral("TaghribNiazMavad")},
                                   QStringLiteral("material need of a month"));
    }
    // Each comparison adds a string, empty where the lists agree. They must go before the join:
    // five agreeing lists would otherwise give four line breaks, which is not empty and would read
    // as a difference.
    out.removeAll(QString());
    return out.join(u'\n');
}

// The material need per month from the stored structures: every plan row of
// a bottle or cap the moulds took on, once per line of the goods' version in
// force on the first day of its month (the final version with the latest
// execution date not after it, the higher version on one day), or once
// without structure.
QString materialRowsDifferences(db::Database &db)
{
    QStringList out;
    // Builds the month's first day as eight-digit text, to be compared as text with EjraDate.
    // Month 3 of 1404 becomes 14040301; without the added zero it would be 1404301 and sort
    // wrongly.
    const QString firstDay = QStringLiteral("(CAST(t.PPYear AS VARCHAR(4)) || CASE WHEN t.Mah < 10 THEN '0' ELSE ''"
                                            " END || CAST(t.Mah AS VARCHAR(2)) || '01')");
    for (const int year : planYears(db)) {
        // NOT EXISTS drops a version when a better one is in force on the same day. With versions
        // from 14030501 and 14040210, month 2 of 1404 takes the first, since its first day is
        // 14040201, and month 3 takes the second. Both LEFT JOINs keep the plan row: goods without
        // a version, or with a version without lines, give one row with null line columns.
        const db::RecordSet oracle =
            db.query(QStringLiteral(
                         "SELECT t.PPYear, t.Mah, t.KalaSN, h.SakhtarHaSN, h.AvaliehKalaID FROM %1 t"
                         " INNER JOIN vw_aKala k ON k.KalaSN = t.KalaSN"
                         " LEFT JOIN tSakhtar s ON s.KalaID = t.KalaSN AND s.Vaziat = 4 AND s.EjraDate <> ''"
                         " AND s.EjraDate <= %2 AND NOT EXISTS (SELECT 1 FROM tSakhtar s2 WHERE s2.KalaID = s.KalaID"
                         " AND s2.Vaziat = 4 AND s2.EjraDate <> '' AND s2.EjraDate <= %2 AND (s2.EjraDate > s.EjraDate"
                         " OR (s2.EjraDate = s.EjraDate AND s2.Noskheh > s.Noskheh)))"
                         " LEFT JOIN tSakhtarHa h ON h.SakhtarID = s.SakhtarSN"
                         " WHERE t.PPYear = ? AND k.NoeKalaID IN (7.101, 8.101)")
                         .arg(sa::kPlanTable, firstDay),
                     {year});
        sa::fillMaterialNeed(db, kMaterial, {year, 1, 12});
        // Only the keys of plan row, line and material are compared here, not the quantities;
        // those are summed and compared in summedListsDifferences.
        const QString d =
            rowsAgainstOracle(programRows(db,
                                          sa::materialNeedQuery(kMaterial, sa::MaterialMode::GoodsPerMonth,
                                                                {year, 1, 12}, sa::GoodsKind::Both, {}, {})),
                              oracle,
                              {QStringLiteral("PPYear"), QStringLiteral("Mah"), QStringLiteral("KalaSN"),
                               QStringLiteral("SakhtarHaSN"), QStringLiteral("AvaliehKalaID")});
        if (!d.isEmpty())
            out << QStringLiteral("material need %1:\n%2").arg(year).arg(d);
    }
    return out.join(u'\n');
}

} // namespace

// Copies what the plan view gives at the moment of the call, so later changes to the plan do not
// reach the copy. It has to be called while the view still shows the plan the calculation read.
// The old copy is dropped first, so the call can be repeated on one connection.
void keepPlanOfCalculation(db::Database &db)
{
    db.exec(QStringLiteral("DROP TABLE IF EXISTS %1").arg(kCalculatedPlan));
    db.exec(QStringLiteral("CREATE TEMP TABLE %1 AS SELECT PPYear, Mah, KalaSN, Niaz FROM vw_pNiazFromProductPlanning")
                .arg(kCalculatedPlan));
}

// Each entry pairs a name and a statement of the rule with the function that returns the
// differences.
QList<ReadCheck> structureReads()
{
    return {
        {QStringLiteral("plan-need-rows"),
         QStringLiteral("The plan need comparison lists every bottle and cap of the plan with its need, what the"
                        " moulds take on and what remains."),
         planNeedDifferences},
        {QStringLiteral("summed-lists"), QStringLiteral("Every summed result list is the sum of its monthly rows."),
         summedListsDifferences},
        {QStringLiteral("material-need-rows"),
         QStringLiteral("The material need lists each allocated plan row once per line of its version in force,"
                        " or once without structure."),
         materialRowsDifferences},
    };
}

} // namespace testsupport
