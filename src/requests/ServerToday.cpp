/*
 * Takes the day from os::Clock and composes its Jalali form.
 */
#include "requests/ServerToday.h"

#include "db/JalaliCalendar.h"
#include "platform/os/Clock.h"

namespace requests {

QString serverToday()
{
    return jalali::compose8(jalali::fromQDate(os::Clock::today()));
}

} // namespace requests
