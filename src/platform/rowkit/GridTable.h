/*
 * Keeps a grid's cells in memory as one list of variants per row and serves them through Qt's
 * model interface. The row captions run parallel to the rows, and the column captions and keys to
 * the columns, so the methods that change the shape change these lists together, between Qt's
 * begin and end calls that keep attached views in step. The columns come from resize, which has to
 * run before cells or column headers can be filled.
 */
#pragma once
// The grid's own table, for screens that size and fill a grid themselves
// (Rows, Cols, TextMatrix, AddItem): text cells, header captions and column
// keys, check-box columns. Not for screens directly: they use Grid.

#include "platform/rowkit/RowModel.h"

#include <QAbstractTableModel>
#include <QSet>
#include <QStringList>
#include <QVariantList>

namespace rowkit {

class GridTable : public QAbstractTableModel {
public:
    explicit GridTable(QObject *parent) : QAbstractTableModel(parent) {}

    // A valid parent is a cell, and cells have no children, so both counts are 0 below the root.
    int rowCount(const QModelIndex &p = {}) const override { return p.isValid() ? 0 : int(m_cells.size()); }
    int columnCount(const QModelIndex &p = {}) const override { return p.isValid() ? 0 : m_cols; }

    QVariant data(const QModelIndex &i, int role) const override
    {
        if (!i.isValid())
            return {};
        // Display, edit and value roles read the same stored variant, so sums are taken from
        // exactly what was put in the cell.
        if (role == Qt::DisplayRole || role == Qt::EditRole || role == RowModel::ValueRole)
            return m_cells.at(i.row()).value(i.column());
        // The tick is worked out from the cell's text: empty, "0" and "false" in any case are
        // unticked, and any other text, such as "-1", is ticked.
        if (role == Qt::CheckStateRole && checkColumns.contains(i.column())) {
            const QString t = m_cells.at(i.row()).value(i.column()).toString();
            return (!t.isEmpty() && t != QLatin1String("0")
                    && t.compare(QLatin1String("false"), Qt::CaseInsensitive) != 0)
                ? Qt::Checked
                : Qt::Unchecked;
        }
        return {};
    }

    bool setData(const QModelIndex &i, const QVariant &v, int role) override
    {
        if (!i.isValid())
            return false;
        // A tick is stored as the text "1" or "0", which data() turns back into the check state; a
        // partial tick stores "0".
        if (role == Qt::CheckStateRole)
            m_cells[i.row()][i.column()] = v.toInt() == Qt::Checked ? QStringLiteral("1") : QStringLiteral("0");
        else if (role == Qt::EditRole || role == Qt::DisplayRole)
            m_cells[i.row()][i.column()] = v;
        else
            return false;
        // No roles are named, which tells views that the text and the tick may both have changed.
        emit dataChanged(i, i);
        return true;
    }

    QVariant headerData(int s, Qt::Orientation o, int role) const override
    {
        if (o == Qt::Horizontal) {
            if (role == Qt::DisplayRole)
                return m_captions.value(s);
            if (role == RowModel::KeyRole)
                return m_keys.value(s);
            return {};
        }
        if (role == Qt::DisplayRole)
            return m_rowCaptions.value(s);
        return {};
    }

    bool setHeaderData(int s, Qt::Orientation o, const QVariant &v, int role) override
    {
        if (o == Qt::Horizontal) {
            if (s < 0 || s >= m_cols)
                return false;
            // Any role but KeyRole writes the caption, Qt's default edit role included.
            if (role == RowModel::KeyRole)
                m_keys[s] = v.toString();
            else
                m_captions[s] = v.toString();
        } else {
            if (s < 0 || s >= m_cells.size())
                return false;
            m_rowCaptions[s] = v.toString();
        }
        emit headerDataChanged(o, s, s);
        return true;
    }

    Qt::ItemFlags flags(const QModelIndex &i) const override
    {
        Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
        if (editable) {
            // A check column is tickable instead of editable, so no text editor opens over its
            // box.
            f |= checkColumns.contains(i.column()) ? Qt::ItemIsUserCheckable : Qt::ItemIsEditable;
        }
        return f;
    }

    void resize(int rows, int cols)
    {
        beginResetModel();
        m_cols = std::max(0, cols);
        m_cells.resize(std::max(0, rows));
        // Every row is kept exactly m_cols long, because setData indexes into it directly. Values
        // inside the new size survive: going from 3 by 2 to 2 by 3 keeps two rows and gives each
        // an empty third cell.
        for (auto &r : m_cells)
            r.resize(m_cols);
        m_captions.resize(m_cols);
        m_keys.resize(m_cols);
        m_rowCaptions.resize(m_cells.size());
        endResetModel();
    }

    void insertRowAt(int row, const QVariantList &values)
    {
        // With 3 rows, 10 becomes 3 (append) and -1 becomes 0; this comes first because the row
        // announced to views must be the one inserted.
        row = std::clamp(row, 0, int(m_cells.size()));
        beginInsertRows({}, row, row);
        QVariantList r = values;
        r.resize(m_cols);
        m_cells.insert(row, r);
        m_rowCaptions.insert(row, QString());
        endInsertRows();
    }

    void removeRowAt(int row)
    {
        if (row < 0 || row >= m_cells.size())
            return;
        beginRemoveRows({}, row, row);
        m_cells.removeAt(row);
        m_rowCaptions.removeAt(row);
        endRemoveRows();
    }

    void clearCells()
    {
        // The shape, captions and keys stay, so a data change is enough and no reset is needed.
        for (auto &r : m_cells)
            r.fill(QVariant());
        if (!m_cells.isEmpty() && m_cols > 0)
            emit dataChanged(index(0, 0), index(int(m_cells.size()) - 1, m_cols - 1));
    }

    bool editable = false;
    QSet<int> checkColumns;

private:
    // Held apart from the rows, since a table without rows still has columns.
    int m_cols = 0;
    QList<QVariantList> m_cells;
    QStringList m_captions, m_keys, m_rowCaptions;
};

} // namespace rowkit
