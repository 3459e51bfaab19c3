#pragma once
// What the two kinds of workbook give the reader (WorkbookReader): the names
// of their sheets and, per sheet, the cells that hold a value and the merged
// ranges. Inside platform/office only.

#include "platform/office/WorkbookReader.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

namespace office {

// A rectangle of cells, its corners from 0.
struct CellRange {
    int firstRow = 0, lastRow = 0, firstColumn = 0, lastColumn = 0;
};

// The cells a sheet holds, as they are read (row and column from 0); the
// empty ones are not kept.
class SparseCells {
public:
    struct Entry {
        int row, column;
        Cell cell;
    };
    // False once the sheet holds more cells than it may.
    bool add(int row, int column, Cell cell);
    std::vector<Entry> &entries() { return m_entries; }
    // The sheet's merged ranges, each showing its first cell's value.
    QList<CellRange> merged;

private:
    std::vector<Entry> m_entries;
};

class Workbook::Source {
public:
    virtual ~Source() = default;
    virtual QStringList sheetNames() const = 0;
    // The cells of the sheet numbered `index` (in sheetNames()); false with
    // `error` when it cannot be read.
    virtual bool cells(int index, SparseCells &cells, QString &error) = 0;
};

// Opened from `path`; null with `error` when it cannot be read.
std::unique_ptr<Workbook::Source> openXlsx(const QString &path, QString &error);
std::unique_ptr<Workbook::Source> openXls(const QString &path, QString &error);

// The messages the sources share.
QString unreadableMessage();
QString tooManyCellsMessage();

} // namespace office
