#pragma once
// The printed order reports for contractors. Each starts alike: the
// company name ('ReportCompName', empty when unset), the page number, the
// user, today's date and the time.
//
// - dsrConsumeSefPey: material consumption by contractor and material, with
//   the contractor's stock of the material and of its group, and what stays
//   of each after the consumption;
// - rptTotalSefaresh: orders per contractor summed by goods;
// - dsrDifDarbBotri_ / dsrDifDarbBotriNoRef_: cap and bottle receipts
//   against their order lines (or the lines no receipt names), by contractor
//   and order, with the amounts summed per order and per contractor;
// - dsrSefareshResid2_: order lines against their receipts by contractor
//   and goods, the amounts summed per goods and per contractor;
// - dsrSefareshatRoz_: delivery-plan rows with the total quantity.

#include "platform/reporting/Layout.h"

namespace reports {
struct ReportContext;
}

namespace contractors {

reporting::Layout dsrConsumeSefPey(const reports::ReportContext &context);
reporting::Layout rptTotalSefaresh(const reports::ReportContext &context);
reporting::Layout dsrDifDarbBotri(const reports::ReportContext &context, bool unreferenced);
reporting::Layout dsrSefareshResid2(const reports::ReportContext &context);
reporting::Layout dsrSefareshatRoz(const reports::ReportContext &context);

} // namespace contractors
