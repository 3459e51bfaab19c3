// The sum row of a grid: a strip between the column headers and the data
// rows that shows the exact sums of chosen columns under those columns.

#include "db/NumberFormat.h"
#include "platform/rowkit/Grid.h"
#include "platform/rowkit/GridPrivate.h"
#include "platform/rowkit/RowModel.h"

#include <QHeaderView>
#include <QPainter>
#include <QScrollBar>

namespace rowkit {

namespace {

class SumRowStrip : public QWidget {
public:
    SumRowStrip(Grid *grid, const Grid::Private *d) : QWidget(grid), m_grid(grid), m_d(d) {}

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.fillRect(rect(),
                   m_d->sumStyle.back.isValid() ? m_d->sumStyle.back : palette().color(QPalette::AlternateBase));
        QFont font = m_grid->font();
        font.setBold(m_d->sumStyle.bold);
        p.setFont(font);
        p.setPen(m_d->sumStyle.fore.isValid() ? m_d->sumStyle.fore : palette().color(QPalette::Text));
        const QRect viewport = m_grid->viewport()->geometry();
        const int left = viewport.left() - geometry().left();
        // The row-header cell carries the caption.
        if (!m_d->sumStyle.caption.isEmpty() && width() > viewport.width()) {
            const QRect corner = m_grid->isRightToLeft()
                ? QRect(viewport.width(), 0, width() - viewport.width(), height())
                : QRect(0, 0, left, height());
            p.drawText(corner, Qt::AlignCenter, m_d->sumStyle.caption);
        }
        p.setClipRect(QRect(left, 0, viewport.width(), height()));
        QHeaderView *header = m_grid->horizontalHeader();
        for (int col : m_d->sumCols) {
            const int c = m_grid->modelColOf(col);
            if (c < 0 || header->isSectionHidden(c))
                continue;
            const QRect cell(left + header->sectionViewportPosition(c), 0, header->sectionSize(c), height());
            p.drawText(cell.adjusted(3, 0, -3, 0), Qt::AlignVCenter | Qt::AlignRight | Qt::AlignAbsolute,
                       m_grid->SumRowText(col));
        }
    }

private:
    Grid *m_grid;
    const Grid::Private *m_d;
};

// The column headers. They ask the table for the sum row's room below
// them as well, so the table lays out its rows, scroll ranges and headers
// once with the strip's room kept: margins set by the grid after the
// table's own moved the rows at every layout, each move sized the columns
// again and each sizing laid the table out again, without end.
class ColumnHeader : public QHeaderView {
public:
    ColumnHeader(Grid *grid, const Grid::Private *d) : QHeaderView(Qt::Horizontal, grid), m_grid(grid), m_d(d) {}

    QSize sizeHint() const override
    {
        QSize size = QHeaderView::sizeHint();
        const int headings = m_d->fixedRows == 1 ? size.height() : 0;
        size.setHeight(headings + (m_d->sumRow ? m_grid->verticalHeader()->defaultSectionSize() : 0));
        return size;
    }

private:
    Grid *m_grid;
    const Grid::Private *m_d;
};

} // namespace

void Grid::SetSumRow(const QList<int> &cols, const SumRowStyle &style)
{
    d->sumCols = cols;
    d->sumStyle = style;
    d->sumsDirty = true;
    if (cols.isEmpty()) {
        delete d->sumRow;
        d->sumRow = nullptr;
    } else if (!d->sumRow) {
        d->sumRow = new SumRowStrip(this, d.get());
        d->sumRow->show();
        for (auto signal : {&QHeaderView::sectionResized, &QHeaderView::sectionMoved})
            connect(horizontalHeader(), signal, d->sumRow, qOverload<>(&QWidget::update));
        connect(horizontalScrollBar(), &QScrollBar::valueChanged, d->sumRow, qOverload<>(&QWidget::update));
    }
    // Without headings the headers stay shown for the strip's room alone.
    horizontalHeader()->setVisible(d->fixedRows == 1 || d->sumRow);
    hookSumRow();
    updateGeometries();
    if (d->sumRow)
        d->sumRow->update();
}

bool Grid::HasSumRow() const
{
    return d->sumRow != nullptr;
}

Decimal Grid::SumRowValue(int col) const
{
    const int i = d->sumCols.indexOf(col);
    if (i < 0 || !model())
        return {};
    if (d->sumsDirty) {
        fetchAll();
        QList<int> modelCols, countedBy;
        for (int c : d->sumCols)
            modelCols << modelColOf(c);
        for (int c : d->sumStyle.countedBy)
            countedBy << (c >= 0 ? modelColOf(c) : -1);
        const QList<GroupTotal> all = groupTotals(*model(), -1, modelCols, RowModel::ValueRole, countedBy);
        d->sums = all.isEmpty() ? QList<Decimal>(modelCols.size()) : all.first().sums;
        d->sumsDirty = false;
    }
    return d->sums.value(i);
}

QString Grid::SumRowText(int col) const
{
    if (!d->sumCols.contains(col))
        return {};
    return NumberFormat::format(SumRowValue(col), d->sumStyle.format);
}

void Grid::hookSumRow()
{
    for (auto &c : d->sumConnections)
        disconnect(c);
    d->sumsDirty = true;
    QAbstractItemModel *m = model();
    if (!d->sumRow || !m)
        return;
    auto changed = [this] {
        d->sumsDirty = true;
        if (d->sumRow)
            d->sumRow->update();
    };
    d->sumConnections[0] = connect(m, &QAbstractItemModel::modelReset, this, changed);
    d->sumConnections[1] = connect(m, &QAbstractItemModel::rowsInserted, this, changed);
    d->sumConnections[2] = connect(m, &QAbstractItemModel::rowsRemoved, this, changed);
    d->sumConnections[3] = connect(m, &QAbstractItemModel::dataChanged, this, changed);
}

void Grid::updateGeometries()
{
    QTableView::updateGeometries();
    if (!d->sumRow)
        return;
    // The table kept room above the rows for the column headers and the
    // strip (ColumnHeader::sizeHint): the headers take their own height at
    // the top of it, the strip the row below them.
    QHeaderView *header = horizontalHeader();
    QHeaderView *rowHeader = verticalHeader();
    const int rowHeight = rowHeader->defaultSectionSize();
    const int room = viewportMargins().top();
    const int side = rowHeader->isVisible() ? rowHeader->width() : 0;
    const QRect vg = viewport()->geometry();
    header->setGeometry(vg.left(), vg.top() - room, vg.width(), std::max(0, room - rowHeight));
    d->sumRow->setGeometry(isRightToLeft() ? vg.left() : vg.left() - side, vg.top() - rowHeight, vg.width() + side,
                           rowHeight);
    d->sumRow->raise();
}

QHeaderView *makeColumnHeader(Grid *grid, const Grid::Private *d)
{
    return new ColumnHeader(grid, d);
}

} // namespace rowkit
