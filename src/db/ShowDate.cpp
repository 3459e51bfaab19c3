// fnc_ShowDate: a stored date as lists and prints show it. Eight digits
// become "1405/09/22"; any other text, and NULL, come back unchanged.
// formatDate, which the price lists' views call, and FDate, which the cheque
// status report calls, are the same function.

#include "db/JalaliCalendar.h"
#include "db/SqlFunctions.h"

namespace {

QVariant showDate(const QVariantList &a)
{
    const QVariant v = a.value(0);
    if (!v.isValid() || v.isNull())
        return QVariant();
    return jalali::toSlash(v.toString());
}

QString onPostgres(const QString &name)
{
    return QStringLiteral("CREATE OR REPLACE FUNCTION public.%1(d TEXT) RETURNS TEXT AS $$"
                          " SELECT CASE WHEN d ~ '^[0-9]{8}$'"
                          " THEN substr(d, 1, 4) || '/' || substr(d, 5, 2) || '/' || substr(d, 7, 2) ELSE d END"
                          " $$ LANGUAGE SQL IMMUTABLE")
        .arg(name);
}

const bool registered =
    db::SqlFunctions::add({QStringLiteral("fnc_ShowDate"), 1, showDate, onPostgres(QStringLiteral("fnc_ShowDate"))});
const bool registeredFormat =
    db::SqlFunctions::add({QStringLiteral("formatDate"), 1, showDate, onPostgres(QStringLiteral("formatDate"))});
const bool registeredFDate =
    db::SqlFunctions::add({QStringLiteral("FDate"), 1, showDate, onPostgres(QStringLiteral("FDate"))});

} // namespace
