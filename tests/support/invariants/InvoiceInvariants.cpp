// What the stored data of invoices, petty cash and invoice documents always
// keeps.
//
// The families: purchase invoices (Res2f NULL), petty-cash invoices (1),
// unit petty-cash invoices (2) and unit expense petty-cash invoices (3)
// keep their money in JameKol, Takhfif and Mablagh (family 2 in TotalPrice,
// Discount and Price, with Mablagh beside); a line's amount is its
// GheymateVahed, the sum of its operations when a purchase line keeps
// several (res2f 2), quantity x unit price on family 2. Store invoices
// (NoeFactorID 1.842, 2.842) keep theirs in their lines' stored amounts and
// in TotalPrice, Discount, vDiscount, Vat and Price. Sums are compared
// rounded to four places on both sides (SQLite keeps NUMERIC as REAL).

#include "support/Invariants.h"

namespace testsupport {

namespace {

// The condition expects the invoice table under the alias f, as do the other fragments here, so a
// query that uses them has to name it so. An invoice without a type makes the IN test unknown
// rather than false; in a WHERE clause that drops the row just as false would, so such an invoice
// does not count as a store invoice. Negating this text with NOT would leave the result unknown
// and lose the same invoice again, which is why the opposite condition is written out on its own.
const QString kStore = QStringLiteral("f.NoeFactorID IN (1.842, 2.842)");
// Together with kStore this splits the invoices in two: for any value of NoeFactorID exactly one
// of the conditions is true. The IS NULL arm is needed because NULL NOT IN (...) is unknown:
// without it an invoice with no type would be checked by neither side, and a wrong total on it
// would go unseen. The outer brackets matter as well, since the text is joined to others with AND;
// without them the OR would let every invoice with no type through, whatever the rest of the WHERE
// clause asks.
const QString kNotStore = QStringLiteral("(f.NoeFactorID IS NULL OR f.NoeFactorID NOT IN (1.842, 2.842))");
// The purchase family is what remains of the invoices that are not store invoices once those with
// a Res2f are taken out. Res2f alone does not settle it, since a store invoice may have none
// either: with Res2f NULL, a NoeFactorID of 1.842 is a store invoice, and 3 or NULL is a purchase
// invoice. The checks on duties and on the document's credit use this narrower condition because
// they speak of purchase invoices alone; the checks meant for petty cash as well use kNotStore.
const QString kPurchase =
    QStringLiteral("(f.Res2f IS NULL AND (f.NoeFactorID IS NULL OR f.NoeFactorID NOT IN (1.842, 2.842)))");

// The amount of line h of invoice f (not a store invoice).
const QString kLineAmount = QStringLiteral(
    "CASE WHEN f.Res2f IS NULL AND h.res2f = '2'"
    " THEN COALESCE((SELECT SUM(o.Mablagh) FROM tFactorHaAmaliat o WHERE o.FactorHaID = h.FactorHaSN), 0)"
    " WHEN f.Res2f = '2' THEN ROUND(COALESCE(h.Tedad, 0) * COALESCE(h.Fee, 0), 4)"
    " ELSE COALESCE(h.GheymateVahed, 0) END");

// An amount of four places as a whole number of ten-thousandths: summed so,
// a total is exact on both engines (SQLite would add its REALs), for every
// amount the columns' domains let be stored (below 10^11 in size).
QString units(const QString &amount)
{
    // The rounding has to come before the cast, because SQLite's cast cuts off the fraction: a
    // product that floating arithmetic leaves at 2.9999999 would become 2 instead of 3. An amount
    // of 12.3456 gives 123456. The largest amounts, below 10^11, stay below 10^15, which a REAL
    // still holds as an exact whole number and a BIGINT holds with room to spare. The brackets
    // around the marker let a whole expression be passed in. A NULL amount stays NULL, so SUM
    // skips it and a direct comparison needs a COALESCE.
    return QStringLiteral("CAST(ROUND((%1) * 10000) AS BIGINT)").arg(amount);
}

// The amount of line h of invoice f in ten-thousandths, each operation
// counted so.
const QString kLineUnits =
    QStringLiteral("CASE WHEN f.Res2f IS NULL AND h.res2f = '2'"
                   " THEN COALESCE((SELECT SUM(%1) FROM tFactorHaAmaliat o WHERE o.FactorHaID = h.FactorHaSN), 0)"
                   " ELSE %2 END")
        .arg(units(QStringLiteral("o.Mablagh")),
             units(QStringLiteral("CASE WHEN f.Res2f = '2' THEN ROUND(COALESCE(h.Tedad, 0) * COALESCE(h.Fee, 0), 4)"
                                  " ELSE COALESCE(h.GheymateVahed, 0) END")));

// FactorID, Lines: the lines' total of every invoice that is not a store
// invoice and has lines; Units the same in ten-thousandths.
QString linesTotals()
{
    return QStringLiteral("SELECT h.FactorID, SUM(%1) AS Lines, SUM(%2) AS Units FROM tFactorHa h"
                          " INNER JOIN tFactor f ON f.FactorSN = h.FactorID WHERE %3 GROUP BY h.FactorID")
        .arg(kLineAmount, kLineUnits, kNotStore);
}

// Duties are summed per invoice before they are joined to anything. Joined row by row next to the
// lines they would multiply: 3 lines and 2 duties would make 6 rows and count each amount several
// times. Duties of 90 and 10 give Duties 100 and Units 1000000. An invoice without duties has no
// row, and one whose duties are all NULL has a NULL sum, so both need a COALESCE to 0 where they
// are used. The families are not told apart here; the query that joins this on does that.
const QString kDuties = QStringLiteral("SELECT FactorID, SUM(Mablagh) AS Duties, SUM(%1) AS Units FROM tAvarezeFactor"
                                       " GROUP BY FactorID")
                            .arg(units(QStringLiteral("Mablagh")));

// The discount of invoice f as its family keeps it.
const QString kDiscount = QStringLiteral("COALESCE(CASE WHEN f.Res2f = '2' THEN f.Discount ELSE f.Takhfif END, 0)");

// Every invoice of the purchase and petty-cash families with its lines'
// total (l.Lines), duties (d.Duties) and discount (Discount).
QString withTotals(const QString &select, const QString &where)
{
    // Both joined tables have at most one row per invoice, so an invoice comes out once at most,
    // and the LEFT JOINs keep those without lines or duties, with NULL totals that the caller's
    // condition must turn into 0. That condition follows a bare AND, so one with an OR at its top
    // level has to bring its own brackets. For the payable, lines of 1000, a discount of 50 and
    // duties of 90 ask for 10000000 - 500000 + 900000 = 10400000 units; a Mablagh of 1040.0001
    // gives 10400001 and is listed.
    return QStringLiteral("SELECT %1 FROM tFactor f LEFT JOIN (%2) l ON l.FactorID = f.FactorSN"
                          " LEFT JOIN (%3) d ON d.FactorID = f.FactorSN WHERE %4 AND %5")
        .arg(select, linesTotals(), kDuties, kNotStore, where);
}

// The payable an invoice owes: the store invoice's Price, else Mablagh.
const QString kPayable = QStringLiteral("CASE WHEN f.NoeFactorID IN (1.842, 2.842) THEN f.Price ELSE f.Mablagh END");

// The integer sum group of a text column (as the links carry it): its
// digits, 0 when empty or not a whole number.
QString groupOf(const QString &column)
{
    // The test for a whole number works by taking digits away: if nothing is left of the trimmed
    // text once all ten digits are removed, it held digits only. Trimming first keeps spaces
    // around the number from counting as something left over, while a space between digits, as in
    // "1 2", does remain and disqualifies the text. A NULL column stays NULL through every step,
    // so it is caught by a test of its own below. The approach needs only TRIM and REPLACE, which
    // both engines have, where SQLite has no regular expression function built in.
    QString digitsGone = QStringLiteral("TRIM(%1)").arg(column);
    // Each turn wraps the expression so far in one more REPLACE, so the finished SQL has ten of
    // them nested around the TRIM, the one for 0 innermost. "12" ends as an empty text, "1.5"
    // leaves "." and "-3" leaves "-", so the last two are not taken as whole numbers. The two arg
    // calls are chained, so the second one also searches the text that the first put in; that
    // works because the expression holds no percent marker, and the column name passed in must not
    // hold one either.
    for (int d = 0; d <= 9; ++d)
        digitsGone = QStringLiteral("REPLACE(%1, '%2', '')").arg(digitsGone).arg(d);
    // The order of the branches protects the cast: PostgreSQL raises an error when it casts a text
    // such as "1.5" to an integer, and that would stop the whole query rather than skip one row.
    // NULL, blank and mixed texts therefore take the first branch and give 0. " 7 " and "007" both
    // give 7, so two spellings of a number fall into the same group, while "1.5" and "-3" give 0.
    // Both arguments are filled in by one call, and each place that has the marker %1 gets the
    // column.
    return QStringLiteral("CASE WHEN %1 IS NULL OR TRIM(%1) = '' OR %2 <> '' THEN 0 ELSE CAST(TRIM(%1) AS INTEGER) END")
        .arg(column, digitsGone);
}

// Every link to a receipt row with the sum group of its document's type as
// it is now: the invoice lines' links and the contract rows'.
QString linksWithGroups()
{
    // UNION ALL is needed, not UNION: two lines of one invoice that each take 5 of the same
    // receipt row give identical rows, and UNION would fold them into one and count 5 instead of
    // 10. The types are joined with LEFT JOIN so that a document without a type keeps its links,
    // in group 0. Of a row that received 10, an invoice taking 6 and a contract taking 5 in the
    // same group make 11 and break the limit; in different groups neither does. Holder and Doc say
    // which document a link belongs to.
    return QStringLiteral(
               "SELECT x.RadifeSanadID, x.Meghdar, %1 AS Grp, 'F' AS Holder, h.FactorID AS Doc FROM tFactorHaXSanad x"
               " INNER JOIN tFactorHa h ON h.FactorHaSN = x.FactorHaID INNER JOIN tFactor f ON f.FactorSN = h.FactorID"
               " LEFT JOIN tNoeFactor t ON t.NoeFactorSN = f.NoeFactorID"
               " UNION ALL SELECT y.RadifeSanadID, y.Meghdar, %2, 'G', g.GharardadSN FROM tGharardadHaXSanad y"
               " INNER JOIN tGharardadHa r ON r.GharardadHaSN = y.GharardadHaID"
               " INNER JOIN tGharardad g ON g.GharardadSN = r.GharardadId"
               " LEFT JOIN tNoeGharardad n ON n.NoeGharardadSN = g.NoeGharardadID")
        .arg(groupOf(QStringLiteral("t.Res2f")), groupOf(QStringLiteral("n.Res2f")));
}

// Store invoice lines' sums per invoice.
const QString kStoreLineSums = QStringLiteral(
    "SELECT FactorID, SUM(COALESCE(GheymateVahed, 0)) AS Gross, SUM(COALESCE(DisCount, 0)) AS Disc,"
    " SUM(COALESCE(vDisCount, 0)) AS Shares, SUM(COALESCE(Vat, 0)) AS Vat,"
    " SUM(COALESCE(GheymateVahed, 0) - COALESCE(DisCount, 0) - COALESCE(vDisCount, 0) + COALESCE(Vat, 0)) AS Net,"
    " SUM(COALESCE(GheymateVahed, 0) - COALESCE(DisCount, 0) + COALESCE(Vat, 0)) AS BeforeWhole,"
    " COUNT(*) AS Lines FROM tFactorHa GROUP BY FactorID");

// The documents an invoice was posted in.
const QString kPosted = QStringLiteral("SornikaFinanceDataBase.SanadSource");

} // namespace

// Each entry is a name, the rule in words and a query that selects the rows which break the rule,
// so an empty result means that the rule holds. The entries are filled by position, so the three
// texts must keep that order. The queries are put together from the fragments above, and a change
// to one of those reaches each check that uses it. The columns a query selects are there to
// explain a broken row: the keys of the invoice and, in many checks, the amounts that were
// compared.
QList<Invariant> invoiceInvariants()
{
    // A plain comparison with NULL drops the row, so the checks use COALESCE or IS NULL where a
    // missing value counts as a breach. The duty check reads RunChangedDutyType, which must exist
    // even when empty. Lines of 1005 at 9 percent propose 90.45, rounded to 90: with a tolerance
    // of 5 a duty of 95 passes and 96 is listed, and without a preference row the tolerance is 0.
    // The settlement check counts rows as well as distinct settlements, to catch an invoice listed
    // twice on the same one.
    return {
        {QStringLiteral("status-of-its-family"),
         QStringLiteral(
             "Every invoice has a status of its family's scale: 1 to 6 for the purchase and petty-cash families,"
             " 0 to 4 for store invoices."),
         QStringLiteral("SELECT f.FactorSN, f.Res2f, f.NoeFactorID, f.Res4f FROM tFactor f"
                        " WHERE (%1 AND (f.Res4f IS NULL OR f.Res4f NOT IN ('1', '2', '3', '4', '5', '6')))"
                        " OR (%2 AND (f.Res4f IS NULL OR f.Res4f NOT IN ('0', '1', '2', '3', '4')))")
             .arg(kNotStore, kStore)},

        // --- Money of the purchase and petty-cash families ---------------
        {QStringLiteral("payable-follows-lines"),
         QStringLiteral(
             "An invoice's payable is its lines' total less its discount plus its duties (family 2 keeps it in"
             " Price too), to the ten-thousandth."),
         withTotals(
             QStringLiteral("f.FactorSN, f.Res2f, f.Res4f, f.Mablagh, f.Price, l.Lines, %1 AS Discount, d.Duties")
                 .arg(kDiscount),
             QStringLiteral("(%1 <> COALESCE(l.Units, 0) - %2 + COALESCE(d.Units, 0)"
                            " OR (f.Res2f = '2' AND %3 <> %1))")
                 .arg(units(QStringLiteral("COALESCE(f.Mablagh, 0)")), units(kDiscount),
                      units(QStringLiteral("COALESCE(f.Price, 0)"))))},
        {QStringLiteral("discount-not-negative"),
         QStringLiteral("No invoice's discount (the whole-invoice discount of a store invoice) is below zero."),
         QStringLiteral("SELECT f.FactorSN, f.Res2f, f.NoeFactorID, f.Takhfif, f.Discount, f.vDiscount FROM tFactor f"
                        " WHERE (%1 AND %2 < 0) OR (%3 AND COALESCE(f.vDiscount, 0) < 0)")
             .arg(kNotStore, kDiscount, kStore)},
        {QStringLiteral("final-discount-within-lines"),
         QStringLiteral(
             "A final invoice's discount is not above its lines' total (a store invoice's whole-invoice discount"
             " not above the nets it is spread over)."),
         withTotals(QStringLiteral("f.FactorSN, f.Res2f, l.Lines, %1 AS Discount").arg(kDiscount),
                    QStringLiteral("f.Res4f = '4' AND ROUND(%1, 4) > ROUND(COALESCE(l.Lines, 0), 4)").arg(kDiscount))
             + QStringLiteral(" UNION ALL SELECT f.FactorSN, NULL, s.BeforeWhole, f.vDiscount FROM tFactor f"
                              " LEFT JOIN (%1) s ON s.FactorID = f.FactorSN WHERE %2 AND f.Res4f IN ('2', '3', '4')"
                              " AND ROUND(COALESCE(f.vDiscount, 0), 4) > ROUND(COALESCE(s.BeforeWhole, 0), 4)")
                   .arg(kStoreLineSums, kStore)},
        {QStringLiteral("final-payable-not-negative"),
         QStringLiteral("A final invoice's payable is zero or more (a store invoice's from final on)."),
         QStringLiteral(
             "SELECT f.FactorSN, f.Res2f, f.NoeFactorID, f.Res4f, f.Mablagh, f.Price FROM tFactor f"
             " WHERE (%1 AND f.Res4f = '4' AND (COALESCE(f.Mablagh, 0) < 0 OR (f.Res2f = '2' AND COALESCE(f.Price, 0) < 0)))"
             " OR (%2 AND f.Res4f IN ('2', '3', '4') AND COALESCE(f.Price, 0) < 0)")
             .arg(kNotStore, kStore)},
        {QStringLiteral("final-duty-within-tolerance"),
         QStringLiteral(
             "A final purchase invoice's every duty is within the site's tolerance ('EditAvarez') of what its type"
             " proposes on the invoice's lines less its discount, rounded once to the rial (a type whose rate a user changed since leaves the"
             " duties final invoices were made with as they were: those are not held to the new rate)."),
         // (rounding to six places first only clears what SQLite's floating
         // arithmetic leaves behind)
         QStringLiteral(
             "SELECT f.FactorSN, a.AvarezeFactorSN, a.Mablagh, ROUND(ROUND((COALESCE(l.Lines, 0) - %1) * n.Darsad / 100.0, 6), 0)"
             " AS Proposed FROM tFactor f INNER JOIN tAvarezeFactor a ON a.FactorID = f.FactorSN"
             " INNER JOIN tNoeAvarez n ON n.NoeAvarezSN = a.NoeAvarezID LEFT JOIN (%2) l ON l.FactorID = f.FactorSN"
             " WHERE %3 AND f.Res4f = '4'"
             " AND NOT EXISTS (SELECT 1 FROM RunChangedDutyType c WHERE c.NoeAvarezSN = a.NoeAvarezID)"
             " AND ABS(ROUND(COALESCE(a.Mablagh, 0), 4)"
             " - ROUND(ROUND((COALESCE(l.Lines, 0) - %1) * n.Darsad / 100.0, 6), 0))"
             " > COALESCE((SELECT MAX(CASE WHEN COALESCE(p.PrefInt1Value, 0) <> 0 THEN COALESCE(p.PrefInt2Value, 0) ELSE 0 END)"
             " FROM Preferences p WHERE p.PreferenceKey = 'EditAvarez'), 0)")
             .arg(kDiscount, linesTotals(), kPurchase)},
        {QStringLiteral("final-has-lines"),
         QStringLiteral("A final petty-cash invoice, and a store invoice from final on, has lines."),
         QStringLiteral("SELECT f.FactorSN, f.Res2f, f.NoeFactorID, f.Res4f FROM tFactor f"
                        " WHERE ((f.Res2f = '1' AND %1 AND f.Res4f = '4') OR (%2 AND f.Res4f IN ('2', '3', '4')))"
                        " AND NOT EXISTS (SELECT 1 FROM tFactorHa h WHERE h.FactorID = f.FactorSN)")
             .arg(kNotStore, kStore)},
        {QStringLiteral("store-type-only-on-store-invoices"),
         QStringLiteral("An invoice of a family (petty cash, a unit's petty cash, expenses) never takes a store"
                        " invoice's type, under whose rules it would fall."),
         QStringLiteral("SELECT f.FactorSN, f.Res2f, f.NoeFactorID FROM tFactor f"
                        " WHERE %1 AND f.Res2f IS NOT NULL AND TRIM(f.Res2f) <> ''")
             .arg(kStore)},

        // --- Store invoices ---------------------------------------------
        {QStringLiteral("store-totals-follow-lines"),
         QStringLiteral("A store invoice's gross, discount, tax and payable are the sums of its lines."),
         QStringLiteral(
             "SELECT f.FactorSN, f.Res4f, f.TotalPrice, s.Gross, f.Discount, s.Disc, f.Vat, s.Vat, f.Price, s.Net"
             " FROM tFactor f LEFT JOIN (%1) s ON s.FactorID = f.FactorSN WHERE %2"
             " AND (ROUND(COALESCE(f.TotalPrice, 0), 4) <> ROUND(COALESCE(s.Gross, 0), 4)"
             " OR ROUND(COALESCE(f.Discount, 0), 4) <> ROUND(COALESCE(s.Disc, 0), 4)"
             " OR ROUND(COALESCE(f.Vat, 0), 4) <> ROUND(COALESCE(s.Vat, 0), 4)"
             " OR ROUND(COALESCE(f.Price, 0), 4) <> ROUND(COALESCE(s.Net, 0), 4))")
             .arg(kStoreLineSums, kStore)},
        {QStringLiteral("final-store-invoice-priced"),
         QStringLiteral("From final on, every line of a store invoice is priced at its quantity x unit price and the"
                        " whole-invoice discount is spread over the lines."),
         QStringLiteral("SELECT f.FactorSN, f.Res4f, h.FactorHaSN, h.Tedad, h.Fee, h.GheymateVahed FROM tFactor f"
                        " INNER JOIN tFactorHa h ON h.FactorID = f.FactorSN WHERE %1 AND f.Res4f IN ('2', '3', '4')"
                        " AND (h.Fee IS NULL OR h.GheymateVahed IS NULL"
                        " OR ROUND(h.GheymateVahed, 4) <> ROUND(h.Tedad * h.Fee, 4))"
                        " UNION ALL SELECT f.FactorSN, f.Res4f, NULL, NULL, f.vDiscount, s.Shares FROM tFactor f"
                        " INNER JOIN (%2) s ON s.FactorID = f.FactorSN WHERE %1 AND f.Res4f IN ('2', '3', '4')"
                        " AND ROUND(COALESCE(f.vDiscount, 0), 4) <> ROUND(s.Shares, 4)")
             .arg(kStore, kStoreLineSums)},
        {QStringLiteral("cash-paid-request-follows"),
         QStringLiteral(
             "A cash-paid store invoice from final on has one live payment request of its payable; a temporary or"
             " void one has none."),
         QStringLiteral(
             "SELECT f.FactorSN, f.Res4f, f.Price, (SELECT COUNT(*) FROM SornikaFinanceDataBase.FundPayRequest r"
             " WHERE r.FactorSN = f.FactorSN AND r.Canceled = 0) AS Live FROM tFactor f"
             " WHERE f.NoeFactorID = 2.842 AND ("
             " (f.Res4f IN ('2', '3', '4') AND (SELECT COUNT(*) FROM SornikaFinanceDataBase.FundPayRequest r"
             " WHERE r.FactorSN = f.FactorSN AND r.Canceled = 0 AND ROUND(r.Amount, 4) = ROUND(f.Price, 4)) <> 1)"
             " OR (f.Res4f IN ('0', '1') AND EXISTS (SELECT 1 FROM SornikaFinanceDataBase.FundPayRequest r"
             " WHERE r.FactorSN = f.FactorSN AND r.Canceled = 0)))")},

        // --- Accounting documents ------------------------------------------
        {QStringLiteral("document-balances"),
         QStringLiteral("An invoice's accounting document (FactorFinDoc) has debit equal to credit."),
         QStringLiteral("SELECT factorsn, SUM(Bed) AS Bed, SUM(Bes) AS Bes FROM FactorFinDoc GROUP BY factorsn"
                        " HAVING ROUND(SUM(Bed), 4) <> ROUND(SUM(Bes), 4)")},
        {QStringLiteral("document-credit-is-payable"),
         QStringLiteral(
             "An invoice's accounting document credits its supplier with what the invoice owes: the payable of a"
             " final purchase invoice, of a store invoice from final on."),
         QStringLiteral(
             "SELECT f.FactorSN, f.Res4f, %1 AS Payable, c.Credit FROM tFactor f"
             " LEFT JOIN (SELECT factorsn, SUM(Bes) AS Credit FROM FactorFinDoc WHERE row = 3 GROUP BY factorsn) c"
             " ON c.factorsn = f.FactorSN"
             " WHERE ((%2 AND f.Res4f IN ('2', '3', '4')) OR (%3 AND f.Res4f = '4'))"
             " AND EXISTS (SELECT 1 FROM tFactorHa h WHERE h.FactorID = f.FactorSN)"
             " AND ROUND(COALESCE(c.Credit, 0), 4) <> ROUND(COALESCE(%1, 0), 4)")
             .arg(kPayable, kStore, kPurchase)},
        {QStringLiteral("posted-document-balances"),
         QStringLiteral("A posted invoice document has debit equal to credit, and credits what its invoices owe."),
         QStringLiteral(
             "SELECT d.SanadID, d.Bed, d.Bes, p.Payable FROM (SELECT r.SanadID, SUM(r.Bed) AS Bed, SUM(r.Bes) AS Bes"
             " FROM SornikaFinanceDataBase.SanadRow r WHERE EXISTS (SELECT 1 FROM %1 s WHERE s.SanadID = r.SanadID"
             " AND s.factorsn IS NOT NULL) GROUP BY r.SanadID) d"
             " LEFT JOIN (SELECT s.SanadID, SUM(%2) AS Payable FROM %1 s LEFT JOIN tFactor f ON f.FactorSN = s.factorsn"
             " WHERE s.factorsn IS NOT NULL GROUP BY s.SanadID) p ON p.SanadID = d.SanadID"
             " WHERE ROUND(d.Bed, 4) <> ROUND(d.Bes, 4) OR ROUND(d.Bes, 4) <> ROUND(COALESCE(p.Payable, 0), 4)")
             .arg(kPosted, kPayable)},
        {QStringLiteral("posted-invoice-recorded"),
         QStringLiteral("An invoice whose document was posted exists and stands at 4 (final; a store invoice's document"
                        " issued)."),
         QStringLiteral("SELECT s.factorsn, f.Res4f FROM %1 s LEFT JOIN tFactor f ON f.FactorSN = s.factorsn"
                        " WHERE s.factorsn IS NOT NULL AND (f.FactorSN IS NULL OR f.Res4f <> '4')")
             .arg(kPosted)},

        // --- Receipts -------------------------------------------------------
        {QStringLiteral("receipt-row-within-quantity"),
         QStringLiteral(
             "What the links of one sum group (invoice lines of every family and contract rows) take of a receipt"
             " row in force is not more than it received."),
         QStringLiteral("SELECT l.RadifeSanadID, l.Grp, r.MeghdareVaredeh, SUM(l.Meghdar) AS Taken FROM (%1) l"
                        " INNER JOIN vw_aRadifeSanad r ON r.RadifeSanadSN = l.RadifeSanadID"
                        " INNER JOIN vw_Sanad s ON s.SanadId = r.SanadID WHERE r.ESVaziyat IS NULL"
                        " GROUP BY l.RadifeSanadID, l.Grp, r.MeghdareVaredeh"
                        " HAVING ROUND(SUM(COALESCE(l.Meghdar, 0)), 4) > ROUND(r.MeghdareVaredeh, 4)")
             .arg(linksWithGroups())},
        {QStringLiteral("link-takes-something"),
         QStringLiteral("Every link of an invoice line to a receipt row takes a quantity above zero."),
         QStringLiteral(
             "SELECT x.FactorHaXSanadSN, x.Meghdar FROM tFactorHaXSanad x WHERE x.Meghdar IS NULL OR x.Meghdar <= 0")},
        {QStringLiteral("store-receipt-untouched"),
         QStringLiteral(
             "A store invoice that is not void takes its receipt whole: no link of an invoice line or contract row"
             " takes a row of it."),
         QStringLiteral(
             "SELECT f.FactorSN, f.SanadId, l.RadifeSanadID, l.Holder, l.Doc FROM tFactor f"
             " INNER JOIN vw_aRadifeSanad r ON r.SanadID = f.SanadId INNER JOIN (%1) l ON l.RadifeSanadID = r.RadifeSanadSN"
             " WHERE %2 AND f.Res4f <> '0' AND r.ESVaziyat IS NULL")
             .arg(linksWithGroups(), kStore)},

        // --- Unit petty cash and settlements ----------------------------------
        {QStringLiteral("final-unit-allocation"),
         QStringLiteral(
             "Every line of a final unit petty-cash invoice (families 2 and 3) has exactly one allocation, to a cost"
             " centre, of its quantity."),
         QStringLiteral(
             "SELECT f.FactorSN, h.FactorHaSN, h.Tedad, COUNT(r.ReceiverID) AS Rows, MIN(r.qnty) AS Qnty FROM tFactor f"
             " INNER JOIN tFactorHa h ON h.FactorID = f.FactorSN LEFT JOIN tReceiver r ON r.FactorHaID = h.FactorHaSN"
             " WHERE f.Res2f IN ('2', '3') AND %1 AND f.Res4f = '4' GROUP BY f.FactorSN, h.FactorHaSN, h.Tedad"
             " HAVING COUNT(r.ReceiverID) <> 1 OR COUNT(r.CostCenterID) <> 1"
             " OR ROUND(MIN(COALESCE(r.qnty, 0)), 4) <> ROUND(COALESCE(h.Tedad, 0), 4)")
             .arg(kNotStore)},
        {QStringLiteral("final-unit-holder"),
         QStringLiteral("A final unit petty-cash invoice names the petty-cash holder who pays it, a fund of its unit."),
         QStringLiteral("SELECT f.FactorSN, f.FundId, f.KelvandarID FROM tFactor f WHERE f.Res2f IN ('2', '3') AND %1"
                        " AND f.Res4f = '4' AND NOT EXISTS (SELECT 1 FROM vwFundKelvandar k WHERE k.FundId = f.FundId"
                        " AND k.KelvandarID = f.KelvandarID)")
             .arg(kNotStore)},
        {QStringLiteral("settlement-invoices-of-its-unit"),
         QStringLiteral(
             "An invoice on a settlement that is not void is an invoice of the settlement's unit, never a store"
             " invoice; on a final settlement it is final."),
         QStringLiteral(
             "SELECT t.TankhahSN, t.Vaziyat, f.FactorSN, f.KelvandarID, f.Res4f FROM tTankhahHa th"
             " INNER JOIN tTankhah t ON t.TankhahSN = th.TankhahID INNER JOIN tFactor f ON f.FactorSN = th.FactorID"
             " WHERE t.Vaziyat <> 6 AND (f.KelvandarID <> t.KelvandarID OR %1 OR (t.Vaziyat = 4 AND f.Res4f <> '4'))")
             .arg(kStore)},
        {QStringLiteral("invoice-on-one-settlement"),
         QStringLiteral("An invoice stands on at most one settlement that is not void."),
         QStringLiteral("SELECT th.FactorID, COUNT(DISTINCT t.TankhahSN) AS Settlements FROM tTankhahHa th"
                        " INNER JOIN tTankhah t ON t.TankhahSN = th.TankhahID WHERE t.Vaziyat <> 6 GROUP BY th.FactorID"
                        " HAVING COUNT(DISTINCT t.TankhahSN) > 1 OR COUNT(*) > 1")},
        {QStringLiteral("requested-in-rials"),
         QStringLiteral("An invoice a cheque request that is not void pays owes in rials: it names no currency."),
         QStringLiteral("SELECT f.FactorSN, f.CurrencyID, d.DarkhastCheckSN FROM tFactor f"
                        " INNER JOIN tDarkhastCheckHa dh ON dh.FactorID = f.FactorSN"
                        " INNER JOIN tDarkhastCheck d ON d.DarkhastCheckSN = dh.DarkhastCheckID"
                        " WHERE d.Vaziyat <> 6 AND COALESCE(f.CurrencyID, 0) <> 0")},
        {QStringLiteral("one-payer"),
         QStringLiteral(
             "An invoice a settlement that is not void gathers stands on no cheque request that is not void."),
         QStringLiteral("SELECT th.FactorID, t.TankhahSN, d.DarkhastCheckSN FROM tTankhahHa th"
                        " INNER JOIN tTankhah t ON t.TankhahSN = th.TankhahID"
                        " INNER JOIN tDarkhastCheckHa dh ON dh.FactorID = th.FactorID"
                        " INNER JOIN tDarkhastCheck d ON d.DarkhastCheckSN = dh.DarkhastCheckID"
                        " WHERE t.Vaziyat <> 6 AND d.Vaziyat <> 6")},

        // --- What documents name exists ----------------------------------------
        {QStringLiteral("invoice-type-exists"),
         QStringLiteral("The invoice type (or store mode) an invoice names exists."),
         QStringLiteral("SELECT f.FactorSN, f.NoeFactorID FROM tFactor f WHERE f.NoeFactorID IS NOT NULL"
                        " AND NOT EXISTS (SELECT 1 FROM tNoeFactor t WHERE t.NoeFactorSN = f.NoeFactorID)")},
        {QStringLiteral("invoice-supplier-exists"),
         QStringLiteral("The supplier and the party of the economic code an invoice names exist."),
         QStringLiteral("SELECT f.FactorSN, f.SaderKonandehID, f.TahvilGirandehID FROM tFactor f"
                        " WHERE (f.SaderKonandehID IS NOT NULL AND NOT EXISTS (SELECT 1 FROM tPeymankar p"
                        " WHERE p.PeymankarSN = f.SaderKonandehID))"
                        " OR (f.TahvilGirandehID IS NOT NULL AND NOT EXISTS (SELECT 1 FROM tPeymankar p"
                        " WHERE p.PeymankarSN = f.TahvilGirandehID))")},
        {QStringLiteral("invoice-goods-exists"),
         QStringLiteral("The goods an invoice line names are the warehouse's goods."),
         QStringLiteral("SELECT h.FactorHaSN, h.KalaID FROM tFactorHa h WHERE h.KalaID IS NOT NULL"
                        " AND NOT EXISTS (SELECT 1 FROM vw_aKala k WHERE k.KalaSN = h.KalaID)")},
        {QStringLiteral("allocation-cost-centre-exists"),
         QStringLiteral("The cost centre an allocation names is one of the accounting side's."),
         QStringLiteral("SELECT r.ReceiverID, r.CostCenterID FROM tReceiver r WHERE r.CostCenterID IS NOT NULL"
                        " AND NOT EXISTS (SELECT 1 FROM vw_Cost c WHERE c.CostID = r.CostCenterID)")},
    };
}

} // namespace testsupport
