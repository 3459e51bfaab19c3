/*
 * Lays a second numbering over a Qt table view, in which the fixed header row and column are
 * counted first, and turns those grid numbers into model indexes before it touches the model.
 * Settings live in the shared private data: by model column for formats and widths, by cell key
 * for styles, overlaid texts and errors. setModel() ties a model's signals to two zero-delay
 * timers, one that merges cells and one that fits widths, so a burst of changes costs one pass.
 * Rows may be read on demand, and some methods read on to reach a row while others see only the
 * rows already read.
 */
#include "platform/rowkit/Grid.h"

#include "platform/rowkit/GridPrivate.h"
#include "platform/rowkit/RowModel.h"

#include <QGuiApplication>
#include <QHeaderView>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QStyledItemDelegate>
#include <QToolTip>

namespace rowkit {

namespace {

// Widths and heights pass through the grid's methods in twips, at a fixed 15 to the pixel. The
// division drops the remainder: a width set as 1510 becomes 100 pixels and reads back as 1500.
constexpr int TwipsPerPixel = 15;
// The widest a column is sized to its content, in average characters.
constexpr int MaxFitChars = 50;
// Rows measured when the grid has no height yet.
constexpr int UnshownScreenful = 40;
// Rows read beyond the first screenful that are measured too when the grid
// has room to spare for what they hold.
constexpr int MeasuredRows = 500;

} // namespace

// One handler serves all grids of the program. Being a static inside a function, it exists from
// its first use, whatever the order in which other static objects are built.
static Grid::SaveGridHandler &saveGridHandler()
{
    static Grid::SaveGridHandler h;
    return h;
}

// ---------------------------------------------------------------------- grid

// Merges the cells of the merged columns: a run of equal texts down a
// column becomes one cell.
static void mergeCells(Grid &g, Grid::Private &d)
{
    // The old spans go before the mode is looked at, so a run with merging switched off is what
    // takes the merged cells apart again.
    g.clearSpans();
    if (d.mergeCells == 0 || !g.model())
        return;
    QList<int> cols;
    for (auto it = d.columns.cbegin(); it != d.columns.cend(); ++it) {
        if (it->merge)
            cols << it.key();
    }
    // A restricted column needs the run starts of the columns before it, so the columns are taken
    // in ascending model order and not in the container's own.
    std::sort(cols.begin(), cols.end());
    const int rows = std::max(0, g.model()->rowCount());
    // A row counted but not read yet merges with none: merging reads no
    // row, and the rows merge as they are read.
    const auto *counted = qobject_cast<const RowModel *>(g.model());
    // While more rows can be read, the last row read merges with none
    // either: the view reads on when that row shows, and in a span it would
    // show at the span's top, so every row would be read.
    const int open = g.model()->canFetchMore(QModelIndex()) ? rows - 1 : -1;
    // An empty string means "merges with none" here: a run of empty texts gets no span below,
    // which also keeps cells that are really empty apart.
    auto text = [&g, counted, open](int r, int c) {
        return r == open || (counted && counted->isUnread(r)) ? QString() : g.model()->index(r, c).data().toString();
    };
    // starts[r] is true where a run of an earlier merged column begins.
    QList<bool> starts(rows, false);
    // Example with mcRestrictColumns: column 0 holds A, A, B, B and column 1 holds x, x, x, y.
    // Column 0 gives spans over rows 0-1 and 2-3, with starts at 0 and 2. In column 1 the run of x
    // is cut at row 2 although the text goes on, so only rows 0-1 merge; without the restriction
    // rows 0-2 would.
    for (int c : cols) {
        int runStart = 0;
        QString runText = rows > 0 ? text(0, c) : QString();
        QList<bool> mine(rows, false);
        if (rows > 0)
            mine[0] = true;
        // The loop goes one step past the last row, because a run is given its span only when the
        // next one begins; without that step a run reaching the last row would stay unmerged. The
        // tests on r keep the extra step from reading outside the lists.
        for (int r = 1; r <= rows; ++r) {
            const QString t = r < rows ? text(r, c) : QString();
            const bool restricted = d.mergeCells >= mcRestrictColumns && r < rows && starts.at(r);
            if (r == rows || t != runText || restricted) {
                if (r - runStart > 1 && !runText.isEmpty())
                    g.setSpan(runStart, c, r - runStart, 1);
                runStart = r;
                runText = t;
                if (r < rows)
                    mine[r] = true;
            }
        }
        // This column's starts are added only once it is finished, so they bind the columns after
        // it and not its own runs. The starts of all earlier merged columns pile up.
        for (int r = 0; r < rows; ++r)
            starts[r] = starts.at(r) || mine.at(r);
    }
}

Grid::Grid(QWidget *parent) : QTableView(parent), d(new Private)
{
    setLayoutDirection(Qt::RightToLeft);
    // The grid's own table and both timers must exist before setModel() is called below: it falls
    // back on the table when given null, and it connects to the fit timer and starts it.
    d->own = new GridTable(this);
    setHorizontalHeader(makeColumnHeader(this, d.get()));
    d->mergeTimer = new QTimer(this);
    d->fitTimer = new QTimer(this);
    d->fitTimer->setSingleShot(true);
    // A zero interval fires once control is back in the event loop, so many starts in one go lead
    // to a single fitting.
    d->fitTimer->setInterval(0);
    // The last argument is false, so a column whose width was set by the user or by SetColWidth()
    // is passed over.
    connect(d->fitTimer, &QTimer::timeout, this, [this]() {
        if (model())
            fitColumns(0, model()->columnCount() - 1, false);
    });
    setModel(d->own);
    setItemDelegate(makeGridDelegate(this));
    setEditTriggers(NoEditTriggers);
    setSelectionBehavior(SelectRows);
    setSelectionMode(SingleSelection);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 8);
    verticalHeader()->setMinimumWidth(16);
    horizontalHeader()->setSectionsClickable(true);
    horizontalHeader()->setHighlightSections(false);
    d->mergeTimer->setSingleShot(true);
    d->mergeTimer->setInterval(0);
    connect(d->mergeTimer, &QTimer::timeout, this, [this]() { mergeCells(*this, *d); });
    // A column shown, hidden or sized by the screen changes what is left over;
    // one the user drags keeps the width given.
    connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this](int section, int, int) {
        // Fitting sets column widths itself, which raises this same signal. Without this test each
        // fitting would start the timer for another one.
        if (d->fitting)
            return;
        // A resize with the left button down and the pointer over the header is taken as a drag by
        // the user. The column is marked so that later fittings leave its width alone.
        if ((QGuiApplication::mouseButtons() & Qt::LeftButton) && horizontalHeader()->underMouse())
            d->columns[section].widthSet = true;
        d->fitTimer->start();
    });
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int section) {
        if (!(d->explorerBar & ebSort) || !model())
            return;
        QHeaderView *h = horizontalHeader();
        // A header that shows its sort indicator has turned it already (a
        // new column ascending, the same one the other way round).
        Qt::SortOrder order = h->sortIndicatorOrder();
        if (!h->isSortIndicatorShown())
            order = (h->sortIndicatorSection() == section && order == Qt::AscendingOrder) ? Qt::DescendingOrder
                                                                                          : Qt::AscendingOrder;
        h->setSortIndicator(section, order);
        // Styles and overlaid texts are keyed by row number, and after the sort those numbers
        // belong to other records, so both are dropped before the model is sorted.
        d->styles.clear();
        d->texts.clear();
        model()->sort(section, order);
    });
}

// Defined here, where GridPrivate.h has made Private a complete type, so that d can be destroyed.
Grid::~Grid() = default;

void Grid::setModel(QAbstractItemModel *m)
{
    // Null means back to the grid's own table, so the methods that compare model() with d->own
    // work again after a data model is taken away.
    if (!m)
        m = d->own;
    // The old model's connections are cut first, or it would go on starting merges and fittings
    // for rows no longer shown. Entry 5 is filled only for a RowModel; a handle left there from
    // earlier is already disconnected, and disconnecting it again does nothing.
    for (auto &c : d->modelConnections)
        disconnect(c);
    QTableView::setModel(m);
    // Only what was measured on the old rows is forgotten. Formats, alignments, merge marks and
    // widths given by hand stay with their column number and apply to the new model.
    for (ColumnSettings &c : d->columns) {
        c.fitted = 0;
        c.sized = false;
    }
    d->styles.clear();
    d->texts.clear();
    // After a reset a row number may mean a different record, so all that is stored by cell goes:
    // styles, overlaid texts and error marks.
    auto restyle = [this]() {
        d->styles.clear();
        d->texts.clear();
        d->errors.clear();
        if (d->mergeCells)
            d->mergeTimer->start();
    };
    auto remerge = [this]() {
        if (d->mergeCells)
            d->mergeTimer->start();
    };
    // Widths follow the first screenful of rows: rows read further down
    // widen a column only into room the grid has to spare.
    auto inserted = [this, remerge](const QModelIndex &, int first, int last) {
        // Example of the limits: rows 100 to 899 arrive, so rows 100 to min(899, 539) = 539 are
        // measured for spare room. A batch starting at row 10 causes a full fitting instead, and
        // one starting at row 540 or later is not measured.
        remerge();
        if (first < UnshownScreenful)
            d->fitTimer->start();
        else if (first < UnshownScreenful + MeasuredRows)
            widenForRows(first, std::min(last, UnshownScreenful + MeasuredRows - 1));
    };
    d->modelConnections[0] = connect(m, &QAbstractItemModel::modelReset, this, [this, restyle]() {
        restyle();
        // fitColumns() does not go below a column's earlier fitted width, so that width must be
        // set to 0 here for the new rows to be able to make a column narrower.
        for (ColumnSettings &c : d->columns) {
            c.fitted = 0;
            c.sized = false;
        }
        d->fitTimer->start();
    });
    d->modelConnections[1] = connect(m, &QAbstractItemModel::rowsInserted, this, inserted);
    d->modelConnections[2] = connect(m, &QAbstractItemModel::layoutChanged, this, remerge);
    // A value that arrives in a row in sight (a goods picked into the row
    // being entered) widens its column at once, into the room the grid has
    // to spare, not only when the next row is read.
    d->modelConnections[3] = connect(m, &QAbstractItemModel::dataChanged, this,
                                     [this, remerge](const QModelIndex &topLeft, const QModelIndex &bottomRight) {
                                         remerge();
                                         // A change signalled while widths are being set is not
                                         // measured, so one width pass does not start inside
                                         // another.
                                         if (d->fitting || !topLeft.isValid() || !bottomRight.isValid())
                                             return;
                                         // The changed rows are cut to those in sight: a change of
                                         // rows 0-200 with rows 30-49 showing measures 30-49. If
                                         // only row 5 changed, top is 30 and bottom 5, and nothing
                                         // is measured. rowAt() gives -1 where no row lies, as
                                         // when the rows end above the lower edge, and then the
                                         // last row of the model is the bottom.
                                         const int top = std::max(topLeft.row(), rowAt(0));
                                         int bottom = rowAt(viewport()->height() - 1);
                                         bottom = bottom < 0 ? model()->rowCount() - 1 : bottom;
                                         bottom = std::min(bottomRight.row(), bottom);
                                         if (top >= 0 && top <= bottom)
                                             widenForRows(top, bottom);
                                     });
    // The timer is the receiver here, not the grid; qOverload picks the start() that takes no
    // interval, so the signal's arguments are left out.
    d->modelConnections[4] = connect(m, &QAbstractItemModel::columnsInserted, d->fitTimer, qOverload<>(&QTimer::start));
    // Counted rows merge as they are read.
    if (auto *rm = qobject_cast<RowModel *>(m))
        d->modelConnections[5] = connect(rm, &RowModel::rowsRead, this, remerge);
    d->fitTimer->start();
    hookSumRow();
}

void Grid::setSaveGridHandler(SaveGridHandler handler)
{
    saveGridHandler() = std::move(handler);
}

bool Grid::SaveGrid(const QString &fileName, int format)
{
    // Until a handler has been set, saving simply reports false.
    return saveGridHandler() ? saveGridHandler()(*this, fileName, format) : false;
}

void Grid::fetchAll() const
{
    QAbstractItemModel *m = model();
    if (!m)
        return;
    // A RowModel has its own way of reading all its rows; another model is asked for portion after
    // portion until it says that there are no more.
    if (auto *rm = qobject_cast<RowModel *>(m)) {
        rm->fetchAll();
    } else {
        while (m->canFetchMore({}))
            m->fetchMore({});
    }
    // Every row read: what reads them all next (a print, an export) finds
    // the cells merged over all of them.
    if (d->mergeTimer->isActive()) {
        // The merge still waiting is done at once, and its timer is stopped so that the event loop
        // does not repeat it.
        d->mergeTimer->stop();
        mergeCells(*const_cast<Grid *>(this), *d);
    }
}

void Grid::commitEdit()
{
    // The editor's value is handed to the model before the editor is closed, since closing alone
    // writes nothing. NoHint keeps the view from opening the next cell's editor.
    if (state() == EditingState && d->editor) {
        QWidget *e = d->editor;
        commitData(e);
        closeEditor(e, QAbstractItemDelegate::NoHint);
    }
}

QWidget *Grid::activeEditor() const
{
    return state() == EditingState ? d->editor.data() : nullptr;
}

void Grid::cancelEdit()
{
    // Closes the editor without commitData(), so what was typed does not reach the model.
    if (state() == EditingState && d->editor)
        closeEditor(d->editor, QAbstractItemDelegate::RevertModelCache);
}

// ---- size and position

int Grid::Rows() const
{
    // The true count is known only when all rows have been read, so this call reads them all,
    // which can be slow on a long list. LoadedRows() gives the count so far without reading.
    fetchAll();
    return LoadedRows();
}

int Grid::LoadedRows() const
{
    return d->fixedRows + (model() ? model()->rowCount() : 0);
}

void Grid::SetRows(int rows)
{
    // Only the grid's own table can be resized; with another model attached the call does nothing.
    if (model() != d->own)
        return;
    // The count given includes the fixed row: SetRows(11) with one fixed row leaves 10 rows in the
    // table.
    d->own->resize(std::max(0, rows - d->fixedRows), d->own->columnCount());
}

int Grid::Cols() const
{
    return d->fixedCols + (model() ? model()->columnCount() : 0);
}

void Grid::SetCols(int cols)
{
    if (model() != d->own)
        return;
    d->own->resize(d->own->rowCount(), std::max(0, cols - d->fixedCols));
}

int Grid::FixedRows() const
{
    return d->fixedRows;
}

void Grid::SetFixedRows(int rows)
{
    // There is one header at most, so larger numbers count as 1. The header also stays visible
    // while sumRow is set, even with no fixed row. Changing the count shifts the grid numbers: the
    // first data row is 1 with a fixed row and 0 without.
    d->fixedRows = std::clamp(rows, 0, 1);
    horizontalHeader()->setVisible(d->fixedRows == 1 || d->sumRow);
}

int Grid::FixedCols() const
{
    return d->fixedCols;
}

void Grid::SetFixedCols(int cols)
{
    d->fixedCols = std::clamp(cols, 0, 1);
    verticalHeader()->setVisible(d->fixedCols == 1);
}

int Grid::Row() const
{
    const QModelIndex i = currentIndex();
    return i.isValid() ? gridRowOf(i.row()) : -1;
}

void Grid::SetRow(int row)
{
    if (!model())
        return;
    const int r = modelRowOf(row);
    // A row not read yet is read on to, portion by portion. If the model ends before it, the
    // current cell stays where it is.
    while (r >= model()->rowCount() && model()->canFetchMore({}))
        model()->fetchMore({});
    if (r < 0 || r >= model()->rowCount())
        return;
    // The current column is kept, or column 0 is taken when there is no current cell. If that
    // column is hidden the first visible one is used, because a current cell in a hidden column
    // could not be seen.
    int c = currentIndex().isValid() ? currentIndex().column() : 0;
    if (isColumnHidden(c)) {
        for (int i = 0; i < model()->columnCount(); ++i) {
            if (!isColumnHidden(i)) {
                c = i;
                break;
            }
        }
    }
    // This passes through currentChanged(), where rowChangeGuard may refuse the move, so Row() can
    // still give the old row afterwards.
    setCurrentIndex(model()->index(r, c));
}

int Grid::Col() const
{
    const QModelIndex i = currentIndex();
    return i.isValid() ? gridColOf(i.column()) : -1;
}

void Grid::SetCol(int col)
{
    if (!model())
        return;
    // The row stays the current one, or row 0 when there is none. With no rows at all the range
    // test ends the call.
    const int c = modelColOf(col);
    const int r = currentIndex().isValid() ? currentIndex().row() : 0;
    if (c < 0 || c >= model()->columnCount() || r >= model()->rowCount())
        return;
    setCurrentIndex(model()->index(r, c));
}

int Grid::FrozenCols() const
{
    return d->frozenCols;
}

void Grid::SetFrozenCols(int cols)
{
    d->frozenCols = std::max(0, cols);
    viewport()->update();
}

// ---- cells

QString Grid::TextMatrix(int row, int col) const
{
    QAbstractItemModel *m = model();
    if (!m)
        return {};
    // Above the first data row the text comes from the column header, and from d->corner where the
    // fixed row and the fixed column meet.
    if (row < d->fixedRows) {
        if (col < d->fixedCols)
            return d->corner;
        return m->headerData(modelColOf(col), Qt::Horizontal).toString();
    }
    const int r = modelRowOf(row);
    // Asking for a row further down reads up to it, so a loop over Rows() or a rising row number
    // works on a model that is only partly read.
    while (r >= m->rowCount() && m->canFetchMore({}))
        m->fetchMore({});
    if (r < 0 || r >= m->rowCount())
        return {};
    if (col < d->fixedCols)
        return m->headerData(r, Qt::Vertical).toString();
    const int c = modelColOf(col);
    // A text laid over the cell by SetTextMatrix() comes before the model's own value.
    const auto it = d->texts.constFind(cellKey(r, c));
    if (it != d->texts.cend())
        return *it;
    const QModelIndex i = m->index(r, c);
    // A cell with a check box gives "1" or "0" and not its display text; a partly checked one
    // gives "0".
    if (i.flags() & Qt::ItemIsUserCheckable || i.data(Qt::CheckStateRole).isValid())
        return i.data(Qt::CheckStateRole).toInt() == Qt::Checked ? QStringLiteral("1") : QStringLiteral("0");
    return i.data(Qt::DisplayRole).toString();
}

void Grid::SetTextMatrix(int row, int col, const QString &text)
{
    QAbstractItemModel *m = model();
    if (!m)
        return;
    if (row < d->fixedRows) {
        if (col < d->fixedCols)
            d->corner = text;
        else
            m->setHeaderData(modelColOf(col), Qt::Horizontal, text, Qt::DisplayRole);
        return;
    }
    const int r = modelRowOf(row);
    // Unlike TextMatrix(), this does not read on: a text for a row that has not been read yet is
    // dropped.
    if (r < 0 || r >= m->rowCount())
        return;
    if (col < d->fixedCols) {
        m->setHeaderData(r, Qt::Vertical, text, Qt::DisplayRole);
        return;
    }
    const int c = modelColOf(col);
    // The grid's own table stores the text as its data. With another model the text only lies over
    // the cell: the model's data is unchanged, and the text is gone after a sort by header click,
    // a model reset, setModel() or ClearCellStyles().
    if (m == d->own) {
        d->own->setData(d->own->index(r, c), text, Qt::EditRole);
    } else {
        d->texts.insert(cellKey(r, c), text);
        viewport()->update();
    }
}

QString Grid::TextDisplay(int row, int col) const
{
    QAbstractItemModel *m = model();
    const int r = modelRowOf(row), c = modelColOf(col);
    // Header cells, and cells outside what has been read so far, are answered by TextMatrix(). The
    // others get the formatted text, from the same function that tells text from numbers when
    // widths are fitted.
    if (!m || row < d->fixedRows || col < d->fixedCols || r >= m->rowCount() || c >= m->columnCount())
        return TextMatrix(row, col);
    return cellDisplayText(*d, m->index(r, c), nullptr);
}

QVariant Grid::ValueMatrix(int row, int col) const
{
    QAbstractItemModel *m = model();
    const int r = modelRowOf(row), c = modelColOf(col);
    // Only rows already read have a value here; for the others the result is an invalid QVariant.
    // Texts laid over cells play no part, since the value comes straight from the model.
    if (!m || r < 0 || c < 0 || r >= m->rowCount())
        return {};
    return m->index(r, c).data(RowModel::ValueRole);
}

QStyleOptionViewItem Grid::CellStyleOption(int row, int col) const
{
    QStyleOptionViewItem option;
    QAbstractItemModel *m = model();
    const int r = modelRowOf(row), c = modelColOf(col);
    if (!m || r < 0 || c < 0 || r >= m->rowCount() || c >= m->columnCount())
        return option;
    // The option starts with the view's own defaults (font, palette, direction), then gets the
    // cell's place, and the cell's own style is added last so that it wins. For a cell outside the
    // table the option is returned as first built.
    initViewItemOption(&option);
    const QModelIndex i = m->index(r, c);
    option.rect = visualRect(i);
    initCellOption(itemDelegateForIndex(i), &option, i);
    return option;
}

QVariant Grid::Cell(int property, int row, int col) const
{
    const int r = modelRowOf(row), c = modelColOf(col);
    if (property == cpText)
        return TextMatrix(row, col);
    // value() gives an unset style for a cell that has none and adds no entry, so reading cells
    // does not make the table of styles grow.
    const CellStyle st = d->styles.value(cellKey(r, c));
    switch (property) {
    case cpAlignment: return st.alignment >= 0 ? st.alignment : ColAlignment(col);
    // The background is chosen from the narrowest setting to the widest: the cell's own colour,
    // then the column's, then the row colour rule. A row coloured by the rule therefore still
    // shows a column's colour in that column.
    case cpBackColor: {
        if (st.back.isValid())
            return st.back;
        const QColor column = ColBackColor(col);
        return column.isValid() ? column : RowRuleColor(r);
    }
    case cpForeColor: return st.fore.isValid() ? st.fore : ColForeColor(col);
    case cpFontName: return st.fontName;
    case cpFontSize: return st.fontSize;
    case cpFontBold: return st.bold > 0;
    case cpFontItalic: return st.italic > 0;
    case cpFontUnderline: return st.underline > 0;
    default: return {};
    }
}

void Grid::SetCell(int property, int row1, int col1, int row2, int col2, const QVariant &value)
{
    // A negative second corner means a single row or column. The corners may come in either order:
    // rows 5 to 2 and columns 3 to 1 cover rows 2-5 and columns 1-3.
    if (row2 < 0)
        row2 = row1;
    if (col2 < 0)
        col2 = col1;
    if (row2 < row1)
        std::swap(row1, row2);
    if (col2 < col1)
        std::swap(col1, col2);
    // The loops start after the fixed row and column, so a block that takes them in leaves the
    // headers as they are. cpText goes through SetTextMatrix(), which decides between the table's
    // data and an overlaid text.
    for (int row = std::max(row1, d->fixedRows); row <= row2; ++row) {
        for (int col = std::max(col1, d->fixedCols); col <= col2; ++col) {
            if (property == cpText) {
                SetTextMatrix(row, col, value.toString());
                continue;
            }
            CellStyle &st = d->styles[cellKey(modelRowOf(row), modelColOf(col))];
            switch (property) {
            case cpAlignment: st.alignment = value.toInt(); break;
            case cpBackColor: st.back = value.value<QColor>(); break;
            case cpForeColor: st.fore = value.value<QColor>(); break;
            case cpFontName: st.fontName = value.toString(); break;
            case cpFontSize: st.fontSize = value.toInt(); break;
            case cpFontBold: st.bold = value.toBool() ? 1 : 0; break;
            case cpFontItalic: st.italic = value.toBool() ? 1 : 0; break;
            case cpFontUnderline: st.underline = value.toBool() ? 1 : 0; break;
            default: break;
            }
        }
    }
    viewport()->update();
}

void Grid::ClearCellStyles()
{
    // Overlaid texts go together with the styles; error marks stay until ClearCellErrors() or a
    // model reset.
    d->styles.clear();
    d->texts.clear();
    viewport()->update();
}

void Grid::SetRowColorRule(int col, RowColorRule rule)
{
    // The column is turned into a model column once, so the rule stays with it if FixedCols
    // changes later. An empty rule or a column that maps below 0 removes the rule, which keeps
    // ruleColumn at 0 or more whenever rowColor is set.
    d->ruleColumn = rule ? modelColOf(col) : -1;
    d->rowColor = d->ruleColumn >= 0 ? std::move(rule) : RowColorRule();
    viewport()->update();
}

QColor Grid::RowRuleColor(int modelRow) const
{
    QAbstractItemModel *m = model();
    // The column is checked at each call, because the rule outlives a change of model and the new
    // one may have fewer columns. The rule is given the raw value, not the text shown. The row is
    // a model row.
    if (!d->rowColor || !m || modelRow < 0 || modelRow >= m->rowCount() || d->ruleColumn >= m->columnCount())
        return {};
    return d->rowColor(m->index(modelRow, d->ruleColumn).data(RowModel::ValueRole));
}

void Grid::SetCellError(int modelRow, int modelCol, const QString &typed)
{
    // The error methods take model rows and columns, unlike most methods here, which count the
    // fixed ones too. What the user typed is kept with the mark.
    d->errors.insert(cellKey(modelRow, modelCol), typed);
    viewport()->update();
}

void Grid::ClearCellError(int modelRow, int modelCol)
{
    // remove() tells whether there was a mark, so the grid is repainted only when something
    // changed.
    if (d->errors.remove(cellKey(modelRow, modelCol)))
        viewport()->update();
}

void Grid::ClearCellErrors()
{
    if (d->errors.isEmpty())
        return;
    d->errors.clear();
    viewport()->update();
}

bool Grid::HasCellError(int modelRow, int modelCol) const
{
    return d->errors.contains(cellKey(modelRow, modelCol));
}

// ---- columns

QString Grid::ColKey(int col) const
{
    // The key is kept by the model as header data under its own role, apart from the caption. The
    // fixed column has none.
    if (!model() || col < d->fixedCols)
        return {};
    return model()->headerData(modelColOf(col), Qt::Horizontal, RowModel::KeyRole).toString();
}

void Grid::SetColKey(int col, const QString &key)
{
    if (model() && col >= d->fixedCols)
        model()->setHeaderData(modelColOf(col), Qt::Horizontal, key, RowModel::KeyRole);
}

int Grid::ColIndex(const QString &key) const
{
    if (!model())
        return -1;
    // Case does not matter, and spaces around the key asked for are cut off, though not those of a
    // stored key. With duplicate keys the lowest model column wins. The result is a grid column,
    // or -1.
    const int n = model()->columnCount();
    for (int c = 0; c < n; ++c) {
        if (model()
                ->headerData(c, Qt::Horizontal, RowModel::KeyRole)
                .toString()
                .compare(key.trimmed(), Qt::CaseInsensitive)
            == 0)
            return gridColOf(c);
    }
    return -1;
}

bool Grid::ColHidden(int col) const
{
    if (col < d->fixedCols)
        return !verticalHeader()->isVisible();
    return isColumnHidden(modelColOf(col));
}

void Grid::SetColHidden(int col, bool hidden)
{
    // A failed ColIndex() gives -1, which would pass the next test as a fixed column and hide or
    // show the row header, so negative columns end here.
    if (col < 0)
        return;
    if (col < d->fixedCols)
        verticalHeader()->setVisible(!hidden);
    else
        setColumnHidden(modelColOf(col), hidden);
}

int Grid::ColWidth(int col) const
{
    if (col < d->fixedCols)
        return verticalHeader()->width() * TwipsPerPixel;
    return columnWidth(modelColOf(col)) * TwipsPerPixel;
}

void Grid::SetColWidth(int col, int width)
{
    if (col < d->fixedCols) {
        verticalHeader()->setFixedWidth(std::max(0, width / TwipsPerPixel));
    } else {
        // A width given by the program counts like one dragged by the user: the fittings leave
        // this column alone. Setting it still starts the fit timer, and the other columns then
        // share the room that is left.
        d->columns[modelColOf(col)].widthSet = true;
        setColumnWidth(modelColOf(col), std::max(0, width / TwipsPerPixel));
    }
}

QString Grid::ColFormat(int col) const
{
    return d->columns.value(modelColOf(col)).format;
}

void Grid::SetColFormat(int col, const QString &format)
{
    // The setting is kept by model column and is created if needed, so it can be given before the
    // column exists.
    d->columns[modelColOf(col)].format = format;
    viewport()->update();
}

int Grid::ColDataType(int col) const
{
    return d->columns.value(modelColOf(col)).dataType;
}

void Grid::SetColDataType(int col, int type)
{
    const int c = modelColOf(col);
    d->columns[c].dataType = type;
    // Only the grid's own table needs telling which columns hold check boxes. For another model
    // just the type is noted, and the flags the model reports decide.
    if (model() == d->own) {
        if (type == dtBoolean)
            d->own->checkColumns.insert(c);
        else
            d->own->checkColumns.remove(c);
    }
    viewport()->update();
}

int Grid::ColAlignment(int col) const
{
    // A negative value means that no alignment was set for the column.
    const int a = d->columns.value(modelColOf(col)).alignment;
    return a < 0 ? alGeneral : a;
}

void Grid::SetColAlignment(int col, int alignment)
{
    d->columns[modelColOf(col)].alignment = alignment;
    viewport()->update();
}

QColor Grid::ColForeColor(int col) const
{
    return d->columns.value(modelColOf(col)).fore;
}

void Grid::SetColForeColor(int col, const QColor &colour)
{
    d->columns[modelColOf(col)].fore = colour;
    viewport()->update();
}

QColor Grid::ColBackColor(int col) const
{
    return d->columns.value(modelColOf(col)).back;
}

void Grid::SetColBackColor(int col, const QColor &colour)
{
    d->columns[modelColOf(col)].back = colour;
    viewport()->update();
}

QString Grid::ColComboList(int col) const
{
    return d->columns.value(modelColOf(col)).comboList;
}

void Grid::SetColComboList(int col, const QString &list)
{
    d->columns[modelColOf(col)].comboList = list;
}

QString Grid::FormatString() const
{
    QStringList parts;
    // The result holds the captions only; the alignment marks that SetFormatString() cuts off are
    // not put back.
    for (int c = 0; c < Cols(); ++c)
        parts << TextMatrix(0, c);
    return parts.join(u'|');
}

void Grid::SetFormatString(const QString &captions)
{
    QString t = captions;
    // Tabs and bars both separate captions. Example with one fixed column: "|<Code|^Name|>Sum" has
    // four parts. The empty first one becomes the corner, and then come Code aligned left, Name
    // centred and Sum right, each without its mark.
    t.replace(u'\t', u'|');
    const QStringList parts = t.split(u'|');
    // The grid's own table grows to hold all captions but is not made smaller by a shorter list.
    // Another model keeps its columns, and captions beyond them are ignored.
    if (model() == d->own && parts.size() > Cols())
        SetCols(int(parts.size()));
    for (int c = 0; c < parts.size() && c < Cols(); ++c) {
        QString caption = parts.at(c);
        // A caption without a mark leaves the column's alignment as it was.
        int alignment = -1;
        if (caption.startsWith(u'<'))
            alignment = alLeftCenter;
        else if (caption.startsWith(u'^'))
            alignment = alCenterCenter;
        else if (caption.startsWith(u'>'))
            alignment = alRightCenter;
        if (alignment >= 0) {
            caption.remove(0, 1);
            if (c >= d->fixedCols)
                SetColAlignment(c, alignment);
        }
        SetTextMatrix(0, c, caption);
    }
}

int Grid::FindRow(const QString &text, int startRow, int col, bool caseSensitive, bool fullMatch) const
{
    QAbstractItemModel *m = model();
    if (!m)
        return -1;
    const Qt::CaseSensitivity cs = caseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive;
    // A start row inside the fixed rows means the first data row.
    int r = modelRowOf(startRow < d->fixedRows ? d->fixedRows : startRow);
    for (;; ++r) {
        // Rows are read as the search reaches them, so a match near the top does not cost reading
        // the whole list. A fetch that brings no row ends the search, or it would go round for
        // ever.
        if (r >= m->rowCount()) {
            if (!m->canFetchMore({}))
                return -1;
            m->fetchMore({});
            if (r >= m->rowCount())
                return -1;
        }
        // A column below the fixed ones, such as -1, searches all columns from the last to the
        // first and skips hidden ones: with five columns, one of them fixed, it goes 4, 3, 2, 1. A
        // column named by the caller is searched even when hidden.
        const int first = col >= d->fixedCols ? col : Cols() - 1;
        const int last = col >= d->fixedCols ? col : d->fixedCols;
        for (int c = first; c >= last; --c) {
            if (col < d->fixedCols && ColHidden(c))
                continue;
            const QString t = TextMatrix(gridRowOf(r), c);
            // With fullMatch off an empty search text is contained in any text, so it finds the
            // first row looked at.
            if (fullMatch ? t.compare(text, cs) == 0 : t.contains(text, cs))
                return gridRowOf(r);
        }
    }
}

// ---- look and behaviour

bool Grid::MergeCol(int col) const
{
    return d->columns.value(modelColOf(col)).merge;
}

void Grid::SetMergeCol(int col, bool merge)
{
    d->columns[modelColOf(col)].merge = merge;
    // The timer is started whatever the merge mode is, since the old spans are cleared only in the
    // merging pass itself.
    d->mergeTimer->start();
}

int Grid::MergeCells() const
{
    return d->mergeCells;
}

void Grid::SetMergeCells(int mode)
{
    d->mergeCells = mode;
    // Started for mode 0 too: that pass is what removes the spans when merging is switched off.
    d->mergeTimer->start();
}

int Grid::MergeCompare() const
{
    return d->mergeCompare;
}
void Grid::SetMergeCompare(int mode)
{
    d->mergeCompare = mode;
}
bool Grid::WordWrap() const
{
    return wordWrap();
}

void Grid::SetWordWrap(bool wrap)
{
    setWordWrap(wrap);
    // Wrapped text may take several lines, so it is not shortened; unwrapped text ends in dots
    // where it is cut.
    setTextElideMode(wrap ? Qt::ElideNone : Qt::ElideRight);
}

int Grid::RowHeight(int row) const
{
    if (row < d->fixedRows)
        return horizontalHeader()->height() * TwipsPerPixel;
    return rowHeight(modelRowOf(row)) * TwipsPerPixel;
}

void Grid::SetRowHeight(int row, int height)
{
    // The fixed row is the column header, whose height is then locked and no longer follows its
    // contents.
    if (row < d->fixedRows)
        horizontalHeader()->setFixedHeight(std::max(0, height / TwipsPerPixel));
    else
        setRowHeight(modelRowOf(row), std::max(0, height / TwipsPerPixel));
}

bool Grid::RowHidden(int row) const
{
    return row >= d->fixedRows && isRowHidden(modelRowOf(row));
}

void Grid::SetRowHidden(int row, bool hidden)
{
    if (row >= d->fixedRows)
        setRowHidden(modelRowOf(row), hidden);
}

bool Grid::AllowSelection() const
{
    return d->allowSelection;
}

void Grid::SetAllowSelection(bool allow)
{
    d->allowSelection = allow;
    // SetSelectionMode(smListBox) sets the same Qt selection mode, so of the two calls the later
    // one holds.
    setSelectionMode(allow ? ExtendedSelection : SingleSelection);
}

int Grid::AllowUserFreezing() const
{
    return d->allowUserFreezing;
}
void Grid::SetAllowUserFreezing(int mode)
{
    d->allowUserFreezing = mode;
}
int Grid::AllowUserResizing() const
{
    return d->allowUserResizing;
}

void Grid::SetAllowUserResizing(int mode)
{
    d->allowUserResizing = mode;
    // Bit 1 lets the user resize columns and bit 2 rows; 3 allows both. Fixed stops only the user:
    // widths and heights set by the program, the fittings among them, still take effect.
    horizontalHeader()->setSectionResizeMode((mode & 1) ? QHeaderView::Interactive : QHeaderView::Fixed);
    verticalHeader()->setSectionResizeMode((mode & 2) ? QHeaderView::Interactive : QHeaderView::Fixed);
}

int Grid::ExplorerBar() const
{
    return d->explorerBar;
}

void Grid::SetExplorerBar(int mode)
{
    d->explorerBar = mode;
    horizontalHeader()->setSectionsMovable(mode & ebMove);
    // With the indicator shown, Qt's header turns it before the click handler runs, which is why
    // the handler set up in the constructor takes the order as it finds it.
    horizontalHeader()->setSortIndicatorShown(mode & ebSort);
}

int Grid::SelectionMode() const
{
    return d->selectionMode;
}

void Grid::SetSelectionMode(int mode)
{
    d->selectionMode = mode;
    switch (mode) {
    case smByRow: setSelectionBehavior(SelectRows); break;
    case smByColumn: setSelectionBehavior(SelectColumns); break;
    case smListBox:
        // Only the list box mode changes how many rows can be selected; the other modes change
        // what a click selects and leave the rest to SetAllowSelection().
        setSelectionBehavior(SelectRows);
        setSelectionMode(MultiSelection);
        break;
    default: setSelectionBehavior(SelectItems); break;
    }
}

QColor Grid::BackColorFrozen() const
{
    return d->frozenColor;
}

void Grid::SetBackColorFrozen(const QColor &color)
{
    d->frozenColor = color;
    viewport()->update();
}

int Grid::FocusRect() const
{
    return d->focusRect;
}
void Grid::SetFocusRect(int mode)
{
    d->focusRect = mode;
}
int Grid::AutoSizeMode() const
{
    return d->autoSizeMode;
}
void Grid::SetAutoSizeMode(int mode)
{
    d->autoSizeMode = mode;
}

void Grid::AutoSize(int firstCol, int lastCol)
{
    if (!model())
        return;
    if (lastCol < 0)
        lastCol = Cols() - 1;
    // In mode 1 the row heights are fitted and the column arguments are not used.
    if (d->autoSizeMode == 1) {
        resizeRowsToContents();
        return;
    }
    // The last argument is true, so columns whose width was set by hand are fitted as well. They
    // stay marked, and later automatic fittings keep them at the width found here.
    fitColumns(modelColOf(std::max(firstCol, d->fixedCols)), modelColOf(std::min(lastCol, Cols() - 1)), true);
}

int Grid::cellWidth(int row, int column, bool *text) const
{
    const QModelIndex i = model()->index(row, column);
    // The flag belongs to a whole column and is passed from cell to cell: it turns true at the
    // first cell with a text that is not a number, and the test is skipped from then on. Check box
    // cells and empty cells do not count as text.
    if (text && !*text && !(i.flags() & Qt::ItemIsUserCheckable) && !i.data(Qt::CheckStateRole).isValid()) {
        bool numeric = false;
        *text = !cellDisplayText(*d, i, &numeric).isEmpty() && !numeric;
    }
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    return itemDelegateForIndex(i)->sizeHint(option, i).width() + (showGrid() ? 1 : 0);
}

void Grid::fitColumns(int first, int last, bool all)
{
    QAbstractItemModel *m = model();
    if (!m || first > last)
        return;
    // This pass does what the timer was waiting to do, so a pending one is cancelled.
    d->fitTimer->stop();
    const int cols = m->columnCount();
    first = std::max(0, first);
    last = std::min(last, cols - 1);
    // One screenful from the top row shown.
    const int rows = m->rowCount();
    // rowAt(0) is -1 in an empty grid, hence the 0. Example of a screenful: 300 pixels with rows
    // of 25 give 300 / 25 + 1 = 13 rows, the extra one for a row partly in sight.
    const int top = std::max(0, rowAt(0));
    const int rowHeight = std::max(1, verticalHeader()->defaultSectionSize());
    const int screenful = isVisible() ? viewport()->height() / rowHeight + 1 : UnshownScreenful;
    const int bottom = std::min(rows, top + screenful);
    const int most = fontMetrics().averageCharWidth() * MaxFitChars;

    // While this is set, the resize handler in the constructor ignores the widths set here;
    // otherwise they would look like outside changes and start the timer again.
    d->fitting = true;
    for (int c = first; c <= last; ++c) {
        if (isColumnHidden(c) || (!all && d->columns.value(c).widthSet))
            continue;
        // The width starts from what the header needs for its caption, so a column with short
        // values still shows its title.
        int width = horizontalHeader()->sectionSizeHint(c);
        bool text = false;
        for (int r = top; r < bottom; ++r)
            if (!isRowHidden(r))
                width = std::max(width, cellWidth(r, c, &text));
        // A long text is cut at a readable width; a number or a date never.
        if (text)
            width = std::min(width, most);
        // Rows added or edited since the rows were read never narrow a
        // column: the widths stay while the user browses and edits.
        ColumnSettings &cs = d->columns[c];
        // A column fitted at 120 before and measured at 90 now stays at 120. A model reset or
        // setModel() sets the old width to 0 and lets it shrink.
        cs.fitted = std::max(width, cs.fitted);
        cs.text = text;
        cs.sized = true;
        setColumnWidth(c, cs.fitted);
    }
    d->fitting = false;
    // The rows read beyond the screenful, as far as the room left lets them.
    widenForRows(bottom, std::min(rows, bottom + MeasuredRows) - 1);
}

int Grid::spareWidth() const
{
    int used = 0;
    for (int c = 0; model() && c < model()->columnCount(); ++c) {
        if (isColumnHidden(c))
            continue;
        const ColumnSettings cs = d->columns.value(c);
        // A fitted column counts with its fitted width, not the one on screen, because it may
        // already be stretched over the spare room. Example: the view is 600 wide and the columns
        // are fitted at 100 and 200, the second stretched to 500. The spare width is 300; measured
        // on screen it would be 0. The result is negative when the columns are wider than the
        // view.
        used += cs.sized && !cs.widthSet ? cs.fitted : columnWidth(c);
    }
    return viewport()->width() - used;
}

void Grid::widenForRows(int first, int last)
{
    QAbstractItemModel *m = model();
    if (!m)
        return;
    // An empty range measures nothing but still hands out the spare room. fitColumns() calls it
    // that way when the screenful covers all rows: with 10 rows, first is 10 and last is 9.
    int spare = spareWidth();
    const int most = fontMetrics().averageCharWidth() * MaxFitChars;
    d->fitting = true;
    // With room to spare, a column is as wide as the widest value of these
    // rows too, a text up to its readable width.
    for (int c = 0; c < m->columnCount() && spare > 0 && first <= last; ++c) {
        ColumnSettings &cs = d->columns[c];
        if (isColumnHidden(c) || cs.widthSet || !cs.sized)
            continue;
        int width = cs.fitted;
        bool text = cs.text;
        for (int r = first; r <= last; ++r)
            if (!isRowHidden(r))
                width = std::max(width, cellWidth(r, c, &text));
        // The limit is raised to the width already fitted when that is larger, so a wide caption
        // or an earlier fitting is not cut back here.
        if (text)
            width = std::min(width, std::max(most, cs.fitted));
        // Room is given in model order until it runs out: with 100 to spare and two columns
        // wanting 80 and 50 more, the first gets 80 and the second 20, and the columns after them
        // get nothing.
        const int more = std::min(spare, width - cs.fitted);
        if (more <= 0)
            continue;
        cs.fitted += more;
        spare -= more;
    }
    // What is left goes to the widest text column; every other one stands
    // at its fitted width.
    int widest = -1;
    for (int c = 0; c < m->columnCount(); ++c) {
        const ColumnSettings cs = d->columns.value(c);
        if (isColumnHidden(c) || cs.widthSet || !cs.sized)
            continue;
        // Of equally wide text columns the first one is taken.
        if (cs.text && (widest < 0 || cs.fitted > d->columns.value(widest).fitted))
            widest = c;
        // This also brings a column stretched by an earlier pass back to its fitted width before
        // the room is given out anew.
        setColumnWidth(c, cs.fitted);
    }
    // The stretch is not stored in the fitted width, so spareWidth() still finds this room the
    // next time.
    if (widest >= 0 && spare > 0)
        setColumnWidth(widest, d->columns.value(widest).fitted + spare);
    d->fitting = false;
}

int Grid::Editable() const
{
    return d->editable;
}

void Grid::SetEditable(int mode)
{
    d->editable = mode;
    // The triggers say only which user actions may open an editor; the flags of each cell must
    // allow it too.
    switch (mode) {
    case edNone: setEditTriggers(NoEditTriggers); break;
    case edKeyboard: setEditTriggers(AnyKeyPressed | EditKeyPressed); break;
    default: setEditTriggers(AnyKeyPressed | EditKeyPressed | DoubleClicked | SelectedClicked); break;
    }
    // The own table's flag is set even while another model is attached, so it is right when the
    // grid goes back to that table.
    d->own->editable = mode != edNone;
}

bool Grid::CellTextInTooltip() const
{
    return d->tooltips;
}
void Grid::SetCellTextInTooltip(bool on)
{
    d->tooltips = on;
}

// ---- own table

void Grid::Clear()
{
    // Another model's data is left alone; only the styles and texts laid over it go.
    if (model() == d->own)
        d->own->clearCells();
    ClearCellStyles();
}

void Grid::AddItem(const QString &tabSeparated, int row)
{
    if (model() != d->own)
        return;
    // Example with one fixed column: the parts 5, A and B give a row with the cells A and B, and 5
    // becomes the text of its row header. Without a fixed column all three are cells.
    const QStringList parts = tabSeparated.split(u'\t');
    QVariantList values;
    // The first part belongs to the fixed column when there is one.
    for (int i = d->fixedCols; i < parts.size(); ++i)
        values << parts.at(i);
    // A row number inside the fixed rows, or a negative one, appends the row at the end.
    const int r = row < d->fixedRows ? d->own->rowCount() : modelRowOf(row);
    d->own->insertRowAt(r, values);
    // The row header can be set only after the insertion, when row r exists.
    if (d->fixedCols > 0 && !parts.isEmpty() && !parts.first().isEmpty())
        d->own->setHeaderData(r, Qt::Vertical, parts.first(), Qt::DisplayRole);
}

void Grid::RemoveItem(int row)
{
    if (model() == d->own)
        d->own->removeRowAt(modelRowOf(row));
}

// ---- events

bool Grid::edit(const QModelIndex &index, EditTrigger trigger, QEvent *event)
{
    // The view calls this for many events that do not open an editor, so the questions below are
    // asked only when editing or a check box toggle may really begin. While an editor is open
    // nothing is asked.
    if (index.isValid() && state() != EditingState) {
        const Qt::ItemFlags f = index.flags();
        const bool checkToggle = (f & Qt::ItemIsUserCheckable) && event
            && (event->type() == QEvent::MouseButtonRelease || event->type() == QEvent::KeyPress);
        // AllEditTriggers is what a call from the program passes, so it counts whatever triggers
        // are set; an action of the user must be among them.
        const bool starts = (f & Qt::ItemIsEditable) && (trigger == AllEditTriggers || (editTriggers() & trigger));
        if (checkToggle || starts) {
            if (trigger == AnyKeyPressed && event && event->type() == QEvent::KeyPress) {
                auto *ke = static_cast<QKeyEvent *>(event);
                // Keys without a printable character, such as the arrows or Shift alone, start no
                // typing, so they go on to the view without any question.
                if (ke->text().isEmpty() || !ke->text().at(0).isPrint())
                    return QTableView::edit(index, trigger, event);
            }
            bool cancel = false;
            // A slot refuses by setting cancel, which is passed by reference, so it must be
            // connected directly. The signal carries grid numbers, while the guard asked after it
            // gets model numbers.
            emit PickBeforeEdit(gridRowOf(index.row()), gridColOf(index.column()), cancel);
            if (cancel)
                return false;
            if (editGuard && !editGuard(index.row(), index.column()))
                return false;
        }
    }
    return QTableView::edit(index, trigger, event);
}

void Grid::currentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    // This call comes from the step back below. The view is brought up to date, but neither the
    // guard is asked nor RowColChange sent, since for the outside the cell did not change.
    if (d->reverting) {
        QTableView::currentChanged(current, previous);
        return;
    }
    // The guard is asked only for a move between two rows, not for a move within a row or when
    // there was no current cell before.
    if (previous.isValid() && current.isValid() && current.row() != previous.row() && rowChangeGuard
        && !rowChangeGuard(previous.row(), current.row())) {
        // The selection model has already moved when this function is called, so refusing means
        // moving it back. That calls this function again, and the flag keeps the guard from being
        // asked a second time.
        d->reverting = true;
        selectionModel()->setCurrentIndex(
            previous,
            QItemSelectionModel::ClearAndSelect
                | (selectionBehavior() == SelectRows ? QItemSelectionModel::Rows : QItemSelectionModel::NoUpdate));
        d->reverting = false;
        return;
    }
    QTableView::currentChanged(current, previous);
    emit RowColChange(current.isValid() ? gridRowOf(current.row()) : -1,
                      current.isValid() ? gridColOf(current.column()) : -1);
}

void Grid::keyPressEvent(QKeyEvent *event)
{
    // While a cell is being edited Escape belongs to the editor, and without a handler it goes to
    // the view.
    if (event->key() == Qt::Key_Escape && state() != EditingState && escapePressed) {
        escapePressed();
        event->accept();
        return;
    }
    QTableView::keyPressEvent(event);
}

QModelIndex Grid::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers)
{
    QAbstractItemModel *m = model();
    const QModelIndex from = currentIndex();
    // Only the steps to the next and previous cell (Tab and Shift+Tab) are handled here; the arrow
    // keys and the rest keep Qt's behaviour.
    if ((action != MoveNext && action != MovePrevious) || !m || !from.isValid())
        return QTableView::moveCursor(action, modifiers);
    // The next visible cell in reading order, on this row or the next one;
    // in an edited grid the next one that can be edited, when there is one.
    const int rows = m->rowCount(), cols = m->columnCount();
    const int step = action == MoveNext ? 1 : -1;
    // In an edited grid the first round looks for a cell that can be edited and the second takes
    // any enabled one. In a grid that is not edited the first round already takes any, and the
    // loop ends after it.
    for (const bool editableOnly : {d->editable != edNone, false}) {
        // The steps are counted in visual positions, because the user may have moved columns; the
        // model is asked only after the position is turned back into a logical one.
        int visualRow = verticalHeader()->visualIndex(from.row());
        int visualCol = horizontalHeader()->visualIndex(from.column());
        // 2 * cols steps reach past the end of the next row. With 5 columns, starting at visual
        // column 3, the 10 steps cover column 4 here, all 5 of the next row and 4 of the one
        // after, so a long list is not searched to its end.
        for (int n = 0; n < 2 * cols; ++n) {
            visualCol += step;
            if (visualCol >= cols || visualCol < 0) {
                visualCol = step > 0 ? 0 : cols - 1;
                visualRow += step;
            }
            // The search does not go round from the last row to the first; with nothing found the
            // current cell is returned and the cursor stays.
            if (visualRow < 0 || visualRow >= rows)
                break;
            const int r = verticalHeader()->logicalIndex(visualRow), c = horizontalHeader()->logicalIndex(visualCol);
            if (isRowHidden(r) || isColumnHidden(c))
                continue;
            const QModelIndex i = m->index(r, c);
            const Qt::ItemFlags f = i.flags();
            if (!(f & Qt::ItemIsEnabled) || (editableOnly && !(f & (Qt::ItemIsEditable | Qt::ItemIsUserCheckable))))
                continue;
            return i;
        }
        if (!editableOnly)
            break;
    }
    return from;
}

void Grid::resizeEvent(QResizeEvent *event)
{
    QTableView::resizeEvent(event);
    // A new size changes the spare room. The timer gathers the many resize events of a dragged
    // window into fewer fittings.
    d->fitTimer->start();
}

void Grid::mouseDoubleClickEvent(QMouseEvent *event)
{
    // The view handles the double click first, which may open an editor, and DblClick follows with
    // the current cell in grid numbers.
    QTableView::mouseDoubleClickEvent(event);
    const QModelIndex i = currentIndex();
    if (i.isValid())
        emit DblClick(gridRowOf(i.row()), gridColOf(i.column()));
}

bool Grid::viewportEvent(QEvent *event)
{
    if (event->type() == QEvent::ToolTip && d->tooltips) {
        auto *he = static_cast<QHelpEvent *>(event);
        const QModelIndex i = indexAt(he->pos());
        if (i.isValid()) {
            // The tip shows the text of TextMatrix(), so a text laid over the cell appears in it
            // and a check box gives "1" or "0". Returning true keeps the view from showing the
            // item's own tip instead; away from the cells the view decides.
            QToolTip::showText(he->globalPos(), TextMatrix(gridRowOf(i.row()), gridColOf(i.column())), viewport());
            return true;
        }
    }
    return QTableView::viewportEvent(event);
}

} // namespace rowkit
