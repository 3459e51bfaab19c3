#include "shell/GridToExcel.h"

#include "framework/mdlTemplate.h"
#include "platform/rowkit/Grid.h"
#include "platform/rowkit/Prompts.h"
#include "reports/FileSaved.h"
#include "shell/mdiMain.h"

#include <QApplication>

namespace GridToExcel {

bool Save(rowkit::Grid *grid, QWidget *screen)
{
    using namespace rowkit::Prompts;
    if (!grid)
        return false;
    const QString file = mdiMain::instance()
                             ? mdiMain::instance()->GetFileName_PJ(QStringLiteral("Excel Format (*.xlsx)|*.xlsx"),
                                                                   QStringLiteral(".xlsx"), false)
                             : saveFileName(QString(), QStringLiteral("Excel Format (*.xlsx)"), QString(), screen);
    if (file.isEmpty())
        return false;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool saved = grid->SaveGrid(file);
    QApplication::restoreOverrideCursor();
    if (saved)
        reports::TellFileSaved(file, QStringLiteral("EXCEL"), screen);
    else
        mdlTemplate::MsgBox(QStringLiteral("فايل ذخيره نشد") + u'\n' + file, Critical | MsgBoxRight | MsgBoxRtlReading,
                            QStringLiteral("خطا"));
    return saved;
}

} // namespace GridToExcel
