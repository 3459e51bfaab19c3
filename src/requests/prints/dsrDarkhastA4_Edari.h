#pragma once
// The administrative purchase-request form (units 2.101 and 19.101): A4
// landscape with the form number, the request's rows (goods group, goods,
// unit, quantity, remarks) and a footer with the description, the
// requesting and ordering units, the copies to fill in by hand, the drafter
// and the print date.

#include "platform/reporting/Layout.h"

namespace reports {
struct ReportContext;
}

namespace requests {

reporting::Layout dsrDarkhastA4_Edari(const reports::ReportContext &context);

} // namespace requests
