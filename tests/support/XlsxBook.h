#pragma once
// Writes an .xlsx workbook for tests, as a supplier's program would: shared
// strings, numbers, formulas with their stored values, blank cells; or from
// the XML of its parts, for what the writing library does not make.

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

// An .xlsx of one sheet, "Sheet1", written part by part from the XML given,
// as a program that writes the package itself does (formulas without their
// values, styles of its own).
struct XlsxXml {
    QString sheetData;   // the inside of <sheetData>: "<row r=\"1\"><c r=\"A1\">..."
    QString afterData;   // what follows it in the sheet: "<mergeCells ...>"
    QString calcPr;      // the workbook's calculation settings: "<calcPr fullCalcOnLoad=\"1\"/>"; "": none
    QString workbookPr;  // the workbook's properties: "<workbookPr date1904=\"1\"/>"; "": none
    QString styles;      // the inside of <styleSheet>; "": no styles part
    QStringList strings; // the shared strings, each a plain text
};
bool writeXlsxXml(const QString &path, const XlsxXml &xml);

} // namespace testsupport
