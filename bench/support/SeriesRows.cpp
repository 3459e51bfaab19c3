/*
 * Builds the WITH and FROM parts that cross several number series, in the form the engine needs.
 */
#include "support/SeriesRows.h"

#include <QStringList>

namespace bench {

SeriesRows seriesRows(bool pg, std::initializer_list<std::pair<const char *, int>> series)
{
    SeriesRows r;
    QStringList withs, froms;
    for (const auto &[name, n] : series) {
        const QString c = QString::fromLatin1(name);
        if (pg) {
            froms << QStringLiteral("generate_series(CAST(1 AS BIGINT), %1) AS %2(%2)").arg(n).arg(c);
        } else {
            // The recursion adds 1 while the last number is below n: for n = 3 it gives 1, 2, 3
            // and stops.
            withs << QStringLiteral("%1(%1) AS (SELECT 1 UNION ALL SELECT %1 + 1 FROM %1 WHERE %1 < %2)").arg(c).arg(n);
            froms << c;
        }
    }
    if (!withs.isEmpty())
        r.with = QStringLiteral("WITH RECURSIVE ") + withs.join(QStringLiteral(", ")) + u' ';
    r.from = QStringLiteral(" FROM ") + froms.join(QStringLiteral(" CROSS JOIN "));
    return r;
}

} // namespace bench
