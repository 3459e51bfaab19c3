// Exact decimal and record key: parsing, text forms, rounding, overflow and
// the trip through floating point that SQLite REAL columns force on values.

#include "db/Decimal.h"
#include "db/Key.h"

#include <QSet>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTest>

#include <cmath>
#include <limits>

// Lets a failed QCOMPARE print both values as text. It stays outside the anonymous namespace so
// that QtTest can find it through the argument type. The buffer comes from QTest::toString, and
// the test framework frees it.
char *toString(const Decimal &d)
{
    return QTest::toString(d.toString());
}
char *toString(const Key &k)
{
    return QTest::toString(k.toString());
}

namespace {

// The largest qint64, 9223372036854775807, read as ten-thousandths. The smallest value lies one
// step further from zero, so it has no positive counterpart, and many edge cases below rest on
// that.
const QString MaxText = QStringLiteral("922337203685477.5807");
const QString MinText = QStringLiteral("-922337203685477.5808");
constexpr qint64 MaxUnits = std::numeric_limits<qint64>::max();
constexpr qint64 MinUnits = std::numeric_limits<qint64>::min();

// Turns the literals of the data tables into values. A bad literal is a mistake in the table and
// not a test result, so it ends the whole program. That also makes the dereference at the end
// valid. Because it relies on Decimal::parse, the parse test compares raw units and does not use
// it.
Decimal dec(const QString &text)
{
    const auto d = Decimal::parse(text);
    if (!d)
        qFatal("bad decimal literal in test table: %s", qPrintable(text));
    return *d;
}

// The counterpart of dec() for keys, with the same hard stop on a bad literal.
Key key(const QString &text)
{
    const auto k = Key::parse(text);
    if (!k)
        qFatal("bad key literal in test table: %s", qPrintable(text));
    return *k;
}

// Picks the operator from its text so that one table can drive all four. Exceptions of the
// operators pass through unchanged, which overflowThrows() depends on.
Decimal apply(const Decimal &a, const QString &op, const Decimal &b)
{
    if (op == u"+")
        return a + b;
    if (op == u"-")
        return a - b;
    if (op == u"*")
        return a * b;
    if (op == u"/")
        return a / b;
    // qFatal does not return, so no value is needed after it. A new operator in a table needs a
    // branch above.
    qFatal("unknown operator in test table: %s", qPrintable(op));
}

} // namespace

// Holds no fields, so the tests are independent of each other and of their order. QtTest pairs
// each function with the one of the same name ending in _data and runs it once per row of that
// table.
class TestDecimal : public QObject {
    Q_OBJECT

private slots:
    void parse_data();
    void parse();
    void toStringForms_data();
    void toStringForms();
    void arithmetic_data();
    void arithmetic();
    void overflowThrows_data();
    void overflowThrows();
    void divisionByZeroThrows();
    void rounded_data();
    void rounded();
    void mulDiv_data();
    void mulDiv();
    void mulDivRoundsOnceOnly();
    void mulDivToFewerPlaces_data();
    void mulDivToFewerPlaces();
    void percent_data();
    void percent();
    void fromDouble_data();
    void fromDouble();
    void fromDoubleOutOfRangeThrows_data();
    void fromDoubleOutOfRangeThrows();
    void realColumnRoundTrip_data();
    void realColumnRoundTrip();
    void fromVariant_data();
    void fromVariant();

    void keyCompose_data();
    void keyCompose();
    void keyParts_data();
    void keyParts();
    void keyToString_data();
    void keyToString();
    void keyParseRejectsGarbage_data();
    void keyParseRejectsGarbage();
    void keyFromVariant_data();
    void keyFromVariant();
    void keyOrderingIsNumeric();
    void keyHashMatchesEquality();
};

// ---------------------------------------------------------------- Decimal

void TestDecimal::parse_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ok");
    // Units are ten-thousandths, so 12 is 120000. For rejected texts the column is only a filler
    // and is not compared.
    QTest::addColumn<qint64>("units");

    QTest::newRow("zero") << "0" << true << qint64(0);
    QTest::newRow("whole") << "12" << true << qint64(120000);
    QTest::newRow("negative") << "-12" << true << qint64(-120000);
    QTest::newRow("plus sign") << "+12" << true << qint64(120000);
    QTest::newRow("four decimals") << "-1234.5678" << true << qint64(-12345678);
    // Digits are needed on one side of the point only: .5 and 7. are both numbers, while a lone
    // point further down is not.
    QTest::newRow("leading point") << ".5" << true << qint64(5000);
    QTest::newRow("negative leading point") << "-.5" << true << qint64(-5000);
    QTest::newRow("trailing point") << "7." << true << qint64(70000);
    QTest::newRow("surrounding blanks") << "  7.25 " << true << qint64(72500);
    // Commas are skipped in the whole part: 1,234,567.5 is 1234567.5, or 12345675000 units.
    QTest::newRow("thousands signs") << "1,234,567.5" << true << qint64(12345675000);
    QTest::newRow("negative thousands") << "-1,234" << true << qint64(-12340000);
    QTest::newRow("negative zero") << "-0" << true << qint64(0);

    // A fifth fractional digit rounds half away from zero; later ones are ignored.
    QTest::newRow("5th digit 5 up") << "1.00005" << true << qint64(10001);
    // The rounding works on the size of the number and the sign is applied to the result, so both
    // signs move away from zero.
    QTest::newRow("5th digit 5 up, negative") << "-1.00005" << true << qint64(-10001);
    // The fifth digit is 4 and decides alone. The nines after it must not push the value up to
    // 1.0001.
    QTest::newRow("5th digit 4 stays") << "1.000049999" << true << qint64(10000);
    // The carry runs through all four decimals into the whole part: 1.99995 becomes 2.0000, or
    // 20000 units.
    QTest::newRow("rounding carries") << "1.99995" << true << qint64(20000);
    QTest::newRow("rounding carries, negative") << "-9.99999" << true << qint64(-100000);
    QTest::newRow("tiny rounds to zero") << "0.00004" << true << qint64(0);

    QTest::newRow("largest") << MaxText << true << MaxUnits;
    // Its size, 9223372036854775808, does not fit a positive qint64. A parser that collects the
    // digits as a positive qint64 and negates at the end would reject or wrap this valid number.
    QTest::newRow("smallest") << MinText << true << MinUnits;

    QTest::newRow("empty") << "" << false << qint64(0);
    QTest::newRow("blanks") << "   " << false << qint64(0);
    QTest::newRow("sign only") << "-" << false << qint64(0);
    QTest::newRow("point only") << "." << false << qint64(0);
    // A comma is no digit, so a text made only of separators is as empty as a blank one.
    QTest::newRow("comma only") << "," << false << qint64(0);
    QTest::newRow("letters") << "abc" << false << qint64(0);
    QTest::newRow("trailing letter") << "12a" << false << qint64(0);
    QTest::newRow("two points") << "1.2.3" << false << qint64(0);
    // Commas are accepted before the point only. In the fraction they are an error and are not
    // skipped.
    QTest::newRow("comma in fraction") << "1.234,5" << false << qint64(0);
    QTest::newRow("exponent") << "1e5" << false << qint64(0);
    QTest::newRow("two signs") << "--1" << false << qint64(0);
    QTest::newRow("inner blank") << "1 000" << false << qint64(0);
    QTest::newRow("hex") << "0x10" << false << qint64(0);
    // QChar::isDigit accepts these characters, so a parser has to test for 0 to 9 itself to reject
    // them.
    QTest::newRow("persian digits") << QString::fromUtf8("۱۲") << false << qint64(0);
    // One unit beyond the largest value. The next row does the same at the negative end, where the
    // limit is one unit further out.
    QTest::newRow("just past largest") << "922337203685477.5808" << false << qint64(0);
    QTest::newRow("just past smallest") << "-922337203685477.5809" << false << qint64(0);
    // The first four decimals give exactly the largest value. Only the fifth digit, a 5, pushes it
    // over, so the range has to be checked after rounding too.
    QTest::newRow("rounds past largest") << "922337203685477.58075" << false << qint64(0);
    // The whole number fits a qint64 by itself, and only the scaling by 10000 takes it out of
    // range.
    QTest::newRow("whole part too big") << "922337203685478" << false << qint64(0);
    // Too long for a qint64 even before scaling, so overflow has to be noticed while the digits
    // are being read.
    QTest::newRow("far too big") << "99999999999999999999999999" << false << qint64(0);
}

void TestDecimal::parse()
{
    QFETCH(QString, text);
    QFETCH(bool, ok);
    QFETCH(qint64, units);

    const auto d = Decimal::parse(text);
    // Checked first, so the optional is read only when it holds a value.
    QCOMPARE(d.has_value(), ok);
    if (ok)
        QCOMPARE(d->units(), units);
}

void TestDecimal::toStringForms_data()
{
    QTest::addColumn<qint64>("units");
    QTest::addColumn<int>("decimals"); // -1: the plain form
    QTest::addColumn<QString>("expected");

    QTest::newRow("zero plain") << qint64(0) << -1 << "0";
    QTest::newRow("zero fixed") << qint64(0) << 2 << "0.00";
    QTest::newRow("whole plain") << qint64(120000) << -1 << "12";
    QTest::newRow("trailing zeros dropped") << qint64(125000) << -1 << "12.5";
    QTest::newRow("negative plain") << qint64(-125000) << -1 << "-12.5";
    // The whole part is 0 and cannot carry a sign, so the minus has to come from the units
    // themselves.
    QTest::newRow("smallest step") << qint64(-1) << -1 << "-0.0001";
    QTest::newRow("large plain") << qint64(12345678901234) << -1 << "1234567890.1234";
    QTest::newRow("largest plain") << MaxUnits << -1 << MaxText;
    // Negating this value overflows a qint64, so the digits cannot be taken from a simple -units.
    QTest::newRow("smallest plain") << MinUnits << -1 << MinText;

    QTest::newRow("fixed pads") << qint64(125000) << 4 << "12.5000";
    // 12355 units are 1.2355, already past the half at two places, and give 1.24. The exact tie is
    // the negative row below: -1.2350 becomes -1.24.
    QTest::newRow("fixed 2 half up") << qint64(12355) << 2 << "1.24";
    QTest::newRow("fixed 2 below half") << qint64(12349) << 2 << "1.23";
    QTest::newRow("fixed 2 negative half") << qint64(-12350) << 2 << "-1.24";
    QTest::newRow("fixed 0 half") << qint64(25000) << 0 << "3";
    QTest::newRow("fixed 0 negative half") << qint64(-25000) << 0 << "-3";
    // -0.0001 rounds to nothing at two places. The sign must be decided after rounding, or the
    // text would read -0.00.
    QTest::newRow("no minus on shown zero") << qint64(-1) << 2 << "0.00";
    // -0.4999 lies just short of the half that would turn it into -1.
    QTest::newRow("no minus on shown zero, 0 places") << qint64(-4999) << 0 << "0";
    QTest::newRow("smallest fixed 4") << MinUnits << 4 << MinText;
}

void TestDecimal::toStringForms()
{
    QFETCH(qint64, units);
    QFETCH(int, decimals);
    QFETCH(QString, expected);

    const Decimal d = Decimal::fromUnits(units);
    // A negative number in the table selects the overload without an argument, which drops
    // trailing zeros. The other one pads or rounds to the given number of places.
    QCOMPARE(decimals < 0 ? d.toString() : d.toString(decimals), expected);
}

void TestDecimal::arithmetic_data()
{
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("op");
    QTest::addColumn<QString>("b");
    QTest::addColumn<QString>("expected");

    // As doubles, 1.1 + 2.2 gives slightly more than 3.3. Sums of whole units have no such error.
    QTest::newRow("add") << "1.1"
                         << "+"
                         << "2.2"
                         << "3.3";
    QTest::newRow("add negative") << "1.0001"
                                  << "+"
                                  << "-2"
                                  << "-0.9999";
    QTest::newRow("subtract") << "0.3"
                              << "-"
                              << "0.1"
                              << "0.2";
    QTest::newRow("subtract to zero") << "-0.0001"
                                      << "-"
                                      << "-0.0001"
                                      << "0";

    QTest::newRow("multiply exact") << "1.5"
                                    << "*"
                                    << "-4"
                                    << "-6";
    QTest::newRow("multiply rounds") << "1.2345"
                                     << "*"
                                     << "1.2345"
                                     << "1.524"; // 1.52399025
    // The exact product is 0.00005, half of the last kept digit, and goes up to 0.0001. With
    // 0.4999 as factor it is 0.00004999 and drops to 0.
    QTest::newRow("multiply half up") << "0.0001"
                                      << "*"
                                      << "0.5"
                                      << "0.0001";
    QTest::newRow("multiply half, negative") << "-0.0001"
                                             << "*"
                                             << "0.5"
                                             << "-0.0001";
    QTest::newRow("multiply below half") << "0.0001"
                                         << "*"
                                         << "0.4999"
                                         << "0";
    // Values twelve places apart in size: 900000000000 times the smallest step has to keep its
    // full value, 90000000.
    QTest::newRow("multiply big by fraction") << "900000000000"
                                              << "*"
                                              << "0.0001"
                                              << "90000000";

    QTest::newRow("divide exact") << "1"
                                  << "/"
                                  << "-8"
                                  << "-0.125";
    QTest::newRow("divide rounds down") << "10"
                                        << "/"
                                        << "3"
                                        << "3.3333";
    QTest::newRow("divide rounds up") << "20"
                                      << "/"
                                      << "3"
                                      << "6.6667";
    QTest::newRow("divide negative rounds away") << "-20"
                                                 << "/"
                                                 << "3"
                                                 << "-6.6667";
    // The smallest step divided by 2 is again an exact half and goes away from zero, back to
    // 0.0001.
    QTest::newRow("divide half") << "0.0001"
                                 << "/"
                                 << "2"
                                 << "0.0001";
    QTest::newRow("divide by small") << "1"
                                     << "/"
                                     << "0.0001"
                                     << "10000";

    QTest::newRow("largest + 0") << MaxText << "+"
                                 << "0" << MaxText;
    QTest::newRow("largest - largest") << MaxText << "-" << MaxText << "0";
    // The two limits differ by one unit in size, so their sum is -0.0001 and not 0.
    QTest::newRow("smallest + largest") << MinText << "+" << MaxText << "-0.0001";
    // Multiplying the units gives a number 10000 times the result, far outside qint64 here. The
    // product therefore has to be held in something wider until it is scaled back.
    QTest::newRow("largest * 1") << MaxText << "*"
                                 << "1" << MaxText;
    QTest::newRow("smallest * 1") << MinText << "*"
                                  << "1" << MinText;
    // Division has the same need: the dividend is scaled up by 10000 before dividing, so the
    // largest value only survives in a wider type.
    QTest::newRow("largest / 1") << MaxText << "/"
                                 << "1" << MaxText;
    // The negated largest value still fits. Dividing the smallest by -1 does not and belongs to
    // the overflow table.
    QTest::newRow("largest / -1") << MaxText << "/"
                                  << "-1"
                                  << "-922337203685477.5807";
}

void TestDecimal::arithmetic()
{
    QFETCH(QString, a);
    QFETCH(QString, op);
    QFETCH(QString, b);
    QFETCH(QString, expected);

    QCOMPARE(apply(dec(a), op, dec(b)), dec(expected));
}

void TestDecimal::overflowThrows_data()
{
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("op");
    QTest::addColumn<QString>("b");

    // One unit past the end, the closest case that must fail. The sum of two qint64 would wrap to
    // a negative number if it went unchecked.
    QTest::newRow("largest + step") << MaxText << "+"
                                    << "0.0001";
    QTest::newRow("smallest - step") << MinText << "-"
                                     << "0.0001";
    // Subtracting a negative number adds, so subtraction can also overflow at the upper end.
    QTest::newRow("largest - negative") << MaxText << "-"
                                        << "-1";
    // The result would be 922337203685477.5808, one unit more than the largest value.
    QTest::newRow("smallest * -1") << MinText << "*"
                                   << "-1";
    QTest::newRow("largest * 2") << MaxText << "*"
                                 << "2";
    // 1000000000 * 1000000 is 10 to the power 15, above the limit of about 9.22 times 10 to the
    // power 14, although both factors are small by themselves.
    QTest::newRow("big * big") << "1000000000"
                               << "*"
                               << "1000000";
    QTest::newRow("largest / 0.5") << MaxText << "/"
                                   << "0.5";
    QTest::newRow("smallest / -1") << MinText << "/"
                                   << "-1";
    // Dividing by the smallest step multiplies by 10000, which takes 10 to the power 12 up to 10
    // to the power 16.
    QTest::newRow("big / small") << "1000000000000"
                                 << "/"
                                 << "0.0001";
}

void TestDecimal::overflowThrows()
{
    QFETCH(QString, a);
    QFETCH(QString, op);
    QFETCH(QString, b);

    // dec() stops the program on bad text and does not throw, so the exception has to come from
    // the operator.
    QVERIFY_THROWS_EXCEPTION(DecimalOverflow, apply(dec(a), op, dec(b)));
}

void TestDecimal::divisionByZeroThrows()
{
    // A default Decimal is zero. Division by it is a domain_error and not a DecimalOverflow, so
    // callers can tell the two apart. mulDiv follows the same rule for its divisor.
    QVERIFY_THROWS_EXCEPTION(std::domain_error, Decimal(5) / Decimal());
    QVERIFY_THROWS_EXCEPTION(std::domain_error, Decimal::mulDiv(Decimal(5), Decimal(2), Decimal()));
    // Below the last kept digit is still not zero.
    QCOMPARE(Decimal(1) / dec("0.0001"), Decimal(10000));
}

void TestDecimal::rounded_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<Rounding>("mode");
    QTest::addColumn<QString>("expected");

    const auto away = Rounding::HalfAwayFromZero;
    QTest::newRow("away 2.5") << "2.5" << 0 << away << "3";
    QTest::newRow("away -2.5") << "-2.5" << 0 << away << "-3";
    QTest::newRow("away 2.4999") << "2.4999" << 0 << away << "2";
    QTest::newRow("away -2.4999") << "-2.4999" << 0 << away << "-2";
    // As a double, 1.005 lies just below the half and would give 1.00. In units it is exactly
    // 10050, a true tie, and goes to 1.01.
    QTest::newRow("away 1.005 to 2") << "1.005" << 2 << away << "1.01";
    QTest::newRow("away -1.005 to 2") << "-1.005" << 2 << away << "-1.01";
    // The carry passes the point: 9.9995 at three places becomes 10.000.
    QTest::newRow("away 9.9995 to 3") << "9.9995" << 3 << away << "10";
    QTest::newRow("to 4 places is unchanged") << "-1.2345" << 4 << away << "-1.2345";

    const auto even = Rounding::HalfEven;
    // On a tie the even neighbour wins: 2.5 lies between 2 and 3 and gives 2, while 3.5 gives 4.
    // The sign plays no part in it.
    QTest::newRow("even 2.5") << "2.5" << 0 << even << "2";
    QTest::newRow("even 3.5") << "3.5" << 0 << even << "4";
    QTest::newRow("even -2.5") << "-2.5" << 0 << even << "-2";
    QTest::newRow("even -3.5") << "-3.5" << 0 << even << "-4";
    // Just above the half there is no tie left, so the even rule does not apply and the nearer
    // number, 3, is taken.
    QTest::newRow("even above half") << "2.5001" << 0 << even << "3";
    // The digit that has to be even is the last one kept: 1.125 goes to 1.12, and 1.135 goes to
    // 1.14.
    QTest::newRow("even 1.125 to 2") << "1.125" << 2 << even << "1.12";
    QTest::newRow("even 1.135 to 2") << "1.135" << 2 << even << "1.14";
    QTest::newRow("even 0.5") << "0.5" << 0 << even << "0";

    const auto down = Rounding::Down;
    // Down means towards zero and not towards the smaller number, so -2.9999 gives -2.
    QTest::newRow("down 2.9999") << "2.9999" << 0 << down << "2";
    QTest::newRow("down -2.9999") << "-2.9999" << 0 << down << "-2";
    QTest::newRow("down 1.239 to 2") << "1.239" << 2 << down << "1.23";

    const auto up = Rounding::Up;
    // Up means away from zero: any remainder, however small, moves the value one step outwards, so
    // -2.0001 gives -3.
    QTest::newRow("up 2.0001") << "2.0001" << 0 << up << "3";
    QTest::newRow("up -2.0001") << "-2.0001" << 0 << up << "-3";
    // Without a remainder nothing may move, so Up must not simply add a step.
    QTest::newRow("up exact stays") << "2" << 0 << up << "2";
    QTest::newRow("up -1.231 to 2") << "-1.231" << 2 << up << "-1.24";
}

void TestDecimal::rounded()
{
    QFETCH(QString, value);
    QFETCH(int, decimals);
    QFETCH(Rounding, mode);
    QFETCH(QString, expected);

    QCOMPARE(dec(value).rounded(decimals, mode), dec(expected));
}

void TestDecimal::mulDiv_data()
{
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<QString>("c");
    QTest::addColumn<Rounding>("mode");
    QTest::addColumn<QString>("expected");

    QTest::newRow("third") << "10"
                           << "1"
                           << "3" << Rounding::HalfAwayFromZero << "3.3333";
    // 20 / 3 is 6.66666 and so on. The default mode would give 6.6667, so this row shows that the
    // mode is honoured.
    QTest::newRow("third down") << "20"
                                << "1"
                                << "3" << Rounding::Down << "6.6666";
    QTest::newRow("third up") << "10"
                              << "1"
                              << "3" << Rounding::Up << "3.3334";
    QTest::newRow("negative up") << "-10"
                                 << "1"
                                 << "3" << Rounding::Up << "-3.3334";
    // The sign of the divisor counts as well: the quotient is -3.3333, rounded by its size.
    QTest::newRow("negative divisor") << "10"
                                      << "1"
                                      << "-3" << Rounding::HalfAwayFromZero << "-3.3333";
    // 1 * 0.0005 / 2 is 0.00025, an exact tie at the fourth place. Away from zero gives 0.0003,
    // and the next row gives the even 0.0002.
    QTest::newRow("half away") << "1"
                               << "0.0005"
                               << "2" << Rounding::HalfAwayFromZero << "0.0003";
    QTest::newRow("half even") << "1"
                               << "0.0005"
                               << "2" << Rounding::HalfEven << "0.0002";
    // The product is far outside the int64 range, the result is not.
    QTest::newRow("wide intermediate") << "900000000000"
                                       << "900000000000"
                                       << "900000000000" << Rounding::HalfAwayFromZero << "900000000000";
    // Three times the largest value exists only inside the calculation. The range is checked on
    // the final quotient, not on the product.
    QTest::newRow("wide intermediate, largest") << MaxText << "3"
                                                << "3" << Rounding::HalfAwayFromZero << MaxText;
}

void TestDecimal::mulDiv()
{
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(QString, c);
    QFETCH(Rounding, mode);
    QFETCH(QString, expected);

    QCOMPARE(Decimal::mulDiv(dec(a), dec(b), dec(c), mode), dec(expected));
}

void TestDecimal::mulDivToFewerPlaces_data()
{
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<QString>("c");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<QString>("expected");
    // 908.499975: four places first would make 908.5, then 909.
    QTest::newRow("whole, just below a half") << "2137647"
                                              << "42.5"
                                              << "100000" << 0 << "908";
    // Exactly 0.5 at zero places. The tie goes away from zero, to 1 here and to -1 in the next
    // row.
    QTest::newRow("whole, a half") << "1"
                                   << "1"
                                   << "2" << 0 << "1";
    QTest::newRow("whole, negative half") << "-1"
                                          << "1"
                                          << "2" << 0 << "-1";
    // 0.04998: four places first would make 0.05, then 0.1.
    QTest::newRow("one place") << "1"
                               << "0.2499"
                               << "5" << 1 << "0";
    // Asking for four places must equal the form without a number of places, since four is all a
    // Decimal keeps.
    QTest::newRow("four places as the plain form") << "10"
                                                   << "1"
                                                   << "3" << 4 << "3.3333";
}

void TestDecimal::mulDivToFewerPlaces()
{
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(QString, c);
    QFETCH(int, decimals);
    QFETCH(QString, expected);
    // The fourth argument is a number of places here, not a Rounding as in mulDiv(). The ties in
    // the table show that this form rounds half away from zero.
    QCOMPARE(Decimal::mulDiv(dec(a), dec(b), dec(c), decimals), dec(expected));
}

void TestDecimal::mulDivRoundsOnceOnly()
{
    // price * quantity / quantity must give the price back; rounding the
    // product first loses it.
    const Decimal price = dec("12345.6789");
    const Decimal qty = dec("0.0007");
    // The product stays exact until the division, so the same quantity cancels out and the price
    // returns unchanged.
    QCOMPARE(Decimal::mulDiv(price, qty, qty), price);
    // The operators round after each step: the product 8.64197523 is kept as 8.6420, and dividing
    // that by 0.0007 gives 12345.7143. The wrong price is expected here, to show why mulDiv
    // exists.
    QCOMPARE(price * qty / qty, dec("12345.7143"));

    const Decimal tiny = dec("0.0003");
    QCOMPARE(Decimal::mulDiv(tiny, tiny, tiny), tiny);
    // 0.0003 squared is 0.00000009 and rounds to 0, so the operators lose the value altogether.
    QCOMPARE(tiny * tiny / tiny, Decimal());

    // A wide product does not excuse the result: twice the largest value has no place in a Decimal
    // and still throws.
    QVERIFY_THROWS_EXCEPTION(DecimalOverflow, Decimal::mulDiv(dec(MaxText), Decimal(2), Decimal(1)));
}

void TestDecimal::percent_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("percent");
    QTest::addColumn<QString>("expected");

    QTest::newRow("9 of 1000") << "1000"
                               << "9"
                               << "90";
    // 12345 * 9 / 100 is 1111.05 exactly, with no rounding involved.
    QTest::newRow("9 of 12345") << "12345"
                                << "9"
                                << "1111.05";
    QTest::newRow("tiny") << "0.01"
                          << "9"
                          << "0.0009";
    QTest::newRow("rounded once") << "33.33"
                                  << "33.33"
                                  << "11.1089"; // 11.108889
    QTest::newRow("half away") << "5.5555"
                               << "10"
                               << "0.5556"; // 0.55555
    QTest::newRow("negative value") << "-200"
                                    << "12.5"
                                    << "-25";
    QTest::newRow("negative half") << "-5.5555"
                                   << "10"
                                   << "-0.5556";
    QTest::newRow("zero percent") << "123.45"
                                  << "0"
                                  << "0";
    // Multiplying the units by 100 would leave the qint64 range before the division brings them
    // back, so percent() needs the wide intermediate as well.
    QTest::newRow("hundred percent") << MaxText << "100" << MaxText;
}

void TestDecimal::percent()
{
    QFETCH(QString, value);
    QFETCH(QString, percent);
    QFETCH(QString, expected);

    QCOMPARE(dec(value).percent(dec(percent)), dec(expected));
}

void TestDecimal::fromDouble_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("expected");

    QTest::newRow("1.101") << 1.101 << "1.101";
    QTest::newRow("67.101") << 67.101 << "67.101";
    QTest::newRow("0.111") << 0.111 << "0.111";
    QTest::newRow("123456789.1234") << 123456789.1234 << "123456789.1234";
    QTest::newRow("-0.0001") << -0.0001 << "-0.0001";
    // At this size neighbouring doubles are about 0.000015 apart, still finer than a unit, so the
    // fourth decimal can be recovered.
    QTest::newRow("16 significant digits") << 123456789012.3456 << "123456789012.3456";
    QTest::newRow("-16 significant digits") << -98765432109.8765 << "-98765432109.8765";
    // The sum is 0.30000000000000004 as a double. The noise lies far below the fourth decimal and
    // has to vanish.
    QTest::newRow("sum with binary noise") << (0.1 + 0.2) << "0.3";
    QTest::newRow("below last digit") << 0.00001 << "0";
    QTest::newRow("half of last digit") << 0.00005 << "0.0001";
    // A double cannot hold 1.23455 exactly and may lie on either side of the half. The value must
    // round as the decimal that was written, to 1.2346.
    QTest::newRow("a fifth decimal rounds as a decimal") << 1.23455 << "1.2346";
    // The fifth decimal is a 9, so at four places this goes up to 2.0005.
    QTest::newRow("just below a half") << 2.00049999 << "2.0005";
    // The sign bit of a floating point zero must not survive, since a Decimal has only one zero.
    QTest::newRow("negative zero") << -0.0 << "0";
    // Close below the upper limit of about 922337203685477, so it still converts.
    QTest::newRow("large whole") << 900000000000000.0 << "900000000000000";
}

void TestDecimal::fromDouble()
{
    QFETCH(double, value);
    QFETCH(QString, expected);

    QCOMPARE(Decimal::fromDouble(value), dec(expected));
}

void TestDecimal::fromDoubleOutOfRangeThrows_data()
{
    QTest::addColumn<double>("value");

    // 10 to the power 15 is the next round number past the limit. Converting such a double to
    // qint64 unchecked would be undefined behaviour.
    QTest::newRow("1e15") << 1e15;
    QTest::newRow("-1e15") << -1e15;
    QTest::newRow("infinity") << std::numeric_limits<double>::infinity();
    // Each ordered comparison with NaN is false, so a check for too large or too small would let
    // it pass. It has to be caught on its own.
    QTest::newRow("nan") << std::numeric_limits<double>::quiet_NaN();
}

void TestDecimal::fromDoubleOutOfRangeThrows()
{
    QFETCH(double, value);
    QVERIFY_THROWS_EXCEPTION(DecimalOverflow, Decimal::fromDouble(value));
}

void TestDecimal::realColumnRoundTrip_data()
{
    QTest::addColumn<QString>("text");

    QTest::newRow("1.101") << "1.101";
    QTest::newRow("67.101") << "67.101";
    QTest::newRow("0.111") << "0.111";
    QTest::newRow("123456789.1234") << "123456789.1234";
    QTest::newRow("-0.0001") << "-0.0001";
    QTest::newRow("123456789012.3456") << "123456789012.3456";
    QTest::newRow("1234.5") << "1234.5";
}

void TestDecimal::realColumnRoundTrip()
{
    QFETCH(QString, text);

    // All rows use the same connection name, one after another, so each run has to give it back at
    // the end.
    const QString conn = QStringLiteral("tst_decimal_real");
    {
        // The inner block destroys the query and the database handle before removeDatabase() is
        // called. Qt warns that the connection is still in use if either is alive at that point.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), conn);
        // An in-memory database lives only as long as its connection, so each data row starts
        // without table t and can create it again.
        db.setDatabaseName(QStringLiteral(":memory:"));
        QVERIFY(db.open());
        QSqlQuery q(db);
        QVERIFY(q.exec(QStringLiteral("CREATE TABLE t (v REAL)")));
        QVERIFY(q.prepare(QStringLiteral("INSERT INTO t (v) VALUES (?)")));
        // Bound as a double on purpose, so that the value really passes through binary floating
        // point on its way into the column.
        q.addBindValue(dec(text).toDouble());
        QVERIFY(q.exec());
        QVERIFY(q.exec(QStringLiteral("SELECT v FROM t")));
        QVERIFY(q.next());
        const QVariant stored = q.value(0);
        // Confirms that the driver hands back a double. Otherwise the conversions below might be
        // tested on another type.
        QCOMPARE(stored.metaType().id(), QMetaType::Double);
        // Comparing optionals makes a failed conversion show up as a mismatch, with no dereference
        // of an empty one.
        QCOMPARE(Decimal::fromVariant(stored), std::optional<Decimal>(dec(text)));
        // The same stored number has to be readable as a key too, as keys and amounts share the
        // scale of four decimals.
        QCOMPARE(Key::fromVariant(stored), std::optional<Key>(key(text)));
    }
    QSqlDatabase::removeDatabase(conn);
}

void TestDecimal::fromVariant_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("expected");

    QTest::newRow("int") << QVariant(5) << true << "5";
    QTest::newRow("negative int") << QVariant(-5) << true << "-5";
    QTest::newRow("long long") << QVariant(qlonglong(10000000000LL)) << true << "10000000000";
    QTest::newRow("double") << QVariant(67.101) << true << "67.101";
    QTest::newRow("negative double") << QVariant(-0.0001) << true << "-0.0001";
    // Strings follow the rules of parse(), including the skipped commas.
    QTest::newRow("string") << QVariant(QStringLiteral("1,234.5")) << true << "1234.5";
    QTest::newRow("decimal") << QVariant::fromValue(dec("-7.25")) << true << "-7.25";
    QTest::newRow("invalid") << QVariant() << false << "0";
    QTest::newRow("null double") << QVariant(QMetaType::fromType<double>()) << false << "0";
    QTest::newRow("null int") << QVariant(QMetaType::fromType<int>()) << false << "0";
    // A null string and an empty one fail alike, just as empty text does in parse().
    QTest::newRow("null string") << QVariant(QString()) << false << "0";
    QTest::newRow("empty string") << QVariant(QStringLiteral("")) << false << "0";
    QTest::newRow("garbage string") << QVariant(QStringLiteral("abc")) << false << "0";
}

void TestDecimal::fromVariant()
{
    QFETCH(QVariant, value);
    QFETCH(bool, ok);
    QFETCH(QString, expected);

    const auto d = Decimal::fromVariant(value);
    QCOMPARE(d.has_value(), ok);
    if (ok)
        QCOMPARE(*d, dec(expected));
    // The forgiving form hides the failure: text such as abc gives zero, the same as a real 0.
    // Code that has to tell them apart needs fromVariant().
    QCOMPARE(Decimal::fromVariantOrZero(value), ok ? dec(expected) : Decimal());
}

// ---------------------------------------------------------------- Key

void TestDecimal::keyCompose_data()
{
    QTest::addColumn<qint64>("serial");
    QTest::addColumn<QString>("fraction");
    QTest::addColumn<QString>("expected");

    QTest::newRow("67.101") << qint64(67) << "0.101"
                            << "67.101";
    QTest::newRow("1.842") << qint64(1) << "0.842"
                           << "1.842";
    // Serial 0 is allowed and leaves the bare fraction, 0.111.
    QTest::newRow("code table") << qint64(0) << "0.111"
                                << "0.111";
    QTest::newRow("big serial") << qint64(12345678) << "0.101"
                                << "12345678.101";
    // Only the digits after the point are taken from the second argument: 5 with 3.101 gives 5.101
    // and not 8.101.
    QTest::newRow("whole part of fraction ignored") << qint64(5) << "3.101"
                                                    << "5.101";
}

void TestDecimal::keyCompose()
{
    QFETCH(qint64, serial);
    QFETCH(QString, fraction);
    QFETCH(QString, expected);

    const Key k = Key::compose(serial, key(fraction));
    // Checked as a value and as text, because equal keys with a wrong text form would pass the
    // first comparison alone.
    QCOMPARE(k, key(expected));
    QCOMPARE(k.toString(), expected);
}

void TestDecimal::keyParts_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<qint64>("serial");
    QTest::addColumn<QString>("fraction");

    QTest::newRow("67.101") << "67.101" << qint64(67) << "0.101";
    QTest::newRow("code table") << "0.111" << qint64(0) << "0.111";
    QTest::newRow("big serial") << "12345678.842" << qint64(12345678) << "0.842";
    // A whole number splits into its serial and the zero key, and composing the two has to give 9
    // again.
    QTest::newRow("no fraction") << "9" << qint64(9) << "0";
}

void TestDecimal::keyParts()
{
    QFETCH(QString, text);
    QFETCH(qint64, serial);
    QFETCH(QString, fraction);

    const Key k = key(text);
    QCOMPARE(k.serial(), serial);
    QCOMPARE(k.fraction(), key(fraction));
    // Splitting and composing are inverses. Moving an existing key's fraction to a new serial
    // relies on that.
    QCOMPARE(Key::compose(k.serial(), k.fraction()), k);
}

void TestDecimal::keyToString_data()
{
    QTest::addColumn<qint64>("units");
    QTest::addColumn<QString>("expected");

    QTest::newRow("site key") << qint64(671010) << "67.101";
    QTest::newRow("code table") << qint64(1110) << "0.111";
    // Three places are always shown, unlike the plain form of Decimal, which would print 67.
    QTest::newRow("no fraction keeps three places") << qint64(670000) << "67.000";
    // A fourth digit appears only when it is not zero. Dropping it would make 67.1015 look like
    // the different key 67.101.
    QTest::newRow("fourth digit shown when set") << qint64(671015) << "67.1015";
    QTest::newRow("zero") << qint64(0) << "0.000";
}

void TestDecimal::keyToString()
{
    QFETCH(qint64, units);
    QFETCH(QString, expected);

    QCOMPARE(Key::fromUnits(units).toString(), expected);
    // The text has to lead back to the same key, so no two keys in this table can share one text.
    QCOMPARE(Key::parse(expected), std::optional<Key>(Key::fromUnits(units)));
}

void TestDecimal::keyParseRejectsGarbage_data()
{
    QTest::addColumn<QString>("text");

    QTest::newRow("empty") << "";
    QTest::newRow("letters") << "abc";
    // The text starts like a proper key, so reading only as far as it makes sense is not enough:
    // the rest has to be rejected too.
    QTest::newRow("two points") << "67.101.1";
    QTest::newRow("point only") << ".";
}

void TestDecimal::keyParseRejectsGarbage()
{
    QFETCH(QString, text);
    QVERIFY(!Key::parse(text));
}

void TestDecimal::keyFromVariant_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("expected");

    // 67.101 has no exact double. The conversion has to land on the same 671010 units as the text
    // does, or lookups by a key read from a REAL column would miss.
    QTest::newRow("double") << QVariant(67.101) << true << "67.101";
    QTest::newRow("string") << QVariant(QStringLiteral("1.842")) << true << "1.842";
    QTest::newRow("int") << QVariant(5) << true << "5";
    QTest::newRow("key") << QVariant::fromValue(Key::fromUnits(671010)) << true << "67.101";
    QTest::newRow("null") << QVariant(QMetaType::fromType<double>()) << false << "0";
    QTest::newRow("invalid") << QVariant() << false << "0";
}

void TestDecimal::keyFromVariant()
{
    QFETCH(QVariant, value);
    QFETCH(bool, ok);
    QFETCH(QString, expected);

    const auto k = Key::fromVariant(value);
    QCOMPARE(k.has_value(), ok);
    if (ok)
        QCOMPARE(*k, key(expected));
    // Failure gives the zero key, which is not valid, so isValid() mirrors ok. This works because
    // no accepted row of the table holds a zero key; one added there would break the check.
    QCOMPARE(Key::fromVariantOrZero(value).isValid(), ok);
}

void TestDecimal::keyOrderingIsNumeric()
{
    // With equal serials the fraction decides. In the next line the serial outweighs a larger
    // fraction.
    QVERIFY(key("67.101") < key("67.102"));
    QVERIFY(key("67.842") < key("68.101"));
    QVERIFY(key("9.842") < key("10.101")); // not text order
    QVERIFY(key("0.111") < key("1.101"));
    // A trailing zero adds nothing, so both texts mean 671010 units. The fourth digit in the next
    // line does count and makes a different key.
    QVERIFY(key("67.101") == key("67.1010"));
    QVERIFY(key("67.101") != key("67.1011"));
    QVERIFY(key("68.101") > key("67.842"));
    // A default key is zero and counts as not set.
    QVERIFY(!Key().isValid());
    QVERIFY(Key().isZero());
}

void TestDecimal::keyHashMatchesEquality()
{
    // The same key is built along two paths, from text and from a double. Equal keys must have
    // equal hashes, or a QSet would keep both.
    const Key fromText = key("67.101");
    const Key fromReal = *Key::fromVariant(QVariant(67.101));
    QCOMPARE(qHash(fromText), qHash(fromReal));
    // The seed has to be mixed in the same way for both, since QSet and QHash call qHash with a
    // seed of their own.
    QCOMPARE(qHash(fromText, 7), qHash(fromReal, 7));

    // The first three entries are one key, 67.101, so only three of the five remain.
    QSet<Key> keys{fromText, fromReal, key("67.1010"), key("1.101"), key("67.102")};
    QCOMPARE(keys.size(), 3);
    // A composed key has to be found as well, so the way a key was built must leave no trace in
    // its hash or its equality.
    QVERIFY(keys.contains(Key::compose(67, key("0.101"))));
    // The parts of 67.101 the other way round make another key, so the lookup must fail.
    QVERIFY(!keys.contains(key("101.067")));
}

// The SQLite driver used above needs a QCoreApplication, which this macro provides without a
// display. The moc include has to follow because the Q_OBJECT class is defined in this .cpp file.
QTEST_GUILESS_MAIN(TestDecimal)
#include "tst_decimal.moc"
