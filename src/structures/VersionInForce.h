#pragma once
// The structure version in force for a goods on a date: the final version
// with the latest execution date not after the date, the higher version
// number on equal dates. One rule, given as SQL over columns or bound values
// (for lists and weight figures) and as one evaluation.

#include "db/Decimal.h"
#include "db/Key.h"
#include "db/WarehouseStock.h"

#include <QString>
#include <optional>

namespace db {
class Database;
}

namespace structures {

using db::stock::Fragment;

// An argument of a fragment: a column of the outer query (program text) or
// a value bound in its place.
struct Operand {
    QString sql;
    QVariantList params;
    static Operand column(const QString &expression) { return {expression, {}}; }
    static Operand value(const QVariant &v) { return {QStringLiteral("?"), {v}}; }
};

// The key of the version in force, NULL when the goods has none by then.
Fragment versionInForceSql(const db::Database &db, const Operand &goods, const Operand &date);
// fnc_VaznKala / fnc_VaznKala_Taghrib: the weight and the approximate weight
// of one piece, in grams, by the version in force; NULL without one.
Fragment vaznKalaSql(const db::Database &db, const Operand &goods, const Operand &date);
Fragment vaznKalaTaghribSql(const db::Database &db, const Operand &goods, const Operand &date);

std::optional<Key> versionInForce(db::Database &db, Key goods, const QString &date);

} // namespace structures
