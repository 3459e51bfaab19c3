// What invoices take from the orders whose lines they pay (db/Consumptions.h):
// an invoice line takes a line of a final order of the invoice's unit and
// supplier, its goods and unit (on a send-and-receive order the goods
// received), and is dated not before the order. While an invoice that is
// not cancelled holds a line of the order, the order keeps its date, its
// supplier, its unit and its kind, and the line its goods and unit. What the
// line's quantity may become is judged again by the order lines' guard:
// never below what the invoices took.

#include "db/Consumptions.h"
#include "orders/OrderRules.h"

namespace invoices {

namespace {

using db::Consumptions::declare;

// Invoice lines "fh" of invoices not cancelled (Res4f 6) on order lines "l"
// of orders "s".
const QString kLiveLines = QStringLiteral("SELECT 1 FROM tFactorHa fh INNER JOIN tFactor f ON f.FactorSN = fh.FactorID"
                                          " INNER JOIN tSefareshHa l ON l.SefareshHaSN = fh.SefareshHaID"
                                          " INNER JOIN tSefaresh s ON s.SefareshSN = l.SefareshID"
                                          " WHERE COALESCE(f.Res4f, '') <> '6' AND ");

const QString kGoodsKept = QStringLiteral("براي اين رديف سفارش فاكتور ثبت شده است و تا آن فاكتور ابطال نشده، رديف"
                                          " حذف نمي شود و كالا و واحد آن تغيير نمي كند");

const bool declared = declare({
    {QStringLiteral("tSefaresh"),
     QStringLiteral("SefareshSN"),
     QStringLiteral("tFactorHa"),
     kLiveLines + QStringLiteral("s.SefareshSN = ?"),
     {QStringLiteral("Date"), QStringLiteral("PeymankarID"), QStringLiteral("KelvandarID"),
      QStringLiteral("NoeSefaresh")},
     QStringLiteral("براي رديفهاي اين سفارش فاكتور ثبت شده است و تا آن فاكتور ابطال نشده، سفارش حذف نمي شود و"
                    " تاريخ، تامين كننده، واحد و نوع آن تغيير نمي كند")},
    // The goods a line orders, which the invoices took on every kind of
    // order but send-and-receive (whose lines send goods to a contractor and
    // invoice the goods received back).
    {QStringLiteral("tSefareshHa"),
     QStringLiteral("SefareshHaSN"),
     QStringLiteral("tFactorHa"),
     kLiveLines + QStringLiteral("l.SefareshHaSN = ? AND s.NoeSefaresh <> %1").arg(int(orders::SendReceive)),
     {QStringLiteral("KalaID"), QStringLiteral("VahedeSanjeshID")},
     kGoodsKept},
    // The goods received back on a send-and-receive line, which its
    // invoices took (no other line names them).
    {QStringLiteral("tSefareshHa"),
     QStringLiteral("SefareshHaSN"),
     QStringLiteral("tFactorHa"),
     kLiveLines + QStringLiteral("l.SefareshHaSN = ?"),
     {QStringLiteral("KalaID1"), QStringLiteral("VahedeSanjeshID1")},
     kGoodsKept},
});

} // namespace

} // namespace invoices
