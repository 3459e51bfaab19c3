/*
 * Both record sets are turned into one line of normalised text per row and compared as such, so
 * the column types an engine returns do not matter. rowsAgainstOracle compares the lines by
 * position or as counted bags; spellings and totalAgainstRows stand beside it, and nothing here
 * keeps state between calls. From the two comparisons an empty string means agreement, and other
 * text is the difference to report.
 */
#include "support/ReadChecks.h"

#include "db/Decimal.h"

#include <QMap>

namespace testsupport {

namespace {

bool isFigure(const QVariant &v)
{
    switch (v.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float: return true;
    default: break;
    }
    // Decimal and Key get their type ids at run time, so they cannot be case labels above.
    return v.metaType() == QMetaType::fromType<Decimal>() || v.metaType() == QMetaType::fromType<Key>();
}

QString cell(const QVariant &v, int places)
{
    if (!v.isValid() || v.isNull())
        return QString();
    if (isFigure(v)) {
        if (const auto d = Decimal::fromVariant(v))
            return d->toString(places);
    }
    const QString text = v.toString().trimmed();
    // A number that came back as text (a CAST, a view's column): as a figure.
    if (const auto d = Decimal::parse(text); d && !text.isEmpty() && !text.contains(u','))
        return d->toString(places);
    return text;
}

QStringList rowsAsText(const db::RecordSet &rs, const QStringList &columns, int places, QString *missing)
{
    QList<int> index;
    for (const QString &c : columns) {
        const int i = rs.columnIndex(c);
        // Only the first absent name is kept. Its index stays -1, so the other cells keep their
        // places.
        if (i < 0 && missing && missing->isEmpty())
            *missing = c;
        index << i;
    }
    QStringList out;
    for (int r = 0; r < rs.rowCount(); ++r) {
        QStringList cells;
        for (int i : index)
            cells << (i < 0 ? QString() : cell(rs.value(r, i), places));
        out << cells.join(QStringLiteral(" | "));
    }
    return out;
}

} // namespace

QString rowsAgainstOracle(const db::RecordSet &program, const db::RecordSet &oracle, const QStringList &columns,
                          bool ordered, int places)
{
    QString missing;
    const QStringList got = rowsAsText(program, columns, places, &missing);
    // Asked before the oracle's rows are turned into text, because both calls share the variable
    // and rowsAsText writes a name only while it is empty. A read without rows is held to its
    // columns too.
    if (!missing.isEmpty())
        return QStringLiteral("the program's rows have no column %1").arg(missing);
    const QStringList want = rowsAsText(oracle, columns, places, &missing);
    if (!missing.isEmpty())
        return QStringLiteral("the oracle's rows have no column %1").arg(missing);
    const QString head = columns.join(QStringLiteral(" | "));
    if (ordered) {
        // Runs to the longer side, so a surplus row shows up against (none).
        for (int r = 0; r < qMax(got.size(), want.size()); ++r) {
            const QString g = r < got.size() ? got.at(r) : QStringLiteral("(none)");
            const QString w = r < want.size() ? want.at(r) : QStringLiteral("(none)");
            if (g != w)
                return QStringLiteral("%1 rows, the oracle %2; row %3 (%4):\n  program: %5\n  oracle:  %6")
                    .arg(got.size())
                    .arg(want.size())
                    .arg(r + 1)
                    .arg(head, g, w);
        }
        return {};
    }
    // Program rows count up and oracle rows count down, so duplicates matter: A, A, B against A,
    // B, B leaves A at 1 and B at -1, reported as one extra A and one lacking B.
    QMap<QString, int> bag;
    for (const QString &g : got)
        ++bag[g];
    for (const QString &w : want)
        --bag[w];
    QStringList extra, lacking;
    for (auto it = bag.cbegin(); it != bag.cend(); ++it) {
        for (int n = 0; n < it.value(); ++n)
            extra << it.key();
        for (int n = 0; n < -it.value(); ++n)
            lacking << it.key();
    }
    if (extra.isEmpty() && lacking.isEmpty())
        return {};
    QString out = QStringLiteral("%1 rows, the oracle %2 (%3)\n").arg(got.size()).arg(want.size()).arg(head);
    // At most five rows a side are listed; the first line of the text gives the full row counts.
    for (int i = 0; i < extra.size() && i < 5; ++i)
        out += QStringLiteral("  only the program: %1\n").arg(extra.at(i));
    for (int i = 0; i < lacking.size() && i < 5; ++i)
        out += QStringLiteral("  only the oracle:  %1\n").arg(lacking.at(i));
    return out;
}

QStringList spellings(const QString &text)
{
    auto mapped = [](QString t, const QList<std::pair<QChar, QChar>> &pairs) {
        for (const auto &[from, to] : pairs)
            t.replace(from, to);
        return t;
    };
    const QList<std::pair<QChar, QChar>> toPersian = {{QChar(0x064A), QChar(0x06CC)}, {QChar(0x0643), QChar(0x06A9)}};
    const QList<std::pair<QChar, QChar>> toArabic = {{QChar(0x06CC), QChar(0x064A)}, {QChar(0x06A9), QChar(0x0643)}};
    QList<std::pair<QChar, QChar>> toPersianDigits, toLatinDigits;
    for (int d = 0; d < 10; ++d) {
        toPersianDigits << std::pair{QChar(u'0' + d), QChar(0x06F0 + d)};
        toLatinDigits << std::pair{QChar(0x06F0 + d), QChar(u'0' + d)};
    }
    // Each form makes one kind of change to the original text, never two together, and repeats are
    // dropped: ab1 gives ab1, ab۱ and AB1.
    QStringList out;
    for (const QString &s : {text, mapped(text, toPersian), mapped(text, toArabic), mapped(text, toPersianDigits),
                             mapped(text, toLatinDigits), text.toUpper(), text.toLower()})
        if (!out.contains(s))
            out << s;
    return out;
}

QString totalAgainstRows(const db::RecordSet &rows, const QString &column, const QVariant &total, int places)
{
    Decimal sum;
    // Rows are added unrounded and only the sum is rounded: three rows of 0.004 at 2 places make
    // 0.01, where rounding each row first would make 0.
    for (int r = 0; r < rows.rowCount(); ++r)
        sum += rows.decimal(r, column);
    const Decimal shown = Decimal::fromVariantOrZero(total);
    if (sum.rounded(places) == shown.rounded(places))
        return {};
    return QStringLiteral("the total of %1 is %2, its rows add up to %3").arg(column, shown.toString(), sum.toString());
}

} // namespace testsupport
