/*
 * Builds, reads and prints keys in whole ten-thousandths, the unit shared with Decimal, so parsed
 * units carry over unchanged.
 */
#include "db/Key.h"
#include "db/Decimal.h"

Key Key::compose(qint64 serial, Key fraction)
{
    // Serial 67 with the key 5.101 gives 670000 + 51010 % 10000 = 671010, so the second key's own
    // serial is dropped.
    return fromUnits(serial * One + fraction.units() % One);
}

std::optional<Key> Key::parse(QStringView text)
{
    const auto d = Decimal::parse(text);
    if (!d)
        return std::nullopt;
    return fromUnits(d->units());
}

std::optional<Key> Key::fromVariant(const QVariant &v)
{
    if (v.metaType() == QMetaType::fromType<Key>())
        return v.value<Key>();
    const auto d = Decimal::fromVariant(v);
    if (!d)
        return std::nullopt;
    return fromUnits(d->units());
}

QString Key::toString() const
{
    QString s = Decimal::fromUnits(m_units).toString(4);
    if (s.endsWith(u'0'))
        s.chop(1);
    return s;
}
