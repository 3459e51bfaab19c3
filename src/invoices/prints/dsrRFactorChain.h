#pragma once
// The invoice drill-down reports: a supplier's invoices (dsrRFactor, opened
// from the supplier list), one invoice with its lines, duties and side
// costs (dsrRFactorHead), and an invoice's side costs (dsrRFactorHazineh)
// and duties (dsrRFactorAvarez). A click on a link opens the next one,
// modal over the report clicked, the link's key bound to its query:
//
//   dsrRPeymankar --supplier--> dsrRFactor --invoice number--> dsrRFactorHead
//   dsrRFactorHead: a line --> dsrRFactorHazineh, a side cost --> dsrRFactorAvarez
//   dsrRFactorHazineh: the invoice number --> dsrRFactorAvarez
//   the printed invoice's side costs --> dsrRFactorAvarez

#include "platform/reporting/Layout.h"

#include <QString>

namespace reports {
struct ReportContext;
}

namespace invoices::drilldown {

// The queries of the chain; each `?` takes the key the clicked link carries.
QString invoicesOfSupplierSql(); // supplier key, as issuer or as economic code's party
QString invoiceSql();            // invoice key
QString linesSql();              // invoice key
QString dutiesSql();
QString costsSql();
QString invoiceCostsSql();
QString invoiceDutiesSql();

reporting::Layout dsrRFactor(const reports::ReportContext &context);
reporting::Layout dsrRFactorHead(const reports::ReportContext &context);
reporting::Layout dsrSRFactorDetail();
reporting::Layout dsrSRFactorAvarez();
reporting::Layout dsrSRFactorHazineh();
reporting::Layout dsrRFactorHazineh(const reports::ReportContext &context);
reporting::Layout dsrRFactorAvarez(const reports::ReportContext &context);

// The supplier's name in the heading of dsrRFactor.
void setSupplierHeading(reporting::Layout &layout, const QString &name);

} // namespace invoices::drilldown
