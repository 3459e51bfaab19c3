#pragma once
// The price list in force for a supplier at a date, and the net purchase
// price of a goods in it, for the screens that price orders and invoices.
// A store scope narrows the lists to those of the whole country (national
// scope) and those made for that store.

#include "db/Decimal.h"
#include "db/Key.h"
#include "suppliers/PriceLists.h"

#include <QString>
#include <optional>

namespace db {
class Database;
}

namespace suppliers::pricelists {

// A final list (not a production contract) of the supplier with
// AzDate <= date <= TaDate; of several, the latest AzDate, then the larger
// key. With `store`, only national lists and lists for that store. Empty
// without one or without a date.
std::optional<Key> listInForce(db::Database &db, Key supplier, const QString &date,
                               std::optional<Key> store = std::nullopt);

// fn_getFinalPrice: the net purchase price (finalPrice) of the goods' row in
// the list in force; empty when there is no list or it lacks the goods.
std::optional<Decimal> finalPriceInForce(db::Database &db, Key supplier, Key goods, const QString &date);

// A goods row of a list with its prices.
struct PricedRow {
    Key list;
    Key row; // GharardadHaSN
    RowPrices prices;
};
// The goods' row in the lists in force for the store: of each scope that
// reaches it (the national scope, and lists made for the store) only the
// one in force (the latest AzDate, then the larger key); the later of the
// two first, the other for goods it lacks. Empty when neither holds the
// goods: an older list of a scope is never read for a goods the one in
// force dropped.
std::optional<PricedRow> storeRowInForce(db::Database &db, Key supplier, Key goods, const QString &date, Key store);

} // namespace suppliers::pricelists
