// What the stored data of orders and contractor documents always keeps.

#include "support/Invariants.h"

namespace testsupport {

namespace {

// What an order line brings in, and what invoices count against it: on a
// send-and-receive line the goods received.
const QString kOrdered = QStringLiteral("CASE WHEN s.NoeSefaresh = 2 THEN l.Tedad1 ELSE l.Tedad END");

// The invoice lines of invoices not cancelled, per order line: their sum
// and the largest of them.
const QString kInvoicedPerLine =
    QStringLiteral("SELECT fh.SefareshHaID, SUM(fh.Tedad) AS Invoiced, MAX(fh.Tedad) AS Largest"
                   " FROM tFactorHa fh INNER JOIN tFactor f ON f.FactorSN = fh.FactorID"
                   " WHERE fh.SefareshHaID IS NOT NULL AND COALESCE(f.Res4f, '') <> '6'"
                   " GROUP BY fh.SefareshHaID");

} // namespace

// Each entry holds a short name, the rule in words and a query that selects the rows breaking it,
// so a query comes back empty while its rule holds. The selected columns show the key along with
// the values compared. Quantities are rounded to 4 places first, so a smaller difference does not
// count. In SQL a comparison with NULL is not true and would drop the row, hence the COALESCE and
// IS NULL tests. In ordered-within-approved, 10 approved allows 11 ordered, 11.5 is selected, and
// a NULL approval counts as 0, so a row ordered at all is selected.
QList<Invariant> orderInvariants()
{
    // In invoiced-within-ordered both ROUND tests must hold. With 10 ordered, invoice lines of 6
    // and 7 take 13, but without the largest only 6, which is below 10, so the line passes; three
    // lines of 6 take 18, without the largest 12, and are selected. One arg() call fills each %1,
    // and kOrdered works only where the query names the order s and its line l. The left join in
    // ordered-kept-on-row keeps rows without order lines in the check, against 0. In
    // permits-copy-the-lines the first half goes from order lines to permit rows, the second finds
    // permit rows without a line of that order.
    return {
        {QStringLiteral("ordered-within-approved"),
         QStringLiteral(
             "All order lines of a request row together order at most 110 percent of its approved quantity."),
         QStringLiteral("SELECT h.DarkhastHaSN, h.TedadTasvib, o.Ordered FROM tDarkhastHa h"
                        " INNER JOIN (SELECT DarkhastHaID, SUM(Tedad) AS Ordered FROM tSefareshHa"
                        " WHERE DarkhastHaID IS NOT NULL GROUP BY DarkhastHaID) o ON o.DarkhastHaID = h.DarkhastHaSN"
                        " WHERE ROUND(o.Ordered, 4) > ROUND(COALESCE(h.TedadTasvib, 0) * 1.1, 4)")},

        {QStringLiteral("ordered-kept-on-row"),
         QStringLiteral("A request row keeps what all order lines of it order together."),
         QStringLiteral("SELECT h.DarkhastHaSN, h.SumSefaresh, o.Ordered FROM tDarkhastHa h"
                        " LEFT OUTER JOIN (SELECT DarkhastHaID, SUM(Tedad) AS Ordered FROM tSefareshHa"
                        " WHERE DarkhastHaID IS NOT NULL GROUP BY DarkhastHaID) o ON o.DarkhastHaID = h.DarkhastHaSN"
                        " WHERE h.SumSefaresh IS NULL OR ROUND(h.SumSefaresh, 4) <> ROUND(COALESCE(o.Ordered, 0), 4)")},

        // The row's own goods in its unit (or the goods' own); another goods
        // of the row's group where the order's picker lists the group's
        // goods (a row without coded goods, or a plain order's row of a
        // group); any goods, or none, on a row without goods or group; a
        // goods chosen comes with its own unit.
        {QStringLiteral("order-line-goods-of-its-row"),
         QStringLiteral("An order line that orders a request row names the goods and unit the row offers its order."),
         QStringLiteral(
             "SELECT l.SefareshHaSN, l.KalaID, l.VahedeSanjeshID, r.DarkhastHaSN, r.GorooheKalaID, r.KalaID AS RowKalaID,"
             " r.VahedeSanjeshID AS RowUnit, k.GorooheKalaID AS KalaGroup"
             " FROM tSefareshHa l INNER JOIN tSefaresh s ON s.SefareshSN = l.SefareshID"
             " INNER JOIN tDarkhastHa r ON r.DarkhastHaSN = l.DarkhastHaID"
             " LEFT OUTER JOIN Anbar.aKala k ON k.KalaSN = l.KalaID"
             " WHERE NOT ("
             "  (l.KalaID IS NULL AND r.KalaID IS NULL)"
             "  OR (r.KalaID IS NOT NULL AND l.KalaID = r.KalaID"
             "      AND (COALESCE(l.VahedeSanjeshID, 0) = COALESCE(r.VahedeSanjeshID, 0) OR l.VahedeSanjeshID = k.VahedeSanjeshID))"
             "  OR (l.KalaID IS NOT NULL AND l.VahedeSanjeshID = k.VahedeSanjeshID"
             "      AND ((r.GorooheKalaID IS NOT NULL AND k.GorooheKalaID = r.GorooheKalaID"
             "            AND (r.KalaID IS NULL OR s.NoeSefaresh = 0))"
             "           OR (r.GorooheKalaID IS NULL AND r.KalaID IS NULL))))")},

        {QStringLiteral("final-order-has-lines"), QStringLiteral("A final order has at least one line."),
         QStringLiteral("SELECT s.SefareshSN, s.NoeSefaresh FROM tSefaresh s WHERE s.Res2f = 4"
                        " AND NOT EXISTS (SELECT 1 FROM tSefareshHa l WHERE l.SefareshID = s.SefareshSN)")},

        {QStringLiteral("order-status-known"),
         QStringLiteral("An order is temporary (1) or final (4): nothing sets another status."),
         QStringLiteral("SELECT SefareshSN, Res2f FROM tSefaresh WHERE Res2f IS NULL OR Res2f NOT IN (1, 4)")},

        // The invoice screens take an order line while some of it is left;
        // the line that takes the rest may be raised beyond it.
        {QStringLiteral("invoiced-within-ordered"),
         QStringLiteral("What invoices take of an order line stays within its quantity (its goods received on a"
                        " send-and-receive line), but for the one invoice line that took what was left."),
         QStringLiteral("SELECT l.SefareshHaSN, %1 AS Ordered, i.Invoiced, i.Largest FROM tSefareshHa l"
                        " INNER JOIN tSefaresh s ON s.SefareshSN = l.SefareshID"
                        " INNER JOIN (%2) i ON i.SefareshHaID = l.SefareshHaSN"
                        " WHERE ROUND(i.Invoiced, 4) > ROUND(COALESCE(%1, 0), 4)"
                        " AND ROUND(i.Invoiced - i.Largest, 4) >= ROUND(COALESCE(%1, 0), 4)")
             .arg(kOrdered, kInvoicedPerLine)},

        {QStringLiteral("invoices-take-no-masters"),
         QStringLiteral("An invoice line takes a line of an order that is not a master."),
         QStringLiteral("SELECT fh.FactorHaSN, s.SefareshSN FROM tFactorHa fh"
                        " INNER JOIN tSefareshHa l ON l.SefareshHaSN = fh.SefareshHaID"
                        " INNER JOIN tSefaresh s ON s.SefareshSN = l.SefareshID WHERE s.NoeSefaresh = 1")},

        {QStringLiteral("orders-under-their-master"),
         QStringLiteral("An order placed under a master names a master order of its unit and a stage of that master's"
                        " plan; a plain order names both or neither, a send-and-receive order both."),
         QStringLiteral("SELECT s.SefareshSN, s.NoeSefaresh, s.MarjaSefareshID, s.MarahelSefareshID FROM tSefaresh s"
                        " LEFT OUTER JOIN tSefaresh m ON m.SefareshSN = s.MarjaSefareshID"
                        " WHERE (s.NoeSefaresh = 2 AND (s.MarjaSefareshID IS NULL OR s.MarahelSefareshID IS NULL))"
                        " OR (s.NoeSefaresh = 0 AND s.MarjaSefareshID IS NULL AND s.MarahelSefareshID IS NOT NULL)"
                        " OR (s.NoeSefaresh = 0 AND s.MarjaSefareshID IS NOT NULL AND s.MarahelSefareshID IS NULL)"
                        " OR (s.MarjaSefareshID IS NOT NULL"
                        "     AND (m.SefareshSN IS NULL OR m.NoeSefaresh <> 1 OR m.KelvandarID <> s.KelvandarID"
                        "          OR m.SefareshSN = s.SefareshSN))"
                        " OR (s.NoeSefaresh <> 1 AND s.MarahelSefareshID IS NOT NULL AND NOT EXISTS (SELECT 1 FROM"
                        "     tSefareshXMarahel x WHERE x.SefareshID = s.MarjaSefareshID"
                        "     AND x.MarahelSefareshID = s.MarahelSefareshID))")},

        {QStringLiteral("order-lines-as-their-kind"),
         QStringLiteral("A master's lines order request rows, so do a plain order's unless it stands under a master;"
                        " a send-and-receive order's lines order none."),
         QStringLiteral("SELECT l.SefareshHaSN, s.SefareshSN, s.NoeSefaresh FROM tSefareshHa l"
                        " INNER JOIN tSefaresh s ON s.SefareshSN = l.SefareshID"
                        " WHERE (s.NoeSefaresh = 1 AND l.DarkhastHaID IS NULL)"
                        " OR (s.NoeSefaresh = 2 AND l.DarkhastHaID IS NOT NULL)"
                        " OR (s.NoeSefaresh = 0 AND s.MarjaSefareshID IS NULL AND l.DarkhastHaID IS NULL)")},

        {QStringLiteral("order-line-quantities-above-zero"),
         QStringLiteral("An order line orders more than nothing; a send-and-receive line sends and receives more than"
                        " nothing."),
         QStringLiteral(
             "SELECT l.SefareshHaSN, l.Tedad, l.Tedad1 FROM tSefareshHa l"
             " INNER JOIN tSefaresh s ON s.SefareshSN = l.SefareshID"
             " WHERE NOT (COALESCE(l.Tedad, 0) > 0) OR (s.NoeSefaresh = 2 AND NOT (COALESCE(l.Tedad1, 0) > 0))")},

        {QStringLiteral("management-decides-flagged-orders"),
         QStringLiteral("Only an order flagged for management carries its decision, one of reject, negotiate and buy."),
         QStringLiteral("SELECT SefareshSN, TaeedShavad, VaziateTaeed FROM tSefaresh WHERE VaziateTaeed IS NOT NULL"
                        " AND (TaeedShavad <> 1 OR VaziateTaeed NOT IN (1, 2, 3))")},

        {QStringLiteral("stage-plans-of-masters"), QStringLiteral("A plan of stages belongs to a master order."),
         QStringLiteral("SELECT x.SefareshXMarahelSN, s.SefareshSN, s.NoeSefaresh FROM tSefareshXMarahel x"
                        " INNER JOIN tSefaresh s ON s.SefareshSN = x.SefareshID WHERE s.NoeSefaresh <> 1")},

        {QStringLiteral("permits-of-final-orders"),
         QStringLiteral("Purchase permits are registered for final orders that are not masters, and their order stays"
                        " final."),
         QStringLiteral(
             "SELECT b.BarnamehSN, s.SefareshSN, s.NoeSefaresh, s.Res2f FROM Anbar.aBarnameh b"
             " INNER JOIN tSefaresh s ON s.SefareshSN = b.SefareshID WHERE s.Res2f <> 4 OR s.NoeSefaresh = 1")},

        {QStringLiteral("permits-copy-the-lines"),
         QStringLiteral("An order's purchase permits hold each of its lines once, with the line's goods, units and"
                        " quantities."),
         QStringLiteral("SELECT l.SefareshHaSN, b.BarnamehSN FROM tSefareshHa l"
                        " INNER JOIN tSefaresh s ON s.SefareshSN = l.SefareshID"
                        " INNER JOIN Anbar.aBarnameh b ON b.SefareshID = l.SefareshID"
                        " WHERE (SELECT COUNT(*) FROM Anbar.aRadifeBarnameh r WHERE r.BarnamehID = b.BarnamehSN"
                        "   AND r.SefareshHaID = l.SefareshHaSN) <> 1"
                        " OR NOT EXISTS (SELECT 1 FROM Anbar.aRadifeBarnameh r WHERE r.BarnamehID = b.BarnamehSN"
                        "   AND r.SefareshHaID = l.SefareshHaSN"
                        "   AND COALESCE(r.KalaID, 0) = COALESCE(l.KalaID, 0)"
                        "   AND COALESCE(r.VahedeSanjeshID, 0) = COALESCE(l.VahedeSanjeshID, 0)"
                        "   AND ROUND(COALESCE(r.Tedad, 0), 4) = ROUND(COALESCE(l.Tedad, 0), 4)"
                        "   AND (s.NoeSefaresh <> 2 OR (COALESCE(r.KalaID1, 0) = COALESCE(l.KalaID1, 0)"
                        "     AND COALESCE(r.VahedeSanjeshID1, 0) = COALESCE(l.VahedeSanjeshID1, 0)"
                        "     AND ROUND(COALESCE(r.Tedad1, 0), 4) = ROUND(COALESCE(l.Tedad1, 0), 4))))"
                        " UNION ALL"
                        " SELECT r.SefareshHaID, r.BarnamehID FROM Anbar.aRadifeBarnameh r"
                        " INNER JOIN Anbar.aBarnameh b ON b.BarnamehSN = r.BarnamehID"
                        " WHERE NOT EXISTS (SELECT 1 FROM tSefareshHa l WHERE l.SefareshHaSN = r.SefareshHaID"
                        "   AND l.SefareshID = b.SefareshID)")},

        {QStringLiteral("final-send-receive-has-lines"),
         QStringLiteral("A send-and-receive document that is not temporary has at least one line."),
         QStringLiteral("SELECT d.ErsalDaryaftSN, d.Res2f FROM tErsalDaryaft d WHERE d.Res2f <> 1"
                        " AND NOT EXISTS (SELECT 1 FROM tErsalDaryaftHa h WHERE h.ErsalDaryaftID = d.ErsalDaryaftSN)")},

        {QStringLiteral("order-supplier-of-its-invoices"),
         QStringLiteral("An invoice line that takes an order line is of the order's supplier and unit; the purchase"
                        " permits of an order name its supplier."),
         QStringLiteral("SELECT fh.FactorHaSN AS SN, s.SefareshSN FROM tFactorHa fh"
                        " INNER JOIN tFactor f ON f.FactorSN = fh.FactorID"
                        " INNER JOIN tSefareshHa l ON l.SefareshHaSN = fh.SefareshHaID"
                        " INNER JOIN tSefaresh s ON s.SefareshSN = l.SefareshID"
                        " WHERE COALESCE(f.Res4f, '') <> '6' AND (f.SaderKonandehID IS NULL OR s.PeymankarID IS NULL"
                        " OR f.SaderKonandehID <> s.PeymankarID OR f.KelvandarID <> s.KelvandarID)"
                        " UNION ALL SELECT b.BarnamehSN, s.SefareshSN FROM Anbar.aBarnameh b"
                        " INNER JOIN tSefaresh s ON s.SefareshSN = b.SefareshID"
                        " WHERE COALESCE(b.PeymankarID, 0) <> COALESCE(s.PeymankarID, 0)")},

        {QStringLiteral("contractor-documents-as-their-codes"),
         QStringLiteral("A send-and-receive document is temporary, final or cancelled and numbered; a stock document"
                        " is at 1 to 4; a notice is one of sending or of receipt."),
         QStringLiteral(
             "SELECT ErsalDaryaftSN AS SN, Res2f AS Code FROM tErsalDaryaft"
             " WHERE Res2f NOT IN (1, 4, 6) OR Shomareh IS NULL"
             " UNION ALL SELECT MojoodiePeymankarSN, Res2f FROM tMojoodiePeymankar WHERE Res2f NOT IN (1, 2, 3, 4)"
             " UNION ALL SELECT ElameErsalDaryaftSN, IsDaryaft FROM tElameErsalDaryaft WHERE IsDaryaft NOT IN (0, 1)")},
    };
}

} // namespace testsupport
