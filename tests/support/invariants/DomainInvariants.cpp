// Every declared domain as an invariant: no stored value lies outside its
// column's domain, however it was written.

#include "support/Invariants.h"

#include "db/Domains.h"

#include <QMap>
#include <QStringList>

namespace testsupport {

Invariant domainInvariant(db::Engine engine)
{
    // One statement over every table (one round trip after each step): the
    // table, the first domain a row breaks and the value that breaks it.
    QMap<QString, QList<db::Domains::Domain>> byTable;
    for (const db::Domains::Domain &d : db::Domains::all())
        byTable[d.table] << d;
    QStringList parts;
    for (auto it = byTable.cbegin(); it != byTable.cend(); ++it) {
        QStringList broken, names, values;
        for (const db::Domains::Domain &d : *it) {
            const QString notHeld = QStringLiteral("NOT %1").arg(d.condition(engine));
            broken << notHeld;
            names << QStringLiteral("WHEN %1 THEN '%2'").arg(notHeld, d.name());
            const QString value = d.kind == db::Domains::Kind::DayRange
                ? QStringLiteral("%1 || ' > ' || %2").arg(d.column, d.toColumn)
                : QStringLiteral("CAST(%1 AS VARCHAR(60))").arg(d.column);
            values << QStringLiteral("WHEN %1 THEN %2").arg(notHeld, value);
        }
        parts << QStringLiteral("SELECT '%1' AS Rows, CASE %2 END AS Domain, CASE %3 END AS Value FROM %1 WHERE %4")
                     .arg(it.key(), names.join(u' '), values.join(u' '), broken.join(QStringLiteral(" OR ")));
    }
    Invariant i;
    i.name = QStringLiteral("values-within-domains");
    i.holds = QStringLiteral("Every stored value lies within its column's declared domain: a real Jalali day, a from"
                             " day not after its to day, an amount of its sign below the largest both engines keep"
                             " exactly, a percentage from 0 to 100, a code of its set.");
    i.sql =
        parts.isEmpty() ? QStringLiteral("SELECT 1 AS Nothing WHERE 1 = 0") : parts.join(QStringLiteral(" UNION ALL "));
    return i;
}

} // namespace testsupport
