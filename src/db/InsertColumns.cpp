/*
 * Turns a call's parameters into a map from column to value, with one column list serving both the
 * parameter names and the conversion. Each value is read, replaced by its default when missing,
 * then converted by kind; a column with neither value nor default stays out of the map.
 */
#include "db/InsertColumns.h"

#include "db/Decimal.h"
#include "db/Procedures.h"

namespace db {

QStringList parameterNames(std::span<const InsertColumn> columns)
{
    QStringList names;
    for (const InsertColumn &col : columns)
        names << QString::fromLatin1(col.name);
    return names;
}

QVariantMap insertValues(ProcedureContext &c, std::span<const InsertColumn> columns, const QString &keyColumn)
{
    QVariantMap values;
    for (const InsertColumn &col : columns) {
        const QString name = QString::fromLatin1(col.name);
        if (name.compare(keyColumn, Qt::CaseInsensitive) == 0)
            continue;
        QVariant v = c.param(name);
        // A blank string counts as missing for numbers only; a Text column keeps it as given.
        const bool missing = !v.isValid() || v.isNull()
            || (col.kind != ColumnKind::Text && v.metaType().id() == QMetaType::QString
                && v.toString().trimmed().isEmpty());
        if (missing) {
            if (!col.whenMissing)
                continue;
            v = QString::fromLatin1(col.whenMissing);
        }
        if (col.kind == ColumnKind::Text) {
            values.insert(name, v.toString());
            continue;
        }
        const auto number = v.metaType() == QMetaType::fromType<Key>()
            ? std::optional(Decimal::fromUnits(v.value<Key>().units()))
            : Decimal::fromVariant(v);
        // An Integer of 2.5 leaves a remainder and is refused. The number is dereferenced below,
        // so fail must not return.
        if (!number || (col.kind == ColumnKind::Integer && number->units() % Decimal::One != 0))
            c.fail(QStringLiteral("مقدار %1 نادرست است").arg(name));
        if (col.kind == ColumnKind::Integer)
            values.insert(name, number->wholePart());
        else
            values.insert(name, QVariant::fromValue(*number));
    }
    return values;
}

} // namespace db
