#pragma once
// Report 18, the orders placed under master orders, line by line: the
// unit's orders (plain and send-and-receive) under a master, dated in a
// range, with their supplier, buyer, master, stage, goods, quantity,
// operation and what invoices took of each line. Each filter set adds one
// condition with its values bound.

#include "db/Key.h"
#include "db/ReportQuery.h"

#include <QString>
#include <QVariantList>
#include <optional>

namespace orders {

struct StagedOrdersFilter {
    Key unit;
    QString fromDate, toDate;           // eight digits, both ends included
    QVariantList stages;                // none: every stage
    QString fromGoodsCode, toGoodsCode; // compared as text; empty: open
    std::optional<Key> contractor;
    std::optional<Key> master;
    bool openOnly = false; // lines not yet invoiced in full
};

db::ReportQuery stagedOrdersQuery(const StagedOrdersFilter &filter);

} // namespace orders
