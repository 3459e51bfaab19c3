/*
 * Counts a mould's working days in a Jalali month by integer arithmetic on dates written as
 * yyyymmdd. Text dates pass through startDateNumber into the integer overload, which evaluate also
 * reaches for SQL calls. kPostgres restates the rule with string comparisons, so a change to the
 * rule must be made in both.
 */
#include "structures/MouldDays.h"

#include "db/JalaliCalendar.h"
#include "db/SqlFunctions.h"

namespace structures {

int startDateNumber(const QString &start)
{
    // Text that is no integer also gives 0, toInt's failure value, and so counts as no start date.
    return start.trimmed().isEmpty() ? 0 : start.trimmed().toInt();
}

int ghalebDays(int start, int year, int month)
{
    const int length = jalali::monthLength(year, month);
    if (length == 0)
        return 0;
    const int from = start == 0 ? kNoStartDate.toInt() : start;
    const int first = (year * 100 + month) * 100 + 1;
    if (from <= first)
        return length;
    // Dividing by 100 drops the day. Start 14050716 in month 7 of 1405 gives 30 - 16 + 1 = 15, the
    // start day included; qMax stops a day number past the month's end from going negative.
    if (from / 100 == first / 100)
        return qMax(0, length - from % 100 + 1);
    return 0;
}

int ghalebDays(const QString &start, int year, int month)
{
    return ghalebDays(startDateNumber(start), year, month);
}

namespace {

QVariant evaluate(const QVariantList &a)
{
    const QVariant year = a.value(1), month = a.value(2);
    // A null year or month yields SQL NULL, as in kPostgres, whereas a null start becomes the
    // default date.
    if (year.isNull() || month.isNull())
        return QVariant();
    return ghalebDays(a.value(0).isNull() ? QString() : a.value(0).toString(), year.toInt(), month.toInt());
}

// The same rule in SQL: Esfand has 30 days in the leap years of the
// 33-year cycle.
const QString kPostgres = QStringLiteral(
    "CREATE OR REPLACE FUNCTION public.fnc_GhalebDays(s TEXT, y INTEGER, m INTEGER) RETURNS INTEGER AS $$"
    " SELECT CASE WHEN y IS NULL OR m IS NULL THEN NULL WHEN m < 1 OR m > 12 THEN 0"
    " WHEN f <= first THEN len"
    " WHEN substr(f, 1, 6) = substr(first, 1, 6) THEN GREATEST(0, len - CAST(substr(f, 7, 2) AS INTEGER) + 1)"
    " ELSE 0 END"
    " FROM (SELECT COALESCE(NULLIF(trim(s), ''), '13800101') AS f,"
    "  lpad(CAST(y AS TEXT), 4, '0') || lpad(CAST(m AS TEXT), 2, '0') || '01' AS first,"
    "  CASE WHEN m <= 6 THEN 31 WHEN m <= 11 THEN 30"
    "  WHEN mod(y, 33) IN (1, 5, 9, 13, 17, 22, 26, 30) THEN 30 ELSE 29 END AS len) d"
    " $$ LANGUAGE SQL IMMUTABLE");

const bool registered = db::SqlFunctions::add({QStringLiteral("fnc_GhalebDays"), 3, evaluate, kPostgres});

} // namespace
} // namespace structures
