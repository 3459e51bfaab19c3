#include "db/Decimal.h"

#include <QLocale>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>

namespace {

using i128 = __int128;

qint64 checked(i128 v)
{
    if (v > std::numeric_limits<qint64>::max() || v < std::numeric_limits<qint64>::min())
        throw DecimalOverflow("عدد از محدوده مجاز بزرگتر است");
    return qint64(v);
}

// num / den rounded with the given mode (den > 0 or < 0).
i128 divRound(i128 num, i128 den, Rounding mode)
{
    if (den < 0) {
        num = -num;
        den = -den;
    }
    const bool neg = num < 0;
    const i128 a = neg ? -num : num;
    i128 q = a / den;
    const i128 r = a % den;
    if (r != 0) {
        switch (mode) {
        case Rounding::Down: break;
        case Rounding::Up: ++q; break;
        case Rounding::HalfAwayFromZero:
            if (r * 2 >= den)
                ++q;
            break;
        case Rounding::HalfEven:
            if (r * 2 > den || (r * 2 == den && (q & 1)))
                ++q;
            break;
        }
    }
    return neg ? -q : q;
}

} // namespace

Decimal Decimal::fromWhole(qint64 whole)
{
    return fromUnits(checked(i128(whole) * One));
}

std::optional<Decimal> Decimal::parse(QStringView text)
{
    QStringView t = text.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    bool neg = false;
    if (t.front() == u'-' || t.front() == u'+') {
        neg = t.front() == u'-';
        t = t.mid(1);
    }
    if (t.isEmpty())
        return std::nullopt;
    i128 whole = 0;
    i128 frac = 0;
    int fracDigits = 0;
    bool seenPoint = false, seenDigit = false;
    int roundDigit = -1;
    for (QChar c : t) {
        if (c == u',' && !seenPoint)
            continue;
        if (c == u'.' && !seenPoint) {
            seenPoint = true;
            continue;
        }
        if (!c.isDigit() || c.unicode() > 127)
            return std::nullopt;
        seenDigit = true;
        const int d = c.unicode() - '0';
        if (!seenPoint) {
            whole = whole * 10 + d;
            if (whole > i128(std::numeric_limits<qint64>::max()))
                return std::nullopt;
        } else if (fracDigits < Scale) {
            frac = frac * 10 + d;
            ++fracDigits;
        } else if (roundDigit < 0) {
            roundDigit = d;
        }
    }
    if (!seenDigit)
        return std::nullopt;
    while (fracDigits < Scale) {
        frac *= 10;
        ++fracDigits;
    }
    i128 units = whole * One + frac;
    if (roundDigit >= 5)
        ++units;
    if (neg)
        units = -units;
    if (units > std::numeric_limits<qint64>::max() || units < std::numeric_limits<qint64>::min())
        return std::nullopt;
    return fromUnits(qint64(units));
}

Decimal Decimal::fromDouble(double v)
{
    const double scaled = v * double(One);
    if (!(scaled < 9.2e18 && scaled > -9.2e18))
        throw DecimalOverflow("عدد از محدوده مجاز بزرگتر است");
    // A value stored with at most four decimals (every NUMERIC(19,4) column
    // SQLite keeps as REAL) lies within a hair of a whole number of
    // ten-thousandths: that number is the value, read without any text.
    const double nearest = std::nearbyint(scaled);
    if (std::abs(scaled) < 1e15 && std::abs(scaled - nearest) < 0.001)
        return fromUnits(qint64(nearest));
    // Otherwise go through the shortest text form that reads back as the
    // same double, so that the rounding to four places is the decimal one.
    // Fixed notation: no exponent for parse to reject, and no digit lost on
    // values with more than 15 significant digits.
    if (auto d = parse(QString::number(v, 'f', QLocale::FloatingPointShortest)))
        return *d;
    return fromUnits(qint64(scaled < 0 ? scaled - 0.5 : scaled + 0.5));
}

std::optional<Decimal> Decimal::fromVariant(const QVariant &v)
{
    if (!v.isValid() || v.isNull())
        return std::nullopt;
    if (v.metaType() == QMetaType::fromType<Decimal>())
        return v.value<Decimal>();
    switch (v.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::Short:
    case QMetaType::Bool: return fromWhole(v.toLongLong());
    case QMetaType::Double:
    case QMetaType::Float: return fromDouble(v.toDouble());
    default: return parse(v.toString());
    }
}

Decimal Decimal::fromVariantOrZero(const QVariant &v)
{
    return fromVariant(v).value_or(Decimal());
}

namespace {

// The text of `units` (of a Decimal's scale) with `decimals` fractional
// digits, those beyond them dropped (the caller rounds first); with `trim`
// trailing zeros of the fraction, and then a bare point, go too. Written
// into one buffer: a long list shows a number per cell.
QString unitsText(qint64 units, int decimals, bool trim)
{
    const bool neg = units < 0;
    const quint64 a = neg ? quint64(-(i128)units) : quint64(units);
    char16_t buffer[32];
    char16_t *const end = buffer + std::size(buffer);
    char16_t *p = end;
    quint64 fraction = a % quint64(Decimal::One);
    for (int i = Decimal::Scale; i > decimals; --i)
        fraction /= 10;
    int digits = decimals;
    if (trim) {
        while (digits > 0 && fraction % 10 == 0) {
            fraction /= 10;
            --digits;
        }
    }
    if (digits > 0) {
        for (int i = 0; i < digits; ++i) {
            *--p = char16_t(u'0' + fraction % 10);
            fraction /= 10;
        }
        *--p = u'.';
    }
    quint64 whole = a / quint64(Decimal::One);
    do {
        *--p = char16_t(u'0' + whole % 10);
        whole /= 10;
    } while (whole != 0);
    if (neg)
        *--p = u'-';
    return QString(reinterpret_cast<const QChar *>(p), qsizetype(end - p));
}

} // namespace

QString Decimal::toString() const
{
    return unitsText(m_units, Scale, true);
}

QString Decimal::toString(int decimals) const
{
    decimals = std::clamp(decimals, 0, Scale);
    return unitsText(rounded(decimals).m_units, decimals, false);
}

// The units of the last of `decimals` fractional digits (0..4) kept.
static i128 stepOf(int decimals)
{
    i128 step = 1;
    for (int i = std::clamp(decimals, 0, Decimal::Scale); i < Decimal::Scale; ++i)
        step *= 10;
    return step;
}

Decimal Decimal::rounded(int decimals, Rounding mode) const
{
    const i128 step = stepOf(decimals);
    return fromUnits(checked(divRound(m_units, step, mode) * step));
}

Decimal Decimal::abs() const
{
    return m_units < 0 ? -*this : *this;
}

Decimal Decimal::operator-() const
{
    return fromUnits(checked(-i128(m_units)));
}
Decimal Decimal::operator+(Decimal o) const
{
    return fromUnits(checked(i128(m_units) + o.m_units));
}
Decimal Decimal::operator-(Decimal o) const
{
    return fromUnits(checked(i128(m_units) - o.m_units));
}

Decimal Decimal::operator*(Decimal o) const
{
    return fromUnits(checked(divRound(i128(m_units) * o.m_units, One, Rounding::HalfAwayFromZero)));
}

Decimal Decimal::operator/(Decimal o) const
{
    if (o.m_units == 0)
        throw std::domain_error("تقسيم بر صفر");
    return fromUnits(checked(divRound(i128(m_units) * One, o.m_units, Rounding::HalfAwayFromZero)));
}

Decimal Decimal::mulDiv(Decimal a, Decimal b, Decimal c, Rounding mode)
{
    if (c.m_units == 0)
        throw std::domain_error("تقسيم بر صفر");
    // (a*b/One) / (c/One) = a*b / c, all in units.
    return fromUnits(checked(divRound(i128(a.m_units) * b.m_units, c.m_units, mode)));
}

Decimal Decimal::mulDiv(Decimal a, Decimal b, Decimal c, int decimals, Rounding mode)
{
    if (c.m_units == 0)
        throw std::domain_error("تقسيم بر صفر");
    // a*b / c in steps of the last digit kept, then back to units.
    const i128 step = stepOf(decimals);
    return fromUnits(checked(divRound(i128(a.m_units) * b.m_units, i128(c.m_units) * step, mode) * step));
}

Decimal Decimal::percent(Decimal p) const
{
    return mulDiv(*this, p, Decimal(100));
}
