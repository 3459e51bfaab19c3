// JDiff(a, b): the days from the Jalali date a to the Jalali date b (both
// eight-digit texts), negative when b is earlier; NULL when either is empty
// or not a date.

#include "db/JalaliCalendar.h"
#include "db/SqlFunctions.h"

namespace {

QVariant jdiff(const QVariantList &a)
{
    const QVariant from = a.value(0), to = a.value(1);
    if (from.isNull() || to.isNull())
        return QVariant();
    const auto f = jalali::parse8(from.toString().trimmed());
    const auto t = jalali::parse8(to.toString().trimmed());
    if (!f || !t)
        return QVariant();
    return jalali::dayNumber(*t) - jalali::dayNumber(*f);
}

// The same day numbers in SQL: the years before, their leap days by the
// 33-year cycle, and the day of the year.
const QString kPostgres =
    QStringLiteral("CREATE OR REPLACE FUNCTION public.JDiff(a TEXT, b TEXT) RETURNS INTEGER AS $$"
                   " SELECT MAX(CASE WHEN k = 2 THEN n END) - MAX(CASE WHEN k = 1 THEN n END) FROM ("
                   "  SELECT k, CASE WHEN y IS NULL OR y < 1 OR m < 1 OR m > 12 OR dd < 1"
                   "   OR dd > CASE WHEN m <= 6 THEN 31 WHEN m <= 11 THEN 30"
                   "    WHEN mod(y, 33) IN (1, 5, 9, 13, 17, 22, 26, 30) THEN 30 ELSE 29 END THEN NULL"
                   "   ELSE (y - 1) * 365 + div(y - 1, 33) * 8"
                   "    + (SELECT count(*) FROM unnest(ARRAY[1, 5, 9, 13, 17, 22, 26, 30]) p WHERE p <= mod(y - 1, 33))"
                   "    + CASE WHEN m <= 7 THEN (m - 1) * 31 ELSE 186 + (m - 7) * 30 END + dd END AS n"
                   "  FROM (SELECT k, CASE WHEN t ~ '^[0-9]{8}$' THEN CAST(substr(t, 1, 4) AS INTEGER) END AS y,"
                   "   CASE WHEN t ~ '^[0-9]{8}$' THEN CAST(substr(t, 5, 2) AS INTEGER) END AS m,"
                   "   CASE WHEN t ~ '^[0-9]{8}$' THEN CAST(substr(t, 7, 2) AS INTEGER) END AS dd"
                   "   FROM (VALUES (1, trim(a)), (2, trim(b))) AS x (k, t)) v) w"
                   " $$ LANGUAGE SQL IMMUTABLE");

const bool registered = db::SqlFunctions::add({QStringLiteral("JDiff"), 2, jdiff, kPostgres});

} // namespace
