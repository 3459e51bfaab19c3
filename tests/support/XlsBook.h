#pragma once
// Writes an old-format Excel workbook (.xls, BIFF8 in a compound file) for
// tests, as Excel saves one: shared strings, numbers, truth values and error
// cells, numbers shown as percentages, merged ranges.

#include <QList>
#include <QString>
#include <QStringList>

namespace testsupport {

struct XlsBookSheet {
    QString name;
    // Rows of cells: "" blank, "#12.5" a number, "%0.05" a number shown as
    // "5%", "%%0.125" one shown as "12.50%", "!TRUE" / "!FALSE" a truth
    // value, "!#DIV/0!" (or another error's text) an error, anything else
    // text.
    QList<QStringList> rows;
    // Merged ranges in A1 notation: "B2:B4".
    QStringList merged;
};

// False when the file cannot be written (or the sheets need more than 64 KB).
bool writeXlsBook(const QString &path, const QList<XlsBookSheet> &sheets);

} // namespace testsupport
