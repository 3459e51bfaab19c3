#pragma once
// Report 14, what the unit paid for each goods, per supplier and operation
// type, over a period of invoice dates: lowest, highest and last unit price,
// their spread and the number of invoices; and the invoices behind one row.

#include "db/Key.h"
#include "db/ReportQuery.h"

#include <QString>
#include <optional>

namespace invoices::reports {

struct PriceHistoryFilter {
    Key unit;
    QString fromDate, toDate;           // invoice dates, eight digits
    QString fromGoodsCode, toGoodsCode; // goods codes, compared as numbers; empty: open
    std::optional<Key> supplier{}, operation{};
};

// The last price is the unit price of the latest-dated line of the goods,
// supplier and operation (none counting as one more) in the period, the
// larger invoice key on equal dates, whatever the goods range.
db::ReportQuery priceHistoryQuery(const PriceHistoryFilter &filter);

// The invoices behind one row, of every unit; no operation: the lines
// without one.
struct PriceHistoryRow {
    QString fromDate, toDate;
    Key goods, supplier;
    std::optional<Key> operation{};
};

db::ReportQuery priceHistoryDetailQuery(const PriceHistoryRow &row);

} // namespace invoices::reports
