/*
 * Runs the invariants' queries and turns each non-empty result into a violation that can be
 * printed. Broken rows and failed queries travel in the same record set, the failure as a single
 * column named "error", which the text function recognises. A database error therefore does not
 * stop the invariants after it.
 */
#include "support/Invariants.h"

#include "db/Database.h"
#include "db/DbError.h"

namespace testsupport {

namespace {

QString shown(const QVariant &v)
{
    if (v.isNull())
        return QStringLiteral("NULL");
    // The exact type is compared as well, so a text that could merely be converted to a Key is
    // printed unchanged.
    if (v.canConvert<Key>() && v.metaType() == QMetaType::fromType<Key>())
        return v.value<Key>().toString();
    if (v.metaType() == QMetaType::fromType<Decimal>())
        return v.value<Decimal>().toString();
    return v.toString();
}

} // namespace

QString Violation::text(int maxRows) const
{
    QString out = QStringLiteral("invariant %1: %2\n").arg(invariant.name, invariant.holds);
    if (rows.columnCount() == 1 && rows.columns().first() == QLatin1String("error")) {
        out += QStringLiteral("  its query failed: %1\n").arg(rows.value(0, 0).toString());
        return out;
    }
    // The count covers all the rows, even when fewer are printed: with 12 rows and a maxRows of 5,
    // it says 12 and lists 5.
    out += QStringLiteral("  %1 row(s) break it; %2\n")
               .arg(rows.rowCount())
               .arg(rows.columns().join(QStringLiteral(" | ")));
    for (int r = 0; r < rows.rowCount() && r < maxRows; ++r) {
        QStringList cells;
        for (int c = 0; c < rows.columnCount(); ++c)
            cells << shown(rows.value(r, c));
        out += QStringLiteral("  %1\n").arg(cells.join(QStringLiteral(" | ")));
    }
    return out;
}

QList<Violation> brokenInvariant(db::Database &db, const Invariant &invariant)
{
    db::RecordSet rows;
    try {
        rows = db.query(invariant.sql);
    } catch (const db::DbError &e) {
        // One row is added so that the result is not empty and the failure counts as a violation
        // below.
        rows = db::RecordSet({QStringLiteral("error")});
        rows.appendRow({QStringLiteral("%1 %2").arg(e.message(), e.engineText())});
    }
    if (rows.isEmpty())
        return {};
    return {Violation{invariant, rows}};
}

QList<Violation> brokenInvariants(db::Database &db, const QList<Invariant> &invariants)
{
    QList<Violation> out;
    for (const Invariant &i : invariants)
        out += brokenInvariant(db, i);
    return out;
}

QString unmatchedReferences(const QString &columns, const QString &target, const QString &key)
{
    QStringList parts;
    for (const QString &c : columns.split(u' ', Qt::SkipEmptyParts)) {
        // Splits at the last dot, so the table may carry its schema: "Anbar.aKala.GorooheKalaID"
        // gives table "Anbar.aKala" and column "GorooheKalaID". A NULL reference is not counted as
        // missing.
        const QString table = c.section(u'.', 0, -2), column = c.section(u'.', -1);
        parts << QStringLiteral("SELECT '%1' AS Reference, r.%2 AS Missing FROM %3 r WHERE r.%2 IS NOT NULL"
                                " AND NOT EXISTS (SELECT 1 FROM %4 t WHERE t.%5 = r.%2)")
                     .arg(c, column, table, target, key);
    }
    // UNION ALL keeps duplicates, so a missing value appears once for every row that holds it.
    return parts.join(QStringLiteral(" UNION ALL "));
}

QList<Invariant> allInvariants()
{
    return supplierInvariants() + requestInvariants() + warehouseRequestInvariants() + permitInvariants()
        + orderInvariants() + invoiceInvariants() + paymentInvariants() + structureInvariants();
}

} // namespace testsupport
