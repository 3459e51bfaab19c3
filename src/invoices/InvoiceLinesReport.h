#pragma once
// Report 12, the lines of the unit's final invoices: one row per line, or
// per operation of a purchase line kept in operations mode 2, with the
// invoice's header data, either of the invoices paid through the
// petty-cash holder (families 1 and 2) or of the purchase invoices. The last
// column, DCHNos, names what paid the invoice: the order numbers of a
// purchase invoice's cheque requests, the settlement numbers of a family 1
// invoice, nothing for family 2.

#include "db/Key.h"
#include "db/ReportQuery.h"
#include "db/ServerInfo.h"

#include <QString>
#include <QVariantList>

namespace invoices::reports {

struct InvoiceLinesFilter {
    Key unit;
    QString fromDate, toDate;                     // invoice dates, eight digits
    QVariantList types{};                         // invoice types; none: every type
    QString fromGoodsCode{}, toGoodsCode{};       // goods codes, compared as numbers; empty: open
    QString fromSupplierName{}, toSupplierName{}; // supplier names, compared as text
    bool pettyCash = false;                       // families 1 and 2; otherwise purchase invoices
};

db::ReportQuery invoiceLinesQuery(db::Engine engine, const InvoiceLinesFilter &filter);

// On PostgreSQL what paid each invoice comes from two joined tables, dc and
// ds (their Numbers), made for the invoices of the unit and dates (six
// values, before the conditions' own): this text. Elsewhere the report looks
// the numbers up per line.
QString paidThroughJoinsSql();

} // namespace invoices::reports
