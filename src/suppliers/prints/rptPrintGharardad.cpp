/*
 * Registers the form of one price list as "PrintGharardad", pairing a query by list key with a
 * layout. The drawing itself is done by the shared pricelistprint::layout, told by Form::List
 * which form to make.
 */
#include "suppliers/prints/rptPrintGharardad.h"

#include "suppliers/prints/rptPrintGharardadParts.h"

#include "reports/ReportRegistry.h"

namespace suppliers {

QString printGharardadSql()
{
    // Sorting by GharardadHaSN keeps the goods rows in the same order at each printing.
    return QStringLiteral("SELECT * FROM vw_PrintGharardad WHERE GharardadSn = ? ORDER BY GharardadHaSN");
}

reporting::Layout rptPrintGharardad(const reports::ReportContext &context)
{
    return pricelistprint::layout(pricelistprint::Form::List, context);
}

namespace {

const bool registered = [] {
    reports::ReportRegistry &registry = reports::ReportRegistry::instance();
    registry.addDocument({QStringLiteral("PrintGharardad"), printGharardadSql()});
    registry.addLayout({QStringLiteral("PrintGharardad"),
                        std::nullopt,
                        std::nullopt,
                        {},
                        QStringLiteral("rptPrintGharardad"),
                        rptPrintGharardad,
                        0});
    return true;
}();

} // namespace

} // namespace suppliers
