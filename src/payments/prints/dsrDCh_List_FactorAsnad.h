#pragma once
// "برگ درخواست چك و متعلقات": a cheque request's summary sheet, its head
// (number, date, amount, supplier, need date, cost type, status) over the
// list of its invoices with the amount asked of each and the list of its
// warehouse documents at their rial value, each list with its total.

#include "db/Key.h"
#include "platform/reporting/Layout.h"

namespace reports {
class ReportWindow;
struct ReportContext;
} // namespace reports

namespace payments {

reporting::Layout dsrDCh_List_FactorAsnad(const reports::ReportContext &context);
reporting::Layout dsrDCH_ListSubFactors();
reporting::Layout dsrDCH_ListSubAsnad();

// The summary of the request, shown.
reports::ReportWindow *printSummary(Key request);

} // namespace payments
