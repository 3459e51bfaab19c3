/*
 * Reads a typed box as plain digits and words its refusal; empty and refused texts both give
 * nothing, told apart by `ok`.
 */
#include "db/TypedNumbers.h"

#include "db/PersianText.h"

namespace db {

std::optional<qint64> wholeNumber(const QString &text, bool *ok)
{
    // Typed on a Persian keyboard, the digits are Persian ones.
    const QString t = persian::searchableValue(text.trimmed());
    *ok = true;
    if (t.isEmpty())
        return std::nullopt;
    bool isNumber = false;
    const qint64 n = t.toLongLong(&isNumber);
    // toLongLong accepts a sign, so "+5" passes it and is refused here; an overflow has already
    // failed it.
    for (QChar c : t)
        if (c < u'0' || c > u'9')
            isNumber = false;
    *ok = isNumber;
    return isNumber ? std::optional<qint64>(n) : std::nullopt;
}

QString notWholeNumber(const QString &label)
{
    return QStringLiteral("«%1» بايد عدد صحيح باشد").arg(label);
}

} // namespace db
