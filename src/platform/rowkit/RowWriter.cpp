#include "platform/rowkit/RowWriter.h"

#include "db/Database.h"
#include "db/Keys.h"
#include "db/Procedures.h"
#include "platform/rowkit/SelectBuilder.h"

namespace rowkit {

namespace {

bool same(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// The values a procedure declares, under its own parameter names.
QVariantMap procedureParams(const db::ProcedureDef &def, const QVariantMap &values)
{
    QVariantMap out;
    for (const QString &p : def.parameters) {
        for (auto it = values.cbegin(); it != values.cend(); ++it) {
            if (same(it.key(), p)) {
                out.insert(p, it.value());
                break;
            }
        }
    }
    return out;
}

QVariant valueOf(const QVariantMap &values, const QString &column)
{
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        if (same(it.key(), column))
            return it.value();
    }
    return {};
}

void requireNames(const RowWriter::Target &t, const QVariantMap &values)
{
    if (!SelectBuilder::isIdentifier(t.table, true) || !SelectBuilder::isIdentifier(t.keyColumn))
        throw db::DbError(QStringLiteral("جدول يا كليد نادرست: %1.%2").arg(t.table, t.keyColumn));
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        if (!SelectBuilder::isIdentifier(it.key()))
            throw db::DbError(QStringLiteral("نام ستون نادرست است: %1").arg(it.key()));
    }
}

RowWriter::Result callProcedure(db::Database &db, const QString &name, int kind, const QVariantMap &values)
{
    RowWriter::Result r;
    r.command.kind = kind;
    r.command.procedure = name;
    const db::ProcedureDef *def = db::Procedures::find(name);
    if (!def) {
        r.error = QStringLiteral("روال %1 وجود ندارد").arg(name);
        return r;
    }
    r.command.parameters = procedureParams(*def, values);
    db::Transaction t(db);
    const db::ProcedureResult pr = db::Procedures::call(db, name, r.command.parameters);
    if (!pr.ok) {
        r.error = pr.error;
        return r;
    }
    t.commit();
    r.ok = true;
    r.command.outputs = pr.outputs;
    return r;
}

} // namespace

RowWriter::Result RowWriter::insert(db::Database &db, const Target &target, const QVariantMap &values)
{
    Result r;
    try {
        if (!target.insertProcedure.isEmpty()) {
            r = callProcedure(db, target.insertProcedure, 1, values);
            if (r.ok) {
                r.key = r.command.outputs.isEmpty() ? QVariant() : valueOf(r.command.outputs, target.keyColumn);
                if (!r.key.isValid() && r.command.outputs.size() == 1)
                    r.key = r.command.outputs.first();
                if (const auto k = Key::fromVariant(r.key))
                    r.key = QVariant::fromValue(*k);
            }
            r.command.key = r.key;
            return r;
        }
        requireNames(target, values);
        r.command.kind = 1;
        r.command.parameters = values;
        const QVariant given = valueOf(values, target.keyColumn);
        const auto keyValue = Key::fromVariant(given);
        std::optional<Key> fraction;
        if (target.keyColumn.endsWith(QLatin1String("SN"), Qt::CaseInsensitive) && keyValue)
            fraction = keyValue->fraction();
        else if (!keyValue && target.newKeyFraction)
            fraction = target.newKeyFraction;
        db::Transaction t(db);
        if (fraction) {
            QVariantMap rest;
            for (auto it = values.cbegin(); it != values.cend(); ++it) {
                if (!same(it.key(), target.keyColumn) && !it.value().isNull())
                    rest.insert(it.key(), it.value());
            }
            const Key key = db::Keys::insert(db, target.table, target.keyColumn, *fraction, rest);
            r.key = QVariant::fromValue(key);
            r.command.statement = QStringLiteral("INSERT INTO %1").arg(target.table);
        } else {
            QStringList cols, marks;
            QVariantList params;
            for (auto it = values.cbegin(); it != values.cend(); ++it) {
                if (it.value().isNull())
                    continue;
                cols << it.key();
                marks << QStringLiteral("?");
                params << it.value();
            }
            r.command.statement = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                      .arg(target.table, cols.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
            db.exec(r.command.statement, params);
            r.key = given;
        }
        t.commit();
        r.ok = true;
        r.command.key = r.key;
    } catch (const db::DbError &e) {
        r.ok = false;
        r.error = e.message();
    }
    return r;
}

RowWriter::Result RowWriter::update(db::Database &db, const Target &target, const QVariant &key,
                                    const QVariantMap &changed, const QVariantMap &values)
{
    Result r;
    r.key = key;
    try {
        if (!target.updateProcedure.isEmpty()) {
            QVariantMap all = values;
            all.insert(target.keyColumn, key);
            r = callProcedure(db, target.updateProcedure, 2, all);
            r.key = key;
            r.command.key = key;
            return r;
        }
        requireNames(target, changed);
        r.command.kind = 2;
        r.command.parameters = changed;
        r.command.key = key;
        if (changed.isEmpty()) {
            r.ok = true;
            return r;
        }
        QStringList sets;
        QVariantList params;
        for (auto it = changed.cbegin(); it != changed.cend(); ++it) {
            sets << it.key() + QStringLiteral(" = ?");
            params << it.value();
        }
        params << key;
        r.command.statement = QStringLiteral("UPDATE %1 SET %2 WHERE %3 = ?")
                                  .arg(target.table, sets.join(QStringLiteral(", ")), target.keyColumn);
        db::Transaction t(db);
        if (db.exec(r.command.statement, params) == 0)
            throw db::DbError(QStringLiteral("اين رديف ديگر وجود ندارد"));
        t.commit();
        r.ok = true;
    } catch (const db::DbError &e) {
        r.ok = false;
        r.error = e.message();
    }
    return r;
}

RowWriter::Result RowWriter::remove(db::Database &db, const Target &target, const QVariant &key,
                                    const QVariantMap &values)
{
    Result r;
    r.key = key;
    try {
        if (!target.deleteProcedure.isEmpty()) {
            QVariantMap all = values;
            all.insert(target.keyColumn, key);
            r = callProcedure(db, target.deleteProcedure, 3, all);
            r.key = key;
            r.command.key = key;
            return r;
        }
        requireNames(target, {});
        r.command.kind = 3;
        r.command.key = key;
        r.command.parameters.insert(target.keyColumn, key);
        r.command.statement = QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(target.table, target.keyColumn);
        db::Transaction t(db);
        if (db.exec(r.command.statement, {key}) == 0)
            throw db::DbError(QStringLiteral("اين رديف ديگر وجود ندارد"));
        t.commit();
        r.ok = true;
    } catch (const db::DbError &e) {
        r.ok = false;
        r.error = e.message();
    }
    return r;
}

} // namespace rowkit
