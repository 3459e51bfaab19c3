#pragma once
// The printed lists of the supplier reports: RptPaymankarKala, the goods of
// suppliers under one group per supplier (row numbers running on across the
// groups), and RptShenasnameh, the identity card of a supplier's goods. The
// report screens show them over their own query.

#include "db/ReportQuery.h"
#include "platform/reporting/Layout.h"
#include "reports/ReportRegistry.h"

class QWidget;
namespace reports {
class ReportWindow;
}

namespace suppliers {

reporting::Layout RptPaymankarKala(const reports::ReportContext &context);
reporting::Layout RptShenasnameh(const reports::ReportContext &context);

// Shows a layout over `query` on the main connection, maximised.
reports::ReportWindow *showSupplierReport(reporting::Layout layout, const db::ReportQuery &query, QWidget *parent);

// The context the supplier reports print with: the main connection and the user.
reports::ReportContext supplierReportContext();

} // namespace suppliers
