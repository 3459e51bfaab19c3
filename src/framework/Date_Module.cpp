/*
 * Converts and computes with compact Jalali and Gregorian date texts. Text is first read into a
 * checked date, arithmetic runs on day numbers shared by both calendars, and compose writes the
 * result as SHORT or LONG. The calendar rules themselves come from the jalali functions.
 * Unreadable input gives empty text, no value or 0, except in SlashDateToCompact, which answers
 * with an error text.
 */
#include "framework/Date_Module.h"

#include "platform/os/Clock.h"

namespace Date_Module {

namespace {

const QString Error = QStringLiteral("#Error");

bool isLong(const QString &format)
{
    return format.compare(QLatin1String("LONG"), Qt::CaseInsensitive) == 0;
}

QString pad2(int v)
{
    return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0'));
}

std::optional<int> number(const QString &digits)
{
    if (digits.isEmpty())
        return std::nullopt;
    // Accepts ASCII digits only, so signs, spaces and Persian digits make the text unreadable. The
    // callers pass at most eight digits, which fit an int.
    for (QChar c : digits)
        if (c < u'0' || c > u'9')
            return std::nullopt;
    return digits.toInt();
}

// A compact Jalali text, six or eight digits.
std::optional<jalali::JDate> readShamsi(const QString &text)
{
    // The parser below also takes slash dates; they are refused here so that only compact text
    // counts.
    if (text.contains(u'/'))
        return std::nullopt;
    return jalali::parseSlashOrCompact(text);
}

// A compact Gregorian text, six or eight digits.
std::optional<jalali::GDate> readMiladi(const QString &text)
{
    const QString t = text.trimmed();
    if ((t.size() != 8 && t.size() != 6) || !number(t))
        return std::nullopt;
    // Month and day take four digits, which leaves a year of four or two.
    const int yearDigits = t.size() - 4;
    int year = t.left(yearDigits).toInt();
    // "491231" is read as 2049 and "500101" as 1950.
    if (yearDigits == 2)
        year += year >= 50 ? 1900 : 2000;
    const int month = t.mid(yearDigits, 2).toInt();
    const int day = t.right(2).toInt();
    if (!jalali::isGregorianValid(year, month, day))
        return std::nullopt;
    return jalali::GDate{year, month, day};
}

QString compose(int year, int month, int day, const QString &format)
{
    // SHORT drops the century, so only Jalali years 1380 to 1479 survive being read back: 1379 is
    // written "79" and would return as 1479. The parts are not checked here.
    const QString y = isLong(format) ? QStringLiteral("%1").arg(year, 4, 10, QLatin1Char('0')) : pad2(year % 100);
    return y + pad2(month) + pad2(day);
}

QString shiftedBy(const QString &shamsi, int days, const QString &format)
{
    const auto d = readShamsi(shamsi);
    if (!d)
        return {};
    // Going through the day number takes care of month lengths and leap years: "14040131" plus 1
    // day gives "14040201" in LONG. The output follows the format argument, not the form of the
    // input.
    const jalali::JDate r = jalali::fromDayNumber(jalali::dayNumber(*d) + days);
    return compose(r.year, r.month, r.day, format);
}

} // namespace

void InitDateTables() {}

int IsShamsiLeapYear(int year)
{
    return jalali::isLeap(year) ? 1 : 0;
}

int IsMiladiLeapYear(int year)
{
    return jalali::isGregorianLeap(year) ? 1 : 0;
}

int ShamsiLeapYearsBefore(int n)
{
    return jalali::leapYearsUpTo(n);
}

int ShamsiDaysBeforeMonth(int year, int month, int day)
{
    return jalali::dayOfYear(year, month, day);
}

int MiladiDaysBeforeMonth(int year, int month, int day)
{
    return jalali::gregorianDayOfYear(year, month, day);
}

int ShamsiToDayNumber(int year, int month, int day)
{
    return jalali::dayNumber(year, month, day);
}

int MiladiToDayNumber(int year, int month, int day)
{
    return jalali::gregorianDayNumber(year, month, day);
}

jalali::JDate DayNumberToShamsi(int dayNumber)
{
    return jalali::fromDayNumber(dayNumber);
}

jalali::GDate DayNumberToMiladi(int dayNumber)
{
    return jalali::gregorianFromDayNumber(dayNumber);
}

jalali::JDate ShamsiDayToMonthDay(int year, int dayOfYear)
{
    // Days count from 1, hence the - 1: day 32 is the first of month 2. A number past the year's
    // end runs on into the next year.
    return jalali::fromDayNumber(jalali::dayNumber(year, 1, 1) + dayOfYear - 1);
}

jalali::GDate MiladiDayToMonthDay(int year, int dayOfYear)
{
    // Day 60 is 29 February in 2024 but 1 March in 2023.
    return jalali::gregorianFromDayNumber(jalali::gregorianDayNumber(year, 1, 1) + dayOfYear - 1);
}

int YearPart(const QString &text)
{
    // Any length other than eight is read as the short form, and only the year digits are checked,
    // not the rest of the date.
    if (text.size() == 8)
        return number(text.left(4)).value_or(0);
    const auto yy = number(text.left(2));
    return yy ? jalali::expandTwoDigitYear(*yy) : 0;
}

int MonthPart(const QString &text)
{
    // The month follows the year, so it starts at position 4 in the long form and 2 in the short
    // one.
    return number(text.mid(text.size() == 8 ? 4 : 2, 2)).value_or(0);
}

int DayPart(const QString &text)
{
    return number(text.right(2)).value_or(0);
}

QString ComposeDate(int year, int month, int day, const QString &format)
{
    return compose(year, month, day, format);
}

QString MiladiToShamsi(const QString &miladi, const QString &format)
{
    const auto g = readMiladi(miladi);
    if (!g)
        return {};
    const jalali::JDate j = jalali::toJalali(*g);
    return compose(j.year, j.month, j.day, format);
}

QString ShamsiToMiladi(const QString &shamsi, const QString &format)
{
    const auto j = readShamsi(shamsi);
    if (!j)
        return {};
    const jalali::GDate g = jalali::toGregorian(*j);
    return compose(g.year, g.month, g.day, format);
}

QString TodayShamsi(const QString &format)
{
    // Uses the program's clock; ServerShamsiDate is the one that asks the database server.
    const jalali::JDate j = jalali::fromQDate(os::Clock::today());
    return compose(j.year, j.month, j.day, format);
}

QString TodaySlash()
{
    return CompactToSlashDate(TodayShamsi(QStringLiteral("LONG")));
}

QString ShamsiAddDays(const QString &shamsi, int days, const QString &format)
{
    return shiftedBy(shamsi, days, format);
}

QString ShamsiSubtractDays(const QString &shamsi, int days, const QString &format)
{
    return shiftedBy(shamsi, -days, format);
}

std::optional<int> ShamsiDaysBetween(const QString &first, const QString &second)
{
    const auto a = readShamsi(first), b = readShamsi(second);
    if (!a || !b)
        return std::nullopt;
    // Negative when the second date is the earlier one, 0 for the same day; "14040101" to
    // "14040201" gives 31.
    return jalali::dayNumber(*b) - jalali::dayNumber(*a);
}

QString ShamsiWeekDay(const QString &shamsi, const QString &format)
{
    // The order must match jalali::weekDay, whose result is used as the index: 0 is Saturday, 6 is
    // Friday.
    static const QString names[7] = {
        QStringLiteral(u"شنبه"),         QStringLiteral(u"يكشنبه"),   QStringLiteral(u"دوشنبه"),
        QStringLiteral(u"سه\u200Cشنبه"), QStringLiteral(u"چهارشنبه"), QStringLiteral(u"پنجشنبه"),
        QStringLiteral(u"جمعه"),
    };
    const auto d = readShamsi(shamsi);
    if (!d)
        return {};
    const int w = jalali::weekDay(jalali::dayNumber(*d));
    return isLong(format) ? names[w] : QString::number(w);
}

QString CompactToSlashDate(const QString &compact)
{
    // Only the length is tested, so the caller must pass plain digits.
    if (compact.size() == 8)
        return compact.left(4) + u'/' + compact.mid(4, 2) + u'/' + compact.right(2);
    if (compact.size() == 6)
        return compact.left(2) + u'/' + compact.mid(2, 2) + u'/' + compact.right(2);
    return compact;
}

QString SlashDateToCompact(const QString &slash)
{
    const QString t = slash.trimmed();
    // Compact text is refused too: the year is cut out at the first slash below.
    if (t.count(u'/') < 2)
        return Error;
    const auto d = jalali::parseSlashOrCompact(t);
    if (!d)
        return Error;
    // The year keeps the digits typed while month and day are padded: "04/1/5" gives "040105".
    return t.section(u'/', 0, 0).trimmed() + pad2(d->month) + pad2(d->day);
}

} // namespace Date_Module
