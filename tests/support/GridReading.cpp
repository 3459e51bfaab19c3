/*
 * Looks up grid columns by name and makes a missing one visible in the result, so that a misspelt
 * name in a test cannot pass as a hidden column.
 */
#include "support/GridReading.h"

#include "framework/CXDataView.h"
#include "platform/rowkit/Grid.h"

namespace testsupport {

bool selectRow(CXDataView *view, const QVariant &key)
{
    const int row = view->GetKeyRow(key);
    if (row < 0)
        return false;
    view->Grid()->SetRow(row);
    return true;
}

QStringList hiddenColumns(const rowkit::Grid *grid, const QStringList &columns)
{
    QStringList hidden;
    for (const QString &c : columns) {
        const int col = grid->ColIndex(c);
        // The question mark keeps a missing column apart from a hidden one, so a comparison with
        // the expected names fails.
        if (col < 0)
            hidden << c + u'?';
        else if (grid->ColHidden(col))
            hidden << c;
    }
    return hidden;
}

QString columnCaption(const rowkit::Grid *grid, const QString &column)
{
    const int col = grid->ColIndex(column);
    return col < 0 ? column + u'?' : grid->TextMatrix(0, col);
}

QVariant cellValue(const rowkit::Grid *grid, int row, const QString &column)
{
    const int col = grid->ColIndex(column);
    // Data rows count from 0 below the heading, so the number is translated to the grid's own row
    // first.
    return col < 0 ? QVariant() : grid->ValueMatrix(grid->gridRowOf(row), col);
}

} // namespace testsupport
