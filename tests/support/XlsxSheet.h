#pragma once
// Reads an .xlsx workbook back for tests: the cells of its first sheet, row
// by row, as text (shared and inline strings resolved, numbers as the file
// writes them).

#include <QList>
#include <QString>
#include <QStringList>

namespace testsupport {

struct XlsxCell {
    QString text;
    bool number = false; // written as a number (no string type)
};

// The rows of the first sheet; empty when the file cannot be read.
QList<QList<XlsxCell>> xlsxCells(const QString &path);
// The same, texts only.
QList<QStringList> xlsxRows(const QString &path);
// Whether the first sheet reads right to left.
bool xlsxRightToLeft(const QString &path);

} // namespace testsupport
