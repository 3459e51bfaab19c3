// What order lines take from the purchase requests they order
// (db/Consumptions.h): a line orders a row of an approved request, judged
// against the row's goods, group and unit, its approved quantity (the
// over-order limit) and the request's status, type, kind and date. While a
// line of an order that is not cancelled names the row, neither the row nor
// its request changes what the line was judged against, and neither is
// deleted. Closing the row for ordering is the row's next step and stays
// open.

#include "db/Consumptions.h"

namespace orders {

namespace {

// A cancelled order (tSefaresh.Res2f 6) takes nothing.
const bool declared = db::Consumptions::declare({
    {QStringLiteral("tDarkhastHa"),
     QStringLiteral("DarkhastHaSN"),
     QStringLiteral("tSefareshHa"),
     QStringLiteral("SELECT 1 FROM tSefareshHa l INNER JOIN tSefaresh s ON s.SefareshSN = l.SefareshID"
                    " WHERE l.DarkhastHaID = ? AND s.Res2f <> 6"),
     {QStringLiteral("DarkhastID"), QStringLiteral("GorooheKalaID"), QStringLiteral("KalaID"),
      QStringLiteral("VahedeSanjeshID"), QStringLiteral("TedadTasvib")},
     QStringLiteral("از اين رديف درخواست سفارش ثبت شده است و تا آن سفارش باطل نشده، كالا، واحد و مقدار تصويب آن "
                    "تغيير نمي كند و حذف نمي شود")},
    {QStringLiteral("tDarkhast"),
     QStringLiteral("DarkhastSN"),
     QStringLiteral("tSefareshHa"),
     QStringLiteral("SELECT 1 FROM tSefareshHa l INNER JOIN tDarkhastHa h ON h.DarkhastHaSN = l.DarkhastHaID"
                    " INNER JOIN tSefaresh s ON s.SefareshSN = l.SefareshID"
                    " WHERE h.DarkhastID = ? AND s.Res2f <> 6"),
     {QStringLiteral("Vaziat"), QStringLiteral("DarkhastType"), QStringLiteral("TKhadamatID"), QStringLiteral("Date")},
     QStringLiteral("از اين درخواست سفارش ثبت شده است و تا آن سفارش باطل نشده، وضعيت، نوع و تاريخ آن تغيير نمي كند و "
                    "حذف نمي شود")},
});

} // namespace

} // namespace orders
