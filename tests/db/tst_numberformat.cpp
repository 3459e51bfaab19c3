// Number pictures, the amount and number-field rules, and reading what a
// user types. Every table runs with Persian as the default QLocale: the
// output must stay Latin with "." and "," whatever the locale says.

#include "db/NumberFormat.h"

#include <QLocale>
#include <QTest>

// Checks the text NumberFormat produces, and the numbers it reads back, against tables of exact
// strings. Each "_data" slot fills the table and the slot it is named after runs once per row,
// turning table text into a Decimal through dec(). The default locale is process-wide state that
// these slots share: initTestCase() sets it before the first row, and independentOfDefaultLocale()
// swaps it and must put it back. The overload here lets QCOMPARE print both Decimal values when
// they differ.
char *toString(const Decimal &d)
{
    // QTest::toString() allocates the text and QCOMPARE frees it, so a pointer into a local buffer
    // must not be returned instead.
    return QTest::toString(d.toString());
}

namespace {

// 2^63 - 1 with four decimal places: 9223372036854775807 / 10000.
const QString MaxText = QStringLiteral("922337203685477.5807");
// -2^63 with four decimal places. Its magnitude is one step past MaxText, so it has no positive
// twin in the same range.
const QString MinText = QStringLiteral("-922337203685477.5808");
// Any rounding to fewer than four places carries through every nine and adds a thirteenth whole
// digit.
const QString BigText = QStringLiteral("999999999999.9999");

// Ends the run on a literal that does not parse, so a typing slip in a table is not mistaken for a
// formatting failure.
Decimal dec(const QString &text)
{
    const auto d = Decimal::parse(text);
    if (!d)
        qFatal("bad decimal literal in test table: %s", qPrintable(text));
    // Only reached with a value, since qFatal() does not return.
    return *d;
}

} // namespace

// Qt Test finds the slots by name: initTestCase() runs before all others, cleanupTestCase() after
// them, and "x_data" just before "x". Renaming one of a pair without the other parts the table
// from its test.
class TestNumberFormat : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void format_data();
    void format();
    void formatAmount_data();
    void formatAmount();
    void formatNumberField_data();
    void formatNumberField();
    void parseUserNumber_data();
    void parseUserNumber();
    void independentOfDefaultLocale_data();
    void independentOfDefaultLocale();
};

// A failed check here stops the whole run, because Qt Test skips the remaining slots when
// initTestCase() fails.
void TestNumberFormat::initTestCase()
{
    QLocale::setDefault(QLocale(QLocale::Persian, QLocale::Iran));
    // Make sure the default really changed, or the tables prove nothing.
    QVERIFY(QLocale().toString(1234.5) != QStringLiteral("1,234.5"));
}

void TestNumberFormat::cleanupTestCase()
{
    QLocale::setDefault(QLocale::c());
}

// Values are kept as text because a double cannot hold all nineteen digits of MaxText or MinText.
// format() turns them into Decimal.
void TestNumberFormat::format_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("expected");

    // With no required digit, a value that rounds to zero gives no text at all. Halves round away
    // from zero, so 2.5 gives 3 and -2.5 gives -3.
    const QString grouped = QStringLiteral("#,#");
    QTest::newRow("#,# zero is empty") << "0" << grouped << "";
    QTest::newRow("#,# below half is empty") << "0.4999" << grouped << "";
    // -0.4 rounds to zero, and the minus must vanish with the digits.
    QTest::newRow("#,# negative below half is empty") << "-0.4" << grouped << "";
    QTest::newRow("#,# half") << "0.5" << grouped << "1";
    QTest::newRow("#,# 2.4999") << "2.4999" << grouped << "2";
    QTest::newRow("#,# 2.5") << "2.5" << grouped << "3";
    QTest::newRow("#,# -2.5") << "-2.5" << grouped << "-3";
    QTest::newRow("#,# three digits") << "999" << grouped << "999";
    QTest::newRow("#,# four digits") << "1000" << grouped << "1,000";
    QTest::newRow("#,# millions") << "1234567" << grouped << "1,234,567";
    QTest::newRow("#,# negative millions") << "-1234567.5" << grouped << "-1,234,568";
    // Rounding has to come before grouping: 999999999999.9999 has twelve whole digits, its rounded
    // form thirteen, which opens a fifth group.
    QTest::newRow("#,# big rounds up a group") << BigText << grouped << "1,000,000,000,000";
    // The rounded result, 922337203685478, is larger than MaxText itself, so it cannot be held as
    // a four-place value in the same 64-bit range.
    QTest::newRow("#,# largest") << MaxText << grouped << "922,337,203,685,478";
    // Negating this value to format its magnitude would overflow a signed 64-bit integer, so the
    // row guards the sign handling as well as the rounding.
    QTest::newRow("#,# smallest") << MinText << grouped << "-922,337,203,685,478";

    // One whole digit is required and up to three places are optional. Trailing zeros are dropped,
    // and the point goes too when no place is left.
    const QString upTo3 = QStringLiteral("0.###");
    QTest::newRow("0.### zero") << "0" << upTo3 << "0";
    QTest::newRow("0.### leading zero kept") << "0.5" << upTo3 << "0.5";
    QTest::newRow("0.### negative fraction") << "-0.25" << upTo3 << "-0.25";
    // The fourth place is exactly a half here: 1.0005 becomes 1.001, while 1.0004 two rows down
    // falls to 1.000 and shows as 1.
    QTest::newRow("0.### rounds last digit up") << "1.0005" << upTo3 << "1.001";
    QTest::newRow("0.### rounds last digit up, negative") << "-1.0005" << upTo3 << "-1.001";
    QTest::newRow("0.### rounds away to whole") << "1.0004" << upTo3 << "1";
    QTest::newRow("0.### carries into whole") << "0.9995" << upTo3 << "1";
    QTest::newRow("0.### tiny shows zero") << "0.0004" << upTo3 << "0";
    // The sign follows the rounded value, not the stored one: -0.0004 rounds to 0.000, so no minus
    // is shown.
    QTest::newRow("0.### tiny negative shows zero") << "-0.0004" << upTo3 << "0";
    QTest::newRow("0.### no grouping") << "1234.5" << upTo3 << "1234.5";

    // As no whole digit is required, 0.5 shows as ".5". formatNumberField() differs in this and
    // must give "0.5".
    const QString groupedUpTo3 = QStringLiteral("#,#.###");
    QTest::newRow("#,#.### fraction") << "1234.5" << groupedUpTo3 << "1,234.5";
    QTest::newRow("#,#.### whole drops point") << "1234" << groupedUpTo3 << "1,234";
    QTest::newRow("#,#.### rounded to whole drops point") << "1.0004" << groupedUpTo3 << "1";
    QTest::newRow("#,#.### below one has no zero") << "0.5" << groupedUpTo3 << ".5";
    QTest::newRow("#,#.### negative") << "-1234567.1234" << groupedUpTo3 << "-1,234,567.123";
    // The last value that stays below the carry: .9994 rounds down to .999, whereas .9999 in the
    // next row turns all the nines over.
    QTest::newRow("#,#.### big") << "999999999999.9994" << groupedUpTo3 << "999,999,999,999.999";
    QTest::newRow("#,#.### big rounds up") << BigText << groupedUpTo3 << "1,000,000,000,000";

    // The final 0 requires one digit, so what is empty under "#,#" shows as "0" here.
    const QString groupedMin1 = QStringLiteral("#,##0");
    QTest::newRow("#,##0 zero") << "0" << groupedMin1 << "0";
    QTest::newRow("#,##0 below half") << "0.4" << groupedMin1 << "0";
    QTest::newRow("#,##0 small") << "12" << groupedMin1 << "12";
    QTest::newRow("#,##0 half") << "1234.5" << groupedMin1 << "1,235";
    QTest::newRow("#,##0 negative half") << "-1234.5" << groupedMin1 << "-1,235";

    // Required places are padded, not dropped: 1234.5 gives 1,234.50 and zero gives 0.00.
    const QString twoPlaces = QStringLiteral("#,##0.00");
    QTest::newRow("#,##0.00 zero") << "0" << twoPlaces << "0.00";
    QTest::newRow("#,##0.00 pads") << "1234.5" << twoPlaces << "1,234.50";
    QTest::newRow("#,##0.00 half") << "0.005" << twoPlaces << "0.01";
    // -0.004 rounds to 0.00 and loses its minus even though places are still printed.
    QTest::newRow("#,##0.00 negative shows zero") << "-0.004" << twoPlaces << "0.00";
    QTest::newRow("#,##0.00 millions") << "1234567.891" << twoPlaces << "1,234,567.89";
    QTest::newRow("#,##0.00 big") << BigText << twoPlaces << "1,000,000,000,000.00";

    QTest::newRow("0 zero") << "0"
                            << "0"
                            << "0";
    QTest::newRow("0 half") << "2.5"
                            << "0"
                            << "3";
    QTest::newRow("0 negative half") << "-2.5"
                                     << "0"
                                     << "-3";
    QTest::newRow("0 no grouping") << "1234567"
                                   << "0"
                                   << "1234567";
    // Each 0 is a required digit, so 7 is filled from the left to three digits.
    QTest::newRow("000 pads") << "7"
                              << "000"
                              << "007";

    // Longer runs of # add neither digits nor stray commas: the results are those of "#,#", empty
    // zero included.
    const QString wide = QStringLiteral("###,###,###,###,###,###");
    QTest::newRow("wide zero is empty") << "0" << wide << "";
    QTest::newRow("wide below half is empty") << "0.4" << wide << "";
    QTest::newRow("wide three digits") << "123" << wide << "123";
    QTest::newRow("wide six digits") << "123456" << wide << "123,456";
    QTest::newRow("wide millions") << "1234567" << wide << "1,234,567";
    QTest::newRow("wide negative half") << "-123456.5" << wide << "-123,457";

    const QString upTo2 = QStringLiteral("#,#.##");
    QTest::newRow("#,#.## rounds") << "1234.567" << upTo2 << "1,234.57";
    QTest::newRow("#,#.## trailing zero dropped") << "1234.5" << upTo2 << "1,234.5";
    QTest::newRow("#,#.## rounds to whole") << "1234.001" << upTo2 << "1,234";
    // Half at the third place: 0.125 becomes .13, and the next row mirrors it with the minus
    // directly before the point.
    QTest::newRow("#,#.## below one") << "0.125" << upTo2 << ".13";
    QTest::newRow("#,#.## negative below one") << "-0.125" << upTo2 << "-.13";

    // The picture asks for six places where the value has one, so zeros fill the rest. The
    // optional places of the next row add nothing.
    QTest::newRow("more places than stored, required") << "1.5"
                                                       << "0.000000"
                                                       << "1.500000";
    QTest::newRow("more places than stored, optional") << "1.2345"
                                                       << "0.######"
                                                       << "1.2345";
    // Four places need no rounding, so every digit of both extremes must come through unchanged.
    QTest::newRow("largest all places") << MaxText << "#,#.####"
                                        << "922,337,203,685,477.5807";
    QTest::newRow("smallest all places") << MinText << "#,#.####"
                                         << "-922,337,203,685,477.5808";
}

void TestNumberFormat::format()
{
    QFETCH(QString, value);
    QFETCH(QString, pattern);
    QFETCH(QString, expected);

    QCOMPARE(NumberFormat::format(dec(value), pattern), expected);
}

// Amounts are whole numbers with grouping, and unlike "#,#" they are not blank at zero.
void TestNumberFormat::formatAmount_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("expected");

    QTest::newRow("zero") << "0"
                          << "0";
    QTest::newRow("small") << "100"
                           << "100";
    QTest::newRow("millions") << "1234567"
                              << "1,234,567";
    QTest::newRow("half rounds up") << "1234567.5"
                                    << "1,234,568";
    QTest::newRow("below half rounds down") << "1234567.4999"
                                            << "1,234,567";
    QTest::newRow("negative") << "-1234567"
                              << "-1,234,567";
    // Exactly a half goes away from zero, to -1. At -0.4 the result is zero and carries no minus.
    QTest::newRow("negative half") << "-0.5"
                                   << "-1";
    // Shows as nothing under the picture: still a visible zero.
    QTest::newRow("below half") << "0.4"
                                << "0";
    QTest::newRow("negative below half") << "-0.4"
                                         << "0";
    QTest::newRow("big") << BigText << "1,000,000,000,000";
}

void TestNumberFormat::formatAmount()
{
    QFETCH(QString, value);
    QFETCH(QString, expected);

    QCOMPARE(NumberFormat::formatAmount(dec(value)), expected);
}

// Number fields are grouped, show up to three places and keep the zero before the point.
void TestNumberFormat::formatNumberField_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("expected");

    QTest::newRow("zero") << "0"
                          << "0";
    QTest::newRow("whole") << "1234"
                           << "1,234";
    QTest::newRow("negative whole") << "-1234"
                                    << "-1,234";
    QTest::newRow("fraction below one") << "0.5"
                                        << "0.5";
    QTest::newRow("negative fraction below one") << "-0.5"
                                                 << "-0.5";
    QTest::newRow("fraction above one") << "1234.5"
                                        << "1,234.5";
    QTest::newRow("negative fraction above one") << "-1234.5"
                                                 << "-1,234.5";
    QTest::newRow("three places") << "1234567.125"
                                  << "1,234,567.125";
    QTest::newRow("rounds last place") << "1.0005"
                                       << "1.001";
    QTest::newRow("rounds to whole") << "1.0004"
                                     << "1";
    // 0.9996 is below one but rounds to 1.000, so the text must be that of a whole number, with no
    // point left behind.
    QTest::newRow("just below one") << "0.9996"
                                    << "1";
    QTest::newRow("tiny") << "0.0004"
                          << "0";
    QTest::newRow("tiny negative") << "-0.0004"
                                   << "0";
    QTest::newRow("big") << BigText << "1,000,000,000,000";
    // .5808 rounds to .581 at the very end of the range, where the magnitude does not fit the
    // positive side.
    QTest::newRow("smallest") << MinText << "-922,337,203,685,477.581";
}

void TestNumberFormat::formatNumberField()
{
    QFETCH(QString, value);
    QFETCH(QString, expected);

    QCOMPARE(NumberFormat::formatNumberField(dec(value)), expected);
}

// Rows with ok false carry "0" only to fill the column. parseUserNumber() does not look at it.
void TestNumberFormat::parseUserNumber_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("expected");

    QTest::newRow("latin") << "1234" << true << "1234";
    QTest::newRow("latin grouped") << "1,234.5" << true << "1234.5";
    QTest::newRow("persian") << QString::fromUtf8("۱۲۳۴") << true << "1234";
    QTest::newRow("arabic-indic") << QString::fromUtf8("١٢٣٤") << true << "1234";
    QTest::newRow("persian, arabic decimal sign") << QString::fromUtf8("۱۲٫۵") << true << "12.5";
    QTest::newRow("persian, point") << QString::fromUtf8("۱۲.۵") << true << "12.5";
    QTest::newRow("arabic-indic, arabic decimal sign") << QString::fromUtf8("٠٫٠٠٠١") << true << "0.0001";
    QTest::newRow("persian grouped") << QString::fromUtf8("۱,۲۳۴,۵۶۷") << true << "1234567";
    // Latin, Persian and Arabic-Indic digits may stand in one number: they are read digit by
    // digit, not by one script for the whole text.
    QTest::newRow("mixed digits") << QString::fromUtf8("1,۲٣4.5") << true << "1234.5";
    QTest::newRow("negative persian") << QString::fromUtf8("-۱۲٫۲۵") << true << "-12.25";
    QTest::newRow("blanks around") << QString::fromUtf8("  ۵ ") << true << "5";
    // Input finer than four places is rounded, not refused: 1.00005 is a half at the fifth place
    // and becomes 1.0001.
    QTest::newRow("fifth place rounds") << QString::fromUtf8("۱٫۰۰۰۰۵") << true << "1.0001";
    QTest::newRow("largest") << MaxText << true << MaxText;

    QTest::newRow("empty") << "" << false << "0";
    QTest::newRow("blanks") << "  " << false << "0";
    QTest::newRow("minus only") << "-" << false << "0";
    QTest::newRow("letters") << "abc" << false << "0";
    QTest::newRow("persian with letter") << QString::fromUtf8("۱۲a") << false << "0";
    // The Arabic decimal sign and the point count as the same sign, so one of each is already one
    // too many.
    QTest::newRow("two decimal signs") << QString::fromUtf8("1٫2.3") << false << "0";
    QTest::newRow("trailing minus") << QString::fromUtf8("۱۲-") << false << "0";
    // A number beyond MaxText gives no value, rather than a wrapped or clamped one.
    QTest::newRow("too big") << QString::fromUtf8("۹۹۹۹۹۹۹۹۹۹۹۹۹۹۹۹۹") << false << "0";
}

void TestNumberFormat::parseUserNumber()
{
    QFETCH(QString, text);
    QFETCH(bool, ok);
    QFETCH(QString, expected);

    const auto d = NumberFormat::parseUserNumber(text);
    // QCOMPARE leaves the function on a mismatch, so the dereference below runs only when a value
    // is present.
    QCOMPARE(d.has_value(), ok);
    if (ok)
        QCOMPARE(*d, dec(expected));
}

void TestNumberFormat::independentOfDefaultLocale_data()
{
    QTest::addColumn<QLocale>("locale");

    QTest::newRow("C") << QLocale::c();
    QTest::newRow("Persian") << QLocale(QLocale::Persian, QLocale::Iran);
    QTest::newRow("Arabic") << QLocale(QLocale::Arabic, QLocale::Egypt);
    QTest::newRow("German") << QLocale(QLocale::German, QLocale::Germany); // "." groups, "," is decimal
}

// Results are gathered first and compared last, because a failing QCOMPARE returns at once and
// would skip the restore.
void TestNumberFormat::independentOfDefaultLocale()
{
    QFETCH(QLocale, locale);

    QLocale::setDefault(locale);
    const Decimal value = dec("-1234567.125");
    const QString grouped = NumberFormat::format(value, u"#,#.##");
    const QString field = NumberFormat::formatNumberField(value);
    const QString amount = NumberFormat::formatAmount(value);
    const auto typed = NumberFormat::parseUserNumber(u"1,234.5");
    // Back to the default of initTestCase(), which the other tables depend on.
    QLocale::setDefault(QLocale(QLocale::Persian, QLocale::Iran));

    // One value, three roundings: .125 is a half at two places and gives .13, stays whole at
    // three, and drops away in the amount.
    QCOMPARE(grouped, QStringLiteral("-1,234,567.13"));
    QCOMPARE(field, QStringLiteral("-1,234,567.125"));
    QCOMPARE(amount, QStringLiteral("-1,234,567"));
    // Comparing optionals makes a refused input fail the check instead of being dereferenced.
    QCOMPARE(typed, std::optional<Decimal>(dec("1234.5")));
}

QTEST_GUILESS_MAIN(TestNumberFormat)
#include "tst_numberformat.moc"
