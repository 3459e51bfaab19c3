#pragma once
// The "EXCEL" button of the list screens: the view's grid columns and rows
// saved as a workbook under a name the user picks through the main window's
// save dialog.

class CXDataView;
class QString;
class QWidget;

namespace frmGridExcel {

// Writes the grid fields of the view's rows to `path`; false when the file
// could not be written.
bool SaveGrid(CXDataView *view, const QString &path);

// Asks the file name, saves under the hourglass pointer and reports
// "فايل ذخيره شد". Nothing happens when the user cancels.
void Export(CXDataView *view, QWidget *screen);

} // namespace frmGridExcel
