/*
 * Turns engine values and typed text into the few types the data views hold, and compares or
 * prints them afterwards. valueKindOf picks a column's kind from its name and engine type;
 * normalise and fromUserText then build values of that kind, so read and typed data meet in the
 * same types. Typed text that does not fit is refused with nullopt, while a read value that does
 * not convert is passed on unchanged. The functions share no state and may be called in any order.
 */
#include "platform/rowkit/Values.h"

#include "db/Decimal.h"
#include "db/Key.h"
#include "db/NumberFormat.h"
#include "db/PersianText.h"

#include <algorithm>

namespace rowkit {

namespace {

// Key and Decimal are registered types without a fixed id, so they cannot be case labels and are
// compared in the default branch.
bool isNumber(const QVariant &v)
{
    switch (v.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Bool: return true;
    default: return v.metaType() == QMetaType::fromType<Key>() || v.metaType() == QMetaType::fromType<Decimal>();
    }
}

} // namespace

bool isKeyName(const QString &column)
{
    // These words end in "id" and would otherwise pass the test below, so they must be ruled out
    // first.
    static const char *const words[] = {"Tolid", "Kharid", "Resid"};
    const QString c = column.trimmed();
    for (const char *w : words)
        if (c.endsWith(QLatin1String(w), Qt::CaseInsensitive))
            return false;
    return c.endsWith(QLatin1String("SN"), Qt::CaseInsensitive) || c.endsWith(QLatin1String("ID"), Qt::CaseInsensitive);
}

// The name matters for floating-point columns only: a double KalaID is a Key, but an integer
// KalaID stays Integer and a text one stays Text.
ValueKind valueKindOf(const QString &column, QMetaType type)
{
    switch (type.id()) {
    case QMetaType::Double:
    case QMetaType::Float: return isKeyName(column) ? ValueKind::Key : ValueKind::Decimal;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Bool: return ValueKind::Integer;
    case QMetaType::QString: return ValueKind::Text;
    default: return ValueKind::Other;
    }
}

namespace {

// The fractional digits a typed number carries, trailing zeros left out
// ("12.50" has one).
int fractionDigits(const QString &text)
{
    qsizetype point = -1;
    for (qsizetype i = 0; i < text.size(); ++i) {
        // U+066B is the Arabic decimal separator; the first separator of either form counts.
        if (text.at(i) == u'.' || text.at(i) == QChar(0x066B)) {
            point = i;
            break;
        }
    }
    if (point < 0)
        return 0;
    qsizetype end = text.size();
    // Zeros are dropped in Latin, Persian and Arabic-Indic digits. The bound stops at the
    // separator, so "12.00" and "12." both give 0 and pass as whole numbers.
    while (end > point + 1
           && (text.at(end - 1) == u'0' || text.at(end - 1) == QChar(0x06F0) || text.at(end - 1) == QChar(0x0660)))
        --end;
    return int(end - point - 1);
}

} // namespace

QVariant normalise(const QVariant &raw, ValueKind kind)
{
    if (!raw.isValid() || raw.isNull())
        return QVariant();
    switch (kind) {
    case ValueKind::Key:
        if (const auto k = Key::fromVariant(raw))
            return QVariant::fromValue(*k);
        return raw;
    case ValueKind::Decimal:
        if (const auto d = Decimal::fromVariant(raw))
            return QVariant::fromValue(*d);
        return raw;
    case ValueKind::Integer:
        if (raw.metaType().id() == QMetaType::LongLong)
            return raw;
        if (const auto d = Decimal::fromVariant(raw)) {
            // A column whose kind was read from its first value (a computed
            // column on SQLite) may hold fractions further down: they are
            // kept, never cut.
            if (d->units() % Decimal::One != 0)
                return QVariant::fromValue(*d);
            return QVariant::fromValue(qint64(d->wholePart()));
        }
        return raw;
    case ValueKind::Text:
        if (raw.metaType().id() == QMetaType::QString)
            return raw;
        return QVariant(valueText(raw));
    case ValueKind::Other: break;
    }
    return raw;
}

// Trailing zeros do not count towards the width, and the text must also parse as a number, so a
// long text with a dot in it does not pass.
bool isWideDecimalText(const QVariant &v)
{
    return v.metaType().id() == QMetaType::QString && fractionDigits(v.toString()) > Decimal::Scale
        && NumberFormat::parseUserNumber(v.toString().trimmed());
}

std::optional<QVariant> fromUserText(const QString &text, ValueKind kind, int scale)
{
    const QString t = text.trimmed();
    // Text kinds use the untrimmed text, so typed spaces survive, and a null string becomes an
    // empty one.
    if (kind == ValueKind::Text)
        return QVariant(text.isNull() ? QString::fromLatin1("") : persian::toSystemLetters(text));
    if (kind == ValueKind::Other)
        return QVariant(text.isNull() ? QString::fromLatin1("") : text);
    if (t.isEmpty())
        return QVariant();
    const auto d = NumberFormat::parseUserNumber(t);
    if (!d)
        return std::nullopt;
    const int digits = fractionDigits(t);
    switch (kind) {
    case ValueKind::Key:
        if (digits > Decimal::Scale)
            return std::nullopt;
        return QVariant::fromValue(Key::fromUnits(d->units()));
    case ValueKind::Decimal:
        // The column's own scale wins when it is known. With scale 2, "1.250" has two digits that
        // count and passes, while "1.255" is refused.
        if (digits > (scale >= 0 ? scale : Decimal::Scale))
            return std::nullopt;
        // A column with more decimals than a Decimal keeps takes the number
        // exactly as typed.
        if (digits > Decimal::Scale)
            return QVariant(NumberFormat::latinNumberText(t));
        return QVariant::fromValue(*d);
    case ValueKind::Integer:
        // A whole number is never cut: 12.5 is not 12.
        if (digits > 0)
            return std::nullopt;
        return QVariant::fromValue(qint64(d->wholePart()));
    default: return QVariant(text);
    }
}

// "104_x" gives "x". "104_" has nothing after the underscore and "_x" has no number, so both come
// back whole. Only Latin digits count as the number.
QString nameOfNumbered(const QString &text)
{
    qsizetype digits = 0;
    while (digits < text.size() && text.at(digits) >= u'0' && text.at(digits) <= u'9')
        ++digits;
    if (digits == 0 || digits + 1 >= text.size() || text.at(digits) != u'_')
        return text;
    return text.mid(digits + 1);
}

QString valueText(const QVariant &v)
{
    if (!v.isValid() || v.isNull())
        return {};
    if (v.metaType() == QMetaType::fromType<Key>())
        return v.value<Key>().toString();
    if (v.metaType() == QMetaType::fromType<Decimal>())
        return v.value<Decimal>().toString();
    // Floating-point values go through Decimal so that they print in the same form as decimal
    // columns do.
    if (v.metaType().id() == QMetaType::Double || v.metaType().id() == QMetaType::Float)
        return Decimal::fromDouble(v.toDouble()).toString();
    if (v.metaType().id() == QMetaType::Bool)
        return v.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    return v.toString();
}

std::optional<Decimal> toDecimal(const QVariant &v)
{
    // Key and Decimal count in the same units, so the conversion is exact.
    if (v.metaType() == QMetaType::fromType<Key>())
        return Decimal::fromUnits(v.value<Key>().units());
    return Decimal::fromVariant(v);
}

// Text of spaces only counts as empty; a zero does not.
bool isEmptyValue(const QVariant &v)
{
    if (!v.isValid() || v.isNull())
        return true;
    if (v.metaType().id() == QMetaType::QString)
        return v.toString().trimmed().isEmpty();
    return false;
}

bool sameValue(const QVariant &a, const QVariant &b)
{
    const bool an = !a.isValid() || a.isNull();
    const bool bn = !b.isValid() || b.isNull();
    if (an || bn)
        return an && bn;
    // One number is enough to compare by value, so the number 12.5 equals the text "12.50". Two
    // texts are compared as written, and "12.50" then differs from "12.5". When either side does
    // not convert, the printed texts decide.
    if (isNumber(a) || isNumber(b)) {
        const auto da = toDecimal(a);
        const auto db = toDecimal(b);
        if (da && db)
            return *da == *db;
    }
    return valueText(a) == valueText(b);
}

} // namespace rowkit
