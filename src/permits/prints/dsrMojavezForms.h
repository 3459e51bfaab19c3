#pragma once
// The printed permits, 24 x 28 cm: dsrMojavezEnteghal (transfer) and
// dsrMojavezAmani (trust delivery). The permit's number, date and page, the
// request it follows, the warehouse that asks (or sends) and the one that
// delivers (or the receiving party), the status (black when approved, red
// otherwise), the rows numbered 1, 2, ... with their approved quantity, and
// the signers, remark and issuing department below.

#include "platform/reporting/Layout.h"

namespace reports {
struct ReportContext;
}

namespace permits {

reporting::Layout dsrMojavezEnteghal(const reports::ReportContext &context);
reporting::Layout dsrMojavezAmani(const reports::ReportContext &context);

} // namespace permits
