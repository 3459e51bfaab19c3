#pragma once
// The "EXCEL" button of a screen's grid: asks the file name through the
// main window's save dialog, saves the grid as a workbook under the
// hourglass pointer and tells where it went. Nothing happens when the user
// cancels.

#include <QString>

class QWidget;
namespace rowkit {
class Grid;
}

namespace GridToExcel {

// True when the file was written.
bool Save(rowkit::Grid *grid, QWidget *screen);

// The steps of Save for a screen with its own messages: the workbook's name
// from the main window's save dialog (the program's own dialog when there
// is no main window), empty when cancelled; and the grid written under the
// hourglass, a failure shown ("فايل ذخيره نشد").
QString AskFileName(QWidget *screen);
bool Write(rowkit::Grid &grid, const QString &file);

} // namespace GridToExcel
