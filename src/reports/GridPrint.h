#pragma once
// Any grid as a printed list: the grid print templates and the generic
// printout of a data view build their layout here. The columns print in the
// grid's order from the right, as the grid shows them; hidden columns, the
// row-header column and columns whose key contains "HIDDEN" stay out. The
// columns are scaled to the paper's width; headers wrap between words,
// numbers and dates stay on one line.

#include "reports/GridSource.h"

#include "platform/reporting/Layout.h"

#include "db/RecordSet.h"

// Header text of the grid print templates; nothing in the system sets it.
extern QString gReportHeaderText;

namespace reports {

enum class GridTemplate {
    PrintGrid,    // rptPrintGrid: widths ColWidth + 50, gaps 144 twips
    GridPrint,    // dsrGridPrint: as PrintGrid, without PPYear and BarnameTitleSN
    FlexTemplate, // rptMSFlexTemplate: the grid's on-screen widths scaled to the paper
    Public        // rptPublic: as PrintGrid, captions repeated in every page header
};

// The grid columns a template prints, in order.
QList<int> printedColumns(const GridSource &grid, GridTemplate kind);

// A list read off a grid once: its printed columns and its rows' texts. It
// lays out again on any paper without the grid.
struct GridPrintList {
    struct Column {
        int col = 0;          // the grid's column
        double width = 0;     // as the grid shows it (twips)
        int alignment = 9;    // the grid's alignment of the column
        bool oneLine = false; // numbers and dates: never split over lines
        QString caption;      // the last caption row's text
    };
    GridTemplate kind = GridTemplate::PrintGrid;
    QList<Column> columns;
    double gridWidth = 0; // the grid control's width (twips)
    // A flag (1 for the grid's caption rows) then a text per column.
    db::RecordSet rows;
};

GridPrintList readGridPrint(const GridSource &grid, GridTemplate kind);

// The page a list prints on: an upright page turns landscape when the
// list's columns, numbers and header words whole, are wider than it.
reporting::PageSetup pageForList(const GridPrintList &list, reporting::PageSetup page);

// The list laid out on `page` as it is. The columns fill the print width:
// a narrow list widens, a wide one narrows first where its columns have
// room to spare, never below the width of a number or of a header's
// longest word (when even those do not fit, the type gets smaller).
//
// Labels of the page header that callers fill: "lblTitle" (the report's
// title), "lblCompany", "lblHeaderText", "lblDate", "lblTime"; the page
// footer has "txtPageNo" ("صفحه N از M") and "txtUser".
reporting::Layout layoutGridPrint(const GridPrintList &list, const reporting::PageSetup &page);

struct GridPrintJob {
    reporting::Layout layout;
    db::RecordSet rows;
};

// The grid read and laid out on `page`, turned by pageForList.
GridPrintJob makeGridPrint(const GridSource &grid, GridTemplate kind, const reporting::PageSetup &page);

// Today as "yyyy/mm/dd" and the time as "HH:mm", by the program's clock.
QString printedToday();
QString timeNow();

} // namespace reports
