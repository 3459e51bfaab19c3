#pragma once
// The printed forms of requests from the warehouse, transfer and production
// requests. dsrDarkhastKala (every company but 23 and 2), dsrDarkhastKala_Co2
// (company 2, A4), dsrDarkhastEnteghal and dsrDarkhastTFA (24 x 28 cm) are
// one form: the request's number, date and status, its open rows numbered
// 1, 2, ... with the approved quantity, and the signers, remark and
// department below; the transfer form adds the source warehouse and the
// report parameters (pTitle, pSign, pCopies, pISONo), the production form
// the factory. dsrDarkhastKala_ (company 23) is the A4 request sheet with
// need dates, ship-to warehouse and dated signers.

#include "platform/reporting/Layout.h"

namespace reports {
struct ReportContext;
}

namespace warehouse_requests {

reporting::Layout dsrDarkhastKala(const reports::ReportContext &context);
reporting::Layout dsrDarkhastKala_Co2(const reports::ReportContext &context);
reporting::Layout dsrDarkhastKala_(const reports::ReportContext &context);
reporting::Layout dsrDarkhastEnteghal(const reports::ReportContext &context);
reporting::Layout dsrDarkhastTFA(const reports::ReportContext &context);

} // namespace warehouse_requests
