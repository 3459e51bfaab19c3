#pragma once
// The grid of data views and viewers, and of screens that draw their own
// table (mdlTemplate::MakeGrid): a right-to-left QTableView with the members
// the screens use, in the numbering the screens' arithmetic relies on:
//
//  - Grid rows include the fixed header row: with FixedRows 1 (the default)
//    grid row 0 is the header and data row r of the model is grid row r + 1.
//    A view edited in the grid ends with one empty entry line, so it holds a
//    record only when Rows() > FixedRows() + 1.
//  - Grid columns include one fixed column: with FixedCols 1 (the default)
//    grid column 0 is the row-header column and model column c is grid
//    column c + 1. FormatString's first caption belongs to that column.
//  - Each model column has a key (ColKey); the key is also kept in the model
//    header's Qt::UserRole, where the column chooser reads it.
//  - ColWidth and RowHeight are in twips (15 to a pixel), as grid printing and
//    export compute with them.
//  - On a view's grid SetTextMatrix changes only what a data cell shows; a
//    screen writes values through the view (FieldValue, Field::SetValue).
//
// The grid either shows a view's model (incrementally loaded) or its own
// table, which Rows/Cols/TextMatrix/AddItem size and fill. Rows() of a
// view's grid loads the rows still waiting, so a screen walking every row sees
// every row; LoadedRows() counts only what has been loaded.
//
// Numbers: a cell holding an amount (a decimal value) shows it grouped by
// thousands with its significant decimals ("1,234,567.25", "0.5", "0"), or
// in its column's picture (ColFormat) when one is set; whole numbers, keys
// and text (codes) show plain. Numbers are drawn as left-to-right runs,
// aligned right like text. An editor starts from the plain value.
//
// Column widths: a column whose width the screen (SetColWidth) or the user
// has not set is sized to its header and the loaded rows of one screenful,
// at most about fifty characters wide; the width left over goes to the
// widest text column. This is done again when the rows are read again, a
// column is shown or hidden, or the grid is resized.
//
// Tab and Shift+Tab move over visible columns only; in a grid that is edited
// (Editable) they also pass over the cells that cannot be edited.
//
// Pick-button cell: a column whose ColComboList is "..." shows a "..." button
// in the cell while it is edited; pressing it raises PickButtonClick.
// PickBeforeEdit is raised before any cell edit starts; setting cancel
// refuses the edit.

#include "platform/rowkit/GridTotals.h"

#include <QColor>
#include <QStyleOptionViewItem>
#include <QTableView>
#include <QVariant>
#include <functional>
#include <memory>

namespace rowkit {

// ColDataType values the screens use.
enum GridDataType : int {
    dtEmpty = 0,
    dtLong = 3,
    dtDouble = 5,
    dtDate = 7,
    dtString = 8,
    dtBoolean = 11, // drawn as check boxes
    dtDecimal = 14,
};

// ColAlignment / cpAlignment values. "Left" and "right" are those of the
// screen, whatever the layout direction.
enum GridAlignment : int {
    alLeftTop = 0,
    alLeftCenter = 1,
    alLeftBottom = 2,
    alCenterTop = 3,
    alCenterCenter = 4,
    alCenterBottom = 5,
    alRightTop = 6,
    alRightCenter = 7,
    alRightBottom = 8,
    alGeneral = 9, // right, numbers as left-to-right runs
};

// Cell properties for Cell()/SetCell() over a range.
enum CellProperty : int {
    cpText = 0,
    cpAlignment = 2,
    cpBackColor = 6,
    cpForeColor = 7,
    cpFontName = 11,
    cpFontSize = 12,
    cpFontBold = 13,
    cpFontItalic = 14,
    cpFontUnderline = 15,
};

enum GridSelectionMode : int { smFree = 0, smByRow = 1, smByColumn = 2, smListBox = 3 };
// ExplorerBar bits: 1 sort by clicking a header, 2 move columns by dragging
// headers, 4 show the sort sign (5 and 7 are the usual values).
enum GridExplorerBar : int { ebNone = 0, ebSort = 1, ebMove = 2, ebSortShow = 5, ebSortShowMove = 7 };
enum GridEditable : int { edNone = 0, edKeyboard = 1, edKeyboardMouse = 2 };
// MergeCells values.
enum GridMergeCells : int { mcNever = 0, mcFree = 1, mcRestrictRows = 2, mcRestrictColumns = 3, mcRestrictAll = 4 };

class Grid : public QTableView {
    Q_OBJECT
public:
    explicit Grid(QWidget *parent = nullptr);
    ~Grid() override;

    using QTableView::edit;
    // Shows a view's model (nullptr: the grid's own table again).
    void setModel(QAbstractItemModel *model) override;

    // ---- size and position (grid numbering, see above) ----
    int Rows() const;
    void SetRows(int rows); // own table only
    int LoadedRows() const;
    int Cols() const;
    void SetCols(int cols); // own table only
    int FixedRows() const;
    void SetFixedRows(int rows); // 0 or 1
    int FixedCols() const;
    void SetFixedCols(int cols); // 0 or 1
    int Row() const;             // current row; -1 when none
    void SetRow(int row);
    int Col() const;
    void SetCol(int col);
    int FrozenCols() const;
    void SetFrozenCols(int cols);

    // ---- cells ----
    QString TextMatrix(int row, int col) const;
    void SetTextMatrix(int row, int col, const QString &text);
    // The text a data cell shows, in its column's number format.
    QString TextDisplay(int row, int col) const;
    // The value behind a cell (the model's value, not its display text).
    QVariant ValueMatrix(int row, int col) const;
    // How a data cell is painted: its shown text, alignment, reading
    // direction, colours and font.
    QStyleOptionViewItem CellStyleOption(int row, int col) const;
    QVariant Cell(int property, int row, int col) const;
    void SetCell(int property, int row1, int col1, int row2, int col2, const QVariant &value);
    // Removes every colour and font set through SetCell.
    void ClearCellStyles();
    // Colours whole rows by the value of one column, as each row is painted:
    // the cost is per row shown, whatever the number of rows loaded. A colour
    // set on a cell through SetCell wins; Cell(cpBackColor) reports the
    // rule's colour for cells without one (printing and export read it). An
    // empty rule removes it.
    using RowColorRule = std::function<QColor(const QVariant &value)>;
    void SetRowColorRule(int col, RowColorRule rule);
    QColor RowRuleColor(int modelRow) const; // invalid when no rule colours the row
    // A cell whose typed text is not a value of its column: the text stays
    // shown on a red background until it is cleared (model numbering).
    void SetCellError(int modelRow, int modelCol, const QString &typed);
    void ClearCellError(int modelRow, int modelCol);
    void ClearCellErrors();
    bool HasCellError(int modelRow, int modelCol) const;

    // ---- columns ----
    QString ColKey(int col) const;
    void SetColKey(int col, const QString &key);
    int ColIndex(const QString &key) const; // without regard to case; -1 when none
    bool ColHidden(int col) const;
    void SetColHidden(int col, bool hidden);
    int ColWidth(int col) const;
    void SetColWidth(int col, int width);
    QString ColFormat(int col) const; // number picture such as "#,#" (NumberFormat)
    void SetColFormat(int col, const QString &format);
    int ColDataType(int col) const;
    void SetColDataType(int col, int type);
    int ColAlignment(int col) const;
    void SetColAlignment(int col, int alignment);
    // The text colour of a column's cells, as a cell's own (cpForeColor)
    // gives it, for every row however many are read.
    QColor ColForeColor(int col) const;
    void SetColForeColor(int col, const QColor &colour);
    // The background of a column's cells the same way: a colour set on a
    // cell through SetCell wins, and the column's wins over a row rule's.
    QColor ColBackColor(int col) const;
    void SetColBackColor(int col, const QColor &colour);
    QString ColComboList(int col) const;
    void SetColComboList(int col, const QString &list);
    // Captions of all columns separated by "|" (or tabs), starting with the
    // fixed column; a caption may start with "<", "^" or ">" for left, centre
    // or right alignment. On the grid's own table it also sets Cols.
    QString FormatString() const;
    void SetFormatString(const QString &captions);

    // First grid row from startRow (FixedRows when -1) whose cell in `col`
    // (any visible column when -1) shows `text`; -1 when none. Loads waiting
    // rows as it searches.
    int FindRow(const QString &text, int startRow = -1, int col = -1, bool caseSensitive = false,
                bool fullMatch = true) const;

    // ---- look and behaviour ----
    bool MergeCol(int col) const;
    void SetMergeCol(int col, bool merge);
    int MergeCells() const;
    void SetMergeCells(int mode);
    int MergeCompare() const;
    void SetMergeCompare(int mode);
    bool WordWrap() const;
    void SetWordWrap(bool wrap);
    int RowHeight(int row) const;
    void SetRowHeight(int row, int height);
    bool RowHidden(int row) const;
    void SetRowHidden(int row, bool hidden);
    bool AllowSelection() const;
    void SetAllowSelection(bool allow);
    int AllowUserFreezing() const;
    void SetAllowUserFreezing(int mode);
    int AllowUserResizing() const;
    void SetAllowUserResizing(int mode);
    int ExplorerBar() const;
    void SetExplorerBar(int mode);
    int SelectionMode() const;
    void SetSelectionMode(int mode);
    QColor BackColorFrozen() const;
    void SetBackColorFrozen(const QColor &color);
    int FocusRect() const;
    void SetFocusRect(int mode);
    int AutoSizeMode() const;
    void SetAutoSizeMode(int mode);
    // Sizes columns firstCol..lastCol (grid numbering; -1 = last) to their
    // contents now (also those with a width set), as described above.
    void AutoSize(int firstCol, int lastCol = -1);
    int Editable() const;
    void SetEditable(int mode);
    // Shows a cell's text as its tooltip.
    bool CellTextInTooltip() const;
    void SetCellTextInTooltip(bool on);

    // ---- sum row (GridTotals.h) ----
    // The sums of the grid columns `cols` over every data row, in a row
    // between the headers and the data; an empty list removes it.
    void SetSumRow(const QList<int> &cols, const SumRowStyle &style);
    bool HasSumRow() const;
    // The sum under a grid column and the text the row shows there (zero and
    // "" under a column not summed).
    Decimal SumRowValue(int col) const;
    QString SumRowText(int col) const;

    // ---- the grid's own table ----
    void Clear(); // empties every data cell
    void AddItem(const QString &tabSeparated, int row = -1);
    void RemoveItem(int row);

    // Writes the grid to a file; the export layer installs the writer
    // (setSaveGridHandler). False when none is installed or it fails.
    bool SaveGrid(const QString &fileName, int format = 0);
    using SaveGridHandler = std::function<bool(Grid &grid, const QString &fileName, int format)>;
    static void setSaveGridHandler(SaveGridHandler handler);

    // ---- for the view that owns the grid ----
    // Asked before the current row moves from one data row to another (model
    // numbering); false keeps the current row.
    std::function<bool(int fromModelRow, int toModelRow)> rowChangeGuard;
    // Asked before a cell edit starts (model numbering), after PickBeforeEdit;
    // false refuses the edit.
    std::function<bool(int modelRow, int modelCol)> editGuard;
    // An editor the view supplies for a column (its data combo); the grid
    // borrows it while the cell is edited and gives it back afterwards.
    std::function<QWidget *(int modelCol)> persistentEditor;
    // Called with each cell editor the grid makes (a view limits a text
    // editor to its column's length).
    std::function<void(QWidget *editor, int modelCol)> prepareEditor;
    // Called when Escape is pressed outside a cell editor.
    std::function<void()> escapePressed;
    int modelRowOf(int gridRow) const { return gridRow - FixedRows(); }
    int gridRowOf(int modelRow) const { return modelRow + FixedRows(); }
    int modelColOf(int gridCol) const { return gridCol - FixedCols(); }
    int gridColOf(int modelCol) const { return modelCol + FixedCols(); }
    // Loads every waiting row of the model.
    void fetchAll() const;
    // Ends an open cell edit, keeping (commitEdit) or dropping what was typed.
    void commitEdit();
    void cancelEdit();
    // The open cell editor; nullptr when no cell is being edited.
    QWidget *activeEditor() const;

signals:
    void PickBeforeEdit(int row, int col, bool &cancel);
    void PickButtonClick(int row, int col);
    // The current cell changed (grid numbering).
    void RowColChange(int row, int col);
    void DblClick(int row, int col);

protected:
    bool edit(const QModelIndex &index, EditTrigger trigger, QEvent *event) override;
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;
    void keyPressEvent(QKeyEvent *event) override;
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
    void resizeEvent(QResizeEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    bool viewportEvent(QEvent *event) override;
    void updateGeometries() override;

public:
    struct Private; // the library's own parts (GridPrivate.h)

private:
    // Sizes the model columns first..last to their content; `all` also those
    // with a width set. The spare width goes to the widest text column sized.
    void fitColumns(int first, int last, bool all);
    // Rows first..last read after the sizing: the columns sized to their
    // content widen for them while the grid has room to spare.
    void widenForRows(int first, int last);
    // The viewport's width less the widths the columns need.
    int spareWidth() const;
    // The width a cell asks for; `text` (when given and false) becomes
    // whether it holds text rather than a number or a date.
    int cellWidth(int row, int column, bool *text) const;
    // Follows the model shown with the sum row (GridSumRow.cpp).
    void hookSumRow();
    std::unique_ptr<Private> d;
    friend class GridDelegate;
};

} // namespace rowkit
