// dsrRFactorHazineh: an invoice's side costs; a click on the invoice
// number opens its duties (dsrRFactorAvarez).

#include "invoices/prints/dsrRFactorChain.h"
#include "invoices/prints/dsrRFactorParts.h"

#include "reports/DrillDown.h"

namespace invoices::drilldown {

QString invoiceCostsSql()
{
    // FactorSN is the column invoiceTable groups by, so one key gives one invoice block with its
    // costs below.
    return QStringLiteral("SELECT * FROM vw_Factors_Hazineh_R02 WHERE FactorSN = ? ORDER BY HazinehFactorSN");
}

reporting::Layout dsrRFactorHazineh(const reports::ReportContext &)
{
    // The amount is read from MablaghChek here, and the sum list must name that same column,
    // because sumLine matches on the column read and not on the cell name.
    reporting::Layout layout =
        invoiceTable(QStringLiteral("dsrRFactorHazineh"), costColumns(QStringLiteral("MablaghChek")),
                     QStringLiteral("HazinehFactorSN"), {QStringLiteral("MablaghChek")});
    // txtFactorNo is the field invoiceFields places in the group header.
    layout.setLink(u"txtFactorNo", QStringLiteral("FactorSN"));
    layout.onLink = reports::opensDrillDown(QStringLiteral("dsrRFactorAvarez"));
    return layout;
}

namespace {

const bool registered = reports::ReportRegistry::instance().addDrillDown(
    {QStringLiteral("dsrRFactorHazineh"), dsrRFactorHazineh, invoiceCostsSql(), QStringLiteral("هزينه هاي فاكتور")});

} // namespace

} // namespace invoices::drilldown
