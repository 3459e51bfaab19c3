#pragma once
// Any grid as a printed list: the grid print templates and the generic
// printout of a data view build their layout here. The columns print in the
// grid's order from the right, as the grid shows them; hidden columns, the
// row-header column and columns whose key contains "HIDDEN" stay out. A
// list wider than the paper is scaled down to fit.

#include "reports/GridSource.h"

#include "platform/reporting/Layout.h"

#include "db/RecordSet.h"

// Header text of the grid print templates; nothing in the system sets it.
extern QString gReportHeaderText;

namespace reports {

enum class GridTemplate {
    PrintGrid,     // rptPrintGrid: widths ColWidth + 50, gaps 144 twips
    GridPrint,     // dsrGridPrint: as PrintGrid, without PPYear and BarnameTitleSN
    FlexTemplate,  // rptMSFlexTemplate: the grid's on-screen widths scaled to the paper
    Public         // rptPublic: as PrintGrid, captions repeated in every page header
};

// The grid columns a template prints, in order.
QList<int> printedColumns(const GridSource &grid, GridTemplate kind);

struct GridPrintJob {
    reporting::Layout layout;
    db::RecordSet rows;
};

// Labels of the page header that callers fill: "lblTitle" (the report's
// title), "lblHeaderText", "lblDate", "lblTime"; the page footer has
// "txtPageNo" and "txtUser".
GridPrintJob makeGridPrint(const GridSource &grid, GridTemplate kind, const reporting::PageSetup &page);

// Today as "yy/mm/dd" and the time as "HH:mm", by the program's clock.
QString shortToday();
QString timeNow();

} // namespace reports
