#pragma once
// Exact fixed-point number for money, quantities and percentages.
// Holds an int64 count of ten-thousandths (four fractional digits, the
// precision of the database's NUMERIC(19,4) columns). Products and quotients
// are computed in 128 bits and rounded explicitly; a result outside the
// int64 range throws DecimalOverflow instead of wrapping.

#include <QMetaType>
#include <QString>
#include <QVariant>
#include <compare>
#include <optional>
#include <stdexcept>

class DecimalOverflow : public std::overflow_error {
public:
    using std::overflow_error::overflow_error;
};

enum class Rounding {
    HalfAwayFromZero, // 2.5 -> 3, -2.5 -> -3 (the usual commercial rounding)
    HalfEven,         // banker's rounding
    Down,             // towards zero
    Up                // away from zero
};

class Decimal {
public:
    static constexpr int Scale = 4;
    static constexpr qint64 One = 10000;

    constexpr Decimal() = default;
    constexpr Decimal(int whole) : m_units(qint64(whole) * One) {}
    static Decimal fromUnits(qint64 units)
    {
        Decimal d;
        d.m_units = units;
        return d;
    }
    static Decimal fromWhole(qint64 whole);

    // "-1234.5678", "12", ".5", "1,234.5" (thousands signs are allowed).
    // More than four fractional digits are rounded half away from zero.
    static std::optional<Decimal> parse(QStringView text);
    // For values that arrive as floating point (SQLite REAL columns):
    // rounded to the nearest ten-thousandth.
    static Decimal fromDouble(double v);
    // Null, empty or unreadable values give nullopt.
    static std::optional<Decimal> fromVariant(const QVariant &v);
    // Like fromVariant, but null/unreadable gives zero.
    static Decimal fromVariantOrZero(const QVariant &v);

    qint64 units() const { return m_units; }
    bool isZero() const { return m_units == 0; }
    bool isNegative() const { return m_units < 0; }
    qint64 wholePart() const { return m_units / One; }        // truncated towards zero
    double toDouble() const { return double(m_units) / One; } // for display only

    // Plain text without thousands signs, trailing fractional zeros removed
    // ("12", "12.5", "-0.0001").
    QString toString() const;
    // Exactly `decimals` fractional digits (0..4), rounded half away from zero.
    QString toString(int decimals) const;

    Decimal rounded(int decimals, Rounding mode = Rounding::HalfAwayFromZero) const;
    Decimal abs() const;

    Decimal operator-() const;
    Decimal operator+(Decimal o) const;
    Decimal operator-(Decimal o) const;
    // Product rounded half away from zero to four places.
    Decimal operator*(Decimal o) const;
    // Quotient rounded half away from zero to four places; throws
    // std::domain_error on division by zero.
    Decimal operator/(Decimal o) const;
    Decimal &operator+=(Decimal o) { return *this = *this + o; }
    Decimal &operator-=(Decimal o) { return *this = *this - o; }
    Decimal &operator*=(Decimal o) { return *this = *this * o; }

    // a * b / c in one step with a single rounding at the end.
    static Decimal mulDiv(Decimal a, Decimal b, Decimal c, Rounding mode = Rounding::HalfAwayFromZero);
    // The same rounded once to `decimals` fractional digits (0..4): a
    // quotient rounded to four places and then again may move twice
    // (908.499975 -> 908.5 -> 909).
    static Decimal mulDiv(Decimal a, Decimal b, Decimal c, int decimals, Rounding mode = Rounding::HalfAwayFromZero);
    // `percent` percent of this value (this * percent / 100), one rounding.
    Decimal percent(Decimal percent) const;

    friend constexpr bool operator==(Decimal a, Decimal b) { return a.m_units == b.m_units; }
    friend constexpr std::strong_ordering operator<=>(Decimal a, Decimal b) { return a.m_units <=> b.m_units; }

private:
    qint64 m_units = 0;
};

Q_DECLARE_METATYPE(Decimal)
