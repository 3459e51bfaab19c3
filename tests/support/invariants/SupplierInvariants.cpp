// What the stored data of suppliers, price lists, contracts and reference data always keeps.

#include "support/Invariants.h"

#include <QStringList>

namespace testsupport {

namespace {

// A row of a price list (`local`: of a local list) as its margin follows it:
// S the consumer price after its discount (the local lists' without), F the
// net purchase price.
QString consumerPrice(bool local)
{
    // The text reads its columns through the alias h, so a query that takes it in must give the
    // list's rows that alias. A price of 200 with 10 percent off becomes 200 * 90 / 100.0 = 180.
    // Dividing by 100.0 rather than 100 keeps the fraction: 199 gives 179.1, where a division of
    // whole numbers would cut it to 179. The outer parentheses hold the product together when the
    // text is placed inside a longer formula, as a divisor for one. For a local list the discount
    // percentage is left out of the SQL altogether.
    return local ? QStringLiteral("h.SalePrice")
                 : QStringLiteral("(h.SalePrice * (100 - h.SaleDiscountPercent) / 100.0)");
}

// Both percentages are taken of the full h.Price, not of what is left after the discounts. A price
// of 1000 with a discount of 50, a further 10 percent, no fixed tax and 9 percent tax gives 1000 -
// 50 - 100 + 0 + 90 = 940. The outer parentheses are needed because marginBelowLeast subtracts
// this text: without them the minus would reach h.Price alone and the signs of the other terms
// would be wrong. It shares the alias h with consumerPrice, and list-row-net-price-not-negative
// uses the same text, so a change here moves both rules.
const QString kNetPrice = QStringLiteral(
    "(h.Price - h.Discount - h.Price * h.DiscountPercent / 100.0 + h.Vat + h.Price * h.VatPercent / 100.0)");

// The rows whose margin is below the site's least (MinMarginValue), within
// the four places the margin is decided to.
QString marginBelowLeast(const QString &rows, const QString &lists, bool local)
{
    // The one text stands in three places of the query: the test above zero, the difference and
    // the divisor. Building it once keeps the margin measured against the very price that was
    // tested. list-row-priced takes its price from the same function, so a row left out here
    // because its price is 0 or less is reported there instead.
    const QString s = consumerPrice(local);
    // The margin is the part of the consumer price left over the net price, in percent of the
    // consumer price: 1000 against 940 is 6, which breaks a least margin of 10, while 1000 against
    // 900 is 10 and passes. The 0.001 lets 9.9995 pass for 10. The preference is cross joined as a
    // single setting, so a site where MinMarginValue is absent or null yields no rows and the rule
    // holds. %3 brings its own leading AND, which lets it be empty for local lists, whose table is
    // not split by IsProduction.
    return QStringLiteral(
               "SELECT h.GharardadHaSN, h.GharardadId, h.KalaID, h.SalePrice, p.PrefInt1Value AS MinMargin"
               " FROM %1 h INNER JOIN %2 g ON g.GharardadSN = h.GharardadId"
               " CROSS JOIN Preferences p WHERE p.PreferenceKey = 'MinMarginValue' AND p.PrefInt1Value IS NOT NULL"
               "%3 AND %4 > 0 AND (%4 - %5) * 100 / %4 < p.PrefInt1Value - 0.001")
        .arg(rows, lists, local ? QString() : QStringLiteral(" AND g.IsProduction = 0"), s, kNetPrice);
}

} // namespace

// As with the structure rules, a query returns the rows at fault and no rows mean that the rule
// holds. Price lists and production contracts share tGharardad and are told apart by IsProduction,
// 0 and 1, so a rule about price lists has to carry that condition or it would judge contracts
// too. Local lists have tables of their own and do not need it. In a merged query the first SELECT
// names the columns, and its text column tells which table a row came from. Rows without goods are
// kept out of one-price-per-goods, since grouping would count them as repeats of one another.
QList<Invariant> supplierInvariants()
{
    // Whole-number division strips the year from a list number: 12099999 / 1000000 is 12, leaving
    // 99999, which is below 100000 and reported, while 12100005 leaves 100005 and passes. A local
    // number ending in 100000 is reported, its series starting one later. In
    // amendment-of-a-final-list the second SELECT finds a parent copied twice, its zeros only
    // filling the column count. one-end-stage has no GROUP BY, so it judges the whole table as one
    // group, and COUNT(*) > 0 lets an empty table pass. A permit's comparison of two tests reports
    // a date without a user and a user without a date.
    return {
        {QStringLiteral("supplier-references-hold"),
         QStringLiteral("Every supplier that a list, contract, unit link, mould (its maker and its contractors), order,"
                        " invoice, cheque request or shipping plan names exists."),
         unmatchedReferences(
             QStringLiteral("tGharardad.TarafeGharardadID tGharardadLocal.TarafeGharardadID"
                            " tContract.Tarafegharardadid tKelvandarXPeymankar.PeymankarID"
                            " tPeymankarXPKhadamat.PeymankarID tZarfiateTolid.PeymankarID tGhaleb.SazandehID"
                            " tGhalebXPeymankar.PeymankarID tGhalebXPeymankar.TPeymankarID"
                            " tSefaresh.PeymankarID tFactor.SaderKonandehID tFactor.TahvilGirandehID"
                            " tDarkhastCheck.PeymankarID tErsalDaryaft.ErsalID tErsalDaryaft.DaryaftID"
                            " Anbar.aBarnameh.PeymankarID"),
             QStringLiteral("tPeymankar"), QStringLiteral("PeymankarSN"))},
        {QStringLiteral("goods-references-hold"),
         QStringLiteral("Every goods that a price list, local list, declared capacity or request kind names is a goods"
                        " of the warehouse."),
         unmatchedReferences(
             QStringLiteral(
                 "tGharardadHa.KalaID tGharardadHaLocal.KalaID tZarfiateTolid.KalaID tTKhadamatXKala.KalaID"),
             QStringLiteral("vw_aKala"), QStringLiteral("KalaSN"))},
        {QStringLiteral("code-references-hold"),
         QStringLiteral(
             "Every code that documents name exists: operation types of order and invoice lines, goods"
             " groups of request kinds and contracts, brands of contracts, departments of alert recipients."),
         unmatchedReferences(QStringLiteral("tSefareshHa.NoeAmaliatID tFactorHa.NoeAmaliatID"),
                             QStringLiteral("tNoeAmaliat"), QStringLiteral("NoeAmaliatSN"))
             + QStringLiteral(" UNION ALL ")
             + unmatchedReferences(QStringLiteral("tTKhadamatXKala.GorooheKalaID tContractHa.GorooheKalaID"),
                                   QStringLiteral("vw_aGorooheKala"), QStringLiteral("GorooheKalaSN"))
             + QStringLiteral(" UNION ALL ")
             + unmatchedReferences(QStringLiteral("tContractHaBrand.BrandId"), QStringLiteral("vw_Brand"),
                                   QStringLiteral("BrandId"))
             + QStringLiteral(" UNION ALL ")
             + unmatchedReferences(QStringLiteral("tAlertSakhtarAccess_.DepID tKelvandar.Res2f"),
                                   QStringLiteral("tDeparteman"), QStringLiteral("DepID"))},
        {QStringLiteral("one-price-per-goods"),
         QStringLiteral("A goods is named once among the rows of a price list, and of a local list."),
         QStringLiteral("SELECT 'tGharardadHa' AS Rows, GharardadId, KalaID, COUNT(*) AS Times FROM tGharardadHa"
                        " WHERE KalaID IS NOT NULL GROUP BY GharardadId, KalaID HAVING COUNT(*) > 1"
                        " UNION ALL SELECT 'tGharardadHaLocal', GharardadId, KalaID, COUNT(*) FROM tGharardadHaLocal"
                        " WHERE KalaID IS NOT NULL GROUP BY GharardadId, KalaID HAVING COUNT(*) > 1")},
        {QStringLiteral("list-row-names-goods"),
         QStringLiteral("Every row of a price list and of a local list names its goods."),
         QStringLiteral(
             "SELECT 'tGharardadHa' AS Rows, h.GharardadHaSN FROM tGharardadHa h INNER JOIN tGharardad g"
             " ON g.GharardadSN = h.GharardadId WHERE g.IsProduction = 0 AND h.KalaID IS NULL"
             " UNION ALL SELECT 'tGharardadHaLocal', GharardadHaSN FROM tGharardadHaLocal WHERE KalaID IS NULL")},
        {QStringLiteral("list-row-priced"),
         QStringLiteral(
             "Every row of a price list and of a local list has a consumer price (after its discount) above 0."),
         QStringLiteral(
             "SELECT 'tGharardadHa' AS Rows, h.GharardadHaSN, h.SalePrice, h.SaleDiscountPercent FROM tGharardadHa h"
             " INNER JOIN tGharardad g ON g.GharardadSN = h.GharardadId WHERE g.IsProduction = 0 AND %1 <= 0"
             " UNION ALL SELECT 'tGharardadHaLocal', h.GharardadHaSN, h.SalePrice, 0 FROM tGharardadHaLocal h"
             " WHERE %2 <= 0")
             .arg(consumerPrice(false), consumerPrice(true))},
        {QStringLiteral("list-row-margin"),
         QStringLiteral("No row of a price list or local list has a margin below the site's least (MinMarginValue)."),
         marginBelowLeast(QStringLiteral("tGharardadHa"), QStringLiteral("tGharardad"), false)
             + QStringLiteral(" UNION ALL ")
             + marginBelowLeast(QStringLiteral("tGharardadHaLocal"), QStringLiteral("tGharardadLocal"), true)},
        {QStringLiteral("national-list-has-no-stores"),
         QStringLiteral("A national price list (scope 1.101) applies to every store and names none."),
         QStringLiteral(
             "SELECT g.GharardadSN, g.GharardadNO, s.KelvandarID FROM tGharardad g INNER JOIN tGharardadKelvandar s"
             " ON s.GharardadID = g.GharardadSN WHERE g.IsProduction = 0 AND g.LimitId = 1.101")},
        {QStringLiteral("list-status-known"),
         QStringLiteral("A price list and a local list are temporary (1) or final (2); a production contract open (1),"
                        " void (2), terminated (3) or closed (4)."),
         QStringLiteral(
             "SELECT 'tGharardad' AS Lists, GharardadSN, Vaziyat FROM tGharardad WHERE (IsProduction = 0 AND"
             " Vaziyat NOT IN (1, 2)) OR (IsProduction = 1 AND Vaziyat NOT IN (1, 2, 3, 4))"
             " UNION ALL SELECT 'tGharardadLocal', GharardadSN, Vaziyat FROM tGharardadLocal WHERE Vaziyat NOT IN (1, 2)")},
        {QStringLiteral("list-numbered-in-a-year-series"),
         QStringLiteral("A price list carries a number of a year's series (yy100000 to yy999999), a local list one of"
                        " its own (yy100001 to yy999999), a production contract a typed number above 0; no two lists"
                        " share one."),
         QStringLiteral(
             "SELECT 'tGharardad' AS Lists, GharardadSN, GharardadNO FROM tGharardad"
             " WHERE (IsProduction = 0 AND (GharardadNO < 100000 OR GharardadNO - (GharardadNO / 1000000) * 1000000 < 100000))"
             " OR GharardadNO <= 0"
             " UNION ALL SELECT 'tGharardadLocal', GharardadSN, GharardadNO FROM tGharardadLocal"
             " WHERE GharardadNO < 100001 OR GharardadNO - (GharardadNO / 1000000) * 1000000 < 100001"
             " UNION ALL SELECT 'tGharardad twice', MIN(GharardadSN), GharardadNO FROM tGharardad"
             " GROUP BY GharardadNO HAVING COUNT(*) > 1"
             " UNION ALL SELECT 'tGharardadLocal twice', MIN(GharardadSN), GharardadNO FROM tGharardadLocal"
             " GROUP BY GharardadNO HAVING COUNT(*) > 1")},
        {QStringLiteral("final-list-went-through-the-chain"),
         QStringLiteral("A final price list was made final at a stage of the approval chain: it has its stage."),
         QStringLiteral("SELECT GharardadSN, GharardadNO FROM tGharardad WHERE IsProduction = 0 AND Vaziyat = 2"
                        " AND StatusId IS NULL")},
        {QStringLiteral("amendment-of-a-final-list"),
         QStringLiteral("An amendment copies a final price list, once, as its next version."),
         QStringLiteral(
             "SELECT c.GharardadSN, c.ParentId, p.Vaziyat, c.Version, p.Version AS ParentVersion FROM tGharardad c"
             " INNER JOIN tGharardad p ON p.GharardadSN = c.ParentId"
             " WHERE c.IsProduction = 0 AND (p.IsProduction <> 0 OR p.Vaziyat <> 2 OR c.Version <> p.Version + 1)"
             " UNION ALL SELECT MIN(GharardadSN), ParentId, COUNT(*), 0, 0 FROM tGharardad WHERE ParentId IS NOT NULL"
             " GROUP BY ParentId HAVING COUNT(*) > 1")},
        {QStringLiteral("hire-only-for-booths"), QStringLiteral("Only a booth list (type 3.111) carries a booth rent."),
         QStringLiteral(
             "SELECT 'tGharardad' AS Lists, GharardadSN, NoeGharardadID, HireAmount FROM tGharardad"
             " WHERE IsProduction = 0 AND HireAmount <> 0 AND (NoeGharardadID IS NULL OR NoeGharardadID <> 3.111)"
             " UNION ALL SELECT 'tGharardadLocal', GharardadSN, NoeGharardadID, HireAmount FROM tGharardadLocal"
             " WHERE HireAmount <> 0 AND (NoeGharardadID IS NULL OR NoeGharardadID <> 3.111)")},
        {QStringLiteral("permit-of-a-final-list"),
         QStringLiteral("An amendment permit names a final price list; a used one has its date and its user together."),
         QStringLiteral("SELECT e.TableId, e.GharardadId, e.EditDate, e.EditUserId FROM AutomaticDemandsEdits e"
                        " LEFT JOIN tGharardad g ON g.GharardadSN = e.GharardadId"
                        " WHERE g.GharardadSN IS NULL OR g.IsProduction <> 0 OR g.Vaziyat <> 2"
                        " OR (e.EditDate = '') <> (e.EditUserId IS NULL)")},
        {QStringLiteral("final-list-has-rows"), QStringLiteral("A final price list has its rows."),
         QStringLiteral("SELECT g.GharardadSN, g.GharardadNO FROM tGharardad g WHERE g.IsProduction = 0"
                        " AND g.Vaziyat = 2 AND NOT EXISTS (SELECT 1 FROM tGharardadHa h"
                        " WHERE h.GharardadId = g.GharardadSN)")},
        {QStringLiteral("one-end-stage"),
         QStringLiteral("The approval stages, while there are any, have exactly one end stage."),
         QStringLiteral("SELECT COUNT(*) AS Stages, SUM(CASE WHEN EndStatus = 1 THEN 1 ELSE 0 END) AS Ends FROM Status"
                        " HAVING COUNT(*) > 0 AND SUM(CASE WHEN EndStatus = 1 THEN 1 ELSE 0 END) <> 1")},
        {QStringLiteral("list-row-net-price-not-negative"),
         QStringLiteral("No row of a price list or local list has a net purchase price below zero."),
         QStringLiteral("SELECT 'tGharardadHa' AS Rows, h.GharardadHaSN, h.Price, h.Discount FROM tGharardadHa h"
                        " INNER JOIN tGharardad g ON g.GharardadSN = h.GharardadId WHERE g.IsProduction = 0"
                        " AND ROUND(%1, 4) < 0"
                        " UNION ALL SELECT 'tGharardadHaLocal', h.GharardadHaSN, h.Price, h.Discount"
                        " FROM tGharardadHaLocal h WHERE ROUND(%1, 4) < 0")
             .arg(kNetPrice)},
        {QStringLiteral("final-local-list-has-rows"), QStringLiteral("A final local list has its rows."),
         QStringLiteral("SELECT g.GharardadSN, g.GharardadNO FROM tGharardadLocal g WHERE g.Vaziyat = 2"
                        " AND NOT EXISTS (SELECT 1 FROM tGharardadHaLocal h WHERE h.GharardadId = g.GharardadSN)")},
        {QStringLiteral("production-payable"),
         QStringLiteral("A production contract's payable amount is its total less its discount."),
         QStringLiteral(
             "SELECT GharardadSN, JameKol, Takhfif, Mablagh FROM tGharardad WHERE IsProduction = 1"
             " AND ROUND(COALESCE(Mablagh, 0), 4) <> ROUND(COALESCE(JameKol, 0) - COALESCE(Takhfif, 0), 4)")},
        {QStringLiteral("unit-link-rows-name-their-supplier"),
         QStringLiteral("A supplier's services and capacity in a unit name the supplier of their unit link."),
         QStringLiteral(
             "SELECT 'tPeymankarXPKhadamat' AS Rows, r.PeymankarXPKhadamatSN, r.PeymankarID, l.PeymankarID AS OfLink"
             " FROM tPeymankarXPKhadamat r INNER JOIN tKelvandarXPeymankar l"
             " ON l.KelvandarXPeymankarSN = r.KelvandarXPeymankarID"
             " WHERE r.PeymankarID IS NULL OR r.PeymankarID <> l.PeymankarID"
             " UNION ALL SELECT 'tZarfiateTolid', r.ZarfiateTolidSN, r.PeymankarID, l.PeymankarID FROM tZarfiateTolid r"
             " INNER JOIN tKelvandarXPeymankar l ON l.KelvandarXPeymankarSN = r.KelvandarXPeymankarID"
             " WHERE r.PeymankarID IS NULL OR r.PeymankarID <> l.PeymankarID")},
    };
}

} // namespace testsupport
