#pragma once
// The queries of the approved-goods and supplier reports, composed from
// their filters with every value bound:
//  - the goods rows of the price lists that start in a date range, of one
//    supplier or one goods, optionally only each goods' latest list
//    (vw_rpt_Gharardad, either status);
//  - the goods of a supplier, or of all, on final lists (VW_RPTKALAPAYMANKAR);
//  - the identity card of a supplier's goods: each goods with the newest
//    final list that carries it, when that list is the supplier's
//    (vw_RptShenasnameh).
// "Latest" and "newest" go by start date, then the larger list key.

#include "db/Key.h"
#include "db/ReportQuery.h"
#include "suppliers/SupplierLists.h"

#include <optional>

namespace suppliers::supplierreports {

struct GoodsOfListsFilter {
    QString from, to; // eight-digit dates, both required
    std::optional<Key> supplier;
    std::optional<qint64> goodsCode;
    bool latestOnly = false;
    std::optional<Condition> storeScope; // on a store's own server
};
db::ReportQuery goodsOfLists(const GoodsOfListsFilter &filter);

// The same lists as the printed form reads them (vw_PrintGharardad), for
// "چاپ": empty when the latest lists are asked for with neither a goods nor
// a supplier (the user must choose one).
std::optional<db::ReportQuery> goodsOfListsPrint(const GoodsOfListsFilter &filter);

db::ReportQuery goodsOfSuppliers(const std::optional<Key> &supplier);

db::ReportQuery identityCard(const Key &supplier);

} // namespace suppliers::supplierreports
