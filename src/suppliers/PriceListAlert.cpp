/*
 * Reads the goods rows of recently started price lists from vw_AlertGharardad, counting the window
 * back from the day the caller gives.
 */
#include "suppliers/PriceListAlert.h"

#include "db/Database.h"
#include "db/JalaliCalendar.h"

namespace suppliers::pricelists {

QString alertFrom(const QDate &today)
{
    // The days are taken off before the conversion, so the ends of Jalali months and years need no
    // care.
    return jalali::compose8(jalali::fromQDate(today.addDays(-3)));
}

db::RecordSet alertRows(db::Database &db, const QDate &today)
{
    return db.query(QStringLiteral("SELECT GharardadSn, PeymankarNo, Peymankar, GharardadNo, GharardadDate,"
                                   " NoeGharardad, Kala, BarCode, FinalPrice, SalePrice, azDate"
                                   " FROM vw_AlertGharardad WHERE azDate >= ?"
                                   " ORDER BY PeymankarNo, Peymankar, GharardadNo, GharardadSn, BarCode"),
                    {alertFrom(today)});
}

} // namespace suppliers::pricelists
