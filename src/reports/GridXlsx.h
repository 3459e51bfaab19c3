#pragma once
// A grid written as an .xlsx workbook, row after row, so memory stays flat
// however long the grid is. Hidden columns and the row-header column stay
// out; numeric columns are written as numbers, the rest as right-to-left
// text.

#include "reports/GridSource.h"

#include <QString>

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

} // namespace reports
