#pragma once
// Report 12, the lines of the unit's final invoices: one row per line, or
// per operation of a purchase line kept in operations mode 2, with the
// invoice's header data, either of the invoices paid through the
// petty-cash holder (families 1 and 2) or of the purchase invoices.

#include "db/Key.h"
#include "db/ReportQuery.h"

#include <QString>
#include <QVariantList>

namespace invoices::reports {

struct InvoiceLinesFilter {
    Key unit;
    QString fromDate, toDate;                   // invoice dates, eight digits
    QVariantList types;                         // invoice types; none: every type
    QString fromGoodsCode, toGoodsCode;         // compared as text; empty: open
    QString fromSupplierName, toSupplierName;   // supplier names, compared as text
    bool pettyCash = false;                     // families 1 and 2; otherwise purchase invoices
};

db::ReportQuery invoiceLinesQuery(const InvoiceLinesFilter &filter);

} // namespace invoices::reports
