// fnc_ShowDate: a stored date as lists and prints show it. Eight digits
// become "1405/09/22"; any other text, and NULL, come back unchanged.

#include "db/JalaliCalendar.h"
#include "db/SqlFunctions.h"

namespace {

const bool registered = db::SqlFunctions::add({
    QStringLiteral("fnc_ShowDate"), 1,
    [](const QVariantList &a) -> QVariant {
        const QVariant v = a.value(0);
        if (!v.isValid() || v.isNull())
            return QVariant();
        return jalali::toSlash(v.toString());
    },
    QStringLiteral("CREATE OR REPLACE FUNCTION public.fnc_ShowDate(d TEXT) RETURNS TEXT AS $$"
                   " SELECT CASE WHEN d ~ '^[0-9]{8}$'"
                   " THEN substr(d, 1, 4) || '/' || substr(d, 5, 2) || '/' || substr(d, 7, 2) ELSE d END"
                   " $$ LANGUAGE SQL IMMUTABLE"),
});

} // namespace
