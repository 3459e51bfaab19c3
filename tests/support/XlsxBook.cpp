#include "support/XlsxBook.h"

#include "platform/office/OfficeLibraries.h"

namespace testsupport {

namespace {

void writeCell(lxw_worksheet *sheet, int r, int c, const QString &cell)
{
    if (cell.isEmpty())
        return;
    if (cell.startsWith(u'#'))
        office::xlsxwriter().worksheet_write_number(sheet, r, c, cell.mid(1).toDouble(), nullptr);
    else if (cell.startsWith(u'=') && cell.contains(u':'))
        office::xlsxwriter().worksheet_write_formula_num(sheet, r, c, cell.section(u':', 0, 0).toUtf8().constData(), nullptr,
                                    cell.section(u':', 1).toDouble());
    else
        office::xlsxwriter().worksheet_write_string(sheet, r, c, cell.toUtf8().constData(), nullptr);
}

} // namespace

bool writeXlsxBook(const QString &path, const QList<XlsxBookSheet> &sheets)
{
    if (!office::xlsxwriter().ok)
        return false;
    lxw_workbook *book = office::xlsxwriter().workbook_new(path.toUtf8().constData());
    if (!book)
        return false;
    for (const XlsxBookSheet &s : sheets) {
        lxw_worksheet *sheet = office::xlsxwriter().workbook_add_worksheet(book, s.name.toUtf8().constData());
        for (int r = 0; r < s.rows.size(); ++r) {
            const QStringList &row = s.rows.at(r);
            for (int c = 0; c < row.size(); ++c)
                writeCell(sheet, r, c, row.at(c));
        }
    }
    return office::xlsxwriter().workbook_close(book) == LXW_NO_ERROR;
}

bool writeXlsxCells(const QString &path, const QString &sheet, const QList<XlsxBookCell> &cells)
{
    if (!office::xlsxwriter().ok)
        return false;
    lxw_workbook *book = office::xlsxwriter().workbook_new(path.toUtf8().constData());
    if (!book)
        return false;
    lxw_worksheet *s = office::xlsxwriter().workbook_add_worksheet(book, sheet.toUtf8().constData());
    for (const XlsxBookCell &c : cells)
        writeCell(s, c.row, c.column, c.value);
    return office::xlsxwriter().workbook_close(book) == LXW_NO_ERROR;
}

} // namespace testsupport
