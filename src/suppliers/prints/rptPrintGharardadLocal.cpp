/*
 * Puts the local price list into the shared report registry during static initialisation: a
 * document with its query and a layout, both under the name PrintGharardadLocal. The layout comes
 * from the builder common to the printed price lists, called with the local form.
 */
#include "suppliers/prints/rptPrintGharardad.h"

#include "suppliers/prints/rptPrintGharardadParts.h"

#include "reports/ReportRegistry.h"

namespace suppliers {

QString printGharardadLocalSql()
{
    // Row numbers are counted from the rows as they arrive, so this order decides them.
    return QStringLiteral("SELECT * FROM vw_PrintGharardadLocal WHERE GharardadSn = ? ORDER BY GharardadHaSN");
}

reporting::Layout rptPrintGharardadLocal(const reports::ReportContext &context)
{
    return pricelistprint::layout(pricelistprint::Form::Local, context);
}

namespace {

const bool registered = [] {
    reports::ReportRegistry &registry = reports::ReportRegistry::instance();
    registry.addDocument({QStringLiteral("PrintGharardadLocal"), printGharardadLocalSql()});
    registry.addLayout({QStringLiteral("PrintGharardadLocal"),
                        std::nullopt,
                        std::nullopt,
                        {},
                        QStringLiteral("rptPrintGharardadLocal"),
                        rptPrintGharardadLocal,
                        0});
    return true;
}();

} // namespace

} // namespace suppliers
