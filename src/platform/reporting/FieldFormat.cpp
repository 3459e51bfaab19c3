/*
 * Turns a record's value into the text it prints: formatValue picks a conversion by the format's
 * kind and falls back on plainText where the value does not suit it. GroupWalker compares the same
 * plainText output as group keys, so a change there also moves group breaks.
 */
#include "platform/reporting/FieldFormat.h"

#include "db/Decimal.h"
#include "db/JalaliCalendar.h"
#include "db/Key.h"
#include "db/NumberFormat.h"

namespace reporting {

QString plainText(const QVariant &value)
{
    if (value.isNull())
        return {};
    switch (value.metaType().id()) {
    case QMetaType::Double:
    case QMetaType::Float:
        if (const auto d = Decimal::fromVariant(value))
            return d->toString();
        break;
    default: break;
    }
    // Types registered with Qt at run time have no constant id, so they cannot be cases of the
    // switch above.
    if (value.metaType() == QMetaType::fromType<Decimal>())
        return value.value<Decimal>().toString();
    if (value.metaType() == QMetaType::fromType<Key>())
        return value.value<Key>().toString();
    return value.toString();
}

QString formatValue(const QVariant &value, const FieldFormat &format)
{
    using K = FieldFormat::Kind;
    switch (format.kind) {
    case K::Plain: return plainText(value);
    case K::Picture: {
        const auto d = Decimal::fromVariant(value);
        return d ? NumberFormat::format(*d, format.picture) : plainText(value);
    }
    case K::NumberField: return NumberFormat::formatNumberField(Decimal::fromVariant(value).value_or(Decimal()));
    case K::JalaliDate: return jalali::toSlash(plainText(value).trimmed());
    case K::JalaliShortDate: {
        const QString text = plainText(value).trimmed();
        const QString slashed = jalali::toSlash(text);
        // An unchanged text was not converted, so it keeps its first two characters; 14050922
        // becomes 1405/09/22 and then loses the "14".
        return slashed == text ? text : slashed.mid(2);
    }
    case K::MonthDay: return jalali::toSlash(plainText(value).trimmed()).right(5);
    }
    return plainText(value);
}

} // namespace reporting
