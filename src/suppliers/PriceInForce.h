#pragma once
// The price list in force for a supplier at a date, and the net purchase
// price of a goods in it, for the screens that price orders and invoices.

#include "db/Decimal.h"
#include "db/Key.h"

#include <QString>
#include <optional>

namespace db {
class Database;
}

namespace suppliers::pricelists {

// A final list (not a production contract) of the supplier with
// AzDate <= date <= TaDate; of several, the latest AzDate, then the larger
// key. Empty without one or without a date.
std::optional<Key> listInForce(db::Database &db, Key supplier, const QString &date);

// fn_getFinalPrice: the net purchase price (finalPrice) of the goods' row in
// the list in force; empty when there is no list or it lacks the goods.
std::optional<Decimal> finalPriceInForce(db::Database &db, Key supplier, Key goods, const QString &date);

} // namespace suppliers::pricelists
