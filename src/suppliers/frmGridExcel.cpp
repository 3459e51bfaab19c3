/*
 * Saves the on-screen grid of a data view as an .xlsx workbook. Export asks the main window for a
 * path, hands view and path to SaveGrid, and turns its result into a success or failure message.
 * SaveGrid writes one sheet: captions in row 0, then the view's rows as text.
 */
#include "suppliers/frmGridExcel.h"

#include "framework/CXDataView.h"
#include "framework/mdlTemplate.h"
#include "platform/office/XlsxWriter.h"
#include "platform/rowkit/Prompts.h"
#include "shell/mdiMain.h"

#include <QApplication>

namespace frmGridExcel {

bool SaveGrid(CXDataView *view, const QString &path)
{
    office::XlsxWriter book(path);
    if (!book.isOpen() || !book.addSheet())
        return false;
    const int header = book.style({.bold = true, .border = true});
    // These are borrowed pointers to the view's own fields, collected once so captions and cells
    // share the same column order.
    QList<const rowkit::Field *> columns;
    for (const auto &f : view->Fields())
        if (f->InGrid())
            columns << f.get();
    for (int c = 0; c < columns.size(); ++c)
        book.writeText(0, c, columns[c]->Caption(), header);
    const int rows = view->DataRows();
    // Row 0 holds the captions, so data row 0 lands in sheet row 1.
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns.size(); ++c)
            book.writeText(r + 1, c, view->FieldText(columns[c]->FieldName(), r));
    return book.close();
}

void Export(CXDataView *view, QWidget *screen)
{
    Q_UNUSED(screen);
    mdiMain *main = mdiMain::instance();
    if (!main)
        return;
    // The workbook is written in the .xlsx format.
    const QString path = main->GetFileName_PJ(QStringLiteral("Excel Format (*.xlsx)|*.xlsx"), QStringLiteral(".xlsx"), false);
    if (path.isEmpty())
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool saved = SaveGrid(view, path);
    // Qt stacks override cursors; this pops the one set above before the message box opens.
    QApplication::restoreOverrideCursor();
    using namespace rowkit::Prompts;
    if (saved)
        mdlTemplate::MsgBox(QStringLiteral("فايل ذخيره شد"), Information | MsgBoxRight | MsgBoxRtlReading,
                            QStringLiteral("EXCEL"));
    else
        mdlTemplate::MsgBox(QStringLiteral("فايل ذخيره نشد"), Critical | MsgBoxRight | MsgBoxRtlReading,
                            QStringLiteral("EXCEL"));
}

} // namespace frmGridExcel
