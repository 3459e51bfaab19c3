/*
 * Opens a grid printout on upright A4 with margins of 720, leaving the layout to GridPrintWindow
 * and the window's dressing to SetupReport.
 */
#include "reports/rptMSFlexTemplate.h"

#include "reports/reportsetting.h"

namespace reports {

namespace {

reporting::PageSetup portrait()
{
    reporting::PageSetup page;
    page.paperSize = reporting::PageSetup::A4;
    page.setMargins(720);
    return page;
}

} // namespace

rptMSFlexTemplate::rptMSFlexTemplate(QWidget *parent) : GridPrintWindow(GridTemplate::FlexTemplate, portrait(), parent)
{
    reportsetting::SetupReport(*this, 1);
}

} // namespace reports
