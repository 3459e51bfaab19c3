/*
 * Computes a formula by recursive descent, straight from its text: an expression is read as terms,
 * a term as signed operands with their percents, and an operand as a number, a bracket or a cell
 * asked for through the callback. These steps share one cursor, m_at, and each moves it past what
 * it has read. Values travel upwards as exact fractions of 128-bit integers. A step that overflows
 * or cannot be computed gives the state None, which spreads through the later operations and ends
 * as nullopt. Rounding happens once, when the finished fraction is written as text.
 */
#include "platform/office/CellFormula.h"

#include <algorithm>

namespace office {

namespace {

using Int = __int128;

// The last row and column of a sheet (1048576 and XFD), from 0.
constexpr int kLastRow = 1048575, kLastColumn = 16383;
constexpr int kDigits = 15;     // significant digits of a number, as the sheet keeps them
constexpr int kMaxNesting = 64; // brackets and signs within each other, as the sheet allows

// Euclid's algorithm on the absolute values. gcd(0, d) is d, so Value::of brings a zero to 0 / 1
// whatever its denominator was.
Int gcd(Int a, Int b)
{
    a = a < 0 ? -a : a;
    b = b < 0 ? -b : b;
    while (b != 0) {
        const Int t = a % b;
        a = b;
        b = t;
    }
    return a;
}

// False when the product does not fit in 128 bits; `out` then holds a wrapped number, so the
// caller must give the value up. `out` may be the variable passed as `a` or `b`, since both are
// taken by value.
bool times(Int a, Int b, Int &out)
{
    return !__builtin_mul_overflow(a, b, &out);
}

// 10 to the power `e` (0 to 38).
bool power10(int e, Int &out)
{
    out = 1;
    for (int i = 0; i < e; ++i)
        if (!times(out, 10, out))
            return false;
    return true;
}

// An exact value n / d (d > 0, in lowest terms), the sheet's division error,
// or none: a value the reader does not compute.
struct Value {
    enum State { None, Number, DivisionByZero };
    State state = None;
    Int n = 0, d = 1;

    // Keeps the two rules the rest relies on: the sign sits in n, and the fraction is in lowest
    // terms. Reducing after each operation also keeps the numbers small, so that long formulas
    // overflow later. `d` must not be 0; combine tests the divisor before it comes here.
    static Value of(Int n, Int d)
    {
        if (d < 0) {
            n = -n;
            d = -d;
        }
        const Int g = gcd(n, d);
        return {Number, g > 1 ? n / g : n, g > 1 ? d / g : d};
    }
};

// One operation on two fractions. None is tested before the division error, so an operand that
// cannot be computed makes the whole result unknown, even beside a division by zero.
Value combine(const Value &a, const Value &b, QChar op)
{
    if (a.state == Value::None || b.state == Value::None)
        return {};
    if (a.state == Value::DivisionByZero || b.state == Value::DivisionByZero)
        return {Value::DivisionByZero};
    Int n = 0, d = 1, x = 0, y = 0;
    switch (op.unicode()) {
    case u'+':
    case u'-':
        // Both numerators are brought to the common denominator a.d * b.d: 1/2 + 1/3 gives x = 3,
        // y = 2, d = 6, so 5/6.
        if (!times(a.n, b.d, x) || !times(b.n, a.d, y) || !times(a.d, b.d, d))
            return {};
        if (op == u'+' ? __builtin_add_overflow(x, y, &n) : __builtin_sub_overflow(x, y, &n))
            return {};
        break;
    case u'*':
        if (!times(a.n, b.n, n) || !times(a.d, b.d, d))
            return {};
        break;
    default: // '/'
        if (b.n == 0)
            return {Value::DivisionByZero};
        // Multiplies by the inverse, so a negative divisor lands in the denominator: 1 / -2 gives
        // n = 1, d = -2, which Value::of turns into -1 / 2.
        if (!times(a.n, b.d, n) || !times(a.d, b.n, d))
            return {};
        break;
    }
    return Value::of(n, d);
}

// A number written in digits: "-12.5", "1.5E3", ".5".
Value parseNumber(QStringView text)
{
    qsizetype at = 0;
    bool negative = false;
    if (at < text.size() && (text.at(at) == u'-' || text.at(at) == u'+'))
        negative = text.at(at++) == u'-';
    // The digits are gathered as one whole number without the point, and `fraction` counts those
    // behind it: "12.5" gives n = 125, fraction = 1.
    Int n = 0;
    int fraction = 0, digits = 0;
    bool point = false;
    for (; at < text.size(); ++at) {
        const QChar c = text.at(at);
        if (c == u'.' && !point) {
            point = true;
        } else if (c >= u'0' && c <= u'9') {
            if (!times(n, 10, n) || __builtin_add_overflow(n, Int(c.unicode() - u'0'), &n))
                return {};
            ++digits;
            fraction += point ? 1 : 0;
        } else {
            break;
        }
    }
    if (digits == 0)
        return {};
    int exponent = 0;
    if (at < text.size() && (text.at(at) == u'e' || text.at(at) == u'E')) {
        ++at;
        bool below = false;
        if (at < text.size() && (text.at(at) == u'-' || text.at(at) == u'+'))
            below = text.at(at++) == u'-';
        int e = 0, eDigits = 0;
        // The bound on `e` keeps a long exponent from overflowing the int; such an exponent is
        // refused further down, by its leftover digits or by its size.
        for (; at < text.size() && text.at(at) >= u'0' && text.at(at) <= u'9' && e < 1000; ++at, ++eDigits)
            e = e * 10 + (text.at(at).unicode() - u'0');
        if (eDigits == 0)
            return {};
        exponent = below ? -e : e;
    }
    if (at != text.size())
        return {};
    // The point and the exponent become one power of ten: "1.5E3" has n = 15 and shift = 3 - 1 =
    // 2, so 1500; "12.5" has shift = -1, so 125 / 10, kept as 25 / 2. Beyond 38 the power would
    // not fit in 128 bits.
    const int shift = exponent - fraction;
    Int scale = 1;
    if (std::abs(shift) > 38 || !power10(std::abs(shift), scale))
        return {};
    if (shift >= 0)
        return times(n, scale, n) ? Value::of(negative ? -n : n, 1) : Value{};
    return Value::of(negative ? -n : n, scale);
}

int digitCount(Int v)
{
    int count = 0;
    for (; v > 0; v /= 10)
        ++count;
    return count;
}

// Expects v >= 0. The loop runs at least once, so 0 is written as "0" and not as an empty text.
QString digitsOf(Int v)
{
    QString text;
    do {
        text.prepend(QChar(u'0' + int(v % 10)));
        v /= 10;
    } while (v > 0);
    return text;
}

// The value as the reader writes a stored number: a whole number as its
// digits, another to fifteen significant digits (below one: fifteen
// places), rounded half away from zero, without trailing zeros.
std::optional<QString> valueText(const Value &v)
{
    const bool negative = v.n < 0;
    const Int a = negative ? -v.n : v.n;
    const Int whole = a / v.d, rest = a % v.d;
    if (rest == 0)
        return (negative ? QStringLiteral("-") : QString()) + digitsOf(whole);
    // The digits of the whole part use up the fifteen: 12.5 has two, which leaves 13 places, while
    // a whole part of fifteen digits or more leaves none.
    const int decimals = std::max(0, kDigits - (whole == 0 ? 0 : digitCount(whole)));
    Int scale = 1, scaledRest = 0, scaledWhole = 0;
    if (!power10(decimals, scale) || !times(rest, scale, scaledRest) || !times(whole, scale, scaledWhole))
        return std::nullopt;
    // Integer division cuts the rest off at the last place kept, and the remainder decides the
    // rounding: 2/3 gives q = 666666666666666 with remainder 2, and 2 * 2 >= 3 raises it to
    // ...667.
    Int q = scaledRest / v.d;
    if (2 * (scaledRest % v.d) >= v.d)
        ++q;
    Int units = 0;
    // Whole part and decimals are joined into one number before writing, so a rounding carry runs
    // into the whole part by itself: 0.9999999999999999 becomes 10^15 units, which is written as
    // "1".
    if (__builtin_add_overflow(scaledWhole, q, &units))
        return std::nullopt;
    QString text = digitsOf(units);
    if (decimals > 0) {
        // Zeros in front make room for a digit before the point: 1/20 has the 14 digits of
        // 50000000000000 for 15 places, gets two zeros and ends as "0.05".
        if (text.size() <= decimals)
            text.prepend(QString(decimals - text.size() + 1, u'0'));
        text.insert(text.size() - decimals, u'.');
        while (text.endsWith(u'0'))
            text.chop(1);
        if (text.endsWith(u'.'))
            text.chop(1);
    }
    if (negative && text != u"0")
        text.prepend(u'-');
    return text;
}

// Reads one formula once. It holds a view of the text and a reference to the callback, not copies,
// so both must outlive it; computeFormula uses it up within a single call.
class Parser {
public:
    Parser(QStringView formula, const FormulaCells &cells, int rowShift, int columnShift)
        : m_f(formula), m_cells(cells), m_rowShift(rowShift), m_columnShift(columnShift)
    {}

    std::optional<Cell> run()
    {
        // One reference alone shows its cell as it is.
        int row = 0, column = 0;
        blanks();
        if (reference(row, column)) {
            blanks();
            if (m_at == m_f.size()) {
                const std::optional<Cell> cell = m_cells(row, column);
                if (!cell)
                    return std::nullopt;
                return cell->kind == Cell::Empty ? Cell{Cell::Number, QStringLiteral("0")} : *cell;
            }
        }
        // The formula is more than one reference, so reading starts again from the beginning; the
        // attempt above may have moved the cursor past its first operand.
        m_at = 0;
        const Value v = expression();
        blanks();
        // Text left over means something outside the known grammar, such as a comparison or a
        // power. The value read so far would be that of a part of the formula, so it is dropped.
        if (m_at != m_f.size())
            return std::nullopt;
        switch (v.state) {
        case Value::Number:
            if (const std::optional<QString> text = valueText(v))
                return Cell{Cell::Number, *text};
            return std::nullopt;
        case Value::DivisionByZero: return Cell{Cell::Text, QStringLiteral("#DIV/0!")};
        case Value::None: break;
        }
        return std::nullopt;
    }

private:
    QChar at() const { return m_at < m_f.size() ? m_f.at(m_at) : QChar(); }
    static bool digit(QChar c) { return c >= u'0' && c <= u'9'; }

    void blanks()
    {
        while (m_at < m_f.size() && m_f.at(m_at).isSpace())
            ++m_at;
    }

    Value expression()
    {
        // Folding each term into `v` at once makes the operators group from the left: 10-4-3 is
        // (10-4)-3 = 3. Products are already complete inside term(), which gives them precedence.
        Value v = term();
        for (blanks(); at() == u'+' || at() == u'-'; blanks()) {
            const QChar op = m_f.at(m_at++);
            v = combine(v, term(), op);
        }
        return v;
    }

    Value term()
    {
        Value v = unary();
        for (blanks(); at() == u'*' || at() == u'/'; blanks()) {
            const QChar op = m_f.at(m_at++);
            v = combine(v, unary(), op);
        }
        return v;
    }

    Value unary()
    {
        // Each sign or bracket is read a level deeper.
        struct Level {
            int &depth;
            explicit Level(int &d) : depth(++d) {}
            ~Level() { --depth; }
        } level(m_depth);
        // A bracket comes back here through primary() and expression(), so this one count bounds
        // the recursion for brackets and signs alike; without it a long row of "(" could exhaust
        // the stack.
        if (m_depth > kMaxNesting)
            return {};
        blanks();
        if (at() == u'+') {
            ++m_at;
            return unary();
        }
        if (at() == u'-') {
            ++m_at;
            // Subtracting from zero, instead of flipping n, lets combine pass on None and the
            // division error.
            return combine(Value::of(0, 1), unary(), u'-');
        }
        Value v = primary();
        // The percent belongs to its operand alone and is applied before any * or +: 200+10% is
        // 200 + 1/10, and "50%%" divides by 100 twice.
        for (blanks(); at() == u'%'; blanks()) {
            ++m_at;
            v = combine(v, Value::of(100, 1), u'/');
        }
        return v;
    }

    Value primary()
    {
        blanks();
        const QChar c = at();
        if (c == u'(') {
            ++m_at;
            const Value v = expression();
            blanks();
            if (at() != u')')
                return {};
            ++m_at;
            return v;
        }
        if (digit(c) || c == u'.') {
            // The scan is loose and takes several points or an "E" without digits; parseNumber
            // then refuses "1.2.3" and "1E".
            const qsizetype from = m_at;
            while (digit(at()) || at() == u'.')
                ++m_at;
            if (at() == u'e' || at() == u'E') {
                ++m_at;
                if (at() == u'+' || at() == u'-')
                    ++m_at;
                while (digit(at()))
                    ++m_at;
            }
            if (m_at < m_f.size() && (at().isLetterOrNumber() || at() == u'_'))
                return {};
            return parseNumber(m_f.sliced(from, m_at - from));
        }
        int row = 0, column = 0;
        if (!reference(row, column))
            return {};
        const std::optional<Cell> cell = m_cells(row, column);
        if (!cell)
            return {};
        switch (cell->kind) {
        case Cell::Empty: return Value::of(0, 1);
        case Cell::Number: return parseNumber(cell->text);
        case Cell::Text:
        case Cell::Unknown: break;
        }
        return {};
    }

    // A reference of this sheet ("C2", "$C$2"), moved by the shifts where it
    // has no "$"; false, reading nothing, for anything else.
    bool reference(int &row, int &column)
    {
        // The start is kept because a failed attempt must put the cursor back: run() and primary()
        // take false to mean that nothing was read.
        const qsizetype from = m_at;
        const auto fail = [&] {
            m_at = from;
            return false;
        };
        const auto isLetter = [](QChar c) { return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z'); };
        const bool fixedColumn = at() == u'$';
        if (fixedColumn)
            ++m_at;
        int letters = 0;
        column = 0;
        // Letters count in base 26 with A as 1, so "AA" is 1 * 26 + 1 = 27 and "XFD" is 16384; the
        // 1 is taken off below to count from 0.
        for (; m_at < m_f.size() && isLetter(at()); ++m_at, ++letters)
            column = column * 26 + (at().toUpper().unicode() - u'A' + 1);
        const bool fixedRow = at() == u'$';
        if (fixedRow)
            ++m_at;
        int digits = 0;
        row = 0;
        for (; digit(at()) && digits < 8; ++m_at, ++digits)
            row = row * 10 + (at().unicode() - u'0');
        if (letters < 1 || letters > 3 || digits < 1)
            return fail();
        // A name, a function, a range or another sheet's cell goes on here.
        const QChar next = at();
        // Without this test the "A1" of "A1:B2" or the "LOG10" of "LOG10(5)" would pass for a
        // cell. It also refuses a ninth row digit, which the loop above leaves unread.
        if (next.isLetterOrNumber() || next == u'_' || next == u'.' || next == u'!' || next == u':' || next == u'('
            || next == u'[' || next == u'$')
            return fail();
        // With rowShift = 3, "C2" reads row 1 + 3 = 4, which is C5, while "C$2" stays at row 1. A
        // reference moved off the sheet is refused rather than wrapped round.
        column = column - 1 + (fixedColumn ? 0 : m_columnShift);
        row = row - 1 + (fixedRow ? 0 : m_rowShift);
        if (row < 0 || row > kLastRow || column < 0 || column > kLastColumn)
            return fail();
        return true;
    }

    QStringView m_f;
    const FormulaCells &m_cells;
    int m_rowShift, m_columnShift;
    qsizetype m_at = 0;
    int m_depth = 0;
};

} // namespace

std::optional<Cell> computeFormula(QStringView formula, const FormulaCells &cells, int rowShift, int columnShift)
{
    return Parser(formula, cells, rowShift, columnShift).run();
}

} // namespace office
