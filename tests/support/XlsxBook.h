#pragma once
// Writes an .xlsx workbook for tests, as a supplier's program would: shared
// strings, numbers, formulas with their stored values, blank cells.

#include <QList>
#include <QString>
#include <QStringList>

namespace testsupport {

struct XlsxBookSheet {
    QString name;
    // Rows of cells: "" blank, "#12.5" a number, "=1000+250.5:1250.5" a
    // formula with its stored value, anything else text.
    QList<QStringList> rows;
};

bool writeXlsxBook(const QString &path, const QList<XlsxBookSheet> &sheets);

// One cell at a place of its own (row and column from 0, as far as XFD1048576),
// written as writeXlsxBook writes cells.
struct XlsxBookCell {
    int row, column;
    QString value;
};
bool writeXlsxCells(const QString &path, const QString &sheet, const QList<XlsxBookCell> &cells);

} // namespace testsupport
