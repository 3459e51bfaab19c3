// _sp_GhabeleFactor: the lines of final orders of a unit and supplier that
// invoices have not yet taken whole, for the order picker of the invoice
// screens, with the supplier's net price of the goods at the order date and
// at the invoice date. A send-and-receive line is invoiced for the goods the
// contractor sends back (its goods, unit and quantity received), as its
// purchase permits name them. Master orders are frames: the orders placed
// under them are invoiced, never the masters themselves.

#include "db/Bind.h"
#include "db/Database.h"
#include "db/NumberFormat.h"
#include "db/ProcedureArgs.h"
#include "db/Procedures.h"
#include "orders/Invoiced.h"
#include "orders/OrderRules.h"
#include "requests/ShownDate.h"
#include "suppliers/PriceInForce.h"

namespace {

using namespace db;

// A number as typed: Persian or Arabic-Indic digits read as Latin ones.
std::optional<qint64> number(const QString &text)
{
    bool ok = false;
    const qint64 n = NumberFormat::latinDigits(text).trimmed().toLongLong(&ok);
    return ok ? std::optional<qint64>(n) : std::nullopt;
}

// A typed range over codes or numbers compared as numbers; an empty or
// unreadable bound leaves that end open, a value that is no number is
// outside any closed range.
bool inRange(const QString &value, const QString &from, const QString &to)
{
    const auto f = number(from), t = number(to);
    if (!f && !t)
        return true;
    const auto v = number(value);
    return v && (!f || *v >= *f) && (!t || *v <= *t);
}

const bool r1 = Procedures::add(
    {QStringLiteral("_sp_GhabeleFactor"),
     {QStringLiteral("KelvandarSN"), QStringLiteral("SefareshSN"), QStringLiteral("FDate"), QStringLiteral("TDate"),
      QStringLiteral("FShomareh"), QStringLiteral("TShomareh"), QStringLiteral("FGKala"), QStringLiteral("TGKala"),
      QStringLiteral("FKala"), QStringLiteral("TKala"), QStringLiteral("PeymankarSN"), QStringLiteral("FactorDate")},
     {},
     [](ProcedureContext &c) {
         c.session();
         const Key unit = ProcedureArgs::requireKey(c, u"KelvandarSN", QStringLiteral("واحد تداركات"));
         const Key supplier = ProcedureArgs::requireKey(c, u"PeymankarSN", QStringLiteral("تامين كننده"));
         Database &db = c.db();
         // What the line brings in: on kind 2 the goods received.
         const auto brought = [](const char *column) {
             return QStringLiteral("CASE WHEN s.NoeSefaresh = %1 THEN h.%2%3 ELSE h.%2 END")
                 .arg(int(orders::SendReceive))
                 .arg(QString::fromLatin1(column), QStringLiteral("1"));
         };
         QString sql =
             QStringLiteral(
                 "SELECT s.SefareshNO, s.Date AS StoredDate, %1 AS Date, s.GheymateBaravordi, g.Dsc AS GorooheKala,"
                 " g.GorooheKalaCode, k.KalaCode, COALESCE(k.Dsc, h.KalaName) AS Kala, %3 AS Tedad, %2 AS SumFactor,"
                 " v.Dsc AS VahedeSanjesh, s.SefareshSN, s.KelvandarID, k.GorooheKalaID, %4 AS KalaID, s.PeymankarID,"
                 " h.SefareshHaSN"
                 " FROM tSefareshHa h"
                 " INNER JOIN tSefaresh s ON s.SefareshSN = h.SefareshID"
                 " LEFT OUTER JOIN vw_aKala k ON k.KalaSN = %4"
                 " LEFT OUTER JOIN vw_aGorooheKala g ON g.GorooheKalaSN = k.GorooheKalaID"
                 " LEFT OUTER JOIN vw_aVahedeSanjesh v ON v.VahedeSanjeshSN = %5"
                 " WHERE %6")
                 .arg(requests::shownDateSql(QStringLiteral("s.Date")),
                      orders::invoicedSql(QStringLiteral("h.SefareshHaSN")), brought("Tedad"), brought("KalaID"),
                      brought("VahedeSanjeshID"), orders::invoiceableOrderWhere());
         QVariantList params = orders::invoiceableOrderParams(unit, supplier);
         if (const Key order = c.key(u"SefareshSN"); !order.isZero()) {
             sql += QStringLiteral(" AND s.SefareshSN = ?");
             params << QVariant::fromValue(order);
         }
         if (const QString from = c.text(u"FDate").trimmed(); !from.isEmpty()) {
             sql += QStringLiteral(" AND s.Date >= ?");
             params << from;
         }
         if (const QString to = c.text(u"TDate").trimmed(); !to.isEmpty()) {
             sql += QStringLiteral(" AND s.Date <= ?");
             params << to;
         }
         sql += QStringLiteral(" ORDER BY s.Date, s.SefareshNO, h.SefareshHaSN");
         const RecordSet rs = db.query(sql, params);
         const QString invoiceDate = c.text(u"FactorDate").trimmed();

         RecordSet result({QStringLiteral("SefareshNO"), QStringLiteral("Date"), QStringLiteral("GheymateBaravordi"),
                           QStringLiteral("FeeSefaresh"), QStringLiteral("FeeFactor"), QStringLiteral("GorooheKala"),
                           QStringLiteral("KalaCode"), QStringLiteral("Kala"), QStringLiteral("Tedad"),
                           QStringLiteral("SumFactor"), QStringLiteral("Mandeh"), QStringLiteral("VahedeSanjesh"),
                           QStringLiteral("SefareshSN"), QStringLiteral("KelvandarID"), QStringLiteral("GorooheKalaID"),
                           QStringLiteral("KalaID"), QStringLiteral("PeymankarID"), QStringLiteral("SefareshHaSN")});
         for (int r = 0; r < rs.rowCount(); ++r) {
             if (!inRange(rs.text(r, u"SefareshNO"), c.text(u"FShomareh"), c.text(u"TShomareh"))
                 || !inRange(rs.text(r, u"GorooheKalaCode"), c.text(u"FGKala"), c.text(u"TGKala"))
                 || !inRange(rs.text(r, u"KalaCode"), c.text(u"FKala"), c.text(u"TKala")))
                 continue;
             const Decimal ordered = rs.decimal(r, u"Tedad");
             const Decimal invoiced = rs.decimal(r, u"SumFactor");
             const Decimal left = ordered - invoiced;
             if (!(left > Decimal()))
                 continue;
             std::optional<Decimal> atOrder, atInvoice;
             if (const auto goods = Key::fromVariant(rs.value(r, u"KalaID"))) {
                 atOrder = suppliers::pricelists::finalPriceInForce(db, supplier, *goods, rs.text(r, u"StoredDate"));
                 atInvoice = suppliers::pricelists::finalPriceInForce(db, supplier, *goods, invoiceDate);
             }
             result.appendRow({rs.value(r, u"SefareshNO"), rs.value(r, u"Date"), rs.value(r, u"GheymateBaravordi"),
                               dvOrNull(atOrder), dvOrNull(atInvoice), rs.value(r, u"GorooheKala"),
                               rs.value(r, u"KalaCode"), rs.value(r, u"Kala"), QVariant::fromValue(ordered),
                               QVariant::fromValue(invoiced), QVariant::fromValue(left), rs.value(r, u"VahedeSanjesh"),
                               rs.value(r, u"SefareshSN"), rs.value(r, u"KelvandarID"), rs.value(r, u"GorooheKalaID"),
                               rs.value(r, u"KalaID"), rs.value(r, u"PeymankarID"), rs.value(r, u"SefareshHaSN")});
         }
         c.setRows(result);
     }});

} // namespace
