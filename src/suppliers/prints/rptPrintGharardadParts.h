#pragma once
// The one layout of the three printed price lists; the form decides the
// title, the stores line, the column set and the footer.

#include "suppliers/PriceListPrint.h"

#include "platform/reporting/Layout.h"

namespace reports {
struct ReportContext;
}

namespace suppliers::pricelistprint {

reporting::Layout layout(Form form, const reports::ReportContext &context);

} // namespace suppliers::pricelistprint
