#pragma once
// The values stored with the formula cells of an old Excel workbook (.xls),
// which libfreexl reads as empty cells. The workbook's compound file is read
// here (its FAT, directory and the "Workbook" or "Book" stream, from the
// mini stream when small) and the FORMULA records of each worksheet give the
// value Excel stored with them: a number, a text (the STRING record that
// follows), a truth value, or an error ("#DIV/0!" and its kind), which reads
// as text and is no number.

#include "platform/office/WorkbookReader.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <optional>

namespace office {

class XlsFormulas {
public:
    // Reads the formula cells of every worksheet of the file; false when
    // its compound file or its workbook stream cannot be read.
    bool read(const QString &path);

    // The worksheets in the workbook's order.
    QStringList sheetNames() const { return m_names; }
    // The stored values of worksheet `index`, by (row, column) from 0.
    using Cells = QHash<QPair<int, int>, Cell>;
    const Cells &cells(int index) const;

private:
    QStringList m_names;
    QList<Cells> m_sheets;
};

} // namespace office
