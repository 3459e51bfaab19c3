#pragma once
// The printed lists of reports 02, 03 and 21 over the rows of their queries
// (InvoiceListReports.h). Each page heads with the labels fyear and rptcap
// (set when the window is prepared), the user and, but on RPTFactorview,
// the time of printing; rows carry a running number.

#include "platform/reporting/Layout.h"

#include <QString>

namespace invoices::reports {

struct InvoiceListPrint {
    QString user;            // the user's name
    QString printed;         // "HH:MM - ##/##/##"
    bool allPlaces = true;   // every warehouse or store was asked for
    bool bySupplier = false; // RptFactors: totals per supplier
};

// Receipts against their invoices, grouped per warehouse.
reporting::Layout RptFactor(const InvoiceListPrint &print);
// Invoices with amounts, tax and settlement; those already on a cheque
// request in red; sums per page and, when asked, per supplier.
reporting::Layout RptFactors(const InvoiceListPrint &print);
// The stores' invoices grouped per store, with the sum of all.
reporting::Layout RPTFactorview(const InvoiceListPrint &print);

} // namespace invoices::reports
