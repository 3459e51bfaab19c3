#include "suppliers/prints/rptPrintGharardad.h"

#include "suppliers/prints/rptPrintGharardadParts.h"

#include "reports/ReportRegistry.h"

namespace suppliers {

reporting::Layout rptPrintGharardad2(const reports::ReportContext &context)
{
    return pricelistprint::layout(pricelistprint::Form::Approvals, context);
}

namespace {

// The report's rows come from its report screen's conditions, not from one
// document key: only the layout is registered.
const bool registered = reports::ReportRegistry::instance().addLayout({QStringLiteral("PrintGharardad2"),
                                                                       std::nullopt,
                                                                       std::nullopt,
                                                                       {},
                                                                       QStringLiteral("rptPrintGharardad2"),
                                                                       rptPrintGharardad2,
                                                                       0});

} // namespace

} // namespace suppliers
