#pragma once
// The standard purchase request (units 1.101 and 1.102): A4 landscape with
// the request's header, its rows with goods code, need dates and ship-to
// warehouse, and the drafter, confirmer and approver with their dates.

#include "platform/reporting/Layout.h"

namespace reports {
struct ReportContext;
}

namespace requests {

reporting::Layout dsrDarkhastA4_(const reports::ReportContext &context);
// The same sheet under another layout name (the company-23 request from
// the warehouse prints it with its own title).
reporting::Layout darkhastA4Sheet(const reports::ReportContext &context, const QString &name);

} // namespace requests
