#pragma once
// The inside of Grid, shared with its cell delegate. Not for screens.

#include "platform/rowkit/Grid.h"
#include "platform/rowkit/GridTable.h"

#include <QHash>
#include <QPointer>
#include <QTimer>

class QAbstractItemDelegate;
class QHeaderView;
class QStyleOptionViewItem;
class QStyledItemDelegate;

namespace rowkit {

struct CellStyle {
    QColor back, fore;
    QString fontName;
    int fontSize = 0;
    int bold = -1, italic = -1, underline = -1;
    int alignment = -1;
};

struct ColumnSettings {
    QString format;
    int dataType = 0;
    int alignment = -1;
    QColor fore; // the text colour of its cells that have none of their own
    QColor back; // the background of its cells that have none of their own
    QString comboList;
    bool merge = false;
    bool widthSet = false; // by the screen or the user: never sized to content
    int fitted = 0;        // the widest its content asked for since the rows were read
    bool sized = false;    // sized to its content since the rows were read
    bool text = false;     // its content sized is text (not numbers and dates)
};

inline quint64 cellKey(int row, int col)
{
    return (quint64(quint32(row)) << 32) | quint32(col);
}

struct Grid::Private {
    GridTable *own = nullptr;
    int fixedRows = 1;
    int fixedCols = 1;
    int frozenCols = 0;
    QString corner;
    QHash<int, ColumnSettings> columns; // by model column
    QHash<quint64, CellStyle> styles;   // by model row and column
    QHash<quint64, QString> texts;      // shown texts set on a view's cells
    QHash<quint64, QString> errors;     // typed texts that are not values, shown marked
    int ruleColumn = -1;                // model column the row colour rule reads
    Grid::RowColorRule rowColor;
    int mergeCells = 0;
    int mergeCompare = 0;
    int allowUserFreezing = 0;
    int allowUserResizing = 0;
    int explorerBar = 0;
    int selectionMode = 0;
    bool allowSelection = true;
    QColor frozenColor;
    int focusRect = 1;
    int autoSizeMode = 0;
    int editable = 0;
    bool tooltips = false;
    bool reverting = false;
    QPointer<QWidget> editor;
    QTimer *mergeTimer = nullptr;
    QTimer *fitTimer = nullptr; // sizes the columns to their content, once per burst of changes
    bool fitting = false;
    QMetaObject::Connection modelConnections[6];
    // The sum row: its grid columns, look, widget and sums (valid while not dirty).
    QList<int> sumCols;
    SumRowStyle sumStyle;
    QWidget *sumRow = nullptr;
    mutable QList<Decimal> sums;
    mutable bool sumsDirty = true;
    QMetaObject::Connection sumConnections[4];
};

// The grid's column headers, which keep the sum row's room below them
// (GridSumRow.cpp).
QHeaderView *makeColumnHeader(Grid *grid, const Grid::Private *d);
// The delegate that draws the grid's cells (formats, alignment, colours,
// fonts) and makes their editors (a view's data combo, the "..." pick
// editor, a list combo).
QStyledItemDelegate *makeGridDelegate(Grid *grid);
// The text a cell shows: a text set through SetTextMatrix, else the model's
// text in the column's number format; `numeric` tells whether the value is
// a number (drawn left to right; grouped and with its decimals when it is an
// amount).
QString cellDisplayText(const Grid::Private &d, const QModelIndex &index, bool *numeric);
// The option the grid's delegate paints a cell with (nothing when the grid
// was given another delegate).
void initCellOption(QAbstractItemDelegate *delegate, QStyleOptionViewItem *option, const QModelIndex &index);

} // namespace rowkit
