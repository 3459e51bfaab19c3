#pragma once
// Reports 10 and 11 over the unit's purchase invoice lines and the warehouse
// receipt rows tied to them: the lines with no receipt link at all, and for
// final invoices the quantity received against each line with the
// difference. Each filter that is set adds one condition, values bound.

#include "db/Key.h"
#include "db/ReportQuery.h"

#include <QString>
#include <QVariantList>
#include <optional>

namespace invoices::reports {

// Report 10's status choice.
enum class StatusChoice { Temporary, Final, Both };

struct UnreceivedLinesFilter {
    Key unit;
    QString fromDate, toDate;               // invoice dates, eight digits
    QVariantList types{};                   // invoice types; none: every type
    QString fromGoodsCode{}, toGoodsCode{}; // goods codes, compared as numbers; empty: open
    std::optional<Key> supplier{};
    StatusChoice status = StatusChoice::Both;
};

db::ReportQuery unreceivedLinesQuery(const UnreceivedLinesFilter &filter);

struct ReceiptDifferencesFilter {
    Key unit;
    QString fromDate, toDate;
    QString fromGoodsCode{}, toGoodsCode{};
    std::optional<Key> fromSupplier{}, toSupplier{}; // a range of supplier keys
    bool differencesOnly = false;
};

db::ReportQuery receiptDifferencesQuery(const ReceiptDifferencesFilter &filter);

} // namespace invoices::reports
