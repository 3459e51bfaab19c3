/*
 * Saves a grid as a workbook in a chain of steps: ask for the name, write the file, tell the user.
 * A missing grid, an empty name or a failed write ends the chain with false, so the closing
 * message appears only for a file that was written.
 */
#include "shell/GridToExcel.h"

#include "framework/mdlTemplate.h"
#include "platform/rowkit/Grid.h"
#include "platform/rowkit/Prompts.h"
#include "reports/ExportName.h"
#include "reports/FileSaved.h"
#include "shell/mdiMain.h"

#include <QApplication>

namespace GridToExcel {

// Without a main window the name offered is made from the screen's title, or from an empty title
// when there is no screen.
QString AskFileName(QWidget *screen)
{
    return mdiMain::instance()
        ? mdiMain::instance()->GetFileName_PJ(QStringLiteral("Excel Format (*.xlsx)|*.xlsx"), QStringLiteral(".xlsx"),
                                              false)
        : rowkit::Prompts::saveFileName(
            QString(), QStringLiteral("Excel Format (*.xlsx)"),
            reports::ExportName(screen ? screen->windowTitle() : QString(), QStringLiteral(".xlsx")), screen);
}

bool Write(rowkit::Grid &grid, const QString &file)
{
    using namespace rowkit::Prompts;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool saved = grid.SaveGrid(file);
    // Restored before the failure message, so that box does not open under the hourglass. Each
    // override cursor set needs one restore.
    QApplication::restoreOverrideCursor();
    if (!saved)
        mdlTemplate::MsgBox(QStringLiteral("فايل ذخيره نشد") + u'\n' + file, Critical | MsgBoxRight | MsgBoxRtlReading,
                            QStringLiteral("خطا"));
    return saved;
}

bool Save(rowkit::Grid *grid, QWidget *screen)
{
    if (!grid)
        return false;
    const QString file = AskFileName(screen);
    if (file.isEmpty() || !Write(*grid, file))
        return false;
    reports::TellFileSaved(file, QStringLiteral("EXCEL"), screen);
    return true;
}

} // namespace GridToExcel
