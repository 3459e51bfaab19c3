#pragma once
// The printed cheque request of the report name "DarkhastCheck", in the
// layout the report manager picks: `dsrDarkhastCheckSelf` on plain paper,
// `dsrDarkhastCheckSelf_` and `dsrDarkhastCheckSelf_G` the two cheque-issue
// forms (the second with the group's signature block). Each shows the
// request's number, date and serial, the amount in its currency, the
// supplier, the invoices and contracts it pays (or its purpose when it pays
// none) and the need date.

#include "platform/reporting/Layout.h"

namespace reports {
struct ReportContext;
}

namespace payments {

reporting::Layout dsrDarkhastCheckSelf(const reports::ReportContext &context);
reporting::Layout dsrDarkhastCheckSelf_(const reports::ReportContext &context);
reporting::Layout dsrDarkhastCheckSelf_G(const reports::ReportContext &context);

} // namespace payments
