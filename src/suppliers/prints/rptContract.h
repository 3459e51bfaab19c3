#pragma once
// The one-page summary of a commercial contract: A4 portrait, the title, the
// preparation time and date and the store chain's name above; the supplier,
// the contract's terms with its type ticked ("قطعي", "اماني", "غرفه اي"),
// and the supplier's bank account; the user below. Printed by the report
// manager as "Contract" with the contract's key.

#include "platform/reporting/Layout.h"

namespace reports {
struct ReportContext;
}

namespace suppliers {

reporting::Layout rptContract(const reports::ReportContext &context);

} // namespace suppliers
