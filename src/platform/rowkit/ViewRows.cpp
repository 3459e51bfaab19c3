/*
 * Hands out a data view's rows one at a time, as shown texts with the values behind them. The
 * constructor fixes the column list and chooses the source once: a new cursor if the view still
 * has unread rows, otherwise the rows it has loaded. next() then follows that choice until it
 * returns false. The view and its grid are only referred to, so they must outlive this object.
 */
#include "platform/rowkit/ViewRows.h"

#include "db/Cursor.h"
#include "platform/rowkit/Connection.h"
#include "platform/rowkit/DataView.h"
#include "platform/rowkit/RowModel.h"

#include <QHeaderView>

namespace rowkit {

namespace {

constexpr int StreamBatch = 512;

} // namespace

const CDataView *ViewRows::viewOf(const Grid &grid)
{
    // The links are checked in both directions, so a grid that merely shares a view's model is not
    // taken for the view's own.
    auto *model = qobject_cast<RowModel *>(grid.model());
    auto *view = model ? qobject_cast<CDataView *>(model->parent()) : nullptr;
    return view && view->model() == model && view->Grid() == &grid ? view : nullptr;
}

ViewRows::ViewRows(const CDataView &view) : m_view(view), m_grid(view.Grid())
{
    const RowModel *model = view.model();
    if (m_grid) {
        const QHeaderView *header = m_grid->horizontalHeader();
        // Going by visual position and mapping to the logical column keeps the order the user sees
        // after columns are moved.
        for (int v = 0; v < header->count(); ++v) {
            const int logical = header->logicalIndex(v);
            const int gridCol = m_grid->gridColOf(logical);
            if (m_grid->ColHidden(gridCol) || m_grid->ColWidth(gridCol) <= 0)
                continue;
            int type = m_grid->ColDataType(gridCol);
            // An option's caption and a date with its slashes are text,
            // whatever the value behind them.
            const RowModel::ColumnDef::Display display = model->columnDefs().at(logical).display;
            // A type the column declares itself is left alone.
            if (type == dtEmpty
                && (display == RowModel::ColumnDef::Option || display == RowModel::ColumnDef::JalaliDate))
                type = dtString;
            m_columns.append({gridCol, m_grid->TextMatrix(0, gridCol), m_grid->ColWidth(gridCol), type});
        }
    }
    if (model->atEnd() || !view.connection())
        return;
    m_cursor = std::make_unique<db::Cursor>(view.connection()->db(), view.Sql(), view.SqlParams());
}

// Defined here because the unique_ptr needs the complete db::Cursor to delete it.
ViewRows::~ViewRows() = default;

bool ViewRows::next(QStringList &texts, QVariantList &values)
{
    texts.clear();
    values.clear();
    return m_cursor ? nextStreamed(texts, values) : nextLoaded(texts, values);
}

bool ViewRows::nextLoaded(QStringList &texts, QVariantList &values)
{
    const RowModel *model = m_view.model();
    // m_row keeps its place between calls, so hidden rows are passed over just once.
    while (m_row < model->dataRows() && m_grid && m_grid->isRowHidden(m_row))
        ++m_row;
    if (!m_grid || m_row >= model->dataRows())
        return false;
    const int gridRow = m_grid->gridRowOf(m_row++);
    for (const Column &c : m_columns) {
        texts.append(m_grid->TextMatrix(gridRow, c.gridCol));
        values.append(m_grid->ValueMatrix(gridRow, c.gridCol));
    }
    return true;
}

bool ViewRows::nextStreamed(QStringList &texts, QVariantList &values)
{
    if (m_inBatch >= m_batch.size()) {
        m_batch.clear();
        m_inBatch = 0;
        if (m_cursor->fetch(StreamBatch, m_batch) == 0)
            return false;
    }
    QVariantList &row = m_batch[m_inBatch++];
    const RowModel *model = m_view.model();
    // Converted in place first, because both the values and displayText below read this row.
    model->normaliseRow(row);
    for (const Column &c : m_columns) {
        const int column = m_grid->modelColOf(c.gridCol);
        const RowModel::ColumnDef &def = model->columnDefs().at(column);
        // A column's slot in the row can differ from its model column, so the value is taken by
        // slot and the text by column.
        const QVariant value = row.value(def.slot);
        if (def.display == RowModel::ColumnDef::Check) {
            const auto d = toDecimal(value);
            // Any number other than zero shows as checked, -1 included; null shows as "0".
            texts.append(d && !d->isZero() ? QStringLiteral("1") : QStringLiteral("0"));
        } else {
            texts.append(model->displayText(row, column));
        }
        values.append(value);
    }
    // Frees the row's values at once, so a batch shrinks as it is read.
    row.clear();
    return true;
}

} // namespace rowkit
