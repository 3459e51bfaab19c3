#include "db/References.h"

#include "db/Database.h"
#include "db/RowLock.h"

#include <QRegularExpression>

namespace db::References {

namespace {

bool keeps(const ForeignKey &k)
{
    return k.onDelete == ForeignKey::OnDelete::NoAction || k.onDelete == ForeignKey::OnDelete::Restrict;
}

// Names come from the catalogue; anything else is refused rather than run.
void requireName(const QString &name)
{
    static const QRegularExpression re(QStringLiteral("^[A-Za-z_]\\w*(\\.[A-Za-z_]\\w*)?$"));
    if (!re.match(name).hasMatch())
        throw DbError(QStringLiteral("نام جدول يا ستون نادرست است: %1").arg(name));
}

bool anyRow(Database &db, const QString &sql, const QVariant &key)
{
    return !db.query(sql, {key}).isEmpty();
}

QList<ForeignKey> &declared()
{
    static QList<ForeignKey> list;
    return list;
}

// The declared references to `self`, with the tables named as this
// connection's schema names them; those whose tables it does not know are left out.
QList<ForeignKey> declaredReferencesTo(SchemaInfo &schema, const QString &self)
{
    QList<ForeignKey> out;
    for (ForeignKey k : declared()) {
        if (schema.tableName(k.refTable).compare(self, Qt::CaseInsensitive) != 0)
            continue;
        k.table = schema.tableName(k.table);
        k.refTable = self;
        if (!k.table.isEmpty())
            out << k;
    }
    return out;
}

} // namespace

bool declareAcrossDatabases(const QString &table, const QString &column, const QString &refTable,
                            const QString &refColumn)
{
    ForeignKey k;
    k.table = table;
    k.column = column;
    k.refTable = refTable;
    k.refColumn = refColumn;
    k.onDelete = ForeignKey::OnDelete::NoAction;
    declared() << k;
    return true;
}

std::optional<ForeignKey> blocking(Database &db, const QString &table, const QString &keyColumn, const QVariant &key)
{
    if (key.isNull() || !key.isValid())
        return std::nullopt;
    SchemaInfo &schema = SchemaInfo::of(db);
    const QString self = schema.tableName(table);
    if (self.isEmpty())
        return std::nullopt;
    requireName(self);
    requireName(keyColumn);
    // The values of the row that references point at.
    auto rowValues = [&](const QString &column) {
        requireName(column);
        return QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?").arg(column, self, keyColumn);
    };
    for (const ForeignKey &k : schema.referencesTo(self) + declaredReferencesTo(schema, self)) {
        if (k.refColumn.isEmpty())
            continue;
        requireName(k.table);
        requireName(k.column);
        if (keeps(k)) {
            const QString sql = QStringLiteral("SELECT 1 FROM %1 WHERE %2 IN (%3) LIMIT 1")
                                    .arg(k.table, k.column, rowValues(k.refColumn));
            if (anyRow(db, sql, key))
                return k;
        } else if (k.onDelete == ForeignKey::OnDelete::Cascade) {
            // The rows the delete would take with it.
            const QString children = QStringLiteral("SELECT %3 FROM %1 WHERE %2 IN (%4)");
            for (const ForeignKey &k2 : schema.referencesTo(k.table)) {
                if (!keeps(k2) || k2.refColumn.isEmpty())
                    continue;
                requireName(k2.table);
                requireName(k2.column);
                requireName(k2.refColumn);
                const QString sql = QStringLiteral("SELECT 1 FROM %1 WHERE %2 IN (%3) LIMIT 1")
                                        .arg(k2.table, k2.column,
                                             children.arg(k.table, k.column, k2.refColumn, rowValues(k.refColumn)));
                if (anyRow(db, sql, key))
                    return k2;
            }
        }
    }
    return std::nullopt;
}

void refuseDelete(Database &db, const QString &table, const QString &keyColumn, const QVariant &key)
{
    // The row first: a write naming it, under way on another workstation,
    // holds it (holdReferenced) until it commits, and is then seen below.
    if (!key.isNull() && key.isValid()) {
        requireName(table);
        requireName(keyColumn);
        lockRow(db, table, keyColumn, key);
    }
    if (const auto k = blocking(db, table, keyColumn, key))
        throw DbError(DbError::Kind::Referenced, k->table, k->column, k->refTable);
}

} // namespace db::References
