// What the stored data of product structures, moulds and the mould allocation always keeps.

#include "support/Invariants.h"

#include <QStringList>

namespace testsupport {

namespace {

// The rows of the columns ("table.column", blank between them) whose goods
// is not of goods type `type`.
QString notOfType(const QString &columns, const QString &type)
{
    // Each name in the list becomes one SELECT, and a row it returns is a fault. The inner join to
    // vw_aKala drops rows whose goods is null or absent from the view, so those go unreported
    // here. structure-goods-references-hold looks after names that match no goods. A goods that is
    // found but has no type of its own is reported, through the IS NULL test.
    QStringList parts;
    // The names have to be parted by exactly one blank, because two in a row would give an empty
    // name and a SELECT without a table. The last section after a dot is the column and all before
    // it the table, so "tSakhtarMavad.KalaID" gives %2 = KalaID and %3 = tSakhtarMavad, and a
    // schema in front would stay with the table. The type goes in unquoted and is compared as a
    // number.
    for (const QString &c : columns.split(u' '))
        parts << QStringLiteral(
                     "SELECT '%1' AS Reference, r.%2 AS Goods, k.NoeKalaID FROM %3 r"
                     " INNER JOIN vw_aKala k ON k.KalaSN = r.%2 WHERE k.NoeKalaID IS NULL OR k.NoeKalaID <> %4")
                     .arg(c, c.section(u'.', -1), c.section(u'.', 0, -2), type);
    // UNION ALL needs the same number of columns from each SELECT, so a change to the select list
    // above has to hold for all the tables at once. The Reference text tells the merged rows
    // apart: two names give two SELECTs with one UNION ALL between them.
    return parts.join(QStringLiteral(" UNION ALL "));
}

} // namespace

// An entry is a short name, the rule as a sentence, and a query for the rows that break the rule,
// so an empty result means that it holds. The queries select keys and the values at fault to make
// a failure readable. Where two SELECTs are merged, both must keep the same column count.
// Duplicate checks group by the number and show MIN of the key, which stands for the whole group
// of rows sharing it.
QList<Invariant> structureInvariants()
{
    // In final-versions-in-date-order the self join pairs a version with each higher-numbered one
    // of its goods; equal dates pass. formula-line-percent lets both values be null but not one
    // alone; rounding to six decimals shifts the percentage by at most 0.00005, within the 0.00011
    // allowed: 0.3333333 against 33.3333 differs by 0.00003. mould-maker-of-its-unit compares the
    // fractions of two keys: 57.101 less 1.101 is the whole number 56 and matches, while 57.101
    // less 1.102 is 55.999 and does not. Rounding to four places first removes noise from the
    // subtraction.
    return {
        {QStringLiteral("structure-goods-references-hold"),
         QStringLiteral("Every goods that a structure, formula, label structure or mould names is a goods of the"
                        " warehouse."),
         unmatchedReferences(QStringLiteral("tSakhtar.KalaID tSakhtarHa.AvaliehKalaID tSakhtarMavad.KalaID"
                                            " tSakhtarMavadHa.KalaID tSakhtarLabel.KalaID tSakhtarLabelHa.KalaID"
                                            " tLabelXParam.KalaID tGhaleb.KalaID tTolidateGhaleb.KalaID"),
                             QStringLiteral("vw_aKala"), QStringLiteral("KalaSN"))},
        {QStringLiteral("structure-code-references-hold"),
         QStringLiteral(
             "Every mould status a mould's data sheet names, and every paper a label is printed on, exists."),
         unmatchedReferences(QStringLiteral("tGhalebXSpec.GhalebVaziatID"), QStringLiteral("tGhalebVaziat"),
                             QStringLiteral("GhalebVaziatSN"))
             + QStringLiteral(" UNION ALL ")
             + unmatchedReferences(QStringLiteral("tSakhtarLabel.GorooheKalaID"), QStringLiteral("vw_aKalaEtiket"),
                                   QStringLiteral("KalaSN"))},
        {QStringLiteral("version-numbered"),
         QStringLiteral("Every structure version carries its number (1 and up), distinct among its goods' versions."),
         QStringLiteral("SELECT SakhtarSN, KalaID, Noskheh FROM tSakhtar WHERE Noskheh < 1"
                        " UNION ALL SELECT MIN(SakhtarSN), KalaID, Noskheh FROM tSakhtar GROUP BY KalaID, Noskheh"
                        " HAVING COUNT(*) > 1")},
        {QStringLiteral("final-versions-in-date-order"),
         QStringLiteral("Among the final versions of a goods, the execution date never falls as the version number"
                        " rises, so one version is in force on any date."),
         QStringLiteral("SELECT a.KalaID, a.Noskheh, a.EjraDate, b.Noskheh AS LaterNoskheh, b.EjraDate AS LaterEjraDate"
                        " FROM tSakhtar a INNER JOIN tSakhtar b ON b.KalaID = a.KalaID AND b.Noskheh > a.Noskheh"
                        " WHERE a.Vaziat = 4 AND b.Vaziat = 4 AND b.EjraDate < a.EjraDate")},
        {QStringLiteral("version-dated"), QStringLiteral("Every structure version and formula has its execution date."),
         QStringLiteral("SELECT 'tSakhtar' AS Rows, SakhtarSN FROM tSakhtar WHERE EjraDate = ''"
                        " UNION ALL SELECT 'tSakhtarMavad', SakhtarMavadSN FROM tSakhtarMavad WHERE EjraDate = ''")},
        {QStringLiteral("acted-on-only-final"), QStringLiteral("Only a final version is marked acted on."),
         QStringLiteral("SELECT SakhtarSN, Vaziat, IsDone FROM tSakhtar WHERE IsDone = 4 AND Vaziat <> 4")},
        {QStringLiteral("formulas-of-raw-materials"),
         QStringLiteral("A raw-material formula makes a raw material (goods type 1.101) from raw materials."),
         notOfType(QStringLiteral("tSakhtarMavad.KalaID tSakhtarMavadHa.KalaID"), QStringLiteral("1.101"))},
        {QStringLiteral("formula-line-percent"),
         QStringLiteral("A formula line's percentage is its amount, rounded to six decimals, times 100."),
         QStringLiteral("SELECT SakhtarMavadHaSN, Meghdar, Darsad FROM tSakhtarMavadHa"
                        " WHERE (Meghdar IS NULL) <> (Darsad IS NULL) OR ABS(Darsad - Meghdar * 100) > 0.00011")},
        {QStringLiteral("label-structures-of-labels"),
         QStringLiteral("Papers, by-products and parameter values are of labels (goods type 9.101)."),
         notOfType(QStringLiteral("tSakhtarLabel.KalaID tSakhtarLabelHa.KalaID tLabelXParam.KalaID"),
                   QStringLiteral("9.101"))},
        {QStringLiteral("one-standard-paper"), QStringLiteral("A label has at most one standard paper."),
         QStringLiteral("SELECT KalaID, COUNT(*) AS Papers FROM tSakhtarLabel WHERE Standard = 1 GROUP BY KalaID"
                        " HAVING COUNT(*) > 1")},
        {QStringLiteral("label-value-of-its-parameter"),
         QStringLiteral("A label's parameter value is one of its parameter's values."),
         QStringLiteral("SELECT x.LabelXParamSN, x.LabelParamID, x.LabelParamHaID, v.LabelParamID AS ValueOf"
                        " FROM tLabelXParam x INNER JOIN tLabelParamHa v ON v.LabelParamHaSN = x.LabelParamHaID"
                        " WHERE x.LabelParamID IS NULL OR v.LabelParamID <> x.LabelParamID")},
        {QStringLiteral("mould-maker-of-its-unit"),
         QStringLiteral("A mould's maker is a supplier the maker list offered: one linked to the procurement unit of"
                        " the site that registered the mould (the site of the mould's key)."),
         QStringLiteral(
             "SELECT g.GhalebSN, g.SazandehID FROM tGhaleb g WHERE g.SazandehID IS NOT NULL AND NOT EXISTS"
             " (SELECT 1 FROM tKelvandarXPeymankar x INNER JOIN tKelvandar u ON u.KelvandarSN = x.KelvandarID"
             " WHERE x.PeymankarID = g.SazandehID"
             " AND ROUND(g.GhalebSN - u.Identifier, 4) = ROUND(g.GhalebSN - u.Identifier, 0))")},
        {QStringLiteral("mould-plate-numbered"),
         QStringLiteral("Every mould carries its plate number, distinct among the moulds."),
         QStringLiteral(
             "SELECT GhalebSN, PlaqueNo FROM tGhaleb WHERE PlaqueNo IS NULL OR PlaqueNo <= 0"
             " UNION ALL SELECT MIN(GhalebSN), PlaqueNo FROM tGhaleb WHERE PlaqueNo IS NOT NULL GROUP BY PlaqueNo"
             " HAVING COUNT(*) > 1")},
        {QStringLiteral("mould-capacity-not-negative"),
         QStringLiteral("A mould's daily capacity for a goods is never below zero."),
         QStringLiteral(
             "SELECT TolidateGhalebSN, GhalebID, KalaID, ZarfiateTolid FROM tTolidateGhaleb WHERE ZarfiateTolid < 0")},
    };
}

// These rules read the working tables Z_tmp_T1 (goods by month), Z_tmp_T3 (moulds by month) and
// the table named by materialTable, so the three have to hold the results of the same allocation
// when the queries run. The table name is put into the SQL text as it stands and must therefore be
// a plain table name. A material line without its goods and month in Z_tmp_T1 is itself reported.
QList<Invariant> allocationInvariants(const QString &materialTable)
{
    // Both sides are rounded to four places, so 100.00004 against a need of 100 passes. A need
    // below zero counts as 0, as does a missing capacity. The sums by month are made before they
    // are joined, otherwise rows would multiply, and the LEFT JOIN keeps a month in which no mould
    // has a row. For need-kilograms, 2000 pieces x 40 percent x weight 250 / 100000 gives 200.
    // Rounding to whole kilograms moves a need by at most 0.5, hence the limit of 0.50001.
    return {
        {QStringLiteral("allocation-within-need"),
         QStringLiteral("What the moulds take on of a goods in a month is never below 0 nor above its planned need."),
         QStringLiteral("SELECT PPYear, Mah, KalaSN, Niaz, TakhsisKala FROM Z_tmp_T1 WHERE TakhsisKala < 0"
                        " OR ROUND(TakhsisKala, 4) > ROUND(CASE WHEN Niaz > 0 THEN Niaz ELSE 0 END, 4)")},
        {QStringLiteral("allocation-within-capacity"),
         QStringLiteral(
             "What a mould gives the plan in a month is never below 0 nor above its capacity in that month."),
         QStringLiteral(
             "SELECT GhalebSN, PPYear, Mah, ZarfiatGhaleb, TakhsisGhaleb FROM Z_tmp_T3 WHERE TakhsisGhaleb < 0"
             " OR ROUND(TakhsisGhaleb, 4) > ROUND(COALESCE(ZarfiatGhaleb, 0), 4)")},
        {QStringLiteral("allocation-taken-from-moulds"),
         QStringLiteral("In a month the goods take on no more than the moulds give."),
         QStringLiteral(
             "SELECT a.PPYear, a.Mah, a.Taken, COALESCE(b.Given, 0) AS Given FROM"
             " (SELECT PPYear, Mah, SUM(TakhsisKala) AS Taken FROM Z_tmp_T1 GROUP BY PPYear, Mah) a"
             " LEFT JOIN (SELECT PPYear, Mah, SUM(TakhsisGhaleb) AS Given FROM Z_tmp_T3 GROUP BY PPYear, Mah) b"
             " ON b.PPYear = a.PPYear AND b.Mah = a.Mah WHERE ROUND(a.Taken, 4) > ROUND(COALESCE(b.Given, 0), 4)")},
        {QStringLiteral("need-kilograms"),
         QStringLiteral("The material need of a line is the quantity the moulds take on x its percentage x the piece's"
                        " weight / 100000 kilograms, rounded to whole kilograms (the approximate need the same with the"
                        " approximate weight); a goods without structure needs 0."),
         QStringLiteral(
             "SELECT n.PPYear, n.Mah, n.KalaSN, n.SakhtarHaSN, t.TakhsisKala, n.Meghdar, n.Vazn, n.NiazMavad,"
             " n.Taghrib, n.TaghribNiazMavad FROM %1 n LEFT JOIN Z_tmp_T1 t ON t.PPYear = n.PPYear AND t.Mah = n.Mah"
             " AND t.KalaSN = n.KalaSN"
             " WHERE t.KalaSN IS NULL"
             " OR (n.SakhtarHaSN IS NULL AND (n.NiazMavad <> 0 OR n.TaghribNiazMavad <> 0))"
             " OR (n.SakhtarHaSN IS NOT NULL AND (ABS(n.NiazMavad - t.TakhsisKala * n.Meghdar * COALESCE(n.Vazn, 0)"
             " / 100000.0) > 0.50001 OR ABS(n.NiazMavad - ROUND(n.NiazMavad, 0)) > 0.00001"
             " OR ABS(n.TaghribNiazMavad - t.TakhsisKala * n.Meghdar * COALESCE(n.Taghrib, 0) / 100000.0) > 0.50001))")
             .arg(materialTable)},
    };
}

} // namespace testsupport
