#pragma once
// The group insert of order lines: the request rows ticked in the picker
// become lines of a saved order, all of them or, when one is refused, none.

#include "db/Decimal.h"
#include "db/Key.h"

#include <QList>
#include <QString>
#include <optional>

namespace db {
class Database;
}

namespace orders {

struct PickedRow {
    Key requestRow;
    std::optional<Key> goods;
    QString goodsName;
    std::optional<Key> unit;
    Decimal quantity;
    QString description;
};

// Empty when every row became a line; else the message of the first row
// refused (nothing is then written).
QString insertLines(db::Database &db, const QVariant &order, Key siteFraction, const QList<PickedRow> &rows);

} // namespace orders
