/*
 * Builds the grid printout on a landscape A4 sheet. The base window takes the sheet in its
 * constructor, and SetupReport then adds the shared tools.
 */
#include "reports/dsrGridPrint.h"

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

dsrGridPrint::dsrGridPrint(QWidget *parent) : GridPrintWindow(GridTemplate::GridPrint, a4Landscape(), parent)
{
    reportsetting::SetupReport(*this, 0);
}

} // namespace reports
