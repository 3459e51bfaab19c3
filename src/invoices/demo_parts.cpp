/*
 * Gives demo invoices their dates and suppliers: the dates stay within the current Jalali year,
 * and the suppliers are read from the database for one unit.
 */
#include "invoices/demo_parts.h"

#include "db/JalaliCalendar.h"
#include "db/neighbours/DemoRows.h"
#include "platform/os/Clock.h"

#include <algorithm>

namespace invoices::demoparts {

QString daysAgo(int n)
{
    const jalali::JDate today = jalali::fromQDate(os::Clock::today());
    const int first = jalali::dayNumber(today.year, 1, 1);
    // Works on day numbers, so month ends need no handling: on the 10th day of the year, n = 30
    // gives the 1st.
    return jalali::compose8(jalali::fromDayNumber(std::max(first, jalali::dayNumber(today) - n)));
}

db::RecordSet partySuppliers(db::Database &d, const QVariant &unit)
{
    return d.query(QStringLiteral("SELECT p.PeymankarSN, p.TarafeSanadID FROM tPeymankar p"
                                  " INNER JOIN tKelvandarXPeymankar x ON x.PeymankarID = p.PeymankarSN"
                                  " WHERE x.KelvandarID = ? AND p.PeymankarSN NOT IN (?, ?)"
                                  " AND p.TarafeSanadID IS NOT NULL ORDER BY p.PeymankarSN LIMIT 2"),
                   {unit, demo::key(3, 101), demo::key(4, 101)});
}

} // namespace invoices::demoparts
