#pragma once
// The program's Jalali (solar Hijri) calendar and its date texts.
// Leap years follow the 33-year arithmetic cycle. Both calendars share one
// day-number scale: the proleptic Gregorian ordinal, 0001-01-01 being day 1.
// All arithmetic is in integers and exact for every day from Jalali year 1.
// Dates are stored as eight-digit text "yyyymmdd" and shown as "yyyy/mm/dd".

#include <QDate>
#include <QString>
#include <QStringView>
#include <compare>
#include <optional>

namespace jalali {

struct JDate {
    int year = 0;
    int month = 0;
    int day = 0;
    friend auto operator<=>(const JDate &, const JDate &) = default;
};

struct GDate {
    int year = 0;
    int month = 0;
    int day = 0;
    friend auto operator<=>(const GDate &, const GDate &) = default;
};

// Gregorian ordinal of the day before 1 Farvardin of Jalali year 1.
inline constexpr int EpochOffset = 226894;

// --- Jalali ---
bool isLeap(int year);                       // year mod 33 in {1,5,9,13,17,22,26,30}
int leapYearsUpTo(int year);                 // leap years among years 1..year
int monthLength(int year, int month);        // 31, 30, or 29/30 for month 12; 0 for a bad month
int yearLength(int year);                    // 365 or 366
bool isValid(int year, int month, int day);  // year >= 1, month 1..12, day within the month
int dayOfYear(int year, int month, int day); // 1 on 1 Farvardin
int dayNumber(int year, int month, int day); // Gregorian ordinal of a Jalali date
int dayNumber(const JDate &d);
JDate fromDayNumber(int n); // Jalali date of a Gregorian ordinal

// --- Gregorian ---
bool isGregorianLeap(int year);
int gregorianMonthLength(int year, int month);
bool isGregorianValid(int year, int month, int day);
int gregorianDayOfYear(int year, int month, int day);
int gregorianDayNumber(int year, int month, int day);
int gregorianDayNumber(const GDate &d);
GDate gregorianFromDayNumber(int n);

// --- conversions ---
JDate toJalali(const GDate &g);
GDate toGregorian(const JDate &j);
JDate fromQDate(QDate date);   // an invalid QDate gives {0, 0, 0}
QDate toQDate(const JDate &j); // an invalid Jalali date gives an invalid QDate
int weekDay(int dayNumber);    // 0 Saturday .. 6 Friday

// --- two-digit years: 13yy from 80, 14yy below ---
int twoDigitYear(int year);     // year % 100
int expandTwoDigitYear(int yy); // 03 -> 1403, 79 -> 1479, 80 -> 1380, 99 -> 1399

// --- date texts ---
QString compose8(int year, int month, int day); // "14050922"
QString compose8(const JDate &d);
QString yearEnd8(int year);                    // the year's last day: "14051230" or "14041229"
std::optional<JDate> parse8(QStringView text); // exactly eight digits forming a valid date
QString toSlash(QStringView eightDigits);      // "14050922" -> "1405/09/22"; other text unchanged
// "1405/9/22", "05/09/22", "14050922" or "050922" (blanks around allowed);
// a two-digit year is expanded; nullopt unless the text is a valid date.
std::optional<JDate> parseSlashOrCompact(QStringView text);

} // namespace jalali
