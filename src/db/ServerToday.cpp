/*
 * Both functions convert a QDate to Jalali parts and then to text, differing only in its source.
 */
#include "db/ServerToday.h"

#include "db/Database.h"
#include "db/JalaliCalendar.h"
#include "platform/os/Clock.h"

namespace db {

QString serverToday(Database &db)
{
    return jalali::compose8(jalali::fromQDate(db.serverNow().date()));
}

QString clockToday()
{
    return jalali::compose8(jalali::fromQDate(os::Clock::today()));
}

} // namespace db
