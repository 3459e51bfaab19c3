/*
 * Builds the choice of the version in force as one SQL subquery and reuses it: the weight
 * fragments wrap it to read a column of the chosen row, and versionInForce runs it with bound
 * values.
 */
#include "structures/VersionInForce.h"

#include "db/Database.h"
#include "structures/StructureCodes.h"

namespace structures {

namespace {

Fragment weightSql(const db::Database &db, const QString &column, const Operand &goods, const Operand &date)
{
    const Fragment inForce = versionInForceSql(db, goods, date);
    return {QStringLiteral("(SELECT w.%1 FROM tSakhtar w WHERE w.SakhtarSN = %2)").arg(column, inForce.text),
            inForce.params};
}

} // namespace

Fragment versionInForceSql(const db::Database &, const Operand &goods, const Operand &date)
{
    // The parameters follow the order of the placeholders in the text, goods before date. With
    // final versions of days 10 and 20, day 15 picks the first. An empty date would sort before
    // every day, so it is shut out.
    return {QStringLiteral("(SELECT v.SakhtarSN FROM tSakhtar v WHERE v.KalaID = %1 AND v.Vaziat = %2"
                           " AND v.EjraDate <> '' AND v.EjraDate <= %3"
                           " ORDER BY v.EjraDate DESC, v.Noskheh DESC LIMIT 1)")
                .arg(goods.sql)
                .arg(int(Final))
                .arg(date.sql),
            goods.params + date.params};
}

Fragment vaznKalaSql(const db::Database &db, const Operand &goods, const Operand &date)
{
    return weightSql(db, QStringLiteral("Vazn"), goods, date);
}

Fragment vaznKalaTaghribSql(const db::Database &db, const Operand &goods, const Operand &date)
{
    return weightSql(db, QStringLiteral("Taghrib"), goods, date);
}

std::optional<Key> versionInForce(db::Database &db, Key goods, const QString &date)
{
    const Fragment f = versionInForceSql(db, Operand::value(QVariant::fromValue(goods)), Operand::value(date));
    // Selecting the subquery as a value gives one row even without a version, holding NULL.
    const QVariant v = db.scalar(QStringLiteral("SELECT %1").arg(f.text), f.params);
    return v.isNull() ? std::nullopt : Key::fromVariant(v);
}

} // namespace structures
