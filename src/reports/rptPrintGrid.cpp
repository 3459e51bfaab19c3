#include "reports/rptPrintGrid.h"

#include "reports/reportsetting.h"

namespace reports {

namespace {

reporting::PageSetup a4Landscape()
{
    reporting::PageSetup page;
    page.paperSize = reporting::PageSetup::A4;
    page.orientation = reporting::Orientation::Landscape;
    page.setMargins(720);
    return page;
}

} // namespace

rptPrintGrid::rptPrintGrid(QWidget *parent) : GridPrintWindow(GridTemplate::PrintGrid, a4Landscape(), parent)
{
    reportsetting::SetupReport(*this, 0);
}

} // namespace reports
