#pragma once
// A grid written as an .xlsx workbook, row after row, so memory stays flat
// however long the grid is. Hidden columns and the row-header column stay
// out; numeric columns are written as numbers, the rest as right-to-left
// text.

#include "reports/GridSource.h"

#include <QString>

namespace rowkit {
class Grid;
}

namespace reports {

struct GridXlsxOptions {
    QString sheetName;
    // The first grid row written (0: the caption rows too).
    int firstRow = 0;
    // Where grid row `firstRow`, first column lands in the sheet (0-based).
    int sheetRow = 0;
    int sheetColumn = 0;
    // Captions bold on a shaded background, every cell framed, columns as
    // wide as their longest text.
    bool tableFormat = false;
};

bool WriteGridXlsx(const GridSource &grid, const QString &path, const GridXlsxOptions &options = {},
                   QString *error = nullptr);

// A grid control written as a workbook with its caption row. A data view's
// grid does not load its waiting rows for it: the rows are read from the
// view's query as they are written (rowkit::ViewRows), the cells as the grid
// shows them. Any other grid is written from its cells. A workbook that
// cannot be finished is removed.
bool ExportGridXlsx(const rowkit::Grid &grid, const QString &path, QString *error = nullptr);

} // namespace reports
