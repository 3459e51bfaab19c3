/*
 * Answers the same questions about a grid's cells, columns and look for two kinds of grid, so that
 * callers need not know which one they read. One adapter passes the calls on to the grid control,
 * the other translates them to item model roles and shifts rows by one for the captions. Column
 * types and merged ranges cost a scan, so they are worked out on first request and kept. An
 * adapter therefore suits one pass over a grid that does not change meanwhile.
 */
#include "reports/GridSource.h"

#include "platform/rowkit/Grid.h"

#include "db/Decimal.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QFont>
#include <QPalette>
#include <QTableView>

namespace reports {

namespace {

// 1440 twips to the inch at 96 pixels to the inch: a column of 120 pixels is 1800 twips wide.
constexpr int TwipsPerPixel = 15;

// The merged ranges a table view draws (model numbering shifted by the
// caption rows and row-header columns), keyed by every cell they cover.
QHash<QPoint, GridSource::Range> spansOf(const QTableView &view, const QAbstractItemModel &model, int rowOffset,
                                         int colOffset)
{
    QHash<QPoint, GridSource::Range> ranges;
    const int rows = model.rowCount(), cols = model.columnCount();
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < cols; ++c) {
            // The walk meets a range at its top left cell first and enters all its cells at once.
            // A covered cell must be skipped, or it could start a second, shifted range over the
            // first.
            if (ranges.contains(QPoint(c + colOffset, r + rowOffset)))
                continue;
            const int rs = view.rowSpan(r, c), cs = view.columnSpan(r, c);
            if (rs <= 1 && cs <= 1)
                continue;
            // Both ends are inclusive, hence the - 1. With offsets 1 and 0, a span of 2 rows by 3
            // columns at model row 4, column 1 becomes rows 5 to 6, columns 1 to 3.
            const GridSource::Range range{r + rowOffset, c + colOffset, r + rowOffset + rs - 1, c + colOffset + cs - 1};
            for (int rr = range.row1; rr <= range.row2; ++rr)
                for (int cc = range.col1; cc <= range.col2; ++cc)
                    ranges.insert(QPoint(cc, rr), range);
        }
    }
    return ranges;
}

} // namespace

int dataTypeOf(const QVariant &v)
{
    switch (v.metaType().id()) {
    case QMetaType::Bool: return rowkit::dtBoolean;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong: return rowkit::dtLong;
    case QMetaType::Double:
    case QMetaType::Float: return rowkit::dtDouble;
    case QMetaType::QDate:
    case QMetaType::QDateTime: return rowkit::dtDate;
    default: break;
    }
    // Decimal is no built-in type and has no constant id for a case label, so it is compared here.
    // Whatever is left, an invalid value included, counts as text.
    return v.metaType() == QMetaType::fromType<Decimal>() ? int(rowkit::dtDecimal) : int(rowkit::dtString);
}

bool isNumericType(int dataType)
{
    return dataType == rowkit::dtLong || dataType == rowkit::dtDouble || dataType == rowkit::dtDecimal;
}

int dataTypeOfColumn(int firstRow, int rows, const std::function<QVariant(int row)> &valueAt)
{
    for (int r = firstRow; r < rows; ++r) {
        const QVariant v = valueAt(r);
        // Zero and false are values and settle the type; only invalid, null and empty-string
        // values are passed over. Later values are not looked at: 12 followed by "abc" still gives
        // a column of whole numbers.
        if (v.isValid() && !v.isNull() && !(v.typeId() == QMetaType::QString && v.toString().isEmpty()))
            return dataTypeOf(v);
    }
    return rowkit::dtString;
}

// ---- GridSource

QString GridSource::fontName() const
{
    return QApplication::font().family();
}
QColor GridSource::backColor() const
{
    return QApplication::palette().color(QPalette::Base);
}
QColor GridSource::backColorFixed() const
{
    return QApplication::palette().color(QPalette::Button);
}
QColor GridSource::foreColorFixed() const
{
    return QApplication::palette().color(QPalette::ButtonText);
}

int GridSource::width() const
{
    // Hidden columns are counted too, as long as colWidth gives them a width.
    int w = 0;
    for (int c = 0; c < cols(); ++c)
        w += colWidth(c);
    return w;
}

bool GridSource::isNumericColumn(int col) const
{
    return isNumericType(colDataType(col));
}

// ---- FlexGridSource

FlexGridSource::FlexGridSource(const rowkit::Grid &grid) : m_grid(grid) {}

int FlexGridSource::rows() const
{
    // -1 means not asked yet. The count is then fixed for the adapter's life, so rows added to the
    // grid later are not seen.
    if (m_rows < 0)
        m_rows = m_grid.Rows();
    return m_rows;
}

int FlexGridSource::cols() const
{
    return m_grid.Cols();
}
int FlexGridSource::fixedRows() const
{
    return m_grid.FixedRows();
}
int FlexGridSource::fixedCols() const
{
    return m_grid.FixedCols();
}
QString FlexGridSource::text(int row, int col) const
{
    return m_grid.TextMatrix(row, col);
}

QVariant FlexGridSource::value(int row, int col) const
{
    // Fixed cells have only their text; the grid is asked for a value in data cells alone, and an
    // invalid answer falls back to the text.
    if (row < fixedRows() || col < fixedCols())
        return text(row, col);
    const QVariant v = m_grid.ValueMatrix(row, col);
    return v.isValid() ? v : QVariant(text(row, col));
}

QString FlexGridSource::colKey(int col) const
{
    return m_grid.ColKey(col);
}
bool FlexGridSource::colHidden(int col) const
{
    return m_grid.ColHidden(col);
}
int FlexGridSource::colWidth(int col) const
{
    return m_grid.ColWidth(col);
}
bool FlexGridSource::rowHidden(int row) const
{
    // A caption row is never reported hidden, whatever the grid says of it.
    return row >= fixedRows() && m_grid.RowHidden(row);
}
int FlexGridSource::rowHeight(int row) const
{
    return m_grid.RowHeight(row);
}
int FlexGridSource::colAlignment(int col) const
{
    return col < fixedCols() ? int(rowkit::alGeneral) : m_grid.ColAlignment(col);
}

int FlexGridSource::colDataType(int col) const
{
    if (col < fixedCols())
        return rowkit::dtString;
    const int declared = m_grid.ColDataType(col);
    // A declared type wins. Otherwise the data rows are scanned, possibly down to the last one,
    // and the result is kept per column because callers may ask again.
    if (declared != rowkit::dtEmpty)
        return declared;
    auto it = m_types.constFind(col);
    if (it == m_types.cend())
        it = m_types.insert(col,
                            dataTypeOfColumn(fixedRows(), rows(), [&](int r) { return m_grid.ValueMatrix(r, col); }));
    return *it;
}

GridSource::Range FlexGridSource::mergedRange(int row, int col) const
{
    // The optional tells "not built" from "built but empty", so a grid without merges is walked
    // only once. Keys are (col, row), and a cell not found is a range of its own.
    if (!m_merges) {
        m_merges = m_grid.model() ? spansOf(m_grid, *m_grid.model(), fixedRows(), fixedCols()) : QHash<QPoint, Range>();
    }
    return m_merges->value(QPoint(col, row), Range{row, col, row, col});
}

GridSource::CellStyle FlexGridSource::cellStyle(int row, int col) const
{
    CellStyle s;
    // Fixed cells get the default style: invalid colours and no font name, which leaves their look
    // to the grid-wide fixed colours.
    if (row < fixedRows() || col < fixedCols())
        return s;
    s.back = m_grid.Cell(rowkit::cpBackColor, row, col).value<QColor>();
    s.fore = m_grid.Cell(rowkit::cpForeColor, row, col).value<QColor>();
    s.fontName = m_grid.Cell(rowkit::cpFontName, row, col).toString();
    s.bold = m_grid.Cell(rowkit::cpFontBold, row, col).toBool();
    s.italic = m_grid.Cell(rowkit::cpFontItalic, row, col).toBool();
    s.underline = m_grid.Cell(rowkit::cpFontUnderline, row, col).toBool();
    return s;
}

QString FlexGridSource::fontName() const
{
    return m_grid.font().family();
}
QColor FlexGridSource::backColor() const
{
    return m_grid.palette().color(QPalette::Base);
}
QColor FlexGridSource::backColorFixed() const
{
    return m_grid.palette().color(QPalette::Button);
}
QColor FlexGridSource::foreColorFixed() const
{
    return m_grid.palette().color(QPalette::ButtonText);
}
int FlexGridSource::width() const
{
    return m_grid.width() * TwipsPerPixel;
}

// ---- ItemModelGridSource

ItemModelGridSource::ItemModelGridSource(const QAbstractItemModel &model, const QTableView *view,
                                         QSet<int> hiddenColumns)
    : m_model(model), m_view(view), m_hidden(std::move(hiddenColumns))
{}

int ItemModelGridSource::rows() const
{
    // One more for the captions: 10 model rows give rows 0 to 10, and grid row r is model row r -
    // 1.
    return m_model.rowCount() + 1;
}
int ItemModelGridSource::cols() const
{
    return m_model.columnCount();
}

QString ItemModelGridSource::text(int row, int col) const
{
    if (row == 0)
        return m_model.headerData(col, Qt::Horizontal, Qt::DisplayRole).toString();
    const QModelIndex i = m_model.index(row - 1, col);
    const QVariant check = i.data(Qt::CheckStateRole);
    // A check state takes the place of the display text; a partly checked cell reads "0".
    if (check.isValid())
        return check.toInt() == Qt::Checked ? QStringLiteral("1") : QStringLiteral("0");
    return i.data(Qt::DisplayRole).toString();
}

QVariant ItemModelGridSource::value(int row, int col) const
{
    if (row == 0)
        return text(row, col);
    const QModelIndex i = m_model.index(row - 1, col);
    const QVariant check = i.data(Qt::CheckStateRole);
    // A bool rather than text makes dataTypeOf see a boolean column, which is not numeric.
    if (check.isValid())
        return check.toInt() == Qt::Checked;
    // The edit role can give the number itself where the display role gives formatted text.
    return i.data(Qt::EditRole);
}

QString ItemModelGridSource::colKey(int col) const
{
    return m_model.headerData(col, Qt::Horizontal, Qt::UserRole).toString();
}

bool ItemModelGridSource::colHidden(int col) const
{
    return m_hidden.contains(col) || (m_view && m_view->isColumnHidden(col));
}

int ItemModelGridSource::colWidth(int col) const
{
    return m_view ? m_view->columnWidth(col) * TwipsPerPixel : 1440;
}

bool ItemModelGridSource::rowHidden(int row) const
{
    return m_view && row > 0 && m_view->isRowHidden(row - 1);
}

int ItemModelGridSource::colAlignment(int col) const
{
    // The first data row speaks for the whole column; a model without rows gives general.
    const QVariant a = m_model.rowCount() > 0 ? m_model.index(0, col).data(Qt::TextAlignmentRole) : QVariant();
    if (!a.isValid())
        return rowkit::alGeneral;
    const Qt::Alignment al = Qt::Alignment(a.toInt());
    // The code is horizontal (0, 3 or 6) plus vertical (0, 1 or 2): right and vertically centred
    // is 6 + 1 = 7. With no flag set, left and vertically centred apply, which is 1.
    const int vertical = (al & Qt::AlignTop) ? 0 : (al & Qt::AlignBottom) ? 2 : 1;
    const int horizontal = (al & Qt::AlignHCenter) ? 3 : (al & Qt::AlignRight) ? 6 : 0;
    return horizontal + vertical;
}

int ItemModelGridSource::colDataType(int col) const
{
    auto it = m_types.constFind(col);
    // Starts at row 1 so that the caption does not make every column text, and goes through
    // value() so that check cells count as boolean.
    if (it == m_types.cend())
        it = m_types.insert(col, dataTypeOfColumn(1, rows(), [&](int r) { return value(r, col); }));
    return *it;
}

GridSource::Range ItemModelGridSource::mergedRange(int row, int col) const
{
    // Spans belong to the view and cover data cells only, so captions and models without a view
    // have single cells.
    if (!m_view || row == 0)
        return {row, col, row, col};
    if (!m_merges)
        m_merges = spansOf(*m_view, m_model, 1, 0);
    return m_merges->value(QPoint(col, row), Range{row, col, row, col});
}

GridSource::CellStyle ItemModelGridSource::cellStyle(int row, int col) const
{
    CellStyle s;
    if (row == 0)
        return s;
    const QModelIndex i = m_model.index(row - 1, col);
    s.back = i.data(Qt::BackgroundRole).value<QBrush>().color();
    // A missing role yields a default brush, whose colour is black; an invalid colour is put back
    // to say the cell has none of its own.
    if (!i.data(Qt::BackgroundRole).isValid())
        s.back = QColor();
    s.fore = i.data(Qt::ForegroundRole).isValid() ? i.data(Qt::ForegroundRole).value<QBrush>().color() : QColor();
    const QVariant font = i.data(Qt::FontRole);
    if (font.isValid()) {
        const QFont f = font.value<QFont>();
        s.fontName = f.family();
        s.bold = f.bold();
        s.italic = f.italic();
        s.underline = f.underline();
    }
    return s;
}

QString ItemModelGridSource::fontName() const
{
    return m_view ? m_view->font().family() : GridSource::fontName();
}

int ItemModelGridSource::width() const
{
    return m_view ? m_view->width() * TwipsPerPixel : GridSource::width();
}

} // namespace reports
