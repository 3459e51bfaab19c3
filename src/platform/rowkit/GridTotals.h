#pragma once
// Group and sum rows of a grid.
//
// groupTotals walks a model's rows in their order and closes a group where
// the value of the group column changes (a group column below 0 makes every
// row one group); each group carries the exact sums (Decimal) of the sum
// columns. A cell that holds no number counts 0. A sum column may be
// counted by another column: a row adds to that sum only while its value
// there is not zero (a void document, listed, counts in no sum).
//
// A grid shows the sums as a sum row (Grid::SetSumRow): one row drawn
// between the column headers and the data rows, its cells under the grid's
// columns as they are moved, resized or hidden, and recomputed whenever the
// rows change. The sum row is not a data row: Rows(), the current row and
// the view's records do not count it.

#include "db/Decimal.h"

#include <QColor>
#include <QList>
#include <QString>
#include <QVariant>

class QAbstractItemModel;

namespace rowkit {

struct GroupTotal {
    QVariant group;   // the group column's value (invalid: one group of every row)
    int firstRow = 0; // model numbering
    int rowCount = 0;
    QList<Decimal> sums; // in the order of the sum columns
};

// Model columns; `role` is the role the values are read with. `countedBy`,
// beside `sumCols`, names each sum's counting column (below 0, or missing:
// every row counts).
QList<GroupTotal> groupTotals(const QAbstractItemModel &model, int groupCol, const QList<int> &sumCols, int role,
                              const QList<int> &countedBy = {});

// How a sum row looks: the caption in the row-header cell, the number
// picture of its sums ("#,#"), its colours and weight.
struct SumRowStyle {
    QString caption;
    QString format = QStringLiteral("#,#");
    QColor back, fore;
    bool bold = false;
    // Beside the summed columns, the grid column that counts each (below 0,
    // or missing: every row).
    QList<int> countedBy;
};

} // namespace rowkit
