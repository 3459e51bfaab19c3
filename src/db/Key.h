#pragma once
// Record key: a decimal number whose integer part is the table's serial and
// whose three-digit fraction names the site (1.101, 67.101, 1.842) or marks a
// code table (0.111). Kept as an int64 of ten-thousandths, the precision of the
// NUMERIC(19,4) key columns, so keys are compared exactly and never as double.

#include <QHashFunctions>
#include <QMetaType>
#include <QString>
#include <QVariant>
#include <compare>
#include <optional>

class Key {
public:
    static constexpr qint64 One = 10000;

    constexpr Key() = default;
    static constexpr Key fromUnits(qint64 units)
    {
        Key k;
        k.m_units = units;
        return k;
    }
    // serial + fraction, e.g. compose(67, Key::parse("0.101")) == 67.101
    static Key compose(qint64 serial, Key fraction);
    static std::optional<Key> parse(QStringView text);
    static std::optional<Key> fromVariant(const QVariant &v);
    static Key fromVariantOrZero(const QVariant &v) { return fromVariant(v).value_or(Key()); }

    qint64 units() const { return m_units; }
    bool isZero() const { return m_units == 0; }
    bool isValid() const { return m_units != 0; }
    qint64 serial() const { return m_units / One; }
    // The fractional part alone (0.101 for 67.101).
    Key fraction() const { return fromUnits(m_units % One); }

    // "67.101"; at least three fractional digits, a fourth only when set.
    QString toString() const;

    friend constexpr bool operator==(Key a, Key b) { return a.m_units == b.m_units; }
    friend constexpr std::strong_ordering operator<=>(Key a, Key b) { return a.m_units <=> b.m_units; }

private:
    qint64 m_units = 0;
};

inline size_t qHash(Key k, size_t seed = 0) noexcept
{
    return qHash(k.units(), seed);
}

Q_DECLARE_METATYPE(Key)
