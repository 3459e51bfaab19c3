/*
 * Turns Decimal values into text by patterns such as "#,#.###", and text typed or pasted by users
 * into plain Latin numbers. format() does the rounding and layout in integer arithmetic, and the
 * two functions after it only choose a pattern and handle zero. In the other direction
 * latinDigits() comes first, and its callers differ in how strictly they check the result.
 */
#include "db/NumberFormat.h"

#include <QRegularExpression>

#include <algorithm>

namespace NumberFormat {

namespace {

struct Picture {
    bool grouping = false;
    int minIntegerDigits = 0;
    int requiredDecimals = 0;
    int maxDecimals = 0;
};

// Only counts the signs on each side of the point; their order does not matter. "#,#.###" gives
// grouping, no required digit and up to three decimals.
Picture readPicture(QStringView pattern)
{
    const qsizetype point = pattern.indexOf(u'.');
    const QStringView integer = point < 0 ? pattern : pattern.left(point);
    const QStringView fraction = point < 0 ? QStringView() : pattern.mid(point + 1);

    Picture p;
    p.grouping = integer.contains(u',');
    p.minIntegerDigits = int(integer.count(u'0'));
    p.requiredDecimals = int(fraction.count(u'0'));
    p.maxDecimals = p.requiredDecimals + int(fraction.count(u'#'));
    return p;
}

quint64 powerOfTen(int n)
{
    quint64 r = 1;
    while (n-- > 0)
        r *= 10;
    return r;
}

// Takes bare digits, as a sign would be counted as one. For "1234567" a comma goes in where 6 and
// 3 digits remain, giving "1,234,567".
QString grouped(const QString &digits)
{
    QString out;
    out.reserve(digits.size() + digits.size() / 3);
    for (qsizetype i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0)
            out += u',';
        out += digits[i];
    }
    return out;
}

} // namespace

QString format(Decimal value, QStringView pattern)
{
    const Picture p = readPicture(pattern);
    const int shown = std::min(p.maxDecimals, Decimal::Scale);

    // Work on the magnitude as unsigned: the most negative value has no
    // positive twin in qint64, and adding half a step cannot overflow here.
    const quint64 magnitude = value.isNegative() ? 0 - quint64(value.units()) : quint64(value.units());
    const quint64 step = powerOfTen(Decimal::Scale - shown);
    // 1234.5 with "#,#.###" is 12345000 units and a step of 10: steps is 1234500, whole 1234 and
    // fraction 500, which ends as "1,234.5".
    const quint64 steps = (magnitude + step / 2) / step; // half away from zero
    const quint64 whole = steps / powerOfTen(shown);
    const quint64 fraction = steps % powerOfTen(shown);

    // A whole part of zero has no digits unless the pattern has a 0 there, so 0.25 gives ".25"
    // with "#,#.###" and "0.25" with "0.###".
    QString integer = whole == 0 ? QString() : QString::number(whole);
    if (integer.size() < p.minIntegerDigits)
        integer = integer.rightJustified(p.minIntegerDigits, u'0');
    // Grouped after padding, so that the added zeros get their commas too.
    if (p.grouping)
        integer = grouped(integer);

    QString decimals = shown > 0 ? QString::number(fraction).rightJustified(shown, u'0') : QString();
    decimals += QString(p.maxDecimals - shown, u'0'); // places beyond the stored four
    // Only places marked # lose their zeros: with "0.0#" the value 2 stays "2.0".
    while (decimals.size() > p.requiredDecimals && decimals.endsWith(u'0'))
        decimals.chop(1);

    QString out = integer;
    if (!decimals.isEmpty())
        out += u'.' + decimals;
    // The sign depends on the rounded value, so -0.4 shown without decimals does not become "-0".
    if (value.isNegative() && steps != 0)
        out.prepend(u'-');
    return out;
}

QString formatAmount(Decimal value)
{
    // The pattern requires no digit, so anything that rounds to zero comes back empty and is shown
    // as "0".
    const QString s = format(value, u"###,###,###,###,###,###");
    return s.isEmpty() ? QStringLiteral("0") : s;
}

QString formatNumberField(Decimal value)
{
    if (value.isZero())
        return QStringLiteral("0");
    if (value.units() % Decimal::One == 0)
        return format(value, u"#,#");
    // Below 1 in size the pattern needs its 0, or the digit before the point would be lost.
    if (value > Decimal(-1) && value < Decimal(1))
        return format(value, u"0.###");
    return format(value, u"#,#.###");
}

QString latinDigits(QStringView text)
{
    QString latin;
    latin.reserve(text.size());
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u >= 0x06F0 && u <= 0x06F9) // Persian digits
            latin += QChar(u'0' + (u - 0x06F0));
        else if (u >= 0x0660 && u <= 0x0669) // Arabic-Indic digits
            latin += QChar(u'0' + (u - 0x0660));
        else if (u == 0x066B) // Arabic decimal separator
            latin += u'.';
        else
            latin += c;
    }
    return latin;
}

std::optional<Decimal> parseUserNumber(QStringView text)
{
    return Decimal::parse(latinDigits(text));
}

QString latinNumberText(QStringView text)
{
    // Nothing checks that the text is a number: "1,2a" gives "12a".
    return latinDigits(text.trimmed()).remove(u',');
}

std::optional<QString> plainNumberText(QStringView text)
{
    // Blanks and the direction marks a right-to-left sheet puts around numbers.
    const auto ignored = [](QChar c) {
        const char16_t u = c.unicode();
        return c.isSpace() || u == 0x200E || u == 0x200F || (u >= 0x202A && u <= 0x202E) || u == 0x2066 || u == 0x2067
            || u == 0x2068 || u == 0x2069 || u == 0x200C || u == 0xFEFF;
    };
    qsizetype from = 0, to = text.size();
    while (from < to && ignored(text.at(from)))
        ++from;
    while (to > from && ignored(text.at(to - 1)))
        --to;
    const QString t = latinDigits(text.sliced(from, to - from));
    // Thousands separators must stand in full groups of three: "1,234" passes and "1,23" does not.
    // U+066C is listed because latinDigits() leaves it as it is.
    static const QRegularExpression shown(
        QStringLiteral("^([-+]?)([0-9]{1,3}(?:[,\\x{066C}][0-9]{3})+|[0-9]*)(?:\\.([0-9]*))?$"));
    const QRegularExpressionMatch m = shown.match(t);
    if (!m.hasMatch())
        return std::nullopt;
    QString whole = m.captured(2);
    const QString fraction = m.captured(3);
    // Every part of the pattern is optional, so empty text, a lone sign or a lone point gets this
    // far and is refused here.
    if (whole.isEmpty() && fraction.isEmpty())
        return std::nullopt;
    whole.remove(u',').remove(QChar(0x066C));
    // A plus sign is dropped and a missing whole part becomes 0: "-.5" gives "-0.5", and "5."
    // gives "5".
    QString plain =
        (m.captured(1) == u"-" ? QStringLiteral("-") : QString()) + (whole.isEmpty() ? QStringLiteral("0") : whole);
    if (!fraction.isEmpty())
        plain += u'.' + fraction;
    return plain;
}

} // namespace NumberFormat
