#pragma once
// The "EXCEL" button of a screen's grid: asks the file name through the
// main window's save dialog, saves the grid as a workbook under the
// hourglass pointer and tells where it went. Nothing happens when the user
// cancels.

class QWidget;
namespace rowkit {
class Grid;
}

namespace GridToExcel {

// True when the file was written.
bool Save(rowkit::Grid *grid, QWidget *screen);

} // namespace GridToExcel
