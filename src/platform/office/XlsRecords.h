#pragma once
// What libfreexl does not give of an old Excel workbook (.xls). The
// workbook's compound file is read here (its FAT, directory and the
// "Workbook" or "Book" stream, from the mini stream when small) and the
// records of each worksheet give:
//  - the value stored with each formula cell, which libfreexl reads as
//    empty: a number (as its format shows it, CellFormats), a text (the
//    STRING record that follows), a truth value, or an error ("#DIV/0!" and
//    its kind), which reads as text and is no number;
//  - the truth values and errors of the cells that hold one (BOOLERR), as
//    the sheet shows them;
//  - the cells whose number shows as a percentage (libfreexl gives the
//    number alone; it shows dates as dates itself);
//  - the merged ranges.

#include "platform/office/WorkbookSource.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

namespace office {

class XlsRecords {
public:
    // Reads every worksheet of the file; false when its compound file or
    // its workbook stream cannot be read.
    bool read(const QString &path);

    // The worksheets in the workbook's order.
    QStringList sheetNames() const { return m_names; }

    using Place = QPair<int, int>; // (row, column) from 0
    struct Sheet {
        QHash<Place, Cell> cells; // formula cells and truth values and errors
        QSet<Place> percentages;  // number cells shown as percentages
        QList<CellRange> merged;
    };
    // Worksheet `index`; an empty one for an index out of range.
    const Sheet &sheet(int index) const;

private:
    QStringList m_names;
    QList<Sheet> m_sheets;
};

} // namespace office
