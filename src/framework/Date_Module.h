#pragma once
// Jalali date functions shared by the screens: conversions through day
// numbers, date arithmetic and the compact date texts.
// Compact texts: LONG "yyyymmdd" (14040105) or SHORT "yymmdd" (040105); a
// format argument is "SHORT" or "LONG" in any case, empty or anything else
// meaning SHORT. A two-digit Jalali year reads as 14yy below 80, 13yy from 80;
// a two-digit Gregorian year as 20yy below 50, 19yy from 50.
// Day numbers are the proleptic Gregorian ordinal (0001-01-01 = 1) for both
// calendars. A conversion of text that is not a valid date gives empty text.

#include "db/JalaliCalendar.h"

#include <QString>
#include <functional>
#include <optional>

namespace Date_Module {

void InitDateTables();                                      // nothing to fill: month lengths are constants
int IsShamsiLeapYear(int year);                             // 1 or 0
int IsMiladiLeapYear(int year);                             // 1 or 0
int ShamsiLeapYearsBefore(int n);                           // Jalali leap years among years 1..n
int ShamsiDaysBeforeMonth(int year, int month, int day);    // Jalali day of the year
int MiladiDaysBeforeMonth(int year, int month, int day);    // Gregorian day of the year
int ShamsiToDayNumber(int year, int month, int day);        // day number of a Jalali date
int MiladiToDayNumber(int year, int month, int day);        // day number of a Gregorian date
jalali::JDate DayNumberToShamsi(int dayNumber);             // Jalali date of a day number
jalali::GDate DayNumberToMiladi(int dayNumber);             // Gregorian date of a day number
jalali::JDate ShamsiDayToMonthDay(int year, int dayOfYear); // date of a Jalali day of the year
jalali::GDate MiladiDayToMonthDay(int year, int dayOfYear); // date of a Gregorian day of the year

int YearPart(const QString &text);  // full year of a compact Jalali text (1404 for "040105"); 0 if unreadable
int MonthPart(const QString &text); // month of a compact text; 0 if unreadable
int DayPart(const QString &text);   // day of a compact text; 0 if unreadable
QString ComposeDate(int year, int month, int day, const QString &format = {}); // compact text

QString MiladiToShamsi(const QString &miladi, const QString &format = {}); // Gregorian compact -> Jalali compact
QString ShamsiToMiladi(const QString &shamsi, const QString &format = {}); // Jalali compact -> Gregorian compact
QString TodayShamsi(const QString &format = {});                           // today by the program's clock
QString TodaySlash();                                                      // today as "1405/09/23", as prints show it

QString ShamsiAddDays(const QString &shamsi, int days, const QString &format = {});      // `days` later
QString ShamsiSubtractDays(const QString &shamsi, int days, const QString &format = {}); // `days` earlier
std::optional<int> ShamsiDaysBetween(const QString &first, const QString &second);       // second - first
QString ShamsiWeekDay(const QString &shamsi, const QString &format = {}); // SHORT "0".."6" from Saturday, LONG the name

QString
CompactToSlashDate(const QString &compact); // "040101" -> "04/01/01", "14040101" -> "1404/01/01"; other text unchanged
QString SlashDateToCompact(const QString &slash); // "1404/1/5" -> "14040105" (year as typed) or "#Error"

} // namespace Date_Module

// The database server's date and time, read through the main connection.
// The date is read once per run and kept; the time on every call. When the
// server gives no answer the program shows "خطا در تهيه تاريخ سيستم" or
// "خطا در تهيه ساعت سيستم" and ends.
namespace Date_Module {

// "Full": "1404/09/21"; "SysYear": "1404"; "LONG": "14040921"; anything
// else the SHORT text "040921".
QString ServerShamsiDate(const QString &kind = {});
// "9/12/2025": month/day/year without leading zeros.
QString ServerMiladiDate();
// "View": "hh:mm"; anything else "hh:mm:ss".
QString ServerTime(const QString &kind = {});

// Forgets the kept server date (a new main connection, or a test).
void ResetServerDateCache();
// What happens when the server gives no date or time: by default the
// message above and the end of the program. Tests replace it.
void SetFatalHandler(std::function<void(const QString &message)> handler);

} // namespace Date_Module
