/*
 * Saves a view's grid as an .xlsx workbook and tells the user how it went. Export gets the path
 * from the main window, hands it to SaveGrid and turns the returned bool into the file-saved
 * notice or a critical message.
 */
#include "suppliers/screens/frmGridExcel.h"

#include "framework/CXDataView.h"
#include "framework/mdlTemplate.h"
#include "platform/rowkit/Prompts.h"
#include "reports/FileSaved.h"
#include "reports/GridXlsx.h"
#include "shell/mdiMain.h"

#include <QApplication>

namespace frmGridExcel {

bool SaveGrid(CXDataView *view, const QString &path)
{
    // A null view or a view without a grid gives false, so Export reports it like a failed write.
    return view && view->Grid() && reports::ExportGridXlsx(*view->Grid(), path);
}

void Export(CXDataView *view, QWidget *screen)
{
    mdiMain *main = mdiMain::instance();
    if (!main)
        return;
    // The workbook is written in the .xlsx format.
    const QString path =
        main->GetFileName_PJ(QStringLiteral("Excel Format (*.xlsx)|*.xlsx"), QStringLiteral(".xlsx"), false);
    if (path.isEmpty())
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool saved = SaveGrid(view, path);
    // Restored before either message, so the user does not answer it under the hourglass.
    QApplication::restoreOverrideCursor();
    using namespace rowkit::Prompts;
    if (saved)
        reports::TellFileSaved(path, QStringLiteral("EXCEL"), screen);
    else
        mdlTemplate::MsgBox(QStringLiteral("فايل ذخيره نشد"), Critical | MsgBoxRight | MsgBoxRtlReading,
                            QStringLiteral("EXCEL"));
}

} // namespace frmGridExcel
