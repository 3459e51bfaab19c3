// dsrRFactorAvarez: an invoice's duties.

#include "invoices/prints/dsrRFactorChain.h"
#include "invoices/prints/dsrRFactorParts.h"

#include "reports/DrillDown.h"

namespace invoices::drilldown {

QString invoiceDutiesSql()
{
    // The one placeholder takes the invoice key, and the duties keep the order of their own key.
    return QStringLiteral("SELECT * FROM vw_Factors_Avarez_R02 WHERE FactorSN = ? ORDER BY AvarezeFactorSN");
}

reporting::Layout dsrRFactorAvarez(const reports::ReportContext &)
{
    // AvarezeFactorSN doubles as the row key: a record where it is null prints no duty row. No
    // link is set on this layout, so the chain ends here.
    return invoiceTable(QStringLiteral("dsrRFactorAvarez"), dutyColumns(), QStringLiteral("AvarezeFactorSN"),
                        {QStringLiteral("MablaghAvarez")});
}

namespace {

const bool registered = reports::ReportRegistry::instance().addDrillDown(
    {QStringLiteral("dsrRFactorAvarez"), dsrRFactorAvarez, invoiceDutiesSql(), QStringLiteral("عوارض فاكتور")});

} // namespace

} // namespace invoices::drilldown
