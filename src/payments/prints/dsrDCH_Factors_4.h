#pragma once
// "درخواست چك و فاكتورهاي مرتبط": a cheque request's invoices, each with
// its goods lines, and under each line the warehouse receipts it was taken
// from (kind, date, quantity, weight, warehouse and its kind) with their
// total quantity.

#include "db/Key.h"
#include "platform/reporting/Layout.h"

namespace reports {
class ReportWindow;
struct ReportContext;
} // namespace reports

namespace payments {

reporting::Layout dsrDCH_Factors_4(const reports::ReportContext &context);
reporting::Layout dsrDCHSubFactorDetail_4();
reporting::Layout dsrDCHSubFactorHaAsnad_4();

// The invoices print of the request, shown.
reports::ReportWindow *printInvoices(Key request);

} // namespace payments
