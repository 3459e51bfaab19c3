/*
 * Supplies the invoice demos with dates inside the current Jalali year and with rows already in
 * the database to build on. It only reads: basis gathers suppliers, goods, a warehouse and an
 * invoice type, and complete tells whether enough was found, so it has to be asked before rows are
 * taken from the result.
 */
#include "invoices/demo/demo_parts.h"

#include "db/JalaliCalendar.h"
#include "db/neighbours/DemoRows.h"
#include "platform/os/Clock.h"

#include <algorithm>

namespace invoices::demoparts {

QString daysAgo(int n)
{
    const jalali::JDate today = jalali::fromQDate(os::Clock::today());
    const int first = jalali::dayNumber(today.year, 1, 1);
    // On the tenth day of the year, 30 days back would be 21 days before its first day, so max
    // returns the first day instead.
    return jalali::compose8(jalali::fromDayNumber(std::max(first, jalali::dayNumber(today) - n)));
}

Basis basis(db::Database &d, const QVariant &unit, int goodsCount)
{
    Basis b;
    b.suppliers = d.query(QStringLiteral("SELECT p.PeymankarSN, p.TarafeSanadID FROM tPeymankar p"
                                         " INNER JOIN tKelvandarXPeymankar x ON x.PeymankarID = p.PeymankarSN"
                                         " WHERE x.KelvandarID = ? AND p.PeymankarSN NOT IN (?, ?)"
                                         " AND p.TarafeSanadID IS NOT NULL ORDER BY p.PeymankarSN LIMIT 2"),
                          {unit, demo::key(3, 101), demo::key(4, 101)});
    b.goods = d.query(QStringLiteral("SELECT KalaSN, VahedeSanjeshID FROM Anbar.aKala ORDER BY KalaSN LIMIT ?"),
                      {goodsCount});
    // MIN over no rows gives NULL, which complete looks for. The warehouse is not tied to the
    // unit, unlike the suppliers and the type.
    b.warehouse = d.scalar(QStringLiteral("SELECT MIN(AnbarSN) FROM Anbar.aAnbar WHERE ISPeymankari = 0"));
    b.type = d.scalar(
        QStringLiteral("SELECT MIN(NoeFactorID) FROM tNoeFactorXKelvandar WHERE KelvandarID = ? AND Disabled = 0"),
        {unit});
    return b;
}

bool Basis::complete(int goodsCount) const
{
    // Pass the count given to basis: its LIMIT caps the goods, so a larger one always fails.
    return suppliers.rowCount() >= 2 && goods.rowCount() >= goodsCount && !warehouse.isNull() && !type.isNull();
}

} // namespace invoices::demoparts
