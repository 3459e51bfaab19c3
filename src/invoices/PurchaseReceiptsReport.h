#pragma once
// Report 15, the purchase receipts: the rows in force of approved warehouse
// receipts that count as purchases (kinds 1 and 4 in the firm's own
// warehouses, 1 and 3 in warehouses held at contractors), one row per
// receipt row, with how much of it invoice lines took and through how many
// links. Each filter that is set adds one condition with its values bound.

#include "db/Key.h"
#include "db/ReportQuery.h"

#include <QString>
#include <QVariantList>
#include <optional>

namespace invoices::reports {

struct PurchaseReceiptsFilter {
    QString fromDate, toDate;                             // document dates, eight digits, both ends included
    QString fromNumber{}, toNumber{};                     // receipt numbers as typed: the leading number counts, text 0
    std::optional<qint64> fromGroupCode{}, toGroupCode{}; // goods group codes, compared as numbers
    QString fromGoodsCode{}, toGoodsCode{};               // goods codes, compared as numbers; empty: open
    std::optional<Key> party{};
    QVariantList goodsTypes{}; // none selected: every goods type
    QVariantList kinds{};      // transaction kinds; none: every purchase kind
    bool openOnly = false;     // rows not yet taken whole by invoices
};

db::ReportQuery purchaseReceiptsQuery(const PurchaseReceiptsFilter &filter);

} // namespace invoices::reports
