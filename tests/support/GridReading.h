#pragma once
// Reading a view's grid in screen tests by column name, as the user sees it:
// a row made current by its key, the columns hidden among some, a column's
// caption and a data row's value. A column the grid lacks never passes for
// a hidden or empty one.

#include <QString>
#include <QStringList>
#include <QVariant>

class CXDataView;
namespace rowkit {
class Grid;
}

namespace testsupport {

// Makes the row of `key` current in `view` as a click on it does; false
// when the view does not list it.
bool selectRow(CXDataView *view, const QVariant &key);

// Of `columns`, those the grid hides, in the order given; a column the grid
// does not have is listed as "name?".
QStringList hiddenColumns(const rowkit::Grid *grid, const QStringList &columns);

// The heading of `column`; "name?" when the grid does not have it.
QString columnCaption(const rowkit::Grid *grid, const QString &column);

// The value of `column` in data row `row` (0 the first below the heading);
// invalid when the grid does not have the column.
QVariant cellValue(const rowkit::Grid *grid, int row, const QString &column);

} // namespace testsupport
