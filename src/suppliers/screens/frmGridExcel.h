#pragma once
// The "EXCEL" button of the list screens: the view's grid, as it shows its
// columns and rows, saved as a workbook under a name the user picks through
// the main window's save dialog. The rows are read from the view's query as
// they are written, not loaded into the view.

class CXDataView;
class QString;
class QWidget;

namespace frmGridExcel {

// Writes the view's grid to `path`; false when the file could not be
// written.
bool SaveGrid(CXDataView *view, const QString &path);

// Asks the file name, saves under the hourglass pointer and tells where the
// file was saved. Nothing happens when the user cancels.
void Export(CXDataView *view, QWidget *screen);

} // namespace frmGridExcel
