#pragma once
// What a line of the purchase and petty-cash families must hold before it
// is saved, decided once for the screens (which show every message) and
// for the write guards (which refuse the first): the screens' checks are
// the writes' checks.

#include "db/Key.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>
#include <optional>

namespace db {
class Database;
struct GuardedWrite;
} // namespace db

namespace invoices::lines {

// The line's `columns` as they will be after the write: the stored row's
// with the write's values over them (an insert: the values alone).
QVariantMap lineAfter(db::Database &db, const db::GuardedWrite &w, const QStringList &columns);

// The order a line names, when its invoice's type in the unit requires
// orders (tNoeFactorXKelvandar.Sefaresh): an order line, of an order dated
// no later than the invoice. Purchase and unit petty-cash lines.
QStringList orderMessages(db::Database &db, Key invoice, const QVariant &orderLine);

// An order line newly named by a line (inserted, or its order line
// changed), or of which a line takes more (its quantity raised): one the
// invoice screens' order picker offers, a line of a final order of the
// invoice's unit and supplier, not a master, of which the other invoice
// lines left something; judged under the order line's lock.
QStringList orderTakenMessages(db::Database &db, Key invoice, const db::GuardedWrite &w);

// A purchase line: an operation type when the type requires one and the
// line keeps one operation, its order, an amount above 0 in one-operation
// mode, the goods and the unit, in the screen's order.
QStringList purchaseLineMessages(db::Database &db, Key invoice, const QVariantMap &line);

// A petty-cash line (family 1): its amount, the goods and the unit.
QStringList pettyCashLineMessages(const QVariantMap &line);

// Goods a line names (inserted, or its goods changed): one of the
// warehouse's goods, as the goods list offers them; nothing when given none.
std::optional<QString> unknownGoodsRefusal(db::Database &db, const QVariant &goods);

} // namespace invoices::lines
