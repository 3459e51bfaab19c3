/*
 * Converts Jalali and Gregorian dates through one running day count, and reads and writes the
 * Jalali date texts. A date becomes a day number by adding up whole years, leap days and the day
 * of the year; the way back estimates the year from the mean cycle length and corrects it by
 * stepping. The parsers pass their digits through validated, while the day-number functions and
 * compose8 take their parts unchecked. Nothing here holds changing state.
 */
#include "db/JalaliCalendar.h"

#include <array>

namespace jalali {

namespace {

// Division rounding towards minus infinity, so that the formulas stay
// consistent below year 1 as well.
constexpr qint64 floorDiv(qint64 a, qint64 b)
{
    // C++ division truncates towards zero, so one is taken off when there is a remainder and the
    // signs differ: floorDiv(-1, 33) is 0 - 1 = -1, and floorMod(-1, 33) is then 32.
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)));
}
constexpr qint64 floorMod(qint64 a, qint64 b)
{
    return a - floorDiv(a, b) * b;
}

constexpr int CycleYears = 33;
constexpr int CycleDays = 33 * 365 + 8; // 12053
constexpr std::array<int, 8> LeapPositions = {1, 5, 9, 13, 17, 22, 26, 30};

constexpr int GregorianCycleDays = 146097; // 400 years

// Julian day of the day before 0001-01-01 Gregorian.
constexpr qint64 JulianDayOffset = 1721425;

// The value of a text of ASCII digits only, or nullopt.
std::optional<int> digitsValue(QStringView text)
{
    // Nine digits at most, so the value (up to 999999999) cannot overflow an int.
    if (text.isEmpty() || text.size() > 9)
        return std::nullopt;
    int value = 0;
    for (QChar c : text) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
        value = value * 10 + (c.unicode() - u'0');
    }
    return value;
}

std::optional<JDate> validated(int y, int m, int d)
{
    if (!isValid(y, m, d))
        return std::nullopt;
    return JDate{y, m, d};
}

QString pad2(int v)
{
    return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0'));
}

} // namespace

// --- Jalali ---

bool isLeap(int year)
{
    const int r = int(floorMod(year, CycleYears));
    for (int p : LeapPositions)
        if (p == r)
            return true;
    return false;
}

int leapYearsUpTo(int year)
{
    const int r = int(floorMod(year, CycleYears));
    // For 1404, 42 whole cycles give 42 * 8 = 336, and the remainder 18 adds positions 1, 5, 9, 13
    // and 17, which makes 341.
    int count = int(floorDiv(year, CycleYears)) * int(LeapPositions.size());
    for (int p : LeapPositions)
        if (p <= r)
            ++count;
    return count;
}

int monthLength(int year, int month)
{
    if (month >= 1 && month <= 6)
        return 31;
    if (month >= 7 && month <= 11)
        return 30;
    if (month == 12)
        return isLeap(year) ? 30 : 29;
    return 0;
}

int yearLength(int year)
{
    return isLeap(year) ? 366 : 365;
}

bool isValid(int year, int month, int day)
{
    return year >= 1 && month >= 1 && month <= 12 && day >= 1 && day <= monthLength(year, month);
}

int dayOfYear(int /*year*/, int month, int day)
{
    // The year is not needed: only month 12 varies in length, and no month follows it. Month 7
    // belongs to the first branch because six 31-day months precede it.
    return month <= 7 ? (month - 1) * 31 + day : 6 * 31 + (month - 7) * 30 + day;
}

int dayNumber(int year, int month, int day)
{
    // 1405/09/22 gives 226894 + 1404 * 365 + 341 + 268 = 739963.
    return EpochOffset + (year - 1) * 365 + leapYearsUpTo(year - 1) + dayOfYear(year, month, day);
}

int dayNumber(const JDate &d)
{
    return dayNumber(d.year, d.month, d.day);
}

JDate fromDayNumber(int n)
{
    // Estimate the year from the mean cycle, then step to the year whose
    // first day is the last one not after n.
    const qint64 count = qint64(n) - EpochOffset; // 1 on 1 Farvardin of year 1
    // The product is taken in 64 bits, as it can outgrow an int. For day 739963 the count is
    // 513069 and the estimate 1404 + 1 = 1405; the loops below correct an estimate that misses
    // near a year's edge.
    int year = int(floorDiv((count - 1) * CycleYears, CycleDays)) + 1;
    while (dayNumber(year + 1, 1, 1) <= n)
        ++year;
    while (dayNumber(year, 1, 1) > n)
        --year;

    const int doy = n - dayNumber(year, 1, 1) + 1; // 1..366
    if (doy <= 6 * 31)
        return {year, (doy - 1) / 31 + 1, (doy - 1) % 31 + 1};
    // Day 268 of the year leaves 82: month 7 + 81 / 30 = 9, day 81 % 30 + 1 = 22. Taking one off
    // first keeps the 30th in its own month.
    const int rest = doy - 6 * 31;
    return {year, 7 + (rest - 1) / 30, (rest - 1) % 30 + 1};
}

// --- Gregorian ---

bool isGregorianLeap(int year)
{
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int gregorianMonthLength(int year, int month)
{
    // Slot 0 is a filler, so that the month number is the index.
    static constexpr std::array<int, 13> lengths = {0, 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12)
        return 0;
    return month == 2 && isGregorianLeap(year) ? 29 : lengths[month];
}

bool isGregorianValid(int year, int month, int day)
{
    return year >= 1 && month >= 1 && month <= 12 && day >= 1 && day <= gregorianMonthLength(year, month);
}

int gregorianDayOfYear(int year, int month, int day)
{
    int doy = day;
    for (int m = 1; m < month; ++m)
        doy += gregorianMonthLength(year, m);
    return doy;
}

int gregorianDayNumber(int year, int month, int day)
{
    const qint64 y = year - 1;
    return int(y * 365 + floorDiv(y, 4) - floorDiv(y, 100) + floorDiv(y, 400)) + gregorianDayOfYear(year, month, day);
}

int gregorianDayNumber(const GDate &d)
{
    return gregorianDayNumber(d.year, d.month, d.day);
}

GDate gregorianFromDayNumber(int n)
{
    int year = int(floorDiv((qint64(n) - 1) * 400, GregorianCycleDays)) + 1;
    while (gregorianDayNumber(year + 1, 1, 1) <= n)
        ++year;
    while (gregorianDayNumber(year, 1, 1) > n)
        --year;

    int rest = n - gregorianDayNumber(year, 1, 1) + 1;
    int month = 1;
    while (rest > gregorianMonthLength(year, month)) {
        rest -= gregorianMonthLength(year, month);
        ++month;
    }
    return {year, month, rest};
}

// --- conversions ---

JDate toJalali(const GDate &g)
{
    return fromDayNumber(gregorianDayNumber(g));
}

GDate toGregorian(const JDate &j)
{
    return gregorianFromDayNumber(dayNumber(j));
}

JDate fromQDate(QDate date)
{
    if (!date.isValid())
        return {};
    // Days before Jalali year 1 come out with a year of 0 or less, which toQDate refuses.
    return fromDayNumber(int(date.toJulianDay() - JulianDayOffset));
}

QDate toQDate(const JDate &j)
{
    if (!isValid(j.year, j.month, j.day))
        return {};
    return QDate::fromJulianDay(dayNumber(j) + JulianDayOffset);
}

int weekDay(int dayNumber)
{
    // Day 1 (0001-01-01) was a Monday, weekday 2 counted from Saturday.
    return int(floorMod(qint64(dayNumber) + 1, 7));
}

// --- two-digit years ---

int twoDigitYear(int year)
{
    return year % 100;
}

// Undoes twoDigitYear only for 1380 to 1479: 1379 shortens to 79 and comes back as 1479.
int expandTwoDigitYear(int yy)
{
    return yy < 80 ? 1400 + yy : 1300 + yy;
}

// --- date texts ---

QString yearEnd8(int year)
{
    return compose8(year, 12, monthLength(year, 12));
}

QString compose8(int year, int month, int day)
{
    // Zero padding makes the texts of valid dates up to year 9999 sort in date order; a longer
    // year would break the eight-character form.
    return QStringLiteral("%1%2%3").arg(year, 4, 10, QLatin1Char('0')).arg(pad2(month), pad2(day));
}

QString compose8(const JDate &d)
{
    return compose8(d.year, d.month, d.day);
}

std::optional<JDate> parse8(QStringView text)
{
    if (text.size() != 8 || !digitsValue(text))
        return std::nullopt;
    return validated(*digitsValue(text.left(4)), *digitsValue(text.mid(4, 2)), *digitsValue(text.mid(6, 2)));
}

QString toSlash(QStringView eightDigits)
{
    // Only the digits are tested, not the date: "14051399" becomes "1405/13/99".
    if (eightDigits.size() != 8 || !digitsValue(eightDigits))
        return eightDigits.toString();
    QString s;
    s.reserve(10);
    s.append(eightDigits.left(4)).append(u'/').append(eightDigits.mid(4, 2)).append(u'/').append(eightDigits.mid(6, 2));
    return s;
}

std::optional<JDate> parseSlashOrCompact(QStringView text)
{
    text = text.trimmed();
    if (text.contains(u'/')) {
        const auto parts = text.split(u'/');
        if (parts.size() != 3)
            return std::nullopt;
        const QStringView y = parts[0].trimmed(), m = parts[1].trimmed(), d = parts[2].trimmed();
        // An empty month or day passes this size test and is refused by digitsValue below.
        if ((y.size() != 2 && y.size() != 4) || m.size() > 2 || d.size() > 2)
            return std::nullopt;
        const auto yv = digitsValue(y), mv = digitsValue(m), dv = digitsValue(d);
        if (!yv || !mv || !dv)
            return std::nullopt;
        return validated(y.size() == 2 ? expandTwoDigitYear(*yv) : *yv, *mv, *dv);
    }
    if (text.size() == 8)
        return parse8(text);
    // "050922" is read as 05, 09, 22 and gives 1405/09/22; a seven-digit text fits no form and is
    // refused.
    if (text.size() == 6 && digitsValue(text))
        return validated(expandTwoDigitYear(*digitsValue(text.left(2))), *digitsValue(text.mid(2, 2)),
                         *digitsValue(text.mid(4, 2)));
    return std::nullopt;
}

} // namespace jalali
