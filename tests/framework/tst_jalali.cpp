// The Jalali calendar layer and the shared date functions built on it.
// Qt's own Jalali calendar and QDate serve as independent references.

#include "db/JalaliCalendar.h"
#include "framework/Date_Module.h"
#include "platform/os/Clock.h"

#include <QCalendar>
#include <QtTest>

namespace jalali {
// QCOMPARE finds this overload by argument-dependent lookup, so it has to stay in the namespace of
// JDate. Qt Test releases the returned text with delete[], which is why qstrdup makes a heap copy
// instead of handing out a pointer into the temporary QByteArray.
char *toString(const JDate &d)
{
    return qstrdup(QStringLiteral("%1/%2/%3").arg(d.year).arg(d.month).arg(d.day).toUtf8());
}
// The leading G keeps a Gregorian value apart from a Jalali one in a failure message, so
// 2025-03-21 prints as G2025-3-21.
char *toString(const GDate &d)
{
    return qstrdup(QStringLiteral("G%1-%2-%3").arg(d.year).arg(d.month).arg(d.day).toUtf8());
}
} // namespace jalali

// Lets JDate travel inside a QVariant, which the JDate column of parseSlashOrCompact_data and its
// QFETCH need. The macro has to stand outside any namespace.
Q_DECLARE_METATYPE(jalali::JDate)

using jalali::GDate;
using jalali::JDate;

namespace {

// Qt's Jalali calendar follows the 2820-year cycle, ours the 33-year rule.
// Between 1300 and 1500 they place two leap days one year apart: ours in
// these years, Qt's in the year after.
const QList<int> LeapYearsOnlyIn33Cycle = {1436, 1469};

// Tells whether Qt gives this day another Jalali date than ours. Our 1436/12/30 is Qt's
// 1437/01/01, and all of 1437 then runs one day apart, until Qt's own leap day at the end of 1437
// brings both together again at 1438/01/01. That is why the whole following year is left out and
// not just the leap day.
bool qtDiffersOn(const JDate &d)
{
    for (int y : LeapYearsOnlyIn33Cycle)
        if ((d.year == y && d.month == 12 && d.day == 30) || d.year == y + 1)
            return true;
    return false;
}

} // namespace

// Each test function with a _data twin runs once per row of that table, so a failing row is
// reported by its name and the others still run. The tests of jalali:: cover the calendar
// arithmetic itself. Those of Date_Module cover the functions that take and return date texts,
// where a format word chooses between eight digits and six.
class TestJalali : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this after every test function and every data row, even when a QCOMPARE has
    // left the test early. The time set in todayFromTheProgramClock therefore does not reach the
    // next row.
    void cleanup() { os::Clock::setFakeNow({}); }

    void leapYears_data();
    void leapYears();
    void leapYearsUpToCountsEachLeapYear();
    void leapYearsWhereQtDiffers();

    void dayNumberScale_data();
    void dayNumberScale();
    void bothCalendarsShareOneScale();
    void everyDay_data();
    void everyDay();

    void twoDigitYears_data();
    void twoDigitYears();
    void parse8_data();
    void parse8();
    void parseSlashOrCompact_data();
    void parseSlashOrCompact();
    void toSlash_data();
    void toSlash();

    void datePartsOfCompactText_data();
    void datePartsOfCompactText();
    void addAndSubtractDays_data();
    void addAndSubtractDays();
    void miladiToShamsi_data();
    void miladiToShamsi();
    void shamsiToMiladi_data();
    void shamsiToMiladi();
    void daysBetween_data();
    void daysBetween();
    void weekDay_data();
    void weekDay();
    void compactToSlashDate_data();
    void compactToSlashDate();
    void slashDateToCompact_data();
    void slashDateToCompact();
    void todayFromTheProgramClock_data();
    void todayFromTheProgramClock();
};

// --- leap years ---

void TestJalali::leapYears_data()
{
    // The rows sit on the edges of the rule: a leap year and, mostly, the common year right after
    // it.
    QTest::addColumn<int>("year");
    QTest::addColumn<bool>("leap");

    QTest::newRow("1399") << 1399 << true;
    QTest::newRow("1400") << 1400 << false;
    QTest::newRow("1403") << 1403 << true;
    QTest::newRow("1404") << 1404 << false;
    // Leap years usually come four years apart, but here the step is five. 1403 is year 17 of its
    // 33-year cycle (1403 - 42 * 33) and 1408 is year 22, so a plain four-year rule would wrongly
    // pick 1407.
    QTest::newRow("1407") << 1407 << false;
    QTest::newRow("1408") << 1408 << true;
    QTest::newRow("1436 (33-year rule)") << 1436 << true;
    QTest::newRow("1437") << 1437 << false;
}

// Five functions answer the same question in their own way and must agree: a bool, an int of 1 or
// 0, the length of month 12, the length of the year, and whether 12/30 exists.
void TestJalali::leapYears()
{
    QFETCH(int, year);
    QFETCH(bool, leap);

    QCOMPARE(jalali::isLeap(year), leap);
    QCOMPARE(Date_Module::IsShamsiLeapYear(year), leap ? 1 : 0);
    QCOMPARE(jalali::monthLength(year, 12), leap ? 30 : 29);
    QCOMPARE(jalali::yearLength(year), leap ? 366 : 365);
    QCOMPARE(jalali::isValid(year, 12, 30), leap);
}

// Keeps a running count beside the function under test. The count goes up before the comparison,
// so a leap year n counts itself, although the function's name says "Before". Year 0 must give 0.
void TestJalali::leapYearsUpToCountsEachLeapYear()
{
    int count = 0;
    for (int n = 0; n <= 1600; ++n) {
        if (n > 0 && jalali::isLeap(n))
            ++count;
        QCOMPARE(Date_Module::ShamsiLeapYearsBefore(n), count);
    }
}

// Pins down the list that qtDiffersOn works from. Each moved leap day makes two years differ, 1436
// being leap in ours and 1437 in Qt's, so two entries there give four years here. A change to the
// leap rule has to change both places.
void TestJalali::leapYearsWhereQtDiffers()
{
    const QCalendar qt(QCalendar::System::Jalali);
    QList<int> differing;
    for (int y = 1300; y <= 1500; ++y)
        if (qt.isLeapYear(y) != jalali::isLeap(y))
            differing << y;
    QCOMPARE(differing, (QList<int>{1436, 1437, 1469, 1470}));
}

// --- day numbers ---

void TestJalali::dayNumberScale_data()
{
    // The day numbers are worked out while the table is built, so each row already holds the
    // result and the test body has just one comparison to make.
    QTest::addColumn<int>("actual");
    QTest::addColumn<int>("expected");

    QTest::newRow("Gregorian 0001-01-01 is day 1") << jalali::gregorianDayNumber(1, 1, 1) << 1;
    // Day numbers count from Gregorian 0001-01-01, so the first Jalali day starts far along the
    // scale. From it, 1404/01/01 is 226895 + 1403 * 365 + 341 leap days = 739331, the ordinal
    // expected two rows below.
    QTest::newRow("Jalali 0001/01/01 follows the offset") << jalali::dayNumber(1, 1, 1) << 226895;
    QTest::newRow("1404/01/01 is 2025-03-21")
        << Date_Module::ShamsiToDayNumber(1404, 1, 1) << Date_Module::MiladiToDayNumber(2025, 3, 21);
    // Checks the Gregorian side against a fixed number, since the row above would also pass if
    // both calendars were off by the same amount. 2024 full years give 2024 * 365 + 491 leap days
    // = 739251, and March 21 is day 80 of 2025.
    QTest::newRow("2025-03-21 ordinal") << Date_Module::MiladiToDayNumber(2025, 3, 21) << 739331;
    // The result includes the day passed in, so it is the day's place in its year, counted from 1:
    // 6 * 31 + 5 * 30 + 30 = 366.
    QTest::newRow("last day of leap 1403") << Date_Module::ShamsiDaysBeforeMonth(1403, 12, 30) << 366;
    QTest::newRow("last day of 1404") << Date_Module::ShamsiDaysBeforeMonth(1404, 12, 29) << 365;
    // The first six months have 31 days each, so the seventh starts on day 6 * 31 + 1 = 187.
    QTest::newRow("first day of Mehr") << Date_Module::ShamsiDaysBeforeMonth(1404, 7, 1) << 187;
    QTest::newRow("Gregorian leap day") << Date_Module::MiladiDaysBeforeMonth(2024, 2, 29) << 60;
    // A century year is leap only when 400 divides it, which separates 2100 from 2000.
    QTest::newRow("Gregorian 2100 is not leap") << Date_Module::IsMiladiLeapYear(2100) << 0;
    QTest::newRow("Gregorian 2000 is leap") << Date_Module::IsMiladiLeapYear(2000) << 1;
}

void TestJalali::dayNumberScale()
{
    QFETCH(int, actual);
    QFETCH(int, expected);
    QCOMPARE(actual, expected);
}

// One number made from a Jalali date is read back in both calendars. This is what makes conversion
// possible: go to the day number with one calendar and leave it with the other.
void TestJalali::bothCalendarsShareOneScale()
{
    const int n = Date_Module::ShamsiToDayNumber(1404, 1, 1);
    QCOMPARE(Date_Module::DayNumberToMiladi(n), (GDate{2025, 3, 21}));
    QCOMPARE(Date_Module::DayNumberToShamsi(n), (JDate{1404, 1, 1}));
    QCOMPARE(Date_Module::ShamsiDayToMonthDay(1403, 366), (JDate{1403, 12, 30}));
    // 1404 has 365 days, so day 366 is not refused but carried into the next year. The row above
    // has the same day number inside leap 1403, where it is the last day.
    QCOMPARE(Date_Module::ShamsiDayToMonthDay(1404, 366), (JDate{1405, 1, 1}));
    QCOMPARE(Date_Module::MiladiDayToMonthDay(2024, 60), (GDate{2024, 2, 29}));
}

// One row per year keeps a failure local: the report names the year, and the remaining years are
// still checked.
void TestJalali::everyDay_data()
{
    QTest::addColumn<int>("year");
    for (int y = 1300; y <= 1500; ++y)
        QTest::addRow("%d", y) << y;
}

// Walks through the year day by day and holds every conversion against the day number. Each day is
// taken from Jalali to number and back, then to Gregorian and back, with QDate as the outside
// witness. Qt's Jalali calendar joins in on the days where both calendars agree.
void TestJalali::everyDay()
{
    QFETCH(int, year);
    const QCalendar qt(QCalendar::System::Jalali);

    // Starts from the last day of the year before, so the step over the new year is checked like
    // any other. The first row, 1300, therefore also uses 1299.
    int previous = jalali::dayNumber(year - 1, 12, jalali::monthLength(year - 1, 12));
    for (int m = 1; m <= 12; ++m) {
        for (int d = 1; d <= jalali::monthLength(year, m); ++d) {
            const JDate j{year, m, d};
            const int n = jalali::dayNumber(j);
            // Each day must be exactly one above the day before. A gap or a repeated number, for
            // example from a wrong month length, shows up here at once.
            QCOMPARE(n, previous + 1);
            previous = n;
            QCOMPARE(jalali::fromDayNumber(n), j);

            // Gregorian side, against QDate.
            const QDate q = jalali::toQDate(j);
            QVERIFY(q.isValid());
            const GDate g = jalali::gregorianFromDayNumber(n);
            QCOMPARE(g, (GDate{q.year(), q.month(), q.day()}));
            QCOMPARE(jalali::gregorianDayNumber(g), n);
            QCOMPARE(jalali::toJalali(g), j);
            QCOMPARE(jalali::fromQDate(q), j);
            // Our week starts with Saturday as 0. Qt's Saturday 6 gives 7 % 7 = 0, its Sunday 7
            // gives 8 % 7 = 1 and its Friday 5 gives 6.
            QCOMPARE(jalali::weekDay(n), (q.dayOfWeek() + 1) % 7); // Qt: Monday 1 .. Sunday 7

            // Jalali side, against Qt's calendar.
            if (!qtDiffersOn(j)) {
                QCOMPARE(qt.dateFromParts(year, m, d), q);
                const QCalendar::YearMonthDay parts = qt.partsFromDate(q);
                QCOMPARE((JDate{parts.year, parts.month, parts.day}), j);
            }
        }
    }
    // The number after the last day walked must open the next year. This catches a month 12 that
    // is one day too short, which the loop alone could not see because it takes its bounds from
    // monthLength.
    QCOMPARE(jalali::fromDayNumber(previous + 1), (JDate{year + 1, 1, 1}));
}

// --- date texts ---

void TestJalali::twoDigitYears_data()
{
    // The rows 79 and 80 mark the turn of the window: two digits stand for a year from 1380 to
    // 1479.
    QTest::addColumn<int>("yy");
    QTest::addColumn<int>("year");

    QTest::newRow("00") << 0 << 1400;
    QTest::newRow("03") << 3 << 1403;
    QTest::newRow("04") << 4 << 1404;
    QTest::newRow("79") << 79 << 1479;
    QTest::newRow("80") << 80 << 1380;
    QTest::newRow("85") << 85 << 1385;
    QTest::newRow("99") << 99 << 1399;
}

// Checks the window in both directions and then through the text readers, so that slash dates,
// six-digit dates and YearPart all place a short year in the same century.
void TestJalali::twoDigitYears()
{
    QFETCH(int, yy);
    QFETCH(int, year);

    QCOMPARE(jalali::expandTwoDigitYear(yy), year);
    QCOMPARE(jalali::twoDigitYear(year), yy);
    // Pads to two digits, so 3 becomes "03". Without the zero the texts would be "3/01/01" and
    // "30101", which are not the forms meant here.
    const QString two = QStringLiteral("%1").arg(yy, 2, 10, QLatin1Char('0'));
    QCOMPARE(jalali::parseSlashOrCompact(two + QStringLiteral("/01/01")), (JDate{year, 1, 1}));
    QCOMPARE(jalali::parseSlashOrCompact(two + QStringLiteral("0101")), (JDate{year, 1, 1}));
    QCOMPARE(Date_Module::YearPart(two + QStringLiteral("0105")), year);
}

// Valid means exactly eight digits that name an existing day. Several rows have the right length
// and still fail, so neither a length check nor a month and day range alone is enough.
void TestJalali::parse8_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");

    QTest::newRow("ordinary") << "14050922" << true;
    QTest::newRow("12/30 of leap 1399") << "13991230" << true;
    QTest::newRow("12/30 of leap 1403") << "14031230" << true;
    QTest::newRow("12/30 of common 1404") << "14041230" << false;
    QTest::newRow("12/29 of 1404") << "14041229" << true;
    QTest::newRow("month 6 has 31 days") << "14040631" << true;
    QTest::newRow("month 7 has 30 days") << "14040731" << false;
    QTest::newRow("month 13") << "14041301" << false;
    QTest::newRow("month 0") << "14040001" << false;
    QTest::newRow("day 0") << "14040100" << false;
    QTest::newRow("year 0") << "00000101" << false;
    QTest::newRow("seven digits") << "1404010" << false;
    QTest::newRow("nine digits") << "140401011" << false;
    QTest::newRow("six digits") << "040101" << false;
    // The fifth character is the letter O, not a zero, so the text has eight characters and fails
    // on its content. The slash form below is also eight characters long.
    QTest::newRow("letter") << "1404O101" << false;
    QTest::newRow("slash form") << "1404/1/1" << false;
    QTest::newRow("empty") << "" << false;
}

void TestJalali::parse8()
{
    QFETCH(QString, text);
    QFETCH(bool, valid);

    const auto d = jalali::parse8(text);
    // This comparison has to come first. QCOMPARE leaves the function on a mismatch, so the
    // optional is dereferenced below only when it holds a date.
    QCOMPARE(d.has_value(), valid);
    if (valid)
        QCOMPARE(jalali::compose8(*d), text);
}

// An all-zero JDate can stand for "rejected" because month 0 and day 0 never name a real day.
void TestJalali::parseSlashOrCompact_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<JDate>("expected"); // {0,0,0}: rejected

    QTest::newRow("slash, one-digit month") << "1405/9/22" << JDate{1405, 9, 22};
    QTest::newRow("slash, two-digit year") << "05/09/22" << JDate{1405, 9, 22};
    QTest::newRow("eight digits") << "14050922" << JDate{1405, 9, 22};
    QTest::newRow("six digits") << "050922" << JDate{1405, 9, 22};
    QTest::newRow("blanks around") << " 1405/09/22 " << JDate{1405, 9, 22};
    QTest::newRow("80s year") << "85/1/1" << JDate{1385, 1, 1};
    QTest::newRow("three-digit year") << "140/9/22" << JDate{};
    QTest::newRow("three slashes") << "1405/9/22/1" << JDate{};
    QTest::newRow("day 32") << "1405/09/32" << JDate{};
    // The short year has to be expanded before the day is checked: 04 becomes 1404, whose month 12
    // ends on 29.
    QTest::newRow("12/30 of 1404") << "04/12/30" << JDate{};
    QTest::newRow("seven digits") << "1405922" << JDate{};
    QTest::newRow("letters") << "14a5/9/22" << JDate{};
    QTest::newRow("empty") << "" << JDate{};
}

void TestJalali::parseSlashOrCompact()
{
    QFETCH(QString, text);
    QFETCH(JDate, expected);

    QCOMPARE(jalali::parseSlashOrCompact(text).value_or(JDate{}), expected);
}

// A text that cannot be read as a date comes back unchanged, so the caller gets no error sign from
// this function.
void TestJalali::toSlash_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");

    QTest::newRow("eight digits") << "14050922"
                                  << "1405/09/22";
    QTest::newRow("not a date text stays") << "abc"
                                           << "abc";
    QTest::newRow("empty") << ""
                           << "";
}

void TestJalali::toSlash()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(jalali::toSlash(text), expected);
}

// --- shared date functions ---

void TestJalali::datePartsOfCompactText_data()
{
    // An unreadable text gives 0 for each part, and 0 is no valid year, month or day.
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("year");
    QTest::addColumn<int>("month");
    QTest::addColumn<int>("day");

    QTest::newRow("long") << "14040105" << 1404 << 1 << 5;
    QTest::newRow("short 14xx") << "040105" << 1404 << 1 << 5;
    QTest::newRow("short 13xx") << "991230" << 1399 << 12 << 30;
    QTest::newRow("unreadable") << "ab" << 0 << 0 << 0;
}

void TestJalali::datePartsOfCompactText()
{
    QFETCH(QString, text);
    QFETCH(int, year);
    QFETCH(int, month);
    QFETCH(int, day);

    QCOMPARE(Date_Module::YearPart(text), year);
    QCOMPARE(Date_Module::MonthPart(text), month);
    QCOMPARE(Date_Module::DayPart(text), day);
    // Puts the parts together again and expects the original text. The format follows the length
    // of the input, and the unreadable row is skipped because zeros do not compose back to "ab".
    if (year)
        QCOMPARE(Date_Module::ComposeDate(year, month, day, text.size() == 8 ? "LONG" : ""), text);
}

// The format alone decides the length of the result, whatever the length of the input. It is read
// without regard to case, and an empty one gives six digits.
void TestJalali::addAndSubtractDays_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("days");
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("expected");

    QTest::newRow("past 12/30 of leap 1403") << "031230" << 1 << ""
                                             << "040101";
    QTest::newRow("past 12/29 of common 1404") << "041229" << 1 << ""
                                               << "050101";
    QTest::newRow("back over the leap day") << "040101" << -1 << ""
                                            << "031230";
    QTest::newRow("LONG") << "14031230" << 1 << "LONG"
                          << "14040101";
    QTest::newRow("long text, SHORT result") << "14031230" << 1 << "short"
                                             << "040101";
    // 1404 has 365 days, so adding 365 lands on the same month and day a year later. From the
    // start of leap 1403 it would stop at 1403/12/30.
    QTest::newRow("whole common year") << "14040101" << 365 << "Long"
                                       << "14050101";
    QTest::newRow("13xx to 14xx") << "991230" << 1 << "LONG"
                                  << "14000101";
    QTest::newRow("not a date") << "0413" << 1 << ""
                                << "";
}

// Subtracting the negated count must give the same text as adding, so each row checks both
// functions and both signs.
void TestJalali::addAndSubtractDays()
{
    QFETCH(QString, text);
    QFETCH(int, days);
    QFETCH(QString, format);
    QFETCH(QString, expected);

    QCOMPARE(Date_Module::ShamsiAddDays(text, days, format), expected);
    QCOMPARE(Date_Module::ShamsiSubtractDays(text, -days, format), expected);
}

void TestJalali::miladiToShamsi_data()
{
    QTest::addColumn<QString>("miladi");
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("expected");

    QTest::newRow("last day of 1403") << "20250320"
                                      << ""
                                      << "031230";
    QTest::newRow("new year 1404") << "20250321"
                                   << ""
                                   << "040101";
    QTest::newRow("new year 1404 LONG") << "20250321"
                                        << "LONG"
                                        << "14040101";
    QTest::newRow("lower-case long") << "20250321"
                                     << "long"
                                     << "14040101";
    QTest::newRow("other format is SHORT") << "20250321"
                                           << "xyz"
                                           << "040101";
    // Six digits carry no century, so one is chosen from the year: 25 is read as 2025, and 99 in
    // the next row as 1999.
    QTest::newRow("six digits, 20yy") << "250320"
                                      << "LONG"
                                      << "14031230";
    // 1999-12-31 is the 286th day counted from 1999-03-21. Six months of 31 days and three of 30
    // make 276, which leaves the tenth day of month 10.
    QTest::newRow("six digits, 19yy") << "991231"
                                      << "LONG"
                                      << "13781010";
    // A date that does not exist gives an empty text and is not moved on to March.
    QTest::newRow("no such day") << "20250230"
                                 << ""
                                 << "";
}

void TestJalali::miladiToShamsi()
{
    QFETCH(QString, miladi);
    QFETCH(QString, format);
    QFETCH(QString, expected);
    QCOMPARE(Date_Module::MiladiToShamsi(miladi, format), expected);
}

// The reverse direction, with both leap days included: a wrong leap rule would refuse 12/30 or
// land a day off. 1404 has no 12/30, so that row gives an empty text.
void TestJalali::shamsiToMiladi_data()
{
    QTest::addColumn<QString>("shamsi");
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("expected");

    QTest::newRow("short") << "040101"
                           << ""
                           << "250321";
    QTest::newRow("long") << "14040101"
                          << "LONG"
                          << "20250321";
    QTest::newRow("leap day 1403") << "031230"
                                   << "LONG"
                                   << "20250320";
    QTest::newRow("leap day 1399") << "991230"
                                   << "LONG"
                                   << "20210320";
    QTest::newRow("no such day") << "041230"
                                 << ""
                                 << "";
}

void TestJalali::shamsiToMiladi()
{
    QFETCH(QString, shamsi);
    QFETCH(QString, format);
    QFETCH(QString, expected);
    QCOMPARE(Date_Module::ShamsiToMiladi(shamsi, format), expected);
}

// The result is second minus first, so it is negative when the dates run backwards and leaves out
// one end: 1404 has 365 days, but its first and last day are 364 apart. Six-digit and eight-digit
// texts may be mixed.
void TestJalali::daysBetween_data()
{
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::addColumn<int>("days"); // -1000: no result

    QTest::newRow("through 1404") << "040101"
                                  << "041229" << 364;
    QTest::newRow("backwards") << "041229"
                               << "040101" << -364;
    QTest::newRow("Esfand of leap 1403") << "031201"
                                         << "14040101" << 30;
    QTest::newRow("same day") << "14040101"
                              << "040101" << 0;
    QTest::newRow("not a date") << "040101"
                                << "04/12/01" << -1000;
}

void TestJalali::daysBetween()
{
    QFETCH(QString, first);
    QFETCH(QString, second);
    QFETCH(int, days);
    // -1000 stands for an empty result and works because no row has it as a real distance. It
    // keeps "no result" apart from 0, which means the same day.
    QCOMPARE(Date_Module::ShamsiDaysBetween(first, second).value_or(-1000), days);
}

void TestJalali::weekDay_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("name");

    // 1404/01/01 is 2025-03-21, a Friday. The seven rows are consecutive days, so the number goes
    // from 6 back to 0 after the first.
    QTest::newRow("Friday") << "040101" << 6 << QStringLiteral("\u062C\u0645\u0639\u0647");
    QTest::newRow("Saturday") << "14040102" << 0 << QStringLiteral("\u0634\u0646\u0628\u0647");
    // The name is written with the Arabic letters U+064A and U+0643. The Persian forms U+06CC and
    // U+06A9 look much alike but would not compare equal.
    QTest::newRow("Sunday") << "040103" << 1 << QStringLiteral("\u064A\u0643\u0634\u0646\u0628\u0647");
    QTest::newRow("Monday") << "040104" << 2 << QStringLiteral("\u062F\u0648\u0634\u0646\u0628\u0647");
    // U+200C is the zero-width non-joiner between the two parts of the name. It cannot be seen on
    // the screen, but the comparison needs it.
    QTest::newRow("Tuesday") << "040105" << 3 << QStringLiteral("\u0633\u0647\u200C\u0634\u0646\u0628\u0647");
    QTest::newRow("Wednesday") << "040106" << 4 << QStringLiteral("\u0686\u0647\u0627\u0631\u0634\u0646\u0628\u0647");
    QTest::newRow("Thursday") << "040107" << 5 << QStringLiteral("\u067E\u0646\u062C\u0634\u0646\u0628\u0647");
}

void TestJalali::weekDay()
{
    QFETCH(QString, text);
    QFETCH(int, number);
    QFETCH(QString, name);

    QCOMPARE(Date_Module::ShamsiWeekDay(text, "LONG"), name);
    QCOMPARE(Date_Module::ShamsiWeekDay(text, "SHORT"), QString::number(number));
    QCOMPARE(Date_Module::ShamsiWeekDay(text, ""), QString::number(number));
}

// The slashes go in without touching the year, so a six-digit text keeps its two-digit year. An
// empty text stays empty and is not an error.
void TestJalali::compactToSlashDate_data()
{
    QTest::addColumn<QString>("compact");
    QTest::addColumn<QString>("slash");

    QTest::newRow("short") << "040101"
                           << "04/01/01";
    QTest::newRow("long") << "14040101"
                          << "1404/01/01";
    QTest::newRow("empty stays empty") << ""
                                       << "";
}

void TestJalali::compactToSlashDate()
{
    QFETCH(QString, compact);
    QFETCH(QString, slash);
    QCOMPARE(Date_Module::CompactToSlashDate(compact), slash);
}

// Here a refusal is the text "#Error", not an empty one. Single digits are padded and blanks
// dropped, around the text as well as inside it, and the day must exist: 1404/12/30 is refused
// while 1403/12/30 passes.
void TestJalali::slashDateToCompact_data()
{
    QTest::addColumn<QString>("slash");
    QTest::addColumn<QString>("compact");

    QTest::newRow("padded month and day") << "1404/1/5"
                                          << "14040105";
    QTest::newRow("two-digit year kept") << " 04/01/05 "
                                         << "040105";
    QTest::newRow("blanks inside") << "1404/ 1 / 5"
                                   << "14040105";
    QTest::newRow("leap day 1403") << "1403/12/30"
                                   << "14031230";
    QTest::newRow("one slash") << "1404/01"
                               << "#Error";
    QTest::newRow("no slash") << "14040105"
                              << "#Error";
    QTest::newRow("12/30 of common 1404") << "1404/12/30"
                                          << "#Error";
    QTest::newRow("month 13") << "1404/13/01"
                              << "#Error";
    QTest::newRow("letters") << "1404/a/5"
                             << "#Error";
}

void TestJalali::slashDateToCompact()
{
    QFETCH(QString, slash);
    QFETCH(QString, compact);
    QCOMPARE(Date_Module::SlashDateToCompact(slash), compact);
}

void TestJalali::todayFromTheProgramClock_data()
{
    QTest::addColumn<QDateTime>("now");
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("expected");

    // Two moments one second apart, on either side of the new year. They show that the date
    // changes at midnight and that the time of day does not round it.
    const QDateTime lastOf1403(QDate(2025, 3, 20), QTime(23, 59, 59));
    const QDateTime firstOf1404(QDate(2025, 3, 21), QTime(0, 0));
    QTest::newRow("empty format is SHORT") << firstOf1404 << ""
                                           << "040101";
    QTest::newRow("LONG") << firstOf1404 << "LONG"
                          << "14040101";
    QTest::newRow("last second of 1403") << lastOf1403 << "long"
                                         << "14031230";
}

void TestJalali::todayFromTheProgramClock()
{
    QFETCH(QDateTime, now);
    QFETCH(QString, format);
    QFETCH(QString, expected);

    // The clock has to be set before the call, since TodayShamsi takes no date of its own.
    // cleanup() undoes it.
    os::Clock::setFakeNow(now);
    QCOMPARE(Date_Module::TodayShamsi(format), expected);
}

// Starts the tests without a GUI application, as nothing here needs a window. The .moc file has to
// be included below because a class with Q_OBJECT is defined in this source file.
QTEST_GUILESS_MAIN(TestJalali)
#include "tst_jalali.moc"
