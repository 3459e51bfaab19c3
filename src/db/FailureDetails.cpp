/*
 * Fills in the table and column names that the engine's error left out after a refused write.
 * complete() hands the error to completeIn(), which picks a lookup by the kind of refusal, works
 * from the schema, the written values and, for references, queries on the same database, and then
 * respells the names. The error is changed in place, and names the engine gave are not searched
 * for again.
 */
#include "db/FailureDetails.h"

#include "db/Database.h"
#include "db/References.h"
#include "db/SchemaInfo.h"

namespace db::FailureDetails {

namespace {

using Kind = DbError::Kind;

bool same(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

QVariant valueOf(const QVariantMap &values, const QString &column)
{
    // A direct map lookup would be case-sensitive, while spellings of a column may differ. No
    // match gives an invalid variant, which empty() counts as empty.
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        if (same(it.key(), column))
            return it.value();
    return {};
}

bool empty(const QVariant &v)
{
    return !v.isValid() || v.isNull() || (v.metaType().id() == QMetaType::QString && v.toString().isEmpty());
}

// The written column whose text is longer than the column allows.
QString tooLongColumn(SchemaInfo &s, const QString &table, const QVariantMap &values)
{
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        if (it.value().metaType().id() != QMetaType::QString)
            continue;
        const auto c = s.column(table, it.key());
        // Columns without a positive length are passed over. If several texts are too long, the
        // first in the map's key order is reported.
        if (c && c->type == ColumnInfo::Type::Text && c->length > 0 && it.value().toString().size() > c->length)
            return c->name;
    }
    return {};
}

// The reference whose written value names no row.
std::optional<ForeignKey> missingReference(Database &db, SchemaInfo &s, const QString &table, const QVariantMap &values)
{
    for (const ForeignKey &k : s.foreignKeysOf(table)) {
        const QVariant v = valueOf(values, k.column);
        // A NULL reference breaks no foreign key, so an empty value is not looked up. Zero is not
        // empty and is.
        if (empty(v) || k.refColumn.isEmpty())
            continue;
        // Names from the catalogue; the value is bound.
        const QString sql = QStringLiteral("SELECT 1 FROM %1 WHERE %2 = ? LIMIT 1").arg(k.refTable, k.refColumn);
        if (db.query(sql, {v}).isEmpty())
            return k;
    }
    return std::nullopt;
}

QString keyColumnOf(SchemaInfo &s, const QString &table)
{
    QString key;
    for (const ColumnInfo &c : s.columns(table)) {
        if (!c.primaryKey)
            continue;
        if (!key.isEmpty())
            return {}; // a key of several columns
        key = c.name;
    }
    return key;
}

void completeIn(Database &db, DbError &e, const QString &written, const QVariantMap &values)
{
    SchemaInfo &s = SchemaInfo::of(db);
    const QString writtenTable = s.tableName(written);
    switch (e.kind()) {
    case Kind::Unique:
        if (e.table().isEmpty() && !e.constraint().isEmpty()) {
            if (const auto c = s.constraint(e.constraint())) {
                e.setTable(c->table);
                // A constraint over several columns has no single column to blame, so just the
                // table is set.
                if (c->columns.size() == 1 && e.column().isEmpty())
                    e.setColumn(c->columns.first());
            }
        }
        break;
    case Kind::TooLong:
        if (e.table().isEmpty())
            e.setTable(writtenTable);
        // The table must be settled first, because the column is searched for in it.
        if (e.column().isEmpty() && !e.table().isEmpty())
            e.setColumn(tooLongColumn(s, e.table(), values));
        break;
    case Kind::ForeignKey:
        if (e.table().isEmpty())
            e.setTable(writtenTable);
        if (e.column().isEmpty() && !e.table().isEmpty()) {
            if (const auto k = missingReference(db, s, e.table(), values)) {
                e.setColumn(k->column);
                e.setOtherTable(k->refTable);
            }
        }
        break;
    case Kind::Referenced:
        // The roles turn round for a refused delete: otherTable is the table deleted from, and
        // table is the one whose row still refers to it.
        if (e.otherTable().isEmpty())
            e.setOtherTable(writtenTable);
        if (e.table().isEmpty() && !e.otherTable().isEmpty()) {
            const QString key = keyColumnOf(s, e.otherTable());
            if (!key.isEmpty()) {
                if (const auto k = References::blocking(db, e.otherTable(), key, valueOf(values, key))) {
                    e.setTable(k->table);
                    e.setColumn(k->column);
                }
            }
        }
        if (e.column().isEmpty() && !e.table().isEmpty()) {
            QStringList columns;
            for (const ForeignKey &k : s.foreignKeysOf(e.table()))
                if (same(k.refTable, s.tableName(e.otherTable())))
                    columns << k.column;
            // With the table known but not the column, a sole foreign key to the other table
            // settles it; two or more leave it empty.
            if (columns.size() == 1)
                e.setColumn(columns.first());
        }
        break;
    case Kind::NotNull:
    case Kind::Check:
        if (e.table().isEmpty())
            e.setTable(writtenTable);
        break;
    case Kind::Other: return;
    }
    // As the schema spells them.
    const QString table = s.tableName(e.table());
    if (!table.isEmpty()) {
        e.setTable(table);
        if (const auto c = s.column(table, e.column()))
            e.setColumn(c->name);
    }
    const QString other = s.tableName(e.otherTable());
    if (!other.isEmpty())
        e.setOtherTable(other);
}

} // namespace

void complete(Database &db, DbError &error, const QString &table, const QVariantMap &values)
{
    if (!error.isConstraint() || !db.isOpen())
        return;
    // Names set before an exception stay in the error, as completeIn() fills it step by step.
    // Letting the exception out would replace the refusal the user needs to see with a failed
    // lookup.
    try {
        completeIn(db, error, table, values);
    } catch (...) {
        // The message is shown with what is known.
    }
}

} // namespace db::FailureDetails
